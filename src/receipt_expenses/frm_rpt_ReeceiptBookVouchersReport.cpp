/*
 * Describes the receipt-book vouchers report to the shared report window and reads that window's
 * controls into the filter set its SQL is built from. The window calls back for the whole
 * statement or for its pieces, and both callbacks collect the filters afresh through
 * ReceiptBookFiltersOf. Several styles share a layout and differ only in title and in the rows
 * selected, which is why the style number travels with the filters. TypedPatientNumber also serves
 * the doctor incentive report, so a change to it affects both reports.
 */
#include "receipt_expenses/frm_rpt_ReeceiptBookVouchersReport.h"

#include "frame/SharedLookups.h"
#include "ledger/Lookups.h"
#include "platform/db/Connection.h"
#include "platform/login/LoginManager.h"
#include "platform/ui/FormHelpers.h"
#include "search/mod_Search.h"

namespace receipt_expenses {

// Blank and zero mean different things here. A box holding only spaces gives no value, and the
// patient does not narrow the report; "205" gives 205; text without a leading number gives 0,
// which is still a value and still narrows. Callers must therefore test whether there is a value,
// not whether it is above 0.
std::optional<qint64> TypedPatientNumber(const frame::ReportWindow& w) {
    // This box is the code box of the dbc_Patient filter, which keeps typed text, so what the user
    // typed can still be read here when no patient matches it.
    const QString typed = w.shownText(QStringLiteral("txt_PatientID")).trimmed();
    return typed.isEmpty() ? std::nullopt : std::optional<qint64>(ui::leadingWhole(typed));
}

// The names must match those in the report's description below, as the controls are found by
// string. The X-ray operator, film size, letter, panel and patient kind exist only in this report;
// the incentive report has no such controls, so the two filter sets are filled separately.
receipts::ReceiptBookFilters ReceiptBookFiltersOf(const frame::ReportWindow& w) {
    receipts::ReceiptBookFilters f;
    // The SQL needs the style as well as the layout does: "Summary Report", "Summary Report JV"
    // and "LAB Report SUM" all use the ReceiptsSummary layout, and this number is what tells them
    // apart.
    f.style = w.style();
    // The list offers "OPD", "In Door" and "ALL" and opens on the last, item 2 counted from 0, so
    // a report run without touching it asks for all patients.
    f.patientKind = w.chosenItem(QStringLiteral("Cbo_OPD"));
    // Both dates may be left empty, as datesMayBeEmpty is set below.
    f.from = w.fromDate();
    f.to = w.toDate();
    f.region = w.chosenKey(QStringLiteral("dbc_Region"));
    f.xRayOperator = w.chosenKey(QStringLiteral("dbc_XOpr"));
    f.filmSize = w.chosenKey(QStringLiteral("dbc_XSize"));
    f.letter = w.chosenKey(QStringLiteral("dbc_Letter"));
    f.party = w.chosenKey(QStringLiteral("dbc_Party"));
    f.receiptType = w.chosenKey(QStringLiteral("dbc_Receipt"));
    f.shift = w.chosenKey(QStringLiteral("dbc_Shift"));
    // The typed number narrows the receipt-book parts even when it names no patient.
    f.typedPatient = TypedPatientNumber(w);
    // The description gives this filter only a kind and no name; the control still answers to this
    // one, which the criteria list uses as well.
    f.businessUnit = w.chosenKey(QStringLiteral("dbc_BusinessUnit"));
    // Group and company are passed on separately: choosing a group shortens the company list, but
    // a group with no company chosen still has to reach the SQL by itself.
    f.panelGroup = w.chosenKey(QStringLiteral("dbc_GPanel"));
    f.panelCompany = w.chosenKey(QStringLiteral("dbc_PanelCompany"));
    // Set beside the typed number, not instead of it. The key is there only when a patient is
    // chosen in the list, while the typed number may stand alone.
    f.patient = w.chosenKey(QStringLiteral("dbc_Patient"));
    return f;
}

// The entries of the styles list have no numbers, so their order gives the style number the SQL
// receives. Putting a new style in the middle would shift those after it. The description has no
// title of its own, so each style has to bring one.
frame::ReportSpec ReceiptBookVouchersReport() {
    using F = frame::ReportSpec::Filter;
    using P = frame::ReportSpec::Parameter;
    // Shared by the four "Receipt Detail" styles and "LAB Report Detail"; the JV detail style has
    // a title of its own although it uses the same layout as "Receipt Detail A".
    const QString detail = QStringLiteral("Receipt Book Vouchers Detail Report");
    return {
        .name = "frm_rpt_ReeceiptBookVouchersReport",
        .caption = " Receipt Book Vouchers Report",
        .heading = "Receipt Book Vouchers Report",
        .styles = {{.caption = "Receipt Detail A", .layout = "ReceiptsDetailA", .title = detail},
                   {.caption = "Receipt Detail B", .layout = "ReceiptsDetailB", .title = detail},
                   {.caption = "Summary Report",
                    .layout = "ReceiptsSummary",
                    .title = "Receipt Book Vouchers Summarize Report"},
                   {.caption = "Summary Report JV",
                    .layout = "ReceiptsSummary",
                    .title = "JV Vouchers Summarize Report"},
                   {.caption = "Receipt Detail C", .layout = "ReceiptsDetailC", .title = detail},
                   {.caption = "Receipt Detail D", .layout = "ReceiptsDetailD", .title = detail},
                   {.caption = "JV Detail Report",
                    .layout = "ReceiptsDetailA",
                    .title = "JV Receipt Book Vouchers Detail Report"},
                   {.caption = "Counter Report SUM",
                    .layout = "CounterSummary",
                    .title = "Receipt Book Vouchers Counting Summarize Report"},
                   {.caption = "LAB Report SUM",
                    .layout = "ReceiptsSummary",
                    .title = "Lab Receipt Book Vouchers Summarize Report"},
                   {.caption = "LAB Report Detail", .layout = "ReceiptsDetailA", .title = detail}},
        .statement =
            [](const frame::ReportWindow& w) {
                // Runs whenever the window asks for the rows, so it follows the controls as they
                // stand then and not as they stood when the report was opened.
                return receipts::ReceiptBookReportSQL(ReceiptBookFiltersOf(w));
            },
        .pieces =
            [](const frame::ReportWindow& w) {
                // Takes the connection too, unlike the whole statement. The filters must come from
                // the same function as above, so that the pieces cover the same receipts as the
                // statement they stand in for.
                return receipts::ReceiptBookReportPieces(db::current(), ReceiptBookFiltersOf(w));
            },
        .datesMayBeEmpty = true,
        .fromDaysBack = 0,
        .fromCaption = "From :",
        .toCaption = "To :",
        .singleDateLabel = " Dated: ",
        .fromLabel = " From ",
        .toLabel = " To ",
        .namesEmptyPeriod = true,
        // Three filters a row: the region beside the doctors it narrows and the style; the X-ray
        // operator beside the patient and the OPD; the film size beside the panels and their
        // letter; the receipt type with the period; the unit and the shift. The long captions
        // share the left column and the look-ups of long names the two left ones, so the window
        // fits a 1024 px screen.
        .filters =
            {
                {.name = "dbc_Region",
                 .caption = "Region Title :",
                 .source = {.entry = frame::Lookup::Regions}},
                {.name = "dbc_Party",
                 .caption = "Party :",
                 .source = {.entry = frame::Lookup::ReceiptDoctorsByPlace},
                 .dependsOn = {{.filter = "dbc_Region", .column = "RegionID"}},
                 .codeBox = "txt_PCode",
                 .codeRules = PartyCodeRules(true),
                 .width = 180},
                {.kind = F::Style, .caption = "Style :"},
                {.name = "dbc_XOpr",
                 .caption = "XRay Oprt :",
                 .source = {.entry = frame::Lookup::XRayOperators}},
                {.name = "dbc_Patient",
                 .caption = "P.ID :",
                 .source = {.entry = frame::Lookup::Patients},
                 .codeBox = "txt_PatientID",
                 .codeRules = PatientNumberRules(),
                 .width = 180,
                 .keepsTypedText = true},
                {.kind = F::List,
                 .name = "Cbo_OPD",
                 .caption = "OPD :",
                 .items = {"OPD", "In Door", "ALL"},
                 .item = 2},
                {.name = "dbc_XSize",
                 .caption = "X-Ray Film :",
                 .source = {.entry = frame::Lookup::FilmSizes}},
                {.name = "dbc_GPanel",
                 .caption = "Panel :",
                 .source = {.entry = frame::Lookup::PanelGroups}},
                {.name = "dbc_PanelCompany",
                 .caption = "Panel :",
                 .source = {.entry = frame::Lookup::PanelCompanies},
                 .dependsOn = {{.filter = "dbc_GPanel", .column = "GID", .clearedRefills = false}},
                 .beside = true},
                {.name = "dbc_Letter",
                 .caption = "Letter :",
                 .source = {.entry = frame::Lookup::PanelLetters}},
                {.name = "dbc_Receipt",
                 .caption = "R.Type :",
                 .source = {.entry = frame::Lookup::ReceiptTypes}},
                {.kind = F::Dates},
                {.kind = F::BusinessUnit, .caption = "B-Unit :"},
                {.name = "dbc_Shift",
                 .caption = "Shift :",
                 .source = {.entry = frame::Lookup::Shifts}},
            },
        .criteria =
            {{.text =
                  [](const frame::ReportWindow&) {
                      // The user is not a filter, so this entry supplies its text by a function
                      // where the others name a control and a label. The name is looked up when
                      // the criteria are built, which makes it the user logged in at that moment.
                      // Region, patient kind and panel group narrow the rows but have no entry in
                      // this list.
                      return QStringLiteral("User: ") +
                             ledger::GetEmployeeName(db::current(),
                                                     login::LoginManager::instance().UserCode());
                  }},
             {.filter = "dbc_XOpr", .label = "X-Opr: "},
             {.filter = "dbc_XSize", .label = "X-Size: "},
             {.filter = "dbc_Letter", .label = "Letter: "},
             {.filter = "dbc_Party", .label = "Doctor: "},
             {.filter = "dbc_Receipt", .label = "R.Type: "},
             {.filter = "dbc_Shift", .label = "Shift: "},
             {.filter = "dbc_Patient", .label = "[ ID-Name: ", .withKey = true, .suffix = " ]"},
             {.filter = "dbc_BusinessUnit", .label = "BS.Unit: "},
             {.filter = "dbc_PanelCompany", .label = "Panel: "}},
        .parameters = {P::CompanyName, P::Criteria, P::LetterHeadFooter},
        .focus = "dbc_Party",
        .zoom = 120,
        .refuseEmpty = false};
}

} // namespace receipt_expenses
