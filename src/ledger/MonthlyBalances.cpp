#include "ledger/MonthlyBalances.h"
#include "ledger/Registration.h"

#include "platform/db/Connection.h"
#include "platform/db/RawRows.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <QSqlDatabase>
#include <QVector>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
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
    // The lines are read once, summed to their days; every total is worked out from those sums
    // and compared with the stored one, what is queued counting with it. SQLite sums the lines in
    // memory, where grouping them in one statement cost it most of the check. Each table's (or
    // view's) rows summed by session, account, unit and its period column:
    const auto summed = [&](const char* table, const char* period) {
        return db::sumByKeys(
            connection,
            db::Statement(QStringLiteral("SELECT SessionID, AccountNo, BusinessUnitID, %2, Debit, "
                                         "Credit FROM %1")
                              .arg(QLatin1String(table), QLatin1String(period))),
            4, 2);
    };
    using Sums = QHash<db::SumKey, QVector<qint64>>;
    const Sums days = summed("vw_LedgerTotalLines", "BalanceDay");
    const Sums pending = summed("vw_LedgerTotalsPending", "BalanceDay");
    const Sums monthly = summed("MonthlyBalances", "BalanceMonth");
    const Sums daily = summed("DailyAccountBalances", "BalanceDay");
    const Sums sessions = summed("SessionTotals", "0");

    // The five comparisons, in the order of their findings: the months of every unit and of each
    // unit, the days, the sessions of every unit and of each unit. Each takes the day sums (of
    // the lines or of the queue) to its key, and those rows of its table that hold such units.
    struct Comparison {
        bool everyUnit;
        int period; // 0 the whole session, 1 the month, 2 the day
        const Sums* stored;
        bool storedOfEveryUnit; // the stored rows of every unit, or those of each
    };
    const Comparison comparisons[] = {
        {true, 1, &monthly, true},  {false, 1, &monthly, false},  {false, 2, &daily, false},
        {true, 0, &sessions, true}, {false, 0, &sessions, false},
    };
    struct Finding {
        int kind;
        db::SumKey key; // session, account, unit, period
        qint64 lineDebit, lineCredit, storedDebit, storedCredit;
    };
    QList<Finding> found;
    for (int i = 0; i < 5; ++i) {
        const Comparison& c = comparisons[i];
        // [line debit, line credit, stored debit, stored credit] per key
        QHash<db::SumKey, std::array<qint64, 4>> totals;
        totals.reserve(days.size());
        const auto add = [&](const db::SumKey& key, const QVector<qint64>& sums, int side) {
            std::array<qint64, 4>& t = totals[key];
            for (int v = 0; v < 2; ++v)
                if (__builtin_add_overflow(t[side + v], sums.at(v), &t[side + v]))
                    throw db::DbError(QStringLiteral("A sum is too large for a whole number."),
                                      QStringLiteral("the ledger's totals check"));
        };
        const auto cut = [&](const db::SumKey& day) {
            db::SumKey key = day;
            if (c.everyUnit)
                key.parts[2] = kEveryBusinessUnit;
            key.parts[3] = c.period == 2 ? day.parts[3] : c.period == 1 ? day.parts[3] / 100 : 0;
            return key;
        };
        for (auto it = days.cbegin(); it != days.cend(); ++it)
            add(cut(it.key()), it.value(), 0);
        for (auto it = pending.cbegin(); it != pending.cend(); ++it)
            add(cut(it.key()), it.value(), 2);
        for (auto it = c.stored->cbegin(); it != c.stored->cend(); ++it)
            if (c.stored == &daily ||
                (it.key().parts[2] == kEveryBusinessUnit) == c.storedOfEveryUnit)
                add(it.key(), it.value(), 2);
        for (auto it = totals.cbegin(); it != totals.cend(); ++it) {
            const std::array<qint64, 4>& t = it.value();
            if (t[0] != t[2] || t[1] != t[3])
                found.append({i + 1, it.key(), t[0], t[1], t[2], t[3]});
        }
    }
    std::sort(found.begin(), found.end(), [](const Finding& a, const Finding& b) {
        return std::tie(a.kind, a.key) < std::tie(b.kind, b.key);
    });
    QStringList findings;
    for (const Finding& f : found) {
        QString where = QStringLiteral("session %1").arg(f.key.parts.at(0));
        if (f.kind == 2 || f.kind == 3 || f.kind == 5)
            where += QStringLiteral(", business unit %1").arg(f.key.parts.at(2));
        where += f.kind == 3   ? QStringLiteral(", day %1").arg(dayText(f.key.parts.at(3)))
                 : f.kind >= 4 ? QStringLiteral(", the whole session")
                               : QStringLiteral(", month %1").arg(monthText(f.key.parts.at(3)));
        findings << QStringLiteral("Totals of account %1 in %2: debits %3 and credits %4 stored, "
                                   "the lines give %5 and %6")
                        .arg(f.key.parts.at(1))
                        .arg(where)
                        .arg(TenThousandthsText(f.storedDebit), TenThousandthsText(f.storedCredit),
                             TenThousandthsText(f.lineDebit), TenThousandthsText(f.lineCredit));
    }
    return findings;
}

} // namespace ledger
