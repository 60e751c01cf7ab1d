/*
 * Builds the entry window of both patient registers from one class, with Kind choosing the fields,
 * captions and stored type. The constructor declares the fields, lays them out and hooks Enter in
 * the number box to the look-up; after that the base form works through the overrides. A record is
 * read with baseStatement and showRecord, and written by insertRecord or updateRecord from the
 * values detailsOf collects. A new entry needs startNew to have run first, because insertRecord
 * compares the number box with the proposal remembered there.
 */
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

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace patients {

namespace {

// Refuses a save whose number box gives nothing above 0; the look-up by number has a wording of
// its own.
const QString kPatientMissing = QStringLiteral("Invalid or Missing Patient ID");

// Both registers share one table, told apart by its Type column, so the options are the same for
// both except the print style after clearing.
DataForm::Options patientFormOptions(bool general) {
    auto o = DataForm::Options::forDocument();
    o.tableName = QStringLiteral("gen_PatientsInfo");
    o.keyColumn = QStringLiteral("PatientID");
    // Both registers obey the rights of the patients menu item.
    o.menuKey = QStringLiteral("mnuPatientInfo");
    o.prerequisites = {QStringLiteral("SessionInfo"), QStringLiteral("DailyBalances")};
    // The patients' own guard asks TableRelationships among its checks (PatientDeleteRefusal).
    o.checkReferences = false;
    // insertRecord settles the number itself: it takes the next one, or checks a typed one under
    // the series lock and refuses it with a message if it is in use.
    o.retryOnDuplicate = false;
    // The name list takes the patient just written.
    o.reloadCombosAfterSave = true;
    o.print.autoPrintDefault = gAutoPrint;
    o.print.styleAfterClear = general ? 0 : -1;
    // A user without the right to print is shown the card instead.
    o.print.autoPrintNeedsRight = false;
    return o;
}

} // namespace

// The order matters: declare fills the member pointers through .into, so the calls on dbc_Patient
// and txt_Address, the cells fetched by name and the focus targets all have to come after it.
PatientForm::PatientForm(Kind kind, QWidget* parent)
    : DataForm(patientFormOptions(kind == Kind::General), parent), kind_(kind) {
    const bool general = kind == Kind::General;
    setObjectName(general ? QStringLiteral("frm_PatientsInfo")
                          : QStringLiteral("frm_PatientsInfo1"));
    const QString heading = general
                                ? QStringLiteral("Patients Entry Information")
                                : QStringLiteral("Patients Entry Information - Employee Dependent");
    setWindowTitle(QLatin1Char(' ') + heading);
    frame::setDesktopBackground(this, QStringLiteral("formGraphicsLarge2"));

    // Every text is stored as typed. A new general patient starts with the district's NIC
    // prefix, the mobile prefix and the town; New keeps the panel company, or a dependant's
    // employee, contact numbers and address.
    using frame::FieldKind;
    using frame::Input;
    // Makes one plain text field whose start value and keeping depend on the register. The phone,
    // given "03" and true, starts at "03" and is not kept for a general patient, but is kept with
    // no start value for a dependant. The NIC number, given false, is kept in neither.
    const auto text = [general](const char* name, QLineEdit** into, int length, const char* column,
                                const char* caption, const char* label, const char* cleared,
                                bool kept) {
        return frame::FieldSpec{.name = name,
                                .into = into,
                                .length = length,
                                .column = column,
                                .caption = caption,
                                .label = label,
                                .cell = {.above = true, .elsewhere = true},
                                .save = FieldKind::Text,
                                .kept = kept && !general,
                                .cleared = general ? cleared : ""};
    };
    // The fields both registers have. txt_PatientID names no column, so showRecord, clearRecord
    // and insertRecord fill and empty it by hand.
    declare(
        {{.name = "txt_PatientID",
          .into = &txt_PatientID,
          .length = 12,
          .cell = {.elsewhere = true}},
         {.input = Input::Lookup,
          .name = "dbc_Patient",
          .into = &dbc_Patient,
          .column = "PatientName",
          .cell = {.elsewhere = true},
          .required = "Patient Name is missing...",
          .title = "",
          .save = FieldKind::Text,
          // The register's own patients by name; F1 lists every patient in the general register,
          // the dependants in theirs. Only the name changes, and only to a name of the list.
          .lookup = {.entry = frame::Lookup::Patients,
                     .where = {{QStringLiteral("Type"), patientType()}},
                     .listWhere =
                         general ? QList<frame::LookupNarrowing>{}
                                 : QList<frame::LookupNarrowing>{{QStringLiteral("Type"), 1}}}},
         {.name = "txt_Age",
          .into = &txt_Age,
          .length = 10,
          .column = "Age",
          .caption = "Age :",
          .label = "Label11",
          .cell = {.above = true, .elsewhere = true},
          .required = "Invalid or Missing Age",
          .title = "",
          .save = FieldKind::Text},
         {.input = Input::List,
          .name = "Cbo_Gender",
          .into = &Cbo_Gender,
          .column = "Gender",
          .caption = "Gender :",
          .label = "Label7",
          .cell = {.above = true, .elsewhere = true},
          .items = {QStringLiteral("Male"), QStringLiteral("Female")}},
         text("txt_NICNo", &txt_NICNo, 30, "NICNo", "N.I.C. No. :", "Label12", "71953", false),
         text("txt_Phone", &txt_Phone, 30, "PhoneNo", "Contact No's :", "Label13", "03", true),
         text("txt_Address", &txt_Address, 150, "Address", "", nullptr, "Kavrel", true)});
    // Only one of these two pointers is ever set and the other stays null, so code that reads them
    // must branch on the kind first, as detailsOf does. The employee is required, the panel
    // company is not.
    if (general)
        declare({{.input = Input::Lookup,
                  .name = "dbc_PanelCompany",
                  .into = &dbc_PanelCompany,
                  .column = "PanelCompanyID",
                  .cell = {.elsewhere = true},
                  .kept = true,
                  .lookup = {.entry = frame::Lookup::PanelCompanies}}});
    else
        declare({{.input = Input::Lookup,
                  .name = "dbc_Employee",
                  .into = &dbc_Employee,
                  .column = "EmployeeID",
                  .cell = {.elsewhere = true},
                  .required = " Please Select The Employee Name ",
                  .kept = true,
                  .lookup = {.entry = frame::Lookup::Employees}}});
    // A new patient's name is not in the list yet, so the box has to accept typed text; detailsOf
    // stores that text and not a key.
    dbc_Patient->setFreeText(true);
    txt_Address->setMinimumHeight(txt_Address->sizeHint().height() * 2);

    // Four columns, each caption over its box; Auto Print comes before the style list.
    using frame::Cell;
    using frame::Slot;
    QList<frame::Row> rows{
        {Cell::text(general ? QStringLiteral("MR #   :            Patient Name :")
                            : QStringLiteral("Patient ID :            Patient Name :"))
             .named("Label22")
             .span(4)},
        {cell("txt_PatientID"), cell("dbc_Patient").span(3)},
        {cell("txt_Age"), cell("Cbo_Gender"), cell("txt_NICNo"), cell("txt_Phone")}};
    if (!general)
        rows << frame::Row{Cell::text(QStringLiteral("Employee Name :")).named("Label1"),
                           cell("dbc_Employee").span(3)};
    rows << frame::Row{Cell::text(QStringLiteral("Address :")).named("Label14").span(4)}
         << frame::Row{cell("txt_Address").span(4)};
    // Either form of the last row fills the four columns: four single cells, or an empty text over
    // two columns and then the two print controls.
    if (general)
        rows << frame::Row{Cell::text(QStringLiteral("Panel Company :")).named("Label2"),
                           cell("dbc_PanelCompany"),
                           {Slot::PrintStyle},
                           {Slot::AutoPrint}};
    else
        rows << frame::Row{Cell::text(QString()).span(2), {Slot::PrintStyle}, {Slot::AutoPrint}};
    // The last entry field before the print controls, after which the tab order goes on to Auto
    // Print. The cast gives both branches of the conditional one pointer type.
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

    connect(txt_PatientID, &QLineEdit::returnPressed, this, &PatientForm::FindByNumber);
    resize(720, 420);
}

qint64 PatientForm::typedNumber() const {
    return ui::leadingWhole(txt_PatientID->text());
}

// The placeholder takes a column name, which cannot be bound as a parameter; the type and the
// excluded number are bound. The column chosen must be the one the register's own combo declares,
// PanelCompanyID or EmployeeID.
db::Statement PatientForm::baseStatement() const {
    // The stored no-patient row is never one of the records.
    return db::Statement(
        QStringLiteral("SELECT PatientID, PatientName, Age, Gender, NICNo, PhoneNo, Address, "
                       "LoginID, EntryDateTime, "
                       "HostName, %1 FROM gen_PatientsInfo WHERE Type = ? AND PatientID <> ?")
            .arg(kind_ == Kind::General ? QStringLiteral("PanelCompanyID")
                                        : QStringLiteral("EmployeeID")),
        {patientType(), kNoPatientID});
}

void PatientForm::showRecord(const db::RecordSet& record) {
    txt_PatientID->setText(QString::number(record.integer(QStringLiteral("PatientID"))));
}

void PatientForm::clearRecord() {
    txt_PatientID->clear();
}

void PatientForm::enableFields(bool enabled) {
    // The general register's number box is open in every mode; the dependants' only while
    // browsing (their number is always taken by the program).
    txt_PatientID->setEnabled(kind_ == Kind::General || !enabled);
}

// The proposal is remembered as text so that insertRecord can tell an untouched number from one
// the user typed.
void PatientForm::startNew() {
    Cbo_PrintStyle->setCurrentIndex(0);
    proposedNumber_ = QString::number(GetNextPatientID(db::current()));
    txt_PatientID->setText(proposedNumber_);
}

// The number and the required fields are checked for every save, the existence of the patient only
// for an edit. That last check is a function, so its query waits until the check is called, and it
// holds the mode by value because the local is gone by then. A new patient's number that is
// already in use passes here and is refused in insertRecord.
QList<frame::Check> PatientForm::saveChecks() {
    const bool editing = FormMode() == ModeEdit;
    return {{typedNumber() > 0, kPatientMissing, txt_PatientID},
            frame::Check::RequiredFields,
            {[this, editing] { return !editing || PatientExists(db::current(), typedNumber()); },
             QStringLiteral("Invalid Patient ID..."), txt_PatientID,
             QStringLiteral("Repetation Discouraged")}};
}

namespace {

// Collects the values for both insert and update. The link the register does not have keeps the
// default of PatientDetails, and the type is left to insertRecord.
PatientDetails detailsOf(const PatientForm& f, bool general) {
    PatientDetails d;
    d.name = f.dbc_Patient->currentText();
    d.age = f.txt_Age->text();
    // The gender is stored as its list index, 0 for Male and 1 for Female. With nothing chosen
    // currentIndex() is -1, which is raised to 0.
    d.gender = qMax(0, f.Cbo_Gender->currentIndex());
    d.nicNo = f.txt_NICNo->text();
    d.phoneNo = f.txt_Phone->text();
    d.address = f.txt_Address->text();
    // The key each stores: a panel company or an employee since discontinued stays the
    // patient's (0 without one).
    if (general)
        d.panelCompanyId = frame::storedKeyOf(f.dbc_PanelCompany);
    else
        d.employeeId = frame::storedKeyOf(f.dbc_Employee);
    return d;
}

} // namespace

// If "120" was proposed and the box still says "120", the next free number is taken, which may by
// now be 121. If the user typed 500, exactly 500 is used or the save is refused. The comparison is
// of text, so "0120" counts as typed.
qint64 PatientForm::insertRecord(db::Connection& c) {
    PatientDetails d = detailsOf(*this, kind_ == Kind::General);
    qint64 id = 0;
    if (kind_ == Kind::Dependant || txt_PatientID->text().trimmed() == proposedNumber_) {
        // The number proposed at New may have been taken meanwhile: it is taken again here.
        id = TakeNextPatientID(c);
    } else {
        // The lock comes before the look for the number; otherwise two workstations saving the
        // same typed number could both find it free.
        db::lockNumberSeries(c, QStringLiteral("gen_PatientsInfo"), QStringLiteral("PatientID"), 0);
        id = typedNumber();
        if (PatientExists(c, id))
            throw db::SaveRefused(QStringLiteral("This Patient ID Already Exists..."),
                                  db::SaveRefused::Notice);
    }
    // baseStatement selects by patientType(), so a dependant stored with another type would not
    // appear in this register.
    if (kind_ == Kind::Dependant)
        d.type = 1;
    InsertPatient(c, id, d);
    // The number stored can differ from the one proposed, so the box is set to the real one.
    txt_PatientID->setText(QString::number(id));
    return id;
}

void PatientForm::updateRecord(db::Connection& c, qint64 key) {
    // Always the patient shown, whatever number the box holds now.
    UpdatePatient(c, key, detailsOf(*this, kind_ == Kind::General));
}

frame::DeleteGuardResult PatientForm::deleteGuard(db::Connection& c, qint64 key) {
    return PatientDeleteRefusal(c, key);
}

void PatientForm::deleteRecord(db::Connection& c, qint64 key) {
    DeletePatient(c, key);
}

void PatientForm::FindByNumber() {
    // During an entry Enter only moves on: it never replaces the entry by another patient.
    if (FormMode() != ModeBrowse)
        return;
    const QString text = txt_PatientID->text().trimmed();
    // Stays true for general patients, whose text is read by typedNumber. A dependant's text must
    // be a number as a whole: "12a" clears the flag and is refused below.
    bool whole = true;
    if (kind_ == Kind::Dependant)
        text.toLongLong(&whole);
    // The zero timer moves the focus only after the current key event has been handled. With the
    // box as its context, the call is dropped if the box is destroyed first.
    const auto backToBox = [this] {
        QTimer::singleShot(0, txt_PatientID, [this] { txt_PatientID->setFocus(); });
    };
    if (text.isEmpty() || !whole) {
        ui::msgInformation(QStringLiteral("Invalid or Missing Patient ID..."));
        backToBox();
        return;
    }
    const qint64 id = kind_ == Kind::General ? typedNumber() : text.toLongLong();
    // The block captures id and backToBox by reference, so it has to run before this method
    // returns.
    guarded(QStringLiteral("finding the patient"), [&] {
        // The register's type goes along with the number, so the search is for a patient of this
        // register.
        if (!FindPatient(db::current(), id, patientType())) {
            ui::msgInformation(
                QStringLiteral("Sorry... No Data Not Found Against This PatientID..."));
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

// The inner query gathers the patient's receipts and the outer one keeps the row with the highest
// ReceiptID. The condition on p.PatientID makes the last outer join act as an inner one; a patient
// without receipts gives no row.
std::optional<report::PrintJob> PatientForm::printJob() {
    report::PrintJob job;
    // The patient's latest receipt, of any kind.
    job.sql = QStringLiteral(
        "SELECT * FROM (SELECT r.ReceiptID, r.ReceiptVNo, r.ReceiptDate, s.SessionFrom, "
        "p.PatientID, p.PatientName, "
        "p.Age, p.Gender, p.NICNo, p.PhoneNo, p.Address, d.PartyTitle, t.ReceiptTypeTitle, "
        "r.Remarks, r.Amount, "
        "r.Concession, r.TotalAmount FROM data_ReceiptsInfo r "
        "LEFT OUTER JOIN SessionInfo s ON s.SessionID = r.SessionID "
        "LEFT OUTER JOIN gen_PartiesInfo d ON d.PartyID = r.PartyID "
        "LEFT OUTER JOIN gen_ReceiptTypesInfo t ON t.ReceiptTypeID = r.ReceiptTypeID "
        "LEFT OUTER JOIN gen_PatientsInfo p ON p.PatientID = r.PatientID "
        "WHERE p.PatientID = ?) TempTable ORDER BY ReceiptID DESC LIMIT 1");
    // The key of the record shown, not the number box, which may hold other text.
    job.params = {currentKey()};
    // Read now and captured by value, so a later change of the list does not alter this job. Every
    // style other than "Style-1" opens ReceiptSlipB.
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
