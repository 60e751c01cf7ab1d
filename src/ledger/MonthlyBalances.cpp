#include "ledger/MonthlyBalances.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"

#include <limits>

namespace ledger {

namespace {

QDate monthStart(const QDate& d) { return QDate(d.year(), d.month(), 1); }

// What the key columns read in a finding.
QString monthText(qint64 month) {
    if (month == kUndatedBalanceMonth)
        return QStringLiteral("no date");
    return QStringLiteral("%1-%2").arg(month / 100).arg(month % 100, 2, 10, QLatin1Char('0'));
}

constexpr const char* kKeyColumns = "SessionID, AccountNo, BusinessUnitID, BalanceMonth";

} // namespace

int BalanceMonth(const QDate& date) { return date.year() * 100 + date.month(); }

MonthsAndLines SplitIntoMonths(const QDate& from, const QDate& until) {
    MonthsAndLines r;
    if (from.isValid() && until.isValid() && until <= from)
        return r;
    qint64 edgeDays = 0;

    if (!from.isValid()) {
        r.firstMonth = std::numeric_limits<int>::min();
    } else if (from.day() == 1) {
        r.firstMonth = BalanceMonth(from);
    } else {
        const QDate start = monthStart(from);
        const QDate next = start.addMonths(1);
        if (from.daysTo(next) <= start.daysTo(from)) {
            r.firstMonth = BalanceMonth(next);
            r.lines.append({from, next, 1});
            edgeDays += from.daysTo(next);
        } else {
            r.firstMonth = BalanceMonth(start);
            r.lines.append({start, from, -1});
            edgeDays += start.daysTo(from);
        }
    }

    if (!until.isValid()) {
        // Undated lines belong to no range of dates, only to everything.
        r.endMonth = from.isValid() ? kUndatedBalanceMonth : std::numeric_limits<int>::max();
    } else if (until.day() == 1) {
        r.endMonth = BalanceMonth(until);
    } else {
        const QDate start = monthStart(until);
        const QDate next = start.addMonths(1);
        if (start.daysTo(until) <= until.daysTo(next)) {
            r.endMonth = BalanceMonth(start);
            r.lines.append({start, until, 1});
            edgeDays += start.daysTo(until);
        } else {
            r.endMonth = BalanceMonth(next);
            r.lines.append({until, next, -1});
            edgeDays += until.daysTo(next);
        }
    }

    // A short range, or one whose edges would each take from the same month: its own lines.
    if (from.isValid() && until.isValid() &&
        (r.firstMonth > r.endMonth || from.daysTo(until) <= edgeDays)) {
        r.firstMonth = r.endMonth = 0;
        r.lines = {{from, until, 1}};
    }
    return r;
}

QString monthCondition(const QString& alias, const MonthsAndLines& range, QVariantList* params) {
    *params << range.firstMonth << range.endMonth;
    return QStringLiteral("%1.BalanceMonth >= ? AND %1.BalanceMonth < ?").arg(alias);
}

void RebuildMonthlyBalances(db::Connection& connection) {
    if (connection.engine() == db::Engine::PostgreSQL)
        connection.execute(QStringLiteral("LOCK TABLE MonthlyBalances IN EXCLUSIVE MODE"));
    connection.execute(QStringLiteral("DELETE FROM MonthlyBalances"));
    connection.execute(
        QStringLiteral("INSERT INTO MonthlyBalances (%1, Debit, Credit) "
                       "SELECT %1, ROUND(SUM(Debit), 4), ROUND(SUM(Credit), 4) "
                       "FROM vw_MonthlyBalanceLines GROUP BY %1")
            .arg(QLatin1String(kKeyColumns)));
}

QStringList CheckMonthlyBalances(db::Connection& connection) {
    const QString keys = QLatin1String(kKeyColumns);
    db::RecordSet differences = connection.query(
        QStringLiteral("SELECT %1, SUM(LineDebit) AS LineDebit, SUM(LineCredit) AS LineCredit, "
                       "SUM(StoredDebit) AS StoredDebit, SUM(StoredCredit) AS StoredCredit "
                       "FROM (SELECT %1, Debit AS LineDebit, Credit AS LineCredit, "
                       "0 AS StoredDebit, 0 AS StoredCredit FROM vw_MonthlyBalanceLines "
                       "UNION ALL SELECT %1, 0, 0, Debit, Credit FROM MonthlyBalances) Totals "
                       "GROUP BY %1 "
                       "HAVING ABS(SUM(LineDebit) - SUM(StoredDebit)) >= 0.00005 "
                       "OR ABS(SUM(LineCredit) - SUM(StoredCredit)) >= 0.00005 "
                       "ORDER BY %1")
            .arg(keys));
    QStringList findings;
    for (differences.moveFirst(); !differences.eof(); differences.moveNext())
        findings << QStringLiteral("Totals of account %1 in session %2, business unit %3, month %4: "
                                   "debits %5 and credits %6 stored, the lines give %7 and %8")
                        .arg(differences.integer(QStringLiteral("AccountNo")))
                        .arg(differences.integer(QStringLiteral("SessionID")))
                        .arg(differences.integer(QStringLiteral("BusinessUnitID")))
                        .arg(monthText(differences.integer(QStringLiteral("BalanceMonth"))))
                        .arg(differences.number(QStringLiteral("StoredDebit")), 0, 'f', 4)
                        .arg(differences.number(QStringLiteral("StoredCredit")), 0, 'f', 4)
                        .arg(differences.number(QStringLiteral("LineDebit")), 0, 'f', 4)
                        .arg(differences.number(QStringLiteral("LineCredit")), 0, 'f', 4);
    return findings;
}

} // namespace ledger
