#include "account_reports/frm_rpt_BalanceSheetReport.h"

#include "account_reports/AccountBalancesSource.h"
#include "account_reports/AccountReportForm.h"

#include "frame/Settings.h"

namespace account_reports {

namespace {

using Listed = BalanceListOptions::Listed;
using Order = BalanceListOptions::Order;

const QString kResultTitle = QStringLiteral("Current (Profit) / Loss");
constexpr qint64 kResultAccount = 290099;

// Every Detail account of `types` over every unit, with the opening when the box is ticked.
BalanceListOptions sheet(const frame::ReportWindow& w, const QStringList& types) {
    BalanceListOptions o;
    o.period = PeriodOf(w);
    o.period.businessUnitId = 0;
    o.accounts.types = types;
    o.withOpening = w.isChecked(kWithOpening);
    o.listed = Listed::All;
    o.order = Order::ByTitle;
    o.extraColumns = {QStringLiteral("AccountType"), QStringLiteral("ParentAccount"),
                      QStringLiteral("ParentAccountTitle")};
    return o;
}

BalanceListOptions branch(const frame::ReportWindow& w, const QStringList& types) {
    BalanceListOptions o = sheet(w, types);
    o.order = Order::None;
    o.extraColumns = kParentLast;
    return o;
}

} // namespace

db::Statement BalanceSheetProfitLossSource(const frame::ReportWindow& w) {
    // The openings, of every unit, before From.
    BalanceListOptions opening;
    opening.period = PeriodOf(w);
    opening.accounts.types = kProfitLossTypes;
    opening.withOpening = true;
    opening.listed = Listed::NonZeroOpening;
    opening.order = Order::None;
    opening.extraColumns = {QStringLiteral("AccountType")};
    const db::Statement openings = AccountBalancesSource(opening);
    const auto unit = w.chosenKey(QStringLiteral("dbc_BusinessUnit"));
    db::Statement s(QStringLiteral("SELECT AccountNo, AccountTitle, SUM(Debit) AS Debit, SUM(Credit) AS Credit, "
                                   "BusinessUnitID, BusinessUnitTitle, AccountType FROM ("
                                   "SELECT o.AccountNo AS AccountNo, o.AccountTitle AS AccountTitle, "
                                   "o.OpeningBalance AS Debit, 0 AS Credit, CAST(? AS INTEGER) AS BusinessUnitID, "
                                   "CAST(? AS TEXT) AS BusinessUnitTitle, o.AccountType AS AccountType FROM ("),
                    {unit.value_or(0),
                     unit ? w.shownText(QStringLiteral("dbc_BusinessUnit")) : QStringLiteral("Opening Balance")});
    s.add(openings);
    // The period's movements under their unit.
    s.add(QStringLiteral(") o UNION ALL SELECT v.AccountNo, a.AccountTitle, v.Debit, v.Credit, v.BusinessUnitID, "
                         "u.BusinessUnitTitle, a.AccountType FROM VW_Vouchers v "
                         "INNER JOIN Accounts a ON a.AccountNo = v.AccountNo "
                         "LEFT OUTER JOIN gen_BusinessUnitsInfo u ON u.BusinessUnitID = v.BusinessUnitID WHERE 0 = 0"));
    QVariantList types;
    for (const QString& t : kProfitLossTypes)
        types << t;
    s.addIn(QStringLiteral("a.AccountType"), types);
    AddPeriodConditions(s, w, QStringLiteral("v."));
    s.add(QStringLiteral(") t GROUP BY AccountNo, AccountTitle, BusinessUnitID, BusinessUnitTitle, AccountType "
                         "ORDER BY BusinessUnitID, AccountType DESC, AccountNo"));
    return s;
}

db::Statement BalanceSheetAssetsSource(const frame::ReportWindow& w) {
    return AccountBalancesSource(sheet(w, {QStringLiteral("ASSESTS")}));
}

db::Statement BalanceSheetLiabilitiesSource(const frame::ReportWindow& w) {
    return AccountBalancesSource(
        sheet(w, {QStringLiteral("LIABILITIES"), QStringLiteral("EQUITY"), QStringLiteral("CAPITAL")}));
}

db::Statement CurrentResultRow(const frame::ReportWindow& w) {
    BalanceListOptions accounts = branch(w, kProfitLossTypes);
    accounts.withOpening = true;
    const QString opening = w.isChecked(kWithOpening) ? QStringLiteral("COALESCE(SUM(r.OpeningBalance), 0)")
                                                      : QStringLiteral("0");
    db::Statement s(QStringLiteral("SELECT CAST(? AS INTEGER) AS AccountNo, CAST(? AS TEXT) AS AccountTitle, "
                                   "%1 AS OpeningBalance, COALESCE(SUM(r.VoucherCredit), 0) AS VoucherCredit, "
                                   "COALESCE(SUM(r.VouchersDebit), 0) AS VouchersDebit, CAST(? AS INTEGER) AS ParentAccount, "
                                   "CAST(? AS TEXT) AS ParentAccountTitle, CAST(? AS TEXT) AS AccountType FROM (")
                        .arg(opening),
                    {kResultAccount, kResultTitle, qint64(gEquityAccount), kResultTitle, QStringLiteral("LIABILITIES")});
    s.add(AccountBalancesSource(accounts));
    s.add(QStringLiteral(") r"));
    return s;
}

db::Statement BalanceSheetWithResultSource(const frame::ReportWindow& w) {
    // The assets, the liabilities, the equity and capital, then the result row, each part by
    // number.
    db::Statement s(QStringLiteral("SELECT * FROM ("));
    s.add(AccountBalancesSource(branch(w, {QStringLiteral("ASSESTS")})));
    s.add(QStringLiteral(" UNION ALL "));
    s.add(AccountBalancesSource(branch(w, {QStringLiteral("LIABILITIES")})));
    s.add(QStringLiteral(" UNION ALL "));
    s.add(AccountBalancesSource(branch(w, {QStringLiteral("EQUITY"), QStringLiteral("CAPITAL")})));
    s.add(QStringLiteral(" UNION ALL "));
    s.add(CurrentResultRow(w));
    s.add(QStringLiteral(") rows ORDER BY CASE WHEN AccountNo = ? THEN 4 WHEN AccountType = 'ASSESTS' THEN 1 "
                         "WHEN AccountType = 'LIABILITIES' THEN 2 ELSE 3 END, AccountNo"),
          {kResultAccount});
    return s;
}

frame::ReportSpec BalanceSheetReport() {
    const QList<Parameter> decimals = {Parameter::Decimals};
    Filter unit = BusinessUnitFilter();
    unit.start = Filter::WorkstationUnit;
    using Sub = frame::ReportSpec::Style::Subreport;
    return {
        .name = "frm_rpt_BalanceSheetReport", .caption = " BALANCE SHEET REPORT", .heading = "Balance Sheet Report",
        .title = "Balance Sheet",
        .styles = {{.caption = "Style A", .layout = "BalanceSheetA",
                    .parameters = {Parameter::CompanyName, Parameter::Criteria, Parameter::LetterHeadFooter,
                                   Parameter::Decimals},
                    .subreports = {Sub{"rpt_ProfitLoss.rpt", BalanceSheetProfitLossSource, decimals},
                                   Sub{"rpt_Assests.rpt", BalanceSheetAssetsSource, decimals},
                                   Sub{"rpt_Liabilities.rpt", BalanceSheetLiabilitiesSource, decimals}},
                    .zoom = 1},
                   {.caption = "Style F", .layout = "BalanceSheetF",
                    .parameters = {Parameter::CompanyName, Parameter::Criteria, Parameter::LetterHeadFooter}}},
        .statement =
            [](const frame::ReportWindow& w) {
                return w.style() == 0 ? db::Statement(QStringLiteral("SELECT * From Accounts"))
                                      : BalanceSheetWithResultSource(w);
            },
        .fromCaption = kFromCaption, .toCaption = kToCaption, .singleDateLabel = "Dated: ",
        .filters = {SessionFilter(), unit, {.kind = Filter::Dates}, DecimalsFilter(),
                    {.kind = Filter::Style, .caption = "Style :"},
                    {.kind = Filter::Check, .name = kWithOpening, .text = "Include Opening Balance"}},
        .criteria = {{.filter = "dbc_Session", .label = "Session : "},
                     {.filter = "dbc_BusinessUnit", .label = "Business Unit : "}},
        .zoom = 100,
        // The setting names the style; "Style A" when it names neither.
        .defaultStyleOf = [] { return gDefaultBalanceSheetReportStyle == QStringLiteral("Style F") ? 1 : 0; }};
}

} // namespace account_reports
