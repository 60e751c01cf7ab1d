#include "bill_grid/frm_rpt_ChargesReport.h"

#include "frame/SharedLookups.h"
#include "patients/BillLineSlots.h"
#include "platform/db/Statement.h"
#include "platform/ui/DataCombo.h"
#include "search/mod_Search.h"

namespace bill_grid {

namespace {

using F = frame::ReportSpec::Filter;
using P = frame::ReportSpec::Parameter;
using frame::ReportWindow;

// Where a condition stands in the statement: the summaries and the services detail (A) put the
// shift before the room conditions, the bill detail (B) after the panel company.
enum class ConditionOrder { A, B };

// The period, then the filters set, in the style's order, each key bound. `bill` names the bill
// row the conditions read (in the summaries, the sub-select's own); the charge type condition
// reads the line `d` of the outer statement.
void addBillConditions(db::Statement& s, const ReportWindow& w, const QString& bill,
                       ConditionOrder order) {
    const QString date = w.isChecked(QStringLiteral("ChK_Date")) ? QStringLiteral(".DischargeDate")
                                                                 : QStringLiteral(".AdmitDate");
    s.addWholeDays(bill + date, w.fromDate(), w.toDate());
    const auto key = [&](const char* filter, const QString& clause) {
        w.addChosenKey(s, QLatin1String(filter), clause);
    };
    const auto shift = [&] { key("dbc_Shift", QStringLiteral(" AND %1.ShiftID = ?").arg(bill)); };
    key("dbc_Patient", QStringLiteral(" AND %1.PatientID = ?").arg(bill));
    key("dbc_Party", QStringLiteral(" AND %1.PartyID = ?").arg(bill));
    key("dbc_AdmitBy", QStringLiteral(" AND %1.AdmitBy = ?").arg(bill));
    key("dbc_Charges", QStringLiteral(" AND d.ChargesID = ?"));
    if (order == ConditionOrder::A)
        shift();
    key("dbc_GRoom",
        QStringLiteral(" AND %1.RoomID IN (SELECT RoomID FROM gen_RoomInfo WHERE GID = ?)")
            .arg(bill));
    key("dbc_Room", QStringLiteral(" AND %1.RoomID = ?").arg(bill));
    key("dbc_GPanel",
        QStringLiteral(
            " AND %1.PanelCompanyID IN (SELECT PanelCompanyID FROM PanelCompany WHERE GID = ?)")
            .arg(bill));
    key("dbc_PanelCompany", QStringLiteral(" AND %1.PanelCompanyID = ?").arg(bill));
    if (order == ConditionOrder::B)
        shift();
    key("dbc_Package", QStringLiteral(" AND %1.PackageID = ?").arg(bill));
    // "Finalized", the list's first entry, is every bill.
    if (w.chosenItem(QStringLiteral("Cbo_Status")) > 0)
        s.add(QStringLiteral(" AND %1.Status = ?").arg(bill),
              {w.shownText(QStringLiteral("Cbo_Status"))});
}

// A summary: the lines of the bills that pass every condition (the conditions stand in a
// sub-select of the bills) summed per group, groups whose total is 0 or less left out.
db::Statement summary(const ReportWindow& w, const QString& amount, const QString& columnsAndFrom,
                      const QString& groupBy, const QString& orderBy) {
    db::Statement s(columnsAndFrom.arg(amount));
    s.add(
        QStringLiteral(" WHERE 0=0 AND d.AdmitID IN (SELECT b.AdmitID FROM data_PatientAdmitInfo b "
                       "WHERE (b.Type = 'DISCHARGE')"));
    addBillConditions(s, w, QStringLiteral("b"), ConditionOrder::A);
    s.add(QStringLiteral(") GROUP BY ") + groupBy +
          QStringLiteral(" HAVING (SUM(%1) > 0) ORDER BY ").arg(amount) + orderBy);
    return s;
}

// The record source of the style chosen, on the hospital's amounts of the lines or (any entry
// of the type list but the first) the panel company's.
db::Statement BuildReportQuery(const ReportWindow& w) {
    const bool panel = w.chosenItem(QStringLiteral("Cbo_Type")) > 0;
    const QString amount = panel ? QStringLiteral("d.AmountP") : QStringLiteral("d.Amount");
    db::Statement s;
    switch (w.style()) {
    case ServicesSummarize: {
        // A line is summed and titled by the meaning of the window that wrote it (the charge
        // slots' rule): the fixed-field bill's recovery, refill, service charges, other
        // consultants' visits and procedures never join the packages, day charges, laboratory
        // or X-rays of the same slot ids.
        const QString key = patients::BillLineSlotKey(QStringLiteral("a"), QStringLiteral("d"));
        const QString title = patients::BillLineTitle(QStringLiteral("a"), QStringLiteral("d"),
                                                      QStringLiteral("c.ChargesTitle"));
        return summary(w, amount,
                       QStringLiteral("SELECT d.ChargesID, ") + title +
                           QStringLiteral(" AS ChargesTitle, SUM(%1) AS Amount FROM "
                                          "data_PatientChargesDetail d "
                                          "INNER JOIN data_PatientAdmitInfo a ON a.AdmitID = "
                                          "d.AdmitID "
                                          "LEFT JOIN gen_ChargesInfo c ON d.ChargesID = "
                                          "c.ChargesID"),
                       key + QStringLiteral(", d.ChargesID, ") + title, key);
    }
    case RoomSummarize:
        return summary(
            w, amount,
            QStringLiteral(
                "SELECT a.RoomID, r.RoomTitle, SUM(%1) AS Amount FROM data_PatientAdmitInfo a "
                "LEFT JOIN data_PatientChargesDetail d ON a.AdmitID = d.AdmitID "
                "LEFT JOIN gen_RoomInfo r ON a.RoomID = r.RoomID"),
            QStringLiteral("a.RoomID, r.RoomTitle"), QStringLiteral("r.RoomTitle"));
    case ServicesDetail:
        // The lines other than 0, negative ones too; the amount under the name the layout has
        // always received.
        // Each line titled by the meaning of the window that wrote it (the charge slots' rule).
        s.add(QStringLiteral("SELECT a.AdmitID, a.AdmitVNo, a.DischargeDate, c.ChargesID, ") +
              patients::BillLineTitle(QStringLiteral("a"), QStringLiteral("d"),
                                      QStringLiteral("c.ChargesTitle")) +
              QStringLiteral(" AS ChargesTitle, %1 AS %2, "
                             "a.PatientID, t.PatientName FROM data_PatientChargesDetail d "
                             "INNER JOIN data_PatientAdmitInfo a ON d.AdmitID = a.AdmitID "
                             "INNER JOIN gen_PatientsInfo t ON a.PatientID = t.PatientID "
                             "INNER JOIN gen_ChargesInfo c ON d.ChargesID = c.ChargesID "
                             "WHERE (a.Type = 'DISCHARGE') AND (%1 <> 0)")
                  .arg(amount, panel ? QStringLiteral("amountP") : QStringLiteral("amount")));
        addBillConditions(s, w, QStringLiteral("a"), ConditionOrder::A);
        s.add(QStringLiteral(" ORDER BY c.ChargesID"));
        break;
    default:
        // Every bill with its room, panel company, doctor and patient where it has them, and
        // each of its lines other than 0, with its sign: medicines returned are taken off the
        // bill's total as the bill itself takes them off. Grouped by the bill's key, since bill
        // numbers start again in every session.
        s.add(QStringLiteral(
                  "SELECT a.AdmitID, a.AdmitVNo, a.AdmitDate, a.DischargeDate, a.PatientID, "
                  "t.PatientName, "
                  "p.PartyTitle, r.RoomTitle, ") +
              // Each line titled by the meaning of the window that wrote it (the charge
              // slots' rule).
              patients::BillLineTitle(QStringLiteral("a"), QStringLiteral("d"),
                                      QStringLiteral("c.ChargesTitle")) +
              QStringLiteral(" AS ChargesTitle, %1 AS %2, k.PanelCompanyName "
                             "FROM data_PatientAdmitInfo a "
                             "LEFT JOIN PanelCompany k ON a.PanelCompanyID = k.PanelCompanyID "
                             "LEFT JOIN gen_RoomInfo r ON r.RoomID = a.RoomID "
                             "LEFT JOIN gen_PartiesInfo p ON a.PartyID = p.PartyID "
                             "LEFT JOIN gen_PatientsInfo t ON a.PatientID = t.PatientID "
                             "LEFT JOIN data_PatientChargesDetail d ON a.AdmitID = d.AdmitID "
                             "LEFT JOIN gen_ChargesInfo c ON c.ChargesID = d.ChargesID "
                             "WHERE (%1 <> 0) AND (a.Type = 'DISCHARGE')")
                  .arg(amount, panel ? QStringLiteral("AmountP") : QStringLiteral("Amount")));
        addBillConditions(s, w, QStringLiteral("a"), ConditionOrder::B);
        s.add(QStringLiteral(" ORDER BY a.AdmitVNo, a.SessionID, a.AdmitID, d.ChargesID"));
        break;
    }
    return s;
}

// Three filters a row: the kind of report and the period on top, then the patient and the
// doctors, the charge type and the package, the rooms and the panels. The look-ups of long names
// share the two left columns; the right one holds the short lists (status, shift, package), so
// the window fits a 1024 px screen.
QList<F> chargesFilters() {
    const frame::LookupSource doctors{.entry = frame::Lookup::ReceiptDoctors};
    return {
        {.kind = F::Style, .caption = "Style :"},
        {.kind = F::List,
         .name = "Cbo_Type",
         .caption = "Type :",
         .items = {"Hospital Charges", "Panel Charges"}},
        {.kind = F::List,
         .name = "Cbo_Status",
         .caption = "Status :",
         .items = {"Finalized", "Pending"}},
        {.kind = F::Check, .name = "ChK_Date", .text = "DISCHARGE DATE"},
        {.kind = F::Dates},
        // The patient combo keeps a typed name that names no patient, as every patient search does.
        {.name = "dbc_Patient",
         .caption = "Patient :",
         .source = {.entry = frame::Lookup::Patients},
         .codeBox = "txt_PatientID",
         .codeRules = PatientNumberRules(),
         .width = 200,
         .keepsTypedText = true},
        {.name = "dbc_Party",
         .caption = "Party :",
         .source = doctors,
         .codeBox = "txt_PCode",
         .codeRules = PartyCodeRules(true)},
        {.name = "dbc_Shift", .caption = "Shift :", .source = {.entry = frame::Lookup::Shifts}},
        {.name = "dbc_AdmitBy", .caption = "Adimt By:", .source = doctors},
        {.name = "dbc_Charges", .caption = "C.Type :", .source = {.entry = frame::Lookup::Charges}},
        {.name = "dbc_Package", .caption = "Pakg :", .source = {.entry = frame::Lookup::Packages}},
        {.name = "dbc_GRoom", .caption = "Room :", .source = {.entry = frame::Lookup::RoomGroups}},
        {.name = "dbc_Room",
         .source = {.entry = frame::Lookup::Rooms},
         .dependsOn = {{.filter = "dbc_GRoom", .column = "GID", .clearedRefills = false}},
         .beside = true},
        {.name = "dbc_GPanel",
         .caption = "Panel :",
         .source = {.entry = frame::Lookup::PanelGroups}},
        {.name = "dbc_PanelCompany",
         .source = {.entry = frame::Lookup::PanelCompanies},
         .dependsOn = {{.filter = "dbc_GPanel", .column = "GID", .clearedRefills = false}},
         .beside = true},
    };
}

} // namespace

frame::ReportSpec ChargesReport() {
    return {.name = "frm_rpt_ChargesReport",
            .caption = " Hospital Charges Report",
            .heading = "Hospital Charges Report",
            .title = "Hospital Charges Report",
            .styles = {{.caption = "Services Summarize", .layout = "ReceiptsSummary"},
                       {.caption = "Services Detail", .layout = "ReceiptsDetailC"},
                       {.caption = "Bill Detail", .layout = "ChargesBillDetail"},
                       {.caption = "Room Summarize", .layout = "ReceiptsSummary"}},
            .defaultStyle = BillDetail,
            .statement = BuildReportQuery,
            .datesMayBeEmpty = true,
            .fromDaysBack = 30,
            .toDaysAhead = 1,
            .fromCaption = "From :",
            .toCaption = "To :",
            .singleDateLabel = "Dated: ",
            .namesEmptyPeriod = true,
            .filters = chargesFilters(),
            .criteria = {{.filter = "dbc_Patient", .label = "PT: ", .withKey = true},
                         {.filter = "dbc_Party", .label = "Dr: "},
                         {.filter = "dbc_AdmitBy", .label = "Admit By: "},
                         {.filter = "dbc_PanelCompany", .label = "Company: "},
                         {.filter = "dbc_Room", .label = "Room: "},
                         {.filter = "dbc_Charges", .label = "Chrg.Type: "},
                         {.filter = "dbc_Shift", .label = "Shift : "},
                         {.filter = "dbc_Package", .label = "Package: "}},
            .parameters = {P::CompanyName, P::Criteria, P::LetterHeadFooter},
            .focus = "txt_PatientID",
            .zoom = 120,
            .refuseEmpty = false};
}

} // namespace bill_grid
