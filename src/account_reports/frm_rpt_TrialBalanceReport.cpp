/*
 * Lists account balances for two trial balances, one over the whole chart and one for the accounts
 * of a chosen group. Each spec names a rows function, which turns the window's filters into
 * BalanceListOptions and passes them to AccountBalances. Both start from the same options and
 * print through the same layout, so their columns must stay alike.
 */
#include "account_reports/frm_rpt_TrialBalanceReport.h"

#include "account_reports/AccountBalancesSource.h"
#include "account_reports/AccountReportForm.h"

namespace account_reports {

namespace {

// A tick is found by the name its filter was given, so the specs and the rows functions share
// these constants. Only the full trial balance offers kOrderBy.
const QString kOverAll = QStringLiteral("Chk_OverAll");
const QString kOrderBy = QStringLiteral("Chk_OrderBy");

// The options common to both reports; the group and the order by title are left to the callers.
BalanceListOptions optionsOf(const frame::ReportWindow& w) {
    BalanceListOptions o;
    o.period = PeriodOf(w);
    o.withOpening = w.isChecked(kWithOpening);
    // The test is on the closing balance, not on movement: an account with opening 0, debits of
    // 500 and credits of 500 closes at 0 and is left out unless all accounts are asked for.
    o.listed = w.isChecked(kOverAll) ? BalanceListOptions::Listed::All
                                     : BalanceListOptions::Listed::NonZeroClosing;
    return o;
}

// Sets no starting tick, so the box keeps the filter's default.
Filter check(const QString& name, const QString& text) {
    return {.kind = Filter::Check, .name = name, .text = text};
}

} // namespace

db::RecordSet TrialBalanceRows(const frame::ReportWindow& w) {
    BalanceListOptions o = optionsOf(w);
    // Without the tick the order stays at the default of BalanceListOptions, which is by number.
    if (w.isChecked(kOrderBy))
        o.order = BalanceListOptions::Order::ByTitle;
    return AccountBalances(o);
}

db::RecordSet SelectedTrialBalanceRows(const frame::ReportWindow& w) {
    BalanceListOptions o = optionsOf(w);
    // Show refuses without a group; rows built anyway list nothing.
    const std::optional<qint64> group = w.chosenKey(kAccountCombo);
    // This must come before the group is read, since reading an empty optional is undefined. The
    // empty set still names the five columns of the filled one, so the layout finds the fields it
    // expects.
    if (!group)
        return db::RecordSet::fromRows({QStringLiteral("AccountNo"), QStringLiteral("AccountTitle"),
                                        QStringLiteral("OpeningBalance"),
                                        QStringLiteral("VoucherCredit"),
                                        QStringLiteral("VouchersDebit")},
                                       {});
    o.accounts.group = *group;
    // Set without asking a tick, because this window has no box for the order.
    o.order = BalanceListOptions::Order::ByTitle;
    return AccountBalances(o);
}

// The unit filter is used as it comes, while the selected trial balance starts it on the
// workstation's unit.
frame::ReportSpec TrialBalanceReport() {
    return {.name = "frm_rpt_TrialBalanceReport",
            .caption = "Trial Balance Report",
            .heading = "Trial Balance Report",
            .title = "Trial Balance Report",
            .layout = "BalancesList",
            .rows = TrialBalanceRows,
            .fromCaption = kFromCaption,
            .toCaption = kToCaption,
            .singleDateLabel = "Dated: ",
            .filters = {SessionFilter(),
                        BusinessUnitFilter(),
                        {.kind = Filter::Dates},
                        DecimalsFilter(),
                        check(kWithOpening, QStringLiteral("Include Opening Balance")),
                        check(kOverAll, QStringLiteral("Show All Accounts")),
                        check(kOrderBy, QStringLiteral("ORDER BY TITLE"))},
            .criteria = {{.filter = "dbc_Session", .label = "Session : "},
                         {.filter = "dbc_BusinessUnit", .label = "Business Unit : "}},
            .parameters = {Parameter::CompanyName, Parameter::Criteria, Parameter::LetterHeadFooter,
                           Parameter::Decimals},
            .zoom = 100,
            .refuseEmpty = false};
}

frame::ReportSpec SelectedTrialBalanceReport() {
    // The groups: the general accounts in use below the top of the chart, the first chosen.
    frame::LookupSource groups{.entry = frame::Lookup::GeneralAccounts,
                               .where = {{.column = "ParentAccount", .value = 0, .differs = true}}};
    Filter group = AccountFilter(
        QStringLiteral("Pleases Select A Valid Account Title To View its Transactions."), groups,
        false);
    // Starting on the first row means a group is normally chosen already; the empty case in
    // SelectedTrialBalanceRows remains for a list with no groups or a cleared choice.
    group.start = Filter::FirstRow;
    Filter unit = BusinessUnitFilter();
    unit.start = Filter::WorkstationUnit;
    return {.name = "frm_rpt_SubSidiarySheetReport",
            .caption = " Trial Balance Selected",
            .heading = "Trial Balance Selected",
            .title = "Trial Balance Report",
            .layout = "BalancesList",
            .rows = SelectedTrialBalanceRows,
            .fromCaption = kFromCaption,
            .toCaption = kToCaption,
            .singleDateLabel = "Dated: ",
            .filters = {SessionFilter(),
                        unit,
                        group,
                        {.kind = Filter::Dates},
                        DecimalsFilter(QStringLiteral("Decimal")),
                        check(kWithOpening, QStringLiteral("Include Opening Balance")),
                        check(kOverAll, QStringLiteral("Show All Accounts"))},
            .criteria = {{.filter = "dbc_Session", .label = "Session : "},
                         {.filter = "dbc_BusinessUnit", .label = "BS.Unit: "},
                         {.filter = kAccountCombo, .label = "Group : "}},
            .parameters = {Parameter::CompanyName, Parameter::Criteria, Parameter::LetterHeadFooter,
                           Parameter::Decimals},
            .zoom = 100,
            .refuseEmpty = false};
}

} // namespace account_reports
