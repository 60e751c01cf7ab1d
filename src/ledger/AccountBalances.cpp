#include "ledger/AccountBalances.h"

#include "ledger/MonthlyBalances.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"

#include <algorithm>
#include <limits>

namespace ledger {

namespace {

// The session whose opening rows count when none is chosen: the earliest, by its first day.
const char* kEarliestSession =
    "(SELECT s.SessionID FROM SessionInfo s ORDER BY CASE WHEN s.SessionFrom IS NULL THEN 1 "
    "ELSE 0 END, s.SessionFrom, s.SessionID LIMIT 1)";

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

// The balances as a derived table in whole ten-thousandths: AccountNo, Opening, Debit, Credit.
db::Statement balanceUnits(const BalancePeriod& period, bool withPending) {
    db::Statement out;
    QVariantList& params = out.params;
    const bool oneSession = period.sessionId > 0;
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
        return QStringLiteral("CASE WHEN %1.BusinessUnitID = ? THEN %2 ELSE 0 END").arg(alias, amount);
    };

    // Before the period: nothing when it starts at the first line.
    const MonthsAndDays before =
        period.from.isValid() ? SplitIntoMonths(QDate(), period.from) : MonthsAndDays{};
    const QDate until = period.to.isValid() ? period.to.addDays(1) : QDate();
    const MonthsAndDays within = SplitIntoMonths(period.from, until);

    QString sql = QStringLiteral(
        "SELECT sb.AccountNo, CAST(round(COALESCE(sb.OpeningBal, 0) * 10000) AS BIGINT) AS Opening, "
        "0 AS Debit, 0 AS Credit FROM SessionBalances sb WHERE sb.SessionID = ");
    if (oneSession) {
        sql += QLatin1Char('?');
        params << period.sessionId;
    } else {
        sql += QLatin1String(kEarliestSession);
    }

    // Whole months. Without a unit the opening's months and the period's are one pass over the
    // monthly totals (their ranges never overlap); the units' totals serve a unit's period.
    const bool periodFromUnits = oneUnit && within.hasMonths();
    if (before.hasMonths() || (within.hasMonths() && !periodFromUnits)) {
        const bool both = before.hasMonths() && within.hasMonths() && !periodFromUnits;
        QString opening = QStringLiteral("0");
        QString debit = QStringLiteral("0");
        QString credit = QStringLiteral("0");
        if (both) {
            opening = QStringLiteral("SUM(CASE WHEN mb.BalanceMonth < ? THEN mb.Debit - mb.Credit ELSE 0 END)");
            debit = QStringLiteral("SUM(CASE WHEN mb.BalanceMonth >= ? THEN mb.Debit ELSE 0 END)");
            credit = QStringLiteral("SUM(CASE WHEN mb.BalanceMonth >= ? THEN mb.Credit ELSE 0 END)");
            params << before.endMonth << within.firstMonth << within.firstMonth;
        } else if (before.hasMonths()) {
            opening = QStringLiteral("SUM(mb.Debit - mb.Credit)");
        } else {
            debit = QStringLiteral("SUM(mb.Debit)");
            credit = QStringLiteral("SUM(mb.Credit)");
        }
        MonthsAndDays months = before.hasMonths() ? before : within;
        if (both)
            months.endMonth = within.endMonth;
        const QString session = sessionOf(QStringLiteral("mb"));
        sql += QStringLiteral(" UNION ALL SELECT mb.AccountNo, %1, %2, %3 FROM MonthlyBalances mb "
                              "WHERE %4%5 GROUP BY mb.AccountNo")
                   .arg(opening, debit, credit, session, monthCondition(QStringLiteral("mb"), months, &params));
    }
    if (periodFromUnits) {
        const QString session = sessionOf(QStringLiteral("ub"));
        params << period.businessUnitId;
        sql += QStringLiteral(" UNION ALL SELECT ub.AccountNo, 0, SUM(ub.Debit), SUM(ub.Credit) "
                              "FROM UnitMonthlyBalances ub WHERE %1ub.BusinessUnitID = ? AND %2 "
                              "GROUP BY ub.AccountNo")
                   .arg(session, monthCondition(QStringLiteral("ub"), within, &params));
    }

    // The days of the partial months, one span at a time.
    QList<SpanUse> uses;
    addSpans(&uses, before, true);
    addSpans(&uses, within, false);
    for (const SpanUse& use : uses) {
        if (use.opening == 0 && use.period == 0)
            continue;
        const QString opening = times(use.opening, QStringLiteral("(db.Debit - db.Credit)"));
        const QString debit = use.period == 0 ? QStringLiteral("0")
                                              : times(use.period, QStringLiteral("(%1)").arg(ofUnit(
                                                                      QStringLiteral("db"), QStringLiteral("db.Debit"))));
        const QString credit = use.period == 0 ? QStringLiteral("0")
                                               : times(use.period, QStringLiteral("(%1)").arg(ofUnit(
                                                                       QStringLiteral("db"), QStringLiteral("db.Credit"))));
        const QString session = sessionOf(QStringLiteral("db"));
        sql += QStringLiteral(" UNION ALL SELECT db.AccountNo, SUM(%1), SUM(%2), SUM(%3) "
                              "FROM DailyAccountBalances db WHERE %4%5 GROUP BY db.AccountNo")
                   .arg(opening, debit, credit, session, dayCondition(QStringLiteral("db"), use.span, &params));
    }

    // What the transaction has written and not yet added to the totals, day by day.
    if (withPending) {
        const int fromDay = period.from.isValid() ? BalanceDay(period.from) : std::numeric_limits<int>::min();
        const int untilDay = until.isValid()         ? BalanceDay(until)
                             : period.from.isValid() ? kUndatedBalanceDay
                                                     : std::numeric_limits<int>::max();
        params << fromDay;
        const QString opening = QStringLiteral("SUM(CASE WHEN p.BalanceDay < ? THEN p.Debit - p.Credit ELSE 0 END)");
        const auto periodSum = [&](const QString& column) {
            params << fromDay << untilDay;
            return QStringLiteral("SUM(CASE WHEN p.BalanceDay >= ? AND p.BalanceDay < ? THEN %1 ELSE 0 END)")
                .arg(ofUnit(QStringLiteral("p"), QStringLiteral("p.") + column));
        };
        const QString debit = periodSum(QStringLiteral("Debit"));
        const QString credit = periodSum(QStringLiteral("Credit"));
        QString session;
        if (oneSession) {
            session = QStringLiteral(" WHERE p.SessionID = ?");
            params << period.sessionId;
        }
        sql += QStringLiteral(" UNION ALL SELECT p.AccountNo, %1, %2, %3 FROM vw_LedgerTotalsPending p%4 "
                              "GROUP BY p.AccountNo")
                   .arg(opening, debit, credit, session);
    }

    out.sql = QStringLiteral("SELECT AccountNo, SUM(Opening) AS Opening, SUM(Debit) AS Debit, "
                             "SUM(Credit) AS Credit FROM (%1) Parts GROUP BY AccountNo")
                  .arg(sql);
    return out;
}

db::Statement asAmounts(const db::Statement& units) {
    return db::Statement(QStringLiteral("SELECT u.AccountNo, ROUND(u.Opening / 10000.0, 4) AS OpeningBalance, "
                                        "ROUND(u.Debit / 10000.0, 4) AS VouchersDebit, "
                                        "ROUND(u.Credit / 10000.0, 4) AS VoucherCredit FROM (%1) u")
                             .arg(units.sql),
                         units.params);
}

} // namespace

db::Statement AccountBalancesSql(const BalancePeriod& period) {
    return asAmounts(balanceUnits(period, false));
}

db::Statement AccountBalancesSql(db::Connection& connection, const BalancePeriod& period) {
    return asAmounts(balanceUnits(period, connection.inTransaction()));
}

db::RecordSet TrialBalance(db::Connection& connection, const TrialBalanceOptions& options) {
    const db::Statement balances = balanceUnits(options.period, connection.inTransaction());
    const QString opening = QStringLiteral("COALESCE(b.Opening, 0)");
    const QString debit = QStringLiteral("COALESCE(b.Debit, 0)");
    const QString credit = QStringLiteral("COALESCE(b.Credit, 0)");
    QString sql = QStringLiteral("SELECT a.AccountNo, a.AccountTitle, %1 AS OpeningBalance, "
                                 "ROUND(%2 / 10000.0, 4) AS VoucherCredit, ROUND(%3 / 10000.0, 4) AS VouchersDebit "
                                 "FROM Accounts a LEFT OUTER JOIN (%4) b ON b.AccountNo = a.AccountNo "
                                 "WHERE a.AccountNature = 'Detail'")
                      .arg(options.withOpening ? QStringLiteral("ROUND(%1 / 10000.0, 4)").arg(opening)
                                               : QStringLiteral("0"),
                           credit, debit, balances.sql);
    // Whole ten-thousandths: a closing balance is zero exactly or not at all.
    if (!options.allAccounts)
        sql += QStringLiteral(" AND %1 + %2 - %3 <> 0").arg(opening, debit, credit);
    sql += options.orderByTitle ? QStringLiteral(" ORDER BY a.AccountTitle, a.AccountNo")
                                : QStringLiteral(" ORDER BY a.AccountNo");
    return connection.query(sql, balances.params);
}

} // namespace ledger
