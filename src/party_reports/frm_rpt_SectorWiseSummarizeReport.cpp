/*
 * Describes a report of party balances arranged by region, area and sector, in a summary and a
 * detail form. Both forms run the same statement, with the party's figures and its region, area
 * and sector in the row; only the title and the layout change with the tick box. The statement is
 * a PartyBalanceQuery filled from the window and the current settings, from which PartyBalancesSql
 * makes the SQL.
 */
#include "party_reports/frm_rpt_SectorWiseSummarizeReport.h"

#include "frame/Settings.h"
#include "parties/PartyFilterPanel.h"
#include "party_reports/PartyBalances.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"

namespace party_reports {

namespace {

using SectorFilter = frame::ReportSpec::Filter;
using SectorParameter = frame::ReportSpec::Parameter;
using SectorPart = parties::PartyFilterPanel::Part;

// Not read by sectorStatement: ticking it changes how the rows are laid out, not which rows are
// fetched.
const QString kShowDetail = QStringLiteral("chk_ShowDetail");

// Has no party criterion, so the report is narrowed by place and party type only. The filters and
// the conditions are both taken from it.
parties::PartyFilterPanel sectorPanel() {
    return parties::PartyFilterPanel({.partyTypeCaption = "Party Types :",
                                      .partyTypeKeepsText = true,
                                      .criteria = {SectorPart::Region, SectorPart::Area,
                                                   SectorPart::Sector, SectorPart::PartyType}});
}

db::Statement sectorStatement(const frame::ReportWindow& w) {
    PartyBalanceQuery q;
    // The window offers no session filter, so the current session is taken, as it stands when the
    // statement is built.
    q.sessionId = static_cast<int>(gCurrentSessionID);
    q.from = w.fromDate();
    q.to = w.toDate();
    // The region, area and sector are carried as both ID and title, so that a layout can tell
    // apart two places of the same title.
    q.columns = QStringLiteral(
                    "vw_PartiesInfo.PartyID, vw_PartiesInfo.PartyCode, vw_PartiesInfo.AccountNo, "
                    "vw_PartiesInfo.PartyTitle, %1 AS OpeningBalance, %2 AS Debit, %3 AS Credit, "
                    "vw_PartiesInfo.RegionID, vw_PartiesInfo.RegionTitle, vw_PartiesInfo.AreaID, "
                    "vw_PartiesInfo.AreaTitle, vw_PartiesInfo.SectorID, vw_PartiesInfo.SectorTitle")
                    .arg(kOpening, kDebit, kCredit);
    // Keeps only a reference to the window, so the query may not outlive this call.
    q.conditions = [&w](db::Statement& s) { sectorPanel().addPartyConditions(s, w); };
    q.cashPartyId = gCashPartyID;
    // By party title within each sector, so that both layouts group the parties of a sector.
    const db::Dialect d(db::current());
    // The SectorID before the party's title keeps two sectors of one title apart: with sectors 4
    // and 9 both titled "Main" in the same area, all parties of 4 come before those of 9, where
    // otherwise they would mix by party title. The case-blind keys keep "Main" and "MAIN" from
    // being sorted as different titles.
    q.orderBy = QStringLiteral("%1, %2, %3, vw_PartiesInfo.SectorID, %4")
                    .arg(d.caseBlindKey(QStringLiteral("vw_PartiesInfo.RegionTitle")),
                         d.caseBlindKey(QStringLiteral("vw_PartiesInfo.AreaTitle")),
                         d.caseBlindKey(QStringLiteral("vw_PartiesInfo.SectorTitle")),
                         d.caseBlindKey(QStringLiteral("vw_PartiesInfo.PartyTitle")));
    return PartyBalancesSql(db::current(), q);
}

} // namespace

// The order of the filters is geography, party type, dates and the detail box. The callbacks
// capture nothing and work from the window they are given.
frame::ReportSpec SectorSummaryReport() {
    const parties::PartyFilterPanel panel = sectorPanel();
    QList<SectorFilter> filters = panel.geography();
    filters << panel.partyType() << SectorFilter{.kind = SectorFilter::Dates}
            << SectorFilter{
                   .kind = SectorFilter::Check, .name = kShowDetail, .text = "Show Detail Report"};
    return {.name = "frm_rpt_SectorWiseSummarizeReport",
            .caption = " Sector Wise Summarize And Detail Report",
            .heading = "Sector Wise Summarize And Detail Report",
            .title = "Sector Wise Summarize Report",
            .layout = "SectorSummary",
            .statement = sectorStatement,
            .titleOf =
                [](const frame::ReportWindow& w) {
                    // The summary form gives no title here, as .title is already its own.
                    return w.isChecked(kShowDetail) ? QStringLiteral("Sector Wise Detail Report")
                                                    : QString();
                },
            .layoutOf =
                [](const frame::ReportWindow& w) {
                    // Can switch freely between the layouts because both read the same columns; a
                    // column dropped from sectorStatement has to be checked against the two of
                    // them.
                    return w.isChecked(kShowDetail) ? QStringLiteral("SectorDetail") : QString();
                },
            .datesMayBeEmpty = true,
            .fromCaption = "From :",
            .toCaption = "To :",
            .filters = filters,
            .criteria = panel.criteria(),
            .parameters = {SectorParameter::CompanyName, SectorParameter::Criteria,
                           SectorParameter::LetterHeadFooter},
            .zoom = 120};
}

} // namespace party_reports
