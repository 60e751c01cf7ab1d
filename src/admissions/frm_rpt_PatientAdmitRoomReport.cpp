/*
 * Describes the admission and discharge report window as data: its styles, filters, titles and
 * layouts, with a few functions that are called back with the live window. The choices in the
 * controls are gathered into one AdmissionReportFilter, from which the statement is built, while
 * the title and the layout are worked out from the window directly. All of them share the style
 * number, which is the position in the style list, so the order of that list is part of the
 * contract.
 */
#include "admissions/frm_rpt_PatientAdmitRoomReport.h"

#include "frame/Settings.h"
#include "frame/SharedLookups.h"
#include "platform/ui/DateBox.h"
#include "search/mod_Search.h"

namespace admissions {

namespace {

// Zero-based position of the bill calculator in the style list of AdmissionReport: three entries
// stand before it. An entry inserted or moved ahead of it shifts this number, as well as the
// literal 7, 8 and 9 used in this code.
constexpr int kBillCalculatorStyle = 3;

// Styles 3, 8 and 9 have titles of their own, whatever the status. Both activity reports describe
// a state up to one day, so only that day is put in their titles.
QString admissionTitle(const frame::ReportWindow& w) {
    // With no valid end date the start date stands in for it, so a window holding a single date
    // still prints a day in the title.
    const QString to = ui::formatDate(w.toDate().isValid() ? w.toDate() : w.fromDate());
    switch (w.style()) {
    case kBillCalculatorStyle:
        return "Patients Admission List Report ### Hospital Bill Calculator";
    case 8:
        return "Indoor Patients Activity Report (" + to + ")";
    case 9:
        return "Indoor Patients Pharmacy Balances Activity Report (" + to + ")";
    default:
        // Styles 0 to 2 and 4 to 7 land here, and their title follows the chosen status, not the
        // style: style 6 with Discharged chosen reads "Patients Discharge List Report". Item 1 is
        // Discharged, the second entry of Cbo_Status.
        return w.chosenItem("Cbo_Status") == 1 ? "Patients Discharge List Report"
                                               : "Patients Admission List Report";
    }
}

} // namespace

// The names passed here must match the filter names declared in AdmissionReport. Area and sector
// are not among the values handed on: they only narrow the doctor lists, so choosing an area
// without a doctor adds no condition through this filter.
AdmissionReportFilter AdmissionReportFilterOf(const frame::ReportWindow& w) {
    // Anything but item 1, including no choice at all, becomes 0 and counts as admitted.
    return {.status = w.chosenItem("Cbo_Status") == 1 ? 1 : 0,
            .style = w.style(),
            .from = w.fromDate(),
            .to = w.toDate(),
            .doctor = w.chosenKey("dbc_Party"),
            .admitBy = w.chosenKey("dbc_AdmitBy"),
            .shift = w.chosenKey("dbc_Shift"),
            .roomGroup = w.chosenKey("dbc_GRoom"),
            .room = w.chosenKey("dbc_Room"),
            .panelGroup = w.chosenKey("dbc_GPanel"),
            .panelCompany = w.chosenKey("dbc_PanelCompany")};
}

frame::ReportSpec AdmissionReport() {
    using F = frame::ReportSpec::Filter;
    using P = frame::ReportSpec::Parameter;
    using frame::Lookup;
    // Area and sector narrow both doctor lists; a panel group its companies, a room group its
    // rooms (clearing a group leaves the list as it is).
    const frame::LookupSource doctors{.entry = Lookup::ReceiptDoctors};
    // Shared by the Dr.Name and Admit By filters, so both lists narrow alike. The sector list
    // itself depends on the area as well, which makes a chain from area to sector to doctor.
    const QList<frame::ReportSpec::Parent> areaAndSector = {
        {.filter = "dbc_Area", .column = "AreaID"}, {.filter = "dbc_Sector", .column = "SectorID"}};
    // Some styles share a layout: 4 and 6 both print DischargeListA, 5 and 7 both DischargeListB.
    // What tells the admit date from the discharge date is the style number passed on in the
    // filter, not the layout. The itemStyles of Cbo_Status pair Admitted with style 3 and
    // Discharged with style 7, again by position.
    return {
        .name = "frm_rpt_PatientAdmitRoomReport",
        .caption = " Patients Admit Date And Time And Room Report",
        .heading = "Patients Admit Room Report",
        .styles =
            {{.caption = "Admit Report Overall Remarks Wise", .layout = "AdmitListRemarks"},
             {.caption = "Admit Report Overall Rate Wise", .layout = "AdmitListRates"},
             {.caption = "Admit Report Current A ", .layout = "AdmitCurrentA"},
             {.caption = "Admit Report Current B (BILL CALCULATOR)", .layout = "BillCalculator"},
             {.caption = "Discharge Report - Admit Date Wise A", .layout = "DischargeListA"},
             {.caption = "Discharge Report - Admit Date Wise B", .layout = "DischargeListB"},
             {.caption = "Discharge Report - Disch.Date Wise A", .layout = "DischargeListA"},
             {.caption = "Discharge Report - Disch.Date Wise B", .layout = "DischargeListB"},
             {.caption = "Todate Patients Hospital Activity Report", .layout = "HospitalActivity"},
             {.caption = "Todate Patients Pharmacy Balances Report", .layout = "PharmacyBalances"}},
        .defaultStyle = kBillCalculatorStyle,
        .statement =
            [](const frame::ReportWindow& w) {
                // The controls are read when the statement is asked for, not when the window is
                // described, so it reflects the choices standing at that moment.
                return BuildAdmissionReportSource(AdmissionReportFilterOf(w));
            },
        .titleOf = admissionTitle,
        // The bill calculator follows the admission window in use; any other setting than window
        // B prints the first layout.
        .layoutOf =
            [](const frame::ReportWindow& w) {
                // The setting is looked up on each call. Both conditions are needed: with the
                // setting at 1, the other nine styles still keep the layout named in their own
                // entry.
                return w.style() == kBillCalculatorStyle && gDefaultAdmissionForm == 1
                           ? QString("BillCalculatorB")
                           : QString();
            },
        .fromDaysBack = 30,
        .fromCaption = "From :",
        .toCaption = "To :",
        .singleDateLabel = " Date: ",
        .filters =
            {
                {.name = "dbc_Area", .caption = "Area Title :", .source = {.entry = Lookup::Areas}},
                {.kind = F::Style},
                {.kind = F::List,
                 .name = "Cbo_Status",
                 .caption = "Status :",
                 .items = {"Admitted", "Discharged"},
                 .itemStyles = {kBillCalculatorStyle, 7}},
                {.name = "dbc_Sector",
                 .caption = "Sector Title :",
                 .source = {.entry = Lookup::Sectors, .order = " ORDER BY SectorID"},
                 .dependsOn = {{.filter = "dbc_Area", .column = "AreaID"}}},
                {.name = "dbc_AdmitBy",
                 .caption = "Adimt By:",
                 .source = doctors,
                 .dependsOn = areaAndSector},
                {.name = "dbc_Shift", .caption = "Shift :", .source = {.entry = Lookup::Shifts}},
                {.name = "dbc_PanelCompany",
                 .caption = "Company :",
                 .source = {.entry = Lookup::PanelCompanies},
                 .dependsOn = {{.filter = "dbc_GPanel", .column = "GID", .clearedRefills = false}}},
                {.name = "dbc_Party",
                 .caption = "Dr.Name:",
                 .source = doctors,
                 .dependsOn = areaAndSector,
                 .codeBox = "txt_PCode",
                 .codeRules = PartyCodeRules()},
                {.name = "dbc_GPanel",
                 .caption = "Panel :",
                 .source = {.entry = Lookup::PanelGroups}},
                {.name = "dbc_GRoom", .caption = "Room :", .source = {.entry = Lookup::RoomGroups}},
                {.name = "dbc_Room",
                 .source = {.entry = Lookup::Rooms},
                 .dependsOn = {{.filter = "dbc_GRoom", .column = "GID", .clearedRefills = false}},
                 .beside = true},
                {.kind = F::Dates},
            },
        .criteria = {{.filter = "dbc_Party", .label = "Dr: "},
                     {.filter = "dbc_AdmitBy", .label = "Admit By: "},
                     {.filter = "dbc_PanelCompany", .label = "Panel: "},
                     {.filter = "dbc_Shift", .label = "Shift : "}},
        .parameters = {P::CompanyName, P::Criteria, P::LetterHeadFooter},
        .focus = "dbc_Party",
        .zoom = 110,
        .refuseEmpty = false};
}

} // namespace admissions
