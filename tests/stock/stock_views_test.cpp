// The stock views and the stock position built on them: the ledger view agrees with the stock
// procedures for every product and day, and the position's opening, in and out split a period
// as the reports need it.
#include "StockFixture.h"

#include "stock/StockPosition.h"

#include <QMap>

#include <random>

namespace {

// Checks stock figures against a real database through two fixtures, both on StockMaintenanceTest,
// which supplies the connection and the helpers that add products, openings and movements. The
// first fixture queries the views directly: it compares ledger sums with the stock procedures,
// then changes a product's group to see which group its old lines report. The second goes through
// stock::StockPosition and checks how a date range, a session and the product filters shape the
// rows. Each test writes its own products and movements before it reads, and the expected numbers
// follow from those writes alone.
class StockViewsTest : public StockMaintenanceTest {};

// Works out the stock before a day in two independent ways, by summing the ledger view and by
// calling the stock procedures, and requires the same quantity and amount from both. Random
// movements mix the kinds in ways a hand-written list would miss.
TEST_F(StockViewsTest, LedgerPlusOpeningEqualsTheStockProceduresForEveryProductAndDay) {
    const QList<qint64> products{product(1, QStringLiteral("Alpha")),
                                 product(2, QStringLiteral("Beta")),
                                 product(3, QStringLiteral("Gamma"))};
    struct Session {
        qint64 id;
        QDate first;
    };
    const Session sessions[] = {{earlier, QDate(2024, 11, 1)}, {current, QDate(2025, 1, 1)}};
    const QStringList kinds{QStringLiteral("PURCHASE"), QStringLiteral("PRETURN"),
                            QStringLiteral("SALES"),    QStringLiteral("SRETURN"),
                            QStringLiteral("ISSUE"),    QStringLiteral("RECEIVE"),
                            QStringLiteral("PENDING")};
    // A fixed seed repeats the same sequence of draws on each run, so a mismatch can be
    // reproduced.
    std::mt19937 random(20250315);
    // Gives 0 to n - 1, so n must be above zero. The plain remainder avoids the standard
    // distributions, whose results differ between library implementations.
    const auto pick = [&random](int n) {
        return static_cast<int>(random() % static_cast<unsigned>(n));
    };
    for (const Session& s : sessions) {
        // Only the first two products get an opening. Gamma has none in either session, which
        // exercises the sums over no StockBalances rows.
        for (qint64 p : products.mid(0, 2))
            opening(s.id, p, 10 + pick(20), 2.5, 25.0 + pick(100));
        // Days fall 0 to 19 after the session's first. Quantities run from 0.25 to 10 in quarters
        // and rates from 0.5 to 10 in halves, fractions a double holds exactly.
        for (int i = 0; i < 40; ++i)
            move(kinds.at(pick(kinds.size())), s.id, s.first.addDays(pick(20)),
                 products.at(pick(3)), 0.25 * (1 + pick(40)), 0.5 * (1 + pick(20)));
    }
    // A pending sale moves no stock and has no ledger row.
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM vw_ProductPurchaseSalesLedger l "
                  "INNER JOIN data_SalesInfo h ON h.SalesID = l.SalesID WHERE h.Type = 'PENDING'")),
              0);
    // Equal totals show that the view's joins neither drop nor repeat a stock row. They also mean
    // that a pending sale leaves no row in data_StockInfo.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vw_ProductPurchaseSalesLedger")),
              count(QStringLiteral("SELECT COUNT(*) FROM data_StockInfo")));

    for (const Session& s : sessions) {
        for (qint64 p : products) {
            // Day 0 has no earlier movement in the session, so the opening balance stands alone.
            // The last movement can fall on day 19, so days 20 and 21 both include all of them and
            // must give the same stock.
            for (int d = 0; d <= 21; ++d) {
                const QDate day = s.first.addDays(d);
                SCOPED_TRACE(QStringLiteral("session %1 product %2 %3")
                                 .arg(s.id)
                                 .arg(p)
                                 .arg(day.toString())
                                 .toStdString());
                // The opening is read in subqueries of its own: joined to the ledger, it would be
                // added once per movement. An aggregate without GROUP BY returns one row even when
                // nothing matches, and COALESCE turns its nulls into 0. The date test is strict,
                // so movements on the day itself are left out. Session and product are bound three
                // times, in the order of the question marks.
                db::RecordSet r = conn().query(
                    QStringLiteral(
                        "SELECT "
                        "(SELECT COALESCE(SUM(OpeningBal), 0) FROM StockBalances WHERE SessionID = "
                        "? AND ProductID = ?) + "
                        "COALESCE(SUM(InQuantity), 0) - COALESCE(SUM(OutQuantity), 0) AS Qty, "
                        "(SELECT COALESCE(SUM(StockAmount), 0) FROM StockBalances WHERE SessionID "
                        "= ? AND ProductID = ?) + "
                        "COALESCE(SUM(InAmount), 0) - COALESCE(SUM(OutAmount), 0) AS Amount "
                        "FROM vw_ProductPurchaseSalesLedger WHERE SessionID = ? AND ProductID = ? "
                        "AND SalesDate < ?"),
                    {s.id, p, s.id, p, s.id, p, day});
                r.moveFirst();
                const int session = static_cast<int>(s.id);
                // A procedure may return no value, which counts as 0 here, matching the COALESCE
                // on the query's side. The tolerance absorbs rounding in the sums.
                EXPECT_NEAR(r.number(QStringLiteral("Qty")),
                            inventory_master::GetOpeningStockQty(conn(), session, p, day, false)
                                .value_or(0),
                            1e-6);
                EXPECT_NEAR(r.number(QStringLiteral("Amount")),
                            inventory_master::GetOpeningStockAmount(conn(), session, p, day, false)
                                .value_or(0),
                            1e-6);
            }
        }
    }
    // Each side holds 0, never an empty value, on the other side's rows.
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM vw_ProductPurchaseSalesLedger WHERE InQuantity IS NULL "
                  "OR OutQuantity IS NULL OR InAmount IS NULL OR OutAmount IS NULL "
                  "OR (InQuantity <> 0 AND OutQuantity <> 0)")),
              0);
}

// The movements are written while the product is in the first group, and the product then changes
// to the second. Its old lines must follow it, so both views take the group from the product and
// not from the time of the movement.
TEST_F(StockViewsTest, StockDetailHoldsEveryLineOnceUnderTheCurrentClassification) {
    const qint64 group1 = conn().insertReturningId(
        QStringLiteral("INSERT INTO gen_GroupInfo (GroupTitle) VALUES ('G1')"), {},
        QStringLiteral("GroupID"));
    const qint64 group2 = conn().insertReturningId(
        QStringLiteral("INSERT INTO gen_GroupInfo (GroupTitle) VALUES ('G2')"), {},
        QStringLiteral("GroupID"));
    const qint64 p = product(1, QStringLiteral("Alpha"));
    conn().execute(QStringLiteral("UPDATE gen_ProductsInfo SET GroupID = ? WHERE ProductID = ?"),
                   {group1, p});
    move(QStringLiteral("PURCHASE"), current, QDate(2025, 1, 2), p, 5, 3);
    move(QStringLiteral("PURCHASE"), current, QDate(2025, 1, 3), p, 7, 4);
    move(QStringLiteral("SALES"), current, QDate(2025, 1, 4), p, 2, 9);
    move(QStringLiteral("PENDING"), current, QDate(2025, 1, 4), p, 1, 9);
    conn().execute(QStringLiteral("UPDATE gen_ProductsInfo SET GroupID = ? WHERE ProductID = ?"),
                   {group2, p});

    db::RecordSet r =
        conn().query(QStringLiteral("SELECT SUM(Quantity) AS Qty, MIN(UnitRate) AS Low, "
                                    "MAX(UnitRate) AS High, COUNT(*) AS Lines "
                                    "FROM vw_StockDetail WHERE Type = 'PURCHASE' AND GroupID = ?"),
                     {group2});
    r.moveFirst();
    // 5 + 7 = 12 over the two purchases. The lowest and highest rates, 3 and 4, show that each
    // line keeps its own rate.
    EXPECT_DOUBLE_EQ(r.number(QStringLiteral("Qty")), 12);
    EXPECT_DOUBLE_EQ(r.number(QStringLiteral("Low")), 3);
    EXPECT_DOUBLE_EQ(r.number(QStringLiteral("High")), 4);
    // The detail view counts the pending sale as its fourth line, while the ledger below has only
    // the two purchases and the sale.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vw_StockDetail")), 4);
    EXPECT_EQ(count(QStringLiteral(
                        "SELECT COUNT(*) FROM vw_ProductPurchaseSalesLedger WHERE GroupID = ?"),
                    {group2}),
              3);
    EXPECT_EQ(count(QStringLiteral(
                        "SELECT COUNT(*) FROM vw_ProductPurchaseSalesLedger WHERE GroupID = ?"),
                    {group1}),
              0);
}

class StockPositionTest : public StockMaintenanceTest {
protected:
    // Keys the rows by product, so a test can look one up whatever order they arrive in, and
    // keys() comes out ascending. A second row for the same product would replace the first.
    QMap<qint64, stock::StockPositionRow> position(const stock::StockFilter& f) {
        QMap<qint64, stock::StockPositionRow> out;
        for (const stock::StockPositionRow& r : stock::StockPosition(conn(), f))
            out.insert(r.productId, r);
        return out;
    }
};

TEST_F(StockPositionTest, APeriodCountsItsFirstAndLastDayAndTheDaysBeforeAsOpening) {
    const qint64 a = product(1, QStringLiteral("Alpha"));
    const qint64 quiet = product(2, QStringLiteral("Quiet"));
    opening(current, a, 10, 2, 20);
    opening(current, quiet, 4, 1, 4);
    move(QStringLiteral("PURCHASE"), current, QDate(2025, 2, 28), a, 3, 1);  // before: opening
    move(QStringLiteral("PURCHASE"), current, QDate(2025, 3, 1), a, 5, 1);   // the first day
    move(QStringLiteral("SALES"), current, QDate(2025, 3, 31), a, 2, 1);     // the last day
    move(QStringLiteral("SALES"), current, QDate(2025, 4, 1), a, 100, 1);    // after: not counted
    move(QStringLiteral("PURCHASE"), earlier, QDate(2025, 3, 10), a, 50, 1); // another session
    move(QStringLiteral("PENDING"), current, QDate(2025, 3, 10), a, 7, 1);

    const auto rows =
        position({.from = QDate(2025, 3, 1), .to = QDate(2025, 3, 31), .session = current});
    // Looking up a missing key in a const QMap yields a default row instead of failing, so
    // presence is checked first.
    ASSERT_TRUE(rows.contains(a));
    // The opening 10 plus the 3 bought on 28 February gives 13. Then 13 + 5 - 2 = 16 at the end,
    // with the pending 7 and the other session's 50 left out.
    EXPECT_DOUBLE_EQ(rows[a].opening, 13);
    EXPECT_DOUBLE_EQ(rows[a].stockIn, 5);
    EXPECT_DOUBLE_EQ(rows[a].stockOut, 2);
    EXPECT_DOUBLE_EQ(rows[a].ending, 16);
    // Without a movement: the session's opening, nothing in or out.
    EXPECT_DOUBLE_EQ(rows[quiet].opening, 4);
    EXPECT_DOUBLE_EQ(rows[quiet].ending, 4);

    // Narrowed to one product, every value bound.
    const auto one = position({.from = QDate(2025, 3, 1),
                               .to = QDate(2025, 3, 31),
                               .session = current,
                               .product = quiet});
    EXPECT_EQ(one.keys(), QList<qint64>{quiet});
}

// With no session in the filter, movements of both sessions count, but only the earliest session's
// opening does. Adding the later one too would count carried stock twice.
TEST_F(StockPositionTest, WithoutASessionTheOpeningIsTheEarliestSessionsPlusEveryEarlierMovement) {
    const qint64 a = product(1, QStringLiteral("Alpha"));
    const qint64 none = product(2, QStringLiteral("Never Moved"));
    opening(earlier, a, 10, 1, 10);
    opening(current, a, 99, 1, 99); // the carried opening is not counted a second time
    move(QStringLiteral("PURCHASE"), earlier, QDate(2024, 6, 1), a, 5, 1);
    move(QStringLiteral("ISSUE"), current, QDate(2025, 1, 5), a, 3, 1);
    move(QStringLiteral("RECEIVE"), current, QDate(2025, 2, 10), a, 4, 1);

    const auto rows = position({.from = QDate(2025, 2, 1), .to = QDate(2025, 2, 28)});
    // 10 + 5 - 3 = 12: the June purchase and the January issue both precede the period. The 4
    // received in February then bring the ending to 16.
    EXPECT_DOUBLE_EQ(rows[a].opening, 12);
    EXPECT_DOUBLE_EQ(rows[a].stockIn, 4);
    EXPECT_DOUBLE_EQ(rows[a].ending, 16);
    // A product with neither opening nor movement still gets a row. Without this check a missing
    // row would pass as well, since its default could also read 0.
    ASSERT_TRUE(rows.contains(none));
    EXPECT_DOUBLE_EQ(rows[none].ending, 0);
}

TEST_F(StockPositionTest, GroupCategoryAndBrandFiltersTakeTheProductsCurrentClassification) {
    const qint64 group = conn().insertReturningId(
        QStringLiteral("INSERT INTO gen_GroupInfo (GroupTitle) VALUES ('G')"), {},
        QStringLiteral("GroupID"));
    const qint64 maker = conn().insertReturningId(
        QStringLiteral(
            "INSERT INTO gen_CompanyInfo (CompanyTitle, Discontinue) VALUES ('Maker', 0)"),
        {}, QStringLiteral("CompanyID"));
    const qint64 a = product(1, QStringLiteral("Alpha"));
    const qint64 b = product(2, QStringLiteral("Beta"));
    // The purchase comes before the product is given its group and company, so the filters below
    // can find it only through the product's present values.
    move(QStringLiteral("PURCHASE"), current, QDate(2025, 1, 5), a, 5, 1);
    conn().execute(
        QStringLiteral(
            "UPDATE gen_ProductsInfo SET GroupID = ?, CompanyID = ? WHERE ProductID = ?"),
        {group, maker, a});

    const stock::StockFilter byGroup{
        .from = QDate(2025, 1, 1), .to = QDate(2025, 1, 31), .session = current, .group = group};
    EXPECT_EQ(position(byGroup).keys(), QList<qint64>{a});
    EXPECT_DOUBLE_EQ(position(byGroup)[a].stockIn, 5);
    // This filter names no session, so narrowing by company is also tried across sessions.
    const stock::StockFilter byMaker{
        .from = QDate(2025, 1, 1), .to = QDate(2025, 1, 31), .company = maker};
    EXPECT_EQ(position(byMaker).keys(), QList<qint64>{a});
    // Two products in two categories: the one chosen lists its product alone.
    const auto category = [&](const char* title) {
        return conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_CategoryInfo (CategoryTitle, GroupID) VALUES (?, ?)"),
            {QLatin1String(title), group}, QStringLiteral("CategoryID"));
    };
    const qint64 tablets = category("Tablets");
    const qint64 syrups = category("Syrups");
    conn().execute(QStringLiteral("UPDATE gen_ProductsInfo SET CategoryID = ? WHERE ProductID = ?"),
                   {tablets, a});
    conn().execute(QStringLiteral("UPDATE gen_ProductsInfo SET CategoryID = ? WHERE ProductID = ?"),
                   {syrups, b});
    const stock::StockFilter bySyrups{.from = QDate(2025, 1, 1),
                                      .to = QDate(2025, 1, 31),
                                      .session = current,
                                      .category = syrups};
    // Beta has no movements at all, yet it is listed: the filter selects products, not stock
    // lines.
    EXPECT_EQ(position(bySyrups).keys(), QList<qint64>{b});
}

} // namespace
