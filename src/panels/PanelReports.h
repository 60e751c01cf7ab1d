#pragma once

#include "frame/ReportRegistry.h"

namespace panels {

// The two panel bill reports, one description each over the same builders: the bills of a
// period (the bill date, or the cheque date), narrowed by the panel and room groups, the room,
// the letter, the doctor, the company, the patient, the type and the shift.
//
// The OPD bills report (frm_rpt_PanelOPDReport): also the employee's status and station, in a
// summary or a detail layout, with a covering address block to the regional office and the
// station in its second parameter field.
frame::ReportSpec PanelOpdReport();
// The indoor bills report (frm_rpt_PanelBillReport): every type of bill by default, also the
// package and the room type, on the bill sheet, for all companies or one team of them.
frame::ReportSpec PanelIndoorReport();

} // namespace panels
