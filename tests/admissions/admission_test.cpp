// The admission window driven offscreen: numbering per session, the room rate by panel group,
// the save checks in their order, patients registered on the way, one open admission per room
// and per patient (also between two workstations), the delete refusals and the slip.
#include "AdmissionWindowFixture.h"
#include "Keyboard.h"
#include "OtherWorkstation.h"
#include "PdfText.h"
#include "TestDatabase.h"
#include "UntouchedUpdate.h"
#include "WindowDriving.h"

#include "admissions/Registration.h"
#include "admissions/frm_PatientsAdmitInfo.h"
#include "frame/Settings.h"
#include "frame/WindowRegistry.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
#include "platform/login/RightsObjects.h"
#include "platform/menu/MenuItems.h"
#include "platform/report/frm_ReportViewer.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

namespace {

using testsupport::typeInto;

using Admissions = admissiontest::AdmissionWindows;

// Two seeded rows, seven room and panel steps and one save with an edit show where the two numbers
// come from. The V.No. is counted over this session's admissions. The room charges come from the
// room's rate when a room or panel company is chosen, and are then stored with the admission, so a
// later change of rate leaves them alone.
TEST_F(Admissions, NumbersStartAtOneInASessionAndTheRoomRateFollowsThePanelGroup) {
    // Neither a discharge bill nor another session's admission raises the number.
    admission(100, wardC, 7, QStringLiteral("DISCHARGE"));
    admission(101, wardC, 5, QStringLiteral("ADMIT"), other);
    // With a discharge date on both rows neither is an open stay, so nothing seeded here can hold
    // back the admission of patient 100 saved further down.
    conn().execute(QStringLiteral("UPDATE data_PatientAdmitInfo SET DischargeDate = AdmitDate"));
    frm_PatientsAdmitInfo* f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Patients Admit Entry Information"));
    // Two rows are in the table, yet the window browses neither: one is a discharge bill, the
    // other belongs to another session.
    EXPECT_EQ(status(f), QStringLiteral("Record:0/0"));
    EXPECT_FALSE(f->dbc_Session->isEnabled());

    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    // The stored numbers 7 and 5 would have led to 8 or 6 if the discharge bill or the other
    // session counted.
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("1"));
    EXPECT_EQ(f->txt_Remarks->toPlainText(), QStringLiteral("Patient Admit Entry V.No. 1"));
    // The next number after patients 100 and 101. It is a proposal, replaced below when a stored
    // patient's number is typed.
    EXPECT_EQ(f->txt_PatientID->text(), QStringLiteral("102"));
    EXPECT_EQ(f->txt_AdmissionFee->text(), QStringLiteral("500"));
    EXPECT_EQ(f->txt_SurgeonFee->text(), QStringLiteral("0"));
    EXPECT_EQ(f->txt_Balance->text(), QStringLiteral("0"));
    EXPECT_FALSE(f->txt_Balance->isEnabled());
    EXPECT_FALSE(f->dbc_Session->isEnabled());
    EXPECT_EQ(f->dbc_PanelCompany->currentText(),
              QStringLiteral("Alpha Insurance")); // the first by name
    EXPECT_EQ(QApplication::focusWidget(), f->Chk_NewEntry);
    EXPECT_EQ(status(f), QStringLiteral("Record:1/1"));

    // Ward A costs 1000 for private care and 1500 for the insurer, ward B 800 and 1200, so the
    // steps cross both rooms with both panels. The first and last steps have no room but differ:
    // before a choice the box keeps the 0 that New left, while clearing a chosen room empties it.
    struct Step {
        qint64 room; // 0: none chosen
        qint64 panel;
        const char* charges;
    } steps[] = {{0, privateCare, "0"},    {wardA, privateCare, "1000"}, {wardA, insurer, "1500"},
                 {wardB, insurer, "1200"}, {wardB, privateCare, "800"},  {0, privateCare, ""}};
    for (const Step& s : steps) {
        choose(f->dbc_PanelCompany, s.panel);
        // In the first step there is no choice to clear, so the combo stays untouched. In the last
        // one ward B is still chosen from the step before and is cleared.
        if (s.room)
            choose(f->dbc_Room, s.room);
        else if (f->dbc_Room->hasChoice())
            f->dbc_Room->clearChoice();
        EXPECT_EQ(f->txt_RoomCharges->text(), QString::fromLatin1(s.charges))
            << s.room << " " << s.panel;
    }

    // Saved, the admission keeps its charges while browsing, whatever the room's rate is now.
    f->txt_PatientID->setFocus();
    // Typing a stored patient's number brings up the name in the patient combo, so this admission
    // is for patient 100 and registers nobody.
    typeInto(f->txt_PatientID, QStringLiteral("100"));
    EXPECT_EQ(f->dbc_Patient->currentText(), QStringLiteral("Ali Khan"));
    choose(f->dbc_AdmitBy, doctor);
    choose(f->dbc_Accountof, doctor);
    choose(f->dbc_Room, wardA);
    save(f);
    ASSERT_EQ(f->FormMode(), DocumentForm::ModeBrowse) << messages().lastText().toStdString();
    // Type and session together leave out both seeded rows, so the row read is the one just saved.
    db::RecordSet row = conn().query(
        QStringLiteral(
            "SELECT * FROM data_PatientAdmitInfo WHERE Type = 'ADMIT' AND SessionID = ?"),
        {current});
    EXPECT_EQ(row.value(QStringLiteral("AdmitVNo")).toInt(), 1);
    // The panel is still private care from the last step above, hence ward A's 1000 and not 1500.
    EXPECT_EQ(row.value(QStringLiteral("RoomCharges")).toDouble(), 1000);
    EXPECT_EQ(row.value(QStringLiteral("AdmissionFee")).toDouble(), 500);
    // Neither a shift nor a procedure was chosen, and the two are stored differently: ShiftID as
    // 0, ChargesID as null. A query for admissions without one has to look for the right one of
    // these.
    EXPECT_EQ(row.value(QStringLiteral("ShiftID")).toInt(), 0);
    EXPECT_TRUE(row.value(QStringLiteral("ChargesID")).isNull());
    EXPECT_EQ(row.value(QStringLiteral("RoomType")).toString(), QStringLiteral("A/C"));
    EXPECT_EQ(row.value(QStringLiteral("LoginID")).toInt(), 1);
    // Two distinct rates, both unlike the saved 1000, make it visible later which column was read,
    // or that none was.
    conn().execute(QStringLiteral("UPDATE gen_RoomInfo SET DefaultRate = 1111, PRate = 2222"));
    f->MoveFirst();
    EXPECT_EQ(f->txt_RoomCharges->text(), QStringLiteral("1000"));
    EXPECT_EQ(status(f), QStringLiteral("Record:1/1"));

    // Edit, then a change of panel company asks the room's rate again.
    messages().answerYes();
    QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
    // Entering edit mode does not look up the rate either. Without this an edit of the remarks
    // alone would reprice the stay to the room's present rate.
    EXPECT_EQ(f->txt_RoomCharges->text(), QStringLiteral("1000"));
    choose(f->dbc_PanelCompany, insurer);
    // The insurer is charged PRate, 2222; private care would have given DefaultRate, 1111.
    EXPECT_EQ(f->txt_RoomCharges->text(), QStringLiteral("2222"));
    save(f);
    ASSERT_EQ(f->FormMode(), DocumentForm::ModeBrowse) << messages().lastText().toStdString();
    row = conn().query(
        QStringLiteral("SELECT * FROM data_PatientAdmitInfo WHERE AdmitVNo = 1 AND SessionID = ?"),
        {current});
    EXPECT_EQ(row.value(QStringLiteral("RoomCharges")).toDouble(), 2222);
    EXPECT_EQ(row.value(QStringLiteral("ModifyID")).toInt(), 1);
    EXPECT_FALSE(row.value(QStringLiteral("ModifyDateTime")).isNull());
    EXPECT_EQ(row.value(QStringLiteral("LoginID")).toInt(), 1);
    // The patient takes the admission's panel company.
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral(
                      "SELECT PanelCompanyID FROM gen_PatientsInfo WHERE PatientID = 100"))
                  .toLongLong(),
              insurer);
    f->close();
}

// The entry starts out wrong in many places at once. A save reports the first check that fails,
// and just that fault is mended before the next save, so the order of the table is the order of
// the checks. After twelve refusals the thirteenth save goes through and registers the patient
// together with the admission.
TEST_F(Admissions, TheSaveChecksRunInOrderAndANewEntryRegistersThePatientAtTheSave) {
    frm_PatientsAdmitInfo* f = open();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    f->txt_Age->clear();
    // One refused save: the words it must show, the box that must have the focus afterwards, and
    // the change that lets the next save get one check further.
    struct Check {
        const char* message;
        QWidget* focus; // nullptr: a box closed to entry keeps the focus where it was
        std::function<void()> mend;
    };
    // Taken before the date is spoiled, so that the mend can put back the value New had set.
    const QDateTime now = f->dtp_Date->dateTime();
    f->txt_VNo->clear();
    // One day before the session's start is the nearest date that must be refused.
    f->dtp_Date->setDate(gSessionFrom.addDays(-1));
    f->txt_PatientID->clear();
    const Check checks[] = {
        {"Invalid or Missing V.No.", nullptr, [&] { f->txt_VNo->setText(QStringLiteral("1")); }},
        {"Entry Date Can't Less Than Current Session Start Date...", f->dtp_Date,
         [&] { f->dtp_Date->setDateTime(now); }},
        {"Invalid or Missing Patient ID", f->txt_PatientID,
         [&] { f->txt_PatientID->setText(QStringLiteral("999")); }},
        {"Patient Name is missing...", f->dbc_Patient,
         [&] { f->dbc_Patient->setEditText(QStringLiteral("New Person")); }},
        {"Invalid or Missing Age", f->txt_Age, [&] { f->txt_Age->setText(QStringLiteral("25")); }},
        {"Invalid or Missing Phone No", f->txt_Phone,
         [&] { f->txt_Phone->setText(QStringLiteral("0333")); }},
        {"Invalid or Missing Address", f->txt_Address,
         [&] { f->txt_Address->setText(QStringLiteral("Quetta")); }},
        {"Admitted By ( Doctor Name ) is missing...", f->dbc_AdmitBy,
         [&] { choose(f->dbc_AdmitBy, doctor); }},
        {"On Account of ( Doctor Name ) is missing...", f->dbc_Accountof,
         [&] { choose(f->dbc_Accountof, doctor); }},
        {"Room No is missing...", f->dbc_Room,
         [&] {
             // The room has to be chosen before the charges are zeroed. Choosing it fills in the
             // room's rate, which would overwrite the 0 and let the next check pass unseen.
             choose(f->dbc_Room, wardA);
             f->txt_RoomCharges->setText(QStringLiteral("0"));
         }},
        {"Invalid or Missing Room Charges...", f->txt_RoomCharges,
         [&] { f->txt_RoomCharges->setText(QStringLiteral("900")); }},
        // An MR number no patient has, with New Entry unticked.
        {"Invalid Patient ID...", f->txt_PatientID, [&] { f->Chk_NewEntry->setChecked(true); }},
    };
    for (const Check& c : checks) {
        // A known starting point for the focus: if the save moves it, it lands on the box at
        // fault, and if the box is disabled it is still here.
        f->cmd_New->setFocus();
        save(f);
        EXPECT_EQ(messages().lastWords(), QString::fromLatin1(c.message));
        // A refusal leaves the window in New with its entries, which the next round relies on.
        EXPECT_EQ(f->FormMode(), DocumentForm::ModeNew) << c.message;
        EXPECT_EQ(QApplication::focusWidget(),
                  c.focus ? c.focus : static_cast<QWidget*>(f->cmd_New))
            << c.message;
        f->cmd_New->setFocus(); // mended as the program would, not typed into the box
        c.mend();
    }
    // This title belongs to the last refusal, the unknown MR number. The spelling is the window's
    // own and is compared as it stands.
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Repetation Discouraged"));
    // None of the twelve refused saves left an admission behind.
    EXPECT_EQ(count(), 0);

    // Another workstation registers the number New proposed: the new patient takes the next.
    conn().execute(QStringLiteral(
        "INSERT INTO gen_PatientsInfo (PatientID, PatientName) VALUES (102, 'Elsewhere')"));
    // The patient's number is settled at the save. The result is neither the 999 set above nor the
    // 102 proposed by New, but 103, one past the row just inserted.
    save(f);
    ASSERT_EQ(f->FormMode(), DocumentForm::ModeBrowse) << messages().lastText().toStdString();
    db::RecordSet patient =
        conn().query(QStringLiteral("SELECT * FROM gen_PatientsInfo WHERE PatientID = 103"));
    ASSERT_EQ(patient.recordCount(), 1);
    EXPECT_EQ(patient.value(QStringLiteral("PatientName")).toString(),
              QStringLiteral("New Person"));
    EXPECT_EQ(patient.value(QStringLiteral("PhoneNo")).toString(), QStringLiteral("0333"));
    // No panel company was chosen in this test, so the new patient gets the one New preselected.
    EXPECT_EQ(patient.value(QStringLiteral("PanelCompanyID")).toLongLong(), insurer);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT PatientID FROM data_PatientAdmitInfo")).toInt(),
              103);
    // The window must show the number actually given, since the clerk last saw another one.
    EXPECT_EQ(f->txt_PatientID->text(), QStringLiteral("103"));
    EXPECT_EQ(f->dbc_Patient->currentText(), QStringLiteral("New Person"));
    // The patient list holds the patient the save registered.
    EXPECT_GE(f->dbc_Patient->findText(QStringLiteral("New Person")), 0);
    f->close();
}

// The advance is cash, which the receipt book takes, posts and lists, and which the stay's bills
// count: the admission takes none of its own, and one stored with an admission stays as it is.
TEST_F(Admissions, AnAdvanceIsTakenThroughTheReceiptBook) {
    frm_PatientsAdmitInfo* f = open();
    fillNew(f, 100, wardA);
    auto* advance = testsupport::field<QLineEdit>(f, "txt_AdvanceRec");
    ASSERT_NE(advance, nullptr);
    advance->setFocus();
    // Selecting the old content makes the keys replace it; otherwise the digits would be added to
    // what the box holds.
    advance->selectAll();
    testsupport::keyClicks(advance, QStringLiteral("5000"));
    // Emptied so that the list compared below holds what this save says and nothing earlier:
    // exactly one message.
    messages().clear();
    save(f);
    EXPECT_EQ(messages().texts(), QStringList{kAdvanceThroughReceiptBook});
    EXPECT_EQ(f->FormMode(), DocumentForm::ModeNew);
    EXPECT_EQ(count(), 0);

    const qint64 stored = admission(101, wardB, 1);
    // Written straight to the table, because the window refuses to take an advance itself, as just
    // shown.
    conn().execute(
        QStringLiteral("UPDATE data_PatientAdmitInfo SET AdvanceRec = 700 WHERE AdmitID = ?"),
        {stored});
    messages().answerYes();
    // The refused entry is still open in New. It is abandoned with a yes before the stored
    // admission is shown.
    QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
    f->ShowKey(stored);
    messages().answerYes();
    QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DocumentForm::ModeEdit) << messages().lastText().toStdString();
    // The advance of 700 is not zero, yet this save passes: the refusal is for an advance entered
    // here, not for one already stored. Otherwise such an admission could not be edited any more.
    save(f);
    EXPECT_EQ(f->FormMode(), DocumentForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral(
                              "SELECT AdvanceRec FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
                          {stored})
                  .toDouble(),
              700);
    f->close();
}

// The room and the patient are tried separately: patient 101 in the taken ward A fails on the
// room, patient 100 in the free ward B fails on the patient, and 101 in ward B is accepted. The
// stored admission is then moved between rooms, and finally discharged to free its patient.
TEST_F(Admissions, ARoomAndAPatientHaveOneOpenAdmission) {
    const qint64 held = admission(100, wardA, 1);
    frm_PatientsAdmitInfo* f = open();
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("1"));

    fillNew(f, 101, wardA);
    save(f);
    EXPECT_EQ(messages().lastText(), QStringLiteral("This Room No Already RESERVED"));
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Information);
    EXPECT_EQ(QApplication::focusWidget(), f->dbc_Room);
    f->txt_PatientID->setFocus();
    typeInto(f->txt_PatientID, QStringLiteral("100"));
    choose(f->dbc_Room, wardB);
    save(f);
    EXPECT_EQ(messages().lastText(), QStringLiteral("This Patient Admission Already Exist..."));
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
    EXPECT_EQ(f->FormMode(), DocumentForm::ModeNew);
    EXPECT_EQ(count(), 1);
    f->txt_PatientID->setFocus();
    // Just the patient changes here. Ward B stays chosen from the refused save, which shows that
    // the refusal did not reserve the room.
    typeInto(f->txt_PatientID, QStringLiteral("101"));
    save(f);
    ASSERT_EQ(f->FormMode(), DocumentForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("2"));

    // The first admission keeps its room, may move to a free one, never to one held by another.
    f->ShowKey(held);
    // Ward A is the admission's own room, so the check must not count the record being edited as
    // the holder. Ward B went to patient 101 just above, and ward C is free.
    struct Move {
        qint64 room;
        const char* refusal;
    } moves[] = {{wardA, nullptr}, {wardB, "This Room No Already RESERVED"}, {wardC, nullptr}};
    for (const Move& m : moves) {
        messages().answerYes();
        QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
        ASSERT_EQ(f->FormMode(), DocumentForm::ModeEdit);
        choose(f->dbc_Room, m.room);
        save(f);
        // A refused move leaves the window in Edit, so it is cancelled here; an accepted one
        // returns to browsing by itself. Both ways end in the same mode, ready for the next Edit.
        if (m.refusal) {
            EXPECT_EQ(messages().lastText(), QString::fromLatin1(m.refusal));
            messages().answerYes();
            QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
        }
        EXPECT_EQ(f->FormMode(), DocumentForm::ModeBrowse) << messages().lastText().toStdString();
    }
    EXPECT_EQ(
        conn()
            .scalar(QStringLiteral("SELECT RoomID FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
                    {held})
            .toLongLong(),
        wardC);

    // Discharged, the patient may be admitted again.
    conn().execute(
        QStringLiteral(
            "UPDATE data_PatientAdmitInfo SET DischargeDate = AdmitDate WHERE AdmitID = ?"),
        {held});
    // Ward C is the room the discharged stay had, so this save shows that a discharge frees the
    // room as well as the patient.
    fillNew(f, 100, wardC);
    save(f);
    EXPECT_EQ(f->FormMode(), DocumentForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(count(QStringLiteral("PatientID = 100")), 2);
    f->close();
}

// Two workstations at one admission: an Update with nothing changed writes nothing (no modify
// stamp), so the other workstation's edit open meanwhile goes through with its change and stamp.
TEST_F(Admissions, AnUntouchedUpdateWritesNothingSoTheOtherWorkstationsUpdateGoesThrough) {
    frm_PatientsAdmitInfo* f = open();
    fillNew(f, 101, wardA);
    save(f);
    ASSERT_EQ(f->FormMode(), DocumentForm::ModeBrowse) << messages().lastText().toStdString();
    // The key of the record just saved, by which the helper finds the same row in the table.
    const qint64 id = f->navigation().currentKey;
    testsupport::expectAnUntouchedUpdateWritesNothing(
        conn(), messages(),
        {.open = [&] { return static_cast<DataForm*>(open()); },
         .change = testsupport::typedInto("txt_Remarks", QStringLiteral("seen ")),
         .table = QStringLiteral("data_PatientAdmitInfo"),
         .keyColumn = QStringLiteral("AdmitID"),
         .key = id});
    // The untouched update leaves no stamp, so the one found here comes from the update that
    // changed the remarks.
    EXPECT_FALSE(
        conn()
            .scalar(QStringLiteral(
                        "SELECT ModifyDateTime FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
                    {id})
            .isNull());
    f->close();
}

// The other workstation inserts its admission and holds the transaction open while this window
// saves to the same room. The save must wait for that row and then refuse; a check that overlooked
// the uncommitted row would store a second stay in ward A.
TEST_F(Admissions, TwoWorkstationsAdmittingToOneRoomAtOnceStoreOne) {
    frm_PatientsAdmitInfo* f = open();
    fillNew(f, 101, wardA);
    // Set by the other workstation's code and read by the waiting loop here while both run, hence
    // atomic.
    std::atomic<bool> inserted{false};
    testsupport::OtherWorkstation workstation(conn().settings(), [&](db::Connection& c) {
        db::Transaction t(c);
        c.execute(
            QStringLiteral(
                "INSERT INTO data_PatientAdmitInfo (AdmitVNo, SessionID, PatientID, RoomID, Type) "
                "VALUES (1, ?, 100, ?, 'ADMIT')"),
            {current, wardA});
        // Raised after the insert but before the commit, so the save below begins while the row is
        // written and not yet visible as committed.
        inserted = true;
        // Half a second gives this window's save time to run into the open transaction before it
        // ends.
        QThread::msleep(500);
        t.commit();
    });
    while (!inserted)
        QThread::msleep(5);
    save(f);
    // Joined before the counts are read, and an empty text shows that the other workstation's
    // insert and commit went through.
    const QString error = workstation.join();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(messages().lastText(), QStringLiteral("This Room No Already RESERVED"));
    EXPECT_EQ(f->FormMode(), DocumentForm::ModeNew);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(count(QStringLiteral("PatientID = 101")), 0);
    messages().answerYes();
    QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
    f->close();
}

// One admission carries two obstacles, a service and a discharge date. They are removed one after
// the other, so that each refusal is seen alone, then the question, then the lock, and last a
// delete that succeeds.
TEST_F(Admissions, DeleteRefusesAStayWithServicesThenADischargedOneAndNoKeepsIt) {
    const qint64 key = admission(100, wardA, 1);
    conn().execute(
        QStringLiteral(
            "INSERT INTO data_PatientChargesDetail (AdmitID, ChargesID, Amount) VALUES (?, 1, 50)"),
        {key});
    conn().execute(QStringLiteral("UPDATE data_PatientAdmitInfo SET DischargeDate = AdmitDate"));
    frm_PatientsAdmitInfo* f = open();
    // The button stays enabled for a stay that cannot be deleted; the refusal comes at the click,
    // with its reason.
    ASSERT_TRUE(f->cmd_Delete->isEnabled());
    const char* refusals[] = {
        "This Patient Admission Entry is used in Hospital Services Vouchers...",
        "This Patient Admission Entry is used in Hospital Bill Vouchers..."};
    for (const char* refusal : refusals) {
        QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
        EXPECT_EQ(messages().lastText(), QString::fromLatin1(refusal));
        EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
        EXPECT_EQ(count(), 1);
        // Removing the service after the first refusal lets the second round reach the discharge
        // check. In the second round there is nothing left to remove.
        conn().execute(QStringLiteral("DELETE FROM data_PatientChargesDetail"));
    }
    conn().execute(QStringLiteral("UPDATE data_PatientAdmitInfo SET DischargeDate = NULL"));
    messages().answerNo();
    QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Are you sure you want to Delete this Record..."));
    EXPECT_EQ(count(), 1);

    // A locked admission refuses Edit and Delete even when they are asked for directly.
    conn().execute(QStringLiteral("UPDATE data_PatientAdmitInfo SET ReadOnly = 1"));
    // The flag was changed behind the window's back, so the record is read again before the
    // buttons can follow it.
    f->MoveFirst();
    EXPECT_FALSE(f->cmd_Edit->isEnabled());
    EXPECT_FALSE(f->cmd_Delete->isEnabled());
    // The number of messages so far. If it is unchanged after the direct calls, both returned
    // without a question or a refusal, and so without anything the clerk could confirm.
    const int asked = static_cast<int>(messages().messages().size());
    f->Edit();
    f->Delete();
    EXPECT_EQ(static_cast<int>(messages().messages().size()), asked);
    EXPECT_EQ(f->FormMode(), DocumentForm::ModeBrowse);

    conn().execute(QStringLiteral("UPDATE data_PatientAdmitInfo SET ReadOnly = 0"));
    f->MoveFirst();
    messages().answerYes();
    QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(status(f), QStringLiteral("Record:0/0"));
    EXPECT_FALSE(f->cmd_Delete->isEnabled());
    f->close();
}

TEST_F(Admissions, TheSlipSaysTheAdmissionsDay) {
    frm_PatientsAdmitInfo* f = open();
    fillNew(f, 100, wardA);
    // Three days back, so that a slip printed with today's date would fail, and with seconds in
    // the time, so that the stored value is compared to the second.
    f->dtp_Date->setDateTime(QDateTime(QDate::currentDate().addDays(-3), QTime(22, 15, 40)));
    save(f);
    ASSERT_EQ(f->FormMode(), DocumentForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(db::toDateTime(
                  conn().scalar(QStringLiteral("SELECT AdmitDate FROM data_PatientAdmitInfo"))),
              QDateTime(QDate::currentDate().addDays(-3), QTime(22, 15, 40)));
    // Dated before the working day, the admission is locked while back dates may not be changed.
    EXPECT_FALSE(f->cmd_Edit->isEnabled());
    // Printing remains possible for an admission that may no longer be edited.
    QTest::mouseClick(f->cmd_Print, Qt::LeftButton);
    frm_ReportViewer* viewer = nullptr;
    // The viewer opens as a window of its own and Print hands back no pointer to it, so it is
    // looked up by type among the top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<frm_ReportViewer*>(w))
            viewer = v;
    ASSERT_NE(viewer, nullptr) << messages().lastText().toStdString();
    const QString day = ui::formatDate(QDate::currentDate().addDays(-3));
    EXPECT_EQ(viewer->Temp.ReportTitle(), QStringLiteral("Patient Admit Voucher"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("slip.pdf"));
    // The slip is exported and its text read back, which checks what is laid out on the page and
    // not merely the values handed to the report.
    ASSERT_TRUE(viewer->Temp.exportToPdf(pdf));
    const QString text = testsupport::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("As On Date : ") + day)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ali Khan")));
    EXPECT_TRUE(text.contains(QStringLiteral("City Hospital")));
    EXPECT_TRUE(text.contains(QStringLiteral("Advance Received :")));
    // Deleted by the test: left alive, it would remain among the top-level widgets and could be
    // found by a later search like the one above.
    delete viewer;
    f->close();
}

TEST_F(Admissions, TheWindowsAreRegistered) {
    // The lookup goes by plain strings, so a misspelt name would show up at run time, not when
    // compiling. Registering comes first, as the names are looked up right after.
    admissions::registerWindows();
    for (const char* name : {"frm_RoomInfo", "frm_PatientsAdmitInfo"})
        EXPECT_TRUE(frame::IsWindowRegistered(QLatin1String(name))) << name;
}

} // namespace
