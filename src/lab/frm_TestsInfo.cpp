/*
 * Defines the entry window for single lab tests, each belonging to a category that also acts as
 * the parent of the list beside the boxes. The options name the table and the list's query, the
 * constructor declares and arranges the fields, and the base form does the loading and saving.
 * What this window adds is a step in the save checks: a name already in the table is put to the
 * user as a question instead of being refused. That step reads the title box and the current key,
 * so it relies on the form mode being right when a save starts.
 */
#include "lab/frm_TestsInfo.h"

#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MemoBox.h"
#include "platform/ui/MessageBox.h"

namespace {

MasterDataForm::Options testOptions() {
    MasterDataForm::Options o;
    o.tableName = QStringLiteral("gen_TestsInfo");
    o.keyColumn = QStringLiteral("TestID");
    // Test rates are prices: written only by users allowed to.
    o.menuKey = QStringLiteral("mnuLabTestInfo");
    // A test cannot be stored without a category, so the form names the category table as one that
    // must have rows, with the message for when it has none.
    o.prerequisites = {
        {QStringLiteral("gen_TestCategoryInfo"),
         QStringLiteral(
             "No Test Category is Defined. Please First Make At least One Test Category.")}};
    // The category's tests in the order they were made; the category's title beside each.
    o.master.list = {{QStringLiteral("TestID"), QString()},
                     {QStringLiteral("TestTitle"), QStringLiteral("Test Name"), 5600},
                     {QStringLiteral("TestCategoryID"), QString()},
                     {QStringLiteral("(SELECT c.TestCategoryTitle FROM gen_TestCategoryInfo c "
                                     "WHERE c.TestCategoryID = ListBase.TestCategoryID)"),
                      QString()}};
    // The list is narrowed by this column, which is also why the list above reads it. The title
    // subquery there refers to the outer row as ListBase, so it works only while the list's query
    // gives its table that name.
    o.master.parentColumn = QStringLiteral("TestCategoryID");
    o.master.listBeside = true;
    o.master.lastListRowAfterUpdate = true;
    return o;
}

} // namespace

frm_TestsInfo::frm_TestsInfo(QWidget* parent) : MasterDataForm(testOptions(), parent) {
    setObjectName(QStringLiteral("frm_TestsInfo"));
    setWindowTitle(QStringLiteral(" Lab Tests Information        "));
    // The first category by title is chosen: its tests are listed, and a new test takes it.
    using frame::FieldKind;
    using frame::Input;
    // The two placements shared by the declarations below: the multi-line boxes take the full
    // width of two columns, while the unit takes one, leaving the rate room beside it.
    const frame::Place wide{.span = 2, .above = true};
    const frame::Place above{.above = true};
    // The name is checked before the category.
    declare({{.input = Input::Memo,
              .name = "txt_Title",
              .into = &txt_Title,
              .length = 100,
              .column = "TestTitle",
              .caption = "Test Name",
              .cell = wide,
              .required = " Please Enter The Test Name ",
              .save = FieldKind::TrimmedText,
              .lines = 2},
             {.input = Input::Lookup,
              .name = "dbc_Group",
              .into = &dbc_Group,
              .column = "TestCategoryID",
              .caption = "Test Category",
              .cell = {.elsewhere = true},
              .enterTo = "txt_Title",
              .required = " Please Select The Valid Test Category ",
              .role = frame::Role::Parent,
              .lookup = {.entry = frame::Lookup::TestCategories, .listed = false}},
             {.input = Input::Number,
              .name = "txt_Code",
              .length = 9,
              .column = "TestCode",
              .caption = "Test Code",
              .cell = {.elsewhere = true},
              .role = frame::Role::Code},
             {.input = Input::Check,
              .name = "chk_Discontinoue",
              .column = "Discontinue",
              .caption = "Discontinue",
              .cell = {.elsewhere = true}},
             {.input = Input::Memo,
              .name = "txt_NormalValue",
              .length = 150,
              .column = "NormalValue",
              .caption = "Normal Value",
              .cell = wide,
              .save = FieldKind::TrimmedText,
              .lines = 3},
             {.input = Input::Memo,
              .name = "txt_Notes",
              .length = 150,
              .column = "Notes",
              .caption = "Notes Value",
              .cell = wide,
              .save = FieldKind::TrimmedText,
              .lines = 3},
             {.name = "txt_InUnits",
              .length = 50,
              .column = "InUnits",
              .caption = "Unit Title",
              .cell = above,
              .save = FieldKind::TrimmedText},
             // Any text may be typed; the rate saved is the number it starts with.
             {.name = "txt_Rate",
              .length = 9,
              .column = "TestRate",
              .caption = "Test Rate",
              .cell = {.beside = true, .above = true},
              .save = FieldKind::Number},
             {.input = Input::Memo,
              .name = "txt_DefaultValueT",
              .length = 150,
              .column = "DefaultValueT",
              .caption = "Default Value",
              .cell = wide,
              .saveOnEnter = true,
              .save = FieldKind::TrimmedText,
              .lines = 3}});
    // The category and the code with their captions beside them, so that the window fits a
    // laptop's screen whole; the rest each caption over its box, in the order declared.
    QList<frame::Row> rows{{cell("dbc_Group")}, {cell("txt_Code"), cell("chk_Discontinoue")}};
    // The three fields placed by hand in the first two rows are the ones declared with .elsewhere,
    // and declaredRows() brings the others. Moving a field from one group to the other means
    // changing both its declaration and these rows.
    rows += declaredRows();
    // The focus settings copy the pointer txt_Title, which is null until declare() fills it
    // through .into; describing the form before declaring its fields would pass on a null pointer.
    describe({.heading = QStringLiteral("Lab Tests Information"),
              .rows = rows,
              .focus = {.afterNew = txt_Title, .afterEdit = txt_Title}});
    frame::dressEntryBoxes({dbc_Group, field("txt_Code"), txt_Title, field("txt_NormalValue"),
                            field("txt_Notes"), field("txt_InUnits"), field("txt_Rate"),
                            field("txt_DefaultValueT")},
                           QColor(192, 255, 192));

    frame::setDesktopBackground(this, QStringLiteral("reportGraphics"));
    resize(794, 610);
}

QList<frame::Check> frm_TestsInfo::saveChecks() {
    // The required fields stand first, so a missing name or category is dealt with before the
    // question about a repeated name. The title has no .unique setting, because that would rule
    // out the repeat which this step lets the user accept.
    return {frame::Check::RequiredFields, frame::Check::step([this] { return nameMayRepeat(); })};
}

// Returns true to let the save go on and false to stop it. The name is trimmed before comparing
// because it is also stored trimmed. For example, a new test "CBC" with one "CBC" in the table
// counts 1 and asks; editing that one row without renaming it counts 0 and saves without a
// question.
bool frm_TestsInfo::nameMayRepeat() {
    // Any test of any category; the row itself is left out of an update's count.
    db::Statement q(QStringLiteral("SELECT COUNT(*) FROM gen_TestsInfo WHERE TestTitle = ?"),
                    {txt_Title->toPlainText().trimmed()});
    // Only an update has a stored row to leave out. A new test is compared with the whole table,
    // so the current key must not narrow its count.
    if (FormMode() == ModeEdit)
        q.add(QStringLiteral(" AND TestID <> ?"), {navigation().currentKey});
    if (db::current().scalar(q.sql, q.params, 0).toInt() == 0)
        return true;
    if (ui::msgQuestion(
            QStringLiteral("Test Name or Title Already Exists, do you want to save it again..."),
            QStringLiteral("Repetition Discouraged"), this, ui::MessageIcon::Question,
            ui::MessageAnswer::No))
        return true;
    // Reached only when the user declines: the cursor goes back to the name so it can be changed,
    // and the save is given up.
    txt_Title->setFocus();
    return false;
}
