// The patient block as the document windows that name a registered patient configure it, on a
// small document window of its own: a number that names nobody, the room of the latest open
// admission, the details written back only where the user changed them (never a change the
// register made meanwhile, nothing on Cancel), when the number and the name are open to entry,
// a patient taken from another document, and Enter in the number box.
#include "Keyboard.h"
#include "TestDatabase.h"
#include "WindowTest.h"
#include "WorkingDay.h"

#include "frame/DocumentForm.h"
#include "frame/Settings.h"
#include "patients/PatientBlock.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/Make.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using patients::PatientBlock;
using testsupport::typeInto;

namespace {

// SetUp inserts both rows under these fixed keys, so a test can type or bind them without reading
// a generated id back. The numbers 99 and 77 used further down are inserted by no test and so name
// nobody.
constexpr qint64 kBlockPatient = 20;
constexpr qint64 kBlockDoctor = 7;

// The window works on a real document table, so its saves can be counted and a row inserted by SQL
// can be opened in it. Printing is switched off in all three print options, so a save in a test
// has no printout to follow it.
DocumentForm::Options blockWindowOptions() {
    auto o = DocumentForm::Options::forDocument();
    o.tableName = QStringLiteral("data_PatientTestsInfo");
    o.keyColumn = QStringLiteral("PatientTestID");
    o.document.numberColumn = QStringLiteral("PatientTestVNo");
    o.document.dateColumn = QStringLiteral("PatientTestDate");
    o.document.dateWithTime = true;
    o.document.dateLimit = DocumentForm::DateNoUpperLimit;
    o.document.backDateLock = false;
    o.print.button = false;
    o.print.styles.clear();
    o.print.autoPrint = false;
    return o;
}

// A document that names a patient and a doctor, with the block configured as a test asks.
class BlockWindow : public DocumentForm, public patients::PatientFields {
public:
    // The order matters: the doctor's box has to exist before the block is told of it and before
    // it goes into a row, and the block supplies its own rows first, with the doctor's appended
    // below them. Only PartyID is bound here; the patient's own field is left to the block.
    explicit BlockWindow(PatientBlock::Options options)
        : DocumentForm(blockWindowOptions(), nullptr) {
        // The window is passed twice, as the form and as the PatientFields whose box pointers the
        // tests read. This class assigns none of those pointers itself.
        block = new PatientBlock(this, *this, options);
        dbc_Accountof = ui::make<ui::DataCombo>(this, "dbc_Accountof");
        lookUp(dbc_Accountof, {.entry = frame::Lookup::Parties});
        // Names the box where Enter in the number goes once a patient is chosen; the last test
        // checks both ways out.
        block->enterFromNumber(dbc_Accountof);
        QList<frame::Row> rows = block->rows(PatientBlock::Arrangement::Across);
        rows << frame::Row{{"Doctor :", dbc_Accountof}};
        describe({.rows = rows});
        setFields({{QStringLiteral("PartyID"), dbc_Accountof, frame::FieldKind::Lookup}});
    }

    PatientBlock* block = nullptr;
    ui::DataCombo* dbc_Accountof = nullptr;

private:
    // hasChoice() is read while the list is being built, so a list describes the boxes at that
    // moment only and has to be built afresh for each save.
    QList<frame::Check> saveChecks() override {
        QList<frame::Check> checks{frame::Check::Session, frame::Check::Number};
        checks += block->checks();
        checks << frame::Check{dbc_Accountof->hasChoice(),
                               QStringLiteral("On Account of ( Doctor Name ) is missing..."),
                               dbc_Accountof};
        // A new document relies on the block's ordinary checks alone: an unknown number there is
        // stopped by the missing name. The registered check joins them only when a saved document
        // is edited.
        if (FormMode() == ModeEdit)
            checks << block->registeredCheck();
        return checks;
    }
};

class PatientBlockOptions : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so without this test
        // the inserts below would still run on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        testsupport::openWorkingDay(conn(), {.date = QDate(2026, 3, 2)});
        testsupport::grantRights(conn(), {}, testsupport::kAllRights);
        conn().execute(
            QStringLiteral(
                "INSERT INTO gen_PartiesInfo (PartyID, PartyCode, PartyTitle, Discontinue, ShowIn) "
                "VALUES (?, 210007, 'Dr. Amna Riaz', 0, 0)"),
            {kBlockDoctor});
        // The age 41 and the filled boxes differ from the block's defaults, so a test can tell a
        // looked-up patient from a reset. ModifyID is left out, so it stays null until something
        // writes it.
        conn().execute(
            QStringLiteral(
                "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, NICNo, "
                "PhoneNo, Address) VALUES (?, 'Saima Bibi', '41', 1, '35202-9', '0300', 'Street "
                "9')"),
            {kBlockPatient});
        gModifyBackDateVouchers = true;
    }

    // Waits until the window is exposed, since the tests go on to set focus and send keys. The
    // window is also put in the fixture's list; the tests use the returned pointer and do not
    // delete it.
    BlockWindow* open(PatientBlock::Options options) {
        auto* w = new BlockWindow(options);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        opened.push_back(w);
        return w;
    }
    // Clears the box first, or 99 typed after 20 would be added to the old digits. No Enter is
    // sent and the focus stays, so what the tests read next is the effect of typing alone.
    static void typeNumber(BlockWindow* w, qint64 id) {
        w->txt_PatientID->setFocus();
        w->txt_PatientID->clear();
        testsupport::keyClicks(w->txt_PatientID, QString::number(id));
    }
    // A new document for the patient and the doctor, saved.
    void saveNew(BlockWindow* w, qint64 patient) {
        // The same button has two roles: this click starts the document, and the second one below
        // saves it.
        QTest::mouseClick(w->cmd_New, Qt::LeftButton);
        typeNumber(w, patient);
        w->dbc_Accountof->setBoundText(QString::number(kBlockDoctor));
        QTest::mouseClick(w->cmd_New, Qt::LeftButton);
        // A refused save does not return to browse mode, and the last message then says which
        // check stopped it.
        ASSERT_EQ(w->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    }
    // Queries again on every call, so two calls around a save can be compared.
    db::RecordSet patient() {
        return conn().query(QStringLiteral("SELECT * FROM gen_PatientsInfo WHERE PatientID = ?"),
                            {kBlockPatient});
    }
    static const PatientBlock::Options kTreatment;
};

// The treatment window's block: number, name and details open while entering, written back
// only where changed.
const PatientBlock::Options PatientBlockOptions::kTreatment{.newEntryBox = false, .editable = true};

TEST_F(PatientBlockOptions, AnUnknownNumberShowsTheDefaultsAndTheSaveStopsAtTheName) {
    BlockWindow* w = open(kTreatment);
    QTest::mouseClick(w->cmd_New, Qt::LeftButton);
    typeNumber(w, kBlockPatient);
    // Shows that the details really were loaded, so the defaults expected after 99 come from a
    // reset and not from a window that was still empty.
    EXPECT_EQ(w->txt_Phone->text(), QStringLiteral("0300"));
    typeNumber(w, 99);
    EXPECT_EQ(w->txt_PatientID->text(), QStringLiteral("99"));
    EXPECT_FALSE(w->dbc_Patient->hasChoice());
    EXPECT_EQ(w->txt_Age->text(), QStringLiteral("1"));
    EXPECT_EQ(w->Cbo_Gender->currentText(), QStringLiteral("Male"));
    for (QLineEdit* box : {w->txt_NICNo, w->txt_Phone, w->txt_Address})
        EXPECT_EQ(box->text(), QString()) << box->objectName().toStdString();
    // With the doctor chosen, the patient is the only thing left for the save to complain about.
    w->dbc_Accountof->setBoundText(QString::number(kBlockDoctor));
    QTest::mouseClick(w->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Patient Name is missing..."));
    EXPECT_EQ(w->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM data_PatientTestsInfo")).toInt(),
              0);
}

TEST_F(PatientBlockOptions, TheRoomIsThatOfTheLatestAdmissionWithoutADischarge) {
    const auto room = [&](const char* title) {
        return conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_RoomInfo (RoomTitle) VALUES (?)"),
            {QString::fromLatin1(title)}, QStringLiteral("RoomID"));
    };
    // All three admissions carry the same admit date, so only their ids and discharge dates tell
    // them apart.
    const auto admit = [&](qint64 admitId, qint64 roomId, const QVariant& discharge) {
        conn().execute(
            QStringLiteral(
                "INSERT INTO data_PatientAdmitInfo (AdmitID, AdmitVNo, AdmitDate, DischargeDate, "
                "Type, PatientID, RoomID) VALUES (?, ?, ?, ?, 'ADMIT', ?, ?)"),
            {admitId, admitId, QDateTime(QDate(2026, 2, 1), QTime(9, 0)), discharge, kBlockPatient,
             roomId});
    };
    BlockWindow* w =
        open({.newEntryBox = false, .openAdmission = true, .pick = PatientBlock::Pick::Never});
    // The patient is set by code here, which works although Pick::Never keeps the number and name
    // closed to the user.
    w->block->take(kBlockPatient);
    EXPECT_EQ(w->lbl_RoomNo->text(), QString()); // not admitted
    // A patient has one open admission at most; the later and the earlier ones are discharged.
    admit(3, room("Ward A"), QDateTime(QDate(2026, 2, 10), QTime(9, 0)));
    // A null that still carries the date-time type: this is the one open admission. Ward C has the
    // higher id 8 but is discharged, so taking simply the newest admission would give the wrong
    // room.
    admit(5, room("Ward B"), QVariant(QMetaType(QMetaType::QDateTime)));
    admit(8, room("Ward C"), QDateTime(QDate(2026, 2, 20), QTime(9, 0)));
    // The room is read when a patient is taken, so the same patient is taken again to pick up the
    // admissions added since.
    w->block->take(kBlockPatient);
    EXPECT_EQ(w->lbl_RoomNo->text(), QStringLiteral("Ward B"));
}

TEST_F(PatientBlockOptions, OnlyTheDetailsTheUserChangedAreWrittenInsideTheSave) {
    BlockWindow* w = open(kTreatment);
    saveNew(w, kBlockPatient);
    // Saved as looked up: the register's row is not touched.
    EXPECT_TRUE(patient().isNull(QStringLiteral("ModifyID")));

    // The register changes the address after the window showed the patient.
    conn().execute(
        QStringLiteral("UPDATE gen_PatientsInfo SET Address = 'New Colony' WHERE PatientID = ?"),
        {kBlockPatient});
    // The answer has to be ready before the call, because the question is asked inside it.
    messages().answerYes();
    w->Edit();
    ASSERT_EQ(w->FormMode(), DataForm::ModeEdit);
    typeInto(w->txt_Phone, QStringLiteral("0399"));
    // Cancel writes nothing.
    messages().answerYes();
    w->Close();
    EXPECT_EQ(patient().text(QStringLiteral("PhoneNo")), QStringLiteral("0300"));

    messages().answerYes();
    w->Edit();
    // The spaces are typed on purpose: the register is expected to receive the trimmed 0399.
    typeInto(w->txt_Phone, QStringLiteral(" 0399 "));
    QTest::mouseClick(w->cmd_New, Qt::LeftButton);
    ASSERT_EQ(w->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    const db::RecordSet after = patient();
    EXPECT_EQ(after.text(QStringLiteral("PhoneNo")), QStringLiteral("0399"));
    EXPECT_EQ(after.text(QStringLiteral("Address")), QStringLiteral("New Colony")); // not reverted
    EXPECT_EQ(after.text(QStringLiteral("PatientName")), QStringLiteral("Saima Bibi"));
    // ModifyID was still null after the first save, which changed no detail; the save with a
    // changed phone is the one that marks the row.
    EXPECT_EQ(after.integer(QStringLiteral("ModifyID")), 1);
}

TEST_F(PatientBlockOptions, TheNumberAndNameAreOpenAsPickSays) {
    const auto open_ = [&](PatientBlock::Pick pick) {
        return open({.newEntryBox = false, .pick = pick});
    };
    // For each pick, whether the number and the name are expected to be enabled in a new document
    // and in an edited one.
    struct Case {
        PatientBlock::Pick pick;
        bool atNew;
        bool atEdit;
    };
    const Case cases[] = {{PatientBlock::Pick::Entering, true, true},
                          {PatientBlock::Pick::AtNew, true, false},
                          {PatientBlock::Pick::Never, false, false}};
    // Each window opens on this row, so the patient's number shows at once and Edit has a document
    // to work on.
    conn().execute(
        QStringLiteral(
            "INSERT INTO data_PatientTestsInfo (PatientTestVNo, PatientTestDate, SessionID, "
            "PatientID, PartyID) VALUES (1, ?, ?, ?, ?)"),
        {QDateTime(QDate(2026, 3, 2), QTime(9, 0)), gCurrentSessionID, kBlockPatient,
         kBlockDoctor});
    // Both the new document and the edit are cancelled in each round, so the three cases start
    // from the same single row.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.pick));
        BlockWindow* w = open_(c.pick);
        EXPECT_EQ(w->txt_PatientID->text(), QString::number(kBlockPatient));
        EXPECT_FALSE(w->txt_PatientID->isEnabled());
        QTest::mouseClick(w->cmd_New, Qt::LeftButton);
        EXPECT_EQ(w->txt_PatientID->isEnabled(), c.atNew);
        EXPECT_EQ(w->dbc_Patient->isEnabled(), c.atNew);
        EXPECT_FALSE(w->txt_Phone->isEnabled()); // details are never typed without `editable`
        messages().answerYes();
        w->Close();
        messages().answerYes();
        w->Edit();
        ASSERT_EQ(w->FormMode(), DataForm::ModeEdit);
        EXPECT_EQ(w->txt_PatientID->isEnabled(), c.atEdit);
        EXPECT_EQ(w->dbc_Patient->isEnabled(), c.atEdit);
        messages().answerYes();
        w->Close();
    }
}

TEST_F(PatientBlockOptions, APatientTakenFromAnotherDocumentAndEnterInTheNumber) {
    BlockWindow* w = open({.newEntryBox = false, .pick = PatientBlock::Pick::AtNew});
    QTest::mouseClick(w->cmd_New, Qt::LeftButton);
    // Taking a patient fills the number, the name and the details together, as typing the number
    // does.
    w->block->take(kBlockPatient);
    EXPECT_EQ(w->txt_PatientID->text(), QString::number(kBlockPatient));
    EXPECT_EQ(w->dbc_Patient->currentText(), QStringLiteral("Saima Bibi"));
    EXPECT_EQ(w->txt_Address->text(), QStringLiteral("Street 9"));
    // Enter in the number box: on to the doctor once a patient is chosen, else to the name.
    w->txt_PatientID->setFocus();
    testsupport::keyClick(w->txt_PatientID, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->dbc_Accountof);
    // A number that names nobody stays in its box while the name is cleared and the details go
    // back to their defaults.
    w->block->take(77);
    EXPECT_EQ(w->txt_PatientID->text(), QStringLiteral("77"));
    EXPECT_FALSE(w->dbc_Patient->hasChoice());
    EXPECT_EQ(w->txt_Age->text(), QStringLiteral("1"));
    // The earlier Enter moved the focus to the doctor, so it is put back before the second one.
    w->txt_PatientID->setFocus();
    testsupport::keyClick(w->txt_PatientID, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->dbc_Patient);
}

} // namespace
