// The laboratory's two masters driven offscreen: the test categories (titles unique apart from
// their line breaks, where a delete moves, the guard of a category in use) and the lab tests
// (one category at a time, codes over the whole table, the repeated-name question, the rate as
// the number its text starts with, the missing categories).
#include "Keyboard.h"
#include "WindowDriving.h"
#include "WindowTest.h"
#include "WorkingDay.h"

#include "lab/frm_TestCategoryInfo.h"
#include "lab/frm_TestsInfo.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MemoBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

namespace {

// Fixture for windows driven offscreen: the helpers put rows in through owner(), while count() and
// the queries in the tests read the result back through conn(). A window loads its rows when it
// opens, so a test seeds what the window should list before it calls openWindow.
class LabCatalogue : public testsupport::WindowTest {
protected:
    // A fatal failure inside the base SetUp() returns from that function alone, so it has to be
    // asked for here before conn() is used.
    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // Both menu items get full rights, so the tests can use New, Edit and Delete freely. The
        // last test grants again with a narrower list, which takes the place of this one.
        testsupport::grantRights(
            conn(), {QStringLiteral("mnuTestCategoryInfo"), QStringLiteral("mnuLabTestInfo")},
            testsupport::kAllRights);
    }
    // Returns the new TestCategoryID, not the code. The code is the highest one plus 1, and
    // COALESCE makes it 1 on an empty table, where MAX gives NULL. Tests rely on later calls
    // getting higher keys.
    qint64 category(const QString& title, double rate = 0, int discontinue = 0) {
        return owner().insertReturningId(
            QStringLiteral(
                "INSERT INTO gen_TestCategoryInfo (TestCategoryCode, TestCategoryTitle, TestRate, "
                "Discontinue) VALUES ((SELECT COALESCE(MAX(TestCategoryCode), 0) + 1 FROM "
                "gen_TestCategoryInfo), ?, ?, ?)"),
            {title, rate, discontinue}, QStringLiteral("TestCategoryID"));
    }
    // The caller picks the code, so a test can place the highest code in whichever category it
    // needs. The rate starts at 100, which differs from the rates that the update test later
    // stores.
    qint64 test(const QString& title, qint64 categoryId, int code) {
        return owner().insertReturningId(
            QStringLiteral("INSERT INTO gen_TestsInfo (TestCode, TestTitle, TestCategoryID, "
                           "TestRate, Discontinue) "
                           "VALUES (?, ?, ?, 100, 0)"),
            {code, title, categoryId}, QStringLiteral("TestID"));
    }
    static QString status(const DataForm& f) { return f.stb_Message->currentMessage(); }
    // Sets the whole text at once and replaces what was there. No key events are sent, so a line
    // break can get into the box this way, while a Return key press moves the focus on instead.
    static void typeMemo(ui::MemoBox* box, const QString& text) { box->setPlainText(text); }
    int count(const QString& sql, const QVariantList& params = {}) {
        return conn().scalar(sql, params).toInt();
    }
};

// One window goes through a whole run: empty table, refused save, first save, refused duplicate,
// second save, update. The order matters, because the later steps use the mode, the text and the
// rows that the earlier ones left.
TEST_F(LabCatalogue, AnEmptyCategoryTableProposesCodeOneAndTitlesAreUniqueApartFromTheirBreaks) {
    auto* f = openWindow<frm_TestCategoryInfo>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Tests Categories Information"));
    EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 0/0"));
    EXPECT_FALSE(f->cmd_Edit->isEnabled());
    EXPECT_FALSE(f->cmd_Delete->isEnabled());
    // Called directly because the button is disabled and a click on it would do nothing. The
    // method has its own check for a missing record and answers with a message.
    f->Edit();
    EXPECT_EQ(messages().lastText(), QStringLiteral("Please Select The Proper Record."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Out of Bound"));

    // cmd_New has two roles: in browse mode a click starts a new entry, and in new or edit mode
    // the same button saves. The click after this one is therefore a save attempt.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Code")->text(), QStringLiteral("1"));
    EXPECT_FALSE(testsupport::field<QLineEdit>(f, "txt_Code")->isEnabled());
    EXPECT_FALSE(testsupport::field<QCheckBox>(f, "chk_discontinue")->isEnabled());
    // Saving with a blank title is refused, the form stays in new mode and the focus goes to the
    // title box. The Return key checks below start from that focus.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral(" Please Enter The Test Category Title "));
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    // Enter in the three text boxes moves on, never into a line break.
    EXPECT_EQ(QApplication::focusWidget(), testsupport::field<ui::MemoBox>(f, "txt_Name"));
    // The blanks at both ends are deliberate: they are still in the box after Return is pressed,
    // but the stored title read back below is "Lipid Profile" without them, so the trimming
    // belongs to the save.
    typeMemo(testsupport::field<ui::MemoBox>(f, "txt_Name"), QStringLiteral(" Lipid Profile "));
    testsupport::keyClick(testsupport::field<ui::MemoBox>(f, "txt_Name"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), testsupport::field<ui::MemoBox>(f, "txt_Remarks"));
    EXPECT_EQ(testsupport::field<ui::MemoBox>(f, "txt_Name")->toPlainText(),
              QStringLiteral(" Lipid Profile "));
    testsupport::keyClick(testsupport::field<ui::MemoBox>(f, "txt_Remarks"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), testsupport::field<ui::MemoBox>(f, "txt_DefaultValue"));
    testsupport::keyClick(testsupport::field<ui::MemoBox>(f, "txt_DefaultValue"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), testsupport::field<QLineEdit>(f, "txt_Rate"));
    typeMemo(testsupport::field<ui::MemoBox>(f, "txt_Remarks"), QStringLiteral("LIPID PROFILE"));
    testsupport::keyClicks(testsupport::field<QLineEdit>(f, "txt_Rate"), QStringLiteral("1250"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    // Fatal on failure, since the key read next belongs to the saved row only when the form is
    // back in browse mode. The last message is printed because it tells why a save was refused.
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    const qint64 lipid = f->navigation().currentKey;
    const db::RecordSet row = conn().query(
        QStringLiteral("SELECT * FROM gen_TestCategoryInfo WHERE TestCategoryID = ?"), {lipid});
    EXPECT_EQ(row.text(QStringLiteral("TestCategoryTitle")), QStringLiteral("Lipid Profile"));
    EXPECT_EQ(row.value(QStringLiteral("TestCategoryCode")).toInt(), 1);
    EXPECT_DOUBLE_EQ(row.value(QStringLiteral("TestRate")).toDouble(), 1250);
    EXPECT_EQ(row.value(QStringLiteral("Discontinue")).toInt(), 0);
    EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 1/1"));

    // The same title typed across two lines is refused; the entry stays.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Code")->text(), QStringLiteral("2"));
    // Taking the break out gives "Lipid Profile", equal to the stored title. A check that put a
    // blank in its place would compare "Lipid Pro file" and let the duplicate through.
    typeMemo(testsupport::field<ui::MemoBox>(f, "txt_Name"), QStringLiteral("Lipid Pro\nfile"));
    // Cleared so that the text checked next must come from this click and not from an earlier
    // step.
    messages().clear();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Test Category Title Already Exists"));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Repetation Discouraged"));
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM gen_TestCategoryInfo")), 1);

    // Another title across two lines is stored with its break; an empty rate stores 0.
    typeMemo(testsupport::field<ui::MemoBox>(f, "txt_Name"), QStringLiteral("Liver\nFunction"));
    // The refused save left the form in new mode, so this one click saves; no click to start an
    // entry is needed before it.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    const qint64 liver = f->navigation().currentKey;
    // Carriage returns are dropped before comparing, so the check holds whether the break was
    // stored as CR LF or as LF alone.
    EXPECT_EQ(
        conn()
            .scalar(
                QStringLiteral(
                    "SELECT TestCategoryTitle FROM gen_TestCategoryInfo WHERE TestCategoryID = ?"),
                {liver})
            .toString()
            .remove(QLatin1Char('\r')),
        QStringLiteral("Liver\nFunction"));
    EXPECT_DOUBLE_EQ(
        conn()
            .scalar(QStringLiteral(
                        "SELECT TestRate FROM gen_TestCategoryInfo WHERE TestCategoryID = ?"),
                    {liver})
            .toDouble(),
        0);

    // An update that keeps its own title passes.
    f->ShowKey(lipid);
    // The answer has to be set before the call that may ask, because the question is answered
    // while Edit() is still running.
    messages().answerYes();
    f->Edit();
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    // The title is left alone on purpose. The duplicate check must leave out the record being
    // edited, or "Lipid Profile" would match its own row and no update could be saved.
    testsupport::field<QLineEdit>(f, "txt_Rate")->setText(QStringLiteral("1300"));
    messages().clear();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_DOUBLE_EQ(
        conn()
            .scalar(QStringLiteral(
                        "SELECT TestRate FROM gen_TestCategoryInfo WHERE TestCategoryID = ?"),
                    {lipid})
            .toDouble(),
        1300);
}

// The keys rise in the order of insertion, a < b < c < d, and the window opens on the newest. The
// expected neighbours below follow from that order, not from the titles.
TEST_F(LabCatalogue, ADeleteShowsANeighbourAndACategoryInUseIsKept) {
    const qint64 a = category(QStringLiteral("Haematology"));
    const qint64 b = category(QStringLiteral("Biochemistry"));
    const qint64 c = category(QStringLiteral("Serology"));
    const qint64 d = category(QStringLiteral("Urine"));
    auto* f = openWindow<frm_TestCategoryInfo>();
    EXPECT_EQ(f->navigation().currentKey, d);
    // Four categories and one heading row.
    EXPECT_EQ(f->Grid->rows(), 5);

    // The lowest key: the next one is shown.
    f->ShowKey(a);
    messages().answerYes();
    QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM gen_TestCategoryInfo WHERE TestCategoryID = ?"),
              {a}),
        0);
    EXPECT_EQ(f->navigation().currentKey, b);
    // Any other: the previous one.
    f->ShowKey(d);
    messages().answerYes();
    QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
    // With a gone, the rows left were b, c and d. Deleting d steps back to c, which is now the
    // second of two, hence 2/2.
    EXPECT_EQ(f->navigation().currentKey, c);
    EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 2/2"));

    // A category with a test, or with a booked line, is kept with the guard's message.
    test(QStringLiteral("HBsAg"), c, 1);
    // c is still shown after the last delete, so it needs no ShowKey(). Its test was inserted
    // after the window opened, so the guard has to look in the table at the time of the click.
    messages().clear();
    QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("\r\nThis Test Category is Used in Lab Tests Information..."));
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM gen_TestCategoryInfo WHERE TestCategoryID = ?"),
              {c}),
        1);
    // b has no test of its own, so the refusal can come from this booked line alone. That keeps
    // the two guards apart, and each has its own message.
    owner().execute(
        QStringLiteral(
            "INSERT INTO data_PatientTestsDetail (PatientTestID, TestCategoryID) VALUES (1, ?)"),
        {b});
    f->ShowKey(b);
    messages().clear();
    QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("\r\nThis Test Category is Used in Lab Test Vouchers..."));
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM gen_TestCategoryInfo WHERE TestCategoryID = ?"),
              {b}),
        1);
}

TEST_F(LabCatalogue, WithoutACategoryInUseTheTestsWindowClosesOrSavesNothing) {
    // No category at all: the message, and the window closes.
    QPointer<frm_TestsInfo> f = new frm_TestsInfo();
    // Created by hand and not through openWindow, since this window is expected to close while it
    // is being shown. QPointer turns null if the window has already been deleted, and the delete
    // below then does nothing.
    f->show();
    EXPECT_TRUE(testsupport::closedItself(f));
    EXPECT_EQ(messages().lastText(),
              QStringLiteral(
                  "No Test Category is Defined. Please First Make At least One Test Category."));
    delete f.data();

    // Only discontinued ones: an empty combo, no test shown, and a new test is refused.
    const qint64 old = category(QStringLiteral("Old Panel"), 0, 1);
    // With this row in the table, the 0/0 below shows that a test of a discontinued category is
    // left out, which an empty table could not show. It is also the single row counted at the end.
    test(QStringLiteral("Widal"), old, 1);
    messages().clear();
    auto* w = openWindow<frm_TestsInfo>();
    EXPECT_EQ(w->dbc_Group->count(), 0);
    EXPECT_EQ(status(*w), QStringLiteral("Record(s) : 0/0"));
    EXPECT_FALSE(w->cmd_Edit->isEnabled());
    // Starting an entry is still allowed without a category; the refusal comes at the save. A
    // title is typed first so that the missing category is what stops it.
    QTest::mouseClick(w->cmd_New, Qt::LeftButton);
    typeMemo(w->txt_Title, QStringLiteral("Typhidot"));
    QTest::mouseClick(w->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral(" Please Select The Valid Test Category "));
    EXPECT_EQ(w->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM gen_TestsInfo")), 1);
}

// The window opens on Blood, while the highest code and the name to be repeated both sit in Urine.
// This separates what is limited to the chosen category from what is checked over the whole table.
TEST_F(LabCatalogue, TheTestsOfTheChosenCategoryWithCodesOverAllAndARepeatedNameAfterAQuestion) {
    const qint64 blood = category(QStringLiteral("Blood"));
    const qint64 urine = category(QStringLiteral("Urine"));
    // Code 7 is the highest of all but lies outside the category shown first. The proposal of 8
    // below comes from the whole table; Blood alone, with codes 3 and 4, would give 5.
    test(QStringLiteral("Sugar"), urine, 7);
    const qint64 hb = test(QStringLiteral("Haemoglobin"), blood, 3);
    const qint64 tlc = test(QStringLiteral("TLC"), blood, 4);
    auto* f = openWindow<frm_TestsInfo>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Lab Tests Information        "));
    // The first category by title; its tests only, the newest shown.
    EXPECT_EQ(f->dbc_Group->currentText(), QStringLiteral("Blood"));
    EXPECT_EQ(f->navigation().currentKey, tlc);
    EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 2/2"));
    // One heading row and two tests. Fatal on failure, because the cells read next lie in rows 1
    // and 2.
    ASSERT_EQ(f->Grid->rows(), 3);
    EXPECT_EQ(f->Grid->textMatrix(1, 1), QStringLiteral("Haemoglobin"));
    EXPECT_EQ(f->Grid->textMatrix(2, 3), QStringLiteral("Blood"));

    // New: the code over the whole table; the category locked while entering.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Code")->text(), QStringLiteral("8"));
    // The entry is counted before it is saved: two tests of Blood plus the new one make 3/3.
    EXPECT_EQ(status(*f), QStringLiteral("New Record:3/3"));
    EXPECT_FALSE(f->dbc_Group->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), f->txt_Title)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : "none");

    // A name of another category's test asks; No keeps the entry, Yes saves the second one.
    typeMemo(f->txt_Title, QStringLiteral(" sugar "));
    // The typed " sugar " differs from the stored "Sugar" in blanks and in case and still counts
    // as the same name. Unlike a repeated category title, which is refused, it may be saved after
    // a Yes.
    messages().answerNo();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Test Name or Title Already Exists, do you want to save it again..."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Repetition Discouraged"));
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    // The lower-case text finds the stored "Sugar", so the comparison in the database ignores
    // case. The same holds for the later count, where 'Sugar' finds both rows.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM gen_TestsInfo WHERE TestTitle = 'sugar'")),
              1);
    // The refused entry is still in the form, so the same click is repeated with the other answer
    // and nothing is typed again.
    messages().answerYes();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    const qint64 added = f->navigation().currentKey;
    const db::RecordSet row =
        conn().query(QStringLiteral("SELECT * FROM gen_TestsInfo WHERE TestID = ?"), {added});
    EXPECT_EQ(row.text(QStringLiteral("TestTitle")), QStringLiteral("sugar"));
    // The new test goes to Blood, the category that was locked during entry, although the name it
    // repeats belongs to Urine.
    EXPECT_EQ(row.value(QStringLiteral("TestCategoryID")).toLongLong(), blood);
    EXPECT_EQ(row.value(QStringLiteral("TestCode")).toInt(), 8);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM gen_TestsInfo WHERE TestTitle = 'Sugar'")),
              2);
    EXPECT_TRUE(f->dbc_Group->isEnabled());

    // The rate is the number its text starts with; after an update the grid stands on its last
    // row while the updated test stays shown.
    const struct {
        const char* typed;
        double stored;
    } rates[] = {{"12abc", 12}, {"abc", 0}, {"", 0}, {"45.5 Rs", 45.5}};
    for (const auto& r : rates) {
        // Each round starts from hb again, because the save leaves the grid on another row than
        // the test being updated.
        f->ShowKey(hb);
        messages().answerYes();
        f->Edit();
        ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
        // The box holds the rate stored before, so it is emptied first; otherwise the second round
        // would add "abc" behind the 12 of the first. Real key presses follow, since setText would
        // go past a key filter and prove nothing about it.
        testsupport::field<QLineEdit>(f, "txt_Rate")->clear();
        testsupport::keyClicks(testsupport::field<QLineEdit>(f, "txt_Rate"),
                               QString::fromLatin1(r.typed));
        EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Rate")->text(),
                  QString::fromLatin1(r.typed)); // no key filter
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse)
            << r.typed << messages().lastText().toStdString();
        EXPECT_DOUBLE_EQ(
            conn()
                .scalar(QStringLiteral("SELECT TestRate FROM gen_TestsInfo WHERE TestID = ?"), {hb})
                .toDouble(),
            r.stored)
            << r.typed;
        EXPECT_EQ(f->navigation().currentKey, hb);
        // Blood now has three tests, so the grid stands on row 3 while hb is in row 1. After an
        // update the shown record must be taken from currentKey and not from the grid's row.
        EXPECT_EQ(f->Grid->row(), f->Grid->rows() - 1);
    }

    // Another category lists its own tests.
    f->dbc_Group->setCurrentIndex(f->dbc_Group->findText(QStringLiteral("Urine")));
    // Urine still has one test, as the second "sugar" was saved under Blood. Changing the combo is
    // enough to reload the list and show its newest test.
    EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 1/1"));
    EXPECT_EQ(f->txt_Title->toPlainText(), QStringLiteral("Sugar"));
    EXPECT_EQ(f->Grid->rows(), 2);
}

TEST_F(LabCatalogue, TheWriteButtonsFollowTheRightsOfEachWindowsMenuItem) {
    // Both tables need a row here: Edit and Delete are also disabled when there is no record, and
    // that would hide the effect of the rights.
    const qint64 blood = category(QStringLiteral("Blood"));
    test(QStringLiteral("TLC"), blood, 1);
    // Takes the place of the full rights from SetUp(), as the disabled New and Delete buttons
    // show. The grant is made before the window opens, so the buttons are right from the start.
    testsupport::grantRights(conn(), {QStringLiteral("mnuTestCategoryInfo")},
                             QStringLiteral("EDIT"));
    auto* categories = openWindow<frm_TestCategoryInfo>();
    EXPECT_FALSE(categories->cmd_New->isEnabled());
    EXPECT_TRUE(categories->cmd_Edit->isEnabled());
    EXPECT_FALSE(categories->cmd_Delete->isEnabled());
    // The opposite set for the other menu item, with several rights in one comma-separated text.
    // If the tests window followed the first item's rights, its Edit button would be enabled and
    // the other two not.
    testsupport::grantRights(conn(), {QStringLiteral("mnuLabTestInfo")},
                             QStringLiteral("ADD NEW, DELETE"));
    auto* tests = openWindow<frm_TestsInfo>();
    EXPECT_TRUE(tests->cmd_New->isEnabled());
    EXPECT_FALSE(tests->cmd_Edit->isEnabled());
    EXPECT_TRUE(tests->cmd_Delete->isEnabled());
}

} // namespace
