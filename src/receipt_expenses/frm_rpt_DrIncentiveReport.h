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

} // namespace receipt_expenses
