#include "ledger/MonthlyBalances.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"

#include <cmath>

namespace ledger {

namespace {

QDate monthStart(const QDate& d) { return QDate(d.year(), d.month(), 1); }

QString monthText(qint64 month) {
    if (month == kUndatedBalanceMonth)
        return QStringLiteral("no date");
    return QStringLiteral("%1-%2").arg(month / 100).arg(month % 100, 2, 10, QLatin1Char('0'));
}

QString dayText(qint64 day) {
    if (day == kUndatedBalanceDay)
        return QStringLiteral("no date");
    return QStringLiteral("%1-%2").arg(monthText(day / 100)).arg(day % 100, 2, 10, QLatin1Char('0'));
}

// Ten-thousandths written as the amount they are, exactly: 1234567 gives "123.4567".
QString amountText(qint64 tenThousandths) {
    const quint64 magnitude = tenThousandths < 0 ? 0 - static_cast<quint64>(tenThousandths)
                                                 : static_cast<quint64>(tenThousandths);
    return QStringLiteral("%1%2.%3")
        .arg(tenThousandths < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 10000)
        .arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
}

// One comparison of the check: the lines' day totals (the CTE "l") and the pending additions cut
// to the key of one table, against that table. `kind` orders the findings.
QString comparison(int kind, const QString& table, const QString& unit, const QString& period,
                   const QString& periodOfDay) {
    const QString key = QStringLiteral("SessionID, AccountNo, %1 AS BusinessUnitID, %2 AS Period");
    const QString ofDay = key.arg(unit, periodOfDay);
    return QStringLiteral(
               "SELECT %1 AS Kind, SessionID, AccountNo, BusinessUnitID, Period, "
               "CAST(SUM(LineDebit) AS BIGINT) AS LineDebit, CAST(SUM(LineCredit) AS BIGINT) AS LineCredit, "
               "CAST(SUM(StoredDebit) AS BIGINT) AS StoredDebit, "
               "CAST(SUM(StoredCredit) AS BIGINT) AS StoredCredit FROM ("
               "SELECT %3, Debit AS LineDebit, Credit AS LineCredit, 0 AS StoredDebit, 0 AS StoredCredit FROM l "
               "UNION ALL SELECT %4, 0, 0, Debit, Credit FROM %2 "
               "UNION ALL SELECT %3, 0, 0, Debit, Credit FROM vw_LedgerTotalsPending) Totals "
               "GROUP BY SessionID, AccountNo, BusinessUnitID, Period "
               "HAVING SUM(LineDebit) <> SUM(StoredDebit) OR SUM(LineCredit) <> SUM(StoredCredit)")
        .arg(kind)
        .arg(table, ofDay, key.arg(unit, period));
}

} // namespace

int BalanceMonth(const QDate& date) { return date.year() * 100 + date.month(); }

int BalanceDay(const QDate& date) { return date.year() * 10000 + date.month() * 100 + date.day(); }

std::optional<qint64> TenThousandths(double amount) {
    if (!std::isfinite(amount))
        return std::nullopt;
    const double stored = db::roundHalfEven(amount, 4);
    // The extended precision holds every whole number of ten-thousandths a total can hold.
    const long double scaled = static_cast<long double>(stored) * 10000.0L;
    if (std::fabs(scaled) > static_cast<long double>(kMostTenThousandths))
        return std::nullopt;
    return static_cast<qint64>(std::llround(scaled));
}

MonthsAndDays SplitIntoMonths(const QDate& from, const QDate& until) {
    MonthsAndDays r;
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
            r.days.append({from, next, 1});
            edgeDays += from.daysTo(next);
        } else {
            r.firstMonth = BalanceMonth(start);
            r.days.append({start, from, -1});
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
            r.days.append({start, until, 1});
            edgeDays += start.daysTo(until);
        } else {
            r.endMonth = BalanceMonth(next);
            r.days.append({until, next, -1});
            edgeDays += until.daysTo(next);
        }
    }

    // A short range, or one whose edges would each take from the same month: its own days.
    if (from.isValid() && until.isValid() &&
        (r.firstMonth > r.endMonth || from.daysTo(until) <= edgeDays)) {
        r.firstMonth = r.endMonth = 0;
        r.days = {{from, until, 1}};
    }
    return r;
}

QString monthCondition(const QString& alias, const MonthsAndDays& range, QVariantList* params) {
    *params << range.firstMonth << range.endMonth;
    return QStringLiteral("%1.BalanceMonth >= ? AND %1.BalanceMonth < ?").arg(alias);
}

QString dayCondition(const QString& alias, const DaySpan& span, QVariantList* params) {
    *params << BalanceDay(span.from) << BalanceDay(span.until);
    return QStringLiteral("%1.BalanceDay >= ? AND %1.BalanceDay < ?").arg(alias);
}

void RebuildMonthlyBalances(db::Connection& connection) {
    if (connection.engine() == db::Engine::PostgreSQL) {
        // In the order in which every writer adds to them at its commit.
        connection.execute(QStringLiteral("LOCK TABLE DailyAccountBalances, MonthlyBalances, UnitMonthlyBalances, "
                                          "SessionTotals, UnitSessionTotals IN EXCLUSIVE MODE"));
        // What this transaction queued is in the lines the rebuild reads: not to be added twice.
        connection.execute(QStringLiteral("DELETE FROM LedgerTotalsQueue"));
    }
    for (const char* table :
         {"DailyAccountBalances", "MonthlyBalances", "UnitMonthlyBalances", "SessionTotals", "UnitSessionTotals"})
        connection.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // The lines are read once, into the daily totals; the others are cut from those.
    const struct {
        const char* table;
        const char* keys;
        const char* from;
        const char* keysFrom;
    } cuts[] = {
        {"DailyAccountBalances", "SessionID, AccountNo, BalanceDay, BusinessUnitID", "vw_LedgerTotalLines",
         "SessionID, AccountNo, BalanceDay, BusinessUnitID"},
        {"MonthlyBalances", "SessionID, AccountNo, BalanceMonth", "DailyAccountBalances",
         "SessionID, AccountNo, BalanceDay / 100"},
        {"UnitMonthlyBalances", "SessionID, BusinessUnitID, AccountNo, BalanceMonth", "DailyAccountBalances",
         "SessionID, BusinessUnitID, AccountNo, BalanceDay / 100"},
        {"SessionTotals", "SessionID, AccountNo", "MonthlyBalances", "SessionID, AccountNo"},
        {"UnitSessionTotals", "SessionID, BusinessUnitID, AccountNo", "UnitMonthlyBalances",
         "SessionID, BusinessUnitID, AccountNo"},
    };
    for (const auto& c : cuts)
        connection.execute(QStringLiteral("INSERT INTO %1 (%2, Debit, Credit) SELECT %4, SUM(Debit), SUM(Credit) "
                                          "FROM %3 GROUP BY %4")
                               .arg(QLatin1String(c.table), QLatin1String(c.keys), QLatin1String(c.from),
                                    QLatin1String(c.keysFrom)));
}

QStringList CheckMonthlyBalances(db::Connection& connection) {
    // The lines are read once, cut to their days; each table is compared with them.
    const QString sql =
        QStringLiteral("WITH l AS MATERIALIZED (SELECT SessionID, AccountNo, BalanceDay, BusinessUnitID, "
                       "SUM(Debit) AS Debit, SUM(Credit) AS Credit FROM vw_LedgerTotalLines "
                       "GROUP BY SessionID, AccountNo, BalanceDay, BusinessUnitID) ") +
        comparison(1, QStringLiteral("MonthlyBalances"), QStringLiteral("0"), QStringLiteral("BalanceMonth"),
                   QStringLiteral("BalanceDay / 100")) +
        QStringLiteral(" UNION ALL ") +
        comparison(2, QStringLiteral("UnitMonthlyBalances"), QStringLiteral("BusinessUnitID"),
                   QStringLiteral("BalanceMonth"), QStringLiteral("BalanceDay / 100")) +
        QStringLiteral(" UNION ALL ") +
        comparison(3, QStringLiteral("DailyAccountBalances"), QStringLiteral("BusinessUnitID"),
                   QStringLiteral("BalanceDay"), QStringLiteral("BalanceDay")) +
        QStringLiteral(" UNION ALL ") +
        comparison(4, QStringLiteral("SessionTotals"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")) +
        QStringLiteral(" UNION ALL ") +
        comparison(5, QStringLiteral("UnitSessionTotals"), QStringLiteral("BusinessUnitID"), QStringLiteral("0"),
                   QStringLiteral("0")) +
        QStringLiteral(" ORDER BY Kind, SessionID, AccountNo, BusinessUnitID, Period");
    db::RecordSet differences = connection.query(sql);
    QStringList findings;
    for (differences.moveFirst(); !differences.eof(); differences.moveNext()) {
        const qint64 kind = differences.integer(QStringLiteral("Kind"));
        const qint64 period = differences.integer(QStringLiteral("Period"));
        QString where = QStringLiteral("session %1").arg(differences.integer(QStringLiteral("SessionID")));
        if (kind == 2 || kind == 3 || kind == 5)
            where += QStringLiteral(", business unit %1").arg(differences.integer(QStringLiteral("BusinessUnitID")));
        where += kind == 3   ? QStringLiteral(", day %1").arg(dayText(period))
                 : kind >= 4 ? QStringLiteral(", the whole session")
                             : QStringLiteral(", month %1").arg(monthText(period));
        findings << QStringLiteral("Totals of account %1 in %2: debits %3 and credits %4 stored, "
                                   "the lines give %5 and %6")
                        .arg(differences.integer(QStringLiteral("AccountNo")))
                        .arg(where)
                        .arg(amountText(differences.integer(QStringLiteral("StoredDebit"))),
                             amountText(differences.integer(QStringLiteral("StoredCredit"))),
                             amountText(differences.integer(QStringLiteral("LineDebit"))),
                             amountText(differences.integer(QStringLiteral("LineCredit"))));
    }
    return findings;
}

} // namespace ledger
