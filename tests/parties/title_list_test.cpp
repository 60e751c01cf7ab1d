// The regions and shifts windows, one design configured twice, driven offscreen: the empty
// table, titles cleaned and refused when repeated in any letter case, the discontinue flag kept
// as shown, the neighbour shown after a delete, and each window's delete guards.
#include "GeographyFixture.h"
#include "WindowDriving.h"

#include "parties/frm_RegionInfo.h"
#include "parties/frm_ShiftInfo.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <functional>

namespace {

// One run of the shared tests: how to build the window, which table and columns it keeps, and the
// exact texts it must show. The rows at the end of the suite fill it by position, and nearly all
// the fields are QString, so a field added or moved in the middle shifts the texts without a
// compile error.
struct TitleWindow {
    const char* name;
    // Builds a fresh window on each call. The lambdas return the concrete form, which converts to
    // TitleListForm*, so the tests use nothing but what the two windows share.
    std::function<TitleListForm*()> make;
    QString table;
    QString key;
    QString title;
    QString caption;
    QString heading;
    QString keyCaption;
    QString titleCaption;
    // Compared character for character, with the blank the window puts before and after the
    // sentence.
    QString empty;
    QString repeated;
};

// GoogleTest finds this by argument lookup when it prints a parameter; without it a failure would
// show the struct as raw bytes.
void PrintTo(const TitleWindow& w, std::ostream* os) {
    *os << w.name;
}

class TitleLists : public geographytest::GeographyTest,
                   public ::testing::WithParamInterface<TitleWindow> {
protected:
    // Shows a new window and waits until it is on screen, since the focus and mouse checks need it
    // there. It uses EXPECT because ASSERT cannot be used in a function that returns a value. The
    // calling test closes the window.
    TitleListForm* openWindow() {
        TitleListForm* f = GetParam().make();
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        return f;
    }
    // Writes a row behind the window's back and returns its key. Table and column names cannot be
    // bound, so they are put into the text, while the values are bound. The flag is a QVariant so
    // that a test can store Null as well as 0 or 1.
    qint64 add(const QString& title, const QVariant& discontinue) {
        const TitleWindow& w = GetParam();
        return insert(QStringLiteral("INSERT INTO %1 (%2, Remarks, Discontinue) VALUES (?, '', ?)")
                          .arg(w.table, w.title),
                      {title, discontinue}, w.key);
    }
    int count(const QString& title) {
        const TitleWindow& w = GetParam();
        return value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(w.table, w.title),
                     {title})
            .toInt();
    }
    // Gives the raw variant and not an int, so that a stored Null can be told from 0.
    QVariant discontinueOf(qint64 key) {
        const TitleWindow& w = GetParam();
        return value(QStringLiteral("SELECT Discontinue FROM %1 WHERE %2 = ?").arg(w.table, w.key),
                     {key});
    }
    // Run before openWindow(), so that the rows delivered with the database don't enter the counts
    // and positions the tests expect.
    void clearTable() { owner().execute(QStringLiteral("DELETE FROM ") + GetParam().table); }
};

TEST_P(TitleLists, AnEmptyTableTakesNewRecordsCleanedAndRefusesRepeatedTitles) {
    const TitleWindow& w = GetParam();
    clearTable();
    TitleListForm* f = openWindow();
    EXPECT_EQ(f->objectName(), QLatin1String(w.name));
    EXPECT_EQ(f->windowTitle(), w.caption);
    EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("lbl_Caption"))->text(), w.heading);
    // Only the heading row is left: row 0 holds the captions and the first record goes into row 1.
    EXPECT_EQ(f->Grid->rows(), 1);
    EXPECT_EQ(f->Grid->textMatrix(0, 0), w.keyCaption);
    EXPECT_EQ(f->Grid->textMatrix(0, 1), w.titleCaption);
    // Width 0 hides a column while its cells stay readable; of the first three columns the user
    // sees just the title.
    EXPECT_EQ(f->Grid->colWidth(0), 0);
    EXPECT_EQ(f->Grid->colWidth(2), 0);
    EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 0/0"));
    EXPECT_FALSE(f->cmd_Edit->isEnabled());
    EXPECT_FALSE(f->cmd_Delete->isEnabled());
    ASSERT_TRUE(f->cmd_New->isEnabled());

    // The one button does both jobs: in browse mode it starts a record, while entering or editing
    // it saves. The clicks in these tests therefore come in pairs.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    // The record being entered is already counted: none stored plus this one gives 1/1.
    EXPECT_EQ(status(*f), QStringLiteral("New Record:1/1"));
    EXPECT_EQ(QApplication::focusWidget(), testsupport::field<QLineEdit>(f, "txt_Name"));
    EXPECT_FALSE(testsupport::field<QCheckBox>(f, "chk_discontinue")
                     ->isEnabled()); // shown only, also while entering
    // Three blanks trim to nothing, so they count as an empty title.
    type(testsupport::field<QLineEdit>(f, "txt_Name"), QStringLiteral("   "));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), w.empty);
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Save Validation"));
    // A refused save leaves the window in entry, so the clerk can correct the text and click
    // again.
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);

    // Blanks trimmed, every kind of line break removed, quotes kept as typed.
    type(testsupport::field<QLineEdit>(f, "txt_Name"),
         QStringLiteral("  O'Neil\r\nNorth\n 'East'\r "));
    type(testsupport::field<QLineEdit>(f, "txt_Remarks"), QStringLiteral(" Day's\r\nend "));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse);
    db::RecordSet r = conn().query(
        QStringLiteral("SELECT %1, Remarks, Discontinue FROM %2").arg(w.title, w.table));
    ASSERT_EQ(r.recordCount(), 1);
    // A break goes without a blank in its place, so "O'Neil\r\nNorth" closes up to "O'NeilNorth";
    // the blank before 'East' was typed after the line feed and stays.
    EXPECT_EQ(r.text(w.title), QStringLiteral("O'NeilNorth 'East'"));
    EXPECT_EQ(r.text(QStringLiteral("Remarks")), QStringLiteral("Day'send"));
    // The flag's box is disabled during entry, so a new record starts as not discontinued.
    EXPECT_EQ(r.integer(QStringLiteral("Discontinue")), 0);
    EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 1/1"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Name")->text(),
              QStringLiteral("O'NeilNorth 'East'"));
    EXPECT_EQ(f->Grid->row(), 1);

    // The trimmed title in another letter case is a repeat.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    type(testsupport::field<QLineEdit>(f, "txt_Name"), QStringLiteral(" o'neilnorth 'EAST' "));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), w.repeated);
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Repetation Discouraged"));
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    // The refused repeat has written nothing; the count is taken with the spelling stored first.
    EXPECT_EQ(count(QStringLiteral("O'NeilNorth 'East'")), 1);
    // The window is still in entry after the refusal, so a new title and one click are enough to
    // save.
    type(testsupport::field<QLineEdit>(f, "txt_Name"), QStringLiteral("South"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 2/2"));
    EXPECT_EQ(f->Grid->textMatrix(f->Grid->row(), 1), QStringLiteral("South"));
    // No Yes was queued in this test, so a question asked on the way would be counted here.
    EXPECT_EQ(messages().unansweredQuestions(), 0);
    f->close();
}

TEST_P(TitleLists, UpdatesWriteTheFlagAsShownAndDeletesShowANeighbour) {
    clearTable();
    // The keys must rise in the order written, as the list order, the opening record and the
    // neighbours below depend on it. The flags cover the three cases: 1, Null and 0.
    const qint64 a = add(QStringLiteral("Alpha"), 1);
    const qint64 b = add(QStringLiteral("Beta"), QVariant(QMetaType(QMetaType::Int)));
    const qint64 c = add(QStringLiteral("Gamma"), 0);
    const qint64 d = add(QStringLiteral("Delta"), 0);
    TitleListForm* f = openWindow();
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Name")->text(),
              QStringLiteral("Delta")); // the highest key
    EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 4/4"));
    EXPECT_EQ(f->Grid->textMatrix(1, 1), QStringLiteral("Alpha")); // listed by key
    // Four records under the heading row put the last one, Delta, in row 4.
    EXPECT_EQ(f->Grid->row(), 4);

    // Another record's title, trimmed and in another case, is refused; the own title is not.
    messages().answerYes();
    // Edit() asks before it opens the record, so the Yes has to be queued ahead of the call.
    f->Edit();
    EXPECT_FALSE(testsupport::field<QCheckBox>(f, "chk_discontinue")->isEnabled());
    type(testsupport::field<QLineEdit>(f, "txt_Name"), QStringLiteral(" alpha "));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), GetParam().repeated);
    EXPECT_EQ(f->FormMode(), DataForm::ModeEdit);
    // Differs from the stored "Delta" only in case and blanks: the repeat check must leave out the
    // record being edited, or a title's letter case could never be corrected.
    type(testsupport::field<QLineEdit>(f, "txt_Name"), QStringLiteral(" delta "));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
    EXPECT_EQ(count(QStringLiteral("delta")), 1);

    // An update writes the flag back as shown: Null becomes 0, a discontinued record stays so.
    for (const qint64 key : {b, a}) {
        // setCurrentCell counts the records from 0, without the heading row that row() and
        // textMatrix() count: Alpha is 0 here but row 1 there, Beta is 1 here but row 2 there.
        f->Grid->setCurrentCell(static_cast<int>(key == b ? 1 : 0), 1);
        ASSERT_EQ(f->navigation().currentKey, key);
        messages().answerYes();
        f->Edit();
        // Saved with nothing typed, so a change in the stored flag can come only from the save
        // itself.
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
    }
    EXPECT_EQ(discontinueOf(b).toInt(), 0);
    // Needed beside the check above, because toInt() gives 0 for a Null too.
    EXPECT_FALSE(discontinueOf(b).isNull());
    EXPECT_EQ(discontinueOf(a).toInt(), 1);
    // Alpha was the last record of the loop and is still the one shown.
    EXPECT_TRUE(testsupport::field<QCheckBox>(f, "chk_discontinue")->isChecked());

    // A middle record's delete shows the previous one, the lowest's the next, the last's none.
    const struct {
        // Each step works on what the step before left. From Alpha, Beta, Gamma, Delta: without
        // Beta, Alpha is shown; without Alpha, the lowest, Gamma; without Delta, Gamma again; then
        // nothing.
        qint64 deleted;
        QString shownAfter;
    } deletes[] = {{b, QStringLiteral("Alpha")},
                   {a, QStringLiteral("Gamma")},
                   {d, QStringLiteral("Gamma")},
                   {c, QString()}};
    for (const auto& step : deletes) {
        f->ShowKey(step.deleted);
        messages().answerYes();
        f->Delete();
        // Null can only mean a missing row here: Beta's Null was overwritten with 0 by the update
        // above, and the others never held one.
        EXPECT_TRUE(discontinueOf(step.deleted).isNull()) << step.deleted; // gone
        // After the last delete the expected text is a null QString, which compares equal to the
        // empty box.
        EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Name")->text(), step.shownAfter);
    }
    EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 0/0"));
    EXPECT_EQ(f->Grid->rows(), 1);
    EXPECT_FALSE(f->cmd_Edit->isEnabled());
    EXPECT_FALSE(f->cmd_Delete->isEnabled());
    EXPECT_EQ(messages().unansweredQuestions(), 0);
    f->close();
}

// Runs each TitleLists test once for each window. The captions differ in small ways that must be
// kept, such as "id" against "ID" for the key. The closing lambda names the runs after the window,
// which works because such names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    RegionsAndShifts, TitleLists,
    ::testing::Values(TitleWindow{"frm_RegionInfo", [] { return new frm_RegionInfo(); },
                                  QStringLiteral("gen_RegionInfo"), QStringLiteral("RegionID"),
                                  QStringLiteral("RegionTitle"),
                                  QStringLiteral("Regions Information"),
                                  QStringLiteral("Region Information"), QStringLiteral("id"),
                                  QStringLiteral("Region Title"),
                                  QStringLiteral(" Please Enter The Region Title "),
                                  QStringLiteral("Region Title Already Exists")},
                      TitleWindow{"frm_ShiftInfo", [] { return new frm_ShiftInfo(); },
                                  QStringLiteral("gen_ShiftInfo"), QStringLiteral("ShiftID"),
                                  QStringLiteral("ShiftTitle"), QStringLiteral("Shift Information"),
                                  QStringLiteral("Shift Information"), QStringLiteral("ID"),
                                  QStringLiteral("Shift Title"),
                                  QStringLiteral(" Please Enter The Shift Title "),
                                  QStringLiteral("Shift Title Already Exists")}),
    [](const ::testing::TestParamInfo<TitleWindow>& info) { return std::string(info.param.name); });

using TitleGuards = geographytest::GeographyTest;

// The shift is put into each document table in turn, and the delete must be refused with that
// table's own message. Once no document holds it, the same delete goes through.
TEST_F(TitleGuards, AShiftThatADocumentRecordsIsKept) {
    const qint64 shift = insert(QStringLiteral("INSERT INTO gen_ShiftInfo (ShiftTitle, Remarks, "
                                               "Discontinue) VALUES ('Morning', '', 0)"),
                                {}, QStringLiteral("ShiftID"));
    auto* f = open<frm_ShiftInfo>();
    // Every table that stores a shift, refused through its rule of the delete guard.
    const struct {
        const char* table;
        const char* message;
    } uses[] = {
        {"data_ReceiptsInfo", "This Shift is Used in Receipt Book Vouchers..."},
        {"data_PatientAdmitInfo", "This Shift is Used in Patient Admission Information..."},
        {"data_PatientTreatmentInfo", "This Shift is Used in Treatment Vouchers..."},
        {"data_PatientFollowupInfo", "This Shift is Used in Follow Up Vouchers..."},
        {"data_PatientTestsInfo", "This Shift is Used in Lab Test Vouchers..."},
        {"data_Panelinfo", "This Shift is Used in Panel Bills Information..."},
        {"data_PatientBirthInfo", "This Shift is Used in Patient Birth Information..."},
        {"data_PatientDeathInfo", "This Shift is Used in Patient Death Information..."},
    };
    for (const auto& use : uses) {
        const QString table = QLatin1String(use.table);
        // The row is taken out again at the end of the pass, so one table at a time holds the
        // shift and the message can come only from its rule.
        owner().execute(QStringLiteral("INSERT INTO %1 (ShiftID) VALUES (?)").arg(table), {shift});
        messages().clear();
        f->Delete();
        // The whole list is compared: the refusal is the only message, with no confirmation asked
        // before it. The guard puts a line break ahead of the rule's text.
        EXPECT_EQ(messages().texts(),
                  QStringList{QStringLiteral("\r\n") + QLatin1String(use.message)})
            << use.table;
        EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
        owner().execute(QStringLiteral("DELETE FROM %1").arg(table));
    }
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM gen_ShiftInfo")).toInt(), 1);
    // With the documents gone the delete asks for confirmation, which the queued Yes answers.
    messages().answerYes();
    f->Delete();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM gen_ShiftInfo")).toInt(), 0);
    f->close();
}

TEST_F(TitleGuards, ARegionThatAnAreaNamesIsKeptWhateverTheRules) {
    // The delivered region "General" holds the delivered area; no rule of the guard names areas.
    auto* f = open<frm_RegionInfo>();
    ASSERT_EQ(testsupport::field<QLineEdit>(f, "txt_Name")->text(), QStringLiteral("General"));
    f->Delete();
    // No line break leads this text: it comes from the window's own check on areas, not from a
    // rule of the guard.
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral("This Region is Used in Area Information...")});
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Delete Confirmation"));
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);

    // A rule of the guard is asked first and refuses with its own message.
    owner().execute(QStringLiteral(
        "INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, ForeignKey, "
        "ErrorMessage) VALUES ('GEN_REGIONINFO', 'REGIONID', 'gen_AreaInfo', 'RegionID', "
        "'This Region is Used in Areas...')"));
    messages().clear();
    f->Delete();
    // The rule was written with its table and key in capitals and still applies, so the names are
    // matched whatever their case. The single message shows that the window's own check was not
    // reached.
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral("\r\nThis Region is Used in Areas...")});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM gen_RegionInfo")).toInt(), 1);
    EXPECT_EQ(messages().unansweredQuestions(), 0);
    f->close();
}

// Another workstation saves a region while this one saves its own (its row committed inside
// this save, after this window's insert).
class RegionsBesideAnotherWorkstation : public frm_RegionInfo {
public:
    // Borrowed from the test, which must set it before the save: on PostgreSQL the hook below
    // writes through it.
    db::Connection* other = nullptr;

protected:
    // Runs within the save, once this window's row is in. The other row so gets the higher key,
    // and a window that looked up its new record as the highest key would show "Theirs".
    void afterWrite(db::Connection& c, qint64, bool adding) override {
        if (!adding)
            return;
        // SQLite lets one workstation write at a time: there the other's row is written in this
        // transaction's place; PostgreSQL takes it on the other connection at once.
        db::Connection& writer = testsupport::usingPostgres() ? *other : c;
        writer.execute(QStringLiteral("INSERT INTO gen_RegionInfo (RegionTitle, Remarks, "
                                      "Discontinue) VALUES ('Theirs', '', 0)"));
    }
};

TEST_F(TitleGuards, EachWorkstationShowsTheRegionItSaved) {
    db::Connection second;
    ASSERT_TRUE(second.open(conn().settings())) << second.lastError().toStdString();
    testsupport::logOnElsewhere(second);
    auto* mine = open<RegionsBesideAnotherWorkstation>();
    // Set before the second click, the one that saves and calls the hook.
    mine->other = &second;
    QTest::mouseClick(mine->cmd_New, Qt::LeftButton);
    type(testsupport::field<QLineEdit>(mine, "txt_Name"), QStringLiteral("Mine"));
    QTest::mouseClick(mine->cmd_New, Qt::LeftButton);
    // Makes sure that the hook did write the other row; without it the checks below would prove
    // nothing.
    ASSERT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM gen_RegionInfo WHERE RegionTitle = 'Theirs'"))
            .toInt(),
        1);
    EXPECT_EQ(testsupport::field<QLineEdit>(mine, "txt_Name")->text(), QStringLiteral("Mine"));
    // By key the regions are the delivered one, "Mine" and "Theirs": the window stands on the
    // second of three.
    EXPECT_EQ(status(*mine), QStringLiteral("Record(s) : 2/3"));
    EXPECT_EQ(mine->Grid->textMatrix(mine->Grid->row(), 1), QStringLiteral("Mine"));

    // The other workstation's window, on its own connection, shows its own save the same way.
    db::gConnection = &second;
    auto* theirs = open<frm_RegionInfo>();
    QTest::mouseClick(theirs->cmd_New, Qt::LeftButton);
    type(testsupport::field<QLineEdit>(theirs, "txt_Name"), QStringLiteral("Their Second"));
    QTest::mouseClick(theirs->cmd_New, Qt::LeftButton);
    EXPECT_EQ(testsupport::field<QLineEdit>(theirs, "txt_Name")->text(),
              QStringLiteral("Their Second"));
    // Their new region is the fourth and has the highest key.
    EXPECT_EQ(status(*theirs), QStringLiteral("Record(s) : 4/4"));
    theirs->close();
    // Put back before the test ends, as the global would otherwise point at a local connection
    // that no longer exists.
    db::gConnection = &conn();
    // The save in the other window has not moved this one from its record.
    EXPECT_EQ(testsupport::field<QLineEdit>(mine, "txt_Name")->text(), QStringLiteral("Mine"));
    mine->close();
    second.close();
}

} // namespace
