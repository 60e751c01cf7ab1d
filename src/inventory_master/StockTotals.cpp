#include "inventory_master/StockTotals.h"

#include "ledger/MonthlyBalances.h"
#include "platform/db/Backup.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"

namespace inventory_master {

namespace {

// Only SQLite keeps the day totals (see database/README.md); the rows are their source.
bool keepsDayTotals(const db::Connection& connection) {
    return connection.engine() == db::Engine::SQLite;
}

// The stock rows as the triggers count them: a row without a date under 9999-12-31, one without
// a session or product nowhere, each figure rounded to whole ten-thousandths before it is added.
const char* const kStockRowsCounted =
    "SELECT SessionID, ProductID, COALESCE(StockDate, '9999-12-31') AS StockDate, "
    "CAST(round(COALESCE(StockIn, 0) * 10000) AS INTEGER) AS StockIn, "
    "CAST(round(COALESCE(StockOut, 0) * 10000) AS INTEGER) AS StockOut, "
    "CAST(round(COALESCE(InAmount, 0) * 10000) AS INTEGER) AS InAmount, "
    "CAST(round(COALESCE(OutAmount, 0) * 10000) AS INTEGER) AS OutAmount "
    "FROM data_StockInfo WHERE SessionID IS NOT NULL AND ProductID IS NOT NULL";

} // namespace

QStringList CheckStockDayTotals(db::Connection& connection) {
    if (!keepsDayTotals(connection))
        return {};
    db::RecordSet differences = connection.query(
        QStringLiteral(
            "SELECT SessionID, ProductID, StockDate, SUM(RowIn) AS RowIn, SUM(RowOut) AS RowOut, "
            "SUM(RowInAmount) AS RowInAmount, SUM(RowOutAmount) AS RowOutAmount, "
            "SUM(KeptIn) AS KeptIn, SUM(KeptOut) AS KeptOut, SUM(KeptInAmount) AS KeptInAmount, "
            "SUM(KeptOutAmount) AS KeptOutAmount FROM ("
            "SELECT SessionID, ProductID, StockDate, StockIn AS RowIn, StockOut AS RowOut, "
            "InAmount AS RowInAmount, OutAmount AS RowOutAmount, 0 AS KeptIn, 0 AS KeptOut, "
            "0 AS KeptInAmount, 0 AS KeptOutAmount FROM (%1) r "
            "UNION ALL SELECT SessionID, ProductID, StockDate, 0, 0, 0, 0, StockIn, StockOut, "
            "InAmount, OutAmount FROM StockDayTotals) Totals "
            "GROUP BY SessionID, ProductID, StockDate "
            "HAVING SUM(RowIn) <> SUM(KeptIn) OR SUM(RowOut) <> SUM(KeptOut) "
            "OR SUM(RowInAmount) <> SUM(KeptInAmount) OR SUM(RowOutAmount) <> SUM(KeptOutAmount) "
            "ORDER BY SessionID, ProductID, StockDate")
            .arg(QLatin1String(kStockRowsCounted)));
    QStringList findings;
    for (differences.moveFirst(); !differences.eof(); differences.moveNext()) {
        const auto n = [&](const char* column) {
            return ledger::TenThousandthsText(differences.integer(QLatin1String(column)));
        };
        const QString day = differences.text(QStringLiteral("StockDate"));
        findings << QStringLiteral("Stock totals of product %1 in session %2, %3: in %4 and out %5 "
                                   "(values %6 and %7) "
                                   "stored, the stock rows give %8 and %9 (values %10 and %11)")
                        .arg(differences.integer(QStringLiteral("ProductID")))
                        .arg(differences.integer(QStringLiteral("SessionID")))
                        .arg(day == QLatin1String("9999-12-31") ? QStringLiteral("no date")
                                                                : QStringLiteral("day %1").arg(day))
                        .arg(n("KeptIn"), n("KeptOut"), n("KeptInAmount"), n("KeptOutAmount"),
                             n("RowIn"), n("RowOut"), n("RowInAmount"), n("RowOutAmount"));
    }
    return findings;
}

void RebuildStockDayTotals(db::Connection& connection) {
    if (!keepsDayTotals(connection))
        return;
    connection.execute(QStringLiteral("DELETE FROM StockDayTotals"));
    connection.execute(
        QStringLiteral(
            "INSERT INTO StockDayTotals (SessionID, ProductID, StockDate, StockIn, StockOut, "
            "InAmount, "
            "OutAmount) SELECT SessionID, ProductID, StockDate, SUM(StockIn), SUM(StockOut), "
            "SUM(InAmount), SUM(OutAmount) FROM (%1) r GROUP BY SessionID, ProductID, StockDate")
            .arg(QLatin1String(kStockRowsCounted)));
}

QStringList CheckRestoredStockTotals(db::Connection& connection) {
    const QStringList differences = CheckStockDayTotals(connection);
    if (differences.isEmpty())
        return {};
    RebuildStockDayTotals(connection);
    return {QStringLiteral(
                "The stock totals of the restored database did not agree with its stock rows "
                "(%1 of them differed): they were rebuilt from the rows.")
                .arg(differences.size())};
}

void registerRestoreCheck() {
    db::registerRestoreCheck(QStringLiteral("stock totals"), CheckRestoredStockTotals);
}

} // namespace inventory_master
