#pragma once

#include "frame/ReportRegistry.h"

namespace inventory_reports {

// The styles of the all products stock report, in the order of its style list.
enum class StockStyle { ReportA, ReportB, ReportC, ReportD, GrossProfit, ReOrderLevel };

// The all products stock report: every product with its opening, in, out and closing stock
// over a period (by quantity, or valued at the purchase price), the products at or below their
// re-order level, or the gross profit on each product's sales.
frame::ReportSpec ProductWiseStockReport();

} // namespace inventory_reports
