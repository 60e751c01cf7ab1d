#pragma once

#include "frame/ReportRegistry.h"
#include "platform/db/Connection.h"
#include "stock/StockPosition.h"

namespace inventory_reports {

// The styles of the all products stock report, in the order of its style list.
enum class StockStyle { ReportA, ReportB, ReportC, ReportD, GrossProfit, ReOrderLevel };

// What a stock report statement is built from: the period, the session (0: every session), the
// group, category, product and brand company (0: any), and the stock type's entry (0 available,
// 1 positive, 2 negative, 3 zero, 4 all).
struct StockReportChoices {
    stock::StockFilter filter{};
    int stockType = 4;
};

// The statement of a style as the window runs it, every value bound.
db::Statement StockReportStatement(StockStyle style, const StockReportChoices& choices,
                                   db::Engine engine);

// The statement of a style as pieces read one after the other (stock::ProductPieces): the first
// `firstProducts` products by code, then the rest; none when the style is read whole (the gross
// profit, the re-order list, a report without a session, or no more products than that).
QVector<db::Statement> StockReportPieces(StockStyle style, const StockReportChoices& choices,
                                         db::Connection& connection, qsizetype firstProducts = 64);

// The all products stock report: every product with its opening, in, out and closing stock
// over a period (by quantity, or valued at the purchase price), the products at or below their
// re-order level, or the gross profit on each product's sales.
frame::ReportSpec ProductWiseStockReport();

} // namespace inventory_reports
