/*
 * Describes the report of party balances and turns the window's choices into a PartyBalanceQuery.
 * The figures are not worked out here: the query names the columns, the period, the session, the
 * conditions and the order, and PartyBalancesSql makes the statement from them. The filter panel
 * is used twice with the same settings, once for the filters on the window and once for the
 * conditions in the SQL.
 */
#include "party_reports/frm_rpt_PartyWiseEndingBalanceReport.h"

#include "frame/Settings.h"
#include "parties/PartyFilterPanel.h"
#include "party_reports/PartyBalances.h"
#include "platform/db/Connection.h"

namespace party_reports {

namespace {

using BalancesFilter = frame::ReportSpec::Filter;
using BalancesParameter = frame::ReportSpec::Parameter;
using BalancesPart = parties::PartyFilterPanel::Part;

// Shared by the specification and the statement, so that the filters shown and the conditions
// applied cannot drift apart.
parties::PartyFilterPanel balancesPanel() {
    return parties::PartyFilterPanel(
        {.partyColumn = "vw_PartiesInfo.PartyID",
         .withoutCashParty = true,
         .criteria = {BalancesPart::Region, BalancesPart::Area, BalancesPart::Sector,
                      BalancesPart::PartyType, BalancesPart::Party}});
}

db::Statement balancesStatement(const frame::ReportWindow& w) {
    PartyBalanceQuery q;
    // Without a chosen session the query gets 0.
    q.sessionId = static_cast<int>(w.chosenKey(QStringLiteral("dbc_Session")).value_or(0));
    q.from = w.fromDate();
    q.to = w.toDate();
    // The placeholders take the expressions in the order given to arg, credit before debit here;
    // the aliases are the names the rows carry, so expression and alias must be moved together.
    q.columns = QStringLiteral(
                    "vw_PartiesInfo.PartyID, vw_PartiesInfo.PartyCode, vw_PartiesInfo.AccountNo, "
                    "vw_PartiesInfo.PartyTitle, %1 AS OpeningBalance, %2 AS VoucherCredit, "
                    "%3 AS VouchersDebit, %4 AS VouchersDate")
                    .arg(kOpening, kCredit, kDebit, kLastDate);
    // Goes with kLastDate among the columns above, which the other balance queries neither select
    // nor ask for.
    q.lastDates = true;
    // Holds the window by reference, so the query must not be kept beyond this call.
    q.conditions = [&w](db::Statement& s) { balancesPanel().addPartyConditions(s, w); };
    // Read each time a statement is built, not when the report is described, so the current value
    // is used.
    q.cashPartyId = gCashPartyID;
    q.withZeroBalances = w.isChecked(QStringLiteral("chk_ShowZeroBalance"));
    // Only the title option is tested; with "Order By Code", or with neither option set, the order
    // is by AccountNo and not by PartyCode.
    q.orderBy = w.isChecked(QStringLiteral("Opt_Title"))
                    ? QStringLiteral("vw_PartiesInfo.PartyTitle")
                    : QStringLiteral("vw_PartiesInfo.AccountNo");
    return PartyBalancesSql(db::current(), q);
}

} // namespace

frame::ReportSpec PartyBalancesReport() {
    const parties::PartyFilterPanel panel = balancesPanel();
    // The party's combo wide enough for a long party title beside its code box of 10.
    BalancesFilter party = panel.party();
    // Changes this copy of the filter alone; the panel and the other reports keep their own width.
    party.width = 240;
    party.maxLength = 10;
    QList<BalancesFilter> filters = panel.geography();
    // The session and the order come after Show and Close in the tab order.
    filters << BalancesFilter{.kind = BalancesFilter::Check,
                              .name = "chk_ShowZeroBalance",
                              .text = "Show Zero Balance"}
            << panel.partyType() << party << BalancesFilter{.kind = BalancesFilter::Dates}
            << BalancesFilter{.kind = BalancesFilter::Session,
                              .caption = "Session :",
                              .afterButtons = true}
            << BalancesFilter{.kind = BalancesFilter::Option,
                              .name = "Opt_Code",
                              .text = "Order By Code",
                              .afterButtons = true}
            << BalancesFilter{.kind = BalancesFilter::Option,
                              .name = "Opt_Title",
                              .text = "Order By Name",
                              .afterButtons = true};
    // The dates may be left empty, and balancesStatement hands them to the query as they come. The
    // focus names the party's combo by the name the panel gives it, so it has to follow a change
    // there.
    return {.name = "frm_rpt_PartyWiseEndingBalanceReport",
            .caption = " Parties Current Balances Report",
            .heading = "Parties Current Balances Report",
            .title = "Parties Current Balances Report",
            .layout = "PartyBalances",
            .statement = balancesStatement,
            .datesMayBeEmpty = true,
            .fromCaption = "From :",
            .toCaption = "To :",
            .filters = filters,
            .criteria = panel.criteria(),
            .parameters = {BalancesParameter::CompanyName, BalancesParameter::Criteria,
                           BalancesParameter::LetterHeadFooter},
            .focus = "dbc_Party",
            .focusEveryActivation = true,
            .zoom = 100,
            .refuseEmpty = false};
}

} // namespace party_reports
