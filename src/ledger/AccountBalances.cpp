#include "ledger/AccountBalances.h"

#include "ledger/LedgerSql.h"
#include "ledger/MonthlyBalances.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"

#include <algorithm>

namespace ledger {

namespace {

// The session whose opening rows count when none is chosen: the earliest, by its first day.
const char* kEarliestSession =
    "(SELECT s.SessionID FROM SessionInfo s ORDER BY CASE WHEN s.SessionFrom IS NULL THEN 1 "
    "ELSE 0 END, s.SessionFrom, s.SessionID LIMIT 1)";

// Lines of one day span and how they count: in the opening (before the period) and in the
// period's debits and credits, each with its sign or 0.
struct SpanUse {
    DaySpan span;
    int opening = 0;
    int period = 0;
};

void addSpans(QList<SpanUse>* uses, const MonthsAndLines& range, bool forOpening) {
    for (const DaySpan& s : range.lines) {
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

} // namespace

db::Statement AccountBalancesSql(const BalancePeriod& period) {
    db::Statement out;
    QVariantList& params = out.params;
    const bool oneSession = period.sessionId > 0;
    const bool oneUnit = period.businessUnitId > 0;
    const bool oneAccount = period.accountNo > 0;

    // Before the period: nothing when it starts at the first line.
    const MonthsAndLines before =
        period.from.isValid() ? SplitIntoMonths(QDate(), period.from) : MonthsAndLines{};
    const MonthsAndLines within =
        SplitIntoMonths(period.from, period.to.isValid() ? period.to.addDays(1) : QDate());

    QString sql = QStringLiteral(
        "SELECT sb.AccountNo, COALESCE(sb.OpeningBal, 0) AS Opening, 0 AS Debit, 0 AS Credit "
        "FROM SessionBalances sb WHERE sb.SessionID = ");
    if (oneSession) {
        sql += QLatin1Char('?');
        params << period.sessionId;
    } else {
        sql += QLatin1String(kEarliestSession);
    }
    if (oneAccount) {
        sql += QStringLiteral(" AND sb.AccountNo = ?");
        params << period.accountNo;
    }

    // Whole months from the totals.
    if (before.hasMonths() || within.hasMonths()) {
        QVariantList selected;
        const auto periodCase = [&](const QString& column) {
            if (!within.hasMonths())
                return QStringLiteral("0");
            QString c = QStringLiteral("CASE WHEN ") + monthCondition(QStringLiteral("mb"), within, &selected);
            if (oneUnit) {
                c += QStringLiteral(" AND mb.BusinessUnitID = ?");
                selected << period.businessUnitId;
            }
            return c + QStringLiteral(" THEN mb.%1 ELSE 0 END").arg(column);
        };
        QString opening = QStringLiteral("0");
        if (before.hasMonths())
            opening = QStringLiteral("CASE WHEN %1 THEN mb.Debit - mb.Credit ELSE 0 END")
                          .arg(monthCondition(QStringLiteral("mb"), before, &selected));
        const QString debit = periodCase(QStringLiteral("Debit"));
        const QString credit = periodCase(QStringLiteral("Credit"));

        QVariantList filtered;
        QString where;
        if (oneSession) {
            where = QStringLiteral("mb.SessionID = ? AND ");
            filtered << period.sessionId;
        }
        QStringList wanted;
        if (before.hasMonths())
            wanted << monthCondition(QStringLiteral("mb"), before, &filtered);
        if (within.hasMonths())
            wanted << monthCondition(QStringLiteral("mb"), within, &filtered);
        where += QStringLiteral("((%1))").arg(wanted.join(QStringLiteral(") OR (")));
        if (oneAccount) {
            where += QStringLiteral(" AND mb.AccountNo = ?");
            filtered << period.accountNo;
        }
        params << selected << filtered;
        sql += QStringLiteral(" UNION ALL SELECT mb.AccountNo, SUM(%1), SUM(%2), SUM(%3) "
                              "FROM MonthlyBalances mb WHERE %4 GROUP BY mb.AccountNo")
                   .arg(opening, debit, credit, where);
    }

    // The lines of the partial months, one day span at a time.
    QList<SpanUse> uses;
    addSpans(&uses, before, true);
    addSpans(&uses, within, false);
    const QString signedAmount = signedAmountSql(QStringLiteral("d"));
    for (const SpanUse& use : uses) {
        const auto periodPart = [&](const QString& amount) {
            if (use.period == 0)
                return QStringLiteral("0");
            QString factor = QString::number(use.period);
            if (oneUnit) {
                factor = QStringLiteral("(CASE WHEN v.BusinessUnitID = ? THEN %1 ELSE 0 END)").arg(factor);
                params << period.businessUnitId;
            }
            return QStringLiteral("%1 * %2").arg(factor, amount);
        };
        const QString opening = use.opening == 0
                                    ? QStringLiteral("0")
                                    : QStringLiteral("%1 * %2").arg(use.opening).arg(signedAmount);
        const QString debit = periodPart(sideAmountSql(QStringLiteral("d"), QStringLiteral("Dr")));
        const QString credit = periodPart(sideAmountSql(QStringLiteral("d"), QStringLiteral("Cr")));
        QString where = QStringLiteral("v.VoucherDate >= ? AND v.VoucherDate < ?");
        if (oneSession) {
            where = QStringLiteral("v.SessionID = ? AND ") + where;
            params << period.sessionId;
        }
        params << use.span.from << use.span.until;
        if (oneAccount) {
            where += QStringLiteral(" AND d.AccountNo = ?");
            params << period.accountNo;
        }
        sql += QStringLiteral(" UNION ALL SELECT d.AccountNo, %1, %2, %3 FROM Voucher v "
                              "INNER JOIN VoucherDetails d ON d.VoucherID = v.VoucherID WHERE %4")
                   .arg(opening, debit, credit, where);
    }

    out.sql = QStringLiteral("SELECT AccountNo, SUM(Opening) AS OpeningBalance, "
                             "SUM(Debit) AS VouchersDebit, SUM(Credit) AS VoucherCredit "
                             "FROM (%1) Parts GROUP BY AccountNo")
                  .arg(sql);
    return out;
}

db::RecordSet TrialBalance(db::Connection& connection, const TrialBalanceOptions& options) {
    const db::Statement balances = AccountBalancesSql(options.period);
    const QString opening = QStringLiteral("COALESCE(b.OpeningBalance, 0)");
    const QString debit = QStringLiteral("COALESCE(b.VouchersDebit, 0)");
    const QString credit = QStringLiteral("COALESCE(b.VoucherCredit, 0)");
    QString sql = QStringLiteral("SELECT a.AccountNo, a.AccountTitle, %1 AS OpeningBalance, "
                                 "ROUND(%2, 4) AS VoucherCredit, ROUND(%3, 4) AS VouchersDebit "
                                 "FROM Accounts a LEFT OUTER JOIN (%4) b ON b.AccountNo = a.AccountNo "
                                 "WHERE a.AccountNature = 'Detail'")
                      .arg(options.withOpening ? QStringLiteral("ROUND(%1, 4)").arg(opening)
                                               : QStringLiteral("0"),
                           credit, debit, balances.sql);
    // Sums of amounts kept as binary fractions may miss 0 by noise far below the 4 decimals.
    if (!options.allAccounts)
        sql += QStringLiteral(" AND ROUND(%1 + %2 - %3, 4) <> 0").arg(opening, debit, credit);
    sql += options.orderByTitle ? QStringLiteral(" ORDER BY a.AccountTitle, a.AccountNo")
                                : QStringLiteral(" ORDER BY a.AccountNo");
    return connection.query(sql, balances.params);
}

double GetAccountBalanceOverAll(db::Connection& connection, qint64 accountNo, const QDate& date) {
    // Nothing of the period itself: it ends the day before it starts.
    BalancePeriod whole;
    whole.from = date;
    whole.to = date.isValid() ? date.addDays(-1) : date;
    whole.accountNo = accountNo;
    const db::Statement balances = AccountBalancesSql(whole);
    const QVariant v = connection.scalar(
        QStringLiteral("SELECT b.OpeningBalance FROM (%1) b").arg(balances.sql), balances.params);
    return v.isNull() ? 0.0 : db::roundHalfEven(v.toDouble(), 4);
}

} // namespace ledger
