// The staff groups window driven offscreen: the control account checked first and required to
// be a heading, cleaned and repeated titles (discontinued groups included), the parent box and
// list, cancelling back to the group shown, and the delete guard and an emptied list.
#include "StaffFixture.h"
#include "WindowDriving.h"

#include "platform/db/RecordSet.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "staff/frm_StaffGroupInfo.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

namespace {

// Clicks and types in frm_StaffGroupInfo as a user would, then checks the window, the recorded
// messages and the gen_StaffGroups table. The New button has two roles: in browse mode it starts a
// new group, and in new or edit mode it saves, so a second click on it is the save. A refused save
// leaves the window in its mode, while a successful one returns it to ModeBrowse. Answers to
// questions are set through messages() before the action that asks, and each test deletes the
// window it opened.
class StaffGroups : public stafftest::StaffTest {
protected:
    static QString status(const frm_StaffGroupInfo* f) { return f->stb_Message->currentMessage(); }
    // Writes the row directly, past the checks of the window, so a test can start from groups
    // already there or discontinued. The spelling AssociatedAccouunt is the column's name in the
    // table and has to stay as it is in the queries.
    void addGroup(const QString& title, qint64 account, int discontinue = 0) {
        conn().execute(QStringLiteral("INSERT INTO gen_StaffGroups (StaffGroupTitle, Remarks, "
                                      "Discontinue, AssociatedAccouunt) "
                                      "VALUES (?, '', ?, ?)"),
                       {title, discontinue, account});
    }
};

TEST_F(StaffGroups, TheControlAccountIsCheckedFirstAndMustBeAHeading) {
    addGroup(QStringLiteral("Old Staff"), 210000,
             1); // discontinued: not shown, still a taken title
    auto* f = open<frm_StaffGroupInfo>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Staff Groups Information"));
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 0/0"));
    // Row 0 of the grid is the heading, so an empty list has one row and the first group stands in
    // row 1.
    EXPECT_EQ(f->Grid->rows(), 1);
    EXPECT_EQ(f->Grid->textMatrix(0, 1), QStringLiteral("Staff Group Type"));

    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(status(f), QStringLiteral("New Record:1/1"));
    EXPECT_TRUE(f->txt_ParentAccountNo->isEnabled());
    // Empty title and empty account: the account is refused first.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    // The second line says where the account is made.
    const QString refused =
        QStringLiteral("Please Select a Proper Account No for This Staff Group Type....\n"
                       "It Must Be A General Account Made First In General > Chart of Accounts.");
    EXPECT_EQ(messages().lastText(), refused);
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Medivane"));

    // With a title in place, the account is the one thing left to refuse in the loop below.
    type(testsupport::field<QLineEdit>(f, "txt_Name"), QStringLiteral("Nurses"));
    // No account, a Detail account, zero: each refused with the same message.
    for (const char* number : {"999999", "110001", "0"}) {
        messages().clear();
        // 999999 does not exist and 110001 is a Detail account, while a group needs a heading. The
        // mode is checked after each try because the user must be able to correct the entry
        // without starting again.
        type(f->txt_AccountNo, QString::fromLatin1(number));
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        EXPECT_EQ(messages().lastText(), refused) << number;
        EXPECT_EQ(f->FormMode(), MasterDataForm::ModeNew);
    }
    // The one row is the discontinued group stored at the start, so none of the refused saves
    // wrote anything.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM gen_StaffGroups")), 1);

    type(f->txt_AccountNo, QStringLiteral("210000"));
    EXPECT_EQ(f->txt_AccountTitle->text(), QStringLiteral("Accounts Payable"));
    // A title of blanks counts as empty, because it is trimmed before the check.
    type(testsupport::field<QLineEdit>(f, "txt_Name"), QStringLiteral("   "));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral(" Please Enter The Staff Group Type Title "));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Save Validation"));
    // A discontinued group's title, with other case and blanks around it, is taken.
    type(testsupport::field<QLineEdit>(f, "txt_Name"), QStringLiteral("  old staff "));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Staff Group Type Title Already Exists"));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Repetation Discouraged"));

    // The typed parent chooses its heading in the list; quotes kept, CR LF removed.
    type(f->txt_ParentAccountNo, QStringLiteral("200000"));
    EXPECT_EQ(f->dbc_AccountTitle->currentText(), QStringLiteral("LIABILITIES"));
    type(testsupport::field<QLineEdit>(f, "txt_Name"), QStringLiteral(" Nurses' Wing "));
    // The line break is removed without a blank in its place, so the stored text reads Dayshift.
    testsupport::field<QPlainTextEdit>(f, "txt_Remarks")
        ->setPlainText(QStringLiteral("Day\r\nshift"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
    // The condition leaves out the discontinued group, so the new one has to be the single row.
    // Its count is asserted before the fields are read.
    db::RecordSet r =
        conn().query(QStringLiteral("SELECT StaffGroupTitle, Remarks, Discontinue, "
                                    "AssociatedAccouunt, ParentAccount FROM gen_StaffGroups "
                                    "WHERE Discontinue = 0"));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.text(QStringLiteral("StaffGroupTitle")), QStringLiteral("Nurses' Wing"));
    EXPECT_EQ(r.text(QStringLiteral("Remarks")), QStringLiteral("Dayshift"));
    EXPECT_EQ(r.integer(QStringLiteral("AssociatedAccouunt")), 210000);
    EXPECT_EQ(r.integer(QStringLiteral("ParentAccount")), 200000);
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 1/1"));
    EXPECT_EQ(f->Grid->textMatrix(1, 1), QStringLiteral("Nurses' Wing"));

    // New keeps the accounts of the group shown; a group without a parent stores NULL.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    // The account is carried over from the group just saved, while the title is cleared. The
    // parent is carried over too, which is why it has to be emptied by hand below to get a group
    // without one.
    EXPECT_EQ(f->txt_AccountNo->text(), QStringLiteral("210000"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Name")->text(), QString());
    type(f->txt_ParentAccountNo, QString());
    type(testsupport::field<QLineEdit>(f, "txt_Name"), QStringLiteral("Doctors"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
    EXPECT_TRUE(
        value(QStringLiteral(
                  "SELECT ParentAccount FROM gen_StaffGroups WHERE StaffGroupTitle = 'Doctors'"))
            .isNull());
    // After the save the window shows the stored group again, and a parent of NULL appears as an
    // empty box and an empty list, not as 0.
    EXPECT_EQ(f->txt_ParentAccountNo->text(), QString());
    EXPECT_EQ(f->dbc_AccountTitle->currentText(), QString());

    // Edit: the own title is no duplicate, the parent is closed, the account may change.
    messages().answerYes();
    f->Edit();
    EXPECT_FALSE(f->txt_ParentAccountNo->isEnabled());
    EXPECT_FALSE(f->dbc_AccountTitle->isEnabled());
    type(f->txt_AccountNo, QStringLiteral("500000"));
    // Saves with the title Doctors unchanged. The search for repeated titles has to skip the group
    // being edited, or no group could be saved again under its own name.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
    EXPECT_EQ(
        value(
            QStringLiteral(
                "SELECT AssociatedAccouunt FROM gen_StaffGroups WHERE StaffGroupTitle = 'Doctors'"))
            .toLongLong(),
        500000);
    delete f;
}

TEST_F(StaffGroups, CancelShowsTheGroupShownBefore) {
    addGroup(QStringLiteral("Doctors"), 210000);
    addGroup(QStringLiteral("Nurses"), 210000);
    auto* f = open<frm_StaffGroupInfo>();
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Name")->text(), QStringLiteral("Nurses"));
    // The window opens on the last group, Nurses. Moving to the first makes the test tell a return
    // to the group shown before from a return to the one shown on opening.
    f->Grid->setRow(1);
    ASSERT_EQ(testsupport::field<QLineEdit>(f, "txt_Name")->text(), QStringLiteral("Doctors"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    type(testsupport::field<QLineEdit>(f, "txt_Name"), QStringLiteral("Typed"));
    // Answering no keeps the window in new mode. Answering yes further down drops the typed title
    // and goes back to Doctors, 1 of 2.
    messages().answerNo();
    QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
    EXPECT_EQ(f->FormMode(), MasterDataForm::ModeNew);
    EXPECT_EQ(messages().messages().last().text,
              QStringLiteral("Do you want to Cancel Current Operation"));
    messages().answerYes();
    QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
    EXPECT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Name")->text(), QStringLiteral("Doctors"));
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 1/2"));
    delete f;
}

TEST_F(StaffGroups, TheListScrollsToTheGroupSaved) {
    // Enough groups to overflow the visible list. The numbers are padded to two digits so that the
    // order by text is also the order by number, and Group 31 comes last.
    for (int i = 1; i <= 30; ++i)
        addGroup(QStringLiteral("Group %1").arg(i, 2, 10, QLatin1Char('0')), 210000);
    auto* f = open<frm_StaffGroupInfo>();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    type(testsupport::field<QLineEdit>(f, "txt_Name"), QStringLiteral("Group 31"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    // The heading and 31 groups make 32 rows, and the saved group is the last of them, row 31.
    ASSERT_EQ(f->Grid->rows(), 32);
    EXPECT_EQ(f->Grid->row(), 31);
    // A top row beyond the first group shows that the list did scroll. The position below then has
    // to lie inside the visible height, since a selected row could still be out of sight.
    EXPECT_GT(f->Grid->topRow(), 1);
    const int y = f->Grid->rowViewportPosition(30);
    EXPECT_TRUE(y >= 0 && y < f->Grid->viewport()->height()) << y;
    delete f;
}

TEST_F(StaffGroups, AGroupInUseIsKeptAndTheLastDeletedLeavesNothingShown) {
    addGroup(QStringLiteral("Doctors"), 210000);
    const qint64 id =
        value(QStringLiteral("SELECT StaffGroupID FROM gen_StaffGroups")).toLongLong();
    // An employee who refers to the group is what blocks its deletion.
    conn().execute(QStringLiteral("INSERT INTO Employees (EmployeeCode, EmployeeName, "
                                  "StaffGroupID) VALUES (5, 'Amir', ?)"),
                   {id});
    auto* f = open<frm_StaffGroupInfo>();
    // Refused because of the employee, and the count below shows that the group is still stored.
    f->Delete();
    EXPECT_TRUE(messages().lastText().contains(
        QStringLiteral("This Staff Group is Used in Employees Information...")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM gen_StaffGroups")), 1);

    // As the schema's owner: the workstations' role deletes no employee with a statement.
    owner().execute(QStringLiteral("DELETE FROM Employees WHERE EmployeeCode = 5"));
    messages().answerYes();
    // With the employee gone and the question answered yes, the same call removes the group. As it
    // was the last one, the window has no neighbour to move to and must clear its fields.
    f->Delete();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM gen_StaffGroups")), 0);
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 0/0"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Name")->text(), QString());
    // With no group shown there is nothing to edit or delete, so both buttons have to be off.
    EXPECT_FALSE(f->cmd_Edit->isEnabled());
    EXPECT_FALSE(f->cmd_Delete->isEnabled());
    EXPECT_EQ(f->Grid->rows(), 1);
    delete f;
}

} // namespace
