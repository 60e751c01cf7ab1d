#include "account_reports/frm_rpt_ProfitLossReport.h"

#include "account_reports/AccountBalancesSource.h"
#include "account_reports/AccountReportForm.h"

namespace account_reports {

namespace {

using Listed = BalanceListOptions::Listed;
using Order = BalanceListOptions::Order;

// The revenue, expense and adjust accounts of the filters, by type (descending) and number.
BalanceListOptions profitLoss(const frame::ReportWindow& w) {
    BalanceListOptions o;
    o.period = PeriodOf(w);
    o.accounts.types = kProfitLossTypes;
    o.withOpening = w.isChecked(kWithOpening);
    o.listed = Listed::All;
    o.order = Order::ByTypeThenNumber;
    o.extraColumns = kParentLast;
    return o;
}

} // namespace

db::RecordSet ProfitLossNonZeroRows(const frame::ReportWindow& w) {
    BalanceListOptions o = profitLoss(w);
    o.listed = o.withOpening ? Listed::NonZeroClosing : Listed::NonZeroMovements;
    o.extraColumns = {QStringLiteral("AccountType"), QStringLiteral("ParentAccount"),
                      QStringLiteral("ParentAccountTitle")};
    return AccountBalances(o);
}

db::RecordSet ProfitLossAllAccountsRows(const frame::ReportWindow& w) {
    return AccountBalances(profitLoss(w));
}

db::RecordSet ProfitLossWithBalanceSheetRows(const frame::ReportWindow& w) {
    // Each list in no order: the joined rows are sorted.
    BalanceListOptions accounts = profitLoss(w);
    accounts.order = Order::AsRead;
    // The assets and liabilities that carry an opening, always with it, their credits and
    // debits each on its side.
    BalanceListOptions balanceSheet = accounts;
    balanceSheet.accounts.types = {QStringLiteral("ASSESTS"), QStringLiteral("LIABILITIES")};
    balanceSheet.withOpening = true;
    balanceSheet.listed = Listed::NonZeroOpening;
    // By type (descending), then number; the period's balances read once for both.
    return JoinedRows(AccountBalanceLists({accounts, balanceSheet}), [](const db::RecordSet& row) {
        return JoinedRowKey{.part = 0,
                            .type = row.text(QStringLiteral("AccountType")),
                            .account = row.integer(QStringLiteral("AccountNo"))};
    });
}

frame::ReportSpec ProfitLossReport() {
    const QList<Parameter> three = {Parameter::CompanyName, Parameter::Criteria,
                                    Parameter::LetterHeadFooter};
    Filter unit = BusinessUnitFilter();
    unit.start = Filter::WorkstationUnit;
    return {.name = "frm_rpt_ProfitLossReport",
            .caption = "Profit And Loss Report",
            .heading = "Profit And Loss Report",
            .title = "Profit And Loss Report",
            .styles = {{.caption = "Style A",
                        .layout = "ProfitLossA",
                        .parameters = {Parameter::CompanyName, Parameter::Criteria,
                                       Parameter::LetterHeadFooter, Parameter::Decimals}},
                       {.caption = "Style B", .layout = "ProfitLossB", .parameters = three},
                       {.caption = "Style C", .layout = "ProfitLossB", .parameters = three}},
            .defaultStyle = 1,
            .rows =
                [](const frame::ReportWindow& w) {
                    switch (w.style()) {
                    case 0:
                        return ProfitLossNonZeroRows(w);
                    case 2:
                        return ProfitLossWithBalanceSheetRows(w);
                    default:
                        return ProfitLossAllAccountsRows(w);
                    }
                },
            .fromCaption = kFromCaption,
            .toCaption = kToCaption,
            .singleDateLabel = "Dated: ",
            // Two rows: the session, the decimals, From and Show over the unit, the style, To and
            // Close; the opening box to the right of the buttons, last in the tab order.
            .filters = {SessionFilter(),
                        unit,
                        DecimalsFilter(),
                        {.kind = Filter::Style, .caption = "Style :"},
                        {.kind = Filter::Dates},
                        {.kind = Filter::Check,
                         .name = kWithOpening,
                         .text = "Include Opening Balance",
                         .afterButtons = true}},
            .filterRows = 2,
            .criteria = {{.filter = "dbc_Session", .label = "Session : "},
                         {.filter = "dbc_BusinessUnit", .label = "Business Unit : "}},
            .zoom = 100};
}

} // namespace account_reports
