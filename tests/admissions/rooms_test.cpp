// The rooms window driven offscreen: titles unique without regard to case or outer blanks (also
// in the database), the rates and the group as stored, where the window lands after loading and
// saving (the title that sorts last), and the delete guard.
#include "TestDatabase.h"
#include "WindowDriving.h"

#include "admissions/frm_RoomInfo.h"
#include "platform/db/Connection.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
#include "platform/login/RightsObjects.h"
#include "platform/menu/MenuItems.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

namespace {

using testsupport::typeInto;

// Drives the room window through typed text and button clicks, then checks both what its widgets
// show and what gen_RoomInfo holds. SetUp gives user 1 full rights on the window and logs that
// user on before a test opens it. addRoom writes through the owner's connection, past the window's
// own checks, while enter and saveNew go through its fields and cmd_New. Questions the window may
// ask get their yes before the click that raises them.
class Rooms : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A fatal failure in the base SetUp only ends that function, so without this check the
        // code below would run on a database that was not prepared.
        if (HasFatalFailure())
            return;
        const auto items = menu::mainMenuItems();
        // The rights are the schema's owner's to write; the administrator then logs on.
        login::rebuildRightsObjects(owner(), items);
        // One letter per menu item, all 'N' to begin with, so that only the room window's letter
        // changes below.
        QString letters(items.size(), QLatin1Char('N'));
        // ObjectId counts from 1 and the string from 0: object 1 has its letter at index 0.
        for (const login::RightsObject& o : login::readRightsObjects(conn()))
            if (o.MenuName == QLatin1String("mnuRoomInfo"))
                letters[o.ObjectId - 1] = login::rightsLetter(true, true, true, true, true);
        login::writeRightsLetters(owner(), 1, letters);
        testsupport::logOnAs(conn(), 1);
        login::LoginManager::instance().SetSession(&conn(), 1, QStringLiteral("test"));
    }
    // Stores PRate as twice the rate, so the default 100 gives 200, and puts the room in group 3.
    // Returns the new RoomID.
    qint64 addRoom(const QString& title, double rate = 100) {
        return owner().insertReturningId(
            QStringLiteral("INSERT INTO gen_RoomInfo (RoomTitle, DefaultRate, PRate, GID) VALUES "
                           "(?, ?, ?, 3)"),
            {title, rate, rate * 2}, QStringLiteral("RoomID"));
    }
    db::RecordSet room(const QString& title) {
        return conn().query(QStringLiteral("SELECT * FROM gen_RoomInfo WHERE RoomTitle = ?"),
                            {title});
    }
    static QString status(frm_RoomInfo* f) { return f->stb_Message->currentMessage(); }
    // Fills the title and the default rate, then clicks cmd_New, which saves when a record is
    // being added or edited. Any other field must be set before this call.
    static void enter(frm_RoomInfo* f, const QString& title, const QString& rate = QString()) {
        typeInto(testsupport::field<QLineEdit>(f, "txt_Name"), title);
        typeInto(testsupport::field<QLineEdit>(f, "txt_DefaultRate"), rate);
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    }
    // The same button opens a new record and saves it: the click here does the first, the one
    // inside enter the second. The window must therefore be in browse mode on entry.
    static void saveNew(frm_RoomInfo* f, const QString& title, const QString& rate = QString()) {
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        enter(f, title, rate);
    }
};

TEST_F(Rooms, TitlesAreUniqueWithoutRegardToCaseOrOuterBlanks) {
    addRoom(QStringLiteral("Ward A"));
    const qint64 b = addRoom(QStringLiteral("Ward B"));
    auto* f = testsupport::openShown<frm_RoomInfo>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Rooms Information"));
    EXPECT_EQ(f->Grid->textMatrix(0, 1), QStringLiteral("Charges Title"));
    // The first grid column is there but has no width, so the user does not see it.
    EXPECT_EQ(f->Grid->columnWidth(0), 0);
    EXPECT_FALSE(testsupport::field<QCheckBox>(f, "chk_discontinue")->isEnabled());

    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_FALSE(testsupport::field<QCheckBox>(f, "chk_discontinue")->isEnabled());
    struct Case {
        const char* title;
        const char* message;
    } cases[] = {{"   ", " Please Enter The Charges Title "},
                 {"  Ward A ", "Charges Title Already Exists"},
                 {"WARD a", "Charges Title Already Exists"}};
    // All three cases run in one new record: a refused save leaves the window in new mode with the
    // focus in the title, and the next case types there. "  Ward A " matches the stored title once
    // its blanks are cut, "WARD a" once case is ignored.
    for (const Case& c : cases) {
        enter(f, QString::fromLatin1(c.title));
        EXPECT_EQ(messages().lastText(), QString::fromLatin1(c.message)) << c.title;
        EXPECT_EQ(f->FormMode(), MasterDataForm::ModeNew);
        EXPECT_EQ(QApplication::focusWidget(), testsupport::field<QLineEdit>(f, "txt_Name"));
    }
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Repetation Discouraged"));
    // Only the two rooms added by addRoom are there, so none of the refused saves stored a row.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM gen_RoomInfo")).toInt(), 2);
    // The new record is still open after the refusals. The yes is prepared first because a
    // question would come up while the click is being handled.
    messages().answerYes();
    QTest::mouseClick(f->cmd_Close, Qt::LeftButton);

    // An update keeps its own title (any case), never another room's.
    f->ShowKey(b);
    messages().answerYes();
    QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
    enter(f, QStringLiteral("ward b "), QStringLiteral("250"));
    EXPECT_EQ(f->FormMode(), MasterDataForm::ModeBrowse) << messages().lastText().toStdString();
    // 250 in place of the 100 from addRoom shows that the save reached the row of Ward B.
    EXPECT_EQ(room(QStringLiteral("Ward B")).value(QStringLiteral("DefaultRate")).toDouble(), 250);
    messages().answerYes();
    QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
    // Ward B is still the room being edited, so "ward a" collides with a different row and the
    // window stays in edit mode.
    enter(f, QStringLiteral("ward a"));
    EXPECT_EQ(messages().lastText(), QStringLiteral("Charges Title Already Exists"));
    EXPECT_EQ(f->FormMode(), MasterDataForm::ModeEdit);

    // The database holds the rule too.
    try {
        // This insert does not pass through the window, so the refusal can only come from the
        // database.
        addRoom(QStringLiteral("WARD A"));
        ADD_FAILURE() << "a second room titled WARD A was stored";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.isUniqueViolation()) << e.message().toStdString();
    }
    messages().answerYes();
    QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
    f->close();
}

TEST_F(Rooms, RatesAndGroupAsStoredAndWhereTheWindowLands) {
    addRoom(QStringLiteral("Z9"));
    auto* f = testsupport::openShown<frm_RoomInfo>();
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Name")->text(), QStringLiteral("Z9"));
    EXPECT_EQ(testsupport::field<ui::DataCombo>(f, "dbc_Group")->currentText(),
              QStringLiteral("General Ward"));

    // New keeps the group shown; an empty rate stores 0. A1 sorts first: the window stays on Z9.
    saveNew(f, QStringLiteral("A1"));
    ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse) << messages().lastText().toStdString();
    db::RecordSet a1 = room(QStringLiteral("A1"));
    EXPECT_EQ(a1.value(QStringLiteral("DefaultRate")).toDouble(), 0);
    EXPECT_EQ(a1.value(QStringLiteral("PRate")).toDouble(), 0);
    EXPECT_EQ(a1.value(QStringLiteral("GID")).toInt(), 3);
    EXPECT_EQ(a1.value(QStringLiteral("Discontinue")).toInt(), 0);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Name")->text(), QStringLiteral("Z9"));
    // Row 0 is the heading, A1 takes row 1, and Z9 moves down to row 2 while staying selected.
    EXPECT_EQ(f->Grid->row(), 2);

    // No group stores NULL; a title sorting last is the room shown after its save.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    // The group has to be cleared after the click on New, because New keeps the group that was
    // shown.
    testsupport::field<ui::DataCombo>(f, "dbc_Group")->clearChoice();
    // enter does not touch PRate and ends with the save, so 750 is typed before it.
    typeInto(testsupport::field<QLineEdit>(f, "txt_PRate"), QStringLiteral("750"));
    enter(f, QStringLiteral("ZZ"), QStringLiteral("500"));
    ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
    EXPECT_TRUE(room(QStringLiteral("ZZ")).value(QStringLiteral("GID")).isNull());
    EXPECT_EQ(room(QStringLiteral("ZZ")).value(QStringLiteral("PRate")).toDouble(), 750);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Name")->text(), QStringLiteral("ZZ"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_DefaultRate")->text(), QStringLiteral("500"));
    EXPECT_FALSE(testsupport::field<ui::DataCombo>(f, "dbc_Group")->hasChoice());
    // Below the heading the rows are A1, Z9 and ZZ, which puts the new room's rate in row 3.
    EXPECT_EQ(f->Grid->textMatrix(3, 2), QStringLiteral("500"));
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 3/3"));
    f->close();
}

TEST_F(Rooms, ARoomAnAdmissionNamesIsKeptAndTheLastOneDeletedLeavesNothingShown) {
    const qint64 id = addRoom(QStringLiteral("Ward A"));
    // The admission already has a discharge date: a stay that has ended holds its room against
    // deletion too.
    owner().execute(
        QStringLiteral(
            "INSERT INTO data_PatientAdmitInfo (AdmitVNo, SessionID, RoomID, PatientID, Type, "
            "DischargeDate) VALUES (1, 1, ?, 1, 'ADMIT', '2025-01-02 10:00:00')"),
        {id});
    auto* f = testsupport::openShown<frm_RoomInfo>();
    QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
    EXPECT_EQ(messages().lastText().trimmed(),
              QStringLiteral("This Room is used in Patients Admission Entries..."));
    EXPECT_EQ(room(QStringLiteral("Ward A")).recordCount(), 1);

    // With the admission gone nothing names the room any more, and the same click now deletes it.
    owner().execute(QStringLiteral("DELETE FROM data_PatientAdmitInfo"));
    messages().answerYes();
    QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
    EXPECT_EQ(room(QStringLiteral("Ward A")).recordCount(), 0);
    EXPECT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 0/0"));
    EXPECT_TRUE(testsupport::field<QLineEdit>(f, "txt_Name")->text().isEmpty());
    EXPECT_FALSE(f->cmd_Edit->isEnabled());
    EXPECT_FALSE(f->cmd_Delete->isEnabled());
    // Only the heading row is left.
    EXPECT_EQ(f->Grid->rows(), 1);
    f->close();
}

} // namespace
