// The follow-up session window driven offscreen: New and what it proposes, the patient's look-up
// of his balance, package figures and follow-up number, the checks, the numbers and tokens
// taken again at the save, the update's token, and both prints.
#include "Keyboard.h"
#include "OtherWorkstation.h"
#include "TreatmentFixture.h"

#include "platform/db/RecordSet.h"
#include "platform/report/PrintRoutine.h"
#include "platform/report/ReportObject.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/MemoBox.h"
#include "treatments/frm_PatientsFollowupInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <functional>

using testsupport::typeInto;
using treatments::frm_PatientsFollowupInfo;
using namespace treatmenttest;

namespace {

// SetUp grants the login all rights under this key before a test opens the window.
const QString kFollowupMenuKey = QStringLiteral("mnuPatientFollowupInfo");
constexpr qint64 kZara = 21;  // technician
constexpr qint64 kAdnan = 22; // technician, first by name
// His name, Aamir, sorts before Adnan, so he would head the operator list if it were not limited
// to rows with IsTech set.
constexpr qint64 kClerk = 23; // no technician

// Seeds rows directly through the owner connection, then drives the window through its own buttons
// and fields and reads the table back. Rows must be seeded before open() where a test expects the
// window to start on them.
class FollowupWindowTest : public TreatmentTest {
protected:
    void SetUp() override {
        TreatmentTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so the failure has to be
        // tested here or the inserts below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        // Has to come before any open(), since the tests expect Edit, Delete and Print to be
        // usable.
        testsupport::grantRights(conn(), {kFollowupMenuKey}, testsupport::kAllRights);
        owner().execute(
            QStringLiteral("INSERT INTO Employees (EmployeeID, EmployeeCode, EmployeeName, IsTech, "
                           "Discontinue) "
                           "VALUES (?, 21, 'Zara Tech', 1, 0), (?, 22, 'Adnan Tech', 1, 0), "
                           "(?, 23, 'Aamir Clerk', 0, 0)"),
            {kZara, kAdnan, kClerk});
    }

    // A stored follow-up; its key.
    qint64 addFollowup(qint64 number, const QDate& date, qint64 token, qint64 patient = kPatient,
                       qint64 session = kSession, qint64 followupNo = 1, double pkg = 30000,
                       double pkgO = 5000, int readOnly = 0) {
        // Writes past the window, so no check, numbering or token logic runs and the caller picks
        // number and token himself. The fixed values are relied on further down: balance 1200,
        // login 4, times on 5 January 2024, TrDate 2 January 2024, remarks 'stored', machine 1 and
        // operator Zara. Changing one of them breaks the expectations on edit, look-up and prints.
        return owner().insertReturningId(
            QStringLiteral(
                "INSERT INTO data_PatientFollowupInfo (FollowupVNo, FollowupDate, SessionID, "
                "ShiftID, "
                "PatientID, PartyID, FollowupNo, TokenNo, Litho, Contrast, Remarks, Balance, "
                "ReadOnly, "
                "LoginID, NextDate, TimeIn, TimeOut, Machine, Operator, Pkg, TrDate, PkgO) "
                "VALUES (?, ?, ?, 2, ?, ?, ?, ?, 1, 0, 'stored', 1200, ?, 4, ?, ?, ?, 1, ?, ?, ?, "
                "?)"),
            {number, date, session, patient, kDoctor, followupNo, token, readOnly, date.addDays(7),
             QDateTime(QDate(2024, 1, 5), QTime(9, 30)),
             QDateTime(QDate(2024, 1, 5), QTime(10, 15)), kZara, pkg, QDate(2024, 1, 2), pkgO},
            QStringLiteral("FollowupID"));
    }
    void addTreatment(qint64 patient, double package, const QString& diagnosis) {
        // Every voucher is dated today, so of two calls for one patient only the order of entry,
        // with its rising number, tells which is the latest.
        owner().execute(
            QStringLiteral(
                "INSERT INTO data_PatientTreatmentInfo (TreatmentVNo, TreatmentDate, SessionID, "
                "PatientID, PartyID, TotalPackage, Diagnosis, Type) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, 'TREATMENT')"),
            {++treatmentNo_, today, kSession, patient, kDoctor, package, diagnosis});
    }
    // An unpaid income receipt: the patient's credit.
    void addReceipt(qint64 patient, double amount) {
        // Amount and TotalAmount are the same and Paid is 0. A patient who owes nothing then shows
        // the amount as a negative balance: 500 here becomes -500.00 in the window.
        owner().execute(
            QStringLiteral(
                "INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, PatientID, "
                "ReceiptTypeID, Amount, TotalAmount, Paid, Type, OPD) "
                "VALUES (?, ?, ?, ?, 3, ?, ?, 0, 'REC', 0)"),
            {today, ++receiptNo_, kSession, patient, amount, amount});
    }

    frm_PatientsFollowupInfo* open() { return openWindow<frm_PatientsFollowupInfo>(); }
    // A new follow-up filled in, dated the working date.
    void startFollowup(frm_PatientsFollowupInfo* f, qint64 patient = kPatient) {
        // New must come first, because it sets the fields to their defaults. Choosing the patient
        // then runs the look-up, and the doctor is set because the save refuses a follow-up
        // without one.
        click(f->cmd_New);
        choosePatient(f, patient);
        f->dbc_Accountof->setBoundText(QString::number(kDoctor));
    }
    // The same button starts a follow-up and saves it, depending on the form's mode, so this must
    // be called while a new or edited follow-up is open. It expects no message at all; a save
    // meant to be refused has to click the button itself. A failed ASSERT leaves only this helper,
    // and the calling test runs on.
    void save(frm_PatientsFollowupInfo* f) {
        messages().clear();
        click(f->cmd_New);
        ASSERT_TRUE(messages().texts().isEmpty()) << shownMessages().toStdString();
        ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse);
    }
    db::RecordSet newest() {
        return newestOf(QStringLiteral("data_PatientFollowupInfo"), QStringLiteral("FollowupID"));
    }
    int count() { return countOf(QStringLiteral("data_PatientFollowupInfo")); }

    // Raised before use, so the first voucher and receipt are number 1. The test framework builds
    // a new fixture object for each test, which starts both again at 0.
    int treatmentNo_ = 0;
    int receiptNo_ = 0;
};

TEST_F(FollowupWindowTest, AnEmptySessionAndWhatNewProposes) {
    // Number 9 and token 4 are chosen to show up if they leak in: New would then propose 10 and 5
    // instead of the 1 and 1 expected below.
    addFollowup(9, today, 4, kPatient,
                kOldSession); // another session's is not browsed, nor counted
    auto* f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Patients Followup Information"));
    EXPECT_EQ(f->stb_Message->currentMessage(), QStringLiteral("Record:0/0"));
    EXPECT_FALSE(f->cmd_Search->isEnabled());
    EXPECT_FALSE(f->cmd_Edit->isEnabled());
    QStringList machines;
    for (int i = 0; i < f->Cbo_Machine->count(); ++i)
        machines << f->Cbo_Machine->itemText(i);
    // The order is part of the stored data: the save writes the position in this list, counted
    // from 0, so position 2 is stored as Machine 2 and read back as LITHO NOT DONE.
    EXPECT_EQ(machines, QStringList({"Machine 1", "Machine 2", "LITHO NOT DONE", "DISCHARGED"}));
    // The technicians only, the first by name chosen.
    EXPECT_EQ(f->dbc_Operator->count(), 2);
    EXPECT_EQ(f->dbc_Operator->boundId(), kAdnan);
    EXPECT_EQ(testsupport::field<QDateTimeEdit>(f, "dtp_TimeIn")->displayFormat(),
              QStringLiteral("hh:mm"));

    click(f->cmd_New);
    // With nothing stored in this session, both the voucher number and the day's token start at 1,
    // and the proposed remarks carry the voucher number.
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("1"));
    EXPECT_EQ(f->txt_TokenNo->text(), QStringLiteral("1"));
    EXPECT_EQ(f->txt_Remarks->toPlainText(), QStringLiteral("Patient Followup V.No. 1"));
    EXPECT_TRUE(f->Chk_Litho->isChecked());
    EXPECT_FALSE(testsupport::field<QCheckBox>(f, "Chk_Contrast")->isChecked());
    EXPECT_EQ(f->Cbo_Machine->currentText(), QStringLiteral("Machine 1"));
    EXPECT_EQ(f->txt_Pkg->text(), QStringLiteral("0"));
    EXPECT_EQ(f->txt_PkgO->text(), QStringLiteral("0"));
    EXPECT_EQ(f->dtp_Date->date(), QDate::currentDate());
    EXPECT_EQ(QApplication::focusWidget(), f->txt_PatientID);
    EXPECT_FALSE(f->cmd_Search->isEnabled());
    // The patient's details are shown, never typed; the token is never typed.
    for (QWidget* w :
         std::initializer_list<QWidget*>{f->txt_Age, f->Cbo_Gender, f->txt_NICNo, f->txt_Phone,
                                         f->txt_Address, f->txt_TokenNo, f->dbc_Session})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{
             f->txt_PatientID, f->dbc_Patient, f->dbc_Accountof, f->txt_Balance, f->txt_FollowupNo,
             f->Chk_Litho, f->Cbo_Machine, f->dbc_Operator,
             testsupport::field<QDateTimeEdit>(f, "dtp_TimeIn"), f->dtp_TrDate, f->txt_Pkg})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // Enter in the remarks goes on to Save without a line break.
    f->txt_Remarks->setFocus();
    // The key is sent to the memo itself, so the test sees both effects: focus moves to the save
    // button and the text stays as it was.
    testsupport::keyClick(f->txt_Remarks, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->cmd_New);
    EXPECT_EQ(f->txt_Remarks->toPlainText(), QStringLiteral("Patient Followup V.No. 1"));
    cancel(f);
    // Go finds numbers of this session only.
    typeInto(f->txt_VNo, QStringLiteral("9"));
    messages().clear();
    // Number 9 does exist, in the old session seeded at the start, so the message shows that the
    // search is bound to the session and not that the number is unused.
    click(f->cmd_GO);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Sorry.. Voucher No Not Found..."));
}

// The look-up of a patient in a new follow-up: his balance as the view holds it, the package
// figures of his latest follow-up of any session and his next follow-up number in this one.
TEST_F(FollowupWindowTest, ThePatientsLookUpInANewFollowup) {
    addReceipt(kSecond, 500); // Chand owes nothing and has paid 500: a negative balance
    // The old session's follow-up has number 6 and figures 40000 and 7000. The figures are to be
    // carried over, but the follow-up number is to start at 1 and not go on to 7.
    addFollowup(1, sessionFrom.addDays(-30), 1, kPatient, kOldSession, 6, 40000, 7000);
    auto* f = open();
    // The first row also shows that the balance is looked up and not copied: the earlier follow-up
    // stores 1200, yet 0.00 is expected. With no follow-up to copy from, the figures stay 0 and
    // TrDate stays the current date.
    const struct {
        const char* name;
        qint64 patient;
        const char *balance, *pkg, *pkgO, *followupNo;
        QDate trDate;
    } cases[] = {
        {"an earlier session's follow-up", kPatient, "0.00", "40,000.00", "7,000.00", "1",
         QDate(2024, 1, 2)},
        {"no follow-up yet", kSecond, "-500.00", "0", "0", "1", QDate::currentDate()},
        {"an unregistered number", 999, "0", "0", "0", "1", QDate::currentDate()},
    };
    for (const auto& c : cases) {
        // The previous round leaves a new follow-up open, and clicking New then would try to save
        // it. Cancelling first also lets each round begin from the defaults and not from the last
        // patient's figures.
        cancel(f);
        click(f->cmd_New);
        choosePatient(f, c.patient);
        EXPECT_EQ(f->txt_Balance->text(), QLatin1String(c.balance)) << c.name;
        // Thousands separators are stripped on both sides, so 40,000.00 and 40000.00 count as
        // equal; the decimals still have to match.
        EXPECT_EQ(f->txt_Pkg->text().remove(QLatin1Char(',')),
                  QString::fromLatin1(c.pkg).remove(QLatin1Char(',')))
            << c.name;
        EXPECT_EQ(f->txt_PkgO->text().remove(QLatin1Char(',')),
                  QString::fromLatin1(c.pkgO).remove(QLatin1Char(',')))
            << c.name;
        EXPECT_EQ(f->txt_FollowupNo->text(), QLatin1String(c.followupNo)) << c.name;
        EXPECT_EQ(f->dtp_TrDate->date(), c.trDate) << c.name;
    }
    // The loop ends on the unregistered number 999, so this is the age shown when no patient was
    // found.
    EXPECT_EQ(f->txt_Age->text(), QStringLiteral("1"));

    // The negative balance is saved as shown; a second follow-up of the session counts on.
    cancel(f);
    // This save stores follow-up number 1 for Chand in the current session, which is why choosing
    // her again below gives 2.
    startFollowup(f, kSecond);
    save(f);
    EXPECT_DOUBLE_EQ(newest().value(QStringLiteral("Balance")).toDouble(), -500);
    EXPECT_EQ(f->txt_Balance->text().remove(QLatin1Char(',')), QStringLiteral("-500.00"));
    click(f->cmd_New);
    choosePatient(f, kSecond);
    EXPECT_EQ(f->txt_FollowupNo->text(), QStringLiteral("2"));
}

// What the save stores; the times keep the date part they were given.
TEST_F(FollowupWindowTest, WhatTheSaveStores) {
    auto* f = open();
    startFollowup(f);
    // The choices from here on differ from what New proposes (Litho on, Contrast off, the first
    // machine, Adnan), so a column filled from a default instead of the field would be noticed.
    f->Chk_Litho->setChecked(false);
    testsupport::field<QCheckBox>(f, "Chk_Contrast")->setChecked(true);
    f->Cbo_Machine->setCurrentIndex(2);
    f->dbc_Operator->setBoundText(QString::number(kZara));
    // The field displays only hours and minutes, but its value carries a date. A day other than
    // today is given so that the stored value shows whether that date survives the save.
    testsupport::field<QDateTimeEdit>(f, "dtp_TimeIn")
        ->setDateTime(QDateTime(QDate(2024, 3, 1), QTime(8, 5)));
    testsupport::field<QDateTimeEdit>(f, "dtp_TimeOut")
        ->setDateTime(QDateTime(QDate(2024, 3, 1), QTime(9, 40)));
    testsupport::field<ui::DateBox>(f, "dtp_NextDate")->setDate(today.addDays(14));
    typeInto(f->txt_Pkg, QStringLiteral("35000"));
    // Overwrites the 1 that the look-up proposed; the stored 3 shows that a typed number wins.
    typeInto(f->txt_FollowupNo, QStringLiteral("3"));
    // The apostrophe would end a quoted SQL string early if the remarks were pasted into the
    // statement, so it has to come back unchanged.
    f->txt_Remarks->setPlainText(QStringLiteral("Patient's second stone"));
    save(f);
    const db::RecordSet r = newest();
    EXPECT_EQ(r.integer(QStringLiteral("FollowupVNo")), 1);
    EXPECT_EQ(r.integer(QStringLiteral("TokenNo")), 1);
    EXPECT_EQ(r.integer(QStringLiteral("SessionID")), kSession);
    EXPECT_EQ(r.date(QStringLiteral("FollowupDate")), today);
    EXPECT_EQ(r.integer(QStringLiteral("PatientID")), kPatient);
    EXPECT_EQ(r.integer(QStringLiteral("PartyID")), kDoctor);
    EXPECT_EQ(r.integer(QStringLiteral("FollowupNo")), 3);
    EXPECT_EQ(r.integer(QStringLiteral("Litho")), 0);
    EXPECT_EQ(r.integer(QStringLiteral("Contrast")), 1);
    EXPECT_EQ(r.integer(QStringLiteral("Machine")), 2);
    EXPECT_EQ(r.integer(QStringLiteral("Operator")), kZara);
    EXPECT_EQ(r.dateTime(QStringLiteral("TimeIn")), QDateTime(QDate(2024, 3, 1), QTime(8, 5)));
    EXPECT_EQ(r.dateTime(QStringLiteral("TimeOut")), QDateTime(QDate(2024, 3, 1), QTime(9, 40)));
    EXPECT_EQ(r.date(QStringLiteral("NextDate")), today.addDays(14));
    // TrDate and PkgO were not touched and the patient has no earlier follow-up, so the defaults
    // of New are what gets stored: the current date and 0.
    EXPECT_EQ(r.date(QStringLiteral("TrDate")), QDate::currentDate());
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("Pkg")).toDouble(), 35000);
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("PkgO")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("Balance")).toDouble(), 0);
    EXPECT_EQ(r.text(QStringLiteral("Remarks")), QStringLiteral("Patient's second stone"));
    EXPECT_EQ(r.integer(QStringLiteral("ReadOnly")), 0);
    EXPECT_EQ(r.integer(QStringLiteral("LoginID")), 1);
    EXPECT_FALSE(r.text(QStringLiteral("HostName")).isEmpty());
    // The patient register is only read.
    EXPECT_EQ(
        conn()
            .scalar(QStringLiteral("SELECT PhoneNo FROM gen_PatientsInfo WHERE PatientID = ?"),
                    {kPatient})
            .toString(),
        QStringLiteral("0300-1234567"));
    // Shown back as stored; New keeps shift, doctor and operator.
    EXPECT_EQ(f->Cbo_Machine->currentText(), QStringLiteral("LITHO NOT DONE"));
    EXPECT_EQ(testsupport::field<QDateTimeEdit>(f, "dtp_TimeIn")->dateTime(),
              QDateTime(QDate(2024, 3, 1), QTime(8, 5)));
    click(f->cmd_New);
    EXPECT_EQ(f->dbc_Operator->boundId(), kZara);
    EXPECT_EQ(f->dbc_Accountof->boundId(), kDoctor);
    // Litho was saved unchecked, yet New ticks it again: it returns to its default, while operator
    // and doctor are carried over. The token is 2 because the saved follow-up took 1 for today.
    EXPECT_TRUE(f->Chk_Litho->isChecked());
    EXPECT_EQ(f->txt_TokenNo->text(), QStringLiteral("2"));
}

TEST_F(FollowupWindowTest, ChecksInOrder) {
    auto* f = open();
    // The shared leading checks run first, then this window's own. Each of the cases added here
    // spoils one field of an otherwise complete follow-up, so the message can come only from that
    // field.
    QList<CheckCase<frm_PatientsFollowupInfo>> cases = leadingChecks<frm_PatientsFollowupInfo>();
    cases += QList<CheckCase<frm_PatientsFollowupInfo>>{
        {"no doctor", [](auto* w) { w->dbc_Accountof->clearChoice(); },
         "On Account of ( Doctor Name ) is missing..."},
        {"no follow-up number", [](auto* w) { typeInto(w->txt_FollowupNo, QStringLiteral(" ")); },
         "Invalid or Missing Followup No..."},
        {"follow-up number not a number",
         [](auto* w) { typeInto(w->txt_FollowupNo, QStringLiteral("abc")); },
         "Invalid or Missing Followup No..."},
        {"follow-up number 0", [](auto* w) { typeInto(w->txt_FollowupNo, QStringLiteral("0")); },
         "Invalid or Missing Followup No..."},
    };
    for (const auto& c : cases) {
        cancel(f);
        startFollowup(f);
        c.change(f);
        messages().clear();
        click(f->cmd_New);
        EXPECT_EQ(messages().lastWords(), QLatin1String(c.message)) << c.name;
        // A refused save leaves the entry open for correction, so the next round has to cancel it
        // before starting again.
        EXPECT_EQ(f->FormMode(), DataForm::ModeNew) << c.name;
    }
    EXPECT_EQ(count(), 0);
}

// Tokens count per day and session, taken again at the save: the saved day's next, also when
// the date changed after New or another workstation saved meanwhile.
TEST_F(FollowupWindowTest, TokensRestartEachDayAndAreTakenAgainAtTheSave) {
    const QDate yesterday = today.addDays(-1);
    // The test saves and deletes follow-ups dated yesterday, which needs changes to back-dated
    // vouchers to be allowed.
    gModifyBackDateVouchers = true;
    addFollowup(1, yesterday, 1);
    addFollowup(2, yesterday, 2);
    addFollowup(7, today, 5, kPatient, kOldSession); // another session's tokens count apart
    auto* f = open();
    startFollowup(f);
    // Voucher numbers run through the whole session, so yesterday's 1 and 2 lead to 3, while the
    // old session's 7 is ignored. Tokens run per day, and this session has none today, hence 1
    // below.
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("3"));
    EXPECT_EQ(f->txt_TokenNo->text(), QStringLiteral("1"));
    // Dated yesterday before Save: yesterday's next token.
    f->dtp_Date->setDate(yesterday);
    save(f);
    // Yesterday already holds tokens 1 and 2, so the 1 proposed for today is replaced by 3 at the
    // save, and the window shows the stored value.
    EXPECT_EQ(newest().integer(QStringLiteral("TokenNo")), 3);
    EXPECT_EQ(f->txt_TokenNo->text(), QStringLiteral("3"));

    // Deleting the day's highest token gives it again.
    messages().answerYes();
    // After the save the window stands on the follow-up just stored, so this deletes the one with
    // token 3. Yesterday is back to 1 and 2, and the next save gets 3 once more.
    click(f->cmd_Delete);
    startFollowup(f);
    f->dtp_Date->setDate(yesterday);
    save(f);
    EXPECT_EQ(newest().integer(QStringLiteral("TokenNo")), 3);

    // Another workstation saving today's first follow-up meanwhile: this one stores the next
    // voucher number and token.
    startFollowup(f, kSecond);
    ASSERT_EQ(f->txt_TokenNo->text(), QStringLiteral("1"));
    // The number the window proposes is kept, because the other workstation is about to store
    // exactly that one.
    const qint64 vno = f->txt_VNo->text().toLongLong();
    const QString error = testsupport::actWhileAnotherWrites(
        conn().settings(),
        [&](db::Connection& c) {
            // The other connection takes the session's voucher number lock and then its token lock
            // before it inserts the very number and token the window is showing. The window's save
            // runs against that write and must end up with vno + 1 and token 2 instead of a
            // duplicate or an error.
            LockDocumentNumbers(c, QStringLiteral("data_PatientFollowupInfo"), QString(), kSession);
            LockDocumentNumbers(c, QStringLiteral("data_PatientFollowupInfo"),
                                QStringLiteral("TOKEN"), kSession);
            c.execute(
                QStringLiteral(
                    "INSERT INTO data_PatientFollowupInfo (FollowupVNo, FollowupDate, SessionID, "
                    "PatientID, FollowupNo, TokenNo) VALUES (?, ?, ?, ?, 1, 1)"),
                {vno, today, kSession, kPatient});
        },
        [&] { save(f); });
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    const db::RecordSet r = newest();
    EXPECT_EQ(r.integer(QStringLiteral("FollowupVNo")), vno + 1);
    EXPECT_EQ(r.integer(QStringLiteral("TokenNo")), 2);
    // One token per day and session.
    EXPECT_THROW(addFollowup(99, today, 2), db::DbError);
}

// An update keeps its token unless its date moves to another day; Edit lands on the patient's
// name, and another patient brings his balance but keeps the follow-up's own figures.
TEST_F(FollowupWindowTest, UpdateKeepsTheTokenUnlessTheDayMoves) {
    gModifyBackDateVouchers = true;
    addFollowup(1, today, 1);
    addFollowup(2, today.addDays(-1), 4);
    // The window opens on this last follow-up, so its key is kept to read the same row back after
    // each change. Yesterday's token 4, seeded above, decides the token it gets when it is moved
    // there.
    const qint64 key = addFollowup(3, today, 2);
    addReceipt(kSecond, 800);
    auto* f = open();
    messages().answerYes();
    click(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    EXPECT_EQ(QApplication::focusWidget(), f->dbc_Patient);
    // The 1200 stored with the follow-up is shown, not a fresh look-up. Only choosing another
    // patient replaces it, here by -800.00 from Chand's receipt, while package and follow-up
    // number stay.
    EXPECT_EQ(f->txt_Balance->text().remove(QLatin1Char(',')), QStringLiteral("1200.00"));
    choosePatient(f, kSecond);
    EXPECT_EQ(f->txt_Balance->text(), QStringLiteral("-800.00"));
    EXPECT_EQ(f->txt_Pkg->text().remove(QLatin1Char(',')), QStringLiteral("30000.00"));
    EXPECT_EQ(f->txt_FollowupNo->text(), QStringLiteral("1"));
    // Only the time is replaced; the field keeps 5 January 2024 from the stored row, which the
    // check on TimeIn below depends on.
    testsupport::field<QDateTimeEdit>(f, "dtp_TimeIn")->setTime(QTime(11, 0));
    save(f);
    db::RecordSet r = conn().query(
        QStringLiteral("SELECT * FROM data_PatientFollowupInfo WHERE FollowupID = ?"), {key});
    EXPECT_EQ(r.integer(QStringLiteral("TokenNo")), 2);
    EXPECT_EQ(r.integer(QStringLiteral("PatientID")), kSecond);
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("Balance")).toDouble(), -800);
    EXPECT_EQ(r.dateTime(QStringLiteral("TimeIn")), QDateTime(QDate(2024, 1, 5), QTime(11, 0)));

    messages().answerYes();
    click(f->cmd_Edit);
    f->dtp_Date->setDate(today.addDays(-1));
    save(f);
    r = conn().query(QStringLiteral("SELECT * FROM data_PatientFollowupInfo WHERE FollowupID = ?"),
                     {key});
    // Token 2 was today's. Yesterday's highest is 4, so the moved follow-up takes 5, while its
    // voucher number stays 3 because that does not depend on the day.
    EXPECT_EQ(r.integer(QStringLiteral("TokenNo")), 5); // yesterday's next
    EXPECT_EQ(r.date(QStringLiteral("FollowupDate")), today.addDays(-1));
    EXPECT_EQ(r.integer(QStringLiteral("FollowupVNo")), 3);

    // A follow-up deleted at another workstation is not written again.
    messages().answerYes();
    click(f->cmd_Edit);
    // The row is removed while the window still has it open for editing, so the update finds
    // nothing to change.
    owner().execute(QStringLiteral("DELETE FROM data_PatientFollowupInfo WHERE FollowupID = ?"),
                    {key});
    messages().clear();
    // Clicked directly, because save() would fail on the message expected here.
    click(f->cmd_New);
    EXPECT_EQ(
        messages().lastText(),
        QStringLiteral("This Record No Longer Exists. It Was Deleted From Another Workstation."));
    // The two other seeded follow-ups remain; a third would mean the save had inserted the deleted
    // one again.
    EXPECT_EQ(count(), 2);
}

TEST_F(FollowupWindowTest, TheReadOnlyAndBackDateLocks) {
    for (const LockCase& c : kLockCases) {
        // Each case starts from a single row, so the window opens on exactly the follow-up whose
        // lock is being tested.
        owner().execute(QStringLiteral("DELETE FROM data_PatientFollowupInfo"));
        addFollowup(1, today.addDays(-c.daysBack), 1, kPatient, kSession, 1, 30000, 5000,
                    c.readOnly);
        // Set before the window opens, because the state of Edit and Delete is read right after
        // opening.
        gModifyBackDateVouchers = c.backDates;
        auto* f = open();
        EXPECT_EQ(f->cmd_Edit->isEnabled(), c.mayChange) << c.name;
        EXPECT_EQ(f->cmd_Delete->isEnabled(), c.mayChange) << c.name;
        f->close();
    }
}

// "Style-1": three copies of the follow-up with the patient's latest package and the window's
// machine and operator texts; "Style-2": the patient's follow-ups (or everyone's) newest first.
TEST_F(FollowupWindowTest, BothPrints) {
    addTreatment(kPatient, 20000, QStringLiteral("Old stone"));
    // The prints must show 45000: neither the older 20000 nor the sum of 65000.
    addTreatment(kPatient, 45000, QStringLiteral("Renal calculus"));
    addFollowup(1, today.addDays(-1), 1);
    owner().execute(QStringLiteral(
        "UPDATE data_PatientFollowupInfo SET Machine = 2, Litho = 0 WHERE FollowupVNo = 1"));
    // Token 1 may occur again because this follow-up is dated today and the other one yesterday.
    addFollowup(2, today, 1, kSecond);
    auto* f = open();
    // The window opens on the last follow-up, number 2, so one step back reaches the one prepared
    // for this print.
    f->MovePrevious();
    ASSERT_EQ(f->txt_VNo->text(), QStringLiteral("1"));
    EXPECT_EQ(f->Cbo_Machine->currentText(), QStringLiteral("LITHO NOT DONE"));

    std::optional<report::PrintJob> job = f->printJob();
    ASSERT_TRUE(job.has_value());
    // Running the job's own SQL checks the data apart from the layout; the click on Print further
    // down covers the layout.
    db::RecordSet rows = conn().query(job->sql, job->params);
    ASSERT_EQ(rows.recordCount(), 3);
    QStringList columns;
    for (int i = 0; i < rows.fieldCount(); ++i)
        columns << rows.fieldName(i).toLower();
    // The lower-casing makes the comparison ignore the case of the names, but a missing, added or
    // moved column still fails.
    EXPECT_EQ(
        columns.join(QLatin1Char(',')),
        QStringLiteral(
            "FollowupID,FollowupVNo,FollowupDate,NextDate,PatientID,PatientName,Age,Gender,NICNo,"
            "PhoneNo,Address,PartyTitle,ReceiptTypeTitle,CopyRemarks,TotalPackage,TotalCredit,"
            "Ending,"
            "LoginID,EntryDateTime,ModifyID,ModifyDateTime,Remarks,String1,String2,String3,String4,"
            "FollowupNo,Litho,Contrast")
            .toLower());
    QStringList copies;
    for (; !rows.eof(); rows.moveNext()) {
        copies << rows.text(QStringLiteral("CopyRemarks"));
        EXPECT_DOUBLE_EQ(rows.value(QStringLiteral("TotalPackage")).toDouble(), 45000);
        // Several columns carry something other than their name says: NICNo holds the machine
        // text, PhoneNo the operator's name, PartyTitle the token line and ReceiptTypeTitle the
        // session line. Renaming or "correcting" them in the query would change what is printed.
        EXPECT_EQ(rows.text(QStringLiteral("NICNo")), QStringLiteral("LITHO NOT DONE"));
        EXPECT_EQ(rows.text(QStringLiteral("PhoneNo")), QStringLiteral("Zara Tech"));
        EXPECT_EQ(rows.text(QStringLiteral("PartyTitle")), QStringLiteral("TOKEN NO # 1"));
        EXPECT_EQ(rows.text(QStringLiteral("ReceiptTypeTitle")),
                  QStringLiteral("New Litho Session # 1"));
        // The diagnosis of the latest treatment comes first, then the follow-up's own remarks,
        // joined by a comma.
        EXPECT_EQ(rows.text(QStringLiteral("Remarks")), QStringLiteral("Renal calculus, stored"));
        EXPECT_TRUE(rows.value(QStringLiteral("ModifyID")).isNull());
    }
    EXPECT_EQ(copies, QStringList({"Customer Copy", "Dept. Copy", "Record Copy"}));

    click(f->cmd_Print);
    QList<frm_ReportViewer*> shown = viewers();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first()->Temp.layoutName(), QStringLiteral("rpt_FollowupVoucher"));
    QString text = shown.first()->Temp.text();
    // Login 4 is the one addFollowup writes, not the login of the test, which the save stores as
    // 1.
    const QString audit = QStringLiteral("Entry ID# : 4, ");
    for (const char* part :
         {"CITY HOSPITAL", "Patient Followup Voucher", "Customer Copy", "Dept. Copy", "Record Copy",
          "TOKEN NO # 1", "New Litho Session # 1", "LITHO NOT DONE", "Zara Tech", "45,000.00",
          "Renal calculus, stored", "Litho Tech:", "Bal. Amount :-", "Main Road, Kavrel"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(audit)) << text.toStdString();
    // The viewer is removed so that the next viewers() call finds only the one opened by the
    // second print.
    delete shown.first();

    // A patient without a treatment voucher still prints his remarks.
    f->MoveNext();
    job = f->printJob();
    rows = conn().query(job->sql, job->params);
    // Chand has no treatment, so the row must still come back, with neither a diagnosis nor a
    // leftover comma before the remarks.
    EXPECT_EQ(rows.text(QStringLiteral("Remarks")), QStringLiteral("stored"));
    // Both follow-ups have FollowupNo 1, so the choice between "New" and "Followup" in this line
    // cannot rest on that number alone.
    EXPECT_EQ(rows.text(QStringLiteral("ReceiptTypeTitle")),
              QStringLiteral("Followup Litho Session # 1"));

    // Style-2, of every patient and of the one chosen.
    f->Cbo_PrintStyle->setCurrentIndex(1);
    // In this style the patient field acts as the filter: empty means everyone, and a chosen
    // patient limits the rows and puts his number and name before the date in the caption.
    f->dbc_Patient->clearChoice();
    job = f->printJob();
    rows = conn().query(job->sql, job->params);
    EXPECT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(rows.integer(QStringLiteral("PatientID")), kSecond); // newest first
    EXPECT_EQ(job->parameters.value(1).toString(),
              QStringLiteral("Dated: ") + ui::formatDate(today));
    f->dbc_Patient->setBoundText(QString::number(kPatient));
    job = f->printJob();
    rows = conn().query(job->sql, job->params);
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_DOUBLE_EQ(rows.value(QStringLiteral("TotalPackage")).toDouble(), 45000);
    EXPECT_EQ(job->parameters.value(1).toString(),
              QStringLiteral("ID-Name : 10 - Ayesha Khan, Dated: ") + ui::formatDate(today));
    click(f->cmd_Print);
    shown = viewers();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first()->Temp.layoutName(), QStringLiteral("rpt_FollowupByPatient"));
    text = shown.first()->Temp.text();
    for (const char* part :
         {"City Hospital", "Patient Followup Voucher", "ID-Name : 10 - Ayesha Khan", "Ayesha Khan",
          "Renal calculus", "45,000.00", "1,200.00"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << "\n" << text.toStdString();
    // Her follow-up is still stored, so its absence from the text shows that the filter reaches
    // the printed report.
    EXPECT_FALSE(text.contains(QStringLiteral("Chand Bibi")));
    delete shown.first();

    // Deleted elsewhere: nothing to print.
    owner().execute(QStringLiteral("DELETE FROM data_PatientFollowupInfo"));
    // Back to the first style, whose query now finds no row although the window still shows a
    // follow-up; a message is expected in place of a preview.
    f->Cbo_PrintStyle->setCurrentIndex(0);
    messages().clear();
    click(f->cmd_Print);
    EXPECT_EQ(messages().lastText(), QStringLiteral("No Data Found To Preview Report...."));
}

// A day's next token counts that day's tokens of the session alone: neither the day after's
// nor the day before's.
TEST_F(FollowupWindowTest, ADaysNextTokenCountsOnlyThatDay) {
    gModifyBackDateVouchers = true;
    const QDate yesterday = today.addDays(-1);
    // The highest token, 7, lies two days back, so counting beyond one day gives a visibly wrong
    // result: today would get 8 instead of 5.
    addFollowup(1, today.addDays(-2), 7);
    addFollowup(2, yesterday, 1);
    addFollowup(3, today, 4);
    auto* f = open();
    startFollowup(f);
    EXPECT_EQ(f->txt_TokenNo->text(), QStringLiteral("5"));
    f->dtp_Date->setDate(yesterday);
    save(f);
    // Yesterday holds only token 1, so 2 is next. Counting today's 4 as well would give 5, and the
    // 7 of the day before would give 8.
    EXPECT_EQ(newest().integer(QStringLiteral("TokenNo")), 2);
    EXPECT_EQ(newest().date(QStringLiteral("FollowupDate")), yesterday);
}

} // namespace
