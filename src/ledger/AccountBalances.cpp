#include "ledger/AccountBalances.h"

#include "ledger/MonthlyBalances.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/RawRows.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QVarLengthArray>
#include <QVariant>

#include <algorithm>
#include <limits>
#include <map>
#include <vector>

namespace ledger {

namespace {

// The session whose opening rows count when none is chosen: the earliest, by its first day.
const char* kEarliestSession =
    "(SELECT s.SessionID FROM SessionInfo s ORDER BY CASE WHEN s.SessionFrom IS NULL THEN 1 "
    "ELSE 0 END, s.SessionFrom, s.SessionID LIMIT 1)";

// The first and the last month of a session's dates, when they are known.
struct SessionMonths {
    int first = 0;
    int last = 0;
    bool known = false;
};

// The days of one span and how they count: in the opening (before the period) and in the
// period's debits and credits, each with its sign or 0.
struct SpanUse {
    DaySpan span;
    int opening = 0;
    int period = 0;
};

void addSpans(QList<SpanUse>* uses, const MonthsAndDays& range, bool forOpening) {
    for (const DaySpan& s : range.days) {
        auto same = std::find_if(uses->begin(), uses->end(), [&s](const SpanUse& u) {
            return u.span.from == s.from && u.span.until == s.until;
        });
        if (same == uses->end()) {
            uses->append({s, 0, 0});
            same = uses->end() - 1;
        }
        (forOpening ? same->opening : same->period) += s.sign;
    }
}

// "<factor> * <amount>", or "0" for no factor.
QString times(int factor, const QString& amount) {
    if (factor == 0)
        return QStringLiteral("0");
    return factor == 1 ? amount : QStringLiteral("%1 * %2").arg(factor).arg(amount);
}

constexpr int kNoMonth = std::numeric_limits<int>::min();
constexpr int kAfterEveryMonth = std::numeric_limits<int>::max();

// Months of a table read with their factors: those from <= BalanceMonth < until count `opening`
// times in the opening and `period` times in the period's debits and credits.
struct MonthUse {
    int from;
    int until;
    int opening;
    int period;
};

// How a period's whole months are read from one pair of tables (the monthly totals and the
// session's totals): month ranges, and the session's totals counted `totalOpening` times in the
// opening and `totalPeriod` times in the period.
struct MonthPlan {
    QList<MonthUse> uses;
    int totalOpening = 0;
    int totalPeriod = 0;
};

int monthIndex(int month) {
    return (month / 100) * 12 + month % 100 - 1;
}

// About how many months of the session a range covers: what reading it costs.
int monthsCovered(int from, int until, const SessionMonths& session) {
    const int first = from <= session.first ? monthIndex(session.first) : monthIndex(from);
    const int end = until > session.last ? monthIndex(session.last) + 1 : monthIndex(until);
    return std::max(0, end - first);
}

// The ranges of the plan cut where any range begins or ends, each piece with the sum of the
// factors of the ranges over it; pieces that count nowhere are left out.
QList<MonthUse> merged(const QList<MonthUse>& uses) {
    QList<int> edges;
    for (const MonthUse& u : uses)
        edges << u.from << u.until;
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    QList<MonthUse> out;
    for (int i = 0; i + 1 < edges.size(); ++i) {
        MonthUse piece{edges[i], edges[i + 1], 0, 0};
        for (const MonthUse& u : uses)
            if (u.from <= piece.from && piece.until <= u.until) {
                piece.opening += u.opening;
                piece.period += u.period;
            }
        if (piece.opening == 0 && piece.period == 0)
            continue;
        if (!out.isEmpty() && out.last().until == piece.from &&
            out.last().opening == piece.opening && out.last().period == piece.period)
            out.last().until = piece.until;
        else
            out << piece;
    }
    return out;
}

int planCost(const MonthPlan& plan, const SessionMonths& session) {
    int cost = plan.totalOpening != 0 || plan.totalPeriod != 0 ? 1 : 0;
    for (const MonthUse& u : merged(plan.uses))
        cost += monthsCovered(u.from, u.until, session);
    return cost;
}

// The opening's months (those before the period): read themselves, or as the whole session less
// every month from the period's start on.
void addOpening(MonthPlan* plan, const MonthsAndDays& before, bool derived) {
    if (!before.hasMonths())
        return;
    if (!derived) {
        plan->uses << MonthUse{before.firstMonth, before.endMonth, 1, 0};
        return;
    }
    plan->totalOpening += 1;
    plan->uses << MonthUse{before.endMonth, kAfterEveryMonth, -1, 0};
}

// The period's months: read themselves, or as the whole session less the months before and after.
void addPeriod(MonthPlan* plan, const MonthsAndDays& within, bool derived) {
    if (!within.hasMonths())
        return;
    if (!derived) {
        plan->uses << MonthUse{within.firstMonth, within.endMonth, 0, 1};
        return;
    }
    plan->totalPeriod += 1;
    if (within.firstMonth > kNoMonth)
        plan->uses << MonthUse{kNoMonth, within.firstMonth, 0, -1};
    if (within.endMonth < kAfterEveryMonth)
        plan->uses << MonthUse{within.endMonth, kAfterEveryMonth, 0, -1};
}

// The cheapest way to read the opening's and the period's whole months from the tables they
// share (`together`: no unit, one pass serves both) or from two pairs of tables. Without the
// session's months known, every range is read itself.
std::pair<MonthPlan, MonthPlan> planMonths(const MonthsAndDays& before, const MonthsAndDays& within,
                                           bool together, const SessionMonths& session) {
    std::pair<MonthPlan, MonthPlan> best;
    int bestCost = -1;
    for (const bool openingDerived : {false, true}) {
        for (const bool periodDerived : {false, true}) {
            if (!session.known && (openingDerived || periodDerived))
                continue;
            MonthPlan opening;
            MonthPlan period;
            addOpening(&opening, before, openingDerived);
            addPeriod(together ? &opening : &period, within, periodDerived);
            const int cost = planCost(opening, session) + planCost(period, session);
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                best = {opening, period};
            }
        }
    }
    return best;
}

// Whether the period names its accounts (one, a list or a SELECT of them).
bool namesAccounts(const BalancePeriod& period) {
    return period.accountNo > 0 || !period.accounts.isEmpty() || !period.accountsSelect.isEmpty();
}

// " AND <alias>.AccountNo = ?" (or IN) for the period's chosen account or accounts, its values
// appended; nothing for every account.
QString accountCondition(const QString& alias, const BalancePeriod& period, QVariantList* params) {
    if (period.accountNo > 0) {
        *params << period.accountNo;
        return QStringLiteral(" AND %1.AccountNo = ?").arg(alias);
    }
    if (period.accounts.isEmpty()) {
        if (period.accountsSelect.isEmpty())
            return QString();
        return QStringLiteral(" AND %1.AccountNo IN (%2)").arg(alias, period.accountsSelect);
    }
    db::Statement in;
    in.addIn(alias + QStringLiteral(".AccountNo"), period.accounts);
    *params << in.params;
    return in.sql;
}

// The first day of a period and the day after its last as BalanceDay numbers: a period without
// From starts before every day, one without To ends after every dated day (and after the
// undated ones too when it has no From either, as SplitIntoMonths counts them).
std::pair<int, int> balanceDays(const BalancePeriod& period) {
    const QDate until = period.to.isValid() ? period.to.addDays(1) : QDate();
    const int fromDay =
        period.from.isValid() ? BalanceDay(period.from) : std::numeric_limits<int>::min();
    const int untilDay = until.isValid()         ? BalanceDay(until)
                         : period.from.isValid() ? kUndatedBalanceDay
                                                 : std::numeric_limits<int>::max();
    return {fromDay, untilDay};
}

// The balances' parts in whole ten-thousandths: a UNION ALL of rows (AccountNo, Opening, Debit,
// Credit), row by row, whose sums per account are the balances.
db::Statement balanceParts(db::Engine engine, const BalancePeriod& period,
                           const SessionMonths& session) {
    db::Statement out;
    QVariantList& params = out.params;
    const bool oneSession = period.sessionId > 0;
    // One session's days and months of the named accounts, through the index by account.
    const auto byAccount = [&](const QString& table) {
        return oneSession && namesAccounts(period) ? byAccountIndex(engine, table) : QString();
    };
    const bool oneUnit = period.businessUnitId > 0;
    const auto sessionOf = [&](const QString& alias) {
        if (!oneSession)
            return QString();
        params << period.sessionId;
        return QStringLiteral("%1.SessionID = ? AND ").arg(alias);
    };
    // A debit or a credit of the period, of the chosen unit only when there is one.
    const auto ofUnit = [&](const QString& alias, const QString& amount) {
        if (!oneUnit)
            return amount;
        params << period.businessUnitId;
        return QStringLiteral("CASE WHEN %1.BusinessUnitID = ? THEN %2 ELSE 0 END")
            .arg(alias, amount);
    };
    // The chosen account (or accounts) alone, as the last condition of a part.
    const auto ofAccount = [&](const QString& alias) {
        return accountCondition(alias, period, &params);
    };

    // Before the period: nothing when it starts at the first line.
    const MonthsAndDays before =
        period.from.isValid() ? SplitIntoMonths(QDate(), period.from) : MonthsAndDays{};
    const QDate until = period.to.isValid() ? period.to.addDays(1) : QDate();
    const MonthsAndDays within = SplitIntoMonths(period.from, until);

    QString sql =
        QStringLiteral("SELECT sb.AccountNo, CAST(round(COALESCE(sb.OpeningBal, 0) * 10000) AS "
                       "BIGINT) AS Opening, "
                       "0 AS Debit, 0 AS Credit FROM SessionBalances sb WHERE sb.SessionID = ");
    if (oneSession) {
        sql += QLatin1Char('?');
        params << period.sessionId;
    } else {
        sql += QLatin1String(kEarliestSession);
    }
    sql += ofAccount(QStringLiteral("sb"));

    // Whole months: the opening's always of every unit, the period's of the chosen unit.
    const auto [openingPlan, periodPlan] = planMonths(before, within, !oneUnit, session);
    const auto addPlan = [&](const MonthPlan& plan, bool ofOneUnit) {
        // The totals of every unit together, or of the chosen one.
        const qint64 unit = ofOneUnit ? period.businessUnitId : qint64(kEveryBusinessUnit);
        const auto amounts = [](const QString& alias, int opening, int period) {
            return QStringLiteral("%1, %2, %3")
                .arg(times(opening, QStringLiteral("(%1.Debit - %1.Credit)").arg(alias)),
                     times(period, alias + QStringLiteral(".Debit")),
                     times(period, alias + QStringLiteral(".Credit")));
        };
        if (plan.totalOpening != 0 || plan.totalPeriod != 0) {
            const QString session = sessionOf(QStringLiteral("st"));
            params << unit;
            const QString account = ofAccount(QStringLiteral("st"));
            sql += QStringLiteral(" UNION ALL SELECT st.AccountNo, %1 FROM SessionTotals st WHERE "
                                  "%2st.BusinessUnitID = ?%3")
                       .arg(amounts(QStringLiteral("st"), plan.totalOpening, plan.totalPeriod),
                            session, account);
        }
        for (const MonthUse& u : merged(plan.uses)) {
            const QString session = sessionOf(QStringLiteral("mb"));
            params << unit << u.from << u.until;
            const QString account = ofAccount(QStringLiteral("mb"));
            sql += QStringLiteral(
                       " UNION ALL SELECT mb.AccountNo, %1 FROM MonthlyBalances mb%4 WHERE %2"
                       "mb.BusinessUnitID = ? AND mb.BalanceMonth >= ? AND mb.BalanceMonth < ?%3")
                       .arg(amounts(QStringLiteral("mb"), u.opening, u.period), session, account,
                            byAccount(QStringLiteral("MonthlyBalances")));
        }
    };
    addPlan(openingPlan, false);
    addPlan(periodPlan, oneUnit);

    // The days of the partial months, one span at a time.
    QList<SpanUse> uses;
    addSpans(&uses, before, true);
    addSpans(&uses, within, false);
    for (const SpanUse& use : uses) {
        if (use.opening == 0 && use.period == 0)
            continue;
        const QString opening = times(use.opening, QStringLiteral("(db.Debit - db.Credit)"));
        const QString debit =
            use.period == 0
                ? QStringLiteral("0")
                : times(use.period, QStringLiteral("(%1)").arg(
                                        ofUnit(QStringLiteral("db"), QStringLiteral("db.Debit"))));
        const QString credit =
            use.period == 0
                ? QStringLiteral("0")
                : times(use.period, QStringLiteral("(%1)").arg(
                                        ofUnit(QStringLiteral("db"), QStringLiteral("db.Credit"))));
        // Not grouped here: grouped by account, the engine would rather read every day of the
        // session in account order than the few days of the span by their index.
        const QString session = sessionOf(QStringLiteral("db"));
        const QString days = dayCondition(QStringLiteral("db"), use.span, &params);
        const QString account = ofAccount(QStringLiteral("db"));
        sql += QStringLiteral(" UNION ALL SELECT db.AccountNo, %1, %2, %3 "
                              "FROM DailyAccountBalances db%7 WHERE %4%5%6")
                   .arg(opening, debit, credit, session, days, account,
                        byAccount(QStringLiteral("DailyAccountBalances")));
    }

    // What is queued and not yet folded into the totals, line by line. Not grouped here either:
    // grouped by account, SQLite would read the whole queue through its index by account.
    {
        const auto [fromDay, untilDay] = balanceDays(period);
        params << fromDay;
        const QString opening =
            QStringLiteral("CASE WHEN p.BalanceDay < ? THEN p.Debit - p.Credit ELSE 0 END");
        const auto periodSum = [&](const QString& column) {
            params << fromDay << untilDay;
            return QStringLiteral(
                       "CASE WHEN p.BalanceDay >= ? AND p.BalanceDay < ? THEN %1 ELSE 0 END")
                .arg(ofUnit(QStringLiteral("p"), QStringLiteral("p.") + column));
        };
        const QString debit = periodSum(QStringLiteral("Debit"));
        const QString credit = periodSum(QStringLiteral("Credit"));
        QString where = QStringLiteral(" WHERE 1 = 1");
        if (oneSession) {
            where += QStringLiteral(" AND p.SessionID = ?");
            params << period.sessionId;
        }
        where += ofAccount(QStringLiteral("p"));
        sql += QStringLiteral(
                   " UNION ALL SELECT p.AccountNo, %1, %2, %3 FROM vw_LedgerTotalsPending p%4")
                   .arg(opening, debit, credit, where);
    }

    out.sql = sql;
    return out;
}

// The months of the chosen session, when its dates are known: what the plans of the reads weigh.
SessionMonths sessionMonths(db::Connection& connection, int sessionId) {
    SessionMonths m;
    if (sessionId <= 0)
        return m;
    db::RecordSet rs = connection.query(SessionDaysRead(sessionId));
    if (rs.isEmpty())
        return m;
    const QDate from = rs.date(QStringLiteral("SessionFrom"));
    const QDate to = rs.date(QStringLiteral("SessionTo"));
    if (!from.isValid() || !to.isValid() || to < from)
        return m;
    m.first = BalanceMonth(from);
    m.last = BalanceMonth(to);
    m.known = true;
    return m;
}

// The balances as amounts to 4 decimals, summed exactly in ten-thousandths.
db::Statement balanceAmounts(db::Engine engine, const BalancePeriod& period,
                             const SessionMonths& session) {
    const db::Statement parts = balanceParts(engine, period, session);
    return db::Statement(
        QStringLiteral("SELECT u.AccountNo, ROUND(u.Opening / 10000.0, 4) AS OpeningBalance, "
                       "ROUND(u.Debit / 10000.0, 4) AS VouchersDebit, "
                       "ROUND(u.Credit / 10000.0, 4) AS VoucherCredit FROM ("
                       "SELECT AccountNo, SUM(Opening) AS Opening, SUM(Debit) AS Debit, "
                       "SUM(Credit) AS Credit FROM (%1) Parts GROUP BY AccountNo) u")
            .arg(parts.sql),
        parts.params);
}

} // namespace

db::Statement SessionDaysRead(int sessionId) {
    return db::Statement(
        QStringLiteral("SELECT SessionFrom, SessionTo FROM SessionInfo WHERE SessionID = ?"),
        {sessionId});
}

db::Statement AccountBalancesSql(db::Connection& connection, const BalancePeriod& period) {
    return balanceAmounts(connection.engine(), period, sessionMonths(connection, period.sessionId));
}

db::Statement MonthlyMovementPartsSql(db::Connection& connection, const BalancePeriod& period) {
    db::Statement parts;
    // One session's days and months of the named accounts, through the index by account.
    const auto byAccount = [&](const QString& table) {
        return period.sessionId > 0 && namesAccounts(period)
                   ? byAccountIndex(connection.engine(), table)
                   : QString();
    };
    const auto sessionOf = [&](const QString& alias) {
        if (period.sessionId <= 0)
            return QString();
        parts.params << period.sessionId;
        return QStringLiteral(" AND %1.SessionID = ?").arg(alias);
    };
    const auto unitOf = [&](const QString& alias) {
        if (period.businessUnitId <= 0)
            return QString();
        parts.params << period.businessUnitId;
        return QStringLiteral(" AND %1.BusinessUnitID = ?").arg(alias);
    };
    const QDate until = period.to.isValid() ? period.to.addDays(1) : QDate();
    const MonthsAndDays within = SplitIntoMonths(period.from, until);
    // The whole months, of the unit or of every unit together.
    QString sql = QStringLiteral("SELECT mb.AccountNo, mb.BalanceMonth, mb.Debit, mb.Credit FROM "
                                 "MonthlyBalances mb%1 WHERE mb.BalanceMonth >= ? AND "
                                 "mb.BalanceMonth < ? AND mb.BusinessUnitID = ?")
                      .arg(byAccount(QStringLiteral("MonthlyBalances")));
    parts.params << (within.hasMonths() ? within.firstMonth : 0)
                 << (within.hasMonths() ? within.endMonth : 0)
                 << (period.businessUnitId > 0 ? period.businessUnitId
                                               : qint64(kEveryBusinessUnit));
    sql += sessionOf(QStringLiteral("mb"));
    sql += accountCondition(QStringLiteral("mb"), period, &parts.params);
    // The days of the edge months, added or taken away.
    for (const DaySpan& span : within.days) {
        const QString sign = span.sign < 0 ? QStringLiteral("-") : QString();
        sql += QStringLiteral(" UNION ALL SELECT db.AccountNo, db.BalanceDay / 100, %1db.Debit, "
                              "%1db.Credit FROM DailyAccountBalances db%2 WHERE ")
                   .arg(sign, byAccount(QStringLiteral("DailyAccountBalances")));
        sql += dayCondition(QStringLiteral("db"), span, &parts.params);
        sql += sessionOf(QStringLiteral("db"));
        sql += unitOf(QStringLiteral("db"));
        sql += accountCondition(QStringLiteral("db"), period, &parts.params);
    }
    // What is queued, day by day.
    const auto [fromDay, untilDay] = balanceDays(period);
    sql += QStringLiteral(" UNION ALL SELECT p.AccountNo, p.BalanceDay / 100, p.Debit, p.Credit "
                          "FROM vw_LedgerTotalsPending p WHERE p.BalanceDay >= ? AND "
                          "p.BalanceDay < ?");
    parts.params << fromDay << untilDay;
    sql += sessionOf(QStringLiteral("p"));
    sql += unitOf(QStringLiteral("p"));
    sql += accountCondition(QStringLiteral("p"), period, &parts.params);
    parts.sql = sql;
    return parts;
}

db::Statement MonthlyMovementsSql(db::Connection& connection, const BalancePeriod& period) {
    const db::Statement parts = MonthlyMovementPartsSql(connection, period);
    return db::Statement(
        QStringLiteral("SELECT m.AccountNo, m.BalanceMonth, SUM(m.Debit) AS Debit, SUM(m.Credit) "
                       "AS Credit FROM (%1) m GROUP BY m.AccountNo, m.BalanceMonth HAVING "
                       "SUM(m.Debit) <> 0 OR SUM(m.Credit) <> 0")
            .arg(parts.sql),
        parts.params);
}

db::Statement PeriodMovementSql(db::Connection& connection, const BalancePeriod& period) {
    const db::Statement parts = MonthlyMovementPartsSql(connection, period);
    return db::Statement(
        QStringLiteral("(SELECT COALESCE(SUM(pm.Debit - pm.Credit), 0) FROM (%1) pm)")
            .arg(parts.sql),
        parts.params);
}

db::Statement PeriodMovementQuery(db::Connection& connection, const BalancePeriod& period) {
    const db::Statement movement = PeriodMovementSql(connection, period);
    return db::Statement(QStringLiteral("SELECT ") + movement.sql, movement.params);
}

double PeriodMovement(db::Connection& connection, const BalancePeriod& period) {
    const db::Statement movement = PeriodMovementQuery(connection, period);
    const QVariant tenThousandths = connection.scalar(movement.sql, movement.params, 0);
    return static_cast<double>(tenThousandths.toLongLong()) / 10000.0;
}

db::Statement LastMovementDaysSql(db::Connection& connection, const BalancePeriod& period) {
    db::Statement parts;
    QString sql;
    const auto [fromDay, untilDay] = balanceDays(period);
    for (const char* table : {"DailyAccountBalances", "vw_LedgerTotalsPending"}) {
        if (!sql.isEmpty())
            sql += QStringLiteral(" UNION ALL ");
        // Every dated day of the period (without To, up to the last dated one).
        const QString name = QLatin1String(table);
        const bool byAccount =
            name == u"DailyAccountBalances" && period.sessionId > 0 && namesAccounts(period);
        sql += QStringLiteral("SELECT t.AccountNo, t.BalanceDay, t.Debit, t.Credit FROM %1 t%2 "
                              "WHERE t.BalanceDay >= ? AND t.BalanceDay < ?")
                   .arg(name, byAccount ? byAccountIndex(connection.engine(), name) : QString());
        parts.params << fromDay << std::min(untilDay, kUndatedBalanceDay);
        if (period.sessionId > 0) {
            sql += QStringLiteral(" AND t.SessionID = ?");
            parts.params << period.sessionId;
        }
        if (period.businessUnitId > 0) {
            sql += QStringLiteral(" AND t.BusinessUnitID = ?");
            parts.params << period.businessUnitId;
        }
        sql += accountCondition(QStringLiteral("t"), period, &parts.params);
    }
    // A day counts when its totals and what is queued for it leave a debit or a credit.
    return db::Statement(
        QStringLiteral("SELECT d.AccountNo, %1 AS LastDay FROM (SELECT m.AccountNo, "
                       "MAX(m.BalanceDay) AS BalanceDay FROM (SELECT u.AccountNo, u.BalanceDay "
                       "FROM (%2) u GROUP BY u.AccountNo, u.BalanceDay HAVING SUM(u.Debit) <> 0 "
                       "OR SUM(u.Credit) <> 0) m GROUP BY m.AccountNo) d")
            .arg(BalanceDayDate(connection, QStringLiteral("d.BalanceDay")), sql),
        parts.params);
}

namespace {

// The Detail accounts a list covers, as a condition on the chart (alias a).
db::Statement inList(const TrialBalanceOptions& options) {
    db::Statement s(QStringLiteral("1 = 1"));
    if (options.accounts.group > 0)
        s.add(QStringLiteral(" AND a.ParentAccount = ?"), {options.accounts.group});
    if (!options.accounts.types.isEmpty()) {
        QVariantList types;
        for (const QString& type : options.accounts.types)
            types << type;
        s.addIn(QStringLiteral("a.AccountType"), types);
    }
    return s;
}

bool coversEveryAccount(const TrialBalanceOptions& options) {
    return options.accounts.group <= 0 && options.accounts.types.isEmpty();
}

// The chart's order of a list, as an ORDER BY or a window's order; empty for the order read.
QString chartOrder(db::Connection& connection, TrialBalanceOptions::Order order) {
    using Order = TrialBalanceOptions::Order;
    switch (order) {
    case Order::ByNumber:
        return QStringLiteral("a.AccountNo");
    case Order::ByTitle:
        return QStringLiteral("%1, a.AccountNo")
            .arg(db::Dialect(connection).caseBlindKey(QStringLiteral("a.AccountTitle")));
    case Order::ByTypeThenNumber:
        return QStringLiteral("a.AccountType DESC, a.AccountNo");
    case Order::AsRead:
        break;
    }
    return QString();
}

// The one read of the chart for several lists: a few thousand rows either way, where grouping
// the parts inside a join would cost SQLite most of the time, and each read of them a round trip
// and the rows' own cost. The first list's order is the read's; a list of another order than the
// account number is put in the order the engine gives it (a window's row number), so that titles
// and types compare as they do in the engine.
struct ChartRead {
    db::Statement statement;
    // Per list, the column that says whether an account is in it (-1: every account read is).
    QList<int> memberColumn;
    // The column of each order's row numbers (order -> column).
    QHash<int, int> rankOf;
    int columns = 5;
};

ChartRead chartRead(db::Connection& connection, const QList<TrialBalanceOptions>& lists) {
    using Order = TrialBalanceOptions::Order;
    ChartRead read;
    bool parent = false;
    bool everyAccount = false;
    for (const TrialBalanceOptions& options : lists) {
        parent = parent || options.extraColumns.contains(QStringLiteral("ParentAccountTitle"));
        everyAccount = everyAccount || coversEveryAccount(options);
    }
    // Columns: 0 AccountNo, 1 AccountTitle, 2 AccountType, 3 ParentAccount, 4 the parent's
    // title, then per list whether an account is in it (where it does not cover every one),
    // then the row numbers of the orders the read does not give.
    db::Statement& chart = read.statement;
    chart = db::Statement(
        QStringLiteral("SELECT a.AccountNo, a.AccountTitle, a.AccountType, "
                       "a.ParentAccount, %1")
            .arg(parent ? QStringLiteral("COALESCE(p.AccountTitle, '')") : QStringLiteral("''")));
    int& column = read.columns;
    for (const TrialBalanceOptions& options : lists) {
        if (lists.size() == 1 || coversEveryAccount(options)) {
            read.memberColumn << -1;
            continue;
        }
        chart.add(QStringLiteral(", CASE WHEN "));
        chart.add(inList(options));
        chart.add(QStringLiteral(" THEN 1 ELSE 0 END"));
        read.memberColumn << column++;
    }
    // The row numbers of the orders the read does not give, one per order.
    const Order readOrder = lists.first().order;
    for (const TrialBalanceOptions& options : lists) {
        const Order o = options.order;
        if (o == readOrder || o == Order::AsRead || o == Order::ByNumber ||
            read.rankOf.contains(static_cast<int>(o)))
            continue;
        chart.add(
            QStringLiteral(", ROW_NUMBER() OVER (ORDER BY %1)").arg(chartOrder(connection, o)));
        read.rankOf.insert(static_cast<int>(o), column++);
    }
    chart.add(QStringLiteral(" FROM Accounts a"));
    // An account whose parent row is missing is listed all the same.
    if (parent)
        chart.add(QStringLiteral(" LEFT OUTER JOIN Accounts p ON p.AccountNo = a.ParentAccount"));
    chart.add(QStringLiteral(" WHERE a.AccountNature = 'Detail'"));
    if (!everyAccount) {
        chart.add(QStringLiteral(" AND ("));
        for (qsizetype i = 0; i < lists.size(); ++i) {
            if (i > 0)
                chart.add(QStringLiteral(" OR "));
            chart.add(QStringLiteral("("));
            chart.add(inList(lists[i]));
            chart.add(QStringLiteral(")"));
        }
        chart.add(QStringLiteral(")"));
    }
    if (const QString order = chartOrder(connection, readOrder); !order.isEmpty())
        chart.add(QStringLiteral(" ORDER BY ") + order);
    return read;
}

struct Account {
    qint64 number;
    QVariant title;
    QVariant columns[3];                // AccountType, ParentAccount, the parent's title
    QVarLengthArray<qint64, 8> flags{}; // per column from 5 on
};

// The chart's rows as accounts. A type and a parent's title come again and again over thousands
// of accounts: each is made a value once, and the accounts share it.
class ChartAccounts {
public:
    explicit ChartAccounts(int columns) : columns_(columns) {}

    void add(const db::RawRow& row) {
        Account a{row.integer(0), row.value(1), {shared(row, 2), row.value(3), shared(row, 4)}};
        for (int i = 5; i < columns_; ++i)
            a.flags.append(row.integer(i));
        accounts.push_back(std::move(a));
    }

    std::vector<Account> accounts;

private:
    QVariant shared(const db::RawRow& row, int i) {
        if (row.kind(i) != db::RawKind::Text)
            return row.value(i);
        const QByteArrayView text = row.utf8(i);
        const QByteArray key = QByteArray::fromRawData(text.data(), text.size());
        if (const auto found = texts_.constFind(key); found != texts_.cend())
            return *found;
        const QVariant value = row.value(i);
        texts_.insert(QByteArray(text.data(), text.size()), value);
        return value;
    }

    int columns_;
    QHash<QByteArray, QVariant> texts_;
};

// The lists' charts (`accounts`, as `read` read them) in their orders with the sums beside them
// (`sums[i]`, the period's of list i).
QList<db::RecordSet> listedBalances(const QList<TrialBalanceOptions>& lists, const ChartRead& read,
                                    const std::vector<Account>& accounts,
                                    const QList<const QHash<qint64, QVector<qint64>>*>& sums) {
    using Listed = TrialBalanceOptions::Listed;
    using Order = TrialBalanceOptions::Order;
    const Order readOrder = lists.first().order;
    const QList<int>& memberColumn = read.memberColumn;
    const QHash<int, int>& rankOf = read.rankOf;
    static const QVector<qint64> kNone(3, 0);
    QList<db::RecordSet> out;
    for (qsizetype l = 0; l < lists.size(); ++l) {
        const TrialBalanceOptions& options = lists[l];
        QStringList names = {QStringLiteral("AccountNo"), QStringLiteral("AccountTitle"),
                             QStringLiteral("OpeningBalance"), QStringLiteral("VoucherCredit"),
                             QStringLiteral("VouchersDebit")};
        QList<int> extra; // 0 AccountType, 1 ParentAccount, 2 the parent's title
        for (const QString& c : options.extraColumns) {
            const int at = c == u"AccountType"          ? 0
                           : c == u"ParentAccount"      ? 1
                           : c == u"ParentAccountTitle" ? 2
                                                        : -1;
            if (at < 0)
                continue;
            extra << at;
            names << c;
        }
        std::vector<const Account*> listed;
        for (const Account& a : accounts)
            if (memberColumn[l] < 0 || a.flags[memberColumn[l] - 5] != 0)
                listed.push_back(&a);
        if (options.order == Order::ByNumber && readOrder != Order::ByNumber)
            std::stable_sort(listed.begin(), listed.end(), [](const Account* x, const Account* y) {
                return x->number < y->number;
            });
        else if (const auto rank = rankOf.constFind(static_cast<int>(options.order));
                 rank != rankOf.cend()) {
            const int at = *rank - 5;
            std::stable_sort(
                listed.begin(), listed.end(),
                [at](const Account* x, const Account* y) { return x->flags[at] < y->flags[at]; });
        }
        QVector<QVariant> cells;
        cells.reserve(static_cast<qsizetype>(listed.size()) * names.size());
        for (const Account* a : listed) {
            const auto found = sums[l]->constFind(a->number);
            const QVector<qint64>& s = found == sums[l]->cend() ? kNone : *found;
            // Whole ten-thousandths: a balance is zero exactly or not at all.
            switch (options.listed) {
            case Listed::All:
                break;
            case Listed::NonZeroClosing:
                if (s[0] + s[1] - s[2] == 0)
                    continue;
                break;
            case Listed::NonZeroMovements:
                if (s[1] - s[2] == 0)
                    continue;
                break;
            case Listed::NonZeroOpening:
                if (s[0] == 0)
                    continue;
                break;
            }
            cells << QVariant(a->number) << a->title
                  << QVariant(options.withOpening ? static_cast<double>(s[0]) / 10000.0 : 0.0)
                  << QVariant(static_cast<double>(s[2]) / 10000.0)
                  << QVariant(static_cast<double>(s[1]) / 10000.0);
            for (int e : extra)
                cells << a->columns[e];
        }
        out << db::RecordSet::fromRows(names, std::move(cells));
    }
    return out;
}

} // namespace

db::RecordSet TrialBalance(db::Connection& connection, const TrialBalanceOptions& options) {
    return TrialBalances(connection, {options}).first();
}

namespace {

// The period's debits and credits of one unit (0: of every unit), per account, as the sums of
// sumByKey (debit, credit, and a third value of 0, the balances' count of values); the opening is
// not read.
db::Statement unitMovementsSql(db::Connection& connection, const BalancePeriod& period,
                               qint64 unit) {
    BalancePeriod p = period;
    p.businessUnitId = unit;
    const db::Statement parts = MonthlyMovementPartsSql(connection, p);
    return db::Statement(
        QStringLiteral("SELECT mm.AccountNo, mm.Debit, mm.Credit, 0 FROM (%1) mm").arg(parts.sql),
        parts.params);
}

// The lists of TrialBalances, and the sums of `alsoSums` (as sumByKey gives them, three values)
// read with them into `alsoRead`.
QList<db::RecordSet> balancesWith(db::Connection& connection,
                                  const QList<TrialBalanceOptions>& lists,
                                  const QList<db::Statement>& alsoSums,
                                  QList<QHash<qint64, QVector<qint64>>>* alsoRead) {
    if (lists.isEmpty())
        return {};
    const auto same = [](const BalancePeriod& a, const BalancePeriod& b) {
        return a.sessionId == b.sessionId && a.from == b.from && a.to == b.to &&
               a.businessUnitId == b.businessUnitId && a.accountNo == b.accountNo &&
               a.accounts == b.accounts && a.accountsSelect == b.accountsSelect;
    };
    // The balances of each period once, the chart once for every list, all in one read.
    QList<BalancePeriod> periods;
    QList<db::Statement> parts;
    QList<qsizetype> periodOf;
    for (const TrialBalanceOptions& options : lists) {
        const auto found = std::find_if(periods.cbegin(), periods.cend(),
                                        [&](const auto& p) { return same(p, options.period); });
        if (found != periods.cend()) {
            periodOf << (found - periods.cbegin());
            continue;
        }
        periodOf << periods.size();
        periods << options.period;
        parts << balanceParts(connection.engine(), options.period,
                              sessionMonths(connection, options.period.sessionId));
    }
    const qsizetype ownSums = parts.size();
    parts << alsoSums;
    const ChartRead read = chartRead(connection, lists);
    ChartAccounts chart(read.columns);
    const QList<QHash<qint64, QVector<qint64>>> sums = db::sumsByKeyWith(
        connection, parts, 3, read.statement, [&](const db::RawRow& row) { chart.add(row); });
    const std::vector<Account>& accounts = chart.accounts;
    if (alsoRead)
        *alsoRead = sums.mid(ownSums);
    QList<const QHash<qint64, QVector<qint64>>*> sumsOf;
    for (const qsizetype p : periodOf)
        sumsOf << &sums[p];
    return listedBalances(lists, read, accounts, sumsOf);
}

} // namespace

QList<db::RecordSet> TrialBalances(db::Connection& connection,
                                   const QList<TrialBalanceOptions>& lists) {
    return balancesWith(connection, lists, {}, nullptr);
}

QList<db::RecordSet> TrialBalancesAndMovements(db::Connection& connection,
                                               const QList<TrialBalanceOptions>& lists,
                                               const BalancePeriod& movementsPeriod,
                                               QList<UnitMovement>* movements) {
    if (movementsPeriod.businessUnitId <= 0) {
        *movements = MovementsByUnit(connection, movementsPeriod);
        return TrialBalances(connection, lists);
    }
    QList<QHash<qint64, QVector<qint64>>> read;
    QList<db::RecordSet> out = balancesWith(
        connection, lists,
        {unitMovementsSql(connection, movementsPeriod, movementsPeriod.businessUnitId)}, &read);
    const QHash<qint64, QVector<qint64>>& ofUnit = read.first();
    movements->clear();
    for (auto it = ofUnit.cbegin(); it != ofUnit.cend(); ++it)
        if (it.value()[0] != 0 || it.value()[1] != 0)
            movements->append(
                {it.key(), movementsPeriod.businessUnitId, it.value()[0], it.value()[1]});
    std::sort(
        movements->begin(), movements->end(),
        [](const UnitMovement& a, const UnitMovement& b) { return a.accountNo < b.accountNo; });
    return out;
}

QList<UnitMovement> MovementsByUnit(db::Connection& connection, const BalancePeriod& period) {
    // The period's debits and credits of one unit (0: of every unit), per account; the opening
    // is not read.
    const auto ofUnit = [&](qint64 unit) {
        return db::sumByKey(connection, unitMovementsSql(connection, period, unit), 3);
    };
    QList<qint64> units;
    if (period.businessUnitId > 0) {
        units << period.businessUnitId;
    } else {
        db::Statement s(QStringLiteral(
            "SELECT DISTINCT BusinessUnitID FROM (SELECT BusinessUnitID FROM SessionTotals "
            "WHERE BusinessUnitID > 0"));
        if (period.sessionId > 0)
            s.add(QStringLiteral(" AND SessionID = ?"), {period.sessionId});
        s.add(QStringLiteral(
            " UNION SELECT BusinessUnitID FROM vw_LedgerTotalsPending WHERE BusinessUnitID > 0) u "
            "ORDER BY BusinessUnitID"));
        db::readRaw(connection, s, [&](const db::RawRow& row) { units << row.integer(0); });
    }
    std::map<std::pair<qint64, qint64>, std::pair<qint64, qint64>>
        byUnit; // (unit, account) -> debit, credit
    QHash<qint64, std::pair<qint64, qint64>> ofNamedUnits;
    for (qint64 unit : units) {
        const QHash<qint64, QVector<qint64>> sums = ofUnit(unit);
        for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
            byUnit[{unit, it.key()}] = {it.value()[0], it.value()[1]};
            auto& named = ofNamedUnits[it.key()];
            named.first += it.value()[0];
            named.second += it.value()[1];
        }
    }
    // Without a unit: what every unit together holds beyond the units named.
    if (period.businessUnitId <= 0) {
        const QHash<qint64, QVector<qint64>> every = ofUnit(0);
        for (auto it = every.cbegin(); it != every.cend(); ++it) {
            const auto named = ofNamedUnits.value(it.key());
            byUnit[{0, it.key()}] = {it.value()[0] - named.first, it.value()[1] - named.second};
        }
    }
    QList<UnitMovement> out;
    for (const auto& [key, amounts] : byUnit)
        if (amounts.first != 0 || amounts.second != 0)
            out.append({key.second, key.first, amounts.first, amounts.second});
    return out;
}

double GetAccountBalanceOverAll(db::Connection& connection, qint64 accountNo, const QDate& date) {
    // Nothing of the period itself: it ends the day before it starts.
    BalancePeriod whole;
    whole.from = date;
    whole.to = date.isValid() ? date.addDays(-1) : date;
    whole.accountNo = accountNo;
    const db::Statement balances = AccountBalancesSql(connection, whole);
    const QVariant v = connection.scalar(
        QStringLiteral("SELECT b.OpeningBalance FROM (%1) b").arg(balances.sql), balances.params);
    return v.isNull() ? 0.0 : db::roundHalfEven(v.toDouble(), 4);
}

} // namespace ledger
