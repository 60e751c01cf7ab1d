// The document store: the columns each kind writes, the lines with their stock rows, an edit
// that replaces the lines, a delete that leaves nothing, and the document numbers, also when two
// workstations save at once.
#include "OtherWorkstation.h"
#include "PostingFixture.h"

#include "inventory_posting/Cls_Issue.h"
#include "inventory_posting/Cls_Purchase.h"
#include "inventory_posting/Cls_Sales.h"

#include <memory>
#include <stdexcept>

namespace {

std::unique_ptr<DocumentPosting> postingFor(const QString& type) {
    if (type == QLatin1String("SALES"))
        return std::make_unique<Cls_Sales>();
    if (type == QLatin1String("PURCHASE"))
        return std::make_unique<Cls_Purchase>();
    if (type == QLatin1String("ISSUE") || type == QLatin1String("RECEIVE"))
        return std::make_unique<Cls_Issue>();
    return nullptr;
}

} // namespace

TEST_F(PostingTest, EachKindStoresItsColumnsItsLinesAndItsStockRows) {
    struct Case {
        const char* name;
        QString type;
        bool netCashSale = false;
        QString customerName{};
        QString remarks = QStringLiteral("Ward 3");
        double cash = 0;
        // "CustomerName|Remarks|PartyID|PackageID|Expense|Paid|EntryLoginID"
        QString stored{};
        QString lineRemarks{}; // "<none>" for NULL
        QString stockSide{};   // "in" or "out"; empty: no stock rows
    };
    const QString c = QString::number(customer);
    const QString s = QString::number(supplier);
    const Case cases[] = {
        {"sales invoice with a name, paid", QStringLiteral("SALES"), false,
         QStringLiteral(" Mr. Ali "), QStringLiteral("Ward 3"), 100,
         QStringLiteral(" Mr. Ali |Ward 3|%1||0|1|7").arg(c), QStringLiteral("L1"),
         QStringLiteral("out")},
        {"sales invoice with a blank name, on credit", QStringLiteral("SALES"), false,
         QStringLiteral("  "), QStringLiteral("Ward 3"), 0,
         QStringLiteral("<none>|Ward 3|%1||0|0|7").arg(c), QStringLiteral("L1"),
         QStringLiteral("out")},
        {"net cash sale names the patient", QStringLiteral("SALES"), true, QStringLiteral("Bilal"),
         QStringLiteral("Ward 3"), 0, QStringLiteral("42|Ward 3|%1|5|0|1|7").arg(c),
         QStringLiteral("L1"), QStringLiteral("out")},
        {"net cash sale without a name", QStringLiteral("SALES"), true, QString(),
         QStringLiteral("Ward 3"), 0, QStringLiteral("1|Ward 3|%1|5|0|1|7").arg(c),
         QStringLiteral("L1"), QStringLiteral("out")},
        {"pending sale without a name", QStringLiteral("PENDING"), false, QString(),
         QStringLiteral("Ward 3"), 0, QStringLiteral("2|Ward 3|%1|5|0|1|7").arg(c),
         QStringLiteral("L1"), QString()},
        {"purchase", QStringLiteral("PURCHASE"), false, QStringLiteral("Supplier bill"),
         QStringLiteral("Ward 3"), 100, QStringLiteral("Supplier bill|Ward 3|%1||0|1|7").arg(s),
         QStringLiteral("L1"), QStringLiteral("in")},
        {"stock out voucher, remarks on one line", QStringLiteral("ISSUE"), false,
         QStringLiteral("ignored"), QStringLiteral("Ward 3\r\nshelf 2"), 0,
         QStringLiteral("Net Stock Issue|Ward 3shelf 2|||0|0|"), QStringLiteral("<none>"),
         QStringLiteral("out")},
        {"stock in voucher", QStringLiteral("RECEIVE"), false, QString(), QStringLiteral("Ward 3"),
         0, QStringLiteral("Net Stock Receive|Ward 3|||0|0|"), QStringLiteral("<none>"),
         QStringLiteral("in")},
    };
    // The entering user is the one logged on (on PostgreSQL the server stamps him whatever the
    // document says, on the stock vouchers too, whose store leaves him out): user 7, with every
    // right.
    testsupport::grantRights(conn(), {}, testsupport::kAllRights, 7);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<DocumentPosting> posting = postingFor(k.type);
        inventory_posting::InventoryDocument d = document(k.type, 100, 0, 0, k.cash);
        d.kind = &kindOf(k.type, k.netCashSale);
        d.customerName = k.customerName;
        d.patientId = QStringLiteral("42");
        d.packageId = 5;
        d.remarks = k.remarks;
        d.entryLoginId = 7;
        d.lines << inventory_posting::InventoryLine{.productId = productB,
                                                    .quantity = 2.5,
                                                    .unitRate = 0.1,
                                                    .remarks = QStringLiteral("L1 "),
                                                    .expiryDate = QDate(2026, 1, 31),
                                                    .salePrice = 0.15};
        const qint64 id = save(d, posting.get());
        ASSERT_NE(id, 0);
        const db::RecordSet h =
            conn().query(QStringLiteral("SELECT * FROM data_SalesInfo WHERE SalesID = ?"), {id});
        const auto text = [&](const char* f) {
            return h.isNull(QLatin1String(f)) ? QStringLiteral("<none>") : h.text(QLatin1String(f));
        };
        const QString stored = k.stored.endsWith(QLatin1Char('|')) && testsupport::usingPostgres()
                                   ? k.stored + QLatin1Char('7')
                                   : k.stored;
        EXPECT_EQ(
            QStringList({text("CustomerName"), text("Remarks"), h.text(QStringLiteral("PartyID")),
                         h.text(QStringLiteral("PackageID")),
                         QString::number(h.number(QStringLiteral("Expense"))),
                         h.text(QStringLiteral("Paid")), h.text(QStringLiteral("EntryLoginID"))})
                .join(QLatin1Char('|')),
            stored);
        EXPECT_EQ(h.text(QStringLiteral("ReadOnly")), QStringLiteral("0"));
        EXPECT_FALSE(h.isNull(QStringLiteral("EntryDateTime")));
        EXPECT_EQ(h.date(QStringLiteral("SalesDate")), QDate(2024, 8, 15));

        db::RecordSet lines = conn().query(
            QStringLiteral(
                "SELECT SalesDetailID, ProductID, Quantity, UnitRate, Remarks, Weight, ExpiryDate "
                "FROM data_SalesDetail WHERE SalesID = ? ORDER BY SalesDetailID"),
            {id});
        ASSERT_EQ(lines.recordCount(), 2);
        lines.moveLast();
        EXPECT_EQ(lines.isNull(QStringLiteral("Remarks")) ? QStringLiteral("<none>")
                                                          : lines.text(QStringLiteral("Remarks")),
                  k.lineRemarks);
        const bool purchase = k.type == QLatin1String("PURCHASE");
        EXPECT_EQ(lines.isNull(QStringLiteral("Weight")), !purchase);
        EXPECT_EQ(lines.date(QStringLiteral("ExpiryDate")),
                  purchase ? QDate(2026, 1, 31) : QDate());
        if (purchase) {
            EXPECT_EQ(conn()
                          .scalar(QStringLiteral(
                                      "SELECT SalePrice FROM gen_ProductsInfo WHERE ProductID = ?"),
                                  {productB})
                          .toDouble(),
                      0.15);
        }

        db::RecordSet stock = conn().query(
            QStringLiteral(
                "SELECT ProductID, StockIn, StockOut, UnitCost, InAmount, OutAmount, SessionID, "
                "DailyBalancesID, StockDate FROM data_StockInfo WHERE VoucherID = ? AND Type = ? "
                "ORDER BY StockInfoID"),
            {id, k.type});
        if (k.stockSide.isEmpty()) {
            EXPECT_EQ(stock.recordCount(), 0);
            EXPECT_EQ(links(id).account, 0);
            EXPECT_EQ(links(id).cash, 0);
            continue;
        }
        ASSERT_EQ(stock.recordCount(), 2);
        stock.moveLast();
        const bool in = k.stockSide == QLatin1String("in");
        EXPECT_EQ(stock.integer(QStringLiteral("ProductID")), productB);
        EXPECT_EQ(stock.number(in ? QStringLiteral("StockIn") : QStringLiteral("StockOut")), 2.5);
        EXPECT_EQ(stock.number(in ? QStringLiteral("StockOut") : QStringLiteral("StockIn")), 0);
        EXPECT_EQ(stock.number(in ? QStringLiteral("InAmount") : QStringLiteral("OutAmount")),
                  0.25);
        EXPECT_EQ(stock.number(QStringLiteral("UnitCost")), 0.1);
        EXPECT_EQ(stock.integer(QStringLiteral("SessionID")), session);
        EXPECT_NE(stock.integer(QStringLiteral("DailyBalancesID")), 0);
        EXPECT_NE(links(id).account, 0);
    }
}

// A purchase naming a product on two lines gives it the prices of its last line; each line keeps
// its own order, its own stock row and the working day's key.
TEST_F(PostingTest, APurchaseGivesEachProductThePricesOfItsLastLine) {
    Cls_Purchase posting;
    inventory_posting::InventoryDocument d = document(QStringLiteral("PURCHASE"), 0, 0, 0, 0);
    d.lines = {{.productId = productA, .quantity = 1, .unitRate = 10, .salePrice = 12},
               {.productId = productB, .quantity = 2, .unitRate = 20, .salePrice = 25},
               {.productId = productA, .quantity = 3, .unitRate = 11, .salePrice = 13}};
    d.totalAmount = d.grossAmount = 10 + 40 + 33;
    const qint64 id = save(d, &posting);
    ASSERT_NE(id, 0);
    const auto prices = [&](qint64 product) {
        const db::RecordSet p = conn().query(
            QStringLiteral("SELECT UnitPrice, SalePrice FROM gen_ProductsInfo WHERE ProductID = ?"),
            {product});
        return QStringLiteral("%1/%2")
            .arg(p.number(QStringLiteral("UnitPrice")))
            .arg(p.number(QStringLiteral("SalePrice")));
    };
    EXPECT_EQ(prices(productA), QStringLiteral("11/13"));
    EXPECT_EQ(prices(productB), QStringLiteral("20/25"));
    const qint64 day =
        conn()
            .scalar(QStringLiteral("SELECT DailyBalancesId FROM DailyBalances WHERE DailyDate = ?"),
                    {workingDay()})
            .toLongLong();
    ASSERT_NE(day, 0);
    QStringList rows;
    for (db::RecordSet r = conn().query(
             QStringLiteral("SELECT l.ProductID, l.Quantity, s.StockIn, s.DailyBalancesID FROM "
                            "data_SalesDetail l INNER JOIN data_StockInfo s ON s.VoucherID = "
                            "l.SalesID AND s.Type = 'PURCHASE' AND s.ProductID = l.ProductID AND "
                            "s.StockIn = l.Quantity WHERE l.SalesID = ? ORDER BY l.SalesDetailID"),
             {id});
         !r.eof(); r.moveNext())
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(r.integer(QStringLiteral("ProductID")) == productA ? "A" : "B")
                    .arg(r.number(QStringLiteral("Quantity")))
                    .arg(r.number(QStringLiteral("StockIn")))
                    .arg(r.integer(QStringLiteral("DailyBalancesID")) == day ? "day" : "?");
    EXPECT_EQ(rows, QStringList({"A 1 1 day", "B 2 2 day", "A 3 3 day"}));
}

TEST_F(PostingTest, AnEditReplacesTheLinesAndADeleteLeavesNothing) {
    gAutoPostCGSVoucher = true; // the cost lines follow the document's lines
    Cls_Sales sales;
    inventory_posting::InventoryDocument d = document(QStringLiteral("SALES"), 100, 0, 0, 20);
    d.lines << inventory_posting::InventoryLine{
        .productId = productB, .quantity = 1, .unitRate = 30};
    d.totalAmount = d.grossAmount = 130;
    const qint64 id = save(d, &sales);
    ASSERT_NE(id, 0);
    const QList<qint64> oldLines = [&] {
        QList<qint64> ids;
        for (db::RecordSet rs = conn().query(
                 QStringLiteral("SELECT SalesDetailID FROM data_SalesDetail WHERE SalesID = ?"),
                 {id});
             !rs.eof(); rs.moveNext())
            ids << rs.integer(QStringLiteral("SalesDetailID"));
        return ids;
    }();
    ASSERT_EQ(oldLines.size(), 2);

    // Product B's line dropped.
    d.lines.removeLast();
    d.totalAmount = d.grossAmount = 100;
    ASSERT_TRUE(edit(id, d, &sales));
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ? AND ProductID = ?"),
              {id, productB}),
        0);
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_StockInfo WHERE VoucherID = ? AND ProductID = ?"),
              {id, productB}),
        0);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_StockInfo WHERE VoucherID = ?"), {id}), 1);
    // The line kept keeps its row and key; the one dropped is gone.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ? AND "
                                   "SalesDetailID = ?"),
                    {id, oldLines[0]}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ? AND "
                                   "SalesDetailID = ?"),
                    {id, oldLines[1]}),
              0);
    // Product A's 4 units at their sale rate of 25 (no cost of their own): the cost follows the
    // line left.
    EXPECT_EQ(lines(links(id).account), (QStringList{"410101 Cr 100.00", "110101 Cr 100.00",
                                                     "110104 Dr 100.00", "120101 Dr 100.00"}));

    // An edit moved to another session clears the stock rows of the session it was stored in.
    d.sessionId = olderSession;
    ASSERT_TRUE(edit(id, d, &sales));
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_StockInfo WHERE VoucherID = ?"), {id}), 1);
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_StockInfo WHERE VoucherID = ? AND SessionID = ?"),
              {id, olderSession}),
        1);

    ASSERT_TRUE(remove(id, *d.kind, &sales));
    EXPECT_EQ(rowCounts(), (QList<int>{0, 0, 0, 0, 0}));
}

TEST_F(PostingTest, ARefusedEditRollsBackTheWholeDocument) {
    Cls_Purchase purchase;
    inventory_posting::InventoryDocument d = document(QStringLiteral("PURCHASE"), 100);
    const qint64 id = save(d, &purchase);
    ASSERT_NE(id, 0);
    const QList<int> before = rowCounts();
    const QStringList voucherLines = lines(links(id).account);
    gPurchaseExpenseAccount = 0;
    inventory_posting::InventoryDocument changed = d;
    changed.expense = 10;
    changed.grossAmount = 110;
    changed.lines = {{.productId = productB, .quantity = 1, .unitRate = 100}};
    EXPECT_FALSE(edit(id, changed, &purchase));
    EXPECT_EQ(messages().texts(), QStringList{ConfiguredAccountMissing(QStringLiteral(
                                      "Purchase Expense Account is missing in Configuration..."))});
    EXPECT_EQ(rowCounts(), before);
    EXPECT_EQ(lines(links(id).account), voucherLines);
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ? AND ProductID = ?"),
              {id, productA}),
        1);
}

TEST_F(PostingTest, DocumentNumbersRunPerSessionAndKind) {
    Cls_Sales sales;
    const auto saveKind = [&](const QString& type, bool counter, int sessionId) {
        inventory_posting::InventoryDocument d = document(type, 10);
        d.kind = &kindOf(type, counter);
        d.sessionId = sessionId;
        std::unique_ptr<DocumentPosting> posting = postingFor(type);
        const qint64 id = save(d, posting.get());
        EXPECT_NE(id, 0);
        return std::pair<qint64, qint64>{id, d.salesVNo};
    };
    EXPECT_EQ(saveKind(QStringLiteral("SALES"), false, session).second, 1);
    EXPECT_EQ(saveKind(QStringLiteral("SALES"), true, session).second,
              2); // the counter shares "SALES"
    EXPECT_EQ(saveKind(QStringLiteral("PENDING"), false, session).second, 1);
    EXPECT_EQ(saveKind(QStringLiteral("PENDING"), false, session).second, 2);
    const auto [third, number] = saveKind(QStringLiteral("SALES"), false, session);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(saveKind(QStringLiteral("SALES"), false, olderSession).second,
              1); // each session from 1
    ASSERT_TRUE(remove(third, inventory_posting::SalesInvoiceKind(), &sales));
    EXPECT_EQ(saveKind(QStringLiteral("SALES"), false, session).second,
              3); // the deleted highest again
    EXPECT_EQ(inventory_posting::GetNextSalesVNo(conn(), session, QStringLiteral("sales")), 4);
    EXPECT_EQ(inventory_posting::GetNextSalesVNo(conn(), session, QStringLiteral("ISSUE")), 1);

    // Two workstations saving at once never store one number twice: the second waits for the
    // first's number and takes the next.
    qint64 theirs = 0;
    const QString error = testsupport::actWhileAnotherWrites(
        conn().settings(),
        [&](db::Connection& other) {
            inventory_posting::InventoryDocument d = document(QStringLiteral("SALES"), 10);
            Cls_Sales theirPosting;
            ASSERT_NE(inventory_posting::SaveNewDocument(other, d, &theirPosting), 0);
            theirs = d.salesVNo;
        },
        [&] { EXPECT_EQ(saveKind(QStringLiteral("SALES"), false, session).second, 5); });
    EXPECT_EQ(error, QString());
    EXPECT_EQ(theirs, 4);
}

namespace {

// The posting of the kinds whose classes live with the returns: it notes, at each call, how
// much of the document is there, so the order of the store's statements shows.
class NotingPosting : public DocumentPosting {
public:
    explicit NotingPosting(db::Connection& c) : c_(c) {}
    bool AddVoucher(db::Connection&, qint64 id) override { return note("add", id); }
    bool UpdateVoucher(db::Connection&, qint64 id) override { return note("update", id); }
    bool DeleteVoucher(db::Connection&, qint64 id) override { return note("delete", id); }
    // "<call> header lines stock" of each call.
    QStringList calls;

private:
    bool note(const char* call, qint64 id) {
        const auto rows = [&](const char* sql) {
            return c_.scalar(QLatin1String(sql), {id}).toInt();
        };
        calls << QStringLiteral("%1 %2 %3 %4")
                     .arg(QLatin1String(call))
                     .arg(rows("SELECT COUNT(*) FROM data_SalesInfo WHERE SalesID = ?"))
                     .arg(rows("SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ?"))
                     .arg(rows("SELECT COUNT(*) FROM data_StockInfo WHERE VoucherID = ?"));
        return true;
    }
    db::Connection& c_;
};

} // namespace

TEST_F(PostingTest, TheReturnsAndTheCounterKindsStoreAndKeepWhatTheirKindKeeps) {
    struct Case {
        const char* name;
        QString type;
        bool netCashSale = false;
        QString customerName{};
        QString storedName{}; // "<none>" for NULL
        QString stockSide{};  // "in" or "out"
        bool keepsNumber = false;
        bool keepsPaid = false;
    };
    const Case cases[] = {
        {"sales return names the patient", QStringLiteral("SRETURN"), false,
         QStringLiteral("Bilal"), QStringLiteral("42"), QStringLiteral("in"), true, false},
        {"sales return without a name", QStringLiteral("SRETURN"), false, QStringLiteral(" "),
         QStringLiteral("1"), QStringLiteral("in"), true, false},
        {"purchase return keeps the typed name", QStringLiteral("PRETURN"), false,
         QStringLiteral("Depot"), QStringLiteral("Depot"), QStringLiteral("out"), true, false},
        {"sales invoice", QStringLiteral("SALES"), false, QString(), QStringLiteral("<none>"),
         QStringLiteral("out"), false, false},
        {"net cash sale", QStringLiteral("SALES"), true, QString(), QStringLiteral("1"),
         QStringLiteral("out"), false, true},
        {"pending sale", QStringLiteral("PENDING"), false, QStringLiteral("Bilal"),
         QStringLiteral("42"), QString(), false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        NotingPosting noting(conn());
        Cls_Sales sales;
        const bool returns = k.type.endsWith(QLatin1String("RETURN"));
        DocumentPosting* posting = returns ? static_cast<DocumentPosting*>(&noting) : &sales;
        // Settled when saved.
        inventory_posting::InventoryDocument d = document(k.type, 100, 0, 0, 100);
        d.kind = &kindOf(k.type, k.netCashSale);
        d.customerName = k.customerName;
        d.patientId = QStringLiteral("42");
        const qint64 id = save(d, posting);
        ASSERT_NE(id, 0);
        const db::RecordSet h =
            conn().query(QStringLiteral("SELECT * FROM data_SalesInfo WHERE SalesID = ?"), {id});
        EXPECT_EQ(h.isNull(QStringLiteral("CustomerName")) ? QStringLiteral("<none>")
                                                           : h.text(QStringLiteral("CustomerName")),
                  k.storedName);
        EXPECT_EQ(h.text(QStringLiteral("Paid")), QStringLiteral("1"));
        db::RecordSet stock = conn().query(
            QStringLiteral(
                "SELECT StockIn, StockOut FROM data_StockInfo WHERE VoucherID = ? AND Type = ?"),
            {id, k.type});
        if (k.stockSide.isEmpty()) {
            EXPECT_EQ(stock.recordCount(), 0);
        } else {
            ASSERT_EQ(stock.recordCount(), 1);
            EXPECT_EQ(stock.number(k.stockSide == QLatin1String("in") ? QStringLiteral("StockIn")
                                                                      : QStringLiteral("StockOut")),
                      4);
        }

        // Edited: another number shown and half the cash now.
        inventory_posting::InventoryDocument edited = d;
        edited.salesVNo = d.salesVNo + 10;
        edited.cashReceived = 50;
        ASSERT_TRUE(edit(id, edited, posting));
        const db::RecordSet e = conn().query(
            QStringLiteral("SELECT SalesVNo, Paid FROM data_SalesInfo WHERE SalesID = ?"), {id});
        EXPECT_EQ(e.integer(QStringLiteral("SalesVNo")),
                  k.keepsNumber ? d.salesVNo : edited.salesVNo);
        EXPECT_EQ(e.text(QStringLiteral("Paid")),
                  k.keepsPaid ? QStringLiteral("1") : QStringLiteral("0"));

        ASSERT_TRUE(remove(id, *d.kind, posting));
        EXPECT_EQ(rowCounts(), (QList<int>{0, 0, 0, 0, 0}));
        // The posting comes after the lines and their stock rows, and its delete before them.
        if (returns) {
            EXPECT_EQ(noting.calls, (QStringList{"add 1 1 1", "update 1 1 1", "delete 1 1 1"}));
        }
    }
}

// A window of one kind never rewrites or deletes a document of another kind: the store refuses
// the stored document as gone before it writes anything, its rows and its voucher standing. The
// pending sale posts nothing, so its delete would otherwise take a sale's rows and leave its
// voucher; the stock in and out vouchers share one posting class.
TEST_F(PostingTest, ADocumentOfAnotherKindIsRefusedAsGone) {
    const struct {
        const char* name;
        const char* stored;
        const char* acting;
    } cases[] = {{"a sale by the pending sale", "SALES", "PENDING"},
                 {"a purchase by the sales invoice", "PURCHASE", "SALES"},
                 {"a stock in voucher by the stock out voucher", "RECEIVE", "ISSUE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<DocumentPosting> posting = postingFor(QLatin1String(c.stored));
        inventory_posting::InventoryDocument d = document(QLatin1String(c.stored), 100, 0, 0, 40);
        const qint64 id = save(d, posting.get());
        ASSERT_NE(id, 0);
        const QList<int> before = rowCounts();
        const QStringList voucher = lines(links(id).account);
        ASSERT_FALSE(voucher.isEmpty());

        const inventory_posting::InventoryKind& other = kindOf(QLatin1String(c.acting));
        const std::unique_ptr<DocumentPosting> otherPosting = postingFor(other.type);
        inventory_posting::InventoryDocument changed = d;
        changed.kind = &other;
        changed.remarks = QStringLiteral("Rewritten");
        EXPECT_THROW(post([&] {
                         return inventory_posting::SaveEditedDocument(conn(), id, changed,
                                                                      otherPosting.get());
                     }),
                     db::RecordGone);
        EXPECT_THROW(post([&] {
                         return inventory_posting::DeleteDocument(conn(), id, other,
                                                                  otherPosting.get());
                     }),
                     db::RecordGone);

        EXPECT_EQ(rowCounts(), before);
        EXPECT_EQ(lines(links(id).account), voucher);
        EXPECT_EQ(
            conn()
                .scalar(QStringLiteral("SELECT Remarks FROM data_SalesInfo WHERE SalesID = ?"),
                        {id})
                .toString(),
            d.remarks);
        // Its own kind still deletes it.
        ASSERT_TRUE(remove(id, *d.kind, posting.get()));
    }
    EXPECT_EQ(rowCounts(), (QList<int>{0, 0, 0, 0, 0}));
}

// A document naming no kind is refused before anything is written.
TEST_F(PostingTest, ADocumentNamingNoKindIsRefused) {
    Cls_Sales sales;
    inventory_posting::InventoryDocument d = document(QStringLiteral("SALES"), 100);
    d.kind = nullptr;
    EXPECT_THROW(post([&] { return inventory_posting::SaveNewDocument(conn(), d, &sales) != 0; }),
                 std::invalid_argument);
    EXPECT_EQ(rowCounts(), (QList<int>{0, 0, 0, 0, 0}));
}

// A 10-line sales invoice with its stock rows and both vouchers, on a connection of its own as a
// workstation opens one: its round trips to the server are pinned (the opening, the first save,
// whose statements are parsed with their first run, a save at steady state, an edit first and at
// steady state, the closing), so that a change that asks the server more often fails here. A save
// is four: the locks with the header's insert; the lines and their stock rows with the stock's
// check, the accounts' read and the vouchers' keys; the vouchers, their lines and the links with
// the totals' check; the token with the COMMIT (also at the first save: the log-on made the
// process's token row ahead, as it does for every workstation, which writes only once logged on).
TEST_F(PostingTest, ATenLineInvoiceSavesInItsRoundTripsOnPostgreSQL) {
    if (conn().engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "round trips to a server: PostgreSQL only";
    QList<qint64> products;
    for (int code = 10; code < 20; ++code)
        products << product(code, QStringLiteral("Product %1").arg(code));
    const auto invoice = [&] {
        inventory_posting::InventoryDocument d = document(QStringLiteral("SALES"), 250, 0, 0, 125);
        d.lines.clear();
        for (const qint64 p : products)
            d.lines << inventory_posting::InventoryLine{
                .productId = p, .quantity = 2, .unitRate = 12.5, .stockHeld = true};
        return d;
    };
    // Enough stock for the held lines.
    for (const qint64 p : products)
        conn().execute(QStringLiteral("INSERT INTO StockBalances (SessionID, ProductID, "
                                      "OpeningBal, StockIn, StockOut) VALUES (?, ?, 100, 0, 0)"),
                       {session, p});
    db::Connection workstation;
    ASSERT_TRUE(workstation.open(conn().settings())) << qPrintable(workstation.lastError());
    EXPECT_EQ(workstation.roundTrips(), 1);
    testsupport::logOnElsewhere(workstation);
    const auto saveOn = [&] {
        Cls_Sales posting;
        inventory_posting::InventoryDocument d = invoice();
        const qint64 before = workstation.roundTrips();
        db::Transaction t(workstation, db::Transaction::Save);
        EXPECT_NE(inventory_posting::SaveNewDocument(workstation, d, &posting), 0)
            << qPrintable(posting.refusal());
        t.commit();
        return workstation.roundTrips() - before;
    };
    EXPECT_EQ(saveOn(), 4) << "the first save: its token row made with the log-on";
    EXPECT_EQ(saveOn(), 4);
    // An edit of the last one, its cash voucher kept: both vouchers rewritten in place, their
    // lines in one statement, the vouchers it links read once.
    const qint64 edited =
        workstation.scalar(QStringLiteral("SELECT MAX(SalesID) FROM data_SalesInfo")).toLongLong();
    const auto editOn = [&] {
        Cls_Sales posting;
        inventory_posting::InventoryDocument d = invoice();
        d.cashReceived = 100;
        const qint64 before = workstation.roundTrips();
        db::Transaction t(workstation, db::Transaction::Save);
        EXPECT_TRUE(inventory_posting::SaveEditedDocument(workstation, edited, d, &posting))
            << qPrintable(posting.refusal());
        t.commit();
        return workstation.roundTrips() - before;
    };
    EXPECT_EQ(editOn(), 13);
    EXPECT_EQ(editOn(), 13);
    const qint64 open = workstation.roundTrips();
    workstation.close();
    // Its log-on ended and its save token's row taken away.
    EXPECT_EQ(workstation.roundTrips() - open, 2);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM data_SalesDetail")).toInt(), 20);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM data_StockInfo")).toInt(), 20);
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
}
