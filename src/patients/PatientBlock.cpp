/*
 * Lets a data window find, show, check, register and update one patient. A typed number or a
 * chosen name ends in show(qint64), which reads the register row, fills the controls and keeps a
 * snapshot of the details. At the save, write either registers a new patient under a freshly taken
 * number or compares the boxes with that snapshot and updates the differences. The flag showing_
 * keeps changes the code makes itself from starting another look-up, and lookedUpId_ ties the
 * snapshot to the number it was read for.
 */
#include "patients/PatientBlock.h"

#include "frame/DataForm.h"
#include "frame/LookupCatalogue.h"
#include "frame/NamedMasters.h"
#include "patients/PatientRecords.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "search/mod_Search.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace patients {

namespace {

const QString kRepeated = QStringLiteral("Repetation Discouraged");
const QString kInvalidPatient = QStringLiteral("Invalid Patient ID...");

bool filled(const QString& text) {
    return !text.trimmed().isEmpty();
}

} // namespace

// The controls come first because the field table, the look-up binding and the signal connections
// below take their pointers. The number column joins the window's field table at the end.
PatientBlock::PatientBlock(DataForm* window, PatientFields& fields, Options options)
    : QObject(window), window_(window), f_(fields), options_(std::move(options)) {
    // A registering window gets the box even with newEntryBox off, as startNew ticks it without
    // testing the pointer. Elsewhere the pointer may stay null, which newEntryTicked, clear and
    // enable allow for.
    if (options_.registers || options_.newEntryBox) {
        f_.Chk_NewEntry = ui::make<QCheckBox>(window, "Chk_NewEntry", QStringLiteral("New Entry"));
        f_.Chk_NewEntry->setEnabled(false);
    }
    f_.txt_PatientID = ui::makeLine(window, "txt_PatientID", 12);
    ui::ShowsWhole(f_.txt_PatientID, QStringLiteral("99999999")); // an MR number of eight digits
    f_.dbc_Patient = ui::make<ui::DataCombo>(window, "dbc_Patient");
    // A new patient's name is typed into the list and kept.
    f_.dbc_Patient->setFreeText(options_.registers || options_.newEntryStopsLookup);
    f_.Cbo_Gender = ui::make<QComboBox>(window, "Cbo_Gender");
    f_.Cbo_Gender->addItems({QStringLiteral("Male"), QStringLiteral("Female")});
    f_.txt_Age = ui::makeLine(window, "txt_Age", 10);
    f_.txt_NICNo = ui::makeLine(window, "txt_NICNo", 30);
    f_.txt_Phone = ui::makeLine(window, "txt_Phone", 30);
    f_.txt_Address = ui::makeLine(window, "txt_Address", 150);
    if (options_.openAdmission)
        f_.lbl_RoomNo = ui::make<QLabel>(window, "lbl_RoomNo");
    // Details the window does not show stay out of its layout and out of sight.
    if (!options_.details)
        for (QWidget* w : std::initializer_list<QWidget*>{f_.Cbo_Gender, f_.txt_Age, f_.txt_NICNo,
                                                          f_.txt_Phone, f_.txt_Address})
            w->hide();
    using frame::FieldKind;
    // details() finds these fields by column name, so a column renamed here must be renamed there
    // too; otherwise it reads as an empty value.
    personal_ =
        frame::FieldTable({{QStringLiteral("Age"), f_.txt_Age, FieldKind::CleanText},
                           {QStringLiteral("Gender"), f_.Cbo_Gender, FieldKind::ListIndex},
                           {QStringLiteral("NICNo"), f_.txt_NICNo, FieldKind::CleanText},
                           {QStringLiteral("PhoneNo"), f_.txt_Phone, FieldKind::CleanText},
                           {QStringLiteral("Address"), f_.txt_Address, FieldKind::CleanText}});

    frame::LookupField::bind(f_.dbc_Patient, {.entry = frame::Lookup::Patients})
        ->startWith(frame::LookupField::Start::Nothing);
    // textEdited reports the user's typing and not setText, so the numbers that show, take and
    // write put in the box start no look-up.
    connect(f_.txt_PatientID, &QLineEdit::textEdited, this, &PatientBlock::numberTyped);
    if (options_.byName) {
        connect(f_.dbc_Patient, &ui::DataCombo::choiceChanged, this, &PatientBlock::nameChosen);
        // F1, or Enter on a blank name: the patient search list; its choice shows the patient.
        search::ConnectSearchList(f_.dbc_Patient, {.entry = frame::Lookup::Patients}, [this] {
            if (!newEntryTicked() && f_.dbc_Patient->hasChoice())
                window_->guarded(QStringLiteral("reading the patient"),
                                 [this] { show(f_.dbc_Patient->boundId()); });
        });
    }
    // The document's column of the number is the block's to write: no window lists it.
    window->addGroup(this, {numberField()});
}

qint64 PatientBlock::number() const {
    return ui::leadingWhole(f_.txt_PatientID->text());
}

bool PatientBlock::newEntryTicked() const {
    return f_.Chk_NewEntry && f_.Chk_NewEntry->isChecked();
}

// Edit mode fails the second test, so an existing document does not register a patient even if the
// box is ticked.
bool PatientBlock::registering() const {
    return options_.registers && window_->FormMode() == DataForm::ModeNew && newEntryTicked();
}

// ---- look-ups
// -------------------------------------------------------------------------------------

void PatientBlock::numberTyped() {
    if (!window_->entering())
        return;
    // A number no patient has keeps a new patient's name as typed.
    window_->guarded(QStringLiteral("reading the patient"), [this] {
        choose(number(), options_.registers ? f_.dbc_Patient->currentText() : QString());
    });
}

// The box is filled here because show writes the number only for a patient it finds and returns at
// once for 0 or less. The flag's earlier value comes back at the end of the scope, so the nested
// guards in choose and show do not lower it too soon.
void PatientBlock::take(qint64 patientId) {
    const QScopedValueRollback<bool> quiet(showing_, true);
    f_.txt_PatientID->setText(patientId > 0 ? QString::number(patientId) : QString());
    choose(patientId, QString());
}

void PatientBlock::choose(qint64 patientId, const QString& typed) {
    {
        // While the flag is up, nameChosen ignores a choice change caused by this assignment; the
        // look-up then happens once, in the show call below.
        const QScopedValueRollback<bool> quiet(showing_, true);
        f_.dbc_Patient->setBoundText(QString::number(patientId));
    }
    if (!f_.dbc_Patient->hasChoice())
        f_.dbc_Patient->setEditText(typed);
    show(patientId);
}

// The focus test limits this to choices made in the name list itself; a change while another
// control has the focus is ignored.
void PatientBlock::nameChosen() {
    // A new patient's name chosen or typed loads nobody.
    if (showing_ || !window_->entering() || newEntryTicked() || !f_.dbc_Patient->hasFocus() ||
        !f_.dbc_Patient->hasChoice())
        return;
    window_->guarded(QStringLiteral("reading the patient"),
                     [this] { show(f_.dbc_Patient->boundId()); });
}

void PatientBlock::show(qint64 patientId) {
    // Nothing is reset for a blank or zero number: the details, the snapshot and the callback are
    // left alone. write and writeBack then pass over the old snapshot, because its id differs from
    // the number in the box.
    if (patientId <= 0)
        return;
    const QScopedValueRollback<bool> quiet(showing_, true);
    db::Connection& c = db::current();
    const db::RecordSet p = c.query(
        QStringLiteral("SELECT PatientID, PatientName, Age, Gender, NICNo, PhoneNo, Address, "
                       "Type FROM gen_PatientsInfo WHERE PatientID = ?"),
        {patientId});
    ShownPatient shown{patientId, !p.isEmpty(), 0, {}};
    if (shown.found) {
        f_.txt_PatientID->setText(QString::number(patientId));
        f_.dbc_Patient->setBoundText(QString::number(patientId));
        f_.dbc_Patient->setEditText(p.text(QStringLiteral("PatientName")));
        personal_.show(p);
        shown.type = p.isNull(QStringLiteral("Type")) ? 0 : int(p.integer(QStringLiteral("Type")));
        // Taken after the controls are filled, and through details(), so that the snapshot has
        // passed the same cleaning as the values at the save. Comparing with the raw row instead
        // could report a stray blank in the register as a change by the user.
        lookedUpId_ = patientId;
        lookedUp_ = details();
    } else {
        lookedUpId_ = 0;
        lookedUp_.reset();
        // An unknown number: the number (and a new patient's name) stay; the save's checks decide.
        f_.txt_Age->setText(QStringLiteral("1"));
        f_.Cbo_Gender->setCurrentIndex(0);
        for (QLineEdit* box : {f_.txt_NICNo, f_.txt_Phone, f_.txt_Address})
            box->clear();
    }
    if (options_.openAdmission) {
        // The patient's latest open admission: its room shown, its doctor reported.
        const db::RecordSet stay =
            c.query(QStringLiteral("SELECT RoomTitle, PartyID FROM vw_PatientsCurrentStatus "
                                   "WHERE PatientID = ? AND DischargeDate IS NULL "
                                   "ORDER BY AdmitID DESC"),
                    {patientId});
        // The rows come highest AdmitID first, so with open admissions 40 and 52 the room and
        // doctor of 52 are used.
        f_.lbl_RoomNo->setText(stay.isEmpty() ? QString() : stay.text(QStringLiteral("RoomTitle")));
        if (!stay.isEmpty())
            shown.admissionDoctor = stay.value(QStringLiteral("PartyID"));
    }
    // Runs after the controls are filled, with showing_ still raised, so a name change the
    // callback makes does not start a second look-up. It runs for an unknown number too.
    if (shown_)
        shown_(shown);
}

// ---- the data window's steps
// -----------------------------------------------------------------------

void PatientBlock::show(const db::RecordSet& record) {
    // A document without a patient number keeps the block as it stands, with no look-up and no
    // callback.
    if (!record.isNull(options_.column))
        show(record.integer(options_.column));
}

void PatientBlock::clear() {
    const QScopedValueRollback<bool> quiet(showing_, true);
    f_.txt_PatientID->clear();
    f_.dbc_Patient->clearChoice();
    f_.Cbo_Gender->setCurrentIndex(0);
    for (QLineEdit* box : {f_.txt_Age, f_.txt_NICNo, f_.txt_Phone, f_.txt_Address})
        box->clear();
    if (f_.lbl_RoomNo)
        f_.lbl_RoomNo->clear();
    if (f_.Chk_NewEntry)
        f_.Chk_NewEntry->setChecked(false);
    // Dropped together with the boxes, so that a patient entered next is not compared with the one
    // shown before.
    lookedUpId_ = 0;
    lookedUp_.reset();
}

void PatientBlock::enable(bool entering, bool adding) {
    // For example, Pick::AtNew opens the number for a new document (entering and adding) but keeps
    // it shut in an edit (entering alone).
    const bool picked =
        entering && (options_.pick == Pick::Entering || (options_.pick == Pick::AtNew && adding));
    f_.txt_PatientID->setEnabled(picked);
    // An editable block opens the name even where choosing by name is off, since the name is one
    // of the details written back.
    f_.dbc_Patient->setEnabled(picked && (options_.byName || options_.editable));
    for (QWidget* w : std::initializer_list<QWidget*>{f_.Cbo_Gender, f_.txt_Age, f_.txt_NICNo,
                                                      f_.txt_Phone, f_.txt_Address})
        w->setEnabled(entering && options_.editable && options_.details);
    // Only a new document registers a patient: an edit keeps the document's patient.
    if (f_.Chk_NewEntry)
        f_.Chk_NewEntry->setEnabled(
            entering && ((adding && options_.registers) || options_.newEntryStopsLookup));
}

void PatientBlock::startNew(db::Connection& c) {
    if (!options_.registers)
        return;
    f_.Chk_NewEntry->setChecked(options_.newEntryAtNew);
    // The number a new patient would get; the save takes it again.
    f_.txt_PatientID->setText(QString::number(GetNextPatientID(c)));
}

PatientDetails PatientBlock::details() const {
    // The personal columns as the field table stores them: the texts cleaned, the gender's place.
    const auto value = [this](const char* column) {
        for (const frame::Field& field : personal_.fields())
            if (field.column == QLatin1String(column))
                return frame::FieldTable::value(field);
        return QVariant();
    };
    PatientDetails d;
    d.name = frame::cleanText(f_.dbc_Patient->currentText());
    d.age = value("Age").toString();
    d.gender = value("Gender").toInt();
    d.nicNo = value("NICNo").toString();
    d.phoneNo = value("PhoneNo").toString();
    d.address = value("Address").toString();
    if (panelCompany_)
        // The company chosen, or the one an old document keeps though it is discontinued.
        d.panelCompanyId = frame::storedKeyOf(panelCompany_);
    return d;
}

void PatientBlock::write(db::Connection& c, bool adding) {
    Q_UNUSED(adding);
    if (registering()) {
        // Taken under the patient numbers' lock: never a number another workstation took since New.
        const qint64 id = TakeNextPatientID(c);
        // The document's number column normally reads this box, so the number taken has to replace
        // the one proposed at New. If 120 was proposed and 121 taken, the box must say 121 before
        // the document stores it.
        f_.txt_PatientID->setText(QString::number(id));
        InsertPatient(c, id, details());
        return;
    }
    // The patient the block looked up is held against another workstation's delete of him until
    // the save ends; one deleted since is refused in words.
    const qint64 id = number();
    // The ids differ when the box no longer holds the number last looked up; no row is held then.
    if (lookedUp_ && lookedUpId_ == id)
        frame::HoldNamedMasters(
            c, {{QStringLiteral("gen_PatientsInfo"), QStringLiteral("PatientID"), id,
                 QStringLiteral("patient"), f_.dbc_Patient->currentText(), f_.txt_PatientID}});
    if (options_.editable || options_.writesBack)
        writeBack(c, id);
}

// Runs inside the save's transaction. Without a snapshot for this id it checks that the patient
// exists and changes nothing, because there is nothing to compare the boxes with.
void PatientBlock::writeBack(db::Connection& c, qint64 id) {
    // Removed by another workstation since the check.
    if (!PatientExists(c, id))
        throw db::SaveRefused(kInvalidPatient, kRepeated, true);
    // Only what the user changed since the look-up: a change the register made meanwhile (on
    // another workstation, in another window) stays.
    if (lookedUp_ && lookedUpId_ == id)
        UpdateChangedPatientDetails(c, id, *lookedUp_, details());
}

// ---- description and checks
// ----------------------------------------------------------------------

frame::Field PatientBlock::numberField() const {
    if (options_.registeredOrNone)
        return {options_.column, f_.dbc_Patient, frame::FieldKind::Lookup};
    return {options_.column, f_.txt_PatientID, frame::FieldKind::Number};
}

frame::Cell PatientBlock::newEntryCell() const {
    // Leaving New Entry with Enter: ticked, on to the name; otherwise to the number.
    return frame::Cell("", f_.Chk_NewEntry).enterTo([this]() -> QWidget* {
        return newEntryTicked() ? static_cast<QWidget*>(f_.dbc_Patient) : f_.txt_PatientID;
    });
}

frame::Cell PatientBlock::numberCell(const QString& caption) const {
    frame::Cell cell =
        caption.isEmpty() ? frame::Cell(f_.txt_PatientID) : frame::Cell(caption, f_.txt_PatientID);
    // enterFromNumber has to be called before the window asks for the rows: the handler is
    // attached only if a target exists at this point. The choice itself is tested when Enter is
    // pressed.
    if (afterNumber_)
        cell.enterTo([this]() -> QWidget* {
            return f_.dbc_Patient->hasChoice() ? afterNumber_
                                               : static_cast<QWidget*>(f_.dbc_Patient);
        });
    return cell;
}

// Arranges controls that already exist. The room label has a place in Across and NameOnly, which
// test its pointer first; Down, Card and Lines give it no cell.
QList<frame::Row> PatientBlock::rows(Arrangement arrangement, const PatientCaptions& k) const {
    using frame::Cell;
    switch (arrangement) {
    case Arrangement::Across:
        return {
            {numberCell(k.number), {f_.dbc_Patient}},
            {Cell::group({{Cell(k.gender, f_.Cbo_Gender).above(), Cell(k.age, f_.txt_Age).above(),
                           Cell(k.nic, f_.txt_NICNo).above(), Cell(k.phone, f_.txt_Phone).above()}})
                 .caption(QString())},
            f_.lbl_RoomNo ? frame::Row{Cell(k.address, f_.txt_Address).span(2), {f_.lbl_RoomNo}}
                          : frame::Row{Cell(k.address, f_.txt_Address)}};
    case Arrangement::Lines:
        return {{numberCell(k.number),
                 k.name.isEmpty() ? Cell(f_.dbc_Patient) : Cell(k.name, f_.dbc_Patient)},
                {Cell::group({{{k.gender, f_.Cbo_Gender},
                               {k.age, f_.txt_Age},
                               {k.nic, f_.txt_NICNo},
                               {k.phone, f_.txt_Phone},
                               {k.address, f_.txt_Address}}})}};
    case Arrangement::NameOnly:
        return {f_.lbl_RoomNo ? frame::Row{{k.number, f_.txt_PatientID},
                                           Cell(f_.dbc_Patient).span(2),
                                           {f_.lbl_RoomNo}}
                              : frame::Row{{k.number, f_.txt_PatientID}, {f_.dbc_Patient}}};
    case Arrangement::Down:
        return {{Cell::group({{numberCell(QString()), Cell(f_.dbc_Patient).span(3)}})
                     .caption(k.number)},
                {{k.age, f_.txt_Age}, {k.gender, f_.Cbo_Gender}},
                {{k.nic, f_.txt_NICNo}, {k.phone, f_.txt_Phone}},
                {{k.address, f_.txt_Address}}};
    case Arrangement::Card:
        return {{Cell::text(k.number).span(4)},
                {numberCell(QString()), Cell(f_.dbc_Patient).span(3)},
                {Cell(k.age, f_.txt_Age).above(), Cell(k.gender, f_.Cbo_Gender).above(),
                 Cell(k.nic, f_.txt_NICNo).above(), Cell(k.phone, f_.txt_Phone).above()},
                {Cell::text(k.address).span(4)},
                {Cell(f_.txt_Address).span(4)}};
    }
    return {};
}

// The boxes are read while the list is built, so it has to be made afresh for each save; a stored
// list would hold stale answers.
QList<frame::Check> PatientBlock::checks() const {
    QList<frame::Check> checks{
        {number() > 0, QStringLiteral("Invalid or Missing Patient ID"), f_.txt_PatientID},
        {filled(f_.dbc_Patient->currentText()), QStringLiteral("Patient Name is missing..."),
         f_.dbc_Patient}};
    if (!options_.detailsChecked)
        return checks;
    // An age of 0 passes as text but fails as a number.
    const bool age = options_.ageAsNumber ? ui::leadingNumber(f_.txt_Age->text()) > 0
                                          : filled(f_.txt_Age->text());
    return checks + QList<frame::Check>{
                        {age, QStringLiteral("Invalid or Missing Age"), f_.txt_Age},
                        {filled(f_.txt_Phone->text()),
                         QStringLiteral("Invalid or Missing Phone No"), f_.txt_Phone},
                        {filled(f_.txt_Address->text()),
                         QStringLiteral("Invalid or Missing Address"), f_.txt_Address},
                    };
}

// Unlike the checks above, this is a function that runs when the check is evaluated. registering()
// comes first because a new patient's number is not in the register yet, and the database is not
// asked in that case.
frame::Check PatientBlock::registeredCheck() const {
    return {[this] { return registering() || PatientExists(db::current(), number()); },
            kInvalidPatient, f_.txt_PatientID, kRepeated};
}

} // namespace patients
