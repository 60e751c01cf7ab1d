#include "account_reports/frm_rpt_TrialBalanceReport.h"

#include "account_reports/AccountBalancesSource.h"
#include "account_reports/AccountReportForm.h"

namespace account_reports {

namespace {

const QString kOverAll = QStringLiteral("Chk_OverAll");
const QString kOrderBy = QStringLiteral("Chk_OrderBy");

BalanceListOptions optionsOf(const frame::ReportWindow& w) {
    BalanceListOptions o;
    o.period = PeriodOf(w);
    o.withOpening = w.isChecked(kWithOpening);
    o.listed = w.isChecked(kOverAll) ? BalanceListOptions::Listed::All : BalanceListOptions::Listed::NonZeroClosing;
    return o;
}

Filter check(const QString& name, const QString& text) {
    return {.kind = Filter::Check, .name = name, .text = text};
}

} // namespace

db::Statement TrialBalanceSource(const frame::ReportWindow& w) {
    BalanceListOptions o = optionsOf(w);
    if (w.isChecked(kOrderBy))
        o.order = BalanceListOptions::Order::ByTitle;
    return AccountBalancesSource(o);
}

db::Statement SelectedTrialBalanceSource(const frame::ReportWindow& w) {
    BalanceListOptions o = optionsOf(w);
    // Show refuses without a group; a statement built anyway lists nothing.
    o.accounts.group = w.chosenKey(kAccountCombo).value_or(-1);
    o.order = BalanceListOptions::Order::ByTitle;
    return AccountBalancesSource(o);
}

frame::ReportSpec TrialBalanceReport() {
    return {
        .name = "frm_rpt_TrialBalanceReport", .caption = "Trial Balance Report", .heading = "Trial Balance Report",
        .title = "Trial Balance Report", .layout = "BalancesList", .statement = TrialBalanceSource,
        .fromCaption = kFromCaption, .toCaption = kToCaption, .singleDateLabel = "Dated: ",
        .filters = {SessionFilter(), BusinessUnitFilter(), {.kind = Filter::Dates}, DecimalsFilter(),
                    check(kWithOpening, QStringLiteral("Include Opening Balance")),
                    check(kOverAll, QStringLiteral("Show All Accounts")),
                    check(kOrderBy, QStringLiteral("ORDER BY TITLE"))},
        .criteria = {{.filter = "dbc_Session", .label = "Session : "},
                     {.filter = "dbc_BusinessUnit", .label = "Business Unit : "}},
        .parameters = {Parameter::CompanyName, Parameter::Criteria, Parameter::LetterHeadFooter, Parameter::Decimals},
        .zoom = 100, .refuseEmpty = false};
}

frame::ReportSpec SelectedTrialBalanceReport() {
    // The groups: the general accounts in use below the top of the chart, the first chosen.
    frame::LookupSource groups{.entry = frame::Lookup::GeneralAccounts,
                               .where = {{.column = "ParentAccount", .value = 0, .differs = true}}};
    Filter group = AccountFilter(QStringLiteral("Pleases Select A Valid Account Title To View its Transactions."),
                                 groups, false);
    group.start = Filter::FirstRow;
    Filter unit = BusinessUnitFilter();
    unit.start = Filter::WorkstationUnit;
    return {
        .name = "frm_rpt_SubSidiarySheetReport", .caption = " Trial Balance Selected", .heading = "Trial Balance Selected",
        .title = "Trial Balance Report", .layout = "BalancesList", .statement = SelectedTrialBalanceSource,
        .fromCaption = kFromCaption, .toCaption = kToCaption, .singleDateLabel = "Dated: ",
        .filters = {SessionFilter(), unit, group, {.kind = Filter::Dates}, DecimalsFilter(QStringLiteral("Decimal")),
                    check(kWithOpening, QStringLiteral("Include Opening Balance")),
                    check(kOverAll, QStringLiteral("Show All Accounts"))},
        .criteria = {{.filter = "dbc_Session", .label = "Session : "},
                     {.filter = "dbc_BusinessUnit", .label = "BS.Unit: "},
                     {.filter = kAccountCombo, .label = "Group : "}},
        .parameters = {Parameter::CompanyName, Parameter::Criteria, Parameter::LetterHeadFooter, Parameter::Decimals},
        .zoom = 100, .refuseEmpty = false};
}

} // namespace account_reports
