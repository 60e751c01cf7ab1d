#include "ledger/MonthlyBalances.h"
#include "ledger/Registration.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Transaction.h"

#include <QSqlDatabase>

#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace ledger {

namespace {

QDate monthStart(const QDate& d) {
    return QDate(d.year(), d.month(), 1);
}

QString monthText(qint64 month) {
    if (month == kUndatedBalanceMonth)
        return QStringLiteral("no date");
    return QStringLiteral("%1-%2").arg(month / 100).arg(month % 100, 2, 10, QLatin1Char('0'));
}

QString dayText(qint64 day) {
    if (day == kUndatedBalanceDay)
        return QStringLiteral("no date");
    return QStringLiteral("%1-%2")
        .arg(monthText(day / 100))
        .arg(day % 100, 2, 10, QLatin1Char('0'));
}

// One comparison of the check: the lines' day totals (the CTE "l") and the pending additions cut
// to the key of one table (`unit`: the lines' own unit, or every unit together), against the rows
// of that table that hold such units. `kind` orders the findings.
QString comparison(int kind, const QString& table, bool everyUnit, const QString& period,
                   const QString& periodOfDay) {
    const QString key = QStringLiteral("SessionID, AccountNo, %1 AS BusinessUnitID, %2 AS Period");
    const QString unit =
        everyUnit ? QString::number(kEveryBusinessUnit) : QStringLiteral("BusinessUnitID");
    const QString ofDay = key.arg(unit, periodOfDay);
    QString stored = QStringLiteral("SELECT %1, 0, 0, Debit, Credit FROM %2")
                         .arg(key.arg(QStringLiteral("BusinessUnitID"), period), table);
    if (table != QLatin1String("DailyAccountBalances"))
        stored += QStringLiteral(" WHERE BusinessUnitID %1 %2")
                      .arg(everyUnit ? QStringLiteral("=") : QStringLiteral("<>"))
                      .arg(kEveryBusinessUnit);
    return QStringLiteral(
               "SELECT %1 AS Kind, SessionID, AccountNo, BusinessUnitID, Period, "
               "CAST(SUM(LineDebit) AS BIGINT) AS LineDebit, CAST(SUM(LineCredit) AS BIGINT) AS "
               "LineCredit, "
               "CAST(SUM(StoredDebit) AS BIGINT) AS StoredDebit, "
               "CAST(SUM(StoredCredit) AS BIGINT) AS StoredCredit FROM ("
               "SELECT %2, Debit AS LineDebit, Credit AS LineCredit, 0 AS StoredDebit, 0 AS "
               "StoredCredit FROM l "
               "UNION ALL %3 "
               "UNION ALL SELECT %2, 0, 0, Debit, Credit FROM vw_LedgerTotalsPending) Totals "
               "GROUP BY SessionID, AccountNo, BusinessUnitID, Period "
               "HAVING SUM(LineDebit) <> SUM(StoredDebit) OR SUM(LineCredit) <> SUM(StoredCredit)")
        .arg(kind)
        .arg(ofDay, stored);
}

// The queue summed to the key of each table, in its order, added to it. Zero sums write nothing:
// a line taken away and written again in one transaction leaves the totals untouched. `?` is
// the unit of every unit together.
const char* const kFoldDays = "INSERT INTO DailyAccountBalances (SessionID, AccountNo, BalanceDay, "
                              "BusinessUnitID, Debit, Credit) "
                              "SELECT SessionID, AccountNo, BalanceDay, BusinessUnitID, "
                              "SUM(Debit), SUM(Credit) FROM LedgerTotalsQueue "
                              "WHERE 1 = 1 GROUP BY SessionID, BalanceDay, BusinessUnitID, "
                              "AccountNo HAVING SUM(Debit) <> 0 OR SUM(Credit) <> 0 "
                              "ORDER BY SessionID, BalanceDay, BusinessUnitID, AccountNo "
                              "ON CONFLICT (SessionID, AccountNo, BalanceDay, BusinessUnitID) DO "
                              "UPDATE SET Debit = Debit + excluded.Debit, "
                              "Credit = Credit + excluded.Credit";
const char* const kFoldMonths =
    "INSERT INTO MonthlyBalances (SessionID, BusinessUnitID, AccountNo, BalanceMonth, Debit, "
    "Credit) "
    "SELECT SessionID, BusinessUnitID, AccountNo, BalanceMonth, SUM(Debit), SUM(Credit) FROM ("
    "SELECT SessionID, BusinessUnitID, AccountNo, BalanceDay / 100 AS BalanceMonth, Debit, Credit "
    "FROM LedgerTotalsQueue "
    "UNION ALL SELECT SessionID, ?, AccountNo, BalanceDay / 100, Debit, Credit FROM "
    "LedgerTotalsQueue) q "
    "WHERE 1 = 1 GROUP BY SessionID, BusinessUnitID, BalanceMonth, AccountNo HAVING SUM(Debit) <> "
    "0 OR SUM(Credit) <> 0 "
    "ORDER BY SessionID, BusinessUnitID, BalanceMonth, AccountNo "
    "ON CONFLICT (SessionID, BusinessUnitID, AccountNo, BalanceMonth) DO UPDATE SET Debit = Debit "
    "+ excluded.Debit, "
    "Credit = Credit + excluded.Credit";
const char* const kFoldSessions =
    "INSERT INTO SessionTotals (SessionID, BusinessUnitID, AccountNo, Debit, Credit) "
    "SELECT SessionID, BusinessUnitID, AccountNo, SUM(Debit), SUM(Credit) FROM ("
    "SELECT SessionID, BusinessUnitID, AccountNo, Debit, Credit FROM LedgerTotalsQueue "
    "UNION ALL SELECT SessionID, ?, AccountNo, Debit, Credit FROM LedgerTotalsQueue) q "
    "WHERE 1 = 1 GROUP BY SessionID, BusinessUnitID, AccountNo HAVING SUM(Debit) <> 0 OR "
    "SUM(Credit) <> 0 "
    "ORDER BY SessionID, BusinessUnitID, AccountNo "
    "ON CONFLICT (SessionID, BusinessUnitID, AccountNo) DO UPDATE SET Debit = Debit + "
    "excluded.Debit, "
    "Credit = Credit + excluded.Credit";

void foldQueue(db::Connection& connection) {
    connection.execute(QLatin1String(kFoldDays));
    connection.execute(QLatin1String(kFoldMonths), {kEveryBusinessUnit});
    connection.execute(QLatin1String(kFoldSessions), {kEveryBusinessUnit});
    connection.execute(QStringLiteral("DELETE FROM LedgerTotalsQueue"));
}

// What the commit step keeps of each SQLite connection between its commits, by the connection's
// name (new with every open): the engine's data version at its last commit (0: not known), the
// last queue row it had seen then, its commits since the last fold, and the debits and credits
// queued since then, all taken as positive and added as floating-point numbers: how far what is
// queued can move any total.
struct FoldState {
    qint64 dataVersion = 0;
    qint64 lastRow = 0;
    int commits = 0;
    double queuedMagnitude = 0;
};
std::mutex gFoldStatesLock;
std::unordered_map<QString, FoldState> gFoldStates;
std::atomic<int> gFoldQueuedLines{TotalsFoldBounds{}.queuedLines};
std::atomic<int> gFoldAfterCommits{TotalsFoldBounds{}.afterCommits};

FoldState foldState(db::Connection& connection) {
    std::lock_guard<std::mutex> lock(gFoldStatesLock);
    return gFoldStates[connection.database().connectionName()];
}

void setFoldState(db::Connection& connection, const FoldState& state) {
    std::lock_guard<std::mutex> lock(gFoldStatesLock);
    gFoldStates[connection.database().connectionName()] = state;
}

// The queue emptied inside the open transaction: which rows are this connection's is no longer
// known (the transaction may yet roll back), so its next commit folds.
void forgetFoldState(db::Connection& connection) {
    if (connection.engine() == db::Engine::SQLite)
        setFoldState(connection, FoldState{});
}

// SQLite: how far everything queued can move any total (see FoldState), when this connection
// knows it: no other connection has committed since its last commit, nor has it emptied the
// queue since. The rows after the last one seen then are the open transaction's own.
std::optional<double> knownQueuedMagnitude(db::Connection& connection) {
    if (connection.engine() != db::Engine::SQLite)
        return std::nullopt;
    const FoldState seen = foldState(connection);
    if (seen.dataVersion == 0)
        return std::nullopt;
    db::RecordSet rs = connection.query(
        QStringLiteral("SELECT (SELECT data_version FROM pragma_data_version) AS DataVersion, "
                       "TOTAL(ABS(Debit)) + TOTAL(ABS(Credit)) AS Magnitude FROM LedgerTotalsQueue "
                       "WHERE rowid > ?"),
        {seen.lastRow});
    if (rs.integer(QStringLiteral("DataVersion")) != seen.dataVersion)
        return std::nullopt;
    return seen.queuedMagnitude + rs.number(QStringLiteral("Magnitude"));
}

// SQLite, just before every commit (PostgreSQL's own deferred trigger folds there). The queue is
// folded when it holds more than the bound of lines, at the bound's commit since the last fold,
// and whenever this connection cannot tell which rows are its own (its first commit, another
// connection committed since its last one, or it emptied the queue itself meanwhile). Otherwise
// only the rows this transaction queued are looked at: a session's total they would take beyond
// what a total holds fails the commit, as the fold would, so that what stays queued always folds.
// Rows are appended in order under the write lock, so this transaction's rows are those after the
// last one seen at the connection's previous commit.
void foldWhenDue(db::Connection& connection) {
    if (connection.engine() != db::Engine::SQLite)
        return;
    db::RecordSet queue =
        connection.query(QStringLiteral("SELECT MIN(rowid) AS FirstRow, MAX(rowid) AS LastRow, "
                                        "(SELECT data_version FROM pragma_data_version) "
                                        "AS DataVersion FROM LedgerTotalsQueue"));
    const qint64 version = queue.integer(QStringLiteral("DataVersion"));
    const FoldState seen = foldState(connection);
    FoldState now{version, 0, 0, 0};
    if (!queue.isNull(QStringLiteral("LastRow"))) {
        const qint64 first = queue.integer(QStringLiteral("FirstRow"));
        const qint64 last = queue.integer(QStringLiteral("LastRow"));
        const bool due = seen.dataVersion == 0 || seen.dataVersion != version ||
                         last - first + 1 > gFoldQueuedLines.load() ||
                         seen.commits + 1 >= gFoldAfterCommits.load();
        if (due) {
            foldQueue(connection);
        } else {
            const QList<TotalBeyondItsLimit> beyond = TotalsBeyondTheirLimit(
                connection,
                QStringLiteral(
                    "SELECT DISTINCT SessionID, AccountNo FROM LedgerTotalsQueue WHERE rowid > ?"),
                {seen.lastRow});
            if (!beyond.isEmpty())
                throw db::DbError(
                    QStringLiteral(
                        "The total of the %1 on account %2 in session %3 is too large to be "
                        "stored.")
                        .arg(beyond.first().debits ? QStringLiteral("debits")
                                                   : QStringLiteral("credits"))
                        .arg(beyond.first().accountNo)
                        .arg(beyond.first().sessionId),
                    QStringLiteral("COMMIT"));
            now.lastRow = last;
            now.commits = seen.commits + 1;
            now.queuedMagnitude = knownQueuedMagnitude(connection).value_or(HUGE_VAL);
        }
    }
    setFoldState(connection, now);
}

} // namespace

void registerTotalsFold() {
    db::registerCommitStep(totalsFoldStepName(), foldWhenDue);
}

TotalsFoldBounds CurrentTotalsFoldBounds() {
    return {gFoldQueuedLines.load(), gFoldAfterCommits.load()};
}

void SetTotalsFoldBounds(const TotalsFoldBounds& bounds) {
    gFoldQueuedLines = bounds.queuedLines;
    gFoldAfterCommits = bounds.afterCommits;
}

void FoldLedgerTotals(db::Connection& connection) {
    if (connection.engine() != db::Engine::SQLite)
        return;
    forgetFoldState(connection);
    foldQueue(connection);
}

QList<TotalBeyondItsLimit> TotalsBeyondTheirLimit(db::Connection& connection, const QString& keys,
                                                  const QVariantList& params) {
    QVariantList all = params;
    all << kEveryBusinessUnit;
    // Far from the limit, known without adding up the queued parts of each key (which reads the
    // whole queue): the largest stored total of the keys and everything queued, with room to
    // spare for the floating-point sum.
    if (const std::optional<double> queued = knownQueuedMagnitude(connection)) {
        const double most =
            connection
                .scalar(
                    QStringLiteral(
                        "WITH k AS (%1) SELECT MAX(MAX(ABS(st.Debit)), MAX(ABS(st.Credit))) FROM k "
                        "INNER JOIN SessionTotals st ON st.SessionID = k.SessionID "
                        "AND st.BusinessUnitID = ? AND st.AccountNo = k.AccountNo")
                        .arg(keys),
                    all, 0)
                .toDouble();
        if (most + *queued < 0.5 * static_cast<double>(kMostTenThousandths))
            return {};
    }
    db::RecordSet rs = connection.query(
        QStringLiteral(
            "WITH k AS (%1) SELECT k.SessionID, k.AccountNo, st.Debit, st.Credit FROM k "
            "INNER JOIN SessionTotals st ON st.SessionID = k.SessionID AND st.BusinessUnitID = ? "
            "AND st.AccountNo = k.AccountNo "
            "UNION ALL SELECT k.SessionID, k.AccountNo, p.Debit, p.Credit FROM k "
            "INNER JOIN vw_LedgerTotalsPending p ON p.SessionID = k.SessionID AND p.AccountNo = "
            "k.AccountNo")
            .arg(keys),
        all);
    __extension__ typedef __int128 Wide;
    std::map<std::pair<qint64, qint64>, std::pair<Wide, Wide>> sums;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        auto& sum = sums[{rs.integer(QStringLiteral("SessionID")),
                          rs.integer(QStringLiteral("AccountNo"))}];
        sum.first += rs.integer(QStringLiteral("Debit"));
        sum.second += rs.integer(QStringLiteral("Credit"));
    }
    QList<TotalBeyondItsLimit> out;
    for (const auto& [key, sum] : sums) {
        if (sum.first > kMostTenThousandths)
            out.append({key.first, key.second, true});
        else if (sum.second > kMostTenThousandths)
            out.append({key.first, key.second, false});
    }
    return out;
}

QString TenThousandthsText(qint64 tenThousandths) {
    const quint64 magnitude = tenThousandths < 0 ? 0 - static_cast<quint64>(tenThousandths)
                                                 : static_cast<quint64>(tenThousandths);
    return QStringLiteral("%1%2.%3")
        .arg(tenThousandths < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 10000)
        .arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
}

int BalanceMonth(const QDate& date) {
    return date.year() * 100 + date.month();
}

int BalanceDay(const QDate& date) {
    return date.year() * 10000 + date.month() * 100 + date.day();
}

std::optional<qint64> TenThousandths(double amount) {
    if (!std::isfinite(amount))
        return std::nullopt;
    // The one limit of amounts, within what a total holds.
    if (!db::isStorableAmount(amount))
        return std::nullopt;
    const double stored = db::roundHalfEven(amount, 4);
    // The extended precision holds every whole number of ten-thousandths a total can hold.
    const long double scaled = static_cast<long double>(stored) * 10000.0L;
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
        // On a tie the month less its first days, as a range ending on `from` takes those days
        // themselves: a period's opening and the period then share one span of days.
        if (from.daysTo(next) < start.daysTo(from)) {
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

QString BalanceDayDate(db::Connection& connection, const QString& balanceDay) {
    const QString day = QLatin1Char('(') + balanceDay + QLatin1Char(')');
    const QString parts = day + QStringLiteral(" / 10000, ") + day +
                          QStringLiteral(" / 100 % 100, ") + day + QStringLiteral(" % 100");
    return connection.engine() == db::Engine::SQLite
               ? QStringLiteral("date(printf('%04d-%02d-%02d', ") + parts + QStringLiteral("))")
               : QStringLiteral("make_date(") + parts + QLatin1Char(')');
}

QString byAccountIndex(db::Engine engine, const QString& table) {
    if (engine != db::Engine::SQLite)
        return QString();
    return QStringLiteral(" INDEXED BY ix_%1_Account").arg(table);
}

QString dayCondition(const QString& alias, const DaySpan& span, QVariantList* params) {
    *params << BalanceDay(span.from) << BalanceDay(span.until);
    return QStringLiteral("%1.BalanceDay >= ? AND %1.BalanceDay < ?").arg(alias);
}

void RebuildMonthlyBalances(db::Connection& connection) {
    if (connection.engine() == db::Engine::PostgreSQL) {
        // No fold meanwhile, and no writer queues until the caller's transaction ends: the writers
        // that have queued already are waited for, so everything queued is committed (or this
        // transaction's own) and in the lines the rebuild reads.
        connection.execute(QStringLiteral("SELECT pg_advisory_xact_lock(7311120)"));
        connection.execute(
            QStringLiteral("LOCK TABLE LedgerTotalsQueue IN SHARE ROW EXCLUSIVE MODE"));
        // The row that folds at the commit stays, for what the transaction still writes.
        connection.execute(QStringLiteral("DELETE FROM LedgerTotalsQueue WHERE NOT Fold"));
        connection.execute(QStringLiteral("DELETE FROM LedgerTotalsLeft"));
    } else {
        // Everything queued is in the lines as well.
        forgetFoldState(connection);
        connection.execute(QStringLiteral("DELETE FROM LedgerTotalsQueue"));
    }
    for (const char* table : {"DailyAccountBalances", "MonthlyBalances", "SessionTotals"})
        connection.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // The lines are read once, into the daily totals; the others are cut from those: each unit's
    // months, every unit's months together, and the sessions from the months.
    const QString every = QString::number(kEveryBusinessUnit);
    connection.execute(QStringLiteral(
        "INSERT INTO DailyAccountBalances (SessionID, AccountNo, BalanceDay, BusinessUnitID, "
        "Debit, Credit) "
        "SELECT SessionID, AccountNo, BalanceDay, BusinessUnitID, SUM(Debit), SUM(Credit) "
        "FROM vw_LedgerTotalLines GROUP BY SessionID, AccountNo, BalanceDay, BusinessUnitID"));
    const QString months = QStringLiteral(
        "INSERT INTO MonthlyBalances (SessionID, BusinessUnitID, AccountNo, BalanceMonth, "
        "Debit, Credit) SELECT SessionID, %1, AccountNo, BalanceDay / 100, SUM(Debit), "
        "SUM(Credit) FROM DailyAccountBalances GROUP BY SessionID, %2AccountNo, "
        "BalanceDay / 100");
    connection.execute(
        months.arg(QStringLiteral("BusinessUnitID"), QStringLiteral("BusinessUnitID, ")));
    connection.execute(months.arg(every, QString()));
    connection.execute(QStringLiteral(
        "INSERT INTO SessionTotals (SessionID, BusinessUnitID, AccountNo, Debit, Credit) "
        "SELECT SessionID, BusinessUnitID, AccountNo, SUM(Debit), SUM(Credit) FROM MonthlyBalances "
        "GROUP BY SessionID, BusinessUnitID, AccountNo"));
}

QStringList CheckMonthlyBalances(db::Connection& connection) {
    // The lines are read once, cut to their days; each table is compared with them.
    const QString sql =
        QStringLiteral(
            "WITH l AS MATERIALIZED (SELECT SessionID, AccountNo, BalanceDay, BusinessUnitID, "
            "SUM(Debit) AS Debit, SUM(Credit) AS Credit FROM vw_LedgerTotalLines "
            "GROUP BY SessionID, AccountNo, BalanceDay, BusinessUnitID) ") +
        comparison(1, QStringLiteral("MonthlyBalances"), true, QStringLiteral("BalanceMonth"),
                   QStringLiteral("BalanceDay / 100")) +
        QStringLiteral(" UNION ALL ") +
        comparison(2, QStringLiteral("MonthlyBalances"), false, QStringLiteral("BalanceMonth"),
                   QStringLiteral("BalanceDay / 100")) +
        QStringLiteral(" UNION ALL ") +
        comparison(3, QStringLiteral("DailyAccountBalances"), false, QStringLiteral("BalanceDay"),
                   QStringLiteral("BalanceDay")) +
        QStringLiteral(" UNION ALL ") +
        comparison(4, QStringLiteral("SessionTotals"), true, QStringLiteral("0"),
                   QStringLiteral("0")) +
        QStringLiteral(" UNION ALL ") +
        comparison(5, QStringLiteral("SessionTotals"), false, QStringLiteral("0"),
                   QStringLiteral("0")) +
        QStringLiteral(" ORDER BY Kind, SessionID, AccountNo, BusinessUnitID, Period");
    db::RecordSet differences = connection.query(sql);
    QStringList findings;
    for (differences.moveFirst(); !differences.eof(); differences.moveNext()) {
        const qint64 kind = differences.integer(QStringLiteral("Kind"));
        const qint64 period = differences.integer(QStringLiteral("Period"));
        QString where =
            QStringLiteral("session %1").arg(differences.integer(QStringLiteral("SessionID")));
        if (kind == 2 || kind == 3 || kind == 5)
            where += QStringLiteral(", business unit %1")
                         .arg(differences.integer(QStringLiteral("BusinessUnitID")));
        where += kind == 3   ? QStringLiteral(", day %1").arg(dayText(period))
                 : kind >= 4 ? QStringLiteral(", the whole session")
                             : QStringLiteral(", month %1").arg(monthText(period));
        findings << QStringLiteral("Totals of account %1 in %2: debits %3 and credits %4 stored, "
                                   "the lines give %5 and %6")
                        .arg(differences.integer(QStringLiteral("AccountNo")))
                        .arg(where)
                        .arg(
                            TenThousandthsText(differences.integer(QStringLiteral("StoredDebit"))),
                            TenThousandthsText(differences.integer(QStringLiteral("StoredCredit"))),
                            TenThousandthsText(differences.integer(QStringLiteral("LineDebit"))),
                            TenThousandthsText(differences.integer(QStringLiteral("LineCredit"))));
    }
    return findings;
}

} // namespace ledger
