#include "patients/frm_PatientsInfo.h"

#include "frame/SaveChecks.h"
#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "patients/PatientRecords.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/report/PrintRoutine.h"
#include "platform/report/ReportLibrary.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"
#include "search/mod_Search.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace patients {

namespace {

const QString kPatientMissing = QStringLiteral("Invalid or Missing Patient ID");

DataForm::Options patientFormOptions(bool general) {
    auto o = DataForm::Options::forDocument();
    o.tableName = QStringLiteral("gen_PatientsInfo");
    o.keyColumn = QStringLiteral("PatientID");
    // Both registers obey the rights of the patients menu item.
    o.menuKey = QStringLiteral("mnuPatientInfo");
    o.prerequisites = {QStringLiteral("SessionInfo"), QStringLiteral("DailyBalances")};
    o.checkReferences = true;
    o.retryOnDuplicate = false;
    // The name list takes the patient just written.
    o.reloadCombosAfterSave = true;
    o.print.autoPrintDefault = gAutoPrint;
    o.print.styleAfterClear = general ? 0 : -1;
    // Auto Print after every save; without the print right the sheet is shown.
    o.print.afterSaveNeedsRight = false;
    return o;
}

} // namespace

PatientForm::PatientForm(Kind kind, QWidget* parent)
    : DataForm(patientFormOptions(kind == Kind::General), parent), kind_(kind) {
    const bool general = kind == Kind::General;
    setObjectName(general ? QStringLiteral("frm_PatientsInfo") : QStringLiteral("frm_PatientsInfo1"));
    const QString heading = general ? QStringLiteral("Patients Entry Information")
                                    : QStringLiteral("Patients Entry Information - Employee Dependent");
    setWindowTitle(QLatin1Char(' ') + heading);
    frame::setDesktopBackground(this, QStringLiteral("formGraphicsLarge2"));

    txt_PatientID = ui::makeLine(this, "txt_PatientID", 12);
    dbc_Patient = ui::make<ui::DataCombo>(this, "dbc_Patient");
    dbc_Patient->setFreeText(true);
    // The register's own patients by name.
    lookUp(dbc_Patient, {.entry = frame::Lookup::Patients, .where = {{QStringLiteral("Type"), patientType()}}});
    txt_Age = ui::makeLine(this, "txt_Age", 10);
    Cbo_Gender = ui::make<QComboBox>(this, "Cbo_Gender");
    txt_NICNo = ui::makeLine(this, "txt_NICNo", 30);
    txt_Phone = ui::makeLine(this, "txt_Phone", 30);
    txt_Address = ui::makeLine(this, "txt_Address", 150);
    txt_Address->setMinimumHeight(txt_Address->sizeHint().height() * 2);
    if (general) {
        dbc_PanelCompany = ui::make<ui::DataCombo>(this, "dbc_PanelCompany");
        lookUp(dbc_PanelCompany, {.entry = frame::Lookup::PanelCompanies});
    } else {
        dbc_Employee = ui::make<ui::DataCombo>(this, "dbc_Employee");
        lookUp(dbc_Employee, {.entry = frame::Lookup::Employees});
    }

    // Four columns, each caption over its box; Auto Print comes before the style list.
    using frame::Cell;
    using frame::Slot;
    QList<frame::Row> rows{
        {Cell::text(general ? QStringLiteral("MR #   :            Patient Name :")
                            : QStringLiteral("Patient ID :            Patient Name :"))
             .named("Label22")
             .span(4)},
        {{txt_PatientID}, Cell(dbc_Patient).span(3)},
        {Cell("Age :", txt_Age).above().named("Label11"), Cell("Gender :", Cbo_Gender).above().named("Label7"),
         Cell("N.I.C. No. :", txt_NICNo).above().named("Label12"),
         Cell("Contact No's :", txt_Phone).above().named("Label13")}};
    if (!general)
        rows << frame::Row{Cell::text(QStringLiteral("Employee Name :")).named("Label1"), Cell(dbc_Employee).span(3)};
    rows << frame::Row{Cell::text(QStringLiteral("Address :")).named("Label14").span(4)}
         << frame::Row{Cell(txt_Address).span(4)};
    if (general)
        rows << frame::Row{Cell::text(QStringLiteral("Panel Company :")).named("Label2"), {dbc_PanelCompany},
                           {Slot::PrintStyle}, {Slot::AutoPrint}};
    else
        rows << frame::Row{Cell::text(QString()).span(2), {Slot::PrintStyle}, {Slot::AutoPrint}};
    QWidget* beforePrint = general ? static_cast<QWidget*>(dbc_PanelCompany) : txt_Address;
    describe({.heading = heading,
              .rows = rows,
              .tabAfter = {{beforePrint, {chk_AutoPrint}}},
              // The number box is open in every mode (a dependant's while browsing): every
              // activation and every update end there.
              .focus = {.activation = txt_PatientID,
                        .afterNew = dbc_Patient,
                        .afterEdit = dbc_Patient,
                        .afterUpdate = txt_PatientID}});

    QList<frame::Field> table{
        {QStringLiteral("PatientName"), dbc_Patient, frame::FieldKind::Text, QStringLiteral("Patient Name is missing..."),
         {}, QString()},
        {QStringLiteral("Age"), txt_Age, frame::FieldKind::Text, QStringLiteral("Invalid or Missing Age"), {}, QString()},
        {QStringLiteral("Gender"), Cbo_Gender, frame::FieldKind::ListIndex},
        {QStringLiteral("NICNo"), txt_NICNo, frame::FieldKind::Text},
        {QStringLiteral("PhoneNo"), txt_Phone, frame::FieldKind::Text},
        {QStringLiteral("Address"), txt_Address, frame::FieldKind::Text}};
    if (general)
        table << frame::Field{QStringLiteral("PanelCompanyID"), dbc_PanelCompany, frame::FieldKind::Lookup};
    else
        table << frame::Field{QStringLiteral("EmployeeID"), dbc_Employee, frame::FieldKind::Lookup,
                              QStringLiteral(" Please Select The Employee Name ")};
    setFields(table);
    // New keeps the panel company; a dependant's employee, contact numbers and address.
    if (general)
        setKeptOnClear({dbc_PanelCompany});
    else
        setKeptOnClear({dbc_Employee, txt_Phone, txt_Address});

    connect(txt_PatientID, &QLineEdit::returnPressed, this, &PatientForm::FindByNumber);
    // Only the name changes, and only to a name of the list.
    search::ConnectSearchList(dbc_Patient, [this] { search::ShowPatientSearch(kind_ == Kind::General ? 0 : 1); },
                              true);
    if (general)
        search::ConnectSearchList(dbc_PanelCompany, [] { search::ShowPanelCompanySearch(); });
    else
        search::ConnectSearchList(dbc_Employee, [] { search::ShowEmployeeSearch(0, 0); });
    resize(720, 420);
}

qint64 PatientForm::typedNumber() const { return ui::leadingWhole(txt_PatientID->text()); }

db::Statement PatientForm::baseStatement() const {
    // The stored no-patient row is never one of the records.
    return db::Statement(
        QStringLiteral("SELECT PatientID, PatientName, Age, Gender, NICNo, PhoneNo, Address, LoginID, EntryDateTime, "
                       "HostName, %1 FROM gen_PatientsInfo WHERE Type = ? AND PatientID <> ?")
            .arg(kind_ == Kind::General ? QStringLiteral("PanelCompanyID") : QStringLiteral("EmployeeID")),
        {patientType(), kNoPatientID});
}

void PatientForm::fillCombos() {
    // Filled once: coming back to the window keeps the gender chosen.
    if (Cbo_Gender->count() == 0)
        Cbo_Gender->addItems({QStringLiteral("Male"), QStringLiteral("Female")});
}

void PatientForm::showRecord(const db::RecordSet& record) {
    txt_PatientID->setText(QString::number(record.integer(QStringLiteral("PatientID"))));
}

void PatientForm::clearRecord() {
    txt_PatientID->clear();
    if (kind_ == Kind::General) {
        txt_NICNo->setText(QStringLiteral("71953"));
        txt_Phone->setText(QStringLiteral("03"));
        txt_Address->setText(QStringLiteral("Kavrel"));
    }
}

void PatientForm::enableFields(bool enabled) {
    // The general register's number box is open in every mode; the dependants' only while
    // browsing (their number is always taken by the program).
    txt_PatientID->setEnabled(kind_ == Kind::General || !enabled);
}

void PatientForm::startNew() {
    Cbo_PrintStyle->setCurrentIndex(0);
    proposedNumber_ = QString::number(GetNextPatientID(db::current()));
    txt_PatientID->setText(proposedNumber_);
}

QList<frame::Check> PatientForm::saveChecks() {
    const bool editing = FormMode() == ModeEdit;
    return {{typedNumber() > 0, kPatientMissing, txt_PatientID},
            frame::Check::RequiredFields,
            {[this, editing] { return !editing || PatientExists(db::current(), typedNumber()); },
             QStringLiteral("Invalid Patient ID..."), txt_PatientID, QStringLiteral("Repetation Discouraged")}};
}

namespace {

PatientDetails detailsOf(const PatientForm& f, bool general) {
    PatientDetails d;
    d.name = f.dbc_Patient->currentText();
    d.age = f.txt_Age->text();
    d.gender = qMax(0, f.Cbo_Gender->currentIndex());
    d.nicNo = f.txt_NICNo->text();
    d.phoneNo = f.txt_Phone->text();
    d.address = f.txt_Address->text();
    if (general)
        d.panelCompanyId = f.dbc_PanelCompany->boundId();
    else
        d.employeeId = f.dbc_Employee->boundId();
    return d;
}

} // namespace

qint64 PatientForm::insertRecord(db::Connection& c) {
    PatientDetails d = detailsOf(*this, kind_ == Kind::General);
    qint64 id = 0;
    if (kind_ == Kind::Dependant || txt_PatientID->text().trimmed() == proposedNumber_) {
        // The number proposed at New may have been taken meanwhile: it is taken again here.
        id = TakeNextPatientID(c);
    } else {
        db::lockNumberSeries(c, QStringLiteral("gen_PatientsInfo"), QStringLiteral("PatientID"), 0);
        id = typedNumber();
        if (PatientExists(c, id))
            throw db::SaveRefused(QStringLiteral("This Patient ID Already Exists..."), db::SaveRefused::Notice);
    }
    if (kind_ == Kind::Dependant)
        d.type = 1;
    InsertPatient(c, id, d);
    txt_PatientID->setText(QString::number(id));
    return id;
}

void PatientForm::updateRecord(db::Connection& c, qint64 key) {
    // Always the patient shown, whatever number the box holds now.
    UpdatePatient(c, key, detailsOf(*this, kind_ == Kind::General));
}

void PatientForm::deleteRecord(db::Connection& c, qint64 key) { DeletePatient(c, key); }

void PatientForm::FindByNumber() {
    // During an entry Enter only moves on: it never replaces the entry by another patient.
    if (FormMode() != ModeBrowse)
        return;
    const QString text = txt_PatientID->text().trimmed();
    bool whole = true;
    if (kind_ == Kind::Dependant)
        text.toLongLong(&whole);
    const auto backToBox = [this] { QTimer::singleShot(0, txt_PatientID, [this] { txt_PatientID->setFocus(); }); };
    if (text.isEmpty() || !whole) {
        ui::msgInformation(QStringLiteral("Invalid or Missing Patient ID..."));
        backToBox();
        return;
    }
    const qint64 id = kind_ == Kind::General ? typedNumber() : text.toLongLong();
    guarded(QStringLiteral("finding the patient"), [&] {
        if (!FindPatient(db::current(), id, patientType())) {
            ui::msgInformation(QStringLiteral("Sorry... No Data Not Found Against This PatientID..."));
            if (kind_ == Kind::General)
                backToBox();
            else if (cmd_New->isEnabled())
                cmd_New->setFocus();
            return;
        }
        ShowKey(id);
        if (cmd_New->isEnabled())
            cmd_New->setFocus();
    });
}

std::optional<report::PrintJob> PatientForm::printJob() {
    report::PrintJob job;
    // The patient's latest receipt, of any kind.
    job.sql = QStringLiteral(
        "SELECT * FROM (SELECT r.ReceiptID, r.ReceiptVNo, r.ReceiptDate, s.SessionFrom, p.PatientID, p.PatientName, "
        "p.Age, p.Gender, p.NICNo, p.PhoneNo, p.Address, d.PartyTitle, t.ReceiptTypeTitle, r.Remarks, r.Amount, "
        "r.Concession, r.TotalAmount FROM data_ReceiptsInfo r "
        "LEFT OUTER JOIN SessionInfo s ON s.SessionID = r.SessionID "
        "LEFT OUTER JOIN gen_PartiesInfo d ON d.PartyID = r.PartyID "
        "LEFT OUTER JOIN gen_ReceiptTypesInfo t ON t.ReceiptTypeID = r.ReceiptTypeID "
        "LEFT OUTER JOIN gen_PatientsInfo p ON p.PatientID = r.PatientID "
        "WHERE p.PatientID = ?) TempTable ORDER BY ReceiptID DESC LIMIT 1");
    job.params = {currentKey()};
    const bool styleOne = Cbo_PrintStyle->currentText() == QLatin1String("Style-1");
    job.layout = [styleOne] {
        return report::ReportLibrary::instance().open(styleOne ? QStringLiteral("ReceiptSlipC")
                                                               : QStringLiteral("ReceiptSlipB"));
    };
    job.title = QStringLiteral("Patient Personal Information");
    job.parameters = {gCompanyName, gLetterHeadFooter};
    job.zoomPercent = 120;
    return job;
}

} // namespace patients
