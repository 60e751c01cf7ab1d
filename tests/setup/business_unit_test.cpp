// The business unit window driven offscreen: entry checks, cleaned and quoted titles, the
// duplicate checks on new and edited units, and the delete refusals for units still in use.
#include "TestDatabase.h"
#include "WindowDriving.h"

#include "frame/WindowRegistry.h"
#include "platform/db/RecordSet.h"
#include "platform/registry/Registry.h"
#include "platform/ui/FlexGrid.h"
#include "setup/Registration.h"
#include "setup/frm_BusinessUnitInfo.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

namespace {

// Drives the business unit window by clicks and direct calls and compares three things after a
// step: the last message recorded, what the widgets show, and the rows of gen_BusinessUnitsInfo.
// The tests start from a database that holds one unit, 'Main Hospital'. In the first test a single
// window goes from new entry to save to edit, so its steps depend on one another and cannot be
// reordered. The second test puts one reference at a time on an extra unit, expects that
// reference's own refusal, and removes it before the next.
class BusinessUnits : public testsupport::DatabaseTest {
protected:
    // Counts by title in the table itself, so a test can tell a kept row (1) from a doubled one
    // (2) or a deleted one (0) whatever the window shows.
    int units(const QString& title) {
        return conn()
            .scalar(QStringLiteral(
                        "SELECT COUNT(*) FROM gen_BusinessUnitsInfo WHERE BusinessUnitTitle = ?"),
                    {title})
            .toInt();
    }
    // The database assigns the key on insert, so a row added by SQL has to be looked up before its
    // key can be bound as a reference.
    qint64 idOf(const QString& title) {
        return conn()
            .scalar(
                QStringLiteral(
                    "SELECT BusinessUnitID FROM gen_BusinessUnitsInfo WHERE BusinessUnitTitle = ?"),
                {title})
            .toLongLong();
    }
    // insert() adds at the cursor and validates the result as an edit does; without clear() the
    // old text could remain beside the new.
    static void type(QLineEdit* box, const QString& text) {
        box->clear();
        box->insert(text);
    }
    static QString status(const frm_BusinessUnitInfo& f) { return f.stb_Message->currentMessage(); }
};

TEST_F(BusinessUnits, NewUnitsAreCheckedCleanedAndListed) {
    auto* f = new frm_BusinessUnitInfo();
    f->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
    // The window opens on the one seeded unit, hence position 1 of 1 in the status line below.
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Name")->text(),
              QStringLiteral("Main Hospital"));
    EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 1/1"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Business Unit Information"));
    ASSERT_NE(f->Grid, nullptr);
    // The member and the child found by object name must be the same grid.
    EXPECT_EQ(f->findChild<ui::FlexGrid*>(QStringLiteral("Grid")), f->Grid);
    // Row 0 holds the headings, so units start at row 1 and rows() is always one more than the
    // number of units listed.
    EXPECT_EQ(f->Grid->textMatrix(0, 1), QStringLiteral("Business Unit"));

    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    // The entry under way is counted as if it were stored: one unit in the table gives 2/2.
    EXPECT_EQ(status(*f), QStringLiteral("New Record:2/2"));
    // One button has two roles: it starts an entry, and while the entry is open it saves it. The
    // next clicks on cmd_New are therefore saves.
    EXPECT_EQ(f->cmd_New->text(), QStringLiteral("&Save"));
    // Three blanks trim to nothing and count as a missing title.
    type(testsupport::field<QLineEdit>(f, "txt_Name"), QStringLiteral("   "));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral(" Please Enter The Business Unit Title "));
    // A refused save leaves the entry open, so the typing below continues the same entry without
    // another click for a new one.
    EXPECT_EQ(f->FormMode(), MasterDataForm::ModeNew);

    // The existing title typed again with blanks around it is a duplicate.
    type(testsupport::field<QLineEdit>(f, "txt_Name"), QStringLiteral("  Main Hospital "));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Business Unit Title Already Exists"));
    EXPECT_EQ(messages().messages().last().title,
              QStringLiteral("Medivane")); // no title of its own
    // The refusal must come before the insert: a count of 2 would mean the row was written and
    // then complained about.
    EXPECT_EQ(units(QStringLiteral("Main Hospital")), 1);
    // Closing with the entry open is refused, also without a title.
    f->close();
    EXPECT_EQ(messages().lastText(), QStringLiteral("Current Entry Must be Save or Cancel ? "));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Medivane"));
    EXPECT_TRUE(f->isVisible());

    // Quotes are kept, line breaks removed, blanks trimmed; the flag is stored.
    type(testsupport::field<QLineEdit>(f, "txt_Name"), QStringLiteral(" O'Neil\r\n Wing "));
    type(testsupport::field<QLineEdit>(f, "txt_Remarks"), QStringLiteral(" Day's care "));
    testsupport::field<QCheckBox>(f, "chk_discontinue")->setChecked(true);
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
    // The newest key comes first, so the values read from r are those of the unit just saved and
    // not of 'Main Hospital'.
    db::RecordSet r =
        conn().query(QStringLiteral("SELECT BusinessUnitTitle, Remarks, Discontinue FROM "
                                    "gen_BusinessUnitsInfo ORDER BY BusinessUnitID DESC"));
    // Taking CR and LF out of " O'Neil\r\n Wing " leaves " O'Neil Wing ", and trimming gives
    // "O'Neil Wing". The blank after the break is what still separates the words.
    EXPECT_EQ(r.text(QStringLiteral("BusinessUnitTitle")), QStringLiteral("O'Neil Wing"));
    EXPECT_EQ(r.text(QStringLiteral("Remarks")), QStringLiteral("Day's care"));
    EXPECT_EQ(r.integer(QStringLiteral("Discontinue")), 1);
    // The window shows the new unit; the discontinued unit is still listed.
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Name")->text(), QStringLiteral("O'Neil Wing"));
    EXPECT_TRUE(testsupport::field<QCheckBox>(f, "chk_discontinue")->isChecked());
    // After the save the window stands on the new unit, the second of two, instead of going back
    // to the first.
    EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 2/2"));
    // Two units and the heading row make three.
    EXPECT_EQ(f->Grid->rows(), 3);
    EXPECT_EQ(f->Grid->textMatrix(2, 1), QStringLiteral("O'Neil Wing"));

    // Editing: keeping the own title is no duplicate; another unit's title is.
    messages().answerYes();
    f->Edit();
    EXPECT_EQ(f->cmd_New->text(), QStringLiteral("&Update"));
    // Typed in lower case against the stored 'Main Hospital': the duplicate check ignores case.
    type(testsupport::field<QLineEdit>(f, "txt_Name"), QStringLiteral("main hospital"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Business Unit Title Already Exists"));
    EXPECT_EQ(f->FormMode(), MasterDataForm::ModeEdit);
    // The check has to leave out the row being edited; if it counted that row, a unit could not be
    // saved under its own title.
    type(testsupport::field<QLineEdit>(f, "txt_Name"), QStringLiteral("O'Neil Wing"));
    testsupport::field<QCheckBox>(f, "chk_discontinue")->setChecked(false);
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
    // Read from the table, since the check box alone would not show that an update also writes a
    // cleared flag.
    EXPECT_EQ(
        conn()
            .scalar(
                QStringLiteral(
                    "SELECT Discontinue FROM gen_BusinessUnitsInfo WHERE BusinessUnitTitle = ?"),
                {QStringLiteral("O'Neil Wing")})
            .toInt(),
        0);
    // A question put without a prepared answer would be counted here; the answer for this test was
    // set before Edit().
    EXPECT_EQ(messages().unansweredQuestions(), 0);
    f->close();
}

// Runs through the reasons for a refusal one by one and ends with the unit free of references,
// since the question is reached only then.
TEST_F(BusinessUnits, UnitsInUseAreNotDeleted) {
    // The seeded unit is carried by the main store: refused before any question.
    auto* f = new frm_BusinessUnitInfo();
    f->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
    // Delete() acts on the unit the window shows, here the only one there is.
    f->Delete();
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("This Business Unit is Used in Stores Infromation..."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Delete Confirmation"));
    EXPECT_EQ(units(QStringLiteral("Main Hospital")), 1);
    f->close();

    // Written by SQL, so the windows opened later find 'Wing' as a stored unit with nothing
    // referring to it.
    conn().execute(QStringLiteral(
        "INSERT INTO gen_BusinessUnitsInfo (BusinessUnitTitle, Discontinue) VALUES ('Wing', 0)"));
    const qint64 wing = idOf(QStringLiteral("Wing"));
    // One reference to the unit: the statement that sets it, with the unit's key as its parameter,
    // the statement that takes it away, and the refusal expected meanwhile.
    struct Case {
        const char* insert;
        const char* undo;
        QString message;
    };
    // The first three add a row and delete it again; the last points a setting at the unit and
    // then back to unit 1. No two references exist together, so each message can come only from
    // its own check.
    const Case cases[] = {
        {"INSERT INTO Voucher (VoucherNo, BusinessUnitID) VALUES ('X1', ?)",
         "DELETE FROM Voucher WHERE VoucherNo = 'X1'",
         QStringLiteral("This Business Unit is Used in Vouchers Information...")},
        {"INSERT INTO data_SalesInfo (SalesVNo, BusinessUnitID) VALUES (9001, ?)",
         "DELETE FROM data_SalesInfo WHERE SalesVNo = 9001",
         QStringLiteral("This Business Unit is Used in Inventory Documents...")},
        {"INSERT INTO Employees (EmployeeCode, EmployeeName, BusinessUnitID) VALUES (9001, "
         "'Nurse', ?)",
         "DELETE FROM Employees WHERE EmployeeCode = 9001",
         QStringLiteral("This Business Unit is Used in Employees Information...")},
        {"UPDATE gen_AppConfig SET CashBusinessUnitID = ?",
         "UPDATE gen_AppConfig SET CashBusinessUnitID = 1",
         QStringLiteral("This Business Unit is Used in Application Configuration...")},
    };
    for (const Case& c : cases) {
        // As the schema's owner: the settings, one of the references, are the owner's to write.
        owner().execute(QString::fromLatin1(c.insert), {wing});
        // A new window for each case, opened once the reference is in place.
        auto* w = new frm_BusinessUnitInfo();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        // Must hold before Delete(): if the window opened on 'Main Hospital', the checks would run
        // for the wrong unit.
        ASSERT_EQ(testsupport::field<QLineEdit>(w, "txt_Name")->text(), QStringLiteral("Wing"));
        w->Delete();
        EXPECT_EQ(messages().lastText(), c.message);
        EXPECT_EQ(units(QStringLiteral("Wing")), 1);
        w->close();
        // As the schema's owner: the workstations' role deletes no employee with a statement.
        owner().execute(QString::fromLatin1(c.undo));
    }

    // The workstation's own unit is kept too.
    registry::SaveSetting(QStringLiteral("MyDefaultBSUnitID"), QString::number(wing));
    f = new frm_BusinessUnitInfo();
    f->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
    f->Delete();
    EXPECT_EQ(
        messages().lastText(),
        QStringLiteral("This Business Unit is the Default Business Unit of this Workstation..."));
    // Put back to unit 1 while the window stays open, so the check has to see the setting as it is
    // when Delete() runs. Otherwise the question below would not be reached.
    registry::SaveSetting(QStringLiteral("MyDefaultBSUnitID"), QStringLiteral("1"));

    // Unused: No keeps it, Yes deletes it and shows the remaining unit.
    messages().answerNo();
    f->Delete();
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Are you sure you want to Delete this Record..."));
    EXPECT_EQ(units(QStringLiteral("Wing")), 1);
    messages().answerYes();
    f->Delete();
    EXPECT_EQ(units(QStringLiteral("Wing")), 0);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Name")->text(),
              QStringLiteral("Main Hospital"));
    // The heading row and 'Main Hospital' remain.
    EXPECT_EQ(f->Grid->rows(), 2);
    f->close();
}

// Checks the name only and creates no window; the name must match exactly what the menu dispatch
// asks for.
TEST_F(BusinessUnits, RegisteredWithTheDispatcher) {
    setup::registerWindows();
    EXPECT_TRUE(frame::IsWindowRegistered(QStringLiteral("frm_BusinessUnitInfo")));
}

} // namespace
