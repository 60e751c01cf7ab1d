#include "account_reports/frm_rpt_AccountComparissionReport.h"

#include "account_reports/AccountReportForm.h"
#include "frame/ReportPieces.h"
#include "ledger/AccountBalances.h"
#include "ledger/MonthlyBalances.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/RecordSet.h"

#include <QStringList>

namespace account_reports {

namespace {

const QString kComparisonGroupCombo = QStringLiteral("dbc_ParentAccount");
const QString kComparisonTransactionMonths = QStringLiteral("Chk_OverAll");
const QString kComparisonAccountWithNumber = QStringLiteral("Chk_ShowAcc");
// The title the case counts give rows that stand for no account of their own.
const QString kComparisonCaseCountsTitle = QStringLiteral("Jorin Talvek");

enum ComparisonStyle {
    ComparisonA,
    ComparisonB,
    ComparisonC,
    ComparisonD,
    ComparisonE,
    ComparisonF
};

// A month as the comparison keys and names it: year x 100 + month, and the month's English name
// with its year (a period across a year end keeps its two Januaries apart).
struct ComparisonMonthTexts {
    QString key;
    QString name;     // "January 2025"
    QString numbered; // "1. January 2025"
};

// The texts of the month key `monthNo` (year x 100 + month, or NULL: no month, no name).
ComparisonMonthTexts comparisonMonthTexts(const db::Dialect& d, const QString& monthNo) {
    const QString year = QStringLiteral("(%1 / 100)").arg(monthNo);
    const QString month = QStringLiteral("(%1 % 100)").arg(monthNo);
    QString names = QStringLiteral("CASE ") + month;
    for (int m = 1; m <= 12; ++m)
        names += QStringLiteral(" WHEN %1 THEN '%2'").arg(m).arg(MonthFullName(m));
    names += QStringLiteral(" END");
    const QString withYear = names + QStringLiteral(" || ' ' || ") + d.toText(year);
    return {monthNo, withYear, d.toText(month) + QStringLiteral(" || '. ' || ") + withYear};
}

std::optional<qint64> comparisonGroupOf(const frame::ReportWindow& w) {
    return w.chosenKey(kComparisonGroupCombo);
}
std::optional<qint64> comparisonAccountOf(const frame::ReportWindow& w) {
    return w.chosenKey(kAccountCombo);
}

// Each account's debits and credits month by month over the frame's session, unit and period
// (whole days), from the ledger's maintained totals, as amounts: a FROM part with the rows m
// (AccountNo, MonthNo: year x 100 + month, NULL for the lines without a date; Debit, Credit),
// each account's title and parent beside them (a), and the WHERE keyword. An account and month
// is there when it has a debit or a credit. The account chosen narrows them unless `total`.
db::Statement comparisonMonths(const frame::ReportWindow& w, bool total = false) {
    ledger::BalancePeriod period;
    period.sessionId = static_cast<int>(w.chosenKey(QStringLiteral("dbc_Session")).value_or(0));
    period.businessUnitId = w.chosenKey(QStringLiteral("dbc_BusinessUnit")).value_or(0);
    // The whole days From to To, the one day From without To, every line without From.
    period.from = w.fromDate();
    period.to = !period.from.isValid() ? QDate() : w.toDate().isValid() ? w.toDate() : period.from;
    if (const auto account = comparisonAccountOf(w); account && !total)
        period.accountNo = *account;
    db::Statement s(
        QStringLiteral(
            " FROM (SELECT t.AccountNo, CASE WHEN t.BalanceMonth = %1 THEN NULL ELSE "
            "t.BalanceMonth "
            "END AS MonthNo, ROUND(t.Debit / 10000.0, 4) AS Debit, ROUND(t.Credit / 10000.0, 4) AS "
            "Credit FROM (")
            .arg(ledger::kUndatedBalanceMonth));
    s.add(ledger::MonthlyMovementsSql(db::current(), period));
    s.add(QStringLiteral(") t) m LEFT OUTER JOIN Accounts a ON a.AccountNo = m.AccountNo WHERE "
                         "(0 = 0)"));
    return s;
}

// The conditions on the months' accounts (m): the group's Detail accounts and the account
// chosen; for the case counts' total (`total`), the group's revenue and expense Detail accounts
// and no account.
void addComparisonLineConditions(db::Statement& s, const frame::ReportWindow& w,
                                 bool total = false) {
    if (const auto group = comparisonGroupOf(w))
        s.add(total ? QStringLiteral(
                          " AND m.AccountNo IN (SELECT AccountNo FROM Accounts WHERE AccountNature "
                          "= 'Detail' AND AccountType IN ('REVENUES', 'EXPENSES') AND "
                          "ParentAccount = ?)")
                    : QStringLiteral(" AND m.AccountNo IN (SELECT AccountNo FROM Accounts WHERE "
                                     "AccountNature = 'Detail' AND ParentAccount = ?)"),
              {*group});
    if (const auto account = comparisonAccountOf(w); account && !total)
        s.add(QStringLiteral(" AND m.AccountNo = ?"), {*account});
}

// The Detail accounts of the group and the account chosen, on Accounts named a.
void addComparisonAccountConditions(db::Statement& s, const frame::ReportWindow& w) {
    if (const auto group = comparisonGroupOf(w))
        s.add(QStringLiteral(" AND a.ParentAccount = ?"), {*group});
    if (const auto account = comparisonAccountOf(w))
        s.add(QStringLiteral(" AND a.AccountNo = ?"), {*account});
}

db::Statement comparisonByMonth(const frame::ReportWindow& w, const db::Dialect& d) {
    const ComparisonMonthTexts m = comparisonMonthTexts(d, QStringLiteral("m.MonthNo"));
    db::Statement s(QStringLiteral("SELECT 786 AS AccountNo, a.AccountTitle AS AccountTitle, %1 "
                                   "AS MonthNo, %2 AS MonthName, m.Debit - m.Credit AS Amount")
                        .arg(m.key, m.numbered));
    s.add(comparisonMonths(w));
    addComparisonLineConditions(s, w);
    s.add(QStringLiteral(" ORDER BY MonthNo, AccountTitle"));
    return s;
}

// The two sides a row of sums (alias g, with Debit and Credit) is listed on, one row each: the
// lines read once, their debits and credits summed together.
const QString kComparisonSides =
    QStringLiteral("SELECT 'Debit' AS DrorCr UNION ALL SELECT 'Credit'");
QString sideAmount(const QString& credit) {
    return QStringLiteral("CASE sides.DrorCr WHEN 'Debit' THEN g.Debit ELSE %1 END").arg(credit);
}

db::Statement comparisonByMonthAndSide(const frame::ReportWindow& w, const db::Dialect& d) {
    const ComparisonMonthTexts m = comparisonMonthTexts(d, QStringLiteral("m.MonthNo"));
    // Credits count positive, or negative with "Show Transaction Months Only".
    const QString credit = w.isChecked(kComparisonTransactionMonths)
                               ? QStringLiteral("0 - g.Credit")
                               : QStringLiteral("g.Credit");
    // Each account's debits and credits of the month, then a row for each side.
    db::Statement s(
        QStringLiteral(
            "SELECT 786 AS AccountNo, AccountTitle, MonthNo, MonthName, DrorCr, Amount FROM ("
            "SELECT g.AccountTitle, g.MonthNo, g.MonthName, sides.DrorCr, %3 AS Amount FROM "
            "(SELECT m.AccountNo, a.AccountTitle AS AccountTitle, %1 AS MonthNo, %2 AS MonthName, "
            "m.Debit AS Debit, m.Credit AS Credit")
            .arg(m.key, m.numbered, sideAmount(credit)));
    s.add(comparisonMonths(w));
    addComparisonLineConditions(s, w);
    s.add(QStringLiteral(") g CROSS JOIN (") + kComparisonSides +
          QStringLiteral(") sides) TempTable ORDER BY MonthNo, AccountTitle, DrorCr DESC"));
    return s;
}

// The `columns` of the filters' Detail accounts (Accounts a).
db::Statement filteredDetailAccounts(const frame::ReportWindow& w, const QString& columns) {
    db::Statement s(
        QStringLiteral("SELECT %1 FROM Accounts a WHERE a.AccountNature = 'Detail'").arg(columns));
    addComparisonAccountConditions(s, w);
    return s;
}

// The Detail accounts of the filters ranked by their title (AccountNo, AccountTitle, TitleRank):
// equal titles, as the column compares them, share a rank.
db::Statement detailAccountsByTitle(const frame::ReportWindow& w) {
    return filteredDetailAccounts(
        w, QStringLiteral(
               "a.AccountNo, a.AccountTitle, RANK() OVER (ORDER BY a.AccountTitle) AS TitleRank"));
}

// The accounts a piece of the calendar year reads: those listed, whose sums it reads by account
// within the sessions listed, or (`rest`) every other account.
struct CalendarYearPiece {
    YearSumsScope listed;
    bool rest = false;
};

// Every Detail account of the filters in each of the twelve months of From's year, 0 where a
// month has no line; the period's end, the session and the unit are not read. The accounts are
// ranked by title first and the rows sorted by that rank: sorting every account's twelve rows by
// the title itself would compare titles as text a dozen times over. Equal titles share a rank, so
// their accounts' months interleave as a sort by title would give them. A piece reads the
// accounts it names, or all but those.
db::Statement comparisonCalendarYear(const frame::ReportWindow& w,
                                     const CalendarYearPiece* piece = nullptr) {
    const int year = w.fromDate().year();
    db::Statement s(QStringLiteral(
        "SELECT 786 AS AccountNo, AccountTitle, MonthNo, MonthName, Amount FROM (SELECT "
        "a.TitleRank, a.AccountTitle AS AccountTitle, m.MonthNo AS MonthNo, m.MonthName AS "
        "MonthName, COALESCE(v.Amount, 0) AS Amount FROM ("));
    s.add(detailAccountsByTitle(w));
    if (piece && !piece->rest)
        s.addIn(QStringLiteral("a.AccountNo"), piece->listed.accounts);
    else if (piece)
        s.addNotIn(QStringLiteral("a.AccountNo"), piece->listed.accounts);
    s.add(QStringLiteral(") a CROSS JOIN ("));
    s.add(MonthsOfYear(year));
    s.add(QStringLiteral(") m LEFT OUTER JOIN ("));
    s.add(MonthlySumsOfYear(year, QStringLiteral("Amount"),
                            piece && !piece->rest ? &piece->listed : nullptr));
    s.add(QStringLiteral(") v ON v.AccountNo = a.AccountNo AND v.MonthNo = m.MonthNo) TempTable "
                         "ORDER BY TitleRank, MonthNo"));
    return s;
}

// Each Detail account's debits and credits over the period, whatever the session and unit (the
// whole days From to To, the one day From without To, every line without From).
db::Statement comparisonPeriodValues(const frame::ReportWindow& w, const db::Dialect& d) {
    const bool withNumber = w.isChecked(kComparisonAccountWithNumber);
    // Credits count negative, or positive with "Show Transaction Months Only".
    const QString credit = w.isChecked(kComparisonTransactionMonths)
                               ? QStringLiteral("g.Credit")
                               : QStringLiteral("0 - g.Credit");
    // The period's debits and credits of every session and unit, from the ledger's maintained
    // totals (their months and the edge days summed by account once); the opening is not read.
    ledger::BalancePeriod period;
    period.from = w.fromDate();
    period.to = !period.from.isValid() ? QDate() : w.toDate().isValid() ? w.toDate() : period.from;
    // The accounts listed and the months' sums are gathered by account in one grouping rather
    // than joined: an account is listed when the filters name it and the period moved it. Joined,
    // an engine without statistics guesses both sides at a few rows and compares every account
    // with every sum. The title is then looked up by the account's key alone.
    db::Statement s(
        QStringLiteral(
            "SELECT 786 AS AccountNo, %1 AS AccountTitle, 786 AS MonthNo, '%2' AS MonthName, "
            "DrorCr, Amount FROM (SELECT a.AccountNo, a.AccountTitle, sides.DrorCr, %3 AS Amount "
            "FROM (SELECT u.AccountNo, ROUND(SUM(u.Debit) / 10000.0, 4) AS Debit, "
            "ROUND(SUM(u.Credit) / 10000.0, 4) AS Credit FROM (SELECT a.AccountNo, 1 AS Listed, "
            "0 AS Debit, 0 AS Credit FROM Accounts a WHERE a.AccountNature = 'Detail'")
            .arg(withNumber ? d.toText(QStringLiteral("AccountNo")) +
                                  QStringLiteral(" || ' ' || AccountTitle")
                            : QStringLiteral("AccountTitle"),
                 withNumber ? QStringLiteral("Value") : QStringLiteral("Sum Up Value"),
                 sideAmount(credit)));
    addComparisonAccountConditions(s, w);
    s.add(QStringLiteral(" UNION ALL SELECT mm.AccountNo, 0, mm.Debit, mm.Credit FROM ("));
    s.add(ledger::MonthlyMovementPartsSql(db::current(), period));
    s.add(QStringLiteral(") mm) u GROUP BY u.AccountNo HAVING MAX(u.Listed) = 1 AND (SUM(u.Debit) "
                         "<> 0 OR SUM(u.Credit) <> 0)) g INNER JOIN Accounts a ON a.AccountNo = "
                         "g.AccountNo CROSS JOIN (") +
          kComparisonSides +
          QStringLiteral(") sides) TempTable ORDER BY AccountTitle, DrorCr DESC"));
    return s;
}

// The case counts: the month's balance, debit less credit (credit less debit with "Show
// Transaction Months Only"), for the account chosen, for each parent, or (style F) for all.
db::Statement comparisonCaseCounts(const frame::ReportWindow& w, const db::Dialect& d, bool total) {
    const ComparisonMonthTexts m = comparisonMonthTexts(d, QStringLiteral("m.MonthNo"));
    const QString amount = w.isChecked(kComparisonTransactionMonths)
                               ? QStringLiteral("SUM(m.Credit) - SUM(m.Debit)")
                               : QStringLiteral("(SUM(m.Credit) - SUM(m.Debit)) * -1");
    const bool oneAccount = !total && comparisonAccountOf(w).has_value();
    QString first;
    QString groupBy;
    if (total) {
        first = QStringLiteral("786 AS ABC, '%1' AS AccountTitle").arg(kComparisonCaseCountsTitle);
    } else if (oneAccount) {
        first = QStringLiteral("m.AccountNo AS AccountNo, a.AccountTitle AS AccountTitle");
        groupBy = QStringLiteral(", m.AccountNo, a.AccountTitle");
    } else {
        first = QStringLiteral("a.ParentAccount AS ParentAccount, '%1' AS AccountTitle")
                    .arg(kComparisonCaseCountsTitle);
        groupBy = QStringLiteral(", a.ParentAccount");
    }
    db::Statement s(QStringLiteral("SELECT %1, %2 AS mymonthNo, %3 AS mymonthName, %4 AS myAmount")
                        .arg(first, m.key, m.name, amount));
    s.add(comparisonMonths(w, total));
    addComparisonLineConditions(s, w, total);
    s.add(QStringLiteral(" GROUP BY m.MonthNo%1 ORDER BY mymonthNo").arg(groupBy));
    if (!total && !oneAccount)
        s.add(QStringLiteral(", ParentAccount"));
    return s;
}

} // namespace

QString MonthFullName(int month) {
    static const QStringList names = {
        QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
        QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
        QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
        QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    return names.value(month - 1);
}

QString MonthAbbreviation(int month) {
    return MonthFullName(month).left(3);
}

db::Statement MonthsOfYear(int year) {
    db::Statement s;
    for (int m = 1; m <= 12; ++m)
        s.add(QStringLiteral("%1SELECT %2 AS MonthNo, CAST(? AS VARCHAR(20)) AS MonthName")
                  .arg(m > 1 ? QStringLiteral(" UNION ALL ") : QString())
                  .arg(m),
              {MonthAbbreviation(m) + QLatin1Char('-') + QString::number(year)});
    return s;
}

db::Statement MonthlyAmountsOfYear(int year, const QString& value, const YearSumsScope* scope) {
    // The ledger's maintained totals, not its lines: each month's totals of every unit and every
    // session, with what is queued and not yet folded into them, in whole ten-thousandths.
    const auto amount = [&value](const QString& alias) {
        const QString sum = value == u"Debit"    ? QStringLiteral("%1.Debit")
                            : value == u"Credit" ? QStringLiteral("%1.Credit")
                                                 : QStringLiteral("%1.Debit - %1.Credit");
        return sum.arg(alias);
    };
    const int beforeJanuary = year * 100;
    db::Statement s(
        QStringLiteral("SELECT mb.AccountNo, mb.BalanceMonth - ? AS MonthNo, %1 AS Amount FROM "
                       "MonthlyBalances mb WHERE mb.BusinessUnitID = ? AND mb.BalanceMonth > ? AND "
                       "mb.BalanceMonth <= ?")
            .arg(amount(QStringLiteral("mb"))),
        {beforeJanuary, ledger::kEveryBusinessUnit, beforeJanuary, beforeJanuary + 12});
    // A few accounts' months are found through the key, session by session.
    if (scope) {
        s.addIn(QStringLiteral("mb.SessionID"), scope->sessions);
        s.addIn(QStringLiteral("mb.AccountNo"), scope->accounts);
    }
    s.add(QStringLiteral(" UNION ALL SELECT p.AccountNo, p.BalanceDay / 100 - ?, %1 FROM "
                         "vw_LedgerTotalsPending p WHERE p.BalanceDay >= ? AND p.BalanceDay < ?")
              .arg(amount(QStringLiteral("p"))),
          {beforeJanuary, ledger::BalanceDay(QDate(year, 1, 1)),
           ledger::BalanceDay(QDate(year + 1, 1, 1))});
    if (scope)
        s.addIn(QStringLiteral("p.AccountNo"), scope->accounts);
    return s;
}

db::Statement MonthlySumsOfYear(int year, const QString& value, const YearSumsScope* scope) {
    db::Statement s(QStringLiteral("SELECT t.AccountNo, t.MonthNo, COALESCE(SUM(t.Amount), 0) / "
                                   "10000.0 AS Amount FROM ("));
    s.add(MonthlyAmountsOfYear(year, value, scope));
    s.add(QStringLiteral(") t GROUP BY t.AccountNo, t.MonthNo"));
    return s;
}

QVector<db::Statement> CalendarYearPieces(const frame::ReportWindow& w, qsizetype firstAccounts) {
    if (w.style() != ComparisonC)
        return {};
    db::Connection& c = db::current();
    // The first accounts by title, through the title's index, with every account of the last
    // one's title; in the same round trip the sessions the months are kept in, each found
    // through the key from the one before.
    CalendarYearPiece first;
    db::Statement byTitle =
        filteredDetailAccounts(w, QStringLiteral("a.AccountNo, a.AccountTitle"));
    byTitle.add(QStringLiteral(" ORDER BY a.AccountTitle"));
    const db::Statement sessionsKept(QStringLiteral(
        "WITH RECURSIVE kept(SessionID) AS (SELECT (SELECT MIN(mb.SessionID) FROM "
        "MonthlyBalances mb) UNION ALL SELECT (SELECT mb.SessionID FROM MonthlyBalances mb WHERE "
        "mb.SessionID > kept.SessionID ORDER BY mb.SessionID LIMIT 1) FROM kept WHERE "
        "kept.SessionID IS NOT NULL) SELECT SessionID FROM kept WHERE SessionID IS NOT NULL"));
    db::RecordSet sessions;
    first.listed.accounts = frame::FirstKeysByTitle(
        c, byTitle, firstAccounts,
        [&w](const QVariant& title) {
            db::Statement ties = filteredDetailAccounts(w, QStringLiteral("a.AccountNo"));
            return ties.add(QStringLiteral(" AND a.AccountTitle = ?"), {title});
        },
        sessionsKept, &sessions);
    if (first.listed.accounts.isEmpty())
        return {};
    for (sessions.moveFirst(); !sessions.eof(); sessions.moveNext())
        first.listed.sessions << sessions.value(0);
    CalendarYearPiece rest = first;
    rest.rest = true;
    return {comparisonCalendarYear(w, &first), comparisonCalendarYear(w, &rest)};
}

db::Statement MonthlyComparisonSource(const frame::ReportWindow& w) {
    const db::Dialect d(db::current());
    switch (w.style()) {
    case ComparisonA:
        return comparisonByMonth(w, d);
    case ComparisonB:
        return comparisonByMonthAndSide(w, d);
    case ComparisonC:
        return comparisonCalendarYear(w);
    case ComparisonE:
        return comparisonCaseCounts(w, d, false);
    case ComparisonF:
        return comparisonCaseCounts(w, d, true);
    default:
        return comparisonPeriodValues(w, d);
    }
}

frame::ReportSpec AccountComparisonReport() {
    const QList<Parameter> withFooter = {Parameter::CompanyName, Parameter::Criteria,
                                         Parameter::LetterHeadFooter};
    const QList<Parameter> withoutFooter = {Parameter::CompanyName, Parameter::Criteria};
    Filter session = SessionFilter();
    session.start = Filter::Unchosen;
    Filter unit = BusinessUnitFilter();
    unit.start = Filter::WorkstationUnit;
    // The groups: General accounts under another account.
    Filter group{.name = kComparisonGroupCombo,
                 .caption = QStringLiteral("Group :"),
                 .source = {.entry = frame::Lookup::GeneralAccounts,
                            .where = {{.column = QStringLiteral("ParentAccount"),
                                       .value = 0,
                                       .differs = true}},
                            .listed = false},
                 .width = 260};
    // The group chosen narrows the accounts; without one, every Detail account in use.
    Filter account = AccountFilter(QString(), {.entry = frame::Lookup::DetailAccounts}, false);
    account.dependsOn = {
        {.filter = kComparisonGroupCombo, .column = QStringLiteral("ParentAccount")}};
    return {
        .name = "frm_rpt_AccountComparissionReport",
        .caption = " Account Wise Monthly Comparission Report",
        .heading = "Account Wise Monthly Comparission Report",
        .styles = {{.caption = "Style A", .layout = "MonthlyComparisonA", .parameters = withFooter},
                   {.caption = "Style B", .layout = "MonthlyComparisonB", .parameters = withFooter},
                   {.caption = "Style C", .layout = "MonthlyComparisonC", .parameters = withFooter},
                   {.caption = "Style D", .layout = "MonthlyComparisonB", .parameters = withFooter},
                   {.caption = "Style E", .layout = "CaseCounts", .parameters = withoutFooter},
                   {.caption = "Style F", .layout = "CaseCounts", .parameters = withoutFooter}},
        .defaultStyle = ComparisonD,
        .statement = MonthlyComparisonSource,
        .pieces = [](const frame::ReportWindow& w) { return CalendarYearPieces(w); },
        // The account chosen, else the group, between the brackets.
        .titleOf =
            [](const frame::ReportWindow& w) {
                const QString named = w.chosenKey(kAccountCombo)
                                          ? w.shownText(kAccountCombo)
                                          : w.shownText(kComparisonGroupCombo);
                return QStringLiteral("Account Wise Monthly Comparison Report...  ( ") + named +
                       QStringLiteral(" )");
            },
        .fromCaption = kFromCaption,
        .toCaption = kToCaption,
        .singleDateLabel = "Dated: ",
        // The group above the accounts it narrows, the session and the unit beside the group, the
        // period beside the account, then the style and the two options: the account's code box and
        // title alone in their column, so the window fits a 1024 px screen.
        .filters = {group,
                    session,
                    unit,
                    account,
                    {.kind = Filter::Dates},
                    {.kind = Filter::Style, .caption = "Style :"},
                    {.kind = Filter::Check,
                     .name = kComparisonTransactionMonths,
                     .text = "Show Transaction Months Only"},
                    {.kind = Filter::Check,
                     .name = kComparisonAccountWithNumber,
                     .text = "Show Account No with Title",
                     .ticked = true}},
        .criteria = {{.filter = "dbc_Session", .label = "Session : "},
                     {.filter = "dbc_BusinessUnit", .label = "Business Unit : "},
                     {.filter = kComparisonGroupCombo, .label = "Group : "}},
        .fromMovesTo = false,
        .zoom = 100,
        .refuseEmpty = false};
}

} // namespace account_reports
