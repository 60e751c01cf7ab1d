#include "treatments/frm_PatientsTreatmentInfo.h"

#include "frame/Settings.h"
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

const QString kTreatment = QStringLiteral("TREATMENT");

DocumentForm::Options treatmentOptions() {
    auto o = PatientDocumentOptions(QStringLiteral("data_PatientTreatmentInfo"), QStringLiteral("TreatmentID"),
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

ui::MemoBox* makeMemo(QWidget* parent, const char* name, int lines) {
    auto* box = ui::make<ui::MemoBox>(parent, name);
    box->setMaxLength(250);
    box->setFixedHeight(box->fontMetrics().height() * lines + 12);
    return box;
}

bool filled(const QString& text) { return !text.trimmed().isEmpty(); }

} // namespace

frm_PatientsTreatmentInfo::frm_PatientsTreatmentInfo(QWidget* parent) : DocumentForm(treatmentOptions(), parent) {
    setObjectName(QStringLiteral("frm_PatientsTreatmentInfo"));
    setWindowTitle(QStringLiteral(" Patients Treatment Information"));
    frame::setDesktopBackground(this, QStringLiteral("formGraphicsMedium2"));
    using frame::Lookup;
    dbc_Shift = ui::make<ui::DataCombo>(this, "dbc_Shift");
    lookUp(dbc_Shift, {.entry = Lookup::Shifts});
    // A registered patient, by number or by name; his details are typed here and written back.
    patient_ = new patients::PatientBlock(this, *this, {.newEntryBox = false, .editable = true});
    dbc_Accountof = ui::make<ui::DataCombo>(this, "dbc_Accountof");
    lookUp(dbc_Accountof, {.entry = Lookup::Parties});
    search::ConnectSearchList(dbc_Accountof, [] { search::ShowPartySearchByTitle({0}, {}, std::nullopt); });
    txt_TotalPackage = ui::makeLine(this, "txt_TotalPackage", 15);
    ui::NumericKeyFilter(txt_TotalPackage);
    txt_Diagnoses = makeMemo(this, "txt_Diagnoses", 2);
    txt_Investigations = makeMemo(this, "txt_Investigations", 2);
    txt_Treatment = makeMemo(this, "txt_Treatment", 2);
    txt_Remarks = makeMemo(this, "txt_Remarks", 2);
    // The remark left as proposed names the number stored.
    proposeRemarksIn(txt_Remarks);

    // The session, the number, the date and the shift on top; the patient, the doctor and the
    // package, then the four texts, whose Enter goes on down to Save.
    using frame::Cell;
    QList<frame::Row> body =
        patient_->rows(patients::PatientBlock::Arrangement::Card,
                       {.number = QStringLiteral("MR #       :            Patient Name :")});
    body << frame::Row{Cell("On Account &of : ( Doctor Name : )", dbc_Accountof).above().span(3),
                       Cell("Total Package :", txt_TotalPackage).above()}
         << frame::Row{Cell("Diagnosis :", txt_Diagnoses).above().span(2),
                       Cell("Investigations :", txt_Investigations).above().span(2)}
         << frame::Row{Cell("Treatment :", txt_Treatment).above().span(2),
                       Cell("Remarks :", txt_Remarks).above().span(2).saveOnEnter()};
    describe({.heading = QStringLiteral("Patients Treatment Information"),
              .rows = PatientDocumentRows(dbc_Shift, body),
              .focus = {.afterNew = dtp_Date, .afterEdit = dbc_Patient}});

    // The voucher's own texts are stored as typed.
    using frame::FieldKind;
    setFields({{QStringLiteral("ShiftID"), dbc_Shift, FieldKind::LookupOrZero},
               patient_->numberField(),
               {QStringLiteral("PartyID"), dbc_Accountof, FieldKind::Lookup},
               {QStringLiteral("TotalPackage"), txt_TotalPackage, FieldKind::Amount},
               {QStringLiteral("Diagnosis"), txt_Diagnoses, FieldKind::Text},
               {QStringLiteral("Investigations"), txt_Investigations, FieldKind::Text},
               {QStringLiteral("Treatment"), txt_Treatment, FieldKind::Text},
               {QStringLiteral("Remarks"), txt_Remarks, FieldKind::Text}});
    // A new voucher starts with the shift, doctor, diagnosis, investigations and treatment of the
    // one shown.
    setKeptOnClear({dbc_Shift, dbc_Accountof, txt_Diagnoses, txt_Investigations, txt_Treatment});
    resize(760, 600);
}

QList<frame::Check> frm_PatientsTreatmentInfo::saveChecks() {
    using frame::Check;
    QList<Check> checks{Check::Session, Check::Number, Check::DateLimit, Check::SessionStart};
    checks += patient_->checks();
    checks << Check{dbc_Accountof->hasChoice(), QStringLiteral("On Account of ( Doctor Name ) is missing..."),
                    dbc_Accountof}
           << Check{ui::leadingNumber(txt_TotalPackage->text()) > 0, QStringLiteral("Invalid or Missing Total Package"),
                    txt_TotalPackage}
           << Check{filled(txt_Diagnoses->toPlainText()), QStringLiteral("Invalid or Missing Diagnoses..."),
                    txt_Diagnoses}
           << Check{filled(txt_Investigations->toPlainText()), QStringLiteral("Invalid or Missing Investigations..."),
                    txt_Investigations}
           << Check{filled(txt_Treatment->toPlainText()), QStringLiteral("Invalid or Missing Treatment..."),
                    txt_Treatment};
    // A new voucher's patient was chosen from the register; an edited one's is asked again.
    if (FormMode() == ModeEdit)
        checks << patient_->registeredCheck();
    return checks;
}

std::optional<report::PrintJob> frm_PatientsTreatmentInfo::printJob() {
    // "Style-1" and "Style-2" print the same voucher.
    report::PrintJob job;
    job.sql = QStringLiteral(
        "SELECT t.TreatmentID, t.TreatmentVNo, t.TreatmentDate, t.PatientID, p.PatientName, p.Age, "
        "CASE WHEN p.Gender = 1 THEN 'Female' ELSE 'Male' END AS Gender, p.NICNo, p.PhoneNo, p.Address, "
        "d.PartyTitle, t.TotalPackage, t.Diagnosis, t.Investigations, t.Treatment, t.Remarks "
        "FROM data_PatientTreatmentInfo t "
        "LEFT OUTER JOIN gen_PatientsInfo p ON p.PatientID = t.PatientID "
        "LEFT OUTER JOIN gen_PartiesInfo d ON d.PartyID = t.PartyID "
        "WHERE t.TreatmentID = ?");
    job.params = {currentKey()};
    job.layout = [] { return report::ReportLibrary::instance().open(QStringLiteral("TreatmentVoucher")); };
    job.title = QStringLiteral("Patient Treatment Voucher");
    job.parameters = {gCompanyName, QStringLiteral("As On Date : ") + ui::formatDate(dtp_Date->date()),
                      gLetterHeadFooter};
    job.zoomPercent = 100;
    return job;
}

} // namespace treatments
