/*
 * Compares two tables of stored sums, StockDayTotals and ProductRateTotals, with the rows they are
 * summed from, and can rebuild them. The check and the rebuild of a table read the same SELECT
 * constant, so a rebuild writes what the check expects. Figures are whole ten-thousandths, 2.5
 * being 25000, so they are compared exactly, without a tolerance. After a restore,
 * CheckRestoredStockTotals runs both checks, rebuilds only a table that differs and returns what
 * it repaired.
 */
#include "inventory_master/StockTotals.h"

#include "ledger/MonthlyBalances.h"
#include "platform/db/Backup.h"
#include "platform/db/Connection.h"
#include "platform/db/RawRows.h"
#include "platform/db/RecordSet.h"

#include <QByteArray>
#include <QHashFunctions>

#include <algorithm>
#include <array>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace inventory_master {

namespace {

// The stock rows as the triggers count them: a row without a date under 9999-12-31, one without
// a session or product nowhere, a row without its costs at its amounts, each figure rounded to
// whole ten-thousandths before it is added.
const char* const kStockRowsCounted =
    "SELECT SessionID, ProductID, COALESCE(StockDate, '9999-12-31') AS StockDate, "
    "CAST(round(COALESCE(StockIn, 0) * 10000) AS BIGINT) AS StockIn, "
    "CAST(round(COALESCE(StockOut, 0) * 10000) AS BIGINT) AS StockOut, "
    "CAST(round(COALESCE(InAmount, 0) * 10000) AS BIGINT) AS InAmount, "
    "CAST(round(COALESCE(OutAmount, 0) * 10000) AS BIGINT) AS OutAmount, "
    "CAST(round(COALESCE(InCost, InAmount, 0) * 10000) AS BIGINT) AS InCost, "
    "CAST(round(COALESCE(OutCost, OutAmount, 0) * 10000) AS BIGINT) AS OutCost "
    "FROM data_StockInfo WHERE SessionID IS NOT NULL AND ProductID IS NOT NULL";

// The document lines as the rate figures count them: a line under its document's session, one of
// a document that is gone, without a session or without a product nowhere.
const char* const kRateLinesCounted =
    "SELECT h.SessionID, d.ProductID, 1 AS LineRows, CASE WHEN d.UnitRate IS NULL THEN 0 ELSE 1 "
    "END AS Rates, "
    "CAST(round(COALESCE(d.UnitRate, 0) * 10000) AS BIGINT) AS RateSum FROM data_SalesDetail d "
    "INNER JOIN data_SalesInfo h ON h.SalesID = d.SalesID WHERE h.SessionID IS NOT NULL AND "
    "d.ProductID IS NOT NULL";

} // namespace

// Each key holds twelve sums: 0 to 5 from the stock rows, 6 to 11 from the stored totals. A key
// met on one side keeps zeros on the other, so a missing or left-over total is reported unless its
// figures are all zero.
QStringList CheckStockDayTotals(db::Connection& connection) {
    // The stock rows and the stored totals summed in memory by session, product and day, read
    // once each: grouping them together in one statement cost SQLite most of the check.
    struct Day {
        qint64 session;
        qint64 product;
        // Kept as the bytes read: dates written year first sort by day without being parsed.
        QByteArray date;
        bool operator==(const Day&) const = default;
        bool operator<(const Day& o) const {
            return std::tie(session, product, date) < std::tie(o.session, o.product, o.date);
        }
    };
    // Covers the same three fields as the comparison, since equal keys must have equal hashes.
    struct DayHash {
        size_t operator()(const Day& d) const {
            return qHashMulti(0, d.session, d.product, d.date);
        }
    };
    // The rows' in, out, their values and their costs, then the stored ones.
    constexpr int kFigures = 6;
    std::unordered_map<Day, std::array<qint64, 2 * kFigures>, DayHash> days;
    // `side` is the offset of the half to fill, 0 or kFigures. The first row of a key creates its
    // array with every sum at zero.
    const auto add = [&](const QString& rows, int side) {
        db::readRaw(connection, db::Statement(rows), [&](const db::RawRow& r) {
            std::array<qint64, 2 * kFigures>& sums =
                days[Day{r.integer(0), r.integer(1), r.utf8(2).toByteArray()}];
            for (int v = 0; v < kFigures; ++v)
                if (__builtin_add_overflow(sums[side + v], r.integer(3 + v), &sums[side + v]))
                    throw db::DbError(QStringLiteral("A sum is too large for a whole number."),
                                      rows);
        });
    };
    // The columns are read by position: 0 to 2 make the key and 3 to 8 are the figures. Both
    // sources use this one list, so the halves line up.
    const QString figures =
        QStringLiteral("SELECT SessionID, ProductID, StockDate, StockIn, StockOut, InAmount, "
                       "OutAmount, InCost, OutCost FROM %1");
    add(figures.arg(QStringLiteral("(%1) r").arg(QLatin1String(kStockRowsCounted))), 0);
    add(figures.arg(QStringLiteral("StockDayTotals")), kFigures);
    std::vector<std::pair<Day, std::array<qint64, 2 * kFigures>>> differing;
    for (const auto& [day, sums] : days)
        if (!std::equal(sums.begin(), sums.begin() + kFigures, sums.begin() + kFigures))
            differing.emplace_back(day, sums);
    // The hash map has no order of its own; sorting gives the findings in the same order at every
    // run.
    std::sort(differing.begin(), differing.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList findings;
    for (const auto& [day, sums] : differing) {
        const auto n = [&sums](int i) { return ledger::TenThousandthsText(sums[i]); };
        const QString date = QString::fromUtf8(day.date);
        // The stored half is named first: %4 to %9 take sums 6 to 11, and %10 to %15 take sums 0
        // to 5. Each arg call fills the lowest markers left, so the calls must keep this order.
        findings << QStringLiteral("Stock totals of product %1 in session %2, %3: in %4 and out %5 "
                                   "(values %6 and %7, at cost %8 and %9) stored, the stock rows "
                                   "give %10 and %11 (values %12 and %13, at cost %14 and %15)")
                        .arg(day.product)
                        .arg(day.session)
                        .arg(date == QLatin1String("9999-12-31")
                                 ? QStringLiteral("no date")
                                 : QStringLiteral("day %1").arg(date))
                        .arg(n(6), n(7), n(8), n(9), n(10), n(11), n(0), n(1), n(2))
                        .arg(n(3), n(4), n(5));
    }
    return findings;
}

// Opens no transaction itself: the delete and the insert belong together in one the caller holds,
// or a failed insert could leave the table empty.
void RebuildStockDayTotals(db::Connection& connection) {
    connection.execute(QStringLiteral("DELETE FROM StockDayTotals"));
    connection.execute(
        QStringLiteral(
            "INSERT INTO StockDayTotals (SessionID, ProductID, StockDate, StockIn, StockOut, "
            "InAmount, OutAmount, InCost, OutCost) SELECT SessionID, ProductID, StockDate, "
            "SUM(StockIn), SUM(StockOut), SUM(InAmount), SUM(OutAmount), SUM(InCost), "
            "SUM(OutCost) FROM (%1) r GROUP BY SessionID, ProductID, StockDate")
            .arg(QLatin1String(kStockRowsCounted)));
}

// Puts the document lines and the stored figures under each other, each with zeros in the other's
// columns, and sums them by session and product. With two lines counted and three stored, the
// group has RowLines 2 and KeptLines 3 and is reported. A pair found on one side only still forms
// a group, which an inner join would lose, and UNION ALL keeps equal lines that UNION would merge
// into one.
QStringList CheckProductRateTotals(db::Connection& connection) {
    db::RecordSet differences = connection.query(
        QStringLiteral(
            "SELECT SessionID, ProductID, SUM(LineRows) AS RowLines, SUM(Rates) AS RowRates, "
            "SUM(RateSum) AS RowSum, SUM(KeptLines) AS KeptLines, SUM(KeptRates) AS KeptRates, "
            "SUM(KeptSum) AS KeptSum FROM (SELECT SessionID, ProductID, LineRows, Rates, RateSum, "
            "0 AS KeptLines, 0 AS KeptRates, 0 AS KeptSum FROM (%1) r UNION ALL SELECT SessionID, "
            "ProductID, 0, 0, 0, LineRows, Rates, RateSum FROM ProductRateTotals) Figures "
            "GROUP BY SessionID, ProductID HAVING SUM(LineRows) <> SUM(KeptLines) OR SUM(Rates) <> "
            "SUM(KeptRates) OR SUM(RateSum) <> SUM(KeptSum) ORDER BY SessionID, ProductID")
            .arg(QLatin1String(kRateLinesCounted)));
    QStringList findings;
    for (differences.moveFirst(); !differences.eof(); differences.moveNext())
        findings
            << QStringLiteral(
                   "Rate figures of product %1 in session %2: %3 lines, %4 with a rate summing to "
                   "%5 stored, the document lines give %6, %7 and %8")
                   .arg(differences.integer(QStringLiteral("ProductID")))
                   .arg(differences.integer(QStringLiteral("SessionID")))
                   .arg(differences.integer(QStringLiteral("KeptLines")))
                   .arg(differences.integer(QStringLiteral("KeptRates")))
                   .arg(ledger::TenThousandthsText(differences.integer(QStringLiteral("KeptSum"))))
                   .arg(differences.integer(QStringLiteral("RowLines")))
                   .arg(differences.integer(QStringLiteral("RowRates")))
                   .arg(ledger::TenThousandthsText(differences.integer(QStringLiteral("RowSum"))));
    return findings;
}

// A session and product without lines gets no row, so a left-over total disappears here. As with
// the stock totals, both statements belong in one transaction of the caller.
void RebuildProductRateTotals(db::Connection& connection) {
    connection.execute(QStringLiteral("DELETE FROM ProductRateTotals"));
    connection.execute(
        QStringLiteral(
            "INSERT INTO ProductRateTotals (SessionID, ProductID, LineRows, Rates, RateSum) "
            "SELECT SessionID, ProductID, SUM(LineRows), SUM(Rates), SUM(RateSum) FROM (%1) r "
            "GROUP BY SessionID, ProductID")
            .arg(QLatin1String(kRateLinesCounted)));
}

// The two tables are handled independently, and an empty result means that nothing had to be
// rebuilt. The number in each text counts the keys that differed, not the figures: one product
// wrong on two days of a session counts as 2 among the stock totals.
QStringList CheckRestoredStockTotals(db::Connection& connection) {
    QStringList repairs;
    if (const QStringList differences = CheckStockDayTotals(connection); !differences.isEmpty()) {
        RebuildStockDayTotals(connection);
        repairs
            << QStringLiteral(
                   "The stock totals of the restored database did not agree with its stock rows "
                   "(%1 of them differed): they were rebuilt from the rows.")
                   .arg(differences.size());
    }
    if (const QStringList differences = CheckProductRateTotals(connection);
        !differences.isEmpty()) {
        RebuildProductRateTotals(connection);
        repairs << QStringLiteral(
                       "The product rate figures of the restored database did not agree with its "
                       "document lines (%1 of them differed): they were rebuilt from the lines.")
                       .arg(differences.size());
    }
    return repairs;
}

// Has to be called before a restore for the check to take part in it.
void registerRestoreCheck() {
    db::registerRestoreCheck(QStringLiteral("stock totals"), CheckRestoredStockTotals);
}

} // namespace inventory_master
