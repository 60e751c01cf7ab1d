// The stock procedures: the rows a document's save, update and delete leave in the stock
// ledger, the stock quantity, value and average rate of a product in a session, and the
// document found by its number.
#include "StockFixture.h"

#include "inventory_master/mod_Inv.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"

#include <functional>
#include <optional>

namespace {

using namespace inventory_master;
using Rows = QList<StockTest::StockRow>;

// Used only in failure messages, where an absent figure has to read differently from a real 0,
// which prints as "0.000000".
std::string shown(const std::optional<double>& v) {
    return v ? std::to_string(*v) : std::string("no value");
}

class StockWrites : public StockTest {};

// Each case runs inside one transaction, as a window's save does, and is committed unless it
// says otherwise; then the ledger holds exactly the rows expected.
TEST_F(StockWrites, TheLedgerFollowsTheDocumentsLines) {
    const qint64 a = product(1, QStringLiteral("Paracetamol"));
    const qint64 b = product(2, QStringLiteral("Amoxil"));
    const qint64 c = product(3, QStringLiteral("Brufen"));
    // Each case keeps its work in a lambda that captures the product keys by reference. Nothing
    // runs while the table is built; the loop below calls the steps once a transaction is open.
    struct Case {
        const char* name;
        std::function<void()> steps;
        // True leaves the case's transaction uncommitted, so its end has to undo whatever the
        // steps wrote.
        bool rollback;
        // The figures after the product are quantity in, quantity out, amount in and amount out. A
        // sale of 2 at 5 is therefore {a, 0, 2, 0, 10}.
        Rows expected;
    };
    const Case cases[] = {
        {"one product on two lines writes two rows",
         [&] {
             // The two lines share a product but must not be merged: 2 x 5 gives one row of 10 and
             // 3 x 5 another of 15, not a single row of 5 worth 25.
             save(QStringLiteral("SALES"), 1, {{a, 2, 5}, {a, 3, 5}});
         },
         false,
         {{a, 0, 2, 0, 10}, {a, 0, 3, 0, 15}}},
        {"deleting that document removes both",
         [&] {
             // The key that save returns goes straight into remove, with the same type and
             // session. Both are needed because the ledger rows are found by key, session and type
             // together.
             remove(save(QStringLiteral("SALES"), 1, {{a, 2, 5}, {a, 3, 5}}),
                    QStringLiteral("SALES"), 1);
         },
         false,
         {}},
        {"a product taken off the lines by an update leaves no row of its old line",
         [&] {
             const qint64 id = save(QStringLiteral("ISSUE"), 1, {{a, 2, 5}, {b, 1, 4}});
             // The update has to drop the row of product a and replace that of b. The result is 6
             // out worth 6 x 4 = 24, with nothing left of the earlier quantity of 1.
             update(id, QStringLiteral("ISSUE"), 1, {{b, 6, 4}});
         },
         false,
         {{b, 0, 6, 0, 24}}},
        {"rows of lines replaced before the clean-up go with the document all the same",
         [&] {
             const qint64 id = save(QStringLiteral("PURCHASE"), 1, {{a, 2, 5}, {b, 1, 4}});
             // The lines are swapped behind the ledger's back: from here the document lists only
             // c, while the ledger still holds the rows of a and b. A clean-up that looked up its
             // products in the current lines would miss both.
             conn().execute(QStringLiteral("DELETE FROM data_SalesDetail WHERE SalesID = ?"), {id});
             line(id, {c, 1, 1});
             DeleteStockEntries(conn(), id, 1, QStringLiteral("PURCHASE"));
             // The new line's row is written after the clean-up. In the other order the delete
             // would take it too, as it has the same key, session and type.
             AddStockEntry(conn(), QDate(2024, 7, 1), 1, 0, c, true, 1, 1, 1, id,
                           QStringLiteral("PURCHASE"));
         },
         false,
         {{c, 1, 0, 1, 0}}},
        {"a rollback leaves no row",
         [&] {
             save(QStringLiteral("SALES"), 1, {{a, 2, 5}, {b, 1, 4}});
         },
         true,
         {}},
        {"an in row carries quantity and amount on the in side",
         [&] {
             save(QStringLiteral("RECEIVE"), 1, {{a, 4, 2.5}});
         },
         false,
         {{a, 4, 0, 10, 0}}},
        {"an out row carries them on the out side",
         [&] {
             save(QStringLiteral("PRETURN"), 1, {{a, 4, 2.5}});
         },
         false,
         {{a, 0, 4, 0, 10}}},
        {"only the rows of the document's session and type are deleted",
         [&] {
             const qint64 id = save(QStringLiteral("SALES"), 1, {{a, 1, 1}});
             // This row shares the sale's key and type but belongs to session 2, so the delete for
             // session 1 must pass it by.
             AddStockEntry(conn(), QDate(2024, 7, 1), 2, 0, b, false, 2, 1, 2, id,
                           QStringLiteral("SALES"));
             // This one shares key and session but is of type SRETURN. Keys alone do not tell
             // ledger rows apart.
             AddStockEntry(conn(), QDate(2024, 7, 1), 1, 0, c, true, 3, 1, 3, id,
                           QStringLiteral("SRETURN"));
             DeleteStockEntries(conn(), id, 1, QStringLiteral("SALES"));
         },
         false,
         {{b, 0, 2, 0, 2}, {c, 3, 0, 3, 0}}},
        {"a manufacturing type deletes its document's rows, its code in any case",
         [&] {
             // These rows go straight into the ledger under key 7, with no document or lines saved
             // for them by the case, so the delete has only the ledger to work from.
             AddStockEntry(conn(), QDate(2024, 7, 1), 1, 0, a, true, 5, 2, 10, 7,
                           QStringLiteral("MFG"));
             AddStockEntry(conn(), QDate(2024, 7, 1), 1, 0, b, false, 1, 2, 2, 7,
                           QStringLiteral("MFC"));
             // The type is given in lower case while the row holds "MFG"; that row must go. The
             // MFC row has the same key and session and must stay, so the match covers the whole
             // code and not its first letters.
             DeleteStockEntries(conn(), 7, 1, QStringLiteral("mfg"));
         },
         false,
         {{b, 0, 1, 0, 2}}},
        {"an unknown type deletes nothing",
         [&] {
             AddStockEntry(conn(), QDate(2024, 7, 1), 1, 0, a, false, 1, 2, 2, 7,
                           QStringLiteral("PENDING"));
             // Key, session and type all match the row just written, yet it must survive: a type
             // the procedure does not handle deletes nothing, even where rows of that type exist.
             DeleteStockEntries(conn(), 7, 1, QStringLiteral("PENDING"));
         },
         false,
         {{a, 0, 1, 0, 2}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Cases commit, so the rows of the one before are cleared first. Only the ledger is
        // emptied; documents and lines saved earlier stay, which does no harm because just the
        // ledger is compared.
        conn().execute(QStringLiteral("DELETE FROM data_StockInfo"));
        {
            // The inner block ends the transaction before the ledger is read. Without a commit,
            // leaving the block rolls the work back, and that is how the rollback case is made.
            db::Transaction t(conn());
            k.steps();
            if (!k.rollback)
                t.commit();
        }
        EXPECT_EQ(stockRows(), k.expected);
    }
}

// A row is written as given: the day without its time, the working date's key 0 kept as 0,
// the rate and the amount unrounded, a product and session that do not exist.
TEST_F(StockWrites, ARowIsStoredAsGiven) {
    db::Transaction t(conn());
    // 1.2345 x 3.3333 is about 4.11496, not the 4.1151 passed in. The gap shows whether the amount
    // is stored as the caller gave it or worked out again from quantity and rate.
    AddStockEntry(conn(), QDate(2024, 2, 29), 41, 0, 999, false, 1.2345, 3.3333, 4.1151, 12,
                  QStringLiteral("ISSUE"));
    // The second row takes the in side and a working date key other than 0, so that both sides and
    // both kinds of key are covered.
    AddStockEntry(conn(), QDate(2024, 3, 1), 41, 17, 999, true, 2, 1.5, 3, 12,
                  QStringLiteral("RECEIVE"));
    t.commit();
    // Ordering by the row's own key puts the out row first and the in row second, the order in
    // which the checks below read them.
    db::RecordSet rs =
        conn().query(QStringLiteral("SELECT StockDate, SessionID, DailyBalancesID, ProductID, "
                                    "StockIn, StockOut, UnitCost, InAmount, OutAmount, "
                                    "VoucherID, Type FROM data_StockInfo ORDER BY StockInfoID"));
    // An assertion that stops the test, because the reads below need both rows to be there.
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.date(QStringLiteral("StockDate")), QDate(2024, 2, 29));
    EXPECT_EQ(rs.integer(QStringLiteral("SessionID")), 41);
    // Asked before the value is read, to show that the 0 below was really stored and does not
    // stand for a missing key.
    EXPECT_FALSE(rs.isNull(QStringLiteral("DailyBalancesID")));
    EXPECT_EQ(rs.integer(QStringLiteral("DailyBalancesID")), 0);
    EXPECT_EQ(rs.integer(QStringLiteral("ProductID")), 999);
    EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("StockOut")), 1.2345);
    // The side the row does not use holds 0, so sums over either column need no special case for
    // it.
    EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("StockIn")), 0);
    EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("UnitCost")), 3.3333);
    EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("OutAmount")), 4.1151);
    EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("InAmount")), 0);
    EXPECT_EQ(rs.integer(QStringLiteral("VoucherID")), 12);
    EXPECT_EQ(rs.text(QStringLiteral("Type")), QStringLiteral("ISSUE"));
    rs.moveNext();
    EXPECT_EQ(rs.integer(QStringLiteral("DailyBalancesID")), 17);
    EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("StockIn")), 2);
    EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("InAmount")), 3);
    EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("OutAmount")), 0);
}

class StockLookups : public StockTest {};

// A product with an opening of 10 worth 50 in session 1 and movements on 1, 2 and 3 July; a
// movement of session 2 and one of another product that never count.
TEST_F(StockLookups, QuantityAndValueAtADate) {
    const qint64 a = product(1, QStringLiteral("Paracetamol"));
    const qint64 b = product(2, QStringLiteral("Amoxil"));
    const qint64 c = product(3, QStringLiteral("Brufen"));
    const qint64 d = product(4, QStringLiteral("Flagyl"));
    const qint64 outside = 999; // a product the products view does not hold
    const QDate jul1(2024, 7, 1), jul2(2024, 7, 2), jul3(2024, 7, 3);
    opening(1, a, 10, 50.0);
    opening(1, c, 4, QVariant()); // a new product's opening row: no value yet
    opening(1, outside, 7, 21.0);
    // A second opening row of the same product and session. It must neither replace the first nor
    // be added to it: the answer stays 7 worth 21, not 9 worth 36 or 16 worth 57.
    opening(1, outside, 9, 36.0);
    opening(2, outside, 5, 1.0);
    {
        db::Transaction t(conn());
        // This adds 5 x 6 = 30 to the value of a and 2 x 3 = 6 to that of c. The 100 of the
        // outside product is made large so that it would show at once if its movements were
        // counted.
        save(QStringLiteral("PURCHASE"), 1, {{a, 5, 6}, {c, 2, 3}, {outside, 100, 1}}, jul1);
        save(QStringLiteral("SALES"), 1, {{a, 2, 6}}, jul2);
        save(QStringLiteral("SRETURN"), 1, {{a, 1, 7}}, jul3);
        // As binary doubles 0.1 + 0.2 is not exactly 0.3. The case for d expects exactly -0.3, so
        // the look-up must not hand back the raw floating-point sum.
        save(QStringLiteral("SALES"), 1, {{d, 0.1, 1}, {d, 0.2, 1}}, jul1);
        save(QStringLiteral("PURCHASE"), 2, {{a, 100, 1}}, jul1);
        // Product b gets a movement of nothing, and its ledger rows are then deleted. It is left
        // known to the products table but with no rows to add up, which must give 0 and not an
        // absent value.
        save(QStringLiteral("PURCHASE"), 1, {{b, 0, 0}}, QDate(2024, 8, 1));
        conn().execute(QStringLiteral("DELETE FROM data_StockInfo WHERE ProductID = ?"), {b});
        t.commit();
    }
    struct Case {
        const char* name;
        qint64 product;
        QDate date;
        bool wholeSession;
        // Absent means the look-up has no answer at all, which is a different result from a
        // quantity of 0.
        std::optional<double> quantity;
        std::optional<double> value;
    };
    // For product a the opening is 10 worth 50. Before 2 July the purchase adds 5 worth 30, giving
    // 15 and 80; before 3 July the sale takes 2 worth 12, giving 13 and 68; the whole session adds
    // the return of 1 worth 7, giving 14 and 75. The date is a strict upper bound and is ignored
    // when the whole session is asked for.
    const Case cases[] = {
        {"rows dated on the date itself are left out", a, jul2, false, 15, 80},
        {"rows before the date count", a, jul3, false, 13, 68},
        {"before the first movement, the opening alone", a, jul1, false, 10, 50},
        {"the whole session counts every row, whatever the date", a, jul1, true, 14, 75},
        {"a product of the view with nothing gives 0", b, jul3, true, 0, 0},
        {"a product without an opening value adds its movements", c, jul3, false, 6, 6},
        {"movements alone, without an opening row", d, jul2, false, -0.3, -0.3},
        {"outside the view: its first opening row, movements ignored", outside, jul3, true, 7, 21},
        {"outside the view without an opening row: no value", 998, jul3, true, std::nullopt,
         std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Quantity and value are asked with the same arguments because they must agree on which
        // rows count; a change to the date rule in one alone fails here.
        const auto quantity = GetOpeningStockQty(conn(), 1, k.product, k.date, k.wholeSession);
        const auto value = GetOpeningStockAmount(conn(), 1, k.product, k.date, k.wholeSession);
        // Optionals are compared exactly: an absent value equals only another absent one, and
        // numbers are allowed no tolerance.
        EXPECT_EQ(quantity, k.quantity) << shown(quantity);
        EXPECT_EQ(value, k.value) << shown(value);
    }
    // Another session has its own opening and movements.
    EXPECT_EQ(GetOpeningStockQty(conn(), 2, a, jul1, true), 100.0);
    // The outside product is read by session too: here it is the single opening row of 5, not the
    // 7 or 9 of session 1.
    EXPECT_EQ(GetOpeningStockQty(conn(), 2, outside, jul1, true), 5.0);
}

// What the look-ups add up holds, after every kind of write to the ledger, what its rows add up
// to per session, product and day (a row without a session or product nowhere).
TEST_F(StockLookups, DayTotalsFollowEveryWriteToTheLedger) {
    // Each day as "session/product/day: in out in-amount out-amount", sorted.
    const auto listed = [](db::RecordSet rs) {
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1/%2/%3: %4 %5 %6 %7")
                       .arg(rs.integer(QStringLiteral("SessionID")))
                       .arg(rs.integer(QStringLiteral("ProductID")))
                       .arg(rs.date(QStringLiteral("StockDate")).toString(Qt::ISODate))
                       .arg(rs.integer(QStringLiteral("StockIn")))
                       .arg(rs.integer(QStringLiteral("StockOut")))
                       .arg(rs.integer(QStringLiteral("InAmount")))
                       .arg(rs.integer(QStringLiteral("OutAmount")));
        // The query asks for no order, so the lines are sorted here; otherwise two equal sets of
        // days could compare as different.
        out.sort();
        return out;
    };
    // The sums per session, product and day of a source, in whole ten-thousandths; a day whose
    // sums are all 0 is not listed (PostgreSQL's totals may hold a save's queued changes that
    // cancel out).
    const auto days = [&](const char* source) {
        // The same query runs over the ledger and over the totals. Scaling by 10000 and rounding
        // to whole numbers keeps floating-point noise out of the comparison: 0.1 + 0.2 becomes
        // 3000 from either source. Grouping also folds several rows of one day into one, whichever
        // source holds them.
        return listed(conn().query(
            QStringLiteral("SELECT SessionID, ProductID, StockDate, CAST(round(SUM(StockIn) * "
                           "10000) AS BIGINT) AS StockIn, "
                           "CAST(round(SUM(StockOut) * 10000) AS BIGINT) AS StockOut, "
                           "CAST(round(SUM(InAmount) * 10000) AS BIGINT) AS InAmount, "
                           "CAST(round(SUM(OutAmount) * 10000) AS BIGINT) AS OutAmount FROM %1 "
                           "WHERE SessionID IS NOT NULL AND ProductID IS NOT NULL GROUP BY "
                           "SessionID, ProductID, StockDate "
                           "HAVING SUM(StockIn) <> 0 OR SUM(StockOut) <> 0 OR SUM(InAmount) <> 0 "
                           "OR SUM(OutAmount) <> 0")
                .arg(QLatin1String(source))));
    };
    const auto fromRows = [&] { return days("data_StockInfo"); };
    const auto fromTotals = [&] { return days("vw_StockDayTotals"); };
    const QDate jul1(2024, 7, 1), jul2(2024, 7, 2);
    const struct {
        const char* name;
        std::function<void()> write;
    } steps[] = {
        {"rows written",
         [&] {
             AddStockEntry(conn(), jul1, 1, 0, 5, true, 0.1, 1, 0.1, 20,
                           QStringLiteral("PURCHASE"));
             // A second row for the same session, product and day: the day's quantity in must grow
             // to 0.3 and not be overwritten with 0.2.
             AddStockEntry(conn(), jul1, 1, 0, 5, true, 0.2, 1, 0.2, 20,
                           QStringLiteral("PURCHASE"));
             AddStockEntry(conn(), jul2, 1, 0, 5, false, 1.2345, 2, 2.469, 21,
                           QStringLiteral("SALES"));
             AddStockEntry(conn(), jul2, 2, 0, 6, false, 3, 2, 6, 22, QStringLiteral("SALES"));
             // An empty date is written on purpose. Such a row must appear under the same day in
             // both lists.
             AddStockEntry(conn(), QDate(), 1, 0, 6, true, 4, 1, 4, 23, QStringLiteral("RECEIVE"));
         }},
        {"a product's rows moved to another product",
         [&] {
             // The change touches rows of two days and two documents. The totals have to fall
             // under product 5 and rise under product 7 for each of those days.
             conn().execute(
                 QStringLiteral("UPDATE data_StockInfo SET ProductID = 7 WHERE ProductID = 5"));
         }},
        {"a document moved to another date",
         [&] {
             // The rows moved from 1 July land on a day that already has a sale of the same
             // product, so they must be merged into an existing total.
             conn().execute(
                 QStringLiteral("UPDATE data_StockInfo SET StockDate = ? WHERE VoucherID = 20"),
                 {jul2});
         }},
        {"a quantity rewritten",
         [&] {
             // Neither session, product nor day changes here, only the figures: quantity out goes
             // from 1.2345 to 2, and the total must move by the difference.
             conn().execute(QStringLiteral(
                 "UPDATE data_StockInfo SET StockOut = 2, OutAmount = 4 WHERE VoucherID = 21"));
         }},
        {"a row without a session, and back in one",
         [&] {
             conn().execute(
                 QStringLiteral("UPDATE data_StockInfo SET SessionID = NULL WHERE VoucherID = 22"));
             // Read inside the step, while the row has no session: nothing may remain under
             // session 2, product 6. The check at the end of the step would come too late, as the
             // row is in session 3 by then.
             EXPECT_EQ(fromTotals().filter(QStringLiteral("2/6/")), QStringList());
             conn().execute(
                 QStringLiteral("UPDATE data_StockInfo SET SessionID = 3 WHERE VoucherID = 22"));
         }},
        {"an update that changes nothing",
         [&] { conn().execute(QStringLiteral("UPDATE data_StockInfo SET Type = Type")); }},
        {"a document's rows cleared",
         [&] { DeleteStockEntries(conn(), 20, 1, QStringLiteral("PURCHASE")); }},
        {"every row deleted",
         [&] { conn().execute(QStringLiteral("DELETE FROM data_StockInfo")); }},
    };
    // The steps form a chain. Each starts from the rows the one before committed, and later ones
    // rely on the document keys and products set earlier, so they cannot be reordered or run
    // alone.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        db::Transaction t(conn());
        step.write();
        t.commit();
        EXPECT_EQ(fromTotals(), fromRows());
    }
}

// The figures of the average rate hold, after every kind of write to the lines and to the
// documents, what the lines of existing documents add up to per session and product.
TEST_F(StockLookups, RateFiguresFollowEveryWriteToTheLines) {
    const auto listed = [&](const QString& sql) {
        QStringList out;
        for (db::RecordSet rs = conn().query(sql); !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1/%2: %3 %4 %5")
                       .arg(rs.integer(QStringLiteral("SessionID")))
                       .arg(rs.integer(QStringLiteral("ProductID")))
                       .arg(rs.integer(QStringLiteral("LineRows")))
                       .arg(rs.integer(QStringLiteral("Rates")))
                       .arg(rs.integer(QStringLiteral("RateSum")));
        out.sort();
        return out;
    };
    // The expected figures, computed afresh. The inner join drops lines whose document does not
    // exist. COUNT(*) takes in lines without a rate while COUNT(d.UnitRate) skips them, and
    // COALESCE turns the sum into 0 where no line of a group has a rate.
    const auto fromLines = [&] {
        return listed(QStringLiteral(
            "SELECT h.SessionID, d.ProductID, COUNT(*) AS LineRows, COUNT(d.UnitRate) AS Rates, "
            "CAST(round(COALESCE(SUM(d.UnitRate), 0) * 10000) AS BIGINT) AS RateSum FROM "
            "data_SalesDetail d "
            "INNER JOIN data_SalesInfo h ON h.SalesID = d.SalesID WHERE h.SessionID IS NOT NULL "
            "AND d.ProductID IS NOT NULL GROUP BY h.SessionID, d.ProductID"));
    };
    // The view's RateSum is compared without scaling, so it must already be in whole
    // ten-thousandths. Its rows are summed because one session and product may be spread over
    // several, and groups whose line count comes to 0 are left out, as the lines would give no
    // such group.
    const auto fromFigures = [&] {
        return listed(QStringLiteral(
            "SELECT SessionID, ProductID, SUM(LineRows) AS LineRows, SUM(Rates) AS Rates, "
            "SUM(RateSum) AS RateSum "
            "FROM vw_ProductRateTotals GROUP BY SessionID, ProductID HAVING SUM(LineRows) <> 0"));
    };
    const qint64 a = product(1, QStringLiteral("Paracetamol"));
    const qint64 b = product(2, QStringLiteral("Amoxil"));
    // Filled by the first step and read by the later ones through the reference capture, so the
    // documents must be saved before any other step runs.
    qint64 first = 0, second = 0;
    const struct {
        const char* name;
        std::function<void()> write;
    } steps[] = {
        {"documents saved",
         [&] {
             // For product a in session 1 this gives two lines, two rates and 2.5 + 3.1234 =
             // 5.6234, listed as 56234.
             first = save(QStringLiteral("SALES"), 1, {{a, 1, 2.5}, {a, 2, 3.1234}, {b, 1, 4}});
             second = save(QStringLiteral("PENDING"), 2, {{a, 1, 7}});
             // A line without a rate. Product b now has two lines but still one rate and a sum of
             // 4, so the line count and the rate count must be kept apart.
             conn().execute(QStringLiteral("INSERT INTO data_SalesDetail (SalesID, ProductID, "
                                           "Quantity) VALUES (?, ?, 1)"),
                            {first, b});
             // A line without a product belongs to no figure, so its rate of 9 must turn up
             // nowhere.
             conn().execute(
                 QStringLiteral(
                     "INSERT INTO data_SalesDetail (SalesID, Quantity, UnitRate) VALUES (?, 1, 9)"),
                 {first});
         }},
        {"a rate rewritten, a line given another product and another document",
         [&] {
             conn().execute(
                 QStringLiteral(
                     "UPDATE data_SalesDetail SET UnitRate = 6 WHERE SalesID = ? AND UnitRate = 4"),
                 {first});
             // The line at 2.5 leaves the figures of a and joins those of b: one update has to
             // subtract from one product and add to another.
             conn().execute(QStringLiteral("UPDATE data_SalesDetail SET ProductID = ? WHERE "
                                           "SalesID = ? AND UnitRate = 2.5"),
                            {b, first});
             // The line now belongs to a document in session 2, so its figures change session
             // although neither its product nor its rate is touched.
             conn().execute(
                 QStringLiteral(
                     "UPDATE data_SalesDetail SET SalesID = ? WHERE SalesID = ? AND UnitRate = 6"),
                 {second, first});
         }},
        {"a document moved to another session, and one to none",
         [&] {
             // Only the document's header is written here. The figures of all its lines must still
             // move to session 2, where product a then has 3.1234 + 7 = 10.1234.
             conn().execute(
                 QStringLiteral("UPDATE data_SalesInfo SET SessionID = 2 WHERE SalesID = ?"),
                 {first});
             // Without a session the document's lines at 7 and 6 count nowhere, though the lines
             // themselves are still stored.
             conn().execute(
                 QStringLiteral("UPDATE data_SalesInfo SET SessionID = NULL WHERE SalesID = ?"),
                 {second});
         }},
        {"an update of a document's other columns",
         [&] { conn().execute(QStringLiteral("UPDATE data_SalesInfo SET Paid = 1")); }},
        {"lines written before their document",
         [&] {
             // No document 9001 exists yet, so these two lines must stay out of the figures until
             // the insert below brings them in together.
             line(9001, {a, 1, 11});
             line(9001, {b, 1, 12});
             conn().execute(
                 QStringLiteral(
                     "INSERT INTO data_SalesInfo (SalesID, SalesVNo, SalesDate, SessionID, Type) "
                     "VALUES (9001, 77, ?, 1, 'SALES')"),
                 {QDate(2024, 7, 1)});
         }},
        {"a document deleted before its lines, then the lines",
         [&] {
             conn().execute(QStringLiteral("DELETE FROM data_SalesInfo WHERE SalesID = ?"),
                            {first});
             EXPECT_EQ(fromFigures(), fromLines()) << "its lines count no more";
             // These lines already left the figures when their document went. Deleting them now
             // must not subtract them a second time.
             conn().execute(QStringLiteral("DELETE FROM data_SalesDetail WHERE SalesID = ?"),
                            {first});
         }},
        {"every line deleted",
         [&] { conn().execute(QStringLiteral("DELETE FROM data_SalesDetail")); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        db::Transaction t(conn());
        step.write();
        // Checked before the commit as well, because code that saves a line and asks for the rate
        // in the same transaction must see its own writes.
        EXPECT_EQ(fromFigures(), fromLines()) << "inside the transaction";
        t.commit();
        EXPECT_EQ(fromFigures(), fromLines());
    }
    EXPECT_EQ(fromFigures(), QStringList());
}

// The rate has up to two parts: the opening's value divided by its quantity, rounded to 2
// decimals, and the unrounded mean of the product's line rates in the session. With both present
// the result is their plain mean, not weighted by quantity. With neither, the latest line of
// another session gives the rate, and failing that there is no value.
TEST_F(StockLookups, AverageRateInASession) {
    struct Case {
        const char* name;
        // Absent means no opening row is written at all. A quantity of 0 does write one, and that
        // alone decides between a rate of 0 and the fallback to another session.
        std::optional<double> openingQuantity;
        QVariant openingValue;
        QList<double> sessionRates; // lines of the product in session 1
        QList<double> earlierRates; // lines of the product in session 2, in the order entered
        std::optional<double> expected;
    };
    // In the first case 10 / 3 rounds to 3.33, the lines give (3 + 5) / 2 = 4, and (3.33 + 4) / 2
    // = 3.665. In the third, 1 / 8 = 0.125 becomes 0.12 and not 0.13. An opening of 0 is left out
    // beside lines, since averaging it in would halve 2.5 to 1.25.
    const Case cases[] = {
        {"the plain mean of the opening rate 3.33 and the line rate 4", 3, 10.0, {3, 5}, {}, 3.665},
        {"the opening rate alone, rounded to 2 decimals", 3, 10.0, {}, {9}, 3.33},
        {"the opening rate's half goes to the even digit", 8, 1.0, {}, {}, 0.12},
        {"the line rate alone, unrounded", std::nullopt, {}, {1, 1, 2}, {9}, 4.0 / 3.0},
        {"an opening of 0 beside lines gives the line rate", 0, 0.0, {2, 3}, {}, 2.5},
        {"an opening row of quantity 0 without lines gives 0", 0, 0.0, {}, {9}, 0},
        {"an opening without a value gives 0", 2, QVariant(), {}, {}, 0},
        {"nothing in the session: the latest line of another session",
         std::nullopt,
         {},
         {},
         {6, 7.5},
         7.5},
        {"a product never on a line has no value", std::nullopt, {}, {}, {}, std::nullopt},
    };
    int code = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Every case has a product of its own, as the cases commit and are not cleared. Sharing
        // one would let an earlier case's lines and opening into the next average.
        const qint64 p = product(++code, QString::fromLatin1(k.name));
        db::Transaction t(conn());
        if (k.openingQuantity)
            opening(1, p, *k.openingQuantity, k.openingValue);
        // Each rate is saved as a separate document in the order listed, so the last one is the
        // latest line: with 6 and 7.5 the fallback must give 7.5.
        for (double rate : k.earlierRates)
            save(QStringLiteral("PURCHASE"), 2, {{p, 1, rate}});
        for (double rate : k.sessionRates)
            save(QStringLiteral("PENDING"), 1, {{p, 1, rate}});
        // A later line whose document is gone never gives the rate.
        line(987654, {p, 1, 99});
        const auto rate = GetAverageSaleRate(conn(), 1, p);
        t.commit();
        // Stops the test when only one side has a value, so that the optional is not dereferenced
        // while empty below.
        ASSERT_EQ(rate.has_value(), k.expected.has_value()) << shown(rate);
        if (k.expected) {
            EXPECT_DOUBLE_EQ(*rate, *k.expected);
        }
    }
}

// A line without a rate is no figure of the average: it counts in neither the sum nor the
// number of rates, so the rated lines alone give the mean.
TEST_F(StockLookups, ALineWithoutARateLeavesTheAverageToTheRatedLines) {
    const qint64 p = product(1, QStringLiteral("Gauze"));
    db::Transaction t(conn());
    const qint64 sale = save(QStringLiteral("SALES"), 1, {{p, 1, 2}, {p, 1, 4}, {p, 1, 99}});
    // The rate is cleared by a direct update after the save. The mean must then be (2 + 4) / 2 =
    // 3; counting the cleared line as a rate of 0 would give 2.
    conn().execute(
        QStringLiteral(
            "UPDATE data_SalesDetail SET UnitRate = NULL WHERE SalesID = ? AND UnitRate = 99"),
        {sale});
    const auto rate = GetAverageSaleRate(conn(), 1, p);
    t.commit();
    ASSERT_TRUE(rate.has_value());
    EXPECT_DOUBLE_EQ(*rate, 3);
}

// Number, session and type together identify a document. Three documents share the number 4 and
// differ in type or session, so leaving out any of these conditions could return the wrong key.
// The last three cases each miss on one part alone and must give 0, the answer for a document not
// found.
TEST_F(StockLookups, DocumentByNumber) {
    const qint64 sale = document(QStringLiteral("SALES"), 1, 4);
    const qint64 purchase = document(QStringLiteral("PURCHASE"), 1, 4);
    const qint64 later = document(QStringLiteral("SALES"), 2, 4);
    const struct {
        qint64 number;
        int session;
        const char* type;
        qint64 expected;
    } cases[] = {{4, 1, "SALES", sale}, {4, 1, "PURCHASE", purchase}, {4, 2, "SALES", later},
                 {5, 1, "SALES", 0},    {4, 3, "SALES", 0},           {4, 1, "RECEIVE", 0}};
    for (const auto& k : cases)
        EXPECT_EQ(GetSalesIDByVoucherNo(conn(), k.number, k.session, QString::fromLatin1(k.type)),
                  k.expected)
            << k.number << " " << k.session << " " << k.type;
}

class ProductTables : public StockTest {};

// The codes and titles that the tables hold once: a second row with the same code, or with the
// same title in other letter case, is refused by the database on both engines.
TEST_F(ProductTables, CodesAndTitlesAreHeldOnce) {
    struct Case {
        const char* table;
        const char* columns;
        QVariantList first;
        QVariantList second;
        bool refused;
    };
    // Two products without a code are both accepted, since a missing code does not clash with
    // another. Titles are compared whole: "Panadol Extra" may stand beside "Panadol".
    const Case cases[] = {
        {"gen_ProductsInfo", "ProductCode, ProductTitle", {1, "Panadol"}, {1, "Brufen"}, true},
        {"gen_ProductsInfo", "ProductCode, ProductTitle", {1, "Panadol"}, {2, "PANADOL"}, true},
        {"gen_ProductsInfo",
         "ProductCode, ProductTitle",
         {1, "Panadol"},
         {2, "Panadol Extra"},
         false},
        {"gen_ProductsInfo",
         "ProductCode, ProductTitle",
         {QVariant(), "Panadol"},
         {QVariant(), "Brufen"},
         false},
        {"gen_CompanyInfo", "CompanyCode, CompanyTitle", {1, "GSK"}, {1, "Abbott"}, true},
        {"gen_CompanyInfo", "CompanyCode, CompanyTitle", {1, "GSK"}, {2, "gsk"}, true},
        {"gen_GroupInfo", "GroupCode, GroupTitle", {1, "Tablets"}, {1, "Drops"}, true},
        {"gen_GroupInfo", "GroupCode, GroupTitle", {1, "Tablets"}, {2, "TABLETS"}, true},
        {"gen_GroupInfo", "GroupCode, GroupTitle", {1, "Tablets"}, {2, "Tablets 500"}, false},
        // categories and units: over the whole table, whatever their group or unit category
        {"gen_CategoryInfo",
         "CategoryCode, CategoryTitle, GroupID",
         {1, "Pain", 1},
         {1, "Fever", 2},
         true},
        {"gen_CategoryInfo",
         "CategoryCode, CategoryTitle, GroupID",
         {1, "Pain", 1},
         {2, "PAIN", 2},
         true},
        {"gen_Units", "UnitTitle, UnitCategoryId, Scale", {"Box", 1, 1}, {"box", 2, 10}, true},
        {"gen_Units", "UnitTitle, UnitCategoryId, Scale", {"Box", 1, 1}, {"Strip", 1, 10}, false},
        {"gen_UnitCategoriesInfo", "UnitCategory", {"Length"}, {"LENGTH"}, true},
    };
    // No transaction is opened around the cases: on PostgreSQL a refused statement would make the
    // later ones in the same transaction fail as well, the clean-up included.
    for (const Case& k : cases) {
        const QString table = QLatin1String(k.table);
        SCOPED_TRACE(table.toStdString() + " " + k.second.last().toString().toStdString());
        // The placeholders are counted from the first row, so the second row of a case must give
        // the same number of values.
        const QString insert =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, QLatin1String(k.columns),
                     QStringList(k.first.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        conn().execute(insert, k.first);
        if (!k.refused) {
            EXPECT_NO_THROW(conn().execute(insert, k.second));
        } else {
            // The exception is caught by hand because its kind matters: a refusal for some other
            // reason, such as a missing required column, must not pass for the uniqueness rule.
            try {
                conn().execute(insert, k.second);
                ADD_FAILURE() << "stored twice";
            } catch (const db::DbError& e) {
                EXPECT_TRUE(e.isUniqueViolation()) << e.message().toStdString();
            }
        }
        // the delivered unit categories stay
        conn().execute(
            QStringLiteral("DELETE FROM %1 WHERE %2")
                .arg(table,
                     table == QLatin1String("gen_UnitCategoriesInfo")
                         ? QStringLiteral("UnitCategory NOT IN ('Count', 'Weight', 'Volume')")
                         : QStringLiteral("1 = 1")));
    }
    // A title beside a delivered one.
    EXPECT_THROW(conn().execute(QStringLiteral(
                     "INSERT INTO gen_UnitCategoriesInfo (UnitCategory) VALUES ('COUNT')")),
                 db::DbError);
}

// Discontinue is 0 or 1, and 0 when a writer leaves it out.
TEST_F(ProductTables, DiscontinueIsZeroOrOne) {
    for (const char* table : {"gen_ProductsInfo", "gen_CompanyInfo", "gen_GroupInfo",
                              "gen_CategoryInfo", "gen_Units", "gen_UnitCategoriesInfo"}) {
        SCOPED_TRACE(table);
        const QString t = QLatin1String(table);
        EXPECT_THROW(
            conn().execute(QStringLiteral("INSERT INTO %1 (Discontinue) VALUES (2)").arg(t)),
            db::DbError);
        // A default applies only when the column is left out. An explicit NULL is a value given by
        // the writer and has to be refused.
        EXPECT_THROW(
            conn().execute(QStringLiteral("INSERT INTO %1 (Discontinue) VALUES (NULL)").arg(t)),
            db::DbError);
        // This insert names neither a code nor a title and still succeeds, which shows that the
        // two refusals above come from Discontinue and not from the columns left out.
        conn().execute(QStringLiteral("INSERT INTO %1 (Remarks) VALUES ('x')").arg(t));
        EXPECT_EQ(
            conn()
                .scalar(QStringLiteral("SELECT Discontinue FROM %1 WHERE Remarks = 'x'").arg(t))
                .toInt(),
            0);
    }
}

} // namespace
