#pragma once

#include "frame/ReportRegistry.h"

namespace party_reports {

// The parties' bills line by line: every line of the purchases, purchase returns, sales, sales
// returns and pending sales (never a stock voucher) with its party, document and product.
frame::ReportSpec PartyBillsDetailReport();

// The report as the window reads it, in two pieces: the bills of the first `firstParties`
// parties by title (with every party of the last one's title), then the others'; none when it is
// read whole (one party chosen, no more parties than that, the last of them untitled, or a bill
// of the period whose party is not there).
QVector<db::Statement> PartyBillsDetailPieces(const frame::ReportWindow& window,
                                              qsizetype firstParties = 64);

} // namespace party_reports
