// The master data window pattern, proved with a small regions window driven offscreen through
// its whole cycle: load, New, refused and duplicate saves, Save, Edit, Update, Cancel, the delete
// guard, Delete, navigation and the close refusal.
#include "Keyboard.h"
#include "Readability.h"
#include "TestDatabase.h"
#include "WindowDriving.h"

#include "frame/MasterDataForm.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Make.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <functional>

namespace {

class RegionsForm : public MasterDataForm {
public:
    explicit RegionsForm(const QString& menuKey = {},
                         const std::function<void(Options&)>& adjust = {})
        : MasterDataForm(options(menuKey, adjust), nullptr) {
        txt_Title = ui::make<QLineEdit>(this, "txt_Title");
        chk_discontinue =
            ui::make<QCheckBox>(this, "chk_discontinue", QStringLiteral("Discontinue"));
        // A list that is never typed into, shown only.
        cbo_Zone = ui::make<QComboBox>(this, "cbo_Zone");
        cbo_Zone->addItems({QStringLiteral("Northern Zone"), QStringLiteral("Southern Zone")});
        cbo_Zone->setEnabled(false);
        describe({.rows = {{{"Region Title", txt_Title}},
                           {{"Zone", cbo_Zone}},
                           {{"", chk_discontinue}}}});
        setFields({{QStringLiteral("RegionTitle"), txt_Title, frame::FieldKind::CleanText,
                    QStringLiteral(" Please Enter The Region Title "),
                    QStringLiteral("Region Title Already Exists")},
                   {QStringLiteral("Discontinue"), chk_discontinue, frame::FieldKind::Flag}});
    }
    QLineEdit* txt_Title;
    QCheckBox* chk_discontinue;
    QComboBox* cbo_Zone;
    // A region another workstation saves while this one saves (inside its transaction).
    QString otherSaves;

protected:
    void afterWrite(db::Connection& c, qint64, bool adding) override {
        if (adding && !otherSaves.isEmpty())
            c.execute(QStringLiteral("INSERT INTO gen_RegionInfo (RegionTitle) VALUES (?)"),
                      {otherSaves});
    }
    static Options options(const QString& menuKey, const std::function<void(Options&)>& adjust) {
        Options o;
        o.tableName = QStringLiteral("gen_RegionInfo");
        o.keyColumn = QStringLiteral("RegionID");
        o.menuKey = menuKey;
        o.navigationButtons = true;
        o.master.list = {{QStringLiteral("RegionID"), QStringLiteral("ID")},
                         {QStringLiteral("RegionTitle"), QStringLiteral("Region Title"), 4000}};
        if (adjust)
            adjust(o);
        return o;
    }
};

// Areas shown one region at a time: the region chosen in the parent filter is the region a new
// area gets.
class AreasForm : public MasterDataForm {
public:
    AreasForm() : MasterDataForm(options(), nullptr) {
        dbc_Region = ui::make<ui::DataCombo>(this, "dbc_Region");
        txt_Title = ui::make<QLineEdit>(this, "txt_Title");
        describe({.rows = {{{"Region", dbc_Region}}, {{"Area Title", txt_Title}}}});
        setFields({{QStringLiteral("AreaTitle"), txt_Title, frame::FieldKind::CleanText,
                    QStringLiteral(" Please Enter The Area Title ")},
                   frame::Field::parentOf(QStringLiteral("RegionID"), dbc_Region,
                                          QStringLiteral("Please Select a Region"))});
        setParentFilter(dbc_Region);
    }
    ui::DataCombo* dbc_Region;
    QLineEdit* txt_Title;

protected:
    void fillCombos() override {
        dbc_Region->fill(
            db::current(),
            QStringLiteral("SELECT RegionID, RegionTitle FROM gen_RegionInfo ORDER BY RegionTitle"),
            {}, QStringLiteral("RegionTitle"), QStringLiteral("RegionID"));
        if (dbc_Region->count() > 0)
            dbc_Region->setCurrentIndex(0);
    }
    static Options options() {
        Options o;
        o.tableName = QStringLiteral("gen_AreaInfo");
        o.keyColumn = QStringLiteral("AreaID");
        o.master.parentColumn = QStringLiteral("RegionID");
        o.cancelReloadsCombos = true;
        o.master.list = {{QStringLiteral("AreaID"), QStringLiteral("ID")},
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
            .scalar(QStringLiteral("SELECT COUNT(*) FROM gen_RegionInfo WHERE RegionTitle = ?"),
                    {title})
            .toInt();
    }
    void type(RegionsForm& f, const QString& text) {
        f.txt_Title->selectAll();
        f.txt_Title->clear();
        testsupport::keyClicks(f.txt_Title, text);
    }
};

TEST_F(MasterForm, FullCycleOnAnEmptyTable) {
    RegionsForm f;
    f.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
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
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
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
    const qint64 north = conn()
                             .scalar(QStringLiteral(
                                 "SELECT RegionID FROM gen_RegionInfo WHERE RegionTitle = 'North'"))
                             .toLongLong();
    conn().execute(
        QStringLiteral("INSERT INTO gen_AreaInfo (AreaTitle, RegionID) VALUES ('Town', ?)"),
        {north});
    conn().execute(QStringLiteral(
        "INSERT INTO TableRelationships (TableName, PrimaryKey, ForeignTableName, "
        "ForeignKey, ErrorMessage) VALUES ('gen_RegionInfo', 'RegionID', "
        "'gen_AreaInfo', 'RegionID', 'This Region is Used in Area Information...')"));
    f.ShowKey(north);
    EXPECT_EQ(f.txt_Title->text(), QStringLiteral("North"));
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 2/3"));
    f.Delete();
    EXPECT_TRUE(messages().lastText().contains(
        QStringLiteral("This Region is Used in Area Information...")));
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

// A real message box takes the activation and gives it back after the window's check has
// moved the focus; the activation that returns from the box leaves the focus on the field the
// message named, so typing goes on there and a space does not press Save again.
TEST_F(MasterForm, FocusAfterARefusalStaysOnTheNamedField) {
    conn().execute(QStringLiteral("INSERT INTO gen_RegionInfo (RegionTitle) VALUES ('North')"));
    messages().setTakesActivation(true);
    RegionsForm f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    const auto settle = [&f] {
        EXPECT_TRUE(QTest::qWaitFor([&f] { return f.isActiveWindow(); }, 2000));
        testsupport::runPendingEvents();
    };
    struct Case {
        const char* typed; // nullptr: Edit, confirmed
        QString message;
    };
    const Case cases[] = {
        {"", QStringLiteral(" Please Enter The Region Title ")},
        {" north", QStringLiteral("Region Title Already Exists")},
        {nullptr, QStringLiteral("Are you sure you want to Edit this Record...")},
    };
    for (const Case& c : cases) {
        if (c.typed) {
            QTest::mouseClick(f.cmd_New, Qt::LeftButton);
            type(f, QString::fromLatin1(c.typed));
            QTest::mouseClick(f.cmd_New, Qt::LeftButton);
        } else {
            messages().answerYes();
            QTest::mouseClick(f.cmd_Edit, Qt::LeftButton);
        }
        settle();
        EXPECT_EQ(messages().lastText(), c.message);
        EXPECT_EQ(QApplication::focusWidget(), f.txt_Title) << c.message.toStdString();
        const auto shown = messages().messages().size();
        testsupport::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f,
                              Qt::Key_Space);
        EXPECT_EQ(messages().messages().size(), shown) << "a space after the box pressed a button";
        messages().answerYes();
        f.Close();
        settle();
        ASSERT_EQ(f.FormMode(), MasterDataForm::ModeBrowse);
    }
    // The user's own return to the window still puts the focus on New.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    f.activateWindow();
    settle();
    EXPECT_EQ(QApplication::focusWidget(), f.cmd_New);
    EXPECT_EQ(regions(QStringLiteral("North")), 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM gen_RegionInfo")).toInt(), 1);
}

// Browsing, the fields take no typing yet read as clearly as while entering: dark text on a
// light base, not the style's grey on grey.
TEST_F(MasterForm, FieldsReadClearlyWhileBrowsing) {
    conn().execute(QStringLiteral(
        "INSERT INTO gen_RegionInfo (RegionTitle, Discontinue) VALUES ('North West', 1)"));
    RegionsForm f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_EQ(f.FormMode(), MasterDataForm::ModeBrowse);
    for (QWidget* field :
         std::initializer_list<QWidget*>{f.txt_Title, f.chk_discontinue, f.cbo_Zone}) {
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
        const DrawnText drawn = drawnText(field);
        EXPECT_GE(drawn.contrast, 4.5) << field->objectName().toStdString();
        EXPECT_GE(drawn.baseLuminance, 0.6) << field->objectName().toStdString();
    }
}

TEST_F(MasterForm, RightsWithoutAddNewDisableNewEvenOnAnEmptyTable) {
    RegionsForm f(QStringLiteral("mnuRegionInfo"));
    f.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.rightsText(), QStringLiteral("NOTHING")); // nobody is logged in
    EXPECT_FALSE(f.cmd_New->isEnabled());
    EXPECT_TRUE(f.cmd_Close->isEnabled());
}

TEST_F(MasterForm, AWindowWithoutNewRecordsOnlyUpdatesWhatExists) {
    conn().execute(QStringLiteral("INSERT INTO gen_RegionInfo (RegionTitle) VALUES ('North')"));
    RegionsForm f({}, [](DataForm::Options& o) { o.newRecords = false; });
    f.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_FALSE(f.cmd_New->isEnabled());
    f.New();
    EXPECT_EQ(f.FormMode(), MasterDataForm::ModeBrowse);

    messages().answerYes();
    QTest::mouseClick(f.cmd_Edit, Qt::LeftButton);
    EXPECT_TRUE(f.cmd_New->isEnabled());
    EXPECT_EQ(f.cmd_New->text(), QStringLiteral("&Update"));
    type(f, QStringLiteral("North East"));
    QTest::mouseClick(f.cmd_New, Qt::LeftButton);
    EXPECT_EQ(f.FormMode(), MasterDataForm::ModeBrowse);
    EXPECT_EQ(regions(QStringLiteral("North East")), 1);
    EXPECT_FALSE(f.cmd_New->isEnabled());
}

TEST_F(MasterForm, EscCancelsOrClosesAndASavedRowTakesItsScrollPlace) {
    for (int i = 1; i <= 40; ++i)
        conn().execute(QStringLiteral("INSERT INTO gen_RegionInfo (RegionTitle) VALUES (?)"),
                       {QStringLiteral("Region %1").arg(i, 2, 10, QLatin1Char('0'))});
    QPointer<RegionsForm> f = new RegionsForm(QString(), [](MasterDataForm::Options& o) {
        o.master.listOrder = QStringLiteral("RegionTitle");
        o.master.saveScroll = {9, 8};
    });
    f->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
    const int rowHeight = f->grd_List->rowHeight(0);
    f->resize(500, f->height() + 20 * rowHeight - f->grd_List->viewport()->height());
    QCoreApplication::processEvents();
    ASSERT_GE(f->grd_List->viewport()->height(), 19 * rowHeight); // about 20 rows in view

    // A new row far below the top of the list in view is put 9th from its top.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    type(*f, QStringLiteral("Region 24a"));
    f->grd_List->scrollToTop();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->grd_List->row(), 25);
    EXPECT_EQ(f->grd_List->topRow(), 25 - 8);

    // Esc while entering asks the cancel question; while browsing it closes the window.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    messages().answerNo();
    testsupport::keyClick(f->txt_Title, Qt::Key_Escape);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Do you want to Cancel Current Operation"));
    EXPECT_EQ(f->FormMode(), MasterDataForm::ModeNew);
    messages().answerYes();
    testsupport::keyClick(f->txt_Title, Qt::Key_Escape);
    EXPECT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
    testsupport::keyClick(f->cmd_New, Qt::Key_Escape);
    EXPECT_TRUE(testsupport::closedItself(f));
    EXPECT_EQ(messages().unansweredQuestions(), 0);
}

// With several workstations: a save shows the record it wrote, not a newer one of another
// workstation; an update or a delete of a record another workstation deleted or changed
// meanwhile writes nothing and says so.
TEST_F(MasterForm, SaveShowsItsOwnRecordAndUpdateOfADeletedRecordWritesNothing) {
    RegionsForm f;
    f.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.otherSaves = QStringLiteral("Theirs");
    QTest::mouseClick(f.cmd_New, Qt::LeftButton);
    type(f, QStringLiteral("Mine"));
    QTest::mouseClick(f.cmd_New, Qt::LeftButton);
    EXPECT_EQ(regions(QStringLiteral("Theirs")), 1);
    EXPECT_EQ(f.txt_Title->text(), QStringLiteral("Mine"));
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 1/2"));
    EXPECT_EQ(f.grd_List->textMatrix(f.grd_List->row(), 1), QStringLiteral("Mine"));

    // Deleted meanwhile: nothing written, the entry kept; Cancel shows the nearest record.
    messages().answerYes();
    f.Edit();
    conn().execute(QStringLiteral("DELETE FROM gen_RegionInfo WHERE RegionTitle = 'Mine'"));
    type(f, QStringLiteral("Changed"));
    QTest::mouseClick(f.cmd_New, Qt::LeftButton);
    EXPECT_EQ(
        messages().lastText(),
        QStringLiteral("This Record No Longer Exists. It Was Deleted From Another Workstation."));
    EXPECT_EQ(regions(QStringLiteral("Changed")), 0);
    EXPECT_EQ(f.FormMode(), MasterDataForm::ModeEdit);
    EXPECT_EQ(f.txt_Title->text(), QStringLiteral("Changed"));
    messages().answerYes();
    f.Close();
    EXPECT_EQ(f.FormMode(), MasterDataForm::ModeBrowse);
    EXPECT_EQ(f.txt_Title->text(), QStringLiteral("Theirs"));

    // Changed meanwhile: the other's change stays, the entry is kept; Cancel shows the record as
    // stored, and an edit from there goes through.
    messages().answerYes();
    f.Edit();
    conn().execute(QStringLiteral(
        "UPDATE gen_RegionInfo SET RegionTitle = 'Theirs Again' WHERE RegionTitle = 'Theirs'"));
    type(f, QStringLiteral("Mine Again"));
    QTest::mouseClick(f.cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("This Record Was Changed On Another Workstation Since It Was Shown, "
                             "So Your Change Was Not Saved. Please Cancel, Look At It Again And "
                             "Enter Your Change Once More."));
    EXPECT_EQ(regions(QStringLiteral("Mine Again")), 0);
    EXPECT_EQ(regions(QStringLiteral("Theirs Again")), 1);
    EXPECT_EQ(f.FormMode(), MasterDataForm::ModeEdit);
    messages().answerYes();
    f.Close();
    EXPECT_EQ(f.txt_Title->text(), QStringLiteral("Theirs Again"));
    messages().answerYes();
    f.Edit();
    type(f, QStringLiteral("Mine Again"));
    QTest::mouseClick(f.cmd_New, Qt::LeftButton);
    EXPECT_EQ(f.FormMode(), MasterDataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(regions(QStringLiteral("Mine Again")), 1);

    // A delete of a record changed meanwhile is refused and shows it as stored.
    conn().execute(QStringLiteral(
        "UPDATE gen_RegionInfo SET RegionTitle = 'Theirs Last' WHERE RegionTitle = 'Mine Again'"));
    messages().answerYes();
    f.Delete();
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("This Record Was Changed On Another Workstation Since It Was Shown, "
                             "So It Was Not Deleted. Please Look At It Again."));
    EXPECT_EQ(regions(QStringLiteral("Theirs Last")), 1);
    EXPECT_EQ(f.txt_Title->text(), QStringLiteral("Theirs Last"));
}

// A parent filter: the records of the parent chosen, a new record in that parent whatever New
// clears, another parent picked shows its own records, and Cancel reads the parents again and
// starts from the first.
TEST_F(MasterForm, AParentFilterDecidesTheRecordsAndTheParentOfANewOne) {
    const auto region = [&](const char* title) {
        return conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_RegionInfo (RegionTitle) VALUES (?)"),
            {QString::fromLatin1(title)}, QStringLiteral("RegionID"));
    };
    const qint64 east = region("East");
    const qint64 west = region("West");
    for (const auto& [title, parent] : {std::pair{"Town", east}, std::pair{"Port", west}})
        conn().execute(
            QStringLiteral("INSERT INTO gen_AreaInfo (AreaTitle, RegionID) VALUES (?, ?)"),
            {QString::fromLatin1(title), parent});
    AreasForm f;
    f.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.dbc_Region->currentText(), QStringLiteral("East"));
    EXPECT_EQ(f.txt_Title->text(), QStringLiteral("Town"));
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 1/1"));

    QTest::mouseClick(f.cmd_New, Qt::LeftButton);
    EXPECT_EQ(f.dbc_Region->currentText(), QStringLiteral("East"));
    EXPECT_FALSE(f.dbc_Region->isEnabled());
    f.txt_Title->setText(QStringLiteral("Hill"));
    QTest::mouseClick(f.cmd_New, Qt::LeftButton);
    EXPECT_EQ(
        conn()
            .scalar(QStringLiteral("SELECT RegionID FROM gen_AreaInfo WHERE AreaTitle = 'Hill'"))
            .toLongLong(),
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
