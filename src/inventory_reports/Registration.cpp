#include "inventory_reports/Registration.h"

#include "inventory_reports/InvoiceReports.h"
#include "inventory_reports/PurchasesSalesSummary.h"

namespace inventory_reports {

void registerWindows() {
    frame::RegisterReport(SalesSummaryReport());
    frame::RegisterReport(PurchaseSummaryReport());
    frame::RegisterReport(InvoiceWiseDetailReport());
    frame::RegisterReport(PurchasesSalesSummaryReport());
}

} // namespace inventory_reports
