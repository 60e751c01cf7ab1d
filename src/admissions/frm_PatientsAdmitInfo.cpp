/*
 * Enters, edits, deletes and prints patients' admissions, the rows of data_PatientAdmitInfo whose
 * Type is ADMIT. A Shape decides which fees, captions and optional fields the window has:
 * declareFields makes the fields from it and describeWindow then places them by name, so the two
 * run in that order. An admission counts as open while its DischargeDate is null, and one room or
 * one patient may have one open admission at a time. That rule is tested among the save's checks
 * for a quick answer and again from beforeWrite under a lock. Choosing a room or a panel company
 * prices the room charges while an admission is being entered.
 */
#include "admissions/frm_PatientsAdmitInfo.h"

#include "frame/FieldDeclaration.h"
#include "frame/Settings.h"
#include "frame/SharedLookups.h"
#include "frame/WindowDress.h"
#include "patients/PatientRecords.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/report/PrintRoutine.h"
#include "platform/report/ReportLibrary.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/MessageBox.h"
#include "search/mod_Search.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {

const QString kAdmitTable = QStringLiteral("data_PatientAdmitInfo");
// Title of both refusals in refuseHeldRoomOrPatient, whether shown at once or carried by the
// exception thrown inside the save.
const QString kRepeated = QStringLiteral("Repetation Discouraged");

} // namespace

// Starts from the defaults of forDocument and adds what is particular to admissions: table, key,
// number series, audit columns and date rules. The constructor passes the result on to the base
// class, so it has to be complete before any field exists.
DocumentForm::Options frm_PatientsAdmitInfo::admissionOptions() {
    auto o = DocumentForm::Options::forDocument();
    o.tableName = kAdmitTable;
    o.keyColumn = QStringLiteral("AdmitID");
    o.menuKey = QStringLiteral("mnuPatientAdmitInfo");
    o.prerequisites = DataForm::PatientDocumentPrerequisites();
    o.audit.insertUser = QStringLiteral("LoginID");
    o.audit.updateUser = QStringLiteral("ModifyID");
    o.audit.updateTime = QStringLiteral("ModifyDateTime");
    o.audit.updateHost = QStringLiteral("ModifyHostName");
    o.document.titledChecks = false;
    o.document.numberColumn = QStringLiteral("AdmitVNo");
    o.document.numberSeries = QStringLiteral("ADMIT");
    o.document.remarksPrefix = QStringLiteral("Patient Admit Entry V.No. ");
    o.document.dateColumn = QStringLiteral("AdmitDate");
    o.document.dateWithTime = true;
    o.document.sessionFixed = true;
    // The kind of row is given twice: this condition picks the rows the window reads, and
    // fixedValues below stamps the rows it writes. The two must agree, or a saved admission would
    // not be among the documents the window shows.
    o.document.kindCondition = QStringLiteral("Type = 'ADMIT'");
    o.document.fixedValues = {{QStringLiteral("Type"), QStringLiteral("ADMIT")}};
    o.document.readOnlyColumn = QStringLiteral("ReadOnly");
    o.print.autoPrintDefault = gAutoPrint;
    // A discharge bill is dated no later than the working day; an admission has no such upper
    // limit.
    o.document.dateLimit = DocumentForm::DateNoUpperLimit;
    // A patient registered by the save is in the patient list at once.
    o.reloadCombosAfterSave = true;
    return o;
}

// Each fee is given as control name, caption and column. The order of the list is the order of the
// boxes in the fee panel and, where feeColumnsWritten is empty, of the columns written.
// RoomCharges and AdmissionFee have to be in a shape, because their boxes are used elsewhere
// without a test for null.
frm_PatientsAdmitInfo::Shape frm_PatientsAdmitInfo::firstShape() {
    Shape shape;
    shape.fees = {{"txt_PackageFee", "Package Fee", "PackageFee"},
                  {"txt_SurgeonFee", "Surgeon Fee", "SurgeonFee"},
                  {"txt_AssistantSurgeonFee", "Assistant Surgeon Fee", "AssistantSurgeonFee"},
                  {"txt_AnesthesiaFee", "Anesthesia Fee", "AnesthesiaFee"},
                  {"txt_OTCharges", "O.T Charges", "OTCharges"},
                  {"txt_RoomCharges", "Room Charges", "RoomCharges"},
                  {"txt_AdmissionFee", "Admission Fee", "AdmissionFee"},
                  {"txt_Visits", "Per Visit Charges @", "Visits"},
                  {"txt_AdvanceRec", "Advance Received", "AdvanceRec"}};
    return shape;
}

// The delegated constructor has built the whole window from the first shape by the time this body
// runs; what is left is the name, title and background of this particular window.
frm_PatientsAdmitInfo::frm_PatientsAdmitInfo(QWidget* parent)
    : frm_PatientsAdmitInfo(admissionOptions(), firstShape(), parent) {
    setObjectName(QStringLiteral("frm_PatientsAdmitInfo"));
    setWindowTitle(QStringLiteral(" Patients Admit Entry Information"));
    frame::setDesktopBackground(this, QStringLiteral("formGraphicsLarge2"));
}

frm_PatientsAdmitInfo::frm_PatientsAdmitInfo(const DocumentForm::Options& options,
                                             const Shape& shape, QWidget* parent)
    : DocumentForm(options, parent), shape_(shape) {
    // shape_ is already set by the initialiser list, which declareFields depends on.
    // describeWindow comes second because it asks for cells by field name and tests whether
    // txt_Balance was made.
    declareFields();
    describeWindow();
    resize(900, 720);
}

// Looks the control's name up in the shape's labels and falls back to the caption passed in, so a
// shape lists just the captions it changes. The names need not be those of fields declared here:
// describeWindow also asks for dtp_Date and txt_VNo.
QString frm_PatientsAdmitInfo::label(const char* control, const char* caption) const {
    return shape_.labels.value(QLatin1String(control), QString::fromLatin1(caption));
}

// Finds the fee by its database column, not by its control name, and returns the box at the same
// position in feeBoxes_. That list must therefore run parallel to shape_.fees, and the method may
// be called only once declareFields has filled it. The result is null for a column the shape does
// not have.
ui::AmountBox* frm_PatientsAdmitInfo::feeBox(const QString& column) const {
    for (int i = 0; i < shape_.fees.size(); ++i)
        if (column == QLatin1String(shape_.fees[i].column))
            return feeBoxes_[i];
    return nullptr;
}

// Declares the shift, the patient block, the stay's fields and then the fees, and fills the box
// pointers the other methods use. The signals are connected at the end, when the boxes their
// handlers write to exist.
void frm_PatientsAdmitInfo::declareFields() {
    using frame::FieldKind;
    using frame::FieldSpec;
    using frame::Input;
    using frame::Lookup;
    using frame::Role;
    // Every field stands where the description puts it, under the shape's caption.
    const frame::Place placed{.elsewhere = true};
    // A new admission starts with the shift of the one shown.
    declare({frame::KeptShiftField(&dbc_Shift, label("dbc_Shift", "Shift :"), placed)});
    // The patient: typed and registered with New Entry, or a registered one by number only.
    const bool typed = shape_.patientTyped;
    // One flag of the shape drives four switches: a typed patient can be registered, found by name
    // and edited, while one given by number has none of these and shows the age as a number.
    patient_ = new patients::PatientBlock(
        this, *this,
        {.registers = typed, .byName = typed, .editable = typed, .ageAsNumber = !typed});

    // F1, or Enter with nothing chosen: the search lists.
    const auto doctor = [this, placed](const char* name, ui::DataCombo** into, const char* column,
                                       const char* caption) {
        // Both doctor fields choose from the same list, shape_.doctors. The control name doubles
        // as the key for label, so a shape can give either field another caption.
        return FieldSpec{.input = Input::Lookup,
                         .name = name,
                         .into = into,
                         .column = column,
                         .caption = label(name, caption),
                         .cell = placed,
                         .lookup = {.entry = shape_.doctors}};
    };
    // The doctor the stay is on account of is stored in PartyID, the admitting one in AdmitBy; the
    // slip joins on PartyID and so prints the former. The first room type, A/C, is the one
    // fillCombos and showRecord select with index 0.
    QList<FieldSpec> stay{doctor("dbc_Accountof", &dbc_Accountof, "PartyID", "Doctor Name :"),
                          doctor("dbc_AdmitBy", &dbc_AdmitBy, "AdmitBy", "Admitted By :"),
                          {.input = Input::Lookup,
                           .name = "dbc_Room",
                           .into = &dbc_Room,
                           .column = "RoomID",
                           .caption = label("dbc_Room", "Room No # :"),
                           .cell = placed,
                           .lookup = {.entry = Lookup::Rooms}},
                          {.input = Input::List,
                           .name = "Cbo_RoomType",
                           .into = &Cbo_RoomType,
                           .column = "RoomType",
                           .caption = label("Cbo_RoomType", "Room Type :"),
                           .cell = placed,
                           .save = FieldKind::Text,
                           .kept = shape_.roomTypeKept,
                           .items = {"A/C", "Non A/c", "Heater", "Non Heater"}}};
    // Without a payer this field is not made and its pointer stays null, which roomRate allows
    // for. With one, an admission without a company stores 0.
    if (shape_.payer)
        stay << FieldSpec{.input = Input::Lookup,
                          .name = "dbc_PanelCompany",
                          .into = &dbc_PanelCompany,
                          .column = "PanelCompanyID",
                          .caption = label("dbc_PanelCompany", "Panel Company :"),
                          .cell = placed,
                          .save = FieldKind::LookupOrZero,
                          .kept = true,
                          .lookup = {.entry = Lookup::PanelCompanies}};
    stay << FieldSpec{.input = Input::Lookup,
                      .name = "dbc_Package",
                      .into = &dbc_Package,
                      .column = "PackageID",
                      .caption = label("dbc_Package", "Package"),
                      .cell = placed,
                      .kept = shape_.packageKept,
                      .lookup = {.entry = Lookup::Packages}};
    // A second test of the payer, so that the package keeps its place between the company and the
    // procedure, as it does in describeWindow. The procedure has no member pointer and is reached
    // by its name alone.
    if (shape_.payer)
        stay << FieldSpec{.input = Input::Lookup,
                          .name = "dbc_Charges",
                          .column = "ChargesID",
                          .caption = label("dbc_Charges", "Operative Procedure"),
                          .cell = placed,
                          .lookup = {.entry = Lookup::Charges}};
    // Enter in the remarks never starts a new line: on to the first fee.
    stay << FieldSpec{.input = Input::Remarks,
                      .name = "txt_Remarks",
                      .into = &txt_Remarks,
                      .length = 150,
                      .column = "Remarks",
                      .caption = label("txt_Remarks", "Remarks :"),
                      .cell = placed,
                      .enterTo = "txt_PackageFee",
                      .save = FieldKind::JoinedText,
                      .lines = 2};
    declare(stay);

    // The fees, written in the shape's column order: any decimals typed, each figure as it stands;
    // the balance only shown.
    QStringList written = shape_.feeColumnsWritten;
    // A shape that gives no write order of its own has its fees written in the order it shows
    // them.
    if (written.isEmpty())
        for (const Fee& fee : shape_.fees)
            written << QString::fromLatin1(fee.column);
    QList<FieldSpec> fees;
    // The outer loop sets the order and the inner one finds the fee for each column; a column that
    // no fee bears is passed over. A fee whose column is not in the list would not be declared,
    // yet the loop further down looks up every fee by name, so a shape that sets feeColumnsWritten
    // has to name them all.
    for (const QString& column : written)
        for (const Fee& fee : shape_.fees)
            if (column == QLatin1String(fee.column))
                fees << FieldSpec{.input = Input::Amount,
                                  .name = fee.name,
                                  .length = 8,
                                  .column = column,
                                  .caption = QString::fromLatin1(fee.caption),
                                  .cell = placed,
                                  .save = FieldKind::Number,
                                  .cleared = QString::fromLatin1(fee.cleared),
                                  .decimals = -1};
    // The balance has no column, so it is not stored with the admission. It is not in shape_.fees
    // either, which is why describeWindow adds its box separately.
    if (shape_.payer)
        fees << FieldSpec{.input = Input::Amount,
                          .name = "txt_Balance",
                          .into = &txt_Balance,
                          .length = 8,
                          .caption = "Balance",
                          .cell = placed,
                          .role = Role::Computed,
                          .cleared = "0",
                          .decimals = -1};
    declare(fees);
    // Goes through the fees in the shape's order, not the written order, because feeBox relies on
    // equal positions in the two lists. The sample text has eight digits, the length declared for
    // a fee.
    for (const Fee& fee : shape_.fees) {
        // A fee as long as the box takes shows whole.
        auto* box = field<ui::AmountBox>(fee.name);
        ui::ShowsWhole(box, QStringLiteral("99999999"));
        feeBoxes_ << box;
    }
    // Each pointer is null where the shape has no fee with that column.
    txt_PackageFee = feeBox(QStringLiteral("PackageFee"));
    txt_SurgeonFee = feeBox(QStringLiteral("SurgeonFee"));
    txt_AssistantSurgeonFee = feeBox(QStringLiteral("AssistantSurgeonFee"));
    txt_AnesthesiaFee = feeBox(QStringLiteral("AnesthesiaFee"));
    txt_OTCharges = feeBox(QStringLiteral("OTCharges"));
    txt_RoomCharges = feeBox(QStringLiteral("RoomCharges"));
    txt_AdmissionFee = feeBox(QStringLiteral("AdmissionFee"));
    txt_Visits = feeBox(QStringLiteral("Visits"));

    // The panel company chosen is the patient's too; it and the room price the room.
    if (shape_.payer) {
        patient_->writesPanelCompany(dbc_PanelCompany);
        // The handler is told whether the choice was emptied, since a company taken away clears
        // the room charges and does not reprice them.
        connect(dbc_PanelCompany, &ui::DataCombo::choiceChanged, this,
                [this] { rateInputChanged(!dbc_PanelCompany->hasChoice()); });
    }
    connect(dbc_Room, &ui::DataCombo::choiceChanged, this,
            [this] { rateInputChanged(!dbc_Room->hasChoice()); });
}

// Arranges fields that already exist, taking each cell by its control's name; a field made only
// for some shapes is asked for under the same condition that made it.
void frm_PatientsAdmitInfo::describeWindow() {
    // The shift, the date, the number and the session on top; the patient and the stay on the
    // left, the fee panel on the right, its columns top to bottom. The print controls and the
    // session come last in the tab order, after the buttons.
    using frame::Cell;
    using frame::Slot;
    QList<frame::Row> left{{patient_->newEntryCell()}};
    left += patient_->rows(patients::PatientBlock::Arrangement::Down,
                           {.number = label("txt_PatientID", "MR # - Patient Name :"),
                            .gender = label("Cbo_Gender", "Gender :"),
                            .age = label("txt_Age", "Age :"),
                            .nic = label("txt_NICNo", "N.I.C. No. :"),
                            .phone = label("txt_Phone", "Phone No. :"),
                            .address = label("txt_Address", "Address :")});
    const frame::Row admitBy{cell("dbc_AdmitBy")};
    const frame::Row accountOf{cell("dbc_Accountof")};
    // The flag that swaps these two rows also swaps the two doctor checks in saveChecks, so
    // missing doctors are reported in the order they stand on the window.
    left << (shape_.accountOfFirst ? accountOf : admitBy)
         << (shape_.accountOfFirst ? admitBy : accountOf) << frame::Row{cell("dbc_Room")}
         << frame::Row{cell("Cbo_RoomType")};
    if (shape_.payer)
        left << frame::Row{cell("dbc_PanelCompany")};
    left << frame::Row{cell("dbc_Package")};
    if (shape_.payer)
        left << frame::Row{cell("dbc_Charges")};
    left << frame::Row{cell("txt_Remarks")};

    QList<Cell> boxes;
    for (const Fee& fee : shape_.fees)
        boxes << cell(fee.name);
    // Put last, below or after the fees, and only where declareFields made it.
    if (txt_Balance)
        boxes << cell("txt_Balance");
    // With feeRows at 0 all boxes stand in one column. With feeRows at 4 and nine boxes, the loop
    // starts columns at 0, 4 and 8, which hold four, four and one box. Without any box perColumn
    // is 0, but the loop then does not start.
    const int perColumn = shape_.feeRows > 0 ? shape_.feeRows : static_cast<int>(boxes.size());
    frame::Row feeColumns;
    for (int first = 0; first < boxes.size(); first += perColumn) {
        QList<frame::Row> column;
        // The test against boxes.size() ends a last column that is not full.
        for (int i = first; i < boxes.size() && i < first + perColumn; ++i)
            column << frame::Row{boxes[i]};
        feeColumns << Cell::group(column);
    }
    // The shape gives the first fields as control names, so they are looked up here, after the
    // controls exist; a name that matches no child gives a null pointer.
    describe(
        {.rows = {{cell("dbc_Shift"), {label("dtp_Date", "Entry Date And Time :"), Slot::Date}},
                  {{label("txt_VNo", "Ent&ry No : #"), Slot::Number},
                   {label("dbc_Session", "Session :"), Slot::Session}},
                  {Cell::group(left).span(2), Cell::group({feeColumns}).span(2)}},
         .tabAfter = {{cmd_Close, {Cbo_PrintStyle, chk_AutoPrint, dbc_Session}}},
         .focus = {.afterNew = findChild<QWidget*>(QLatin1String(shape_.firstOnNew)),
                   .afterEdit = findChild<QWidget*>(QLatin1String(shape_.firstOnEdit))}});
}

// ---- look-up lists -----------------------------------------------------------------------------

void frm_PatientsAdmitInfo::fillCombos() {
    // The room type starts on its first entry when the window opens; coming back to the window
    // keeps the one chosen.
    if (!loaded())
        Cbo_RoomType->setCurrentIndex(0);
}

// ---- the record shown, the fields
// ----------------------------------------------------------------

void frm_PatientsAdmitInfo::clearRecord() {
    // The admission fee box always starts with the admission fee of the settings.
    txt_AdmissionFee->setValue(gAdmissionFee);
    if (Cbo_PrintStyle->count() > 0)
        Cbo_PrintStyle->setCurrentIndex(0);
}

// The declared fields show the stored values; this covers a row whose RoomType is null, for which
// the first entry, A/C, is selected.
void frm_PatientsAdmitInfo::showRecord(const db::RecordSet& record) {
    if (record.value(QStringLiteral("RoomType")).isNull())
        Cbo_RoomType->setCurrentIndex(0);
}

void frm_PatientsAdmitInfo::startNew() {
    txt_Remarks->setPlainText(defaultRemarks());
}

// ---- room rate ---------------------------------------------------------------------------------

double frm_PatientsAdmitInfo::roomRate() const {
    // Company 0 stands for no panel company, the same value the field stores when nothing is
    // chosen, so a shape without a payer is priced like an admission without a company.
    return GetRoomRate(dbc_Room->boundId(), dbc_PanelCompany ? dbc_PanelCompany->boundId() : 0);
}

// Runs on each change of room or company. `emptied` speaks of the list that changed: taking away
// either one clears the charges, even if the other still has a choice. Otherwise the rate for the
// present pair replaces what the box holds, a figure typed by hand included. Choosing a room and
// then a company thus sets the charges twice, the second time with both known.
void frm_PatientsAdmitInfo::rateInputChanged(bool emptied) {
    // An admission shown keeps the charges stored with it.
    if (FormMode() == ModeBrowse)
        return;
    if (emptied) {
        // An empty box does not pass the save's demand for room charges above 0, so a figure has
        // to be typed or another choice made first.
        txt_RoomCharges->clearValue();
        return;
    }
    txt_RoomCharges->setValue(roomRate());
}

// ---- checks ------------------------------------------------------------------------------------

QList<frame::Check> frm_PatientsAdmitInfo::saveChecks() {
    using frame::Check;
    // The two doctor checks are built apart from the list so that the shape can decide which comes
    // first. Their conditions are read as the list is built, while the checks given as lambdas
    // look at the state when they are run.
    const Check admitBy{dbc_AdmitBy->hasChoice(),
                        QStringLiteral("Admitted By ( Doctor Name ) is missing..."), dbc_AdmitBy};
    const Check accountOf{dbc_Accountof->hasChoice(),
                          QStringLiteral("On Account of ( Doctor Name ) is missing..."),
                          dbc_Accountof};
    QList<Check> checks{Check::Session, Check::RequiredFields, Check::Number, Check::SessionStart};
    checks += patient_->checks();
    checks +=
        QList<Check>{shape_.accountOfFirst ? accountOf : admitBy,
                     shape_.accountOfFirst ? admitBy : accountOf,
                     {dbc_Room->hasChoice(), QStringLiteral("Room No is missing..."), dbc_Room},
                     {txt_RoomCharges->value() > 0,
                      QStringLiteral("Invalid or Missing Room Charges..."), txt_RoomCharges}};
    checks += feeChecks();
    // Cash is taken through the receipt book, which numbers, posts and lists it and which the
    // stay's bills count; an advance typed here would reach no book. An admission stored with
    // one keeps it as it stands.
    if (ui::AmountBox* advance = feeBox(QStringLiteral("AdvanceRec")))
        checks << Check{[this, advance] {
                            // A new admission is compared with 0, an edited one with the advance
                            // in its row. The value is read from the database when the check runs,
                            // not from the box, which the user may have changed.
                            const double stored =
                                FormMode() == ModeEdit
                                    ? db::current()
                                          .scalar(QStringLiteral("SELECT AdvanceRec FROM "
                                                                 "data_PatientAdmitInfo WHERE "
                                                                 "AdmitID = ?"),
                                                  {currentKey()}, 0.0)
                                          .toDouble()
                                    : 0.0;
                            // With 500 stored, an edit passes with 500 and is refused with 600 or
                            // with the box emptied; a new admission passes with 0 alone.
                            return advance->value() == stored;
                        },
                        kAdvanceThroughReceiptBook, advance}
                      .critical();
    // An update always names a registered patient; a new admission unless the patient is new.
    checks << patient_->registeredCheck()
           << Check::step([this] { return !refuseHeldRoomOrPatient(db::current(), false); });
    return checks;
}

// Answers in two ways. From the save's checks it shows a message and returns true when the room or
// the patient is held. Inside the save it throws SaveRefused instead, so a normal return there
// means that neither is held.
bool frm_PatientsAdmitInfo::refuseHeldRoomOrPatient(db::Connection& c, bool inTransaction) {
    // One open admission per room and per patient; an edited admission keeps its own. Inside the
    // save the check runs under a lock, so two workstations never both pass it (the partial
    // unique indexes stand behind it).
    if (inTransaction)
        db::lockNumberSeries(c, kAdmitTable, QStringLiteral("OPEN"), 0);
    // Key left out of the count. If admission 12 holds room 3 and is edited, its own row would
    // otherwise count as holding the room and the edit would be refused. A new admission has no
    // row yet and leaves out 0.
    const qint64 except = FormMode() == ModeEdit ? currentKey() : 0;
    // Counts the open admissions, other than the one being edited, that have this value in the
    // column. A column name can't be a bound parameter, so it is put into the text; the callers
    // below pass fixed names, and the values themselves are bound.
    const auto held = [&](const QString& column, qint64 value) {
        return c.scalar(
                    QStringLiteral(
                        "SELECT COUNT(*) FROM data_PatientAdmitInfo WHERE DischargeDate IS NULL "
                        "AND %1 = ? AND AdmitID <> ?")
                        .arg(column),
                    {value, except}, 0)
                   .toLongLong() > 0;
    };
    // `information` chooses the milder message for a room and the critical one for a patient. The
    // focus is moved first because nothing after the throw would run. Returning true lets the
    // callers below pass the refusal on in one statement.
    const auto refuse = [&](const QString& text, bool information, QWidget* focus) {
        if (focus->isEnabled())
            focus->setFocus();
        if (inTransaction)
            throw db::SaveRefused(text, kRepeated, information);
        if (information)
            ui::msgInformation(text, kRepeated);
        else
            ui::msgCritical(text, kRepeated);
        return true;
    };
    // The room is tested before the patient, so when both are held the message names the room.
    if (held(QStringLiteral("RoomID"), dbc_Room->boundId()))
        return refuse(QStringLiteral("This Room No Already RESERVED"), true, dbc_Room);
    // A patient registered by this save holds no admission yet.
    if (!patient_->registering() && held(QStringLiteral("PatientID"), patient_->number()))
        return refuse(QStringLiteral("This Patient Admission Already Exist..."), false,
                      txt_PatientID);
    return false;
}

// ---- writes ------------------------------------------------------------------------------------

void frm_PatientsAdmitInfo::beforeWrite(db::Connection& c, bool adding) {
    // Not needed: the check tells a new admission from an edited one by the form's mode.
    Q_UNUSED(adding);
    // Repeats the test made in saveChecks, since another workstation may have admitted someone in
    // between. The result can be ignored, because with true a refusal leaves by the exception.
    refuseHeldRoomOrPatient(c, true);
}

// Returns true, after its message, when the admission must stay. Two things hold it: services
// charged to the stay, and a discharge.
bool frm_PatientsAdmitInfo::refuseDelete(qint64 key) {
    db::Connection& c = db::current();
    const auto refuse = [this](const QString& text) {
        ui::msgCritical(text, QString(), this);
        return true;
    };
    // One line of services is enough to refuse, whether or not the patient is still in the
    // hospital.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM data_PatientChargesDetail WHERE AdmitID = ?"),
                 {key}, 0)
            .toLongLong() > 0)
        return refuse(QStringLiteral(
            "This Patient Admission Entry is used in Hospital Services Vouchers..."));
    // A discharge date means the stay is closed, so an admission can be deleted only while it is
    // open.
    if (!c.scalar(
              QStringLiteral("SELECT DischargeDate FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
              {key})
             .isNull())
        return refuse(
            QStringLiteral("This Patient Admission Entry is used in Hospital Bill Vouchers..."));
    return false;
}

void frm_PatientsAdmitInfo::beforeDelete(db::Connection& c, qint64 key) {
    // The charge lines carry the admission's key, so they go before the row itself and none is
    // left pointing at an admission that is gone. They are deleted on the connection passed in, to
    // belong to the same piece of work as the delete.
    c.execute(QStringLiteral("DELETE FROM data_PatientChargesDetail WHERE AdmitID = ?"), {key});
}

// ---- the admission slip ------------------------------------------------------------------------

std::optional<report::PrintJob> frm_PatientsAdmitInfo::printJob() {
    report::PrintJob job;
    // The outer joins keep the admission's row when a related one is absent: with PanelCompanyID 0
    // and no such company, the slip still prints and the company name is null. %1 and %2 take the
    // texts of slipRoom and slipFee, which may use the aliases a, p, d, r and pc defined here.
    job.sql =
        QStringLiteral("SELECT a.AdmitID, a.AdmitVNo, a.AdmitDate, a.DischargeDate, a.PatientID, "
                       "p.PatientName, p.Age, p.Gender, "
                       "p.NICNo, p.PhoneNo, p.Address, d.PartyTitle, %1 AS RoomTitle, a.Remarks, "
                       "a.PackageFee, a.SurgeonFee, "
                       "a.AssistantSurgeonFee, a.AnesthesiaFee, a.OTCharges, a.RoomCharges, "
                       "a.AdmissionFee, a.Visits, "
                       "%2, pc.PanelCompanyName "
                       "FROM data_PatientAdmitInfo a "
                       "LEFT OUTER JOIN gen_PatientsInfo p ON p.PatientID = a.PatientID "
                       "LEFT OUTER JOIN gen_PartiesInfo d ON d.PartyID = a.PartyID "
                       "LEFT OUTER JOIN gen_RoomInfo r ON r.RoomID = a.RoomID "
                       "LEFT OUTER JOIN PanelCompany pc ON pc.PanelCompanyID = a.PanelCompanyID "
                       "WHERE a.AdmitID = ?")
            .arg(slipRoom(), slipFee());
    // The key is bound to the single placeholder, so the slip holds the admission now shown.
    job.params = {currentKey()};
    // One slip, whichever print style is chosen.
    job.layout = [] {
        // The layout is opened when the job calls for it, not while the job is put together.
        return report::ReportLibrary::instance().open(QStringLiteral("AdmitVoucher"));
    };
    job.title = QStringLiteral("Patient Admit Voucher");
    job.parameters = asOnDateParameters();
    job.refuseEmpty = false;
    job.zoomPercent = 100;
    return job;
}

// A single SQL expression for %1 in printJob. The query adds the alias RoomTitle itself, so the
// text must not bring one.
QString frm_PatientsAdmitInfo::slipRoom() const {
    return QStringLiteral("r.RoomTitle");
}

// Unlike slipRoom, this gives whole columns for %2 with their own names: the amount and, as a
// constant column, the caption to go with it. The query already has the commas on both sides, so
// the text neither starts nor ends with one.
QString frm_PatientsAdmitInfo::slipFee() const {
    return QStringLiteral("a.AdvanceRec, 'Advance Received :' AS AdvanceCaption");
}
