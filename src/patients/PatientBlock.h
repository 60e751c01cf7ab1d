#pragma once

#include "frame/FieldGroup.h"
#include "frame/FieldTable.h"
#include "frame/FormLayout.h"
#include "frame/SaveChecks.h"
#include "patients/PatientRecords.h"

#include <QObject>
#include <QVariant>

#include <functional>
#include <optional>

class DataForm;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace ui {
class DataCombo;
}

namespace patients {

// The controls of the patient block, named as they are in every window that takes a patient. A
// window derives from it beside its pattern, so its tests and its own code reach them by name.
struct PatientFields {
    QCheckBox* Chk_NewEntry = nullptr; // "New Entry"; nullptr in a window without it
    QLineEdit* txt_PatientID = nullptr;
    ui::DataCombo* dbc_Patient = nullptr;
    QComboBox* Cbo_Gender = nullptr;
    QLineEdit* txt_Age = nullptr;
    QLineEdit* txt_NICNo = nullptr;
    QLineEdit* txt_Phone = nullptr;
    QLineEdit* txt_Address = nullptr;
    QLabel* lbl_RoomNo = nullptr; // the room of the patient's open admission, where it is shown
};

// The patient a look-up showed: found or not, the patient's type (0 an ordinary patient, 1 an
// employee's dependant; 0 when not found) and, where the block reads it, the doctor of the
// patient's open admission (null without one).
struct ShownPatient {
    qint64 id = 0;
    bool found = false;
    int type = 0;
    QVariant admissionDoctor;
};

// The captions of the patient block's controls.
struct PatientCaptions {
    QString number = QStringLiteral("MR # - Patient Name :");
    // The name's own caption, before the name where the number's caption names the number
    // alone; empty: the number's caption serves both (the Lines arrangement only).
    QString name{};
    QString gender = QStringLiteral("Gender :");
    QString age = QStringLiteral("Age :");
    QString nic = QStringLiteral("N.I.C. No. :");
    QString phone = QStringLiteral("Phone No. :");
    QString address = QStringLiteral("Address :");
};

// The patient block of every window that takes a patient: the MR number, the name, the gender,
// the age, the N.I.C. number, the phone and the address, with "New Entry" where the window
// registers patients. It finds the patient by the number typed (at every keystroke) or by the
// name chosen (in the list, or in the patient search list on F1), shows the registered details,
// checks them, proposes a new patient's number at New and takes it again under the patient
// numbers' lock inside the save's transaction, and writes the patient there: a new patient with
// New Entry ticked, else the registered one, only when a field changed. Texts are stored
// cleaned (trimmed, line breaks removed). Its data window takes it through every step of the
// record; the window places its cells in its description and its checks in its save checks.
class PatientBlock : public QObject, public frame::FieldGroup {
    Q_OBJECT
public:
    // When the number and the name are open to entry: while entering (New and Edit), at New
    // only, or never (a document whose patient comes from another document, or stays as booked).
    enum class Pick { Entering, AtNew, Never };

    struct Options {
        // "New Entry" registers a new patient with a new document; without it the document
        // names a registered patient.
        bool registers = false;
        // New ticks New Entry (a registering window); otherwise the user ticks it.
        bool newEntryAtNew = false;
        // The window has the New Entry box (a window that registers always has it).
        bool newEntryBox = true;
        // A registered patient may be chosen by name while entering.
        bool byName = true;
        // The details are typed while entering and written back to the register: only those the
        // user changed since the patient was looked up, so a change the register made meanwhile
        // stays.
        bool editable = false;
        // The details shown are written back to the register at every save although nobody
        // types them (a document whose patient comes from another document).
        bool writesBack = false;
        // The age must read as a number above 0; otherwise any text will do.
        bool ageAsNumber = false;
        // The room of the patient's open admission shown (lbl_RoomNo), its doctor reported.
        bool openAdmission = false;
        Pick pick = Pick::Entering;
        // New Entry is open whenever an entry is under way, a new document or an edit, and
        // registers nobody: ticked, a name chosen in the list looks nobody up; a name typed
        // there stays (the panel bills, whose patient is the number typed).
        bool newEntryStopsLookup = false;
        // The save checks the age, the phone and the address too, not only the number and the
        // name.
        bool detailsChecked = true;
        // The patient's details (gender, age, N.I.C. number, phone, address) shown beside the
        // number and the name; without them the window shows the number and the name alone.
        bool details = true;
        // The document names a registered patient or none: a number that no patient has is
        // stored as none, and no check asks for one.
        bool registeredOrNone = false;
        // The document's column of the MR number.
        QString column = QStringLiteral("PatientID");
    };

    // Makes the controls into `fields` (children of `window`) and joins the window's steps, its
    // number column in the window's field table after the fields declared so far.
    PatientBlock(DataForm* window, PatientFields& fields, Options options);

    // The patient's panel company is written from the window's combo (0 without a choice).
    void writesPanelCompany(ui::DataCombo* combo) { panelCompany_ = combo; }
    // Runs after every look-up (a record shown, a number typed, a name chosen).
    void onShown(std::function<void(const ShownPatient&)> shown) { shown_ = std::move(shown); }
    // Enter in the number box goes to the name while no patient is chosen, else to `next` (the
    // doctor); each only when it can take the focus. Without it Enter moves on.
    void enterFromNumber(QWidget* next) { afterNumber_ = next; }

    // The number in the box (its leading number; 0 without one).
    qint64 number() const;
    // Whether the save registers a new patient: a new document with New Entry ticked.
    bool registering() const;
    // Shows the patient with this number (nothing when it is not above 0).
    void show(qint64 patientId);
    // Takes the patient of this number as a typed number is taken: the number into its box, that
    // patient chosen (none when nobody has the number), then the look-up. For a patient that
    // comes from another document (a receipt a booking is taken from).
    void take(qint64 patientId);

    // The New Entry cell: Enter in it goes to the name when ticked, else to the number.
    frame::Cell newEntryCell() const;
    // The block's rows in a window's description: the number and name, then the details.
    enum class Arrangement {
        Across, // the number and name on a row, the four details side by side, the address and room
        NameOnly, // the number, the name and the room on one row (a block without its details)
        Down,  // the number and name in a captioned group, then the age and gender, the N.I.C. and
               // phone numbers two to a row, the address on its own
        Card,  // the caption over the number and name, the four details, the address under its
               // caption
        Lines, // the number and name on a row (the name under its own caption, where it has one),
               // the four details and the address side by side on the next, each caption to its
               // field's left
    };
    QList<frame::Row> rows(Arrangement arrangement, const PatientCaptions& captions = {}) const;

    // The save checks, in their order: the number, the name, and (unless the options leave them
    // out) the age, the phone, the address.
    QList<frame::Check> checks() const;
    // The check that the number names a registered patient, unless the save registers one.
    frame::Check registeredCheck() const;

    // frame::FieldGroup
    void show(const db::RecordSet& record) override;
    void clear() override;
    void enable(bool entering, bool adding) override;
    void startNew(db::Connection& c) override;
    void write(db::Connection& c, bool adding) override;
    QStringList tables() const override { return {QStringLiteral("gen_PatientsInfo")}; }

private:
    // The document's field of the MR number, which the block adds to the window's field table
    // where it is made: the number typed, or with `registeredOrNone` the registered patient it
    // names (NULL for none).
    frame::Field numberField() const;
    bool newEntryTicked() const;
    void writeBack(db::Connection& c, qint64 id);
    void choose(qint64 patientId, const QString& typed);
    frame::Cell numberCell(const QString& caption) const;
    void numberTyped();
    void nameChosen();
    PatientDetails details() const;

    DataForm* window_;
    PatientFields& f_;
    Options options_;
    frame::FieldTable
        personal_; // the patient's own columns but the name, as gen_PatientsInfo holds them
    ui::DataCombo* panelCompany_ = nullptr;
    std::function<void(const ShownPatient&)> shown_;
    QWidget* afterNumber_ = nullptr;
    bool showing_ = false;
    // The registered patient the last look-up showed, and the details as it showed them.
    qint64 lookedUpId_ = 0;
    std::optional<PatientDetails> lookedUp_;
};

} // namespace patients
