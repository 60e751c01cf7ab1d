#include "patients/frm_rpt_PatientWiseReceiptsReport.h"

#include "frame/Settings.h"
#include "frame/SharedLookups.h"
#include "patients/PatientRecords.h"
#include "platform/db/Connection.h"
#include "platform/ui/FormHelpers.h"
#include "search/mod_Search.h"

namespace patients {

LedgerFilters LedgerFiltersOf(const frame::ReportWindow& w) {
    LedgerFilters f;
    f.from = w.fromDate();
    f.to = w.toDate();
    f.patientId = w.chosenKey("dbc_Patient").value_or(0);
    const QString box = w.shownText("txt_PatientID").trimmed();
    if (!box.isEmpty())
        f.patientBox = ui::leadingWhole(box);
    // Sales name their patient by number as text: the chosen patient's, never the typed text.
    if (ui::leadingWhole(box) > 0 && f.patientId > 0)
        f.customer = QString::number(f.patientId);
    f.doctorId = w.chosenKey("dbc_Party").value_or(0);
    f.receiptTypeId = w.chosenKey("dbc_Receipt").value_or(0);
    f.shiftId = w.chosenKey("dbc_Shift").value_or(0);
    f.pharmacyReceiptTypes = gPharmacyReceiptIDs;
    return f;
}

frame::ReportSpec PatientLedgerReport() {
    using P = frame::ReportSpec::Parameter;
    // The ledgers start at 0 (no opening balance) in whole numbers (no decimals list). A row the
    // ledger marks "Dr" (a receipt the patient owes) stands in its credit column, so the balance
    // runs credit less debit (-1 at 6): what the patient owes reads as a positive balance, as the
    // rows' Dr/Cr marks say.
    const QList<P> ledger = {P::CompanyName, P::LetterHeadFooter, {P::Value, 0},
                             P::Criteria,    {P::Value, 0},       {P::Value, -1}};
    return {.name = "frm_rpt_PatientWiseReceiptsReport",
            .caption = " Patient Wise Detail Ledger Report",
            .heading = "Patient Wise Detail Ledger Report",
            .styles =
                {{.caption = "Hospital Services Bill",
                  .layout = "HospitalServicesBill",
                  .title = "Hospital Services Bill"},
                 {.caption = "Hospital Transactions",
                  .layout = "DailyVouchersC",
                  .title = "Patient Wise Detail Ledger",
                  .parameters = {P::CompanyName, P::Criteria, P::LetterHeadFooter, {P::Value, 0}}},
                 {.caption = "Hospital Ledger",
                  .layout = "AccountLedgerA",
                  .title = "Patient Wise Hospital Ledger",
                  .parameters = ledger},
                 {.caption = "Pharmacy Ledger",
                  .layout = "AccountLedgerA",
                  .title = "Patient Wise Pharmacy Ledger",
                  .parameters = ledger},
                 {.caption = "Hospital Receipts Summary",
                  .layout = "ReceiptsSummary",
                  .title = "Patient Wise Receipts Summarize Report"},
                 {.caption = "Hospital Receipts Detail",
                  .layout = "ReceiptsDetailC",
                  .title = "Patient Wise Receipts Detail Report"},
                 {.caption = "Pharmacy Bills Summary",
                  .layout = "BillsSummary",
                  .title = "Medicine Bill Summary Report"},
                 {.caption = "Pharmacy Bills Detail",
                  .layout = "InvoiceSummary",
                  .title = "Medicine Bill Detail Report"}},
            .defaultStyle = int(LedgerStyle::HospitalLedger),
            .statement =
                [](const frame::ReportWindow& w) {
                    return BuildReportSQL(LedgerStyle(w.style()), LedgerFiltersOf(w));
                },
            .pieces =
                [](const frame::ReportWindow& w) {
                    return BuildReportPieces(db::current(), LedgerStyle(w.style()),
                                             LedgerFiltersOf(w));
                },
            .fromDaysBack = 30,
            .fromCaption = "From :",
            .toCaption = "To :",
            .singleDateLabel = " Date: ",
            // The patient, the doctor and the shift, then the receipt type and the period: the
            // short shift list, not the receipt types' long titles, beside the doctor, so the
            // window fits a 1024 px screen.
            .filters =
                {
                    {.name = "dbc_Patient",
                     .caption = "Patient :",
                     .source = {.entry = frame::Lookup::Patients},
                     .codeBox = "txt_PatientID",
                     .codeRules = PatientNumberRules(),
                     .required = "Please Select a valid Patient to view its ledger...",
                     .width = 200},
                    {.name = "dbc_Party",
                     .caption = "Party :",
                     .source = {.entry = frame::Lookup::ReceiptDoctors},
                     .codeBox = "txt_PCode",
                     .codeRules = PartyCodeRules(),
                     .width = 180},
                    {.name = "dbc_Shift",
                     .caption = "Shift :",
                     .source = {.entry = frame::Lookup::Shifts}},
                    {.name = "dbc_Receipt",
                     .caption = "R.Type :",
                     .source = {.entry = frame::Lookup::ReceiptTypes}},
                    {.kind = frame::ReportSpec::Filter::Dates},
                },
            .criteria = {{.filter = "dbc_Patient", .label = "MR # & Name : ", .withKey = true},
                         {.filter = "dbc_Party", .label = "Doctor: "},
                         {.filter = "dbc_Receipt", .label = "R.Type : "},
                         {.filter = "dbc_Shift", .label = "Shift : "}},
            .parameters = {P::CompanyName, P::Criteria, P::LetterHeadFooter},
            .focus = "txt_PatientID",
            .zoom = 120,
            .refuseEmpty = false};
}

} // namespace patients
