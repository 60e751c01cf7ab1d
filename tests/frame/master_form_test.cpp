// The master data window pattern, proved with a small regions window driven offscreen through
// its whole cycle: load, New, refused and duplicate saves, Save, Edit, Update, Cancel, the delete
// guard, Delete, navigation and the close refusal.
#include "TestDatabase.h"

#include "frame/MasterDataForm.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Make.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

namespace {

class RegionsForm : public MasterDataForm {
public:
    explicit RegionsForm(const QString& menuKey = {}) : MasterDataForm(options(menuKey), nullptr) {
        auto* form = new QFormLayout(fieldsFrame());
        txt_Title = ui::make<QLineEdit>(fieldsFrame(), "txt_Title");
        chk_discontinue = ui::make<QCheckBox>(fieldsFrame(), "chk_discontinue", QStringLiteral("Discontinue"));
        form->addRow(QStringLiteral("Region Title"), txt_Title);
        form->addRow(QString(), chk_discontinue);
        setFields({{QStringLiteral("RegionTitle"), txt_Title, frame::FieldKind::CleanText,
                    QStringLiteral(" Please Enter The Region Title "), QStringLiteral("Region Title Already Exists")},
                   {QStringLiteral("Discontinue"), chk_discontinue, frame::FieldKind::Flag}});
    }
    QLineEdit* txt_Title;
    QCheckBox* chk_discontinue;
    // A region another workstation saves while this one saves (inside its transaction).
    QString otherSaves;

protected:
    void afterInsert(db::Connection& c, qint64) override {
        if (!otherSaves.isEmpty())
            c.execute(QStringLiteral("INSERT INTO gen_RegionInfo (RegionTitle) VALUES (?)"), {otherSaves});
    }
    static Options options(const QString& menuKey) {
        Options o;
        o.tableName = QStringLiteral("gen_RegionInfo");
        o.keyColumn = QStringLiteral("RegionID");
        o.menuKey = menuKey;
        o.navigationButtons = true;
        o.list = {{QStringLiteral("RegionID"), QStringLiteral("ID")},
                  {QStringLiteral("RegionTitle"), QStringLiteral("Region Title"), 4000}};
        return o;
    }
};

// Areas shown one region at a time: the region chosen in the parent filter is the region a new
// area gets.
class AreasForm : public MasterDataForm {
public:
    AreasForm() : MasterDataForm(options(), nullptr) {
        auto* form = new QFormLayout(fieldsFrame());
        dbc_Region = ui::make<ui::DataCombo>(fieldsFrame(), "dbc_Region");
        txt_Title = ui::make<QLineEdit>(fieldsFrame(), "txt_Title");
        form->addRow(QStringLiteral("Region"), dbc_Region);
        form->addRow(QStringLiteral("Area Title"), txt_Title);
        setFields({{QStringLiteral("AreaTitle"), txt_Title, frame::FieldKind::CleanText,
                    QStringLiteral(" Please Enter The Area Title ")},
                   {QStringLiteral("RegionID"), dbc_Region, frame::FieldKind::Lookup,
                    QStringLiteral("Please Select a Region"), QString(), QStringLiteral("Save Validation"), false,
                    false, true}});
        setParentFilter(dbc_Region);
    }
    ui::DataCombo* dbc_Region;
    QLineEdit* txt_Title;

protected:
    void fillCombos() override {
        dbc_Region->fill(db::current(), QStringLiteral("SELECT RegionID, RegionTitle FROM gen_RegionInfo ORDER BY RegionTitle"),
                         {}, QStringLiteral("RegionTitle"), QStringLiteral("RegionID"));
        if (dbc_Region->count() > 0)
            dbc_Region->setCurrentIndex(0);
    }
    static Options options() {
        Options o;
        o.tableName = QStringLiteral("gen_AreaInfo");
        o.keyColumn = QStringLiteral("AreaID");
        o.parentColumn = QStringLiteral("RegionID");
        o.cancelReloadsCombos = true;
        o.list = {{QStringLiteral("AreaID"), QStringLiteral("ID")},
                  {QStringLiteral("AreaTitle"), QStringLiteral("Area Title"), 4000}};
        return o;
    }
};

class MasterForm : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        conn().execute(QStringLiteral("DELETE FROM gen_AreaInfo"));
        conn().execute(QStringLiteral("DELETE FROM gen_RegionInfo"));
    }
    QString status(const MasterDataForm& f) { return f.stb_Message->currentMessage(); }
    int regions(const QString& title) {
        return conn()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM gen_RegionInfo WHERE RegionTitle = ?"), {title})
            .toInt();
    }
    void type(RegionsForm& f, const QString& text) {
        f.txt_Title->selectAll();
        f.txt_Title->clear();
        QTest::keyClicks(f.txt_Title, text);
    }
};

TEST_F(MasterForm, FullCycleOnAnEmptyTable) {
    RegionsForm f;
    f.show();
    QTest::qWaitForWindowExposed(&f);
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 0/0"));
    EXPECT_FALSE(f.cmd_Edit->isEnabled());
    EXPECT_FALSE(f.cmd_Delete->isEnabled());
    EXPECT_FALSE(f.cmd_Next->isEnabled());
    f.Edit();
    EXPECT_EQ(messages().lastText(), QStringLiteral("Please Select The Proper Record."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Out of Bound"));

    // New, then a refused save: message, focus on the field, nothing written, mode kept.
    QTest::mouseClick(f.cmd_New, Qt::LeftButton);
    EXPECT_EQ(f.FormMode(), MasterDataForm::ModeNew);
    EXPECT_EQ(status(f), QStringLiteral("New Record:1/1"));
    EXPECT_EQ(f.cmd_New->text(), QStringLiteral("&Save"));
    EXPECT_EQ(f.cmd_Close->text(), QStringLiteral("&Cancel"));
    EXPECT_FALSE(f.grd_List->isEnabled());
    QTest::mouseClick(f.cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral(" Please Enter The Region Title "));
    EXPECT_EQ(QApplication::focusWidget(), f.txt_Title);
    EXPECT_EQ(f.FormMode(), MasterDataForm::ModeNew);

    // Closing while entering is refused.
    f.close();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(messages().lastText(), QStringLiteral("Current Entry Must be Save or Cancel ? "));

    type(f, QStringLiteral("  North  "));
    QTest::mouseClick(f.cmd_New, Qt::LeftButton);
    EXPECT_EQ(f.FormMode(), MasterDataForm::ModeBrowse);
    EXPECT_EQ(regions(QStringLiteral("North")), 1);
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 1/1"));
    EXPECT_EQ(f.grd_List->rows(), 2);
    EXPECT_EQ(f.txt_Title->text(), QStringLiteral("North"));
    EXPECT_FALSE(f.txt_Title->isEnabled());

    // A title differing only by case and blanks is a duplicate.
    QTest::mouseClick(f.cmd_New, Qt::LeftButton);
    type(f, QStringLiteral(" north"));
    QTest::mouseClick(f.cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Region Title Already Exists"));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Repetation Discouraged"));
    EXPECT_EQ(f.FormMode(), MasterDataForm::ModeNew);
    type(f, QStringLiteral("South"));
    QTest::mouseClick(f.cmd_New, Qt::LeftButton);
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 2/2"));
    EXPECT_EQ(messages().unansweredQuestions(), 0);
}

TEST_F(MasterForm, EditUpdateCancelDeleteAndNavigation) {
    for (const char* t : {"East", "North", "South"})
        conn().execute(QStringLiteral("INSERT INTO gen_RegionInfo (RegionTitle) VALUES (?)"),
                       {QString::fromLatin1(t)});
    RegionsForm f;
    f.show();
    QTest::qWaitForWindowExposed(&f);
    EXPECT_EQ(f.txt_Title->text(), QStringLiteral("South")); // the highest key first
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 3/3"));

    // Update without changing the title is no duplicate; a changed title is written.
    messages().answerYes();
    f.Edit();
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Edit Confirmation"));
    EXPECT_EQ(f.FormMode(), MasterDataForm::ModeEdit);
    EXPECT_EQ(f.cmd_New->text(), QStringLiteral("&Update"));
    QTest::mouseClick(f.cmd_New, Qt::LeftButton);
    EXPECT_EQ(f.FormMode(), MasterDataForm::ModeBrowse);
    messages().answerYes();
    f.Edit();
    type(f, QStringLiteral("South Zone"));
    QTest::mouseClick(f.cmd_New, Qt::LeftButton);
    EXPECT_EQ(regions(QStringLiteral("South Zone")), 1);
    EXPECT_EQ(regions(QStringLiteral("South")), 0);

    // Cancel after Edit shows the highest key, and a No keeps the edit going.
    f.MoveFirst();
    EXPECT_EQ(f.txt_Title->text(), QStringLiteral("East"));
    messages().answerYes();
    f.Edit();
    type(f, QStringLiteral("changed"));
    messages().answerNo();
    f.Close();
    EXPECT_EQ(f.FormMode(), MasterDataForm::ModeEdit);
    messages().answerYes();
    f.Close();
    EXPECT_EQ(f.FormMode(), MasterDataForm::ModeBrowse);
    EXPECT_EQ(f.txt_Title->text(), QStringLiteral("South Zone"));
    EXPECT_EQ(regions(QStringLiteral("East")), 1);

    // The delete guard refuses while an area uses the region.
    const qint64 north = conn().scalar(QStringLiteral("SELECT RegionID FROM gen_RegionInfo WHERE RegionTitle = 'North'")).toLongLong();
    conn().execute(QStringLiteral("INSERT INTO gen_AreaInfo (AreaTitle, RegionID) VALUES ('Town', ?)"), {north});
    conn().execute(QStringLiteral("INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, "
                                  "ForeignKey, ErrorMessage) VALUES ('gen_RegionInfo', 'RegionID', "
                                  "'gen_AreaInfo', 'RegionID', 'This Region is Used in Area Information...')"));
    f.ShowKey(north);
    EXPECT_EQ(f.txt_Title->text(), QStringLiteral("North"));
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 2/3"));
    f.Delete();
    EXPECT_TRUE(messages().lastText().contains(QStringLiteral("This Region is Used in Area Information...")));
    EXPECT_EQ(regions(QStringLiteral("North")), 1);

    // A confirmed delete of the lowest record shows the next one; No keeps the record.
    f.MoveFirst();
    messages().answerNo();
    f.Delete();
    EXPECT_EQ(messages().messages().last().defaultAnswer, ui::MessageAnswer::No);
    EXPECT_EQ(regions(QStringLiteral("East")), 1);
    messages().answerYes();
    f.Delete();
    EXPECT_EQ(regions(QStringLiteral("East")), 0);
    EXPECT_EQ(f.txt_Title->text(), QStringLiteral("North"));
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 1/2"));

    f.MovePrevious();
    EXPECT_EQ(messages().lastText(), QStringLiteral("You are at the First Record..."));
    f.MoveLast();
    EXPECT_EQ(f.txt_Title->text(), QStringLiteral("South Zone"));
    // A grid click shows that row's record.
    f.grd_List->setCurrentCell(0, 1);
    EXPECT_EQ(f.txt_Title->text(), QStringLiteral("North"));
    EXPECT_EQ(messages().unansweredQuestions(), 0);
}

TEST_F(MasterForm, RightsWithoutAddNewDisableNewEvenOnAnEmptyTable) {
    RegionsForm f(QStringLiteral("mnuRegionInfo"));
    f.show();
    QTest::qWaitForWindowExposed(&f);
    EXPECT_EQ(f.rightsText(), QStringLiteral("NOTHING")); // nobody is logged in
    EXPECT_FALSE(f.cmd_New->isEnabled());
    EXPECT_TRUE(f.cmd_Close->isEnabled());
}

// With several workstations: a save shows the record it wrote, not a newer one of another
// workstation; an update of a record another workstation deleted writes nothing and says so.
TEST_F(MasterForm, SaveShowsItsOwnRecordAndUpdateOfADeletedRecordWritesNothing) {
    RegionsForm f;
    f.show();
    QTest::qWaitForWindowExposed(&f);
    f.otherSaves = QStringLiteral("Theirs");
    QTest::mouseClick(f.cmd_New, Qt::LeftButton);
    type(f, QStringLiteral("Mine"));
    QTest::mouseClick(f.cmd_New, Qt::LeftButton);
    EXPECT_EQ(regions(QStringLiteral("Theirs")), 1);
    EXPECT_EQ(f.txt_Title->text(), QStringLiteral("Mine"));
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 1/2"));
    EXPECT_EQ(f.grd_List->textMatrix(f.grd_List->row(), 1), QStringLiteral("Mine"));

    messages().answerYes();
    f.Edit();
    conn().execute(QStringLiteral("DELETE FROM gen_RegionInfo WHERE RegionTitle = 'Mine'"));
    type(f, QStringLiteral("Changed"));
    QTest::mouseClick(f.cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("This Record No Longer Exists."));
    EXPECT_EQ(regions(QStringLiteral("Changed")), 0);
    EXPECT_EQ(f.FormMode(), MasterDataForm::ModeBrowse);
    EXPECT_EQ(f.txt_Title->text(), QStringLiteral("Theirs"));
}

// A parent filter: the records of the parent chosen, a new record in that parent whatever New
// clears, another parent picked shows its own records, and Cancel reads the parents again and
// starts from the first.
TEST_F(MasterForm, AParentFilterDecidesTheRecordsAndTheParentOfANewOne) {
    const auto region = [&](const char* title) {
        return conn().insertReturningId(QStringLiteral("INSERT INTO gen_RegionInfo (RegionTitle) VALUES (?)"),
                                        {QString::fromLatin1(title)}, QStringLiteral("RegionID"));
    };
    const qint64 east = region("East");
    const qint64 west = region("West");
    for (const auto& [title, parent] : {std::pair{"Town", east}, std::pair{"Port", west}})
        conn().execute(QStringLiteral("INSERT INTO gen_AreaInfo (AreaTitle, RegionID) VALUES (?, ?)"),
                       {QString::fromLatin1(title), parent});
    AreasForm f;
    f.show();
    QTest::qWaitForWindowExposed(&f);
    EXPECT_EQ(f.dbc_Region->currentText(), QStringLiteral("East"));
    EXPECT_EQ(f.txt_Title->text(), QStringLiteral("Town"));
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 1/1"));

    QTest::mouseClick(f.cmd_New, Qt::LeftButton);
    EXPECT_EQ(f.dbc_Region->currentText(), QStringLiteral("East"));
    EXPECT_FALSE(f.dbc_Region->isEnabled());
    f.txt_Title->setText(QStringLiteral("Hill"));
    QTest::mouseClick(f.cmd_New, Qt::LeftButton);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT RegionID FROM gen_AreaInfo WHERE AreaTitle = 'Hill'")).toLongLong(),
              east);
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 2/2"));
    EXPECT_EQ(f.grd_List->rows(), 3);

    f.dbc_Region->setCurrentIndex(f.dbc_Region->findText(QStringLiteral("West")));
    EXPECT_EQ(f.txt_Title->text(), QStringLiteral("Port"));
    EXPECT_EQ(f.grd_List->rows(), 2);

    region("Central");
    QTest::mouseClick(f.cmd_New, Qt::LeftButton);
    messages().answerYes();
    f.Close();
    EXPECT_EQ(f.dbc_Region->count(), 3);
    EXPECT_EQ(f.dbc_Region->currentText(), QStringLiteral("Central"));
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 0/0"));
    EXPECT_EQ(QApplication::focusWidget(), f.dbc_Region);
}

} // namespace
