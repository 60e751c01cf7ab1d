/*
 * Describes the follow-up report window and builds the SQL for its three styles: a detailed list,
 * the follow-ups of one patient, and a count per patient. FollowupReports returns the description,
 * whose statement function picks a builder by the style chosen. Each builder writes its own
 * columns over kFollowups and lets addConditions append the filters, so a filter behaves alike
 * wherever it applies. Text and values are added together from left to right, which keeps the
 * placeholders in the order of their values.
 */
#include "treatments/frm_rpt_PatientFollowupReport.h"

#include "frame/SharedLookups.h"
#include "platform/db/Dialect.h"
#include "search/mod_Search.h"
#include "treatments/TreatmentOptions.h"

namespace treatments {

namespace {

// The values are positions in the styles list of FollowupReports, so the two must be kept in the
// same order.
enum Style { Detail, ByPatient, Summary };

// The inner join drops a follow-up whose patient has no register row. The aliases f and p are the
// ones addConditions uses.
const QString kFollowups =
    QStringLiteral(" FROM data_PatientFollowupInfo f "
                   "INNER JOIN gen_PatientsInfo p ON p.PatientID = f.PatientID");

// The conditions of the filters set, in their order; the type and the machine in the detail only.
void addConditions(db::Statement& s, const frame::ReportWindow& w, bool detail) {
    // Only the detail can be run by next visit date; the other styles go by the follow-up date
    // even when the box is ticked.
    const bool byNextVisit = detail && w.isChecked(QStringLiteral("Chk_Next"));
    s.addWholeDays(byNextVisit ? QStringLiteral("f.NextDate") : QStringLiteral("f.FollowupDate"),
                   w.fromDate(), w.toDate());
    // Each condition brings its own leading AND, so the statement must already have a WHERE. The
    // builders provide one with f.FollowupID > 0.
    const auto key = [&](const char* filter, const char* condition) {
        w.addChosenKey(s, QLatin1String(filter), QLatin1String(condition));
    };
    key("dbc_Patient", " AND f.PatientID = ?");
    key("dbc_Party", " AND f.PartyID = ?");
    key("dbc_Operator", " AND f.Operator = ?");
    key("dbc_Shift", " AND f.ShiftID = ?");
    // The list positions are shifted to the stored values: type 1 looks for Litho 0 and type 2 for
    // Litho 1, while machine entry 3, "LITHO NOT DONE", looks for code 2. Position 0 adds no
    // condition.
    if (detail) {
        // "New Patients" are new lithotripsy sessions, "Follow-Up." the follow-up ones.
        if (const int type = w.chosenItem(QStringLiteral("Cbo_New")); type > 0)
            s.add(QStringLiteral(" AND f.Litho = ?"), {type == 1 ? 0 : 1});
        // The list's first entry is every machine; the others are the machine codes 0 to 3.
        if (const int machine = w.chosenItem(QStringLiteral("Cbo_Machine")); machine > 0)
            s.add(QStringLiteral(" AND f.Machine = ?"), {machine - 1});
    }
    // The panel group and company are taken from the patient's register row, not from the
    // follow-up, so older follow-ups are also selected by the company he has now.
    key("dbc_GPanel",
        " AND p.PanelCompanyID IN (SELECT PanelCompanyID FROM PanelCompany WHERE GID = ?)");
    key("dbc_PanelCompany", " AND p.PanelCompanyID = ?");
}

// Session counts and payments are summed per patient in derived tables before they are joined, so
// they cannot multiply the follow-up rows. A patient with machine codes 0, 1, 2 and 3 gets Done 2
// and NotDone 1, as a discharge counts in neither. NotDone travels in the column PhoneNo. Recp is
// the patient's total and repeats on each of his rows: 5000 paid and three follow-ups show 5000
// three times.
db::Statement detailStatement(const frame::ReportWindow& w) {
    // The patient's sessions done (machines 1 and 2) and not done, of every date and whatever
    // the filters; what he paid for his treatment in the period (of the chosen patient only).
    db::Statement s(
        QStringLiteral(
            "SELECT f.FollowupID, f.FollowupVNo, f.FollowupDate, f.PatientID, p.PatientName, "
            "COALESCE(d.Done, 0) AS DoneLitho, ") +
        PatientGenderText() +
        QStringLiteral(", p.NICNo, COALESCE(d.NotDone, 0) AS PhoneNo, p.Address, f.TrDate, "
                       "t.Diagnosis, f.PkgO, f.Pkg, "
                       "COALESCE(r.Received, 0) AS Recp, f.FollowupNo, f.Litho, f.Contrast, "
                       "f.NextDate, f.Remarks, "
                       "f.Balance, f.TimeIn AS Timein, f.TimeOut, "
                       "CASE f.Machine WHEN 0 THEN '01' WHEN 1 THEN ' 02' WHEN 2 THEN 'L.N.D' "
                       "ELSE 'Discharged' END "
                       "AS Machine, e.EmployeeName AS Operator") +
        kFollowups + LatestTreatmentJoin() +
        QStringLiteral(" LEFT OUTER JOIN Employees e ON e.EmployeeID = f.Operator "
                       "LEFT OUTER JOIN (SELECT PatientID, SUM(CASE WHEN Machine IN (0, 1) "
                       "THEN 1 ELSE 0 END) AS Done, "
                       "SUM(CASE WHEN Machine = 2 THEN 1 ELSE 0 END) AS NotDone FROM "
                       "data_PatientFollowupInfo "
                       "GROUP BY PatientID) d ON d.PatientID = f.PatientID "
                       "LEFT OUTER JOIN "));
    // What he paid for his treatment in the period, as his balance counts it.
    s.add(TreatmentPayments(w.fromDate(), w.toDate(), w.chosenKey(QStringLiteral("dbc_Patient"))));
    // The payments' values precede those of the filters because their text stands before the
    // WHERE; adding the filters first would bind dates and keys to the wrong placeholders.
    s.add(QStringLiteral(" r ON r.PatientID = f.PatientID WHERE f.FollowupID > 0"));
    addConditions(s, w, true);
    s.add(QStringLiteral(" ORDER BY f.FollowupDate, f.FollowupID"));
    return s;
}

// Keeps follow-ups without a treatment voucher, with its columns null. The type and machine
// filters and the next visit date do not apply, hence the false given to addConditions.
db::Statement byPatientStatement(const frame::ReportWindow& w) {
    db::Statement s(
        QStringLiteral(
            "SELECT f.FollowupID, f.FollowupVNo, f.FollowupDate, f.PatientID, p.PatientName, "
            "p.Age, ") +
        PatientGenderText() +
        QStringLiteral(
            ", p.NICNo, p.PhoneNo, p.Address, t.TreatmentDate, t.Diagnosis, t.TotalPackage, "
            "f.FollowupNo, f.Litho, f.Contrast, f.Remarks, f.Balance") +
        kFollowups + LatestTreatmentJoin() + QStringLiteral(" WHERE f.FollowupID > 0"));
    addConditions(s, w, false);
    s.add(QStringLiteral(" ORDER BY f.FollowupDate, f.FollowupID"));
    return s;
}

// One row per patient with at least one follow-up in the selection; the rest do not appear. The
// key is turned into text so that it can be joined to the name: patient 12 with three follow-ups
// gives "12 - " and his name, with Counter 3.
db::Statement summaryStatement(const frame::ReportWindow& w) {
    const db::Dialect dialect(db::current());
    db::Statement s(
        QStringLiteral("SELECT f.PatientID, ") + dialect.toText(QStringLiteral("f.PatientID")) +
        QStringLiteral(
            " || ' - ' || p.PatientName AS PatientName, COUNT(f.FollowupID) AS Counter") +
        kFollowups + QStringLiteral(" WHERE f.FollowupID > 0"));
    // The filters must go in before GROUP BY, as they extend the WHERE and decide which follow-ups
    // are counted.
    addConditions(s, w, false);
    s.add(QStringLiteral(" GROUP BY f.PatientID, p.PatientName ORDER BY f.PatientID"));
    return s;
}

} // namespace

// The filter names given here are the ones addConditions and detailStatement look up, so a renamed
// filter must be changed in both places. Only the by-patient style insists on a chosen patient;
// the others accept an empty choice.
frame::ReportSpec FollowupReports() {
    using F = frame::ReportSpec::Filter;
    using P = frame::ReportSpec::Style::Period;
    using Parameter = frame::ReportSpec::Parameter;
    return {
        .name = "frm_rpt_PatientFollowupReport",
        .caption = " Patient Wise Followups Report",
        .heading = "Patient Wise Followups Report",
        .styles = {{.caption = "Style A",
                    .layout = "FollowupDetail",
                    .title = "Patients Followups Detail Report",
                    .period = P::FromDailyDate},
                   {.caption = "Style B",
                    .layout = "FollowupByPatient",
                    .title = "Patient Wise Followups Report",
                    .period = P::FromSessionStart},
                   {.caption = "Style C",
                    .layout = "FollowupSummary",
                    .title = "Patients Followups Summary Report",
                    .period = P::FromSessionStart}},
        .statement =
            [](const frame::ReportWindow& w) {
                switch (w.style()) {
                case ByPatient:
                    return byPatientStatement(w);
                case Summary:
                    return summaryStatement(w);
                // Covers Detail as well as a style that matches neither case above.
                default:
                    return detailStatement(w);
                }
            },
        .fromDaysBack = 0,
        .fromCaption = "From :",
        .toCaption = "To :",
        .singleDateLabel = "Dated: ",
        .filters =
            {
                {.name = "dbc_Patient",
                 .caption = "Patient :",
                 .source = {.entry = frame::Lookup::Patients},
                 .codeBox = "txt_PatientID",
                 .codeRules = PatientNumberRules(),
                 .required = "Please Select a valid Patient to view its ledger...",
                 .requiredStyles = {ByPatient},
                 .width = 200},
                {.name = "dbc_Party",
                 .caption = "Party :",
                 .source = {.entry = frame::Lookup::ReceiptDoctors},
                 .codeBox = "txt_PCode",
                 .codeRules = PartyCodeRules(),
                 .width = 180},
                {.name = "dbc_Operator",
                 .caption = "Oprtor :",
                 .source = {.entry = frame::Lookup::Technicians}},
                {.name = "dbc_Shift",
                 .caption = "Shift :",
                 .source = {.entry = frame::Lookup::Shifts}},
                {.name = "dbc_GPanel",
                 .caption = "Panel :",
                 .source = {.entry = frame::Lookup::PanelGroups}},
                // A group chosen narrows the companies offered to its own; clearing it changes
                // nothing.
                {.name = "dbc_PanelCompany",
                 .caption = "Panel",
                 .source = {.entry = frame::Lookup::PanelCompanies},
                 .dependsOn = {{.filter = "dbc_GPanel", .column = "GID", .clearedRefills = false}}},
                // The first entry, blank, is every machine.
                {.kind = F::List,
                 .name = "Cbo_Machine",
                 .caption = "Machine :",
                 .items = {"", "Machine 1", "Machine 2", "LITHO NOT DONE", "DISCHARGED"}},
                {.kind = F::List,
                 .name = "Cbo_New",
                 .caption = "Type :",
                 .items = {"ALL", "New Patients", "Follow-Up."}},
                {.kind = F::Check, .name = "Chk_Next", .text = "Next Visit Date"},
                {.kind = F::Dates},
            },
        // The machine and the type are named only where they narrow the rows.
        .criteria = {{.filter = "dbc_Patient", .label = "Pt.ID - Name: ", .withKey = true},
                     {.filter = "dbc_Party", .label = "Doctor: "},
                     {.filter = "dbc_Operator", .label = "Operator: "},
                     {.filter = "Cbo_Machine", .styles = {Detail}},
                     {.filter = "Cbo_New", .label = "Type: ", .styles = {Detail}},
                     {.filter = "dbc_Shift", .label = "Shift: "},
                     {.filter = "dbc_PanelCompany", .label = "Panel: "}},
        .parameters = {Parameter::CompanyName, Parameter::Criteria, Parameter::LetterHeadFooter},
        .focus = "txt_PatientID",
        .zoom = 120,
        .refuseEmpty = false};
}

} // namespace treatments
