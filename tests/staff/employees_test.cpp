// The employees window driven offscreen: the staff group that must exist, the numbers New
// proposes and Save takes again, the three rows of a save written together or not at all, an
// account of another record never taken, two workstations saving at once, the delete guards, the
// administrator, login names and passwords, and the joining letter.
#include "Eventually.h"
#include "StaffFixture.h"
#include "WindowDriving.h"

#include "OtherWorkstation.h"

#include "frame/Settings.h"
#include "frame/WindowRegistry.h"
#include "ledger/Lookups.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/login/AccountRights.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
#include "platform/login/UserAccounts.h"
#include "platform/report/frm_ReportViewer.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "staff/EmployeeAccounts.h"
#include "staff/Registration.h"
#include "staff/frm_EmployeesInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

namespace {

// Employee accounts are numbered upward from their group's control account: the first Doctors
// account is 520001 and the first Nurses account 530001. The distance between the two controls
// keeps the groups' numbers apart, so a number in an expectation shows which group gave it.
constexpr qint64 kDoctorsControl = 520000;
constexpr qint64 kNursesControl = 530000;

// Adds two staff groups to the staff fixture. Rows the window could not write itself are put in or
// taken out through owner(), while the results are mostly read back through conn(), the connection
// the windows work with.
class Employees : public stafftest::StaffTest {
protected:
    // Both controls are level 2 accounts of type EXPENSES. The tests rely on this: an account
    // opened for an employee must come out with the same type, one level further down, and with
    // the control as its parent.
    void SetUp() override {
        StaffTest::SetUp();
        for (qint64 control : {kDoctorsControl, kNursesControl})
            owner().execute(
                QStringLiteral(
                    "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                    "ParentAccount, AccountLevel) VALUES (?, 'Salaries', 'EXPENSES', 'General', "
                    "500000, 2)"),
                {control});
        doctors_ = addGroup(QStringLiteral("Doctors"), kDoctorsControl);
        nurses_ = addGroup(QStringLiteral("Nurses"), kNursesControl);
    }
    // Returns the StaffGroupID the database gave the new group, which tests need for rows they
    // insert themselves. The column name AssociatedAccouunt is spelled as the statement needs it;
    // correcting it here alone would break the insert.
    qint64 addGroup(const QString& title, qint64 control) {
        return owner().insertReturningId(
            QStringLiteral("INSERT INTO gen_StaffGroups (StaffGroupTitle, Discontinue, "
                           "AssociatedAccouunt) VALUES (?, 0, ?)"),
            {title, control}, QStringLiteral("StaffGroupID"));
    }
    static QString status(const frm_EmployeesInfo* f) { return f->stb_Message->currentMessage(); }
    // Qt emits activated only when a user picks an entry, not on setCurrentIndex, so the signal is
    // emitted by hand to make the window react. A title that is not listed ends this helper only:
    // the ASSERT returns from here and the calling test runs on.
    static void chooseGroup(frm_EmployeesInfo* f, const QString& title) {
        const int i = f->dbc_StaffGroup->findText(title);
        ASSERT_GE(i, 0) << title.toStdString();
        f->dbc_StaffGroup->setCurrentIndex(i);
        Q_EMIT f->dbc_StaffGroup->activated(i);
    }
    // New, the name typed, Save.
    static void saveNew(frm_EmployeesInfo* f, const QString& name) {
        // The same button serves as New and as Save, so the first click needs a window in browse
        // mode and the second one saves. Nothing is checked here: a refused save leaves the form
        // in New mode, and the caller has to look at FormMode or at the last message.
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        type(f->txt_Title, name);
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    }
    // An unknown name gives a record set with no rows, so a recordCount of 0 is how the tests show
    // that an employee was not written or is gone.
    db::RecordSet employee(const QString& name) {
        return conn().query(QStringLiteral("SELECT * FROM Employees WHERE EmployeeName = ?"),
                            {name});
    }
    // The hash of the employee's password, empty when he has none.
    QString passwordOf(const QString& name) {
        // The verifiers are the schema's owner's alone to read.
        return owner()
            .scalar(QStringLiteral("SELECT p.Password FROM sec_Passwords p JOIN Employees e ON "
                                   "e.EmployeeCode = p.EmployeeCode WHERE e.EmployeeName = ?"),
                    {name})
            .toString();
    }
    // Filled in SetUp with the generated ids. GoogleTest builds a new fixture object for each
    // test, so they hold the ids of the running test's own groups.
    qint64 doctors_ = 0;
    qint64 nurses_ = 0;
};

TEST_F(Employees, WithoutAnyStaffGroupTheWindowCloses) {
    owner().execute(QStringLiteral("DELETE FROM gen_StaffGroups"));
    // Not waited for: the window closes itself at its first show.
    QPointer<frm_EmployeesInfo> f = new frm_EmployeesInfo();
    f->show();
    // A QPointer turns null when its object is destroyed, which makes the window's own closing
    // visible without touching a dangling pointer.
    ASSERT_EVENTUALLY(f.isNull());
    EXPECT_EQ(
        messages().lastText(),
        QStringLiteral("No Staff Group is Defined. Please First Make At least One Staff Group."));

    // A discontinued group counts as one: the window opens, but nothing can be saved.
    addGroup(QStringLiteral("Former"), kDoctorsControl);
    // No WHERE is needed: the groups of SetUp were deleted above, so Former is the only row.
    owner().execute(QStringLiteral("UPDATE gen_StaffGroups SET Discontinue = 1"));
    f = open<frm_EmployeesInfo>();
    // Lets pending events run first, so that a close already queued would have destroyed the
    // window before the next line looks.
    QCoreApplication::processEvents();
    ASSERT_FALSE(f.isNull());
    EXPECT_EQ(f->dbc_StaffGroup->count(), 0);
    saveNew(f, QStringLiteral("Amir"));
    EXPECT_EQ(messages().lastText(), QStringLiteral(" Please Select Staff Group "));
    // The administrator and the clerk logged on.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Employees")), 2);
    // The refused save left the form in New mode, so Close asks before giving the entry up. The
    // answer has to be set before the click.
    messages().answerYes();
    QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
    delete f;
}

TEST_F(Employees, NewProposesNumbersAndSaveWritesTheEmployeeHisAccountAndItsBalance) {
    auto* f = open<frm_EmployeesInfo>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Employees Information"));
    EXPECT_EQ(f->dbc_StaffGroup->currentText(), QStringLiteral("Doctors"));
    // The administrator and the clerk are in the Employees table already, yet the count is 0: the
    // window browses the employees of the chosen group only.
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 0/0"));
    EXPECT_FALSE(f->cmd_Next->isEnabled());
    EXPECT_FALSE(f->dbc_BusinessUnit->isEnabled());

    // The highest code is the clerk's, who is logged on.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(f->txt_Code->text(), QString::number(kUser + 1));
    // No account exists under the control yet, so the proposal is the control's number plus one,
    // 520001.
    EXPECT_EQ(f->txt_AccountNo->text(), QString::number(kDoctorsControl + 1));
    EXPECT_EQ(f->dbc_BusinessUnit->currentText(), QStringLiteral("Main Hospital"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Phone")->text(), QStringLiteral("042-"));
    EXPECT_FALSE(f->dbc_BusinessUnit->isEnabled());
    EXPECT_TRUE(f->dbc_StaffGroup->isEnabled());
    // The blanks around the name are typed on purpose. The row is looked up below as "Dr. Amir"
    // without them, so Save has to trim the name for the employee and for the account title.
    type(f->txt_Title, QStringLiteral(" Dr. Amir "));
    // The address is stored on one line: the line break between "House 5" and "Street 9" must come
    // back as a single blank.
    f->txt_Address->setPlainText(QStringLiteral("House 5\r\nStreet 9"));
    type(testsupport::field<QLineEdit>(f, "txt_Desgination"), QStringLiteral("Surgeon"));
    type(testsupport::field<QLineEdit>(f, "txt_MonthlySalary"), QStringLiteral("45000.5"));
    testsupport::field<QCheckBox>(f, "chk_Salesman")->setChecked(true);
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    // Being back in browse mode is the sign of an accepted save. On failure the last message is
    // printed, since it carries the reason for the refusal.
    ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse) << messages().lastText().toStdString();

    db::RecordSet e = employee(QStringLiteral("Dr. Amir"));
    ASSERT_EQ(e.recordCount(), 1);
    EXPECT_EQ(e.integer(QStringLiteral("EmployeeCode")), kUser + 1);
    EXPECT_EQ(e.integer(QStringLiteral("AccountNo")), kDoctorsControl + 1);
    EXPECT_EQ(e.integer(QStringLiteral("StaffGroupID")), doctors_);
    EXPECT_EQ(e.integer(QStringLiteral("BusinessUnitID")), 1);
    EXPECT_EQ(e.text(QStringLiteral("Address")), QStringLiteral("House 5 Street 9"));
    EXPECT_EQ(e.integer(QStringLiteral("Salesman")), 1);
    EXPECT_DOUBLE_EQ(e.value(QStringLiteral("MonthlySalary")).toDouble(), 45000.5);
    db::RecordSet a = conn().query(QStringLiteral("SELECT * FROM Accounts WHERE AccountNo = ?"),
                                   {kDoctorsControl + 1});
    ASSERT_EQ(a.recordCount(), 1);
    EXPECT_EQ(a.text(QStringLiteral("AccountTitle")), QStringLiteral("Dr. Amir"));
    EXPECT_EQ(a.text(QStringLiteral("AccountType")), QStringLiteral("EXPENSES"));
    EXPECT_EQ(a.text(QStringLiteral("AccountNature")), QStringLiteral("Detail"));
    // The account hangs under the group's control: the parent is 520000, and the level is the
    // control's 2 plus 1.
    EXPECT_EQ(a.integer(QStringLiteral("ParentAccount")), kDoctorsControl);
    EXPECT_EQ(a.integer(QStringLiteral("AccountLevel")), 3);
    EXPECT_EQ(a.text(QStringLiteral("Remarks")), QStringLiteral("Auto Generate Employee Account"));
    EXPECT_EQ(a.integer(QStringLiteral("ReadOnly")), 1);
    EXPECT_EQ(a.integer(QStringLiteral("ThroughSystemOnly")), 1);
    // The third row of the save: a balance for session 1 with all amounts at zero. The amounts are
    // part of the WHERE, so a row with another amount or with NULL would not be counted.
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM SessionBalances WHERE SessionID = 1 AND AccountNo = ? AND "
                  "OpeningBal = 0 AND DrAmount = 0 AND CrAmount = 0"),
              {kDoctorsControl + 1}),
        1);
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 1/1"));
    // Row 0 of the grid is the heading, so the first employee stands in row 1, an empty list has
    // rows() of 1, and two employees give 3.
    EXPECT_EQ(f->Grid->textMatrix(1, 2), QStringLiteral("Dr. Amir"));

    // The next one: the highest account under the control + 1; the designation carried over.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(f->txt_AccountNo->text(), QString::number(kDoctorsControl + 2));
    EXPECT_EQ(f->txt_Code->text(), QString::number(kUser + 2));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Desgination")->text(),
              QStringLiteral("Surgeon"));
    // The name differs from the stored one only in its capitals and must still count as a
    // duplicate. The refusal leaves the form in New mode, so the next name is typed into the same
    // entry.
    type(f->txt_Title, QStringLiteral("dr. amir"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Employee Name Already Exists"));
    type(f->txt_Title, QStringLiteral("Dr. Sana"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 2/2"));

    // Update renames the account; another's name is refused with its own wording.
    messages().answerYes();
    // The yes set just before is for the question asked on the way through an update; it must be
    // there before the question comes.
    f->Edit();
    type(f->txt_Title, QStringLiteral("Dr. Amir"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    // This text differs from the one New gives only by the blank at its end. The exact comparison
    // is what tells the two refusals apart, so the blank must stay.
    EXPECT_EQ(messages().lastText(), QStringLiteral("Employee Name Already Exists "));
    type(f->txt_Title, QStringLiteral("Dr. Sana Khan"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
    EXPECT_EQ(ledger::GetAccountTitle(conn(), kDoctorsControl + 2),
              QStringLiteral("Dr. Sana Khan"));
    // An Update of an earlier employee shows the group's highest key again, not the one edited.
    QTest::mouseClick(f->cmd_First, Qt::LeftButton);
    // Stops the test if First did not reach the earlier employee, as the edit below would
    // otherwise change the wrong one and prove nothing about where the window goes afterwards.
    ASSERT_EQ(f->txt_Title->text(), QStringLiteral("Dr. Amir"));
    messages().answerYes();
    f->Edit();
    type(testsupport::field<QLineEdit>(f, "txt_Desgination"), QStringLiteral("Physician"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(employee(QStringLiteral("Dr. Amir")).text(QStringLiteral("Desgination")),
              QStringLiteral("Physician"));
    EXPECT_EQ(f->txt_Title->text(), QStringLiteral("Dr. Sana Khan"));
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 2/2"));

    // Another group browses its own employees; back again shows the highest key.
    chooseGroup(f, QStringLiteral("Nurses"));
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 0/0"));
    EXPECT_EQ(f->txt_Title->text(), QString());
    EXPECT_EQ(f->Grid->rows(), 1);
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(f->txt_AccountNo->text(), QString::number(kNursesControl + 1));
    // Changing the group during New proposes a number again. The Doctors hold 520001 and 520002 by
    // now, so the proposal moves from 530001 to 520003.
    chooseGroup(f, QStringLiteral("Doctors"));
    EXPECT_EQ(f->txt_AccountNo->text(), QString::number(kDoctorsControl + 3));
    // Cancel goes back to the group browsed before New, with its list.
    messages().answerYes();
    // In New mode Close cancels the entry and leaves the window open. The group goes back to
    // Nurses, the one browsed when New was pressed, although Doctors was chosen since.
    QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
    EXPECT_EQ(f->dbc_StaffGroup->currentText(), QStringLiteral("Nurses"));
    EXPECT_EQ(f->Grid->rows(), 1);
    chooseGroup(f, QStringLiteral("Doctors"));
    EXPECT_EQ(f->txt_Title->text(), QStringLiteral("Dr. Sana Khan"));
    EXPECT_EQ(f->Grid->rows(), 3);
    delete f;
}

TEST_F(Employees, AFailedAccountWriteLeavesNoRowBehind) {
    // A stray balance row of the proposed account makes the balance insert fail.
    owner().execute(
        QStringLiteral("INSERT INTO SessionBalances (SessionID, AccountNo) VALUES (1, ?)"),
        {kDoctorsControl + 1});
    auto* f = open<frm_EmployeesInfo>();
    saveNew(f, QStringLiteral("Amir"));
    // The employee, the account and the balance are written as one unit, and the stray balance row
    // collides with the last of them. The form must stay in New mode, and neither the employee nor
    // the account may be left in its table.
    EXPECT_EQ(f->FormMode(), MasterDataForm::ModeNew);
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
    EXPECT_EQ(employee(QStringLiteral("Amir")).recordCount(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNo = ?"),
                    {kDoctorsControl + 1}),
              0);
    // The typed entry survives the failure, so the user can try again without typing it anew.
    EXPECT_EQ(f->txt_Title->text(), QStringLiteral("Amir"));
    messages().answerYes();
    QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
    delete f;
}

TEST_F(Employees, AnAccountAnotherRecordUsesIsNeverTaken) {
    // A party's account carries the number the Doctors group would give next.
    owner().execute(
        QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                       "ParentAccount, "
                       "AccountLevel) VALUES (?, 'Supplier', 'ASSESTS', 'Detail', 120000, 3)"),
        {kDoctorsControl + 1});
    owner().execute(
        QStringLiteral(
            "INSERT INTO gen_PartiesInfo (PartyTitle, AccountNo) VALUES ('Supplier', ?)"),
        {kDoctorsControl + 1});
    int n = 0;
    // The party's account has 120000 as its parent, so it does not count among the Doctors'
    // accounts and 520001 is still proposed. Both answers must end alike: a yes to the question
    // does not hand another record's account to the employee.
    for (const ui::MessageAnswer answer : {ui::MessageAnswer::Yes, ui::MessageAnswer::No}) {
        auto* f = open<frm_EmployeesInfo>();
        // Without this, first() would return a message of the round before instead of this round's
        // question.
        messages().clear();
        messages().answer(answer);
        const QString name = QStringLiteral("Employee %1").arg(++n);
        saveNew(f, name);
        ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
        // Two messages are expected in this order: the question about the existing account, then
        // the notice that the next free number is used. The check also keeps first() from being
        // called on an empty list.
        ASSERT_GE(messages().messages().size(), 2);
        EXPECT_EQ(messages().messages().first().text,
                  QStringLiteral("Current Account No. is Already Available In Accounts, Do You "
                                 "Want To Associate This "
                                 "Employee To Current Account"));
        EXPECT_EQ(
            messages().lastText(),
            QStringLiteral(
                "This Account No. belongs to another record. The next free Account No. is used."));
        // The test does not fix which free number is taken. It asks that it is not the party's,
        // that the account bears the employee's name, and that the window shows the number stored
        // and not the one proposed.
        const qint64 account = employee(name).integer(QStringLiteral("AccountNo"));
        EXPECT_NE(account, kDoctorsControl + 1);
        EXPECT_EQ(ledger::GetAccountTitle(conn(), account), name);
        EXPECT_EQ(f->txt_AccountNo->text(), QString::number(account));
        delete f;
        // The next employee's proposal is above this one's: the party account is behind.
        // As the schema's owner: the workstations' role deletes no employee with a statement.
        owner().execute(QStringLiteral("DELETE FROM Employees WHERE EmployeeName = ?"), {name});
        // All rows of the save have to go, or the second round would not meet the party's account.
        // With 520002 left under the control, for example, the proposal would be 520003 and the
        // question would never be asked.
        owner().execute(QStringLiteral("DELETE FROM SessionBalances WHERE AccountNo = ?"),
                        {account});
        owner().execute(QStringLiteral("DELETE FROM Accounts WHERE AccountNo = ?"), {account});
    }
    // The party's account must keep its title after both rounds; taking it over would have renamed
    // it to the employee.
    EXPECT_EQ(ledger::GetAccountTitle(conn(), kDoctorsControl + 1), QStringLiteral("Supplier"));
}

TEST_F(Employees, TwoWorkstationsSavingAtOnceTakeDifferentNumbers) {
    auto* f = open<frm_EmployeesInfo>();
    // New is pressed before the other workstation writes anything, so the code and account number
    // on the screen are out of date when Save is clicked further down.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->txt_Code->text(), QString::number(kUser + 1)); // above the clerk's
    type(f->txt_Title, QStringLiteral("Here"));

    // The other workstation takes the same proposals under the lock and holds them a moment.
    std::atomic<bool> holding{false};
    const qint64 group = doctors_;
    testsupport::OtherWorkstation other(conn().settings(), [&](db::Connection& c) {
        // The order matters: the transaction first, then the lock, and only then the numbers are
        // read. Numbers read before the lock could be read by two workstations at the same time,
        // and both would store them.
        db::Transaction tx(c);
        staff::LockEmployeeNumbers(c);
        const qint64 code = staff::NextEmployeeCode(c);
        const qint64 account = ledger::GetNextEmployeeAccountNo(c, group);
        c.execute(QStringLiteral("INSERT INTO Employees (EmployeeCode, EmployeeName, StaffGroupID, "
                                 "BusinessUnitID, AccountNo) "
                                 "VALUES (?, 'There', ?, 1, ?)"),
                  {code, group, account});
        staff::OpenEmployeeAccount(c, account, kDoctorsControl, QStringLiteral("There"), 1);
        // Set only after the rows are written and before the commit, so the main thread's Save
        // falls into the time when the numbers are taken but not yet visible to others. The flag
        // is atomic because two threads use it.
        holding = true;
        // Keeps the transaction open long enough for the window's Save to run into the lock. A
        // much shorter pause could let the commit come first, and the two saves would no longer
        // overlap.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        tx.commit();
    });
    // The check of done() ends the loop if the other side fails before it sets the flag; otherwise
    // the test would wait here for ever.
    while (!holding && !other.done())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Save has to wait for the other's commit and then read the numbers again. Storing the
    // proposals shown since New would give both employees the same code and account.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    // The lambda uses locals of this test by reference, so the other workstation is joined before
    // they go out of scope, and before the rows are read.
    EXPECT_EQ(other.join(), QString());
    ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse) << messages().lastText().toStdString();

    // Ordering by name puts "Here" before "There", so the first row is the one the window saved
    // and the second the other workstation's.
    db::RecordSet rows = conn().query(
        QStringLiteral("SELECT EmployeeCode, AccountNo FROM Employees WHERE EmployeeName IN "
                       "('Here', 'There') ORDER BY EmployeeName"));
    ASSERT_EQ(rows.recordCount(), 2);
    const qint64 hereCode = rows.integer(QStringLiteral("EmployeeCode"));
    const qint64 hereAccount = rows.integer(QStringLiteral("AccountNo"));
    rows.moveNext();
    EXPECT_NE(hereCode, rows.integer(QStringLiteral("EmployeeCode")));
    EXPECT_NE(hereAccount, rows.integer(QStringLiteral("AccountNo")));
    // Two accounts under the control show that each save opened its own, with neither sharing the
    // other's nor leaving a spare one behind.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE ParentAccount = ?"),
                    {kDoctorsControl}),
              2);
    // The window shows what it stored.
    EXPECT_EQ(f->txt_Title->text(), QStringLiteral("Here"));
    EXPECT_EQ(f->txt_Code->text(), QString::number(hereCode));
    EXPECT_EQ(f->txt_AccountNo->text(), QString::number(hereAccount));
    delete f;
}

TEST_F(Employees, DeleteIsRefusedWhileTheEmployeeOrHisAccountIsInUse) {
    auto* f = open<frm_EmployeesInfo>();
    saveNew(f, QStringLiteral("Amir"));
    ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
    const qint64 id = employee(QStringLiteral("Amir")).integer(QStringLiteral("EmployeeID"));
    const qint64 account = kDoctorsControl + 1;
    // One way of being in use: the statement that creates the use, the one that takes it away, and
    // the refusal it must bring. In the statements :a stands for the account number and :e for the
    // EmployeeID.
    struct Case {
        const char* use;
        const char* undo;
        QString message;
    };
    // The account number and the name are part of the text, so it holds only while Amir gets the
    // first Doctors account, 520001.
    const QString opening = QStringLiteral(
        "Information.....!  This Employee Account (520001 - Amir)  Have Some Opening Balance. So! "
        "Please First Delete its "
        "Opening Balance from Accounts Opening Balances Form and Then Try Again Later..... ");
    // The opening balance is put into session 2 because the save already wrote a row for session
    // 1. That row has a zero balance and does not block the delete, as the last delete of Amir
    // shows, and the undo by SessionID leaves it in place.
    const Case cases[] = {
        {"INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr) VALUES (77, :a, 5, "
         "'Dr')",
         "DELETE FROM VoucherDetails WHERE VoucherID = 77",
         QStringLiteral("This Employee Account is Used in Accounts Vouchers...")},
        {"INSERT INTO SessionBalances (SessionID, AccountNo, OpeningBal) VALUES (2, :a, 100)",
         "DELETE FROM SessionBalances WHERE SessionID = 2", opening},
        {"INSERT INTO data_SalesInfo (SalesVNo, EmployeeID) VALUES (9001, :e)",
         "DELETE FROM data_SalesInfo WHERE SalesVNo = 9001",
         QStringLiteral("This Employee is Used in System Vouchers...")},
    };
    for (const Case& c : cases) {
        QString sql = QString::fromLatin1(c.use);
        // Each statement holds exactly one of the two marks, so a single value is bound: the
        // account number for :a, otherwise the EmployeeID. The replacing below turns whichever is
        // there into the positional ? and leaves the rest alone.
        const QVariant v = sql.contains(QLatin1String(":a")) ? QVariant(account) : QVariant(id);
        sql.replace(QLatin1String(":a"), QLatin1String("?"))
            .replace(QLatin1String(":e"), QLatin1String("?"));
        owner().execute(sql, {v});
        messages().clear();
        f->Delete();
        EXPECT_EQ(messages().lastText(), c.message);
        EXPECT_EQ(messages().messages().last().title, QStringLiteral("Delete Confirmation"));
        EXPECT_EQ(messages().messages().size(), 1); // refused before the question
        EXPECT_EQ(employee(QStringLiteral("Amir")).recordCount(), 1);
        // Taken back at once, so that each case is refused for its own reason alone and the final
        // delete finds the employee unused.
        owner().execute(QString::fromLatin1(c.undo));
    }

    // Unused: the employee goes with his account and its balances.
    messages().answerYes();
    f->Delete();
    EXPECT_EQ(employee(QStringLiteral("Amir")).recordCount(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNo = ?"), {account}),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SessionBalances WHERE AccountNo = ?"),
                    {account}),
              0);
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 0/0"));
    // With no employee left in the group there is nothing to move to, edit or delete, so these
    // buttons have to be off.
    for (QPushButton* b :
         {f->cmd_First, f->cmd_Previous, f->cmd_Next, f->cmd_Last, f->cmd_Edit, f->cmd_Delete})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

    // An account that a party names too stays when the employee goes.
    saveNew(f, QStringLiteral("Sana"));
    // The number is read from the stored row, not assumed, because the party inserted next must
    // name exactly this account.
    const qint64 shared = employee(QStringLiteral("Sana")).integer(QStringLiteral("AccountNo"));
    owner().execute(
        QStringLiteral(
            "INSERT INTO gen_PartiesInfo (PartyTitle, AccountNo) VALUES ('Sana Traders', ?)"),
        {shared});
    messages().answerYes();
    f->Delete();
    EXPECT_EQ(employee(QStringLiteral("Sana")).recordCount(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNo = ?"), {shared}),
              1);
    delete f;
}

TEST_F(Employees, TheAdministratorIsNeitherEditedNorDeleted) {
    // The delivered administrator (code 1), also renamed, and anyone named so in any case.
    struct Case {
        qint64 code;
        const char* name;
    };
    const Case cases[] = {{1, "Administrator"}, {1, "Chief"}, {9, "aDMINISTRATOR"}};
    // The window lists one group's employees, so the administrator is put into Doctors; outside a
    // group he would not be shown and the guards could not be tried on him.
    owner().execute(
        QStringLiteral(
            "UPDATE Employees SET StaffGroupID = ?, BusinessUnitID = 1 WHERE EmployeeCode = 1"),
        {doctors_});
    for (const Case& c : cases) {
        // As the schema's owner: the workstations' role deletes no employee with a statement.
        owner().execute(QStringLiteral("DELETE FROM Employees WHERE EmployeeCode = 9"));
        // In the case of code 9 the row with code 1 gets its usual name back, undoing "Chief" from
        // the round before.
        owner().execute(
            QStringLiteral("UPDATE Employees SET EmployeeName = ? WHERE EmployeeCode = 1"),
            {c.code == 1 ? QString::fromLatin1(c.name) : QStringLiteral("Administrator")});
        if (c.code != 1)
            owner().execute(QStringLiteral("INSERT INTO Employees (EmployeeCode, EmployeeName, "
                                           "StaffGroupID) VALUES (9, ?, ?)"),
                            {QString::fromLatin1(c.name), doctors_});
        auto* f = open<frm_EmployeesInfo>();
        // In the last case both code 1 and code 9 are in the group, and the window opens on the
        // last of them. The guards act on the record shown, so the test stops if it is not the
        // expected one.
        ASSERT_EQ(f->txt_Code->text(), QString::number(c.code)) << c.name;
        messages().clear();
        f->Edit();
        EXPECT_EQ(messages().lastText(), QStringLiteral("Can Not Edit the Administrator Account."))
            << c.name;
        EXPECT_EQ(messages().messages().last().title, QStringLiteral("Edit Validation"));
        EXPECT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
        f->Delete();
        EXPECT_EQ(messages().lastText(),
                  QStringLiteral("Can Not Delete the Administrator Account."))
            << c.name;
        EXPECT_EQ(messages().messages().last().title, QStringLiteral("Delete Validation"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE EmployeeCode = ?"),
                        {c.code}),
                  1);
        // No answer is set in this test. A count of 0 shows that both refusals came before any
        // question was put to the user.
        EXPECT_EQ(messages().unansweredQuestions(), 0);
        delete f;
    }
}

TEST_F(Employees, LoginNamesArePasswordsAreHashedAndBothNeedTheUsersRight) {
    auto* f = open<frm_EmployeesInfo>();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_TRUE(f->txt_LoginName->isEnabled());
    EXPECT_EQ(f->txt_Password->echoMode(), QLineEdit::Password);
    type(f->txt_Title, QStringLiteral("Amir"));
    type(f->txt_LoginName, QStringLiteral("ADMIN")); // the administrator's, in other letters
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Login Name Already Exists"));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Repetation Discouraged"));
    type(f->txt_LoginName, QStringLiteral("amir"));
    type(f->txt_Password, QStringLiteral("s3cret!"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
    db::RecordSet e = employee(QStringLiteral("Amir"));
    const QString stored = passwordOf(QStringLiteral("Amir"));
    EXPECT_FALSE(stored.isEmpty());
    // What is stored must not contain the password as typed.
    EXPECT_FALSE(stored.contains(QStringLiteral("s3cret!")));
    EXPECT_EQ(e.text(QStringLiteral("LoginName")), QStringLiteral("amir"));
    // Amir logs on at another workstation (here, on PostgreSQL, the session would then act for
    // him).
    const login::LoginResult in =
        login::checkLogin(*testsupport::connectAsWorkstation(conn()), QStringLiteral("AMIR"),
                          QStringLiteral("s3cret!"));
    // The login name was saved as "amir" and given as "AMIR": capitals make no difference when
    // logging on, just as they made none in the duplicate check above.
    EXPECT_EQ(in.check, login::LoginCheck::Accepted);
    EXPECT_EQ(in.userCode, e.integer(QStringLiteral("EmployeeCode")));
    // After the save the password box is blank, while the login name is shown. A blank box on a
    // later update therefore means "keep the password" and not "remove it".
    EXPECT_EQ(f->txt_Password->text(), QString());
    EXPECT_EQ(f->txt_LoginName->text(), QStringLiteral("amir"));

    // An update without a typed password keeps the one stored.
    messages().answerYes();
    f->Edit();
    type(testsupport::field<QLineEdit>(f, "txt_FatherName"), QStringLiteral("Karim"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(passwordOf(QStringLiteral("Amir")), stored);
    // Saved without a password: nobody can log in under that name.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    type(f->txt_Title, QStringLiteral("Sana"));
    type(f->txt_LoginName, QStringLiteral("sana"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
    // A blank password must not match a missing one; otherwise every employee saved with only a
    // login name could be entered without a password.
    EXPECT_EQ(login::checkLogin(conn(), QStringLiteral("sana"), QString()).check,
              login::LoginCheck::Refused);
    delete f;

    // Without the users window's right: the two boxes show the name and write nothing.
    grant(false);
    f = open<frm_EmployeesInfo>();
    // Selecting a grid row loads that employee into the form. Row 1 is the first below the
    // heading, here Amir.
    f->Grid->setRow(1);
    ASSERT_EQ(f->txt_Title->text(), QStringLiteral("Amir"));
    messages().answerYes();
    f->Edit();
    EXPECT_FALSE(f->txt_LoginName->isEnabled());
    EXPECT_FALSE(f->txt_Password->isEnabled());
    EXPECT_EQ(f->txt_LoginName->text(), QStringLiteral("amir"));
    // Set by code because a disabled box takes no typing. This shows that Save itself leaves both
    // values out, and does not merely rely on the boxes being off.
    f->txt_LoginName->setText(QStringLiteral("changed"));
    f->txt_Password->setText(QStringLiteral("other"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
    e = employee(QStringLiteral("Amir"));
    EXPECT_EQ(e.text(QStringLiteral("LoginName")), QStringLiteral("amir"));
    EXPECT_EQ(passwordOf(QStringLiteral("Amir")), stored);
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_FALSE(f->txt_LoginName->isEnabled());
    type(f->txt_Title, QStringLiteral("Bilal"));
    f->txt_LoginName->setText(QStringLiteral("bilal"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
    e = employee(QStringLiteral("Bilal"));
    // The login name is stored as NULL, not as the text forced into the box, and no password row
    // is found for Bilal.
    EXPECT_TRUE(e.value(QStringLiteral("LoginName")).isNull());
    EXPECT_TRUE(passwordOf(QStringLiteral("Bilal")).isEmpty());
    delete f;
}

// An employee's code is his user code: the next employee may be given it, and nothing the one
// before held passes on to him.
TEST_F(Employees, ADeletedEmployeesRightsGoWithHimAndANewOneStartsWithNone) {
    auto* f = open<frm_EmployeesInfo>();
    saveNew(f, QStringLiteral("Amir"));
    const qint64 code = employee(QStringLiteral("Amir")).integer(QStringLiteral("EmployeeCode"));
    // The rights are written straight to the database as its owner, as a string of 200 letters,
    // without going through a window.
    login::writeRightsLetters(owner(), code, QString(200, QLatin1Char('Q')));
    // The acting user holds what Amir holds: the account rule lets him delete Amir.
    login::writeRightsLetters(owner(), kUser, QString(200, QLatin1Char('Q')));
    messages().answerYes();
    f->Delete();
    ASSERT_EQ(employee(QStringLiteral("Amir")).recordCount(), 0);
    EXPECT_FALSE(login::hasRightsRow(conn(), code));

    saveNew(f, QStringLiteral("Bilal"));
    // The proposal is the highest code plus one, so deleting the employee with the highest code
    // frees it for the next one. The rest of the test means nothing without this reuse, hence the
    // ASSERT.
    ASSERT_EQ(employee(QStringLiteral("Bilal")).integer(QStringLiteral("EmployeeCode")), code)
        << "the same code";
    EXPECT_EQ(GetFormRights(QStringLiteral("mnuEmployeesInfo"), code), login::rightsNothing());

    // A rights row left behind by an employee deleted before (a database of an earlier version).
    login::writeRightsLetters(owner(), code + 1, QString(200, QLatin1Char('Q')));
    saveNew(f, QStringLiteral("Cyrus"));
    // Bilal holds the code itself, so Cyrus gets the one after it, which is the code of the
    // left-over rights row. Saving him has to remove that row, or he would start with rights
    // nobody gave him.
    ASSERT_EQ(employee(QStringLiteral("Cyrus")).integer(QStringLiteral("EmployeeCode")), code + 1);
    EXPECT_FALSE(login::hasRightsRow(conn(), code + 1));
}

// Discontinuing or deleting the one user left who can grant rights is refused.
TEST_F(Employees, TheLastUserWithEveryRightOnTheSecurityWindowsIsNeitherDiscontinuedNorDeleted) {
    auto* f = open<frm_EmployeesInfo>();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    type(f->txt_Title, QStringLiteral("Amir"));
    type(f->txt_LoginName, QStringLiteral("amir"));
    type(f->txt_Password, QStringLiteral("pw"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
    const qint64 code = employee(QStringLiteral("Amir")).integer(QStringLiteral("EmployeeCode"));
    const QString every(200, QLatin1Char('Q'));
    login::writeRightsLetters(owner(), code, every);
    // The administrator loses his rights here; otherwise he would remain as a second holder and
    // the refusals below would not come.
    login::writeRightsLetters(owner(), login::kAdministratorCode, QString(200, QLatin1Char('N')));
    // Only Amir holds every right now (the clerk not Group Management's), and only he may change
    // his account (whoever holds what he holds would hold every right too): he logs on and tries
    // to leave.
    testsupport::logOnAs(conn(), code, QStringLiteral("pw"));
    // The database session and the program's own login state are set separately, and both have to
    // name Amir as the acting user.
    login::LoginManager::instance().SetSession(&conn(), code, QStringLiteral("test"));
    // Makes sure that exactly one holder is left before the guards are tried; with two,
    // discontinuing Amir would be allowed.
    ASSERT_EQ(login::fullRightsHolders(conn()), 1);

    messages().answerYes();
    f->Edit();
    testsupport::field<QCheckBox>(f, "chk_discontinue")->setChecked(true);
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), login::fullRightsRefusal());
    EXPECT_EQ(employee(QStringLiteral("Amir")).integer(QStringLiteral("Discontinue")), 0);
    messages().answerYes();
    // The refused save keeps the form in edit mode. Close cancels that, and the ASSERT below makes
    // sure the Delete that follows starts from browse mode.
    QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);

    messages().answerYes();
    f->Delete();
    EXPECT_EQ(messages().lastText(), login::fullRightsRefusal());
    EXPECT_EQ(employee(QStringLiteral("Amir")).recordCount(), 1);
    // The refused delete must leave the rights as they were too, letter for letter, and not only
    // the employee's row.
    EXPECT_EQ(login::readRightsLetters(conn(), code), every);
}

// Discontinuing, deleting or setting the password of an employee who is a user changes his
// account: refused when he holds a right the acting user does not; an employee who is no user
// is discontinued and taken back with EDIT on the window alone.
TEST_F(Employees, AStrongerUserIsNeitherDiscontinuedNorDeletedNorGivenAPassword) {
    auto* f = open<frm_EmployeesInfo>();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    type(f->txt_Title, QStringLiteral("Amir"));
    type(f->txt_LoginName, QStringLiteral("amir"));
    type(f->txt_Password, QStringLiteral("his-own"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
    // Bilal is saved with neither login name nor password, which makes him an employee but no
    // user; the last part of the test depends on it.
    saveNew(f, QStringLiteral("Bilal"));
    const qint64 amir = employee(QStringLiteral("Amir")).integer(QStringLiteral("EmployeeCode"));
    login::writeRightsLetters(owner(), amir, QString(200, QLatin1Char('Q')));
    const QString hash = passwordOf(QStringLiteral("Amir"));
    // Without this check the comparisons with the hash below would also hold if no password had
    // been stored at all.
    ASSERT_FALSE(hash.isEmpty());
    const QString refusal = QStringLiteral(
        "This User Holds Rights You Do Not Hold, So You Can Not Change His Account.");
    // Walks the grid from row 1, below the heading, until the form shows the wanted name. It is
    // needed before each step because the window goes to the group's highest key after a save, not
    // to the employee a step is about. FAIL leaves only this lambda, not the test.
    const auto show = [&](const QString& name) {
        for (int row = 1; row < f->Grid->rows(); ++row) {
            f->Grid->setRow(row);
            if (f->txt_Title->text() == name)
                return;
        }
        FAIL() << name.toStdString();
    };
    // Cancels an edit whose save was refused. The ASSERT checks that the form really is back in
    // browse mode, which the next step starts from.
    const auto giveUp = [&] {
        messages().answerYes();
        QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
        ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
    };

    show(QStringLiteral("Amir"));
    messages().answerYes();
    f->Edit();
    type(f->txt_Password, QStringLiteral("taken-over"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), refusal);
    EXPECT_EQ(passwordOf(QStringLiteral("Amir")), hash);
    giveUp();

    show(QStringLiteral("Amir"));
    messages().answerYes();
    f->Edit();
    testsupport::field<QCheckBox>(f, "chk_discontinue")->setChecked(true);
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), refusal);
    EXPECT_EQ(employee(QStringLiteral("Amir")).integer(QStringLiteral("Discontinue")), 0);
    giveUp();

    show(QStringLiteral("Amir"));
    messages().answerYes();
    f->Delete();
    EXPECT_EQ(messages().lastText(), refusal);
    EXPECT_EQ(employee(QStringLiteral("Amir")).recordCount(), 1);
    EXPECT_EQ(passwordOf(QStringLiteral("Amir")), hash);
    // The refused delete must have removed nothing: the employee, his password and his rights row
    // are all still there.
    EXPECT_TRUE(login::hasRightsRow(conn(), amir));

    // Bilal is no user: his flag is the window's to change.
    for (const bool discontinued : {true, false}) {
        // The second round finds Bilal after he was discontinued, so a discontinued employee stays
        // in the grid and can be taken back from there.
        show(QStringLiteral("Bilal"));
        messages().answerYes();
        f->Edit();
        testsupport::field<QCheckBox>(f, "chk_discontinue")->setChecked(discontinued);
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
        EXPECT_EQ(employee(QStringLiteral("Bilal")).integer(QStringLiteral("Discontinue")),
                  discontinued ? 1 : 0);
    }
}

TEST_F(Employees, TheJoiningLetterNamesSessionDateAndGroup) {
    // The session title is printed in the letter's heading line, so it is set before the letter is
    // made.
    gSessionTitle = QStringLiteral("2025 - 2026");
    auto* f = open<frm_EmployeesInfo>();
    // The group has no employee yet, so Print gives a message instead of a letter.
    QTest::mouseClick(f->cmd_Print, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("No Data Found To Preview Report...."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Preview Report"));

    saveNew(f, QStringLiteral("Dr. Amir"));
    ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
    QTest::mouseClick(f->cmd_Print, Qt::LeftButton);
    // The click hands back no pointer to the viewer, so it is looked for among the application's
    // top-level windows. None found means that no letter was opened, and the last message tells
    // why.
    frm_ReportViewer* viewer = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<frm_ReportViewer*>(w))
            viewer = v;
    ASSERT_NE(viewer, nullptr) << messages().lastText().toStdString();
    const report::ReportObject& letter = viewer->Temp;
    EXPECT_EQ(letter.ReportTitle(), QStringLiteral("Employee Joining Report"));
    // The date is formatted with the English locale, so the month's name does not follow the
    // language of the machine the test runs on.
    EXPECT_EQ(letter.ParameterFields().Item(2).value().toString(),
              QStringLiteral("Session : 2025 - 2026, Print Date : ") +
                  QLocale(QLocale::English)
                      .toString(QDate::currentDate(), QStringLiteral("dd-MMMM-yyyy")) +
                  QStringLiteral(", Group : Doctors"));
    EXPECT_TRUE(letter.text().contains(QStringLiteral("Dr. Amir")));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("joining.pdf"));
    ASSERT_TRUE(letter.exportToPdf(pdf));
    // A minimum size rules out a file that was created but left empty or nearly so.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_TRUE(f->cmd_Print->isEnabled());
    // The letter is a reference into the viewer, so the viewer may be deleted only after the last
    // use of it.
    delete viewer;
    delete f;
}

TEST_F(Employees, TheStaffWindowsAreRegistered) {
    staff::registerWindows();
    // The windows are looked up by these exact names, so renaming one in the registration makes
    // the lookup fail; the name is printed to show which.
    for (const char* name : {"frm_StaffGroupInfo", "frm_LeaveTypesInfo", "frm_EmployeesInfo"})
        EXPECT_TRUE(frame::IsWindowRegistered(QLatin1String(name))) << name;
}

} // namespace
