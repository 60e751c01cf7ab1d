// The leave types window driven offscreen: the criterion (empty as 0, decimals kept, negative or
// non-numeric text refused), names with quotes and repeated names, every leave type listed with
// the last rows scrolled into view, and the document wording of Cancel.
#include "StaffFixture.h"
#include "WindowDriving.h"

#include "platform/db/RecordSet.h"
#include "platform/ui/FlexGrid.h"
#include "staff/frm_LeaveTypesInfo.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

namespace {

class LeaveTypes : public stafftest::StaffTest {
protected:
    void addLeaveType(const QString& name, int discontinue = 0) {
        conn().execute(QStringLiteral("INSERT INTO gen_LeaveTypesInfo (LeaveType, LeaveCriteria, "
                                      "Discontinue) VALUES (?, 1, ?)"),
                       {name, discontinue});
    }
};

TEST_F(LeaveTypes, CriteriaAndNamesAreCheckedAndStored) {
    addLeaveType(QStringLiteral("Casual"), 1);
    auto* f = open<frm_LeaveTypesInfo>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Leaves Types Information"));
    // The discontinued leave type is shown and listed.
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Name")->text(), QStringLiteral("Casual"));
    EXPECT_TRUE(testsupport::field<QCheckBox>(f, "chk_discontinue")->isChecked());
    EXPECT_EQ(f->Grid->textMatrix(1, 2), QStringLiteral("1"));

    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    // An empty name is refused before a bad criterion.
    type(f->txt_LeaveCriteria, QStringLiteral("-2"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral(" Please Enter The Leave Type "));
    type(testsupport::field<QLineEdit>(f, "txt_Name"), QStringLiteral("Sick"));
    for (const char* criteria : {"-2", "abc"}) {
        messages().clear();
        type(f->txt_LeaveCriteria, QString::fromLatin1(criteria));
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        EXPECT_EQ(messages().lastText(), QStringLiteral(" Please Enter The Leave Critera "))
            << criteria;
        EXPECT_EQ(messages().messages().last().title, QStringLiteral("Save Validation"));
    }
    type(f->txt_LeaveCriteria, QStringLiteral("2"));
    type(testsupport::field<QLineEdit>(f, "txt_Name"), QStringLiteral(" casual "));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Leave Type Already Exists"));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Repetation Discouraged"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM gen_LeaveTypesInfo")), 1);

    // Stored: the name with its quotes, the criterion as typed, empty as 0; new ones not
    // discontinued.
    struct Case {
        const char* name;
        const char* criteria;
        double stored;
    };
    const Case cases[] = {{"Doctor's Leave", "", 0}, {"Half Day", "2.5", 2.5}};
    for (const Case& c : cases) {
        if (f->FormMode() == MasterDataForm::ModeBrowse)
            QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        type(testsupport::field<QLineEdit>(f, "txt_Name"), QString::fromLatin1(c.name));
        type(f->txt_LeaveCriteria, QString::fromLatin1(c.criteria));
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse) << c.name;
        db::RecordSet r = conn().query(
            QStringLiteral(
                "SELECT LeaveCriteria, Discontinue FROM gen_LeaveTypesInfo WHERE LeaveType = ?"),
            {QString::fromLatin1(c.name)});
        ASSERT_EQ(r.recordCount(), 1) << c.name;
        EXPECT_DOUBLE_EQ(r.value(QStringLiteral("LeaveCriteria")).toDouble(), c.stored);
        EXPECT_EQ(r.integer(QStringLiteral("Discontinue")), 0);
        EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Name")->text(),
                  QString::fromLatin1(c.name));
    }
    EXPECT_EQ(f->txt_LeaveCriteria->text(), QStringLiteral("2.5"));
    EXPECT_EQ(f->Grid->textMatrix(3, 2), QStringLiteral("2.5"));

    // Edit keeps its own name; Cancel asks in the document wording and shows the one before.
    messages().answerYes();
    f->Edit();
    type(testsupport::field<QLineEdit>(f, "txt_Name"), QStringLiteral("Changed"));
    messages().answerYes();
    QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
    const auto& q = messages().messages().last();
    EXPECT_EQ(q.text, QStringLiteral("Cancel the Current Voucher???"));
    EXPECT_EQ(q.title, QStringLiteral("Voucher Cancellation"));
    EXPECT_EQ(q.defaultAnswer, ui::MessageAnswer::No);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Name")->text(), QStringLiteral("Half Day"));
    messages().answerYes();
    f->Edit();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
    delete f;
}

// A click on a row shows its leave type; the arrow keys move the row and show nothing else.
TEST_F(LeaveTypes, TheListFollowsAClickButNotTheArrowKeys) {
    addLeaveType(QStringLiteral("Casual"));
    addLeaveType(QStringLiteral("Sick"));
    auto* f = open<frm_LeaveTypesInfo>();
    auto* name = testsupport::field<QLineEdit>(f, "txt_Name");
    EXPECT_EQ(name->text(), QStringLiteral("Sick"));
    QTest::mouseClick(f->Grid->viewport(), Qt::LeftButton, {},
                      f->Grid->visualRect(f->Grid->model()->index(0, 1)).center());
    EXPECT_EQ(name->text(), QStringLiteral("Casual"));
    f->Grid->setFocus();
    testsupport::keyClick(f->Grid, Qt::Key_Down);
    EXPECT_EQ(f->Grid->row(), 2);
    EXPECT_EQ(name->text(), QStringLiteral("Casual"));
    delete f;
}

TEST_F(LeaveTypes, ALongListShowsItsLastRows) {
    for (int i = 1; i <= 9; ++i)
        addLeaveType(QStringLiteral("Leave %1").arg(i));
    auto* f = open<frm_LeaveTypesInfo>();
    ASSERT_EQ(f->Grid->rows(), 10);
    EXPECT_EQ(f->Grid->topRow(), 1);
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    type(testsupport::field<QLineEdit>(f, "txt_Name"), QStringLiteral("Leave 10"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->Grid->rows(), 11);
    EXPECT_EQ(f->Grid->topRow(), 2);
    delete f;
}

} // namespace
