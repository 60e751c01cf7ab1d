#pragma once

#include "frame/ReportRegistry.h"
#include "receipts/DoctorIncentiveSql.h"

namespace receipt_expenses {

// The doctor incentive report: the income receipts with the doctor's share, narrowed by the
// doctor's region, area and sector, the doctor, receipt type, shift, patient, business unit and
// period, in eleven styles (listings, daily fee counts, type totals and detail, monthly case
// counts); an empty result shows the layout without rows.
frame::ReportSpec DoctorIncentiveReport();
// The filters as the window's controls stand.
receipts::IncentiveFilters IncentiveFiltersOf(const frame::ReportWindow& window);
// The criteria text the layouts print: the user, the doctor, type and shift, the period, the
// patient and the unit.
QString IncentiveCriteria(const frame::ReportWindow& window);
// The report as the window reads it on PostgreSQL, in pieces whose rows one after the other are
// the statement's: by doctors (styles A, I, J) or receipt types (C, E), the receipts of the first
// `firstDoctors` doctors or `firstTypes` types by title (with every one of the last one's title),
// then all the others, the untitled last as the server sorts them; by dates (B, F) a day, then
// two, four ... days. None, and the statement is read whole, on SQLite, for the other styles, a
// doctor or type chosen, no more doctors or types than the first piece holds, and a period of
// less than two days.
QVector<db::Statement> DoctorIncentivePieces(const frame::ReportWindow& window,
                                             qsizetype firstDoctors = 32, qsizetype firstTypes = 1);

} // namespace receipt_expenses
