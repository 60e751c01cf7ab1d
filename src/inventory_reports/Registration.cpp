/*
 * Builds the spec of each inventory report and hands it to the frame's report registry, all from
 * one function.
 */
#include "inventory_reports/Registration.h"

#include "frame/ReportRegistry.h"
#include "inventory_reports/InvoiceReports.h"
#include "inventory_reports/ProductMovementListings.h"
#include "inventory_reports/PurchasesSalesSummary.h"
#include "inventory_reports/frm_rpt_ProductLedgerReport.h"
#include "inventory_reports/frm_rpt_ProductWiseStockReport.h"
#include "inventory_reports/frm_rpt_ProductsReport.h"
#include "inventory_reports/frm_rpt_PurchaseAnalysisReport.h"

namespace inventory_reports {

void registerWindows() {
    frame::RegisterReport(SalesSummaryReport());
    frame::RegisterReport(PurchaseSummaryReport());
    frame::RegisterReport(InvoiceWiseDetailReport());
    frame::RegisterReport(PurchasesSalesSummaryReport());
    // The movement listings share one spec builder, called once per entry of the list, so an entry
    // added to that list is registered without a change here.
    for (const MovementListing& listing : MovementListings())
        frame::RegisterReport(MovementListingReport(listing));
    frame::RegisterReport(ProductLedgerReport());
    frame::RegisterReport(ProductsReport());
    frame::RegisterReport(ProductWiseStockReport());
    frame::RegisterReport(PurchaseAnalysisReport());
}

} // namespace inventory_reports
