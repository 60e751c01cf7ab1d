// The product classification windows (groups, categories, brand companies, units, unit
// categories, stores) driven offscreen: what each shows over an empty table, titles unique
// without regard to case or blanks and stored cleaned, the in-use tests of their own, the record
// a delete leaves shown, the parent combo with its prerequisite and its discontinued parents,
// codes over the whole table, the list's last row after a save and an update, the list's scroll
// rows, the keyboard in the unit categories' list, the hidden and the visible Discontinue box,
// the scale box, the focus at every activation and the rights of the menu items.
#include "ClassFixture.h"
#include "Keyboard.h"
#include "WindowDriving.h"

#include "inventory_master/frm_CategoryInfo.h"
#include "inventory_master/frm_CompanyInfo.h"
#include "inventory_master/frm_GroupInfo.h"
#include "inventory_master/frm_Product.h"
#include "inventory_master/frm_StoreInfo.h"
#include "inventory_master/frm_UnitCategories.h"
#include "inventory_master/frm_UnitsInformation.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/DataCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>

namespace {

// Many of the tests loop over kinds() and so run one body against six windows. The order within a
// pass is prepare(), add(), then open(), because the window loads its records and picks the one to
// show when it opens.
class ClassWindows : public classtest::ClassTest {
protected:
    // One window of the six: its table, title box and messages, how a record is made under the
    // parent the window chooses when it opens, and a row of another table that names a record.
    struct Kind {
        const char* window;
        const char* table;
        // The column holding the record's key, used to read a title back from the table.
        const char* key;
        const char* titleColumn;
        // The object name of the title's edit box, which is txt_Name in the unit categories and
        // txt_Title elsewhere.
        const char* titleBox;
        const char* codeColumn; // nullptr: no code
        // The exact text expected when a title is already taken.
        QString duplicate;
        QString inUse;
        std::function<void()> prepare; // the table emptied, the parent there
        // Makes a record with the given title and returns its key.
        std::function<qint64(const QString&)> add;
        // Writes the row elsewhere that refers to the given key, so that deleting the record must
        // be refused.
        std::function<void(qint64)> use;
    };
    // The functions in the list capture the fixture, so the list must not outlive the test that
    // asked for it.
    QList<Kind> kinds() {
        return {
            {"frm_GroupInfo", "gen_GroupInfo", "GroupID", "GroupTitle", "txt_Title", "GroupCode",
             QStringLiteral("Group Name or Title Already Exists"),
             QStringLiteral("This Group is Used in Products Information..."),
             [this] {
                 // Categories name groups, so they are emptied before the groups.
                 empty({"gen_CategoryInfo", "gen_GroupInfo"});
             },
             [this](const QString& t) { return group(t); },
             [this](qint64 k) { product("GroupID", k); }},
            {"frm_CategoryInfo", "gen_CategoryInfo", "CategoryID", "CategoryTitle", "txt_Title",
             "CategoryCode", QStringLiteral("Category Name or Title Already Exists"),
             QStringLiteral("This Category is Used in Products Information..."),
             [this] {
                 empty({"gen_CategoryInfo", "gen_GroupInfo"});
                 // The add function below reads parent_ when it is called, not when the list is
                 // built. Calling add() before prepare() would put the category under key 0.
                 parent_ = group(QStringLiteral("Medicines"));
             },
             [this](const QString& t) { return category(t, parent_); },
             [this](qint64 k) { product("CategoryID", k); }},
            {"frm_CompanyInfo", "gen_CompanyInfo", "CompanyID", "CompanyTitle", "txt_Title",
             "CompanyCode", QStringLiteral("Company Name or Title Already Exists"),
             QStringLiteral("This Company is Used in Products Information..."),
             [this] { empty({"gen_CompanyInfo"}); },
             [this](const QString& t) { return company(t); },
             [this](qint64 k) { product("CompanyID", k); }},
            {"frm_UnitsInformation", "gen_Units", "UnitId", "UnitTitle", "txt_Title", nullptr,
             QStringLiteral("Unit Title Already Exists"),
             QStringLiteral("This Unit is Used in Products Information..."),
             [this] {
                 // Unit categories are left alone here, since add() puts its units under category
                 // 1.
                 empty({"gen_Units"});
             }, // the delivered "Count" is the first category by title
             [this](const QString& t) { return unit(t, 1); },
             [this](qint64 k) { product("UnitID", k); }},
            {"frm_UnitCategories", "gen_UnitCategoriesInfo", "UnitCategoryId", "UnitCategory",
             "txt_Name", nullptr, QStringLiteral("Unit Category Title Already Exists"),
             QStringLiteral("This Unit Category Title  is Used in Unit Information..."),
             [this] {
                 // Units refer to their category and have to go first.
                 empty({"gen_Units", "gen_UnitCategoriesInfo"});
             },
             [this](const QString& t) { return unitCategory(t); },
             [this](qint64 k) { unit(QStringLiteral("Gram"), k); }},
            {"frm_StoreInfo", "gen_StoreInfo", "StoreID", "StoreName", "txt_Title", nullptr,
             QStringLiteral("Store Name or Title Already Exists"),
             QStringLiteral("This Store is Used in System Vouchers..."),
             [this] { empty({"gen_StoreInfo"}); }, // under the delivered "Main Hospital"
             [this](const QString& t) { return store(t, 1); },
             [this](qint64 k) {
                 // A sales document header naming the store is what puts a store in use; the other
                 // kinds are named by a product or a unit.
                 owner().execute(QStringLiteral("INSERT INTO data_SalesInfo (SalesVNo, SessionID, "
                                                "Type, StoreID) VALUES (1, 1, 'SALES', ?)"),
                                 {k});
             }},
        };
    }
    // Empties the tables in the order given, so callers name the referring tables before those
    // they refer to.
    void empty(std::initializer_list<const char*> tables) {
        for (const char* t : tables)
            owner().execute(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    }
    // The window's record with `key` shown, as a click on its list row shows it.
    static void show(MasterDataForm* f, qint64 key) {
        // Column 0 of the list holds the record's key, and row 0 is the heading.
        for (int r = 1; r < f->Grid->rows(); ++r)
            if (f->Grid->textMatrix(r, 0).toLongLong() == key) {
                // The model does not count the heading, so list row r is model row r - 1: the
                // first record is list row 1 and model row 0. visualRect answers in viewport
                // coordinates, which is why the click goes to the viewport and not to the grid.
                QTest::mouseClick(f->Grid->viewport(), Qt::LeftButton, {},
                                  f->Grid->visualRect(f->Grid->model()->index(r - 1, 1)).center());
                return;
            }
        // This failure does not stop the test; the window simply stays on the record it was
        // showing.
        ADD_FAILURE() << "no list row for " << key;
    }
    void closeWindow(MasterDataForm* f) {
        // A window in the middle of an entry is cancelled first, with the yes ready for its
        // question. The pointer is dead after this call.
        if (f->FormMode() != DataForm::ModeBrowse) {
            messages().answerYes();
            click(f->cmd_Close);
        }
        delete f;
    }
    // Reads the stored title from the table, so a check on it does not depend on what the window
    // displays.
    QString title(const Kind& k, qint64 key) {
        return value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                         .arg(QLatin1String(k.titleColumn), QLatin1String(k.table),
                              QLatin1String(k.key)),
                     {key})
            .toString();
    }

    // The group that the categories of kinds() are made under; 0 until the category entry's
    // prepare() has run.
    qint64 parent_ = 0;
};

TEST_F(ClassWindows, EachWindowIsRegisteredWithItsCaptionAndHeading) {
    // Captions are compared whole, so their leading and trailing blanks count.
    const struct {
        const char* window;
        const char* caption;
        const char* heading;
    } windows[] = {
        {"frm_GroupInfo", " Groups Informations", "Groups Informations"},
        {"frm_CategoryInfo", " Category Information          ", "Category Information"},
        {"frm_CompanyInfo", " Company Informations", "Company Informations"},
        {"frm_UnitsInformation", " Units Information          ", "Units Information"},
        {"frm_UnitCategories", " Unit Categories Information", "Unit Categories Information"},
        {"frm_StoreInfo", "Stores Information", "Stores Information"}};
    // The category window closes itself when there is no group at all, so one is made before the
    // loop.
    group(QStringLiteral("Medicines"));
    for (const auto& w : windows) {
        MasterDataForm* f = open(w.window);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->objectName(), QLatin1String(w.window));
        EXPECT_EQ(f->windowTitle(), QLatin1String(w.caption));
        EXPECT_EQ(testsupport::field<QLabel>(f, "lbl_Caption")->text(), QLatin1String(w.heading));
        EXPECT_EQ(f->Grid->objectName(), QStringLiteral("Grid"));
        EXPECT_EQ(f->cmd_First, nullptr) << w.window; // the list is the way to a record
        EXPECT_TRUE(f->cmd_New->hasFocus()) << w.window;
        closeWindow(f);
    }
    // Opening and closing these windows must not raise a message; if one did, the texts are
    // printed joined by bars.
    EXPECT_TRUE(messages().texts().isEmpty())
        << messages().texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ClassWindows, AnEmptyTableShowsNoRecordAndNewProposesTheFirst) {
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.window);
        k.prepare();
        MasterDataForm* f = open(k.window);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 0/0"));
        // Just the heading row is left.
        EXPECT_EQ(f->Grid->rows(), 1);
        EXPECT_FALSE(f->cmd_Edit->isEnabled());
        EXPECT_FALSE(f->cmd_Delete->isEnabled());
        click(f->cmd_New);
        EXPECT_EQ(status(*f), QStringLiteral("New Record:1/1"));
        EXPECT_EQ(f->cmd_New->text(), QStringLiteral("&Save"));
        EXPECT_EQ(f->cmd_Close->text(), QStringLiteral("&Cancel"));
        EXPECT_TRUE(box(f, k.titleBox)->hasFocus());
        // Two kinds of behaviour meet here: windows with a code propose 1 for an empty table and
        // keep the box locked, while the others have no code box to look for.
        if (k.codeColumn) {
            EXPECT_EQ(box(f, "txt_Code")->text(), QStringLiteral("1"));
            EXPECT_FALSE(box(f, "txt_Code")->isEnabled());
        }
        // The window is still in New, so closeWindow cancels the entry before deleting it.
        closeWindow(f);
    }
}

TEST_F(ClassWindows, TitlesAreUniqueOverTheTableWithoutRegardToCaseAndStoredCleaned) {
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.window);
        k.prepare();
        k.add(QStringLiteral("Syrup"));
        const qint64 tablets = k.add(QStringLiteral("Tablets"));
        MasterDataForm* f = open(k.window);
        ASSERT_NE(f, nullptr);
        // Counted after Syrup and Tablets are in, so a refused save must leave it at 2.
        const int before = count(QLatin1String(k.table));

        // Save: a title that differs only in case and outer blanks.
        click(f->cmd_New);
        // The units window is the one with a scale box, and an empty scale is refused there too.
        // Filling it makes sure that the refusal below comes from the title.
        if (auto* scale = f->findChild<QLineEdit*>(QStringLiteral("txt_Scale")))
            testsupport::typeInto(scale, QStringLiteral("1"));
        type(f, k.titleBox, QStringLiteral(" sYRUP "));
        // While a record is being entered cmd_New is the Save button, so this click saves.
        click(f->cmd_New);
        EXPECT_EQ(messages().lastText(), k.duplicate);
        EXPECT_EQ(messages().messages().last().title, QStringLiteral("Repetation Discouraged"));
        EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
        // A refusal leaves the typed text as it was, blanks and case included; cleaning shows in
        // what is stored.
        EXPECT_EQ(box(f, k.titleBox)->text(), QStringLiteral(" sYRUP "));
        EXPECT_EQ(count(QLatin1String(k.table)), before);

        // A new title with an apostrophe and remarks typed on two lines: stored as typed, cleaned.
        type(f, k.titleBox, QStringLiteral("  O'Neil's  "));
        // The line break is dropped, not turned into a blank: " Two\r\nlines " is stored as
        // "Twolines".
        testsupport::field<QPlainTextEdit>(f, "txt_Remarks")
            ->setPlainText(QStringLiteral(" Two\r\nlines "));
        click(f->cmd_New);
        ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
        // The title is bound as a parameter, so its apostrophe needs no doubling. Finding exactly
        // one row also proves that the outer blanks were cut.
        const db::RecordSet saved =
            conn().query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                             .arg(QLatin1String(k.table), QLatin1String(k.titleColumn)),
                         {QStringLiteral("O'Neil's")});
        ASSERT_EQ(saved.recordCount(), 1);
        EXPECT_EQ(saved.text(QStringLiteral("Remarks")), QStringLiteral("Twolines"));
        EXPECT_EQ(saved.integer(QStringLiteral("Discontinue")), 0);

        // Update: another record's title refused, the record's own title (with blanks) taken.
        show(f, tablets);
        // Edit asks before it opens the record for changes, so the yes has to be ready before the
        // click.
        messages().answerYes();
        click(f->cmd_Edit);
        ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
        // The stored title is "Syrup", so the test for duplicates ignores case on an update as
        // well.
        type(f, k.titleBox, QStringLiteral("SYRUP"));
        click(f->cmd_New);
        EXPECT_EQ(messages().lastText(), k.duplicate);
        EXPECT_EQ(f->FormMode(), DataForm::ModeEdit);
        // Without regard to case and blanks this equals the record's own title "Tablets". It
        // passes only if the test leaves out the record being edited, and "tablets" is then
        // stored.
        type(f, k.titleBox, QStringLiteral("tablets "));
        click(f->cmd_New);
        EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
        EXPECT_EQ(title(k, tablets), QStringLiteral("tablets"));
        closeWindow(f);
    }
}

TEST_F(ClassWindows, ARecordInUseIsRefusedEvenWithoutADeleteRule) {
    // With the general relationship rows gone, the refusal has to come from the window's own test.
    owner().execute(QStringLiteral("DELETE FROM TableRelationships"));
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.window);
        k.prepare();
        const qint64 used = k.add(QStringLiteral("Used"));
        k.use(used);
        MasterDataForm* f = open(k.window);
        ASSERT_NE(f, nullptr);
        // Delete acts on the record shown, so the test stops here if the window opened on another
        // one.
        ASSERT_EQ(f->navigation().currentKey, used);
        // Drops the messages of the earlier windows, so that the count below is of this Delete
        // alone.
        messages().clear();
        click(f->cmd_Delete);
        ASSERT_EQ(messages().messages().size(), 1); // refused before the question
        EXPECT_EQ(messages().lastText(), k.inUse);
        EXPECT_EQ(messages().messages().last().title, QStringLiteral("Delete Confirmation"));
        EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
        EXPECT_EQ(title(k, used), QStringLiteral("Used"));
        closeWindow(f);
    }
}

TEST_F(ClassWindows, ADeleteShowsTheNextLowerRecordOrTheNextHigherAfterTheLowest) {
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.window);
        k.prepare();
        // The titles sort in the same order as the keys, so the positions expected below hold for
        // a list in title order and for one in key order.
        const qint64 a = k.add(QStringLiteral("Alpha"));
        const qint64 b = k.add(QStringLiteral("Beta"));
        const qint64 c = k.add(QStringLiteral("Gamma"));
        MasterDataForm* f = open(k.window);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->navigation().currentKey, c); // the highest key first
        show(f, b);
        messages().answerYes();
        click(f->cmd_Delete);
        // With Beta gone from Alpha, Beta, Gamma, the next lower key is Alpha, which is record 1
        // of 2.
        EXPECT_EQ(f->navigation().currentKey, a);
        EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 1/2"));
        messages().answerYes();
        click(f->cmd_Delete);
        // Nothing is lower than Alpha, so the window turns to the next higher key, Gamma.
        EXPECT_EQ(f->navigation().currentKey, c);
        EXPECT_EQ(box(f, k.titleBox)->text(), QStringLiteral("Gamma"));
        EXPECT_EQ(listed(*f), QStringList{QStringLiteral("Gamma")});
        messages().answerYes();
        click(f->cmd_Delete);
        // Deleting the last record brings back the state of an empty table, with the title box
        // cleared and Delete disabled.
        EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 0/0"));
        EXPECT_TRUE(box(f, k.titleBox)->text().isEmpty());
        EXPECT_FALSE(f->cmd_Delete->isEnabled());
        EXPECT_EQ(count(QLatin1String(k.table)), 0);
        closeWindow(f);
    }
}

TEST_F(ClassWindows, WithoutAParentTheWindowClosesAndWithOnlyDiscontinuedOnesOnlyCancelLeavesNew) {
    const struct {
        const char* window;
        const char* table;
        QString missing;
        const char* parent;
        QString refusal;
    } cases[] = {
        {"frm_CategoryInfo", "gen_GroupInfo",
         QStringLiteral(
             "No Product Group is Defined. Please First Make At least One Product Group."),
         "dbc_Group", QStringLiteral("Please Select a Valid Product Group")},
        {"frm_UnitsInformation", "gen_UnitCategoriesInfo",
         QStringLiteral(
             "No Unit Category is Defined. Please First Make At least One Unit Category."),
         "dbc_Group", QStringLiteral("Please Select a Valid Unit Category")},
        {"frm_StoreInfo", "gen_BusinessUnitsInfo",
         QStringLiteral(
             "No Business Unit is Defined. Please First Make At least one Business Unit."),
         "dbc_BusinessUnit", QStringLiteral("Please Select The Business Unit")},
    };
    // Referring tables come before the tables they refer to; the business units follow in a
    // statement of their own, after the stores.
    empty({"gen_StoreInfo", "gen_Units", "gen_UnitCategoriesInfo", "gen_CategoryInfo",
           "gen_GroupInfo"});
    owner().execute(QStringLiteral("DELETE FROM gen_BusinessUnitsInfo"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        messages().clear();
        // open() would wait for a window that stays up, so the window is made directly here.
        // QPointer turns null if the window deletes itself, and deleting null does nothing.
        QPointer<QWidget> f = frame::CreateRegisteredWindow(QLatin1String(c.window));
        f->show();
        EXPECT_EQ(messages().texts(), QStringList{c.missing});
        EXPECT_TRUE(testsupport::closedItself(f));
        delete f.data();
    }

    // Every parent discontinued: the window opens empty, a save is refused and only Cancel leaves
    // New.
    group(QStringLiteral("Old Group"), 1);
    unitCategory(QStringLiteral("Old Measure"), 1);
    // The business unit is made first, since its key is an argument of the store. This store
    // exists, yet the list below must be empty because its unit is discontinued.
    store(QStringLiteral("Old Store"), businessUnit(QStringLiteral("Old Unit"), 1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        messages().clear();
        MasterDataForm* f = open(c.window);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(messages().texts().isEmpty());
        auto* parent = testsupport::field<ui::DataCombo>(f, c.parent);
        // Discontinued parents are not offered, but they do count as defined: the message about a
        // missing parent does not come up.
        EXPECT_EQ(parent->count(), 0);
        EXPECT_EQ(f->Grid->rows(), 1);
        EXPECT_FALSE(f->cmd_Edit->isEnabled());
        click(f->cmd_New);
        EXPECT_FALSE(parent->isEnabled());
        type(f, "txt_Title", QStringLiteral("Anything"));
        // The scale is filled so that the refusal is about the parent. The name is turned into a
        // std::string because == on two char pointers would compare addresses.
        if (std::string(c.window) == "frm_UnitsInformation")
            type(f, "txt_Scale", QStringLiteral("1"));
        click(f->cmd_New);
        EXPECT_EQ(messages().lastText(), c.refusal);
        EXPECT_EQ(messages().messages().last().title, QStringLiteral("Repetation Discouraged"));
        EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
        // Closing during an entry is refused with a message and the window stays up.
        f->close();
        EXPECT_EQ(messages().lastText(), QStringLiteral("Current Entry Must be Save or Cancel ? "));
        EXPECT_TRUE(f->isVisible());
        messages().answerYes();
        // Escape works as Cancel does, so it needs the yes laid ready above.
        testsupport::keyClick(box(f, "txt_Title"), Qt::Key_Escape);
        EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
        closeWindow(f);
    }
    // Categories and units were emptied, so any row there would be a wrongly saved one. Stores are
    // looked up by title because Old Store is in the table.
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM gen_CategoryInfo")).toInt() +
            count(QStringLiteral("gen_Units")) +
            value(QStringLiteral("SELECT COUNT(*) FROM gen_StoreInfo WHERE StoreName = 'Anything'"))
                .toInt(),
        0);
}

TEST_F(ClassWindows, TheParentChoosesTheListAndCodesRunOverTheWholeTable) {
    const qint64 tablets = group(QStringLiteral("Tablets"));
    const qint64 syrups = group(QStringLiteral("Syrups"));
    // This variable hides the fixture's empty() for the rest of the test.
    const qint64 empty = group(QStringLiteral("Drops"));
    for (int i = 1; i <= 3; ++i)
        category(QStringLiteral("Tablet %1").arg(i), tablets);
    // The three tablets took codes 1 to 3, so the two syrups take 4 and 5.
    category(QStringLiteral("Syrup 1"), syrups);
    const qint64 syrup2 = category(QStringLiteral("Syrup 2"), syrups);
    auto* f = open<frm_CategoryInfo>();
    auto* groups = testsupport::field<ui::DataCombo>(f, "dbc_Group");
    // The first group by title has no category.
    EXPECT_EQ(groups->currentText(), QStringLiteral("Drops"));
    EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 0/0"));

    // Choosing a group fills the list with its categories and shows the one with the highest key,
    // here the second of two.
    groups->setCurrentIndex(groups->findText(QStringLiteral("Syrups")));
    EXPECT_EQ(f->navigation().currentKey, syrup2);
    EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 2/2"));
    EXPECT_EQ(listed(*f), (QStringList{QStringLiteral("Syrup 1"), QStringLiteral("Syrup 2")}));

    // Codes 1 to 5 belong to other groups: the first category of an empty group takes 6.
    groups->setCurrentIndex(groups->findText(QStringLiteral("Drops")));
    click(f->cmd_New);
    // The group cannot be changed while a category is being entered.
    EXPECT_FALSE(groups->isEnabled());
    EXPECT_EQ(box(f, "txt_Code")->text(), QStringLiteral("6"));
    type(f, "txt_Title", QStringLiteral("Eye Drops"));
    click(f->cmd_New);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    // Looked up by code, the new row must belong to Drops, the group chosen when New was pressed.
    EXPECT_EQ(value(QStringLiteral("SELECT GroupID FROM gen_CategoryInfo WHERE CategoryCode = 6"))
                  .toLongLong(),
              empty);
    EXPECT_EQ(
        value(QStringLiteral("SELECT CategoryTitle FROM gen_CategoryInfo WHERE CategoryCode = 6"))
            .toString(),
        QStringLiteral("Eye Drops"));

    // Cancel returns to the first group by title, whichever was chosen.
    groups->setCurrentIndex(groups->findText(QStringLiteral("Tablets")));
    click(f->cmd_New);
    messages().answerYes();
    click(f->cmd_Close);
    EXPECT_EQ(groups->currentText(), QStringLiteral("Drops"));
    EXPECT_TRUE(groups->hasFocus());
    // The list is filled again for Drops, not left with the categories of Tablets.
    EXPECT_EQ(listed(*f), QStringList{QStringLiteral("Eye Drops")});
}

TEST_F(ClassWindows, ASaveLandsOnTheListsLastRowAndAnUpdateWhereTheWindowSaysSo) {
    // Groups: a save shows the title that sorts last; an update keeps the updated group shown.
    group(QStringLiteral("Zinc"));
    const qint64 iron = group(QStringLiteral("Iron"));
    auto* g = open<frm_GroupInfo>();
    click(g->cmd_New);
    // Calcium sorts first. Showing the saved record would land on row 1, whereas the last row is
    // row 3 with Zinc.
    type(g, "txt_Title", QStringLiteral("Calcium"));
    click(g->cmd_New);
    ASSERT_EQ(g->FormMode(), DataForm::ModeBrowse);
    EXPECT_EQ(box(g, "txt_Title")->text(), QStringLiteral("Zinc"));
    EXPECT_EQ(g->Grid->row(), 3);
    show(g, iron);
    messages().answerYes();
    click(g->cmd_Edit);
    type(g, "txt_Title", QStringLiteral("Iron Salts"));
    click(g->cmd_New);
    // Iron Salts sits between Calcium and Zinc, so staying on it cannot be confused with a jump to
    // the end.
    EXPECT_EQ(g->navigation().currentKey, iron);
    EXPECT_EQ(box(g, "txt_Title")->text(), QStringLiteral("Iron Salts"));

    // Units: an update too shows the unit whose title sorts last in the category.
    unit(QStringLiteral("Tablet"), 1);
    // Box has the higher key but sorts before Tablet, which tells the order by title from the
    // order by key.
    const qint64 box10 = unit(QStringLiteral("Box"), 1);
    auto* u = open<frm_UnitsInformation>();
    EXPECT_EQ(testsupport::field<ui::DataCombo>(u, "dbc_Group")->currentText(),
              QStringLiteral("Count"));
    show(u, box10);
    messages().answerYes();
    click(u->cmd_Edit);
    type(u, "txt_Title", QStringLiteral("Box of 10"));
    click(u->cmd_New);
    ASSERT_EQ(u->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    // After the update the list reads Box of 10, Tablet, and the window has moved to Tablet on row
    // 2.
    EXPECT_EQ(box(u, "txt_Title")->text(), QStringLiteral("Tablet"));
    EXPECT_EQ(u->Grid->row(), 2);
    // The window now shows another unit, so the updated title is checked in the table.
    EXPECT_EQ(value(QStringLiteral("SELECT UnitTitle FROM gen_Units WHERE UnitId = ?"), {box10})
                  .toString(),
              QStringLiteral("Box of 10"));
}

TEST_F(ClassWindows, ALongListShowsItsEndAsEachWindowScrollsIt) {
    // The list showing the rows the window's rule keeps in view, filled again, while the record
    // shown (the newest) is listed among them.
    struct Case {
        const char* window;
        int records;
        // How many rows the list is made tall enough to show.
        int shown;
        // The first data row expected in view, counted from 1 below the heading.
        int topRow;
    };
    // Titles numbered 1 to `n`, the one numbered `newest` made last.
    const auto make = [](int n, int newest, const std::function<void(const QString&)>& add,
                         const char* name) {
        // The loop runs one step past n, skips the newest number on its way and adds it in that
        // extra step. With n = 10 and newest = 7 it makes 01 to 06, 08 to 10 and then 07. Two
        // digits keep the order by title equal to the order by number, since "10" would otherwise
        // sort before "2".
        for (int i = 1; i <= n + 1; ++i)
            if (i != newest)
                add(QStringLiteral("%1 %2")
                        .arg(QLatin1String(name))
                        .arg(i > n ? newest : i, 2, 10, QLatin1Char('0')));
    };
    make(
        10, 7, [this](const QString& t) { group(t); }, "Group");
    // Group 01 is first by title, so the category window opens on it without a choice being made.
    const qint64 parent =
        value(QStringLiteral("SELECT GroupID FROM gen_GroupInfo WHERE GroupTitle = 'Group 01'"))
            .toLongLong();
    make(
        12, 5, [&](const QString& t) { category(t, parent); }, "Category");
    make(
        11, 5, [this](const QString& t) { company(t); }, "Company");
    // The top row is records - shown + 1, which puts the last record at the bottom: 10 - 6 + 1 = 5
    // for groups, 12 - 9 + 1 = 4 for categories, 11 - 8 + 1 = 4 for companies. The newest record
    // (07, 05 and 05) lies inside those rows.
    const Case cases[] = {
        {"frm_GroupInfo", 10, 6, 5}, {"frm_CategoryInfo", 12, 9, 4}, {"frm_CompanyInfo", 11, 8, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        MasterDataForm* f = open(c.window);
        ASSERT_NE(f, nullptr);
        // Cancel fills the list again at its new height, and this is when the window scrolls it.
        showRows(f, c.shown);
        ASSERT_EQ(f->Grid->rows(), c.records + 1);
        EXPECT_EQ(f->Grid->topRow(), c.topRow);
        closeWindow(f);
    }

    // Stores: a save leaving 9 stores in a list of 7 rows shows row 3 first; 8 in a list of 8 rows
    // are not scrolled.
    for (const int stores : {8, 9}) {
        empty({"gen_StoreInfo"});
        // Makes one store fewer than the pass needs, because the save below adds the last one.
        for (int i = 1; i < stores; ++i)
            store(QStringLiteral("Store %1").arg(i), 1);
        auto* f = open<frm_StoreInfo>();
        showRows(f, stores == 9 ? 7 : 8);
        click(f->cmd_New);
        // This title sorts last in both passes, after Store 7 or after Store 8, so the saved store
        // is also the last row.
        type(f, "txt_Title", QStringLiteral("Store 9"));
        click(f->cmd_New);
        ASSERT_EQ(f->Grid->rows(), stores + 1);
        EXPECT_EQ(f->Grid->row(), stores);
        // Nine stores in 7 rows give 9 - 7 + 1 = 3. Eight stores fit into 8 rows and the list
        // stays at row 1.
        EXPECT_EQ(f->Grid->topRow(), stores == 9 ? 3 : 1) << stores;
        delete f;
    }
}

TEST_F(ClassWindows, TheUnitCategoriesListFollowsAClickButNotTheKeyboard) {
    empty({"gen_UnitCategoriesInfo"});
    // The titles are made out of alphabetical order, so the list below can match only if it goes
    // by key.
    const qint64 counted = unitCategory(QStringLiteral("Count"));
    const qint64 weight = unitCategory(QStringLiteral("Weight"));
    const qint64 length = unitCategory(QStringLiteral("Length"));
    auto* f = open<frm_UnitCategories>();
    // In key order, the highest key shown.
    EXPECT_EQ(listed(*f), (QStringList{QStringLiteral("Count"), QStringLiteral("Weight"),
                                       QStringLiteral("Length")}));
    EXPECT_EQ(f->navigation().currentKey, length);
    show(f, counted);
    EXPECT_EQ(f->navigation().currentKey, counted);
    // The arrow key moves the list's current row from 1 to 2 while the record shown stays Count.
    testsupport::keyClick(f->Grid, Qt::Key_Down);
    EXPECT_EQ(f->Grid->row(), 2);
    EXPECT_EQ(f->navigation().currentKey, counted);
    EXPECT_EQ(box(f, "txt_Name")->text(), QStringLiteral("Count"));
    // The arrow key has already made row 2 current, so the click must show the record even though
    // the current row does not change.
    show(f, weight);
    EXPECT_EQ(box(f, "txt_Name")->text(), QStringLiteral("Weight"));

    // A new category is the last row, made current and shown.
    click(f->cmd_New);
    type(f, "txt_Name", QStringLiteral("Area"));
    click(f->cmd_New);
    // Area would come first by title; as the newest key it takes row 4.
    EXPECT_EQ(f->Grid->row(), 4);
    EXPECT_EQ(box(f, "txt_Name")->text(), QStringLiteral("Area"));
    EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 4/4"));
}

TEST_F(ClassWindows, TheDiscontinueBoxIsKeptUnseenExceptForCompanies) {
    const qint64 old = group(QStringLiteral("Old Group"), 1);
    auto* g = open<frm_GroupInfo>();
    auto* flag = testsupport::field<QCheckBox>(g, "chk_Discontinoue");
    EXPECT_FALSE(flag->isVisible());
    // Though unseen, the box carries the record's flag, and that is how the update below can write
    // it back.
    EXPECT_TRUE(flag->isChecked());
    EXPECT_EQ(testsupport::tabOrder(box(g, "txt_Code"),
                                    {"txt_Code", "txt_Title", "txt_Remarks", "cmd_New", "cmd_Edit",
                                     "cmd_Delete", "cmd_Close", "Grid"}),
              (QStringList{"txt_Code", "txt_Title", "txt_Remarks", "cmd_New", "cmd_Edit",
                           "cmd_Delete", "cmd_Close", "Grid"}));
    messages().answerYes();
    click(g->cmd_Edit);
    type(g, "txt_Title", QStringLiteral("Older Group"));
    click(g->cmd_New);
    // Only the title was edited. A hidden box that was not loaded from the record would have reset
    // the flag to 0.
    EXPECT_EQ(
        value(QStringLiteral("SELECT Discontinue FROM gen_GroupInfo WHERE GroupID = ?"), {old})
            .toInt(),
        1);

    auto* c = open<frm_CompanyInfo>();
    auto* shown = testsupport::field<QCheckBox>(c, "chk_Discontinoue");
    EXPECT_TRUE(shown->isVisible());
    click(c->cmd_New);
    EXPECT_TRUE(shown->isEnabled());
    EXPECT_TRUE(box(c, "txt_Title")->hasFocus());
    type(c, "txt_Title", QStringLiteral("Old Pharma"));
    // Sets the flag directly and not by a click, since this test is about its being stored with a
    // new company.
    shown->setChecked(true);
    click(c->cmd_New);
    EXPECT_EQ(
        value(QStringLiteral(
                  "SELECT Discontinue FROM gen_CompanyInfo WHERE CompanyTitle = 'Old Pharma'"))
            .toInt(),
        1);
}

// A category is discontinued in its own window, by the box beside its code: it stays listed
// there and the product window no longer offers it.
TEST_F(ClassWindows, ACategoryDiscontinuedStaysListedAndLeavesTheProductWindowsList) {
    const qint64 drugs = group(QStringLiteral("Drugs"));
    category(QStringLiteral("Syrups"), drugs);
    const qint64 old = category(QStringLiteral("Tonics"), drugs);
    auto* c = open<frm_CategoryInfo>();
    auto* flag = testsupport::field<QCheckBox>(c, "chk_Discontinoue");
    EXPECT_TRUE(flag->isVisible());
    // The box is seen but locked while browsing and opens with Edit.
    EXPECT_FALSE(flag->isEnabled());
    EXPECT_EQ(testsupport::tabOrder(testsupport::field<QWidget>(c, "dbc_Group"),
                                    {"dbc_Group", "txt_Code", "chk_Discontinoue", "txt_Title",
                                     "txt_Remarks", "cmd_New"}),
              (QStringList{"dbc_Group", "txt_Code", "chk_Discontinoue", "txt_Title", "txt_Remarks",
                           "cmd_New"}));
    // Tonics was made last and has the highest key, so the window opens on it and needs no click
    // in the list.
    ASSERT_EQ(c->navigation().currentKey, old);
    messages().answerYes();
    click(c->cmd_Edit);
    ASSERT_TRUE(flag->isEnabled());
    // Space toggles a check box only when it has the focus, so the focus is put there first.
    flag->setFocus();
    testsupport::keyClick(flag, Qt::Key_Space);
    EXPECT_TRUE(flag->isChecked());
    click(c->cmd_New);
    ASSERT_EQ(c->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT Discontinue FROM gen_CategoryInfo WHERE CategoryID = ?"),
                    {old})
                  .toInt(),
              1);
    EXPECT_EQ(listed(*c), (QStringList{"Syrups", "Tonics"}));

    testsupport::openWorkingDay(conn(), {.date = QDate(2026, 3, 2)});
    unit(QStringLiteral("Strip"), 1);
    company(QStringLiteral("Alpha Pharma"));
    auto* products = open<frm_Product>();
    ASSERT_NE(products, nullptr) << messages().lastText().toStdString();
    const auto* offered = testsupport::field<QComboBox>(products, "dbc_Category");
    QStringList titles;
    for (int i = 0; i < offered->count(); ++i)
        titles << offered->itemText(i);
    // Syrups must be offered as well; otherwise an empty combo would pass as one that leaves out
    // Tonics.
    EXPECT_TRUE(titles.contains(QStringLiteral("Syrups")));
    EXPECT_FALSE(titles.contains(QStringLiteral("Tonics")));
}

TEST_F(ClassWindows, AGroupWithoutAValidCodeCannotBeUpdated) {
    // Written by hand because group() takes the next code, which is at least 1 in a table without
    // negative codes, and this test needs a code of 0.
    owner().execute(QStringLiteral("INSERT INTO gen_GroupInfo (GroupCode, GroupTitle, Remarks, "
                                   "Discontinue) VALUES (0, 'Loose', '', 0)"));
    auto* g = open<frm_GroupInfo>();
    messages().answerYes();
    click(g->cmd_Edit);
    type(g, "txt_Title", QStringLiteral("Loose Items"));
    click(g->cmd_New);
    EXPECT_EQ(messages().lastText(), QStringLiteral(" Please Enter The Group Code "));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Save Validation"));
    EXPECT_EQ(g->FormMode(), DataForm::ModeEdit);
    // The refused update must leave the old title in the table.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM gen_GroupInfo WHERE GroupTitle = 'Loose'"))
                  .toInt(),
              1);
}

TEST_F(ClassWindows, TheScaleTakesANumberAndIsStoredAsOne) {
    auto* f = open<frm_UnitsInformation>();
    click(f->cmd_New);
    type(f, "txt_Title", QStringLiteral("Half Tablet"));
    // Saved without a scale: the window refuses, stays in New and moves the focus to the scale
    // box, so typing can go on there.
    click(f->cmd_New);
    EXPECT_EQ(messages().lastText(), QStringLiteral(" Please Enter The Valid Scale No. "));
    QLineEdit* scale = box(f, "txt_Scale");
    EXPECT_TRUE(scale->hasFocus());
    // The box drops what does not belong to a plain number as it is typed: the minus, the second
    // point, the blank, the plus, the dollar sign and the comma. What is left is 2, point, 5 and
    // 0.
    testsupport::keyClicks(scale, QStringLiteral("-2.5.0 +$,"));
    EXPECT_EQ(scale->text(), QStringLiteral("2.50"));
    click(f->cmd_New);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    const db::RecordSet u =
        conn().query(QStringLiteral("SELECT * FROM gen_Units WHERE UnitTitle = 'Half Tablet'"));
    EXPECT_DOUBLE_EQ(u.value(QStringLiteral("Scale")).toDouble(), 2.5);
    EXPECT_EQ(u.integer(QStringLiteral("UnitCategoryId")), 1);
    // After the save the box shows the number as read back, without the trailing zero that was
    // typed.
    EXPECT_EQ(scale->text(), QStringLiteral("2.5"));
}

TEST_F(ClassWindows, EveryActivationPutsTheFocusOnNewAlsoWhileEntering) {
    auto* f = open<frm_CompanyInfo>();
    click(f->cmd_New);
    ASSERT_TRUE(box(f, "txt_Title")->hasFocus());
    // Leaves the window and comes back to it with the entry still open. The focus moves from the
    // title box to the button, which at this moment reads Save.
    ASSERT_TRUE(testsupport::comeBackTo(f));
    EXPECT_TRUE(f->cmd_New->hasFocus());
    EXPECT_EQ(f->cmd_New->text(), QStringLiteral("&Save"));
}

TEST_F(ClassWindows, TheWriteButtonsFollowTheMenuItemsRights) {
    // Replaces the full rights that SetUp granted. It has to come before the windows are opened,
    // as their buttons are checked right after opening.
    testsupport::grantRights(conn(), {"mnuGenralGroupsInfo", "mnuGeneralUnitsInfo"},
                             QStringLiteral("EDIT"));
    // Edit is disabled on an empty table whatever the rights are, so both windows need a record to
    // show that the right enables it.
    group(QStringLiteral("Tablets"));
    for (const char* window : {"frm_GroupInfo", "frm_UnitsInformation"}) {
        SCOPED_TRACE(window);
        if (std::string(window) == "frm_UnitsInformation")
            unit(QStringLiteral("Tablet"), 1);
        MasterDataForm* f = open(window);
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(f->cmd_New->isEnabled());
        EXPECT_TRUE(f->cmd_Edit->isEnabled());
        EXPECT_FALSE(f->cmd_Delete->isEnabled());
        closeWindow(f);
    }
    // The stores and the unit categories have no menu item: open to every user who reaches them.
    MasterDataForm* s = open("frm_StoreInfo");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->cmd_New->isEnabled());
    // The delivered main store gives Delete a record to act on.
    EXPECT_TRUE(s->cmd_Delete->isEnabled());
    closeWindow(s);
}

} // namespace

namespace {

// The clerk's Enter from the first box of a new group to its end: the title, the remarks, then
// Save, which Enter presses; the group is stored as typed. Enter on Cancel cancels an entry.
TEST_F(ClassWindows, EnterWalksANewRecordToSaveAndPressesItAndCancelToo) {
    MasterDataForm* f = open("frm_GroupInfo");
    ASSERT_NE(f, nullptr);
    click(f->cmd_New);
    // Collects the name of the control that had the focus at each Enter, so the walk can be
    // compared as one list.
    QStringList path;
    path << testsupport::typeAndEnter(QStringLiteral("Syrups"));
    path << testsupport::typeAndEnter(QStringLiteral("Bottled"));
    // A fatal check, because the next Enter goes to whatever has the focus and is meant to press
    // Save.
    ASSERT_EQ(QApplication::focusWidget(), f->cmd_New);
    path << testsupport::typeAndEnter();
    EXPECT_EQ(path, QStringList({"txt_Title", "txt_Remarks", "cmd_New"}));
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
    // The highest key is the group just saved; both texts are joined in SQL so that one value
    // checks them together.
    EXPECT_EQ(value(QStringLiteral("SELECT GroupTitle || '/' || Remarks FROM gen_GroupInfo WHERE "
                                   "GroupID = (SELECT MAX(GroupID) FROM gen_GroupInfo)")),
              QVariant(QStringLiteral("Syrups/Bottled")));
    EXPECT_TRUE(messages().texts().isEmpty())
        << messages().texts().join(QLatin1Char('|')).toStdString();

    click(f->cmd_New);
    testsupport::typeInto(box(f, "txt_Title"), QStringLiteral("Drops"));
    f->cmd_Close->setFocus();
    // Cancel asks before it drops the typed title, and Enter on the button has to bring up that
    // question just as a click does.
    messages().answerYes();
    testsupport::keyClick(f->cmd_Close, Qt::Key_Return);
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM gen_GroupInfo WHERE GroupTitle = 'Drops'"))
                  .toInt(),
              0);
}

} // namespace
