/*
 * Fills a database that already has the program's tables with a hospital of a chosen size, and
 * opens one built earlier. BuildHospital inserts the masters in one transaction with plain
 * statements and loads the program's settings from them. It then walks day by day and lets
 * DocumentMaker save receipts, inventory documents and vouchers through the program's posting
 * code, each in its own transaction. The account numbers below tie the chart, the parties and the
 * vouchers together. A company prefix written after the last document marks the database as
 * complete, and HoldsHospital and OpenHospital go by that mark.
 */
#include "HospitalDatabase.h"

#include "BenchSupport.h"
#include "frame/Settings.h"
#include "inventory_posting/Cls_PReturn.h"
#include "inventory_posting/Cls_Purchase.h"
#include "inventory_posting/Cls_SReturn.h"
#include "inventory_posting/Cls_Sales.h"
#include "inventory_posting/DocumentStore.h"
#include "inventory_posting/frm_SalesStyle1.h"
#include "ledger/Posting.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Transaction.h"
#include "purchases/frm_PurchaseReturnStyle1.h"
#include "purchases/frm_PurchaseStyle1.h"
#include "purchases/frm_SalesReturnStyle1.h"
#include "receipts/Cls_Sales2.h"
#include "receipts/ReceiptRecords.h"

#include <QElapsedTimer>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <random>

namespace bench {

namespace {

// The chart the benchmark adds under the delivered headings.
constexpr qint64 kSales = 410101, kSalesExpense = 410102, kSalesDiscount = 410103;
constexpr qint64 kSalesReturn = 410201, kSalesReturnExpense = 410202, kSalesReturnDiscount = 410203;
constexpr qint64 kPurchase = 130001, kPurchaseExpense = 130002, kPurchaseDiscount = 130003;
constexpr qint64 kPurchaseReturn = 130011, kPurchaseReturnExpense = 130012,
                 kPurchaseReturnDiscount = 130013;
constexpr qint64 kCGS = 510001;
// The types take consecutive numbers from here, 410002 to 410041 for forty of them. More than 99
// would run into kSales at 410101.
constexpr qint64 kFirstIncome = 410002;  // the receipt types' own income accounts
constexpr qint64 kFirstExpense = 520001; // the hospital's expenses
constexpr qint64 kFirstBank = 115001;
// Unit u has the account kFirstUnitCash + u - 2, so units 2 and 3 get 110002 and 110003. Unit 1
// uses the program's own cash account instead.
constexpr qint64 kFirstUnitCash = 110002; // the cash of business units 2 and 3
// Customer accounts count up from 120002 and have room for 9,998 before they meet the Stock
// heading at 130000. Doctors share the supplier range, since both are payable.
constexpr qint64 kFirstCustomer = 120002, kFirstSupplier = 210001;
constexpr int kReceiptTypes = 40, kExpenses = 200, kBanks = 5, kUnits = 3;
constexpr int kRegions = 4, kAreasPerRegion = 5, kSectorsPerArea = 4;
// Patient ids run from here without a gap, which lets a receipt draw a patient by adding a random
// offset instead of reading the table.
constexpr int kFirstPatient = 100;

// Does not return, so callers can test a result and carry on without a branch for the failed case.
[[noreturn]] void buildFailed(const QString& what) {
    fail("bench_reports", what);
}

// Rounds the draw as the program rounds its amounts, so that the sums built from it start from
// values the ledger can hold.
double money(std::mt19937& rng, double low, double high) {
    return db::roundAmount(std::uniform_real_distribution<double>(low, high)(rng));
}

// The parties by kind: customers take the sales, suppliers the purchases, doctors the receipts'
// shares.
struct Parties {
    QList<qint64> customers, suppliers, doctors;
    // Vouchers are written against accounts while documents name parties; this is how a voucher
    // gets from one to the other without a query.
    QHash<qint64, qint64> account; // party -> its ledger account
};

// The nine columns must stay in the order in which addAccount lists its values.
Rows accountRows(db::Connection& c) {
    return Rows(
        c,
        QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                       "ParentAccount, AccountLevel, ReadOnly, Discontinue, ThroughSystemOnly)"),
        9);
}

// The last three values leave the account writable, in use and open to typed vouchers.
void addAccount(Rows& rows, qint64 no, const QString& title, const char* type, const char* nature,
                qint64 parent, int level) {
    rows.add({no, title, QLatin1String(type), QLatin1String(nature), parent, level, 0, 0, 0});
}

// The headings and Detail accounts of the postings, the receipt types, the expenses, the banks
// and the business units' cash; the settings row naming them.
void buildChart(db::Connection& c) {
    // The headings are added before the Detail accounts that name them as parent, and only Detail
    // accounts receive postings or opening balances.
    Rows accounts = accountRows(c);
    addAccount(accounts, 130000, QStringLiteral("Stock"), "ASSESTS", "General", 100000, 2);
    addAccount(accounts, 115000, QStringLiteral("Banks"), "ASSESTS", "General", 100000, 2);
    addAccount(accounts, 510000, QStringLiteral("Cost of Sales"), "EXPENSES", "General", 500000, 2);
    addAccount(accounts, 520000, QStringLiteral("Hospital Expenses"), "EXPENSES", "General", 500000,
               2);
    const std::pair<qint64, const char*> revenues[] = {
        {kSales, "Sales"},
        {kSalesExpense, "Sales Expense"},
        {kSalesDiscount, "Sales Discount"},
        {kSalesReturn, "Sales Return"},
        {kSalesReturnExpense, "Sales Return Expense"},
        {kSalesReturnDiscount, "Sales Return Discount"}};
    for (const auto& [no, title] : revenues)
        addAccount(accounts, no, QLatin1String(title), "REVENUES", "Detail", 410000, 3);
    const std::pair<qint64, const char*> stock[] = {
        {kPurchase, "Purchases"},
        {kPurchaseExpense, "Purchase Expense"},
        {kPurchaseDiscount, "Purchase Discount"},
        {kPurchaseReturn, "Purchase Return"},
        {kPurchaseReturnExpense, "Purchase Return Expense"},
        {kPurchaseReturnDiscount, "Purchase Return Discount"}};
    for (const auto& [no, title] : stock)
        addAccount(accounts, no, QLatin1String(title), "ASSESTS", "Detail", 130000, 3);
    addAccount(accounts, kCGS, QStringLiteral("Cost of Goods Sold"), "EXPENSES", "Detail", 510000,
               3);
    for (int i = 0; i < kReceiptTypes; ++i)
        addAccount(accounts, kFirstIncome + i, QStringLiteral("Income %1").arg(i + 1), "REVENUES",
                   "Detail", 410000, 3);
    for (int i = 0; i < kExpenses; ++i)
        addAccount(accounts, kFirstExpense + i, QStringLiteral("Expense %1").arg(i + 1), "EXPENSES",
                   "Detail", 520000, 3);
    for (int i = 0; i < kBanks; ++i)
        addAccount(accounts, kFirstBank + i, QStringLiteral("Bank %1").arg(i + 1), "ASSESTS",
                   "Detail", 115000, 3);
    for (int i = 0; i < kUnits - 1; ++i)
        addAccount(accounts, kFirstUnitCash + i, QStringLiteral("Cash of Unit %1").arg(i + 2),
                   "ASSESTS", "Detail", 110000, 3);
    // The accounts are written out before the receipt types, the business units and the settings
    // row that refer to them.
    accounts.flush();

    Rows types(c,
               QStringLiteral(
                   "INSERT INTO gen_ReceiptTypesInfo (ReceiptTypeTitle, ReceiptAccountNo, RDType, "
                   "CalculateDrPercent)"),
               4);
    // Every fourth type, from the first, calculates a doctor's share. DocumentMaker::receipt
    // repeats the same test on the type's index, so the two must change together.
    for (int i = 0; i < kReceiptTypes; ++i)
        types.add(
            {QStringLiteral("Service %1").arg(i + 1), kFirstIncome + i, 1, i % 4 == 0 ? 1 : 0});
    types.flush();

    // Starts at 2 because unit 1 is not added here; the vouchers and receipts still use it.
    for (int u = 2; u <= kUnits; ++u)
        c.execute(QStringLiteral("INSERT INTO gen_BusinessUnitsInfo (BusinessUnitID, "
                                 "BusinessUnitTitle, CashAccount) "
                                 "VALUES (?, ?, ?)"),
                  {u, QStringLiteral("Unit %1").arg(u), kFirstUnitCash + u - 2});
    c.execute(
        QStringLiteral(
            "UPDATE gen_AppConfig SET SalesAccount = ?, SalesExpenseAccount = ?, "
            "SalesDiscountAccount = ?, "
            "PurchaseAccount = ?, PurchaseExpenseAccount = ?, PurchaseDiscountAccount = ?, "
            "CGSAccount = ?, "
            "SalesRAccount = ?, SalesRExpenseAccount = ?, SalesRDiscountAccount = ?, "
            "PurchaseRAccount = ?, "
            "PurchaseRExpenseAccount = ?, PurchaseRDiscountAccount = ?, AutoPostCGSVoucher = 0"),
        {kSales, kSalesExpense, kSalesDiscount, kPurchase, kPurchaseExpense, kPurchaseDiscount,
         kCGS, kSalesReturn, kSalesReturnExpense, kSalesReturnDiscount, kPurchaseReturn,
         kPurchaseReturnExpense, kPurchaseReturnDiscount});
}

// Regions, areas and sectors, and the parties filed under them with their accounts: of every
// ten parties six customers, three suppliers and one doctor.
Parties buildParties(db::Connection& c, const HospitalSize& size) {
    Parties p;
    QList<qint64> customerSectors, supplierSectors, doctorSectors;
    // Starts on a multiple of ten and rises by one across all areas, so the last digit can decide
    // the kind of party. The 80 sectors, 10 to 89, give 48 for customers, 24 for suppliers and 8
    // for doctors.
    qint64 sector = 10;
    for (int r = 0; r < kRegions; ++r) {
        const qint64 region = 10 + r;
        c.execute(
            QStringLiteral("INSERT INTO gen_RegionInfo (RegionID, RegionTitle) VALUES (?, ?)"),
            {region, QStringLiteral("Region %1").arg(r + 1)});
        for (int a = 0; a < kAreasPerRegion; ++a) {
            // Areas are numbered 100 to 104, 110 to 114 and so on. The party rows below work the
            // area back from the sector by the same rule: sector 57 is the 48th, 47 / 4 = 11, 11 /
            // 5 = 2 and 11 % 5 = 1, which gives area 121. A change to the numbering or to the
            // counts per region must be made in both places.
            const qint64 area = region * 10 + a;
            c.execute(
                QStringLiteral(
                    "INSERT INTO gen_AreaInfo (AreaID, AreaTitle, RegionID) VALUES (?, ?, ?)"),
                {area, QStringLiteral("Area %1").arg(area), region});
            for (int s = 0; s < kSectorsPerArea; ++s, ++sector) {
                const int kind =
                    static_cast<int>(sector % 10); // 0-5 customers, 6-8 suppliers, 9 doctors
                c.execute(
                    QStringLiteral(
                        "INSERT INTO gen_SectorInfo (SectorID, SectorTitle, AreaID, ShowInReceipt, "
                        "AssociatedAccouunt) VALUES (?, ?, ?, ?, ?)"),
                    {sector, QStringLiteral("Sector %1").arg(sector), area, kind == 9 ? 1 : 0,
                     kind < 6 ? 120000 : 210000});
                (kind < 6 ? customerSectors : kind < 9 ? supplierSectors : doctorSectors) << sector;
            }
        }
    }
    Rows accounts = accountRows(c);
    Rows parties(
        c,
        QStringLiteral(
            "INSERT INTO gen_PartiesInfo (PartyID, PartyCode, PartyTitle, AreaID, SectorID, "
            "PartyTypeID, AccountNo, DrPercent, Discontinue)"),
        9);
    qint64 nextCustomer = kFirstCustomer, nextSupplier = kFirstSupplier;
    // The last digit of i picks the kind, as the last digit of a sector does. Every fiftieth party
    // is marked discontinued; those are i = 49, 99 and so on, which end in 9 and are therefore
    // doctors.
    for (int i = 0; i < size.parties; ++i) {
        const int kind = i % 10;
        const bool receivable = kind < 6;
        const QList<qint64>& sectors = kind < 6   ? customerSectors
                                       : kind < 9 ? supplierSectors
                                                  : doctorSectors;
        // The list holds only sectors of the party's own kind, so it must not be empty; the fixed
        // counts of regions, areas and sectors see to that.
        const qint64 sectorId = sectors[i % sectors.size()];
        // The account is drawn from one of two running counters, so its number follows the order
        // of creation and not the party id, which is 10 + i.
        const qint64 account = receivable ? nextCustomer++ : nextSupplier++;
        const qint64 party = 10 + i;
        const QString title = (kind < 6   ? QStringLiteral("Customer %1")
                               : kind < 9 ? QStringLiteral("Supplier %1")
                                          : QStringLiteral("Dr. %1"))
                                  .arg(party);
        addAccount(accounts, account, title, receivable ? "ASSESTS" : "LIABILITIES", "Detail",
                   receivable ? 120000 : 210000, 3);
        // The party's area is its sector's.
        parties.add({party, account, title,
                     100 + (sectorId - 10) / kSectorsPerArea / kAreasPerRegion * 10 +
                         ((sectorId - 10) / kSectorsPerArea) % kAreasPerRegion,
                     sectorId, receivable ? 1 : 2, account, kind == 9 ? 30 : 0,
                     i % 50 == 49 ? 1 : 0});
        (kind < 6 ? p.customers : kind < 9 ? p.suppliers : p.doctors) << party;
        // Kept in memory for DocumentMaker, which outlives this function's row buffers but not the
        // Parties object.
        p.account.insert(party, account);
    }
    return p;
}

// Every Detail account's opening row in both sessions, amounts of both signs on the parties.
void addOpenings(db::Connection& c, const Hospital& h, std::mt19937& rng) {
    Rows rows(
        c,
        QStringLiteral(
            "INSERT INTO SessionBalances (SessionID, AccountNo, OpeningBal, DrAmount, CrAmount)"),
        5);
    // Reads the accounts back from the database, so the chart and the parties must be in place
    // first. The delivered Detail accounts get openings as well.
    db::RecordSet accounts =
        c.query(QStringLiteral("SELECT AccountNo FROM Accounts WHERE AccountNature = 'Detail'"));
    for (accounts.moveFirst(); !accounts.eof(); accounts.moveNext()) {
        const qint64 no = accounts.integer(QStringLiteral("AccountNo"));
        for (qint64 session : {h.closedSession, h.session}) {
            // About one opening in three is zero. Otherwise the sign decides the side: -1200 is
            // stored as an opening of -1200 with 0 in DrAmount and 1200 in CrAmount.
            const double opening = rng() % 3 == 0 ? 0.0 : money(rng, -50000, 50000);
            rows.add(
                {session, no, opening, opening > 0 ? opening : 0.0, opening < 0 ? -opening : 0.0});
        }
    }
}

void addPatients(db::Connection& c, const HospitalSize& size, std::mt19937& rng) {
    const QStringList first = {"Muhammad", "Ahmed",  "Ali",   "Fatima", "Ayesha",
                               "Hassan",   "Zainab", "Bilal", "Sana"};
    const QStringList last = {"Khan",     "Malik",   "Butt",  "Sheikh",
                              "Chaudhry", "Qureshi", "Javed", "Iqbal"};
    Rows rows(
        c,
        QStringLiteral(
            "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, PhoneNo, Address, Type)"),
        6);
    // The phone number is 03 followed by nine digits padded with zeros, so a draw of 1234567
    // becomes 03001234567.
    for (int i = 0; i < size.patients; ++i)
        rows.add({kFirstPatient + i,
                  first[rng() % first.size()] + QLatin1Char(' ') + last[rng() % last.size()],
                  QString::number(1 + rng() % 90),
                  QStringLiteral("03%1").arg(rng() % 1000000000, 9, 10, QLatin1Char('0')),
                  QStringLiteral("House %1").arg(1 + rng() % 500), 0});
}

// Products in 20 groups, 10 categories and 50 brand companies, with their opening stock in both
// sessions.
void addProducts(db::Connection& c, const Hospital& h, const HospitalSize& size) {
    for (int g = 1; g <= 20; ++g)
        c.execute(QStringLiteral("INSERT INTO gen_GroupInfo (GroupID, GroupTitle) VALUES (?, ?)"),
                  {g, QStringLiteral("Group %1").arg(g)});
    for (int k = 1; k <= 10; ++k)
        c.execute(QStringLiteral(
                      "INSERT INTO gen_CategoryInfo (CategoryID, CategoryTitle) VALUES (?, ?)"),
                  {k, QStringLiteral("Category %1").arg(k)});
    for (int m = 1; m <= 50; ++m)
        c.execute(
            QStringLiteral("INSERT INTO gen_CompanyInfo (CompanyID, CompanyTitle) VALUES (?, ?)"),
            {m, QStringLiteral("Company %1").arg(m)});
    Rows products(
        c,
        QStringLiteral(
            "INSERT INTO gen_ProductsInfo (ProductID, ProductCode, ProductTitle, UnitPrice, "
            "SalePrice, ReOrder, GroupID, CategoryID, CompanyID)"),
        9);
    Rows openings(
        c,
        QStringLiteral(
            "INSERT INTO StockBalances (SessionID, ProductID, OpeningBal, StockIn, StockOut, "
            "StockRate, StockAmount)"),
        7);
    // The classification is worked out from the product number, so no random draw is used: product
    // 207 falls in group 8, category 8 and company 8.
    for (int p = 1; p <= size.products; ++p) {
        // DocumentMaker::document computes the same price from the product number to fill its
        // lines, so a new formula here must be copied there. Product 207 costs 5 + 7 = 12 and
        // sells at 15.
        const double price = 5.0 + p % 200;
        products.add({p, 1000 + p, QStringLiteral("Product %1").arg(p), price,
                      db::roundAmount(price * 1.25), 50.0, 1 + p % 20, 1 + p % 10, 1 + p % 50});
        // Both sessions open with 500 pieces at the unit price, for product 207 an amount of 6000.
        for (qint64 session : {h.closedSession, h.session})
            openings.add({session, p, 500.0, 500.0, 0.0, price, price * 500});
    }
}

// What one day's documents need to choose from.
struct Day {
    QDate date;
    qint64 session = 0;
};

// Makes one random document per call and saves it through the program's posting code. It opens no
// transaction: the caller wraps each call in one and commits it. The settings must be loaded and
// readReceiptTypes called before the first receipt.
class DocumentMaker {
public:
    // The fixed seed makes builds of one size draw the same sequence of numbers. A draw added or
    // removed anywhere in this class shifts all later ones and so changes the documents that
    // follow.
    DocumentMaker(db::Connection& c, const Hospital& h, const HospitalSize& size,
                  const Parties& parties)
        : c_(c), h_(h), size_(size), parties_(parties), rng_(20250301) {}

    // A counter income receipt as the receipt window saves it: its number in the session, the
    // row, then its posting.
    void receipt(const Day& d) {
        // This is an index into typeIds_, not a receipt type's id.
        const int type = static_cast<int>(rng_() % kReceiptTypes);
        // A type with a share falls back to a receipt without a doctor when there are none, which
        // also keeps the remainder by the list's size below from dividing by zero.
        const bool share = type % 4 == 0 && !parties_.doctors.isEmpty();
        const double amount = money(rng_, 100, 5000);
        const double concession = rng_() % 10 == 0 ? db::roundAmount(amount * 0.1) : 0.0;
        // The share is taken after the concession: 1000 less 100 gives a total of 900, the
        // doctor's 30 percent is 270 and the net amount is 630.
        const double total = amount - concession;
        const double drAmount = share ? db::roundAmount(total * 0.3) : 0.0;
        // The number comes from the day's session and must be taken before the row is inserted,
        // since the row stores it.
        const qint64 vno =
            receipts::TakeNextReceiptVNo(c_, d.session, receipts::ReceiptSeries::Receipts);
        const qint64 id = c_.insertReturningId(
            QStringLiteral("INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, "
                           "BUID, PatientID, "
                           "PartyID, ReceiptTypeID, Amount, Concession, TotalAmount, DrPercent, "
                           "DrAmount, NetAmount, "
                           "Paid, Type, OPD, LoginID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, 1, 'REC', 1, 1)"),
            {d.date, vno, d.session, 1 + static_cast<int>(rng_() % kUnits),
             kFirstPatient + static_cast<int>(rng_() % std::max(1, size_.patients)),
             share ? QVariant(parties_.doctors[rng_() % parties_.doctors.size()]) : QVariant(),
             typeIds_[type], amount, concession, total, share ? 30.0 : 0.0, drAmount,
             total - drAmount},
            QStringLiteral("ReceiptID"));
        // Posting works from the stored row, so it follows the insert and gets only the id.
        if (!receipts_.Add_ReceiptBookVoucher(c_, id))
            buildFailed(QStringLiteral("a receipt was not posted"));
    }

    // An inventory document of 10 lines through the document store and its kind's posting: of
    // twenty, eleven sales, six purchases, two purchase returns and one sales return. One line in
    // three is of the busy product.
    void document(const Day& d) {
        // One draw decides the kind: 0 to 10 is a sale, 11 to 16 a purchase, 17 and 18 a purchase
        // return, 19 a sales return. The choice of posting object further down uses the same
        // limits and must agree with these.
        const int pick = static_cast<int>(rng_() % 20);
        inventory_posting::InventoryDocument doc;
        doc.kind = pick < 11   ? &inventory_posting::SalesInvoiceKind()
                   : pick < 17 ? &purchases::PurchaseInvoiceKind()
                   : pick < 19 ? &purchases::PurchaseReturnKind()
                               : &purchases::SalesReturnKind();
        // Purchases and their returns go to suppliers; sales and their returns go to customers.
        const bool buying = pick >= 11 && pick < 19;
        const QList<qint64>& parties = buying ? parties_.suppliers : parties_.customers;
        // A few customers take most of the invoices, as a hospital's panel companies do.
        const double u = std::uniform_real_distribution<double>(0, 1)(rng_);
        // Cubing a draw between 0 and 1 pushes it towards the start of the list. With 100 parties
        // a draw of 0.5 gives 0.125 and picks index 12, and the first tenth of the list gets about
        // 46 percent of the documents.
        doc.partyId = parties[static_cast<qsizetype>(u * u * u * parties.size())];
        doc.date = d.date;
        doc.sessionId = d.session;
        doc.businessUnitId = 1 + static_cast<int>(rng_() % kUnits);
        doc.entryLoginId = 1;
        for (int l = 0; l < size_.linesPerDocument; ++l) {
            // Only the first line can be steered to the busy product, with two chances in three.
            // The other lines draw from all products, so one product may appear twice in a
            // document.
            const qint64 product = l == 0 && rng_() % 3 < 2
                                       ? h_.busyProduct
                                       : 1 + static_cast<int>(rng_() % size_.products);
            // Equal to the unit price addProducts stored for this product.
            const double rate = 5.0 + product % 200;
            const double quantity = 1 + rng_() % 20;
            doc.lines << inventory_posting::InventoryLine{.productId = product,
                                                          .quantity = quantity,
                                                          .unitRate = rate,
                                                          .salePrice =
                                                              db::roundAmount(rate * 1.25)};
            // Each line is rounded before it is added, so the total is the sum of the line amounts
            // as rounded and not a rounding of the whole.
            doc.totalAmount += db::roundAmount(quantity * rate);
        }
        doc.expense = rng_() % 4 == 0 ? money(rng_, 10, 200) : 0.0;
        doc.grossAmount = doc.totalAmount + doc.expense;
        // The discount is two percent of the goods without the expense. With goods of 1000 and an
        // expense of 50 the gross is 1050, the discount 20 and a full cash payment 1030.
        doc.specialDiscount = rng_() % 5 == 0 ? db::roundAmount(doc.totalAmount * 0.02) : 0.0;
        // Most invoices on credit: a cash voucher for one in four.
        doc.cashReceived =
            rng_() % 4 == 0 ? db::roundAmount(doc.grossAmount - doc.specialDiscount) : 0.0;
        doc.remarks = QStringLiteral("Bench document");
        // The casts give the four branches one common pointer type, which the conditional operator
        // needs.
        DocumentPosting* posting = pick < 11   ? static_cast<DocumentPosting*>(&sales_)
                                   : pick < 17 ? static_cast<DocumentPosting*>(&purchase_)
                                   : pick < 19 ? static_cast<DocumentPosting*>(&purchaseReturn_)
                                               : static_cast<DocumentPosting*>(&salesReturn_);
        // A returned id of 0 means the document was not saved.
        if (inventory_posting::SaveNewDocument(c_, doc, posting) == 0)
            buildFailed(QStringLiteral("an inventory document was not posted"));
    }

    // A typed voucher: cash paid to a supplier or doctor, cash received from a customer, a bank
    // payment of an expense, or a journal between a party and an expense; 2 to 4 lines.
    void voucher(const Day& d) {
        // Of ten vouchers three pay cash, three receive cash, two pay from a bank and two are
        // journals.
        const int kind = static_cast<int>(rng_() % 10);
        const int session = static_cast<int>(d.session);
        QString no;
        QList<ledger::VoucherLine> lines;
        const double amount = money(rng_, 500, 50000);
        // Draws a party from the list and returns its account. The list must not be empty, because
        // the draw is a remainder by its size.
        const auto party = [this](const QList<qint64>& from) {
            return parties_.account[from[rng_() % from.size()]];
        };
        const qint64 unit = 1 + static_cast<int>(rng_() % kUnits);
        // Repeats the numbering buildChart used for the units' cash, so that a voucher's cash line
        // belongs to its own business unit.
        const qint64 cash =
            unit == 1 ? static_cast<qint64>(gCashAccount) : kFirstUnitCash + unit - 2;
        if (kind < 3) {
            no = QStringLiteral("CP-%1").arg(ledger::GetNextCPVNo(c_, session));
            // A negative amount debits the account and a positive one credits it, and the lines of
            // each voucher add up to zero. Kind 0 pays a doctor, kinds 1 and 2 a supplier.
            lines << ledger::VoucherLine{party(kind == 0 ? parties_.doctors : parties_.suppliers),
                                         -amount, QStringLiteral("Paid"), 0}
                  << ledger::VoucherLine{cash, amount, QStringLiteral("Paid"), 0};
        } else if (kind < 6) {
            no = QStringLiteral("CR-%1").arg(ledger::GetNextCRVNo(c_, session));
            lines << ledger::VoucherLine{cash, -amount, QStringLiteral("Received"), 0}
                  << ledger::VoucherLine{party(parties_.customers), amount,
                                         QStringLiteral("Received"), 0};
        } else if (kind < 8) {
            no = QStringLiteral("BP-%1").arg(ledger::GetNextBPVNo(c_, session));
            // The second expense gets the amount less the rounded half, not a second rounded half.
            // If half of 1000.01 rounds to 500.01, the other line is 500.00 and the two still
            // match the bank line.
            const double half = db::roundAmount(amount / 2);
            lines << ledger::VoucherLine{kFirstExpense + static_cast<int>(rng_() % kExpenses),
                                         -half, QStringLiteral("Expense"), 0}
                  << ledger::VoucherLine{kFirstExpense + static_cast<int>(rng_() % kExpenses),
                                         -(amount - half), QStringLiteral("Expense"), 0}
                  << ledger::VoucherLine{kFirstBank + static_cast<int>(rng_() % kBanks), amount,
                                         QStringLiteral("Expense"), 0};
        } else {
            no = QStringLiteral("JV-%1").arg(ledger::GetNextJVNo(c_, session));
            lines << ledger::VoucherLine{party(parties_.customers), -amount,
                                         QStringLiteral("Adjusted"), 0}
                  << ledger::VoucherLine{party(parties_.suppliers), amount,
                                         QStringLiteral("Adjusted"), 0};
        }
        // The header is inserted first because the lines need its id.
        const qint64 id =
            c_.insertReturningId(QStringLiteral("INSERT INTO Voucher (VoucherDate, VoucherNo, "
                                                "SessionID, BusinessUnitID, Remarks, ReadOnly) "
                                                "VALUES (?, ?, ?, ?, ?, 0)"),
                                 {d.date, no, session, unit, QStringLiteral("Voucher %1").arg(no)},
                                 QStringLiteral("VoucherID"));
        ledger::AddVoucherDetails(c_, id, lines);
        // Runs once the lines are in and before the caller commits, so the check sees the voucher
        // whole.
        ledger::CheckPostedVouchers(c_, {id});
    }

    // Fills typeIds_ in id order, which is the order buildChart added the types when the database
    // numbers them upwards. Only then does index % 4 in receipt pick the types that calculate a
    // share. Call it once, as it appends.
    void readReceiptTypes() {
        db::RecordSet rs =
            c_.query(QStringLiteral("SELECT ReceiptTypeID FROM gen_ReceiptTypesInfo WHERE "
                                    "ReceiptAccountNo >= ? ORDER BY ReceiptTypeID"),
                     {kFirstIncome});
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            typeIds_ << rs.integer(QStringLiteral("ReceiptTypeID"));
    }

private:
    // The four references are not copies: the connection, the hospital, the size and the parties
    // must outlive this object.
    db::Connection& c_;
    const Hospital& h_;
    const HospitalSize& size_;
    const Parties& parties_;
    std::mt19937 rng_;
    // Empty until readReceiptTypes has run; receipt indexes it without a check.
    QList<qint64> typeIds_;
    Cls_Sales2 receipts_;
    Cls_Sales sales_;
    Cls_Purchase purchase_;
    Cls_PReturn purchaseReturn_;
    Cls_SReturn salesReturn_;
};

// Takes the difference of two running totals, so rounding never loses a document: 10 over 4 days
// gives 2, 3, 2 and 3. A total below the number of days leaves some days with none. The 64-bit
// product keeps a large total times the day from overflowing.
int countOf(int total, int days, int day) {
    // Spread `total` over `days` so that the first `day` days hold the share they should.
    return static_cast<int>(static_cast<qint64>(total) * (day + 1) / days -
                            static_cast<qint64>(total) * day / days);
}

} // namespace

// Multiplies the counts by the factor but holds each at a least value: 4000 patients at 0.01 would
// be 40 and become 50. The lines per document stay as they are.
HospitalSize HospitalSize::scaled(double factor) const {
    const auto n = [factor](int full, int least) {
        return std::max(least, static_cast<int>(std::lround(full * factor)));
    };
    HospitalSize s = *this;
    s.patients = n(patients, 50);
    s.receipts = n(receipts, 50);
    // Twenty products are enough to put one in each of the 20 groups.
    s.products = n(products, 20);
    s.documents = n(documents, 20);
    // Forty parties give 24 customers, 12 suppliers and 4 doctors, so none of the lists that
    // documents draw from is empty.
    s.parties = n(parties, 40);
    s.vouchers = n(vouchers, 20);
    return s;
}

void LoadHospitalSettings(db::Connection& c, const Hospital& h) {
    // Set first because LoadApplicationSettings takes no connection. It stays set afterwards, so
    // the connection must live as long as anything that uses the global.
    db::gConnection = &c;
    if (!LoadApplicationSettings())
        buildFailed(QStringLiteral("the settings were not loaded"));
    // The session and the dates are set after the load so that the hospital's own values are the
    // ones left standing.
    gCurrentSessionID = h.session;
    gSessionFrom = h.sessionFrom;
    gSessionTo = h.sessionTo;
    gDailyDate = h.workingDate;
}

Hospital BuildHospital(db::Connection& c, const HospitalSize& size,
                       const std::function<void(const QString&)>& progress) {
    Hospital h;
    std::mt19937 rng(20240701);
    QElapsedTimer timer;
    timer.start();
    // Declared outside the block because DocumentMaker keeps a reference to it after the masters
    // are committed.
    Parties parties;
    {
        db::Transaction t(c);
        c.execute(
            QStringLiteral(
                "INSERT INTO SessionInfo (SessionID, SessionTitle, SessionFrom, SessionTo, "
                "CurrentSession) VALUES (?, '2023 - 2024', ?, ?, 0), (?, '2024 - 2025', ?, ?, 1)"),
            {h.closedSession, h.closedFrom, h.sessionFrom.addDays(-1), h.session, h.sessionFrom,
             h.sessionTo});
        // The order matters: the parties hang their accounts under the chart, and the openings
        // need the accounts of both.
        buildChart(c);
        parties = buildParties(c, size);
        addOpenings(c, h, rng);
        addPatients(c, size, rng);
        addProducts(c, h, size);
        // The working dates opened, one a day, the last one current.
        Rows days(
            c, QStringLiteral("INSERT INTO DailyBalances (DailyDate, CurrentDate, SessionId)"), 3);
        // Both ends are included, and each date is filed under the session it falls in.
        for (QDate d = h.closedFrom; d <= h.workingDate; d = d.addDays(1))
            days.add(
                {d, d == h.workingDate ? 1 : 0, d < h.sessionFrom ? h.closedSession : h.session});
        days.flush();
        t.commit();
    }
    // Rows inserted with explicit ids do not advance PostgreSQL's sequences, so the next generated
    // id could collide with an existing one. Each sequence is set to the highest id plus one; the
    // false makes the next call return exactly that number.
    if (c.engine() == db::Engine::PostgreSQL)
        for (const char* t :
             {"SessionInfo:SessionID", "gen_BusinessUnitsInfo:BusinessUnitID",
              "gen_RegionInfo:RegionID", "gen_AreaInfo:AreaID", "gen_SectorInfo:SectorID",
              "gen_PartiesInfo:PartyID", "gen_ProductsInfo:ProductID", "gen_GroupInfo:GroupID",
              "gen_CategoryInfo:CategoryID", "gen_CompanyInfo:CompanyID"}) {
            // The names are lowered for the parameters because PostgreSQL folds unquoted names to
            // lower case and looks the column up as given.
            const QStringList parts = QString::fromLatin1(t).split(QLatin1Char(':'));
            c.execute(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), (SELECT MAX(%2) "
                                     "FROM %1) + 1, false)")
                          .arg(parts[0], parts[1]),
                      {parts[0].toLower(), parts[1].toLower()});
        }
    // Must come before the first document, since the vouchers and the busy account read the cash
    // account from the program's globals.
    LoadHospitalSettings(c, h);
    h.busyAccount = static_cast<qint64>(gCashAccount);
    progress(QStringLiteral("the masters: %1 parties, %2 patients, %3 products in %4 s")
                 .arg(size.parties)
                 .arg(size.patients)
                 .arg(size.products)
                 .arg(timer.elapsed() / 1000.0, 0, 'f', 1));

    DocumentMaker make(c, h, size, parties);
    make.readReceiptTypes();
    // The build's commits wait for no disk: a benchmark's database need not outlive a power cut,
    // and a commit synced to the disk costs tens of milliseconds on a busy machine.
    c.execute(c.engine() == db::Engine::SQLite ? QStringLiteral("PRAGMA synchronous = OFF")
                                               : QStringLiteral("SET synchronous_commit TO off"));
    // One more than the difference, as the first and the last day both count: 1 to 3 July is a
    // difference of 2 and makes 3 days.
    const int days = static_cast<int>(h.closedFrom.daysTo(h.workingDate)) + 1;
    timer.restart();
    for (int i = 0; i < days; ++i) {
        const Day d{h.closedFrom.addDays(i),
                    h.closedFrom.addDays(i) < h.sessionFrom ? h.closedSession : h.session};
        // Follows the day, so that posting code that reads the global files a document of the
        // closed year in the closed session.
        gCurrentSessionID = d.session;
        // Each document in a save transaction of its own, as its window saves it.
        const auto save = [&c](int count, const std::function<void()>& one) {
            // A count of zero opens no transaction at all.
            for (int n = count; n > 0; --n) {
                db::Transaction t(c, db::Transaction::Save);
                one();
                t.commit();
            }
        };
        save(countOf(size.receipts, days, i), [&] { make.receipt(d); });
        save(countOf(size.documents, days, i), [&] { make.document(d); });
        save(countOf(size.vouchers, days, i), [&] { make.voucher(d); });
        if ((i + 1) % 73 == 0)
            progress(QStringLiteral("documents to %1 (%2 of %3 days) in %4 s")
                         .arg(d.date.toString(QStringLiteral("dd-MMM-yyyy")))
                         .arg(i + 1)
                         .arg(days)
                         .arg(timer.elapsed() / 1000.0, 0, 'f', 1));
    }
    // The loop leaves the session of its last day; the hospital's current one is put back.
    gCurrentSessionID = h.session;
    // The setting belongs to the connection, so it is restored for saves measured on it later,
    // which then wait for the disk again.
    c.execute(c.engine() == db::Engine::SQLite ? QStringLiteral("PRAGMA synchronous = FULL")
                                               : QStringLiteral("SET synchronous_commit TO on"));
    // Comes after all documents, so a build that stopped halfway is not mistaken for a finished
    // hospital.
    c.execute(QStringLiteral("UPDATE gen_AppConfig SET CompanyPrefix = 'BENCH'"));
    // The result needs no test because the mark was just written. The call is made for the busy
    // party, which can only be found once the sales exist.
    OpenHospital(c, h);
    return h;
}

// Best called outside a transaction: on PostgreSQL a failed statement makes the rest of the
// transaction unusable.
bool HoldsHospital(db::Connection& c) {
    try {
        return c.scalar(QStringLiteral(
                            "SELECT COUNT(*) FROM gen_AppConfig WHERE CompanyPrefix = 'BENCH'"))
                   .toInt() > 0;
    } catch (const db::DbError&) {
        return false; // no settings table: an empty database
    }
}

// Leaves the hospital and the program's globals untouched when it returns false. Otherwise it
// reloads the settings and finds the busiest account and party again, since neither is stored as
// such.
bool OpenHospital(db::Connection& c, Hospital& h) {
    if (!HoldsHospital(c))
        return false;
    LoadHospitalSettings(c, h);
    h.busyAccount = static_cast<qint64>(gCashAccount);
    // The customer with the most sales invoices; the party id breaks a tie, so repeated openings
    // settle on the same one.
    h.busyParty =
        c.scalar(QStringLiteral(
                     "SELECT PartyID FROM data_SalesInfo WHERE Type = 'SALES' GROUP BY PartyID "
                     "ORDER BY COUNT(*) DESC, PartyID LIMIT 1"))
            .toLongLong();
    return true;
}

// Saves one invoice of fixed shape on the working date, in its own transaction, and returns its
// id. The settings must be loaded, and the hospital opened so that the busy party is known.
qint64 SaveTenLineInvoice(db::Connection& c, const Hospital& h, qint64 firstProduct) {
    inventory_posting::InventoryDocument doc;
    doc.kind = &inventory_posting::SalesInvoiceKind();
    doc.date = h.workingDate;
    doc.sessionId = h.session;
    doc.businessUnitId = h.businessUnit;
    doc.partyId = h.busyParty;
    doc.entryLoginId = 1;
    for (int l = 0; l < 10; ++l) {
        // The first line sells the busy product and the others firstProduct + 1 to firstProduct +
        // 9, so those nine numbers must exist as products.
        const qint64 product = l == 0 ? h.busyProduct : firstProduct + l;
        doc.lines << inventory_posting::InventoryLine{
            .productId = product, .quantity = 2.0 + l, .unitRate = 12.5};
        // The quantities run from 2 to 11 and add up to 65, so at 12.5 each the invoice always
        // totals 812.50.
        doc.totalAmount += db::roundAmount((2.0 + l) * 12.5);
    }
    doc.grossAmount = doc.totalAmount;
    // Paid in full, so the cash side of the posting is part of what is saved.
    doc.cashReceived = doc.totalAmount;
    doc.remarks = QStringLiteral("Measured invoice");
    Cls_Sales posting;
    db::Transaction t(c, db::Transaction::Save);
    const qint64 id = inventory_posting::SaveNewDocument(c, doc, &posting);
    // Tested before the commit, so an invoice that was not posted is not kept.
    if (id == 0)
        buildFailed(QStringLiteral("the measured invoice was not posted"));
    t.commit();
    return id;
}

} // namespace bench
