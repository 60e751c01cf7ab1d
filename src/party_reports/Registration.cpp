/*
 * Makes the party reports and the bill payment window known to the frame's registries. The ten
 * reports go to the report registry, each as the value its own function returns, while the
 * hand-built window goes to the window registry under a name with a function that creates it.
 */
#include "party_reports/Registration.h"

#include "frame/ReportRegistry.h"
#include "frame/WindowRegistry.h"
#include "party_reports/frm_PartyBillPaid.h"
#include "party_reports/frm_Rpt_PartiesReport.h"
#include "party_reports/frm_Rpt_RegionVsAreaReport.h"
#include "party_reports/frm_rpt_AccountLedgerPartyWiseReport.h"
#include "party_reports/frm_rpt_PartiesDetailLedgerReport.h"
#include "party_reports/frm_rpt_PartyWiseBillsReport.h"
#include "party_reports/frm_rpt_PartyWiseDailyBillsReport.h"
#include "party_reports/frm_rpt_PartyWiseEndingBalanceReport.h"
#include "party_reports/frm_rpt_PartyWiseSalRecReport.h"
#include "party_reports/frm_rpt_SectorWiseAnalysisReport.h"
#include "party_reports/frm_rpt_SectorWiseSummarizeReport.h"

namespace party_reports {

void registerWindows() {
    frame::RegisterReport(PartyBalancesReport());
    frame::RegisterReport(SectorSummaryReport());
    frame::RegisterReport(PartiesListReport());
    frame::RegisterReport(GeographyListReport());
    frame::RegisterReport(PartySummaryLedgerReport());
    frame::RegisterReport(SectorMonthlyComparisonReport());
    frame::RegisterReport(PartiesDetailLedgerReport());
    frame::RegisterReport(PartyWiseLedgerReport());
    frame::RegisterReport(PartyBillsDetailReport());
    frame::RegisterReport(PartyBillsSummaryReport());
    // The lambda creates a new window without a parent each time it is called. The name is the
    // same text the window's constructor passes to SetUpOpeningWindow.
    frame::RegisterWindow(QStringLiteral("frm_PartyBillPaid"),
                          [] { return new frm_PartyBillPaid(); });
}

} // namespace party_reports
