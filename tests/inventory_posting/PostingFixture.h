#pragma once

// A fresh delivered database with the accounts, parties, business unit, products and working day
// of the inventory postings, the settings that name the accounts, and the reads the tests
// compare: a document's links, a voucher's header and its lines, and the whole ledger's check
// after every save, re-posting and delete.
#include "Keyboard.h"
#include "PdfText.h"
#include "TestDatabase.h"
#include "VoucherRows.h"
#include "WindowDriving.h"
#include "WorkingDay.h"

#include "frame/DocumentPosting.h"
#include "frame/Settings.h"
#include "inventory_master/mod_Inv.h"
#include "inventory_posting/Cls_Issue.h"
#include "inventory_posting/Cls_PReturn.h"
#include "inventory_posting/Cls_Purchase.h"
#include "inventory_posting/Cls_SReturn.h"
#include "inventory_posting/Cls_Sales.h"
#include "inventory_posting/DocumentStore.h"
#include "inventory_posting/StockVouchers.h"
#include "inventory_posting/frm_SalesPending.h"
#include "inventory_posting/frm_SalesStyle1.h"
#include "ledger/LedgerCheck.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Transaction.h"
#include "platform/report/ReportObject.h"
#include "platform/report/frm_ReportViewer.h"
#include "platform/ui/DataCombo.h"
#include "purchases/frm_PurchaseReturnStyle1.h"
#include "purchases/frm_PurchaseStyle1.h"
#include "purchases/frm_SalesReturnStyle1.h"
#include "sales/frm_SalesBoard.h"
#include "search/frm_SearchWindowSystem.h"

#include "frame/DocumentForm.h"
#include "inventory_posting/InventoryDocumentForm.h"
#include <QApplication>
#include <QComboBox>

#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>

constexpr qint64 kSales = 410101;
constexpr qint64 kSalesExpense = 410102;
constexpr qint64 kSalesDiscount = 410103;
constexpr qint64 kPurchase = 110101;
constexpr qint64 kPurchaseExpense = 110102;
constexpr qint64 kPurchaseDiscount = 110103;
constexpr qint64 kCGS = 110104;
constexpr qint64 kStockOut = 110105;
constexpr qint64 kStockIn = 110106;
constexpr qint64 kCustomer = 120101;
constexpr qint64 kSupplier = 210101;
constexpr qint64 kBranchCash = 110002;
constexpr qint64 kSalesReturn = 410201;
constexpr qint64 kSalesReturnExpense = 410202;
constexpr qint64 kSalesReturnDiscount = 410203;
constexpr qint64 kPurchaseReturn = 110201;
constexpr qint64 kPurchaseReturnExpense = 110202;
constexpr qint64 kPurchaseReturnDiscount = 110203;
constexpr qint64 kCounterCash = 120109; // the counter windows' cash party

// One first posting of a document through the store and its class, and what it must give: the
// lines of its account voucher, those of its cash voucher (none: no cash voucher), the remarks,
// or the one message that refuses the save.
struct PostingCase {
    const char* name;
    QString type;
    double total = 100;
    double expense = 0;
    double discount = 0;
    double cash = 0;
    std::optional<double> gross{};          // by default the total and the expense
    std::optional<QString> remarks{};       // with keepRemarks false, none: NULL
    bool keepRemarks = true;                // the document's "Ward 3" unless `remarks` says
    std::function<void()> settings{};       // changes the settings (and the data) before the save
    std::optional<double> otherStockCost{}; // the line is of a product of its own whose other
                                            // stock came in at this cost (0: none)
    std::optional<double> lineRate{}; // the line's rate: of that product, else of product B (a
                                      // product without a cost); none: product A at a quarter
                                      // of the total
    QStringList lines{};              // of the account voucher
    QStringList cashLines{};          // empty: no cash voucher
    QString headerRemarks = QStringLiteral("Ward 3");
    QString lineRemarks = QStringLiteral("Ward 3"); // "%1": the document's number
    QString message{}; // the one message told, and the save refused; empty: saved
};

// Counts the times the watched widget was disabled.
class DisabledCounter : public QObject {
public:
    explicit DisabledCounter(QWidget* w) : w_(w) { w->installEventFilter(this); }
    int times = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == w_ && event->type() == QEvent::EnabledChange && !w_->isEnabled())
            ++times;
        return false;
    }

private:
    QWidget* w_;
};

class PostingTest : public testsupport::DatabaseTest {
protected:
    // A click on a window's button, and a box's text typed over as a user types it, the box
    // active so that its typing rules run.
    static void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    static void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        testsupport::keyClick(box, Qt::Key_Backspace);
        testsupport::keyClicks(box, text);
    }
    // A line of an inventory window by its product code, with the rate the product proposes
    // unless one is given.
    static void enterLine(inventory_posting::InventoryDocumentForm* f, int code, const char* qty,
                          const char* rate = nullptr) {
        type(testsupport::field<QLineEdit>(f, "txt_ProductCode"), QString::number(code));
        type(testsupport::field<QLineEdit>(f, "txt_Quantity"), QLatin1String(qty));
        if (rate)
            type(f->rateBoxes().value(0), QLatin1String(rate));
        click(f->cmd_AddEntry);
    }
    // The working date the case opens: a fixed day, or the workstation's for a window that
    // lists by the workstation's calendar.
    virtual QDate workingDay() const { return QDate(2024, 8, 15); }
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        olderSession = int(testsupport::addSession(conn(), QStringLiteral("2023"),
                                                   QDate(2023, 1, 1), QDate(2023, 12, 31), false));
        session = int(testsupport::openWorkingDay(conn(), {.date = workingDay()}).session);
        for (const auto& [account, parent] : {std::pair<qint64, qint64>{kSales, 410000},
                                              {kSalesExpense, 410000},
                                              {kSalesDiscount, 410000},
                                              {kPurchase, 110000},
                                              {kPurchaseExpense, 110000},
                                              {kPurchaseDiscount, 110000},
                                              {kCGS, 110000},
                                              {kStockOut, 110000},
                                              {kStockIn, 110000},
                                              {kCustomer, 120000},
                                              {kSupplier, 210000},
                                              {kBranchCash, 110000},
                                              {kSalesReturn, 410000},
                                              {kSalesReturnExpense, 410000},
                                              {kSalesReturnDiscount, 410000},
                                              {kPurchaseReturn, 110000},
                                              {kPurchaseReturnExpense, 110000},
                                              {kPurchaseReturnDiscount, 110000}})
            owner().execute(
                QStringLiteral(
                    "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                    "ParentAccount, AccountLevel) VALUES (?, ?, 'ASSESTS', 'Detail', ?, 3)"),
                {account, QStringLiteral("Account %1").arg(account), parent});
        branch = owner().insertReturningId(
            QStringLiteral(
                "INSERT INTO gen_BusinessUnitsInfo (BusinessUnitTitle, CashAccount) VALUES (?, ?)"),
            {QStringLiteral("City Branch"), kBranchCash}, QStringLiteral("BusinessUnitID"));
        customer = party(QStringLiteral("Customer"), kCustomer);
        supplier = party(QStringLiteral("Supplier"), kSupplier);
        productA = product(1, QStringLiteral("Paracetamol"));
        productB = product(2, QStringLiteral("Bandage"));
        configureAccounts();
    }

    // Every account of the postings configured, cost posting off.
    static void configureAccounts() {
        gSalesAccount = kSales;
        gSalesExpenseAccount = kSalesExpense;
        gSalesDiscountAccount = kSalesDiscount;
        gPurchaseAccount = kPurchase;
        gPurchaseExpenseAccount = kPurchaseExpense;
        gPurchaseDiscountAccount = kPurchaseDiscount;
        gCGSAccount = kCGS;
        gStockOutAccount = kStockOut;
        gStockInAccount = kStockIn;
        gSalesRAccount = kSalesReturn;
        gSalesRExpenseAccount = kSalesReturnExpense;
        gSalesRDiscountAccount = kSalesReturnDiscount;
        gPurchaseRAccount = kPurchaseReturn;
        gPurchaseRExpenseAccount = kPurchaseReturnExpense;
        gPurchaseRDiscountAccount = kPurchaseReturnDiscount;
        gCashAccount = 110001;
        gAutoPostCGSVoucher = false;
    }

    qint64 party(const QString& title, const QVariant& account) {
        return owner().insertReturningId(
            QStringLiteral(
                "INSERT INTO gen_PartiesInfo (PartyTitle, SectorID, PartyTypeID, AccountNo) "
                "VALUES (?, 3, 2, ?)"),
            {title, account}, QStringLiteral("PartyID"));
    }
    qint64 product(int code, const QString& title) {
        return owner().insertReturningId(
            QStringLiteral(
                "INSERT INTO gen_ProductsInfo (ProductCode, ProductTitle) VALUES (?, ?)"),
            {code, title}, QStringLiteral("ProductID"));
    }

    // The kind whose window stores its documents as `type` (a "SALES" document of the sales
    // invoice, or of the net cash sale when `counterSale`).
    static const inventory_posting::InventoryKind& kindOf(const QString& type,
                                                          bool counterSale = false) {
        using namespace inventory_posting;
        const QList<const InventoryKind*> kinds{counterSale ? &sales::NetCashSaleKind()
                                                            : &SalesInvoiceKind(),
                                                &PendingSaleKind(),
                                                &purchases::PurchaseInvoiceKind(),
                                                &purchases::PurchaseReturnKind(),
                                                &purchases::SalesReturnKind(),
                                                &StockIssueKind(),
                                                &StockReceiveKind()};
        for (const InventoryKind* kind : kinds)
            if (kind->type.compare(type, Qt::CaseInsensitive) == 0)
                return *kind;
        throw std::invalid_argument("no kind of inventory document: " + type.toStdString());
    }

    // A document of the kind with amounts that balance: lines of product A, its total, an
    // expense, the gross amount, a discount and the cash.
    inventory_posting::InventoryDocument document(const QString& type, double total,
                                                  double expense = 0, double discount = 0,
                                                  double cash = 0) {
        inventory_posting::InventoryDocument d;
        d.kind = &kindOf(type);
        d.date = workingDay();
        d.sessionId = session;
        d.businessUnitId = branch;
        const bool stock = type == QLatin1String("ISSUE") || type == QLatin1String("RECEIVE");
        if (!stock)
            d.partyId = type == QLatin1String("PURCHASE") || type == QLatin1String("PRETURN")
                            ? supplier
                            : customer;
        d.totalAmount = total;
        d.expense = stock ? 0 : expense;
        d.grossAmount = total + d.expense;
        d.specialDiscount = stock ? 0 : discount;
        d.cashReceived = stock ? total : cash;
        d.remarks = QStringLiteral("Ward 3");
        if (total > 0)
            d.lines = {{.productId = productA,
                        .quantity = 4,
                        .unitRate = total / 4,
                        .remarks = QStringLiteral(" L1 ")}};
        return d;
    }

    // An invoice of the kind stored as its window stores it, for a return to be filled from: in
    // the session (dated in it), to the party with its customer name, its lines and figures, its
    // total the lines' and its gross the total with the expense. Its number, given by the store.
    qint64 storedInvoice(const QString& type, int inSession, qint64 partyId,
                         const QString& customerName, QList<inventory_posting::InventoryLine> lines,
                         double expense, double discount, double cash) {
        inventory_posting::InventoryDocument d;
        d.kind = &kindOf(type);
        d.date = inSession == session ? workingDay() : QDate(2023, 6, 1);
        d.sessionId = inSession;
        d.businessUnitId = branch;
        d.partyId = partyId;
        for (const auto& l : lines)
            d.totalAmount += db::roundAmount(l.quantity * l.unitRate);
        d.expense = expense;
        d.grossAmount = d.totalAmount + expense;
        d.specialDiscount = discount;
        d.cashReceived = cash;
        d.customerName = customerName;
        d.lines = std::move(lines);
        savedElsewhere(d, classFor(type));
        return d.salesVNo;
    }

    // A document another workstation saved, as its window stores it: on PostgreSQL one logged on
    // as the administrator (the case's user may hold the rights of the window under test alone).
    qint64 savedElsewhere(inventory_posting::InventoryDocument& d, DocumentPosting* posting) {
        if (!testsupport::usingPostgres())
            return save(d, posting);
        if (!elsewhere_)
            elsewhere_ = testsupport::connectAsWorkstation(conn());
        db::Transaction t(*elsewhere_);
        const qint64 id = inventory_posting::SaveNewDocument(*elsewhere_, d, posting);
        EXPECT_NE(id, 0) << (posting ? posting->refusal().toStdString() : std::string());
        if (id != 0)
            t.commit();
        return id;
    }
    std::unique_ptr<db::Connection> elsewhere_;

    // Go in a document window with a number typed: the document's own while browsing, the one
    // to fill from while entering.
    static void goWith(inventory_posting::InventoryDocumentForm* f, const QString& number) {
        type(f->FormMode() == DataForm::ModeBrowse ? f->txt_VNo
                                                   : testsupport::field<QLineEdit>(f, "txt_SVNo"),
             number);
        click(f->cmd_GO);
    }
    // The text of a line's column as the grid shows it, `row` counted from 0.
    static QString lineCell(DocumentForm* f, int row, const char* column) {
        return f->Grid->textMatrix(row + 1, f->Grid->lineModel()->column(QLatin1String(column)));
    }
    // Save or Update pressed: the window back in browse (else the message that stopped it),
    // showing the document's key.
    qint64 savedShown(DocumentForm* f) {
        click(f->cmd_New);
        EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
        return f->navigation().currentKey;
    }

    // As every window runs a store call: in its own transaction, committed on true and rolled
    // back on false, and then, as the window does, the posting's reason told; the whole ledger is
    // sound afterwards either way.
    bool inSave(const std::function<bool()>& step, const DocumentPosting* posting = nullptr) {
        bool ok = false;
        {
            db::Transaction t(conn());
            ok = step();
            if (ok)
                t.commit();
            else
                t.rollback();
        }
        if (!ok && posting && !posting->refusal().isEmpty())
            ui::msgCritical(posting->refusal());
        EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
        return ok;
    }
    qint64 save(inventory_posting::InventoryDocument& d, DocumentPosting* posting) {
        qint64 id = 0;
        inSave([&] { return (id = inventory_posting::SaveNewDocument(conn(), d, posting)) != 0; },
               posting);
        return id;
    }
    bool edit(qint64 id, const inventory_posting::InventoryDocument& d, DocumentPosting* posting) {
        return inSave([&] { return inventory_posting::SaveEditedDocument(conn(), id, d, posting); },
                      posting);
    }
    bool remove(qint64 id, const inventory_posting::InventoryKind& kind, DocumentPosting* posting) {
        return inSave([&] { return inventory_posting::DeleteDocument(conn(), id, kind, posting); },
                      posting);
    }
    // A posting call alone, as the party data transfer makes it.
    bool post(const std::function<bool()>& call, const DocumentPosting* posting = nullptr) {
        return inSave(call, posting);
    }

    // Each case saved as a new document of its kind and posted, in the order given, the whole
    // ledger checked after each: its account voucher's header, lines and remarks, its cash
    // voucher's (numbered in turn, receipts and payments apart), or its refusal with nothing of
    // it left.
    void runPostingCases(const QList<PostingCase>& cases) {
        struct Kind {
            QString type;
            QString prefix;
            bool cashReceipt;
            QString cashRemarks;
        };
        const QList<Kind> kinds{
            {QStringLiteral("SALES"), QStringLiteral("SV-"), true,
             QStringLiteral("Auto Sales Voucher")},
            {QStringLiteral("PURCHASE"), QStringLiteral("PV-"), false,
             QStringLiteral("Auto Purchase Voucher")},
            {QStringLiteral("SRETURN"), QStringLiteral("SR-"), false,
             QStringLiteral("Auto SReturn Voucher")},
            {QStringLiteral("PRETURN"), QStringLiteral("PR-"), true,
             QStringLiteral("Auto PReturn Voucher")},
            {QStringLiteral("ISSUE"), QStringLiteral("SO-"), false, QString()},
            {QStringLiteral("RECEIVE"), QStringLiteral("SI-"), false, QString()}};
        int cashReceipts = 0;
        int cashPayments = 0;
        int products = 100;
        for (const PostingCase& c : cases) {
            SCOPED_TRACE(c.name);
            const auto kind = std::find_if(kinds.cbegin(), kinds.cend(),
                                           [&c](const Kind& k) { return k.type == c.type; });
            ASSERT_NE(kind, kinds.cend()) << c.type.toStdString();
            configureAccounts();
            if (c.settings)
                c.settings();
            inventory_posting::InventoryDocument d =
                document(c.type, c.total, c.expense, c.discount, c.cash);
            if (c.gross)
                d.grossAmount = *c.gross;
            if (!c.keepRemarks || c.remarks)
                d.remarks = c.remarks ? *c.remarks : QString();
            qint64 lineProduct = 0;
            if (c.otherStockCost) {
                ++products;
                lineProduct = product(products, QStringLiteral("Product %1").arg(products));
                if (*c.otherStockCost > 0)
                    inventory_master::AddStockEntry(conn(), QDate(2024, 8, 1), session, 0,
                                                    lineProduct, true, 10, *c.otherStockCost,
                                                    10 * *c.otherStockCost, 999999,
                                                    QStringLiteral("PURCHASE"));
            } else if (c.lineRate) {
                lineProduct = productB;
            }
            if (lineProduct != 0)
                for (auto& l : d.lines) {
                    l.productId = lineProduct;
                    l.unitRate = c.lineRate.value_or(0);
                }
            DocumentPosting* posting = classFor(c.type);
            messages().clear();
            const QList<int> before = rowCounts();
            const qint64 id = save(d, posting);
            if (!c.message.isEmpty()) {
                // The rollback leaves nothing of the document: header, lines, stock rows,
                // vouchers.
                expectRefused(id, c.message, before);
                continue;
            }
            ASSERT_NE(id, 0);
            EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
            const Links l = links(id);
            ASSERT_NE(l.account, 0);
            const QString head = QStringLiteral("|15-Aug-2024|%1|%2|1|").arg(session).arg(branch);
            EXPECT_EQ(header(l.account),
                      kind->prefix + QString::number(d.salesVNo) + head + c.headerRemarks);
            EXPECT_EQ(lines(l.account), c.lines);
            const QString remarks = c.lineRemarks.contains(QLatin1String("%1"))
                                        ? c.lineRemarks.arg(d.salesVNo)
                                        : c.lineRemarks;
            if (!c.lines.isEmpty()) {
                EXPECT_EQ(lineRemarks(l.account), QStringList{remarks});
            }
            if (c.cashLines.isEmpty()) {
                expectNoCashVoucher(l, before);
                continue;
            }
            ASSERT_NE(l.cash, 0);
            const QString cashNo = kind->cashReceipt ? QStringLiteral("CR-%1").arg(++cashReceipts)
                                                     : QStringLiteral("CP-%1").arg(++cashPayments);
            EXPECT_EQ(header(l.cash),
                      cashNo + head + kind->cashRemarks + QStringLiteral(" On 15-Aug-2024"));
            EXPECT_EQ(lines(l.cash), c.cashLines);
            EXPECT_EQ(lineRemarks(l.cash), QStringList{remarks});
        }
    }

    // The posting class of a kind of document, one instance of each for the test's life.
    DocumentPosting* classFor(const QString& type) {
        if (type == QLatin1String("SALES"))
            return &salesPosting;
        if (type == QLatin1String("PURCHASE"))
            return &purchasePosting;
        if (type == QLatin1String("SRETURN"))
            return &salesReturnPosting;
        if (type == QLatin1String("PRETURN"))
            return &purchaseReturnPosting;
        return &stockPosting;
    }

    using Links = testsupport::VoucherLinks;
    Links links(qint64 salesId) {
        return testsupport::voucherLinks(conn(), QStringLiteral("data_SalesInfo"),
                                         QStringLiteral("SalesID"), salesId);
    }
    QString header(qint64 voucherId) { return testsupport::voucherHeader(conn(), voucherId); }
    QStringList lines(qint64 voucherId) { return testsupport::voucherLines(conn(), voucherId); }
    // The distinct remarks of a voucher's lines.
    QStringList lineRemarks(qint64 voucherId) {
        QStringList out;
        db::RecordSet rs = conn().query(
            QStringLiteral(
                "SELECT DISTINCT Remarks FROM VoucherDetails WHERE VoucherID = ? ORDER BY Remarks"),
            {voucherId});
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("Remarks"));
        return out;
    }
    // The rows of the documents, their stock and the ledger, table by table.
    QList<int> rowCounts() {
        QList<int> counts;
        for (const char* table :
             {"data_SalesInfo", "data_SalesDetail", "data_StockInfo", "Voucher", "VoucherDetails"})
            counts << count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
        return counts;
    }
    // The one message a refused save told: its text, a critical icon and the application's title
    // (no title of its own).
    void expectOneCriticalMessage(const QString& text) {
        ASSERT_EQ(messages().messages().size(), 1);
        EXPECT_EQ(messages().messages().first().text, text);
        EXPECT_EQ(messages().messages().first().icon, ui::MessageIcon::Critical);
        EXPECT_EQ(messages().messages().first().title, ui::productName());
    }
    // A save refused with this one message, whose rollback left every table as it was before.
    void expectRefused(qint64 id, const QString& message, const QList<int>& before) {
        EXPECT_EQ(id, 0);
        expectOneCriticalMessage(message);
        EXPECT_EQ(rowCounts(), before);
    }
    // A saved document whose cash voucher is none: only its account voucher was added.
    void expectNoCashVoucher(const Links& l, const QList<int>& before) {
        EXPECT_EQ(l.cash, 0);
        EXPECT_EQ(vouchers(), before[3] + 1);
    }

    // The back-date lock of a document window, `showing` the document of a key: today's may be
    // edited and deleted, yesterday's only while back-dated changes are allowed.
    static void expectBackDateLock(const std::function<DocumentForm*(qint64)>& showing,
                                   qint64 today, qint64 yesterday) {
        struct Case {
            bool backDates;
            qint64 shown;
            bool open;
        };
        for (const Case& c : {Case{false, today, true}, Case{false, yesterday, false},
                              Case{true, yesterday, true}}) {
            SCOPED_TRACE(testing::Message() << c.backDates << " " << c.shown);
            gModifyBackDateVouchers = c.backDates;
            DocumentForm* f = showing(c.shown);
            EXPECT_EQ(f->cmd_Edit->isEnabled(), c.open);
            EXPECT_EQ(f->cmd_Delete->isEnabled(), c.open);
        }
        gModifyBackDateVouchers = false;
    }
    // The same of one window, which shows each document by its key.
    static void expectBackDateLockOf(DocumentForm* f, qint64 today, qint64 yesterday) {
        expectBackDateLock(
            [f](qint64 key) {
                f->ShowKey(key);
                return f;
            },
            today, yesterday);
    }
    // A deleted document: no header, no line, no stock row of its type left.
    void expectDocumentGone(qint64 id, const QString& type) {
        for (const char* table : {"data_SalesInfo", "data_SalesDetail"})
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SalesID = ?")
                                .arg(QLatin1String(table)),
                            {id}),
                      0);
        EXPECT_EQ(count(QStringLiteral(
                            "SELECT COUNT(*) FROM data_StockInfo WHERE VoucherID = ? AND Type = ?"),
                        {id, type}),
                  0);
    }
    // An opening stock of the product in the working session.
    void stock(qint64 product, double quantity) {
        owner().execute(
            QStringLiteral(
                "INSERT INTO data_StockInfo (SessionID, ProductID, StockIn, StockOut, VoucherID, "
                "Type) VALUES (?, ?, ?, 0, 0, 'OPENING')"),
            {session, product, quantity});
    }
    // A product in use with its code, title and sale price (none: NULL).
    qint64 pricedProduct(int code, const QString& title, const QVariant& price) {
        return owner().insertReturningId(
            QStringLiteral(
                "INSERT INTO gen_ProductsInfo (ProductCode, ProductTitle, SalePrice, Discontinue) "
                "VALUES (?, ?, ?, 0)"),
            {code, title, price}, QStringLiteral("ProductID"));
    }
    // The workstation's cash party "Counter Cash" on its own account, made gMyCashPartyID.
    void counterCashParty(qint64 account) {
        owner().execute(
            QStringLiteral(
                "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                "ParentAccount, AccountLevel) VALUES (?, 'Counter Cash', 'ASSESTS', 'Detail', "
                "120000, 3)"),
            {account});
        gMyCashPartyID =
            owner().insertReturningId(QStringLiteral("INSERT INTO gen_PartiesInfo (PartyCode, "
                                                     "PartyTitle, AccountNo, ShowIn, Discontinue) "
                                                     "VALUES (?, 'Counter Cash', ?, 2, 0)"),
                                      {account, account}, QStringLiteral("PartyID"));
    }
    // What the counter windows sell: the workstation's cash party on `account`, gauze (code 101
    // at 12.5, 7 in stock) and saline (code 102 at 40, 50 in stock), every business unit in use.
    struct CounterGoods {
        qint64 gauze = 0;
        qint64 saline = 0;
    };
    CounterGoods counterGoods(qint64 account) {
        counterCashParty(account);
        const CounterGoods goods{pricedProduct(101, QStringLiteral("Gauze"), 12.5),
                                 pricedProduct(102, QStringLiteral("Saline"), 40)};
        stock(goods.gauze, 7);
        stock(goods.saline, 50);
        owner().execute(QStringLiteral("UPDATE gen_BusinessUnitsInfo SET Discontinue = 0"));
        return goods;
    }
    // The window shown and active, as the main window opens it.
    template <typename Window> void openActive(QPointer<Window>& window) {
        window = testsupport::openShown<Window>();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    Cls_Sales salesPosting;
    Cls_Purchase purchasePosting;
    Cls_SReturn salesReturnPosting;
    Cls_PReturn purchaseReturnPosting;
    Cls_Issue stockPosting;

    int olderSession = 0;
    int session = 0;
    qint64 branch = 0;
    qint64 customer = 0;
    qint64 supplier = 0;
    qint64 productA = 0;
    qint64 productB = 0;
};

// The test of one document window `f`, opened shown and active and deleted when the case ends,
// with the moves a user makes in it.
template <typename Window> class DocumentWindowTest : public PostingTest {
protected:
    void TearDown() override {
        delete f.data();
        // A search window the case opened goes with it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<search::frm_SearchWindowSystem*>(w))
                delete w;
        afterWindowClosed();
        PostingTest::TearDown();
    }
    // What the case's end undoes once the window is gone, before the database's own.
    virtual void afterWindowClosed() {}

    void open() { openActive(f); }
    // New pressed: the window in New, then `partyCode` typed when one is set.
    void startNew() {
        click(f->cmd_New);
        ASSERT_EQ(f->FormMode(), DataForm::ModeNew) << messages().lastText().toStdString();
        if (!partyCode.isEmpty())
            type(testsupport::field<QLineEdit>(f, "txt_PartyCode"), partyCode);
    }
    // A line by its product code, with the rate the product proposes unless one is given.
    void line(int code, const char* qty, const char* rate = nullptr) {
        enterLine(f, code, qty, rate);
    }
    using PostingTest::save;
    void save() { click(f->cmd_New); }
    qint64 shown() const { return f->navigation().currentKey; }
    int lineCount() const { return f->Grid->rows() - 1; }
    // The text of a line's column, `line` counted from 1.
    QString cell(int line, const char* column) const { return lineCell(f, line - 1, column); }
    QString box(const char* name) const { return testsupport::field<QLineEdit>(f, name)->text(); }

    QPointer<Window> f;
    QString partyCode;
};

// The test of a counter window: what the counter sells (counterGoods on kCounterCash) and the
// counter's settings, the stock checked, no duplicate numbers, the amount open to change, no back
// dates and the first print style.
template <typename Window> class CounterWindowTest : public DocumentWindowTest<Window> {
protected:
    void SetUp() override {
        DocumentWindowTest<Window>::SetUp();
        if (this->HasFatalFailure())
            return;
        const PostingTest::CounterGoods goods = this->counterGoods(kCounterCash);
        gauze = goods.gauze;
        saline = goods.saline;
        gCheckStockQtyInSales = true;
        gAllowDuplicateInSystemVouchers = false;
        gAllowAmountChangeInNetSale = true;
        gModifyBackDateVouchers = false;
        gDefaultSalesPrintStyle = QStringLiteral("Style-1");
    }
    void afterWindowClosed() override {
        gCheckStockQtyInSales = false;
        gAllowDuplicateInSystemVouchers = false;
        gAllowAmountChangeInNetSale = false;
        gMyCashPartyID = 0;
    }
    // A package in use of the products given, each with its quantity.
    qint64 addPackage(int code, const QString& name,
                      const QList<std::pair<qint64, int>>& products) {
        const qint64 id = this->owner().insertReturningId(
            QStringLiteral(
                "INSERT INTO Packages (PackageCode, PackageName, Discontinue) VALUES (?, ?, 0)"),
            {code, name}, QStringLiteral("PackageID"));
        for (const auto& [product, quantity] : products)
            this->owner().execute(
                QStringLiteral(
                    "INSERT INTO PackagesDetail (PackageID, ProductID, Qty) VALUES (?, ?, ?)"),
                {id, product, quantity});
        return id;
    }

    qint64 gauze = 0, saline = 0;
};

// What goes to the printer while it lives: counted, the last print written to a PDF.
class PrintedToPdf {
public:
    PrintedToPdf()
        : chooser_([this](QPrinter& p) {
              p.setOutputFormat(QPrinter::PdfFormat);
              p.setOutputFileName(pdf());
              return ++count_ > 0;
          }) {}
    int count() const { return count_; }
    QString pdf() const { return dir_.filePath(QStringLiteral("printed.pdf")); }

private:
    QTemporaryDir dir_;
    int count_ = 0;
    report::ScopedPrinterChooser chooser_;
};

// The report a document window's Print button showed in the style given, its viewer closed.
inline report::ReportObject printed(DocumentForm* f, const QString& style) {
    f->Cbo_PrintStyle->setCurrentIndex(f->Cbo_PrintStyle->findText(style));
    QTest::mouseClick(f->cmd_Print, Qt::LeftButton);
    report::ReportObject shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<frm_ReportViewer*>(w)) {
            shown = v->Temp;
            delete v;
        }
    return shown;
}

// Search pressed in a document window, `chosen` answered in the system search window it opened,
// and the window active again: the search window's caption, empty when none opened.
inline QString chooseInSearch(DocumentForm* f, const QVariant& chosen) {
    QTest::mouseClick(f->cmd_Search, Qt::LeftButton);
    search::frm_SearchWindowSystem* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<search::frm_SearchWindowSystem*>(top); s && s->isVisible())
            w = s;
    if (!w)
        return {};
    const QString caption = w->windowTitle();
    w->gSelectedId = chosen;
    w->close();
    f->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    QApplication::processEvents();
    return caption;
}

// A document window's search and New without a session: the search window (of `caption`)
// shows the chosen document the window lists; a choice it does not list keeps the document
// shown and says so; with no session chosen New refuses and the window stays in browse.
inline void expectSearchChoicesAndNewWithoutSession(DocumentForm* f, ui::ScriptedMessages& messages,
                                                    const QString& caption, qint64 listed,
                                                    qint64 unlisted) {
    EXPECT_EQ(chooseInSearch(f, QVariant(listed)), caption);
    EXPECT_EQ(f->navigation().currentKey, listed);
    messages.clear();
    chooseInSearch(f, QVariant(unlisted));
    EXPECT_EQ(f->navigation().currentKey, listed);
    EXPECT_EQ(messages.lastText(), QStringLiteral("Sorry.. Voucher No Not Found..."));
    f->dbc_Session->clearChoice();
    messages.clear();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages.lastText(), QStringLiteral("Please Select The Session"));
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
}
