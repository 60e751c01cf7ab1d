#pragma once

#include "frame/ReportRegistry.h"

namespace inventory_reports {

// The product purchase analysis: for each product of the current session, what was bought and
// sold in the period, its stock (opening and in, out, left), its current prices and its latest
// purchase; a one-day period lists only the products sold that day.
frame::ReportSpec PurchaseAnalysisReport();

// The analysis as the window reads it, in two pieces (stock::ProductPieces): the first
// `firstProducts` products by title, then the rest; none when it lists no more than that.
QVector<db::Statement> PurchaseAnalysisPieces(const frame::ReportWindow& window,
                                              qsizetype firstProducts = 64);

} // namespace inventory_reports
