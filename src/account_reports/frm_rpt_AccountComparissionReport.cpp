#include "account_reports/frm_rpt_AccountComparissionReport.h"

#include "account_reports/AccountReportForm.h"
#include "ledger/AccountBalances.h"
#include "ledger/MonthlyBalances.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"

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

// The month of a voucher date as the comparison keys and names it: year x 100 + month, and the
// month's English name with its year (a period across a year end keeps its two Januaries apart).
struct ComparisonMonthTexts {
    QString key;
    QString name;     // "January 2025"
    QString numbered; // "1. January 2025"
};

ComparisonMonthTexts comparisonMonthTexts(const db::Dialect& d, const QString& dateExpr) {
    const QString year = d.year(dateExpr);
    const QString month = d.month(dateExpr);
    QString names = QStringLiteral("CASE ") + month;
    for (int m = 1; m <= 12; ++m)
        names += QStringLiteral(" WHEN %1 THEN '%2'").arg(m).arg(MonthFullName(m));
    names += QStringLiteral(" END");
    const QString withYear = names + QStringLiteral(" || ' ' || ") + d.toText(year);
    return {year + QStringLiteral(" * 100 + ") + month, withYear,
            d.toText(month) + QStringLiteral(" || '. ' || ") + withYear};
}

std::optional<qint64> comparisonGroupOf(const frame::ReportWindow& w) {
    return w.chosenKey(kComparisonGroupCombo);
}
std::optional<qint64> comparisonAccountOf(const frame::ReportWindow& w) {
    return w.chosenKey(kAccountCombo);
}

// The conditions on vw_VouchersDetail: the session, the unit and the period (whole days) of the
// frame, and the group's Detail accounts and the account chosen; for the case counts' total
// (`total`), the group's revenue and expense Detail accounts and no account.
void addComparisonLineConditions(db::Statement& s, const frame::ReportWindow& w,
                                 bool total = false) {
    AddPeriodConditions(s, w);
    if (const auto group = comparisonGroupOf(w))
        s.add(total ? QStringLiteral(
                          " AND AccountNo IN (SELECT AccountNo FROM Accounts WHERE AccountNature = "
                          "'Detail' "
                          "AND AccountType IN ('REVENUES', 'EXPENSES') AND ParentAccount = ?)")
                    : QStringLiteral(" AND AccountNo IN (SELECT AccountNo FROM Accounts WHERE "
                                     "AccountNature = 'Detail' "
                                     "AND ParentAccount = ?)"),
              {*group});
    if (const auto account = comparisonAccountOf(w); account && !total)
        s.add(QStringLiteral(" AND AccountNo = ?"), {*account});
}

// The Detail accounts of the group and the account chosen, on Accounts named a.
void addComparisonAccountConditions(db::Statement& s, const frame::ReportWindow& w) {
    if (const auto group = comparisonGroupOf(w))
        s.add(QStringLiteral(" AND a.ParentAccount = ?"), {*group});
    if (const auto account = comparisonAccountOf(w))
        s.add(QStringLiteral(" AND a.AccountNo = ?"), {*account});
}

db::Statement comparisonByMonth(const frame::ReportWindow& w, const db::Dialect& d) {
    const ComparisonMonthTexts m = comparisonMonthTexts(d, QStringLiteral("VoucherDate"));
    db::Statement s(
        QStringLiteral("SELECT 786 AS AccountNo, AccountTitle, %1 AS MonthNo, %2 AS MonthName, "
                       "SUM(Debit) - SUM(Credit) AS Amount FROM vw_VouchersDetail WHERE (0 = 0)")
            .arg(m.key, m.numbered));
    addComparisonLineConditions(s, w);
    s.add(QStringLiteral(" GROUP BY AccountNo, AccountTitle, %1, %2 ORDER BY MonthNo, AccountTitle")
              .arg(d.year(QStringLiteral("VoucherDate")), d.month(QStringLiteral("VoucherDate"))));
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
    const ComparisonMonthTexts m = comparisonMonthTexts(d, QStringLiteral("VoucherDate"));
    // Credits count positive, or negative with "Show Transaction Months Only".
    const QString credit = w.isChecked(kComparisonTransactionMonths)
                               ? QStringLiteral("0 - g.Credit")
                               : QStringLiteral("g.Credit");
    // The month's debits and credits of each account summed in one pass, then a row for each side.
    db::Statement s(
        QStringLiteral(
            "SELECT 786 AS AccountNo, AccountTitle, MonthNo, MonthName, DrorCr, Amount FROM ("
            "SELECT g.AccountTitle, g.MonthNo, g.MonthName, sides.DrorCr, %3 AS Amount FROM "
            "(SELECT AccountNo, AccountTitle, %1 AS MonthNo, %2 AS MonthName, SUM(Debit) AS Debit, "
            "SUM(Credit) AS Credit FROM vw_VouchersDetail WHERE (0 = 0)")
            .arg(m.key, m.numbered, sideAmount(credit)));
    addComparisonLineConditions(s, w);
    s.add(QStringLiteral(" GROUP BY AccountNo, AccountTitle, %1, %2) g CROSS JOIN (")
              .arg(d.year(QStringLiteral("VoucherDate")), d.month(QStringLiteral("VoucherDate"))) +
          kComparisonSides +
          QStringLiteral(") sides) TempTable ORDER BY MonthNo, AccountTitle, DrorCr DESC"));
    return s;
}

// Every Detail account of the filters in each of the twelve months of From's year, 0 where a
// month has no line; the period's end, the session and the unit are not read.
db::Statement comparisonCalendarYear(const frame::ReportWindow& w) {
    const int year = w.fromDate().year();
    db::Statement s(QStringLiteral(
        "SELECT 786 AS AccountNo, AccountTitle, MonthNo, MonthName, Amount FROM (SELECT "
        "a.AccountTitle AS AccountTitle, m.MonthNo AS MonthNo, m.MonthName AS MonthName, "
        "COALESCE(SUM(v.Amount), 0) AS Amount FROM Accounts a CROSS JOIN ("));
    s.add(MonthsOfYear(year));
    s.add(QStringLiteral(") m LEFT OUTER JOIN ("));
    s.add(MonthlySumsOfYear(year, QStringLiteral("Amount")));
    s.add(QStringLiteral(") v ON v.AccountNo = a.AccountNo AND v.MonthNo = m.MonthNo WHERE "
                         "a.AccountNature = 'Detail'"));
    addComparisonAccountConditions(s, w);
    s.add(QStringLiteral(" GROUP BY a.AccountNo, a.AccountTitle, m.MonthNo, m.MonthName) TempTable "
                         "ORDER BY AccountTitle, MonthNo"));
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
    // totals: the accounts with a debit or a credit in the period, each on both sides.
    ledger::BalancePeriod period;
    period.from = w.fromDate();
    period.to = !period.from.isValid() ? QDate() : w.toDate().isValid() ? w.toDate() : period.from;
    db::Statement s(
        QStringLiteral(
            "SELECT 786 AS AccountNo, %1 AS AccountTitle, 786 AS MonthNo, '%2' AS MonthName, "
            "DrorCr, Amount FROM (SELECT a.AccountNo, a.AccountTitle, v.DrorCr, "
            "COALESCE(SUM(v.Amount), 0) AS Amount FROM (SELECT g.AccountNo, sides.DrorCr, %3 "
            "AS Amount FROM (SELECT b.AccountNo, b.VouchersDebit AS Debit, b.VoucherCredit AS "
            "Credit FROM (")
            .arg(withNumber ? d.toText(QStringLiteral("AccountNo")) +
                                  QStringLiteral(" || ' ' || AccountTitle")
                            : QStringLiteral("AccountTitle"),
                 withNumber ? QStringLiteral("Value") : QStringLiteral("Sum Up Value"),
                 sideAmount(credit)));
    s.add(ledger::AccountBalancesSql(db::current(), period));
    s.add(QStringLiteral(") b WHERE b.VouchersDebit <> 0 OR b.VoucherCredit <> 0) g CROSS JOIN (") +
          kComparisonSides +
          QStringLiteral(") sides) v INNER JOIN Accounts a ON a.AccountNo = v.AccountNo WHERE "
                         "a.AccountNature = 'Detail'"));
    addComparisonAccountConditions(s, w);
    s.add(
        QStringLiteral(" GROUP BY a.AccountNo, a.AccountTitle, a.AccountType, v.DrorCr) TempTable "
                       "ORDER BY AccountTitle, DrorCr DESC"));
    return s;
}

// The case counts: the month's balance, debit less credit (credit less debit with "Show
// Transaction Months Only"), for the account chosen, for each parent, or (style F) for all.
db::Statement comparisonCaseCounts(const frame::ReportWindow& w, const db::Dialect& d, bool total) {
    const ComparisonMonthTexts m = comparisonMonthTexts(d, QStringLiteral("VoucherDate"));
    const QString amount = w.isChecked(kComparisonTransactionMonths)
                               ? QStringLiteral("SUM(Credit) - SUM(Debit)")
                               : QStringLiteral("(SUM(Credit) - SUM(Debit)) * -1");
    const bool oneAccount = !total && comparisonAccountOf(w).has_value();
    QString first;
    QString groupBy;
    if (total) {
        first = QStringLiteral("786 AS ABC, '%1' AS AccountTitle").arg(kComparisonCaseCountsTitle);
    } else if (oneAccount) {
        first = QStringLiteral("AccountNo, AccountTitle");
        groupBy = QStringLiteral(", AccountNo, AccountTitle");
    } else {
        first =
            QStringLiteral("ParentAccount, '%1' AS AccountTitle").arg(kComparisonCaseCountsTitle);
        groupBy = QStringLiteral(", ParentAccount");
    }
    db::Statement s(QStringLiteral("SELECT %1, %2 AS mymonthNo, %3 AS mymonthName, %4 AS myAmount "
                                   "FROM vw_VouchersDetail WHERE (0 = 0)")
                        .arg(first, m.key, m.name, amount));
    addComparisonLineConditions(s, w, total);
    s.add(QStringLiteral(" GROUP BY %1, %2%3 ORDER BY mymonthNo")
              .arg(d.year(QStringLiteral("VoucherDate")), d.month(QStringLiteral("VoucherDate")),
                   groupBy));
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

db::Statement MonthlySumsOfYear(int year, const QString& value) {
    // The ledger's maintained totals, not its lines: each month's totals of every unit and every
    // session, with what is queued and not yet folded into them, in whole ten-thousandths.
    const auto amount = [&value](const QString& alias) {
        const QString sum = value == u"Debit"    ? QStringLiteral("%1.Debit")
                            : value == u"Credit" ? QStringLiteral("%1.Credit")
                                                 : QStringLiteral("%1.Debit - %1.Credit");
        return sum.arg(alias);
    };
    const int beforeJanuary = year * 100;
    const QVariantList months = {beforeJanuary, ledger::kEveryBusinessUnit, beforeJanuary,
                                 beforeJanuary + 12};
    const QVariantList days = {beforeJanuary, ledger::BalanceDay(QDate(year, 1, 1)),
                               ledger::BalanceDay(QDate(year + 1, 1, 1))};
    return db::Statement(
        QStringLiteral(
            "SELECT t.AccountNo, t.MonthNo, COALESCE(SUM(t.Amount), 0) / 10000.0 AS Amount "
            "FROM (SELECT mb.AccountNo, mb.BalanceMonth - ? AS MonthNo, %1 AS Amount FROM "
            "MonthlyBalances mb WHERE mb.BusinessUnitID = ? AND mb.BalanceMonth > ? AND "
            "mb.BalanceMonth <= ? UNION ALL SELECT p.AccountNo, p.BalanceDay / 100 - ?, %2 "
            "FROM vw_LedgerTotalsPending p WHERE p.BalanceDay >= ? AND p.BalanceDay < ?) t "
            "GROUP BY t.AccountNo, t.MonthNo")
            .arg(amount(QStringLiteral("mb")), amount(QStringLiteral("p"))),
        months + days);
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
