#pragma once

#include "frame/ReportRegistry.h"

namespace inventory_reports {

// The product purchase analysis: for each product of the current session, what was bought and
// sold in the period, its stock (opening and in, out, left), its current prices and its latest
// purchase; a one-day period lists only the products sold that day.
frame::ReportSpec PurchaseAnalysisReport();

} // namespace inventory_reports
