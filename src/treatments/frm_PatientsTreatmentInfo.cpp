/*
 * Runs the entry window for a patient's treatment voucher and builds its print. treatmentOptions
 * ties the form to the treatment records of its table, the constructor declares the fields and
 * then arranges them, and saveChecks lists what must hold before a voucher is stored. The patient
 * block is editable here, so its checks are part of that list. printJob reads the stored voucher
 * back by its key rather than from the fields on screen.
 */
#include "treatments/frm_PatientsTreatmentInfo.h"

#include "frame/WindowDress.h"
#include "platform/report/PrintRoutine.h"
#include "platform/report/ReportLibrary.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MemoBox.h"
#include "search/mod_Search.h"
#include "treatments/TreatmentOptions.h"

#include <QLineEdit>

namespace treatments {

namespace {

// Serves both as the number series and as the value stored in Type.
const QString kTreatment = QStringLiteral("TREATMENT");

// The table is read through a condition on Type and new rows are stamped with the same value. The
// two must agree: if only one were changed, a voucher just saved would no longer meet the window's
// own condition.
DocumentForm::Options treatmentOptions() {
    auto o = PatientDocumentOptions(QStringLiteral("data_PatientTreatmentInfo"),
                                    QStringLiteral("TreatmentID"),
                                    QStringLiteral("mnuPatientTreatmentInfo"));
    DocumentForm::Options::Document& d = o.document;
    d.numberColumn = QStringLiteral("TreatmentVNo");
    d.numberSeries = kTreatment;
    d.remarksPrefix = QStringLiteral("Patient Treatment V.No. ");
    d.dateColumn = QStringLiteral("TreatmentDate");
    d.kindCondition = QStringLiteral("Type = 'TREATMENT'");
    d.fixedValues = {{QStringLiteral("Type"), kTreatment}};
    return o;
}

// A text of spaces or line breaks alone counts as missing.
bool filled(const QString& text) {
    return !text.trimmed().isEmpty();
}

} // namespace

// The member pointers are null until declare has filled them, so the remarks proposal and the
// layout come after it.
frm_PatientsTreatmentInfo::frm_PatientsTreatmentInfo(QWidget* parent)
    : DocumentForm(treatmentOptions(), parent) {
    setObjectName(QStringLiteral("frm_PatientsTreatmentInfo"));
    setWindowTitle(QStringLiteral(" Patients Treatment Information"));
    frame::setDesktopBackground(this, QStringLiteral("formGraphicsMedium2"));
    using frame::FieldKind;
    using frame::Input;
    using frame::Lookup;
    const frame::Place placed{.elsewhere = true};
    // The voucher's own texts are stored as typed; a new voucher starts with the shift, doctor,
    // diagnosis, investigations and treatment of the one shown.
    const auto memo = [&](const char* name, ui::MemoBox** into, const char* column,
                          const char* caption) {
        // Shared by the four texts. All but the remarks are kept for the next new voucher; the
        // remark names its own voucher number and so must start afresh. The column is compared
        // through QLatin1String because comparing the bare pointers would compare addresses, not
        // letters.
        return frame::FieldSpec{.input = Input::Memo,
                                .name = name,
                                .into = into,
                                .length = 250,
                                .column = column,
                                .caption = caption,
                                .cell = placed,
                                .save = FieldKind::Text,
                                .kept = QLatin1String(column) != QLatin1String("Remarks"),
                                .lines = 2};
    };
    declare({frame::KeptShiftField(&dbc_Shift, {}, placed)});
    // A registered patient, by number or by name; his details are typed here and written back.
    patient_ = new patients::PatientBlock(this, *this, {.newEntryBox = false, .editable = true});
    declare({{.input = Input::Lookup,
              .name = "dbc_Accountof",
              .into = &dbc_Accountof,
              .column = "PartyID",
              .caption = "On Account &of : ( Doctor Name : )",
              .cell = placed,
              .kept = true,
              .lookup = {.entry = Lookup::Doctors}},
             {.input = Input::Amount,
              .name = "txt_TotalPackage",
              .into = &txt_TotalPackage,
              .length = 15,
              .column = "TotalPackage",
              .caption = "Total Package :",
              .cell = placed,
              .fixed = true},
             memo("txt_Diagnoses", &txt_Diagnoses, "Diagnosis", "Diagnosis :"),
             memo("txt_Investigations", &txt_Investigations, "Investigations", "Investigations :"),
             memo("txt_Treatment", &txt_Treatment, "Treatment", "Treatment :"),
             memo("txt_Remarks", &txt_Remarks, "Remarks", "Remarks :")});
    // The remark left as proposed names the number stored.
    proposeRemarksIn(txt_Remarks);

    // The session, the number, the date and the shift on top; the patient, the doctor and the
    // package, then the four texts, whose Enter goes on down to Save.
    QList<frame::Row> body =
        patient_->rows(patients::PatientBlock::Arrangement::Card,
                       {.number = QStringLiteral("MR #       :            Patient Name :")});
    // The rows share a width of four columns: the doctor takes three and the package one, and the
    // texts below take two each. A changed span has to be balanced within its row.
    body << frame::Row{cell("dbc_Accountof").above().span(3), cell("txt_TotalPackage").above()}
         << frame::Row{cell("txt_Diagnoses").above().span(2),
                       cell("txt_Investigations").above().span(2)}
         << frame::Row{cell("txt_Treatment").above().span(2),
                       cell("txt_Remarks").above().span(2).saveOnEnter()};
    // Entry of a new voucher starts at the date, while an edited one starts at the patient's name
    // list.
    describe({.heading = QStringLiteral("Patients Treatment Information"),
              .rows = PatientDocumentRows(dbc_Shift, body),
              .focus = {.afterNew = dtp_Date, .afterEdit = dbc_Patient}});
    resize(760, 600);
}

// The general document checks come first, then those of the patient block, then the voucher's own.
// The doctor, the package and three of the texts are required; the remarks are not checked. A
// package of 0 is refused just like an empty one.
QList<frame::Check> frm_PatientsTreatmentInfo::saveChecks() {
    using frame::Check;
    QList<Check> checks{Check::Session, Check::Number, Check::DateLimit, Check::SessionStart};
    checks += patient_->checks();
    checks << Check{chosen(dbc_Accountof),
                    QStringLiteral("On Account of ( Doctor Name ) is missing..."), dbc_Accountof}
           << Check{txt_TotalPackage->value() > 0,
                    QStringLiteral("Invalid or Missing Total Package"), txt_TotalPackage}
           << Check{filled(txt_Diagnoses->toPlainText()),
                    QStringLiteral("Invalid or Missing Diagnoses..."), txt_Diagnoses}
           << Check{filled(txt_Investigations->toPlainText()),
                    QStringLiteral("Invalid or Missing Investigations..."), txt_Investigations}
           << Check{filled(txt_Treatment->toPlainText()),
                    QStringLiteral("Invalid or Missing Treatment..."), txt_Treatment};
    // A new voucher's patient was chosen from the register; an edited one's is asked again.
    if (FormMode() == ModeEdit)
        checks << patient_->registeredCheck();
    return checks;
}

// The one placeholder takes the key of the record shown, so changes typed but not yet saved do not
// appear on the print.
std::optional<report::PrintJob> frm_PatientsTreatmentInfo::printJob() {
    // "Style-1" and "Style-2" print the same voucher.
    report::PrintJob job;
    // Outer joins keep the voucher printable when its patient or doctor has no register row; those
    // columns are then null. Gender is the exception: every value other than 1, null included,
    // comes out as 'Male'.
    job.sql = QStringLiteral(
        "SELECT t.TreatmentID, t.TreatmentVNo, t.TreatmentDate, t.PatientID, p.PatientName, p.Age, "
        "CASE WHEN p.Gender = 1 THEN 'Female' ELSE 'Male' END AS Gender, p.NICNo, p.PhoneNo, "
        "p.Address, "
        "d.PartyTitle, t.TotalPackage, t.Diagnosis, t.Investigations, t.Treatment, t.Remarks "
        "FROM data_PatientTreatmentInfo t "
        "LEFT OUTER JOIN gen_PatientsInfo p ON p.PatientID = t.PatientID "
        "LEFT OUTER JOIN gen_PartiesInfo d ON d.PartyID = t.PartyID "
        "WHERE t.TreatmentID = ?");
    job.params = {currentKey()};
    // The layout is handed over as a function, so it is opened when the job calls for it and not
    // while the job is being put together.
    job.layout = [] {
        return report::ReportLibrary::instance().open(QStringLiteral("TreatmentVoucher"));
    };
    job.title = QStringLiteral("Patient Treatment Voucher");
    job.parameters = asOnDateParameters();
    job.zoomPercent = 100;
    return job;
}

} // namespace treatments
