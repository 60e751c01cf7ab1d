// The cost at which goods leave the stock and come back, sequence by sequence of documents saved
// through the store and posted by their classes with cost posting on: the cost each sale and
// return posted, the stock left and its value at cost, and the ledger's inventory accounts and
// gross profit, each worked out by hand in the sequence's comment. The whole ledger's check
// (the inventory accounts against the stock at cost among it) runs after every step.
#include "PostingFixture.h"

#include "inventory_master/StockTotals.h"
#include "ledger/StockCost.h"
#include "platform/db/SchemaForward.h"
#include "platform/db/SchemaLoader.h"
#include "stock/OpeningStock.h"

#include <QTemporaryDir>

namespace {

enum class Act {
    Buy,            // a purchase of the quantity at the rate
    Sell,           // a sale
    Return,         // a sales return
    ReturnToVendor, // a purchase return
    Issue,          // a stock out voucher
    Receive,        // a stock in voucher
    Opening,        // the opening adjusted by the quantity at the rate (the rate window's Update)
    Resave,         // the sale of step `of` saved again with the quantity (0: as it was)
    Transfer,       // the sale of step `of` moved to another party and posted again
    PriceChange,    // the product's purchase price set to the rate
};

struct Step {
    Act act;
    double quantity = 0;
    double rate = 0;
    int day = 0;   // days before the working date
    int of = -1;   // the step whose sale is saved again or moved
    int lines = 1; // a sale's lines, the quantity spread over them
};

struct Sequence {
    const char* name;
    QList<Step> steps;
    // The cost of goods each sale and return posted (and each saving again or move), in order.
    QList<double> costs;
    double stockLeft = 0;
    double stockValue = 0; // at cost, the opening's value included
    double inventory = 0;  // the inventory accounts' balance (the openings post nothing)
    double profit = 0;     // sales less returns less the cost of goods sold
};

void PrintTo(const Sequence& s, std::ostream* os) {
    *os << s.name;
}

const Sequence kSequences[] = {
    // 10 at 100 and 1 at 200: 1,200 for 11, so 1 sells at 109.09 and the 10 left take the
    // 1,090.91 left; the sales bring 1,650.
    {"UnequalLots",
     {{Act::Buy, 10, 100}, {Act::Buy, 1, 200}, {Act::Sell, 1, 150}, {Act::Sell, 10, 150}},
     {109.09, 1090.91},
     0,
     0,
     0,
     450},
    // 10 at 100; 4 sold at 150 cost 400; 2 back at the cost in stock, 100 each; 1 more sold
    // costs 100. 7 left worth 700; sales 750, returns 300, cost 400 - 200 + 100 = 300.
    {"AReturnComesBackAtCost",
     {{Act::Buy, 10, 100}, {Act::Sell, 4, 150}, {Act::Return, 2, 150}, {Act::Sell, 1, 150}},
     {400, 200, 100},
     7,
     700,
     700,
     150},
    // 10 at 8 all sold (80); 10 bought at 12; 2 back at the 12 the stock costs at the return's
    // date (24), then the 12 in stock sold for the 144 they cost. Sales 150 + 180, returns 30,
    // cost 80 - 24 + 144 = 200.
    {"GoodsBoughtAtTwoCostsComeBackAtTheCostInStock",
     {{Act::Buy, 10, 8, 3},
      {Act::Sell, 10, 15, 3},
      {Act::Buy, 10, 12, 2},
      {Act::Return, 2, 15, 1},
      {Act::Sell, 12, 15}},
     {80, 24, 144},
     0,
     0,
     0,
     100},
    // Nothing in stock when 1 comes back: it comes back at the 10 the last 5 went out at.
    {"AReturnWithNoneLeftTakesTheLastCost",
     {{Act::Buy, 5, 10}, {Act::Sell, 5, 20}, {Act::Return, 1, 20}},
     {50, 10},
     1,
     10,
     10,
     40},
    // A receipt at the 100 the stock costs (as the stock in voucher proposes it) leaves the
    // average at 100: the sale of 1 costs 100, not 125 as a receipt at the sale rate would.
    {"AReceiptAtCost",
     {{Act::Buy, 10, 100}, {Act::Receive, 1, 100}, {Act::Sell, 1, 150}},
     {100},
     10,
     1000,
     1000,
     50},
    // 10 at 10; 2 issued at 15 take 30 (8 left worth 70); 3 returned to the supplier at 10 take
    // 30 (5 worth 40): a sale of 1 costs 8. 4 left worth 32.
    {"AnIssueAndAPurchaseReturnAtTheirOwnRates",
     {{Act::Buy, 10, 10}, {Act::Issue, 2, 15}, {Act::ReturnToVendor, 3, 10}, {Act::Sell, 1, 20}},
     {8},
     4,
     32,
     32,
     12},
    // The purchase price set to 12 after 10 were bought at 8: the 8 sold after still cost 64.
    {"ARateChangeBetween",
     {{Act::Buy, 10, 8}, {Act::Sell, 2, 10}, {Act::PriceChange, 0, 12}, {Act::Sell, 8, 10}},
     {16, 64},
     0,
     0,
     0,
     20},
    // An old sale of 2 (16 at 8) saved again after 10 more were bought at 12 keeps its 16; with
    // 3 it costs at its own date, 8 a unit, 24. 17 left worth 80 + 120 - 24 = 176.
    {"AnOldSaleSavedAgain",
     {{Act::Buy, 10, 8, 5},
      {Act::Sell, 2, 10, 5},
      {Act::Buy, 10, 12, 4},
      {Act::Resave, 0, 0, 0, 1},
      {Act::Resave, 3, 0, 0, 1}},
     {16, 16, 24},
     17,
     176,
     176,
     6},
    // An old sale moved to another party after 10 more were bought at 12 keeps its 32.
    {"ASaleMovedToAnotherParty",
     {{Act::Buy, 10, 8, 5},
      {Act::Sell, 4, 10, 5},
      {Act::Buy, 10, 12, 4},
      {Act::Transfer, 0, 0, 0, 1}},
     {32, 32},
     16,
     168,
     168,
     8},
    // An opening of 10 at 5 and 2 added at 6: 50 + 12 = 62, not 12 x 6 = 72; the 12 sold take
    // the 62. The openings post nothing: the inventory accounts hold the stock's value less its
    // opening, 0 - 62.
    {"AnOpeningAdjustedAtANewRate",
     {{Act::Opening, 10, 5}, {Act::Opening, 2, 6}, {Act::Sell, 12, 10}},
     {62},
     0,
     0,
     -62,
     58},
    // 3 for 100 sold on three lines of 1: 33.33, 33.34, 33.33, the last units taking what is left.
    {"LinesOfOneProductTakeEveryUnit",
     {{Act::Buy, 3, 33.3333}, {Act::Sell, 3, 50, 0, -1, 3}},
     {100},
     0,
     0,
     0,
     50},
};

class StockCost : public PostingTest, public testing::WithParamInterface<Sequence> {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        if (HasFatalFailure())
            return;
        gAutoPostCGSVoucher = true;
        otherCustomer = party(QStringLiteral("Other Customer"), kCustomer);
    }

    static QString typeOf(Act act) {
        switch (act) {
        case Act::Buy:
            return QStringLiteral("PURCHASE");
        case Act::Sell:
            return QStringLiteral("SALES");
        case Act::Return:
            return QStringLiteral("SRETURN");
        case Act::ReturnToVendor:
            return QStringLiteral("PRETURN");
        case Act::Issue:
            return QStringLiteral("ISSUE");
        default:
            return QStringLiteral("RECEIVE");
        }
    }

    // A document of the step: its lines of product A, its total theirs, nothing paid.
    inventory_posting::InventoryDocument documentOf(const Step& s) {
        inventory_posting::InventoryDocument d = document(typeOf(s.act), 0);
        d.date = workingDay().addDays(-s.day);
        for (int i = 0; i < s.lines; ++i)
            d.lines << inventory_posting::InventoryLine{
                .productId = productA, .quantity = s.quantity / s.lines, .unitRate = s.rate};
        for (const auto& l : d.lines)
            d.totalAmount += db::roundAmount(l.quantity * l.unitRate);
        d.grossAmount = d.totalAmount;
        d.cashReceived =
            typeOf(s.act) == QLatin1String("ISSUE") || typeOf(s.act) == QLatin1String("RECEIVE")
                ? d.totalAmount
                : 0;
        return d;
    }

    // The cost of goods the document's account voucher posted: its line on the cost of goods
    // sold account.
    double postedCost(qint64 salesId) {
        return conn()
            .scalar(QStringLiteral("SELECT d.Amount FROM VoucherDetails d INNER JOIN "
                                   "data_SalesInfo h ON h.AccountVoucherID = d.VoucherID WHERE "
                                   "h.SalesID = ? AND d.AccountNo = ?"),
                    {salesId, kCGS}, -1)
            .toDouble();
    }

    // An account's balance over the session's vouchers, debits positive.
    double balance(qint64 account) {
        return db::roundHalfEven(
            conn()
                .scalar(QStringLiteral("SELECT SUM(CASE WHEN DrOrCr = 'Dr' THEN Amount ELSE "
                                       "-Amount END) FROM VoucherDetails WHERE AccountNo = ?"),
                        {account}, 0)
                .toDouble(),
            4);
    }

    qint64 otherCustomer = 0;
};

TEST_P(StockCost, EachSaleCostsWhatTheStockHeldAndTheLedgerHoldsTheStocksValue) {
    const Sequence& sequence = GetParam();
    QList<qint64> documents; // by step, 0 for a step that saves none
    QList<inventory_posting::InventoryDocument> saved;
    QList<double> costs;
    for (const Step& s : sequence.steps) {
        SCOPED_TRACE(testing::Message() << "step " << documents.size() + 1);
        qint64 id = 0;
        inventory_posting::InventoryDocument d;
        switch (s.act) {
        case Act::Opening: {
            db::Transaction t(conn());
            stock::WriteOpeningStock(
                conn(), session, productA,
                stock::AdjustedOpening(stock::ReadStoredOpening(conn(), session, productA),
                                       s.quantity, s.rate));
            t.commit();
            break;
        }
        case Act::PriceChange:
            conn().execute(
                QStringLiteral("UPDATE gen_ProductsInfo SET UnitPrice = ? WHERE ProductID = ?"),
                {s.rate, productA});
            break;
        case Act::Resave: {
            id = documents.at(s.of);
            d = saved.at(s.of);
            if (s.quantity > 0) {
                d.lines.first().quantity = s.quantity;
                d.totalAmount = d.grossAmount =
                    db::roundAmount(s.quantity * d.lines.first().unitRate);
            }
            ASSERT_TRUE(edit(id, d, classFor(QStringLiteral("SALES"))));
            costs << postedCost(id);
            break;
        }
        case Act::Transfer: {
            id = documents.at(s.of);
            ASSERT_TRUE(post([&] {
                conn().execute(QStringLiteral("UPDATE data_SalesInfo SET PartyID = ? WHERE "
                                              "SalesID = ?"),
                               {otherCustomer, id});
                return salesPosting.UpdateVoucher(conn(), id);
            }));
            costs << postedCost(id);
            break;
        }
        default:
            d = documentOf(s);
            id = save(d, classFor(d.kind->type));
            ASSERT_NE(id, 0);
            if (s.act == Act::Sell || s.act == Act::Return)
                costs << postedCost(id);
        }
        documents << id;
        saved << d;
    }
    EXPECT_EQ(costs, sequence.costs);
    const ledger::StockAtCost stock =
        ledger::GetStockAtCost(conn(), session, QDate(), {productA}).value(productA);
    EXPECT_DOUBLE_EQ(stock.quantity, sequence.stockLeft);
    EXPECT_DOUBLE_EQ(stock.value, sequence.stockValue);
    EXPECT_DOUBLE_EQ(balance(kPurchase) + balance(kPurchaseReturn) + balance(kStockIn),
                     sequence.inventory);
    EXPECT_DOUBLE_EQ(-balance(kSales) - balance(kSalesReturn) - balance(kCGS), sequence.profit);
}

INSTANTIATE_TEST_SUITE_P(Sequences, StockCost, testing::ValuesIn(kSequences),
                         [](const testing::TestParamInfo<Sequence>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

namespace {

// A database of the schema version before stock rows kept their cost, brought forward: each
// sale's and return's rows take the cost their account voucher posted to the purchase account,
// spread by their amounts with the last row taking what remains; a sale that posted no cost, and
// every other kind, keep none and count at their amounts; the day totals follow the rows.
TEST(StockCostsBroughtForward, TheRowsOfASaleTakeTheCostItsVoucherPosted) {
    constexpr int kVersionBefore = 13;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto old = testsupport::openDatabaseOfVersion(kVersionBefore);
    ASSERT_EQ(db::storedSchemaVersion(*old), kVersionBefore);
    old->execute(QStringLiteral("INSERT INTO sys_BackupDevices (DeviceName, DeviceType, "
                                "PhysicalPath) VALUES ('Hospitalbk', 'disk', ?)"),
                 {folder.filePath(QStringLiteral("Hospitalbk.BAK"))});
    old->execute(
        QStringLiteral("UPDATE gen_AppConfig SET BackUpAlias = 'Hospitalbk', PurchaseAccount = ?"),
        {kPurchase});
    old->execute(QStringLiteral("INSERT INTO Voucher (VoucherID, VoucherDate, VoucherNo, "
                                "SessionID) VALUES (1, '2024-08-15', 'SV-1', 1), (2, "
                                "'2024-08-15', 'SR-1', 1), (3, '2024-08-15', 'SV-2', 1)"));
    // Sale 1 posted a cost of 25 on two rows of 30 and 10; return 1 a cost of 7; sale 2 none.
    old->execute(
        QStringLiteral(
            "INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, PatientID) VALUES "
            "(1, ?, 25, 'Cr', 1), (1, ?, 25, 'Dr', 1), (1, ?, 40, 'Cr', 1), (1, ?, 40, 'Dr', 1), "
            "(2, ?, 7, 'Dr', 1), (2, ?, 7, 'Cr', 1), (3, ?, 5, 'Cr', 1)"),
        {kPurchase, kCGS, kSales, kCustomer, kPurchase, kCGS, kSales});
    old->execute(QStringLiteral(
        "INSERT INTO data_SalesInfo (SalesID, SalesVNo, SalesDate, SessionID, Type, "
        "AccountVoucherID) VALUES (1, 1, '2024-08-15', 1, 'SALES', 1), (2, 1, '2024-08-15', 1, "
        "'SRETURN', 2), (3, 2, '2024-08-15', 1, 'SALES', 3), (4, 1, '2024-08-14', 1, "
        "'PURCHASE', NULL)"));
    old->execute(QStringLiteral(
        "INSERT INTO data_StockInfo (StockDate, SessionID, ProductID, StockIn, StockOut, UnitCost, "
        "InAmount, OutAmount, VoucherID, Type) VALUES ('2024-08-14', 1, 7, 10, 0, 3, 30, 0, 4, "
        "'PURCHASE'), ('2024-08-15', 1, 7, 0, 3, 10, 0, 30, 1, 'SALES'), ('2024-08-15', 1, 7, "
        "0, 1, 10, 0, 10, 1, 'SALES'), ('2024-08-15', 1, 7, 2, 0, 10, 20, 0, 2, 'SRETURN'), "
        "('2024-08-15', 1, 7, 0, 1, 5, 0, 5, 3, 'SALES')"));

    const db::SchemaForward forward = db::bringSchemaForward(*old, testsupport::databaseDir());
    ASSERT_EQ(forward.refusal, QString());
    EXPECT_EQ(forward.from, kVersionBefore);
    QStringList costs;
    for (db::RecordSet rs = old->query(QStringLiteral(
             "SELECT Type, InCost, OutCost FROM data_StockInfo ORDER BY StockInfoID"));
         !rs.eof(); rs.moveNext())
        costs << QStringLiteral("%1 %2 %3")
                     .arg(rs.text(QStringLiteral("Type")),
                          rs.isNull(QStringLiteral("InCost"))
                              ? QStringLiteral("-")
                              : QString::number(rs.number(QStringLiteral("InCost"))),
                          rs.isNull(QStringLiteral("OutCost"))
                              ? QStringLiteral("-")
                              : QString::number(rs.number(QStringLiteral("OutCost"))));
    EXPECT_EQ(costs, QStringList({"PURCHASE - -", "SALES 0 18.75", "SALES 0 6.25", "SRETURN 7 0",
                                  "SALES - -"}));
    EXPECT_EQ(inventory_master::CheckStockDayTotals(*old), QStringList{});
    // 30 in, 25 out at cost, 7 back, and the sale without a cost at its 5.
    const ledger::StockAtCost stock = ledger::GetStockAtCost(*old, 1, QDate(), {7}).value(7);
    EXPECT_DOUBLE_EQ(stock.quantity, 7);
    EXPECT_DOUBLE_EQ(stock.value, 7);
    testsupport::dropDatabase(std::move(old));
}

} // namespace
