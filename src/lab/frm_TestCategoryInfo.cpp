/*
 * Defines the entry window for test categories almost wholly as data for the shared master-data
 * form. The table, key and list settings go to the base class first; the constructor body then
 * declares the fields, describes the heading and dresses the finished boxes. There is no SQL or
 * save logic here, so rules such as the required and unique title are settings that the base form
 * acts on.
 */
#include "lab/frm_TestCategoryInfo.h"

#include "frame/WindowDress.h"

namespace {

// Built by a free function because the base class takes the options in its constructor, before any
// member of this window exists; nothing of the window can be used here.
MasterDataForm::Options categoryOptions() {
    MasterDataForm::Options o;
    o.tableName = QStringLiteral("gen_TestCategoryInfo");
    o.keyColumn = QStringLiteral("TestCategoryID");
    // Category rates are prices: written only by users allowed to.
    o.menuKey = QStringLiteral("mnuTestCategoryInfo");
    o.master.list = {
        {QStringLiteral("TestCategoryID"), QStringLiteral("id")},
        {QStringLiteral("TestCategoryTitle"), QStringLiteral("Test Category Title"), 5600},
        {QStringLiteral("Remarks"), QString()}};
    o.master.listOrder = QStringLiteral("TestCategoryTitle");
    o.master.listBeside = true;
    return o;
}

} // namespace

frm_TestCategoryInfo::frm_TestCategoryInfo(QWidget* parent)
    : MasterDataForm(categoryOptions(), parent) {
    setObjectName(QStringLiteral("frm_TestCategoryInfo"));
    setWindowTitle(QStringLiteral(" Tests Categories Information"));
    // Each caption over its box; Enter in a box goes on to the next, never into a line break. The
    // title is stored trimmed with its line breaks, and compared without them.
    using frame::FieldKind;
    using frame::Input;
    // These are designated initializers, so each setting has to stand in the order the struct
    // declares its members; a new one is put in its place, not at the end. The column Remarks is
    // the box captioned "Display Title", so text stored there is a heading, not a free remark.
    declare({{.input = Input::Number,
              .name = "txt_Code",
              .length = 8,
              .column = "TestCategoryCode",
              .caption = "Category Code",
              .cell = {.above = true},
              .role = frame::Role::Code},
             // Shown, never open to entry: a new category is stored as in use.
             {.input = Input::Check,
              .name = "chk_discontinue",
              .column = "Discontinue",
              .caption = "Discontinue",
              .cell = {.beside = true},
              .role = frame::Role::Locked},
             {.input = Input::Memo,
              .name = "txt_Name",
              .length = 50,
              .column = "TestCategoryTitle",
              .caption = "Category Title",
              .cell = {.span = 2, .above = true},
              .required = " Please Enter The Test Category Title ",
              .unique = "Test Category Title Already Exists",
              .save = FieldKind::TrimmedText,
              .lines = 2},
             {.input = Input::Memo,
              .name = "txt_Remarks",
              .length = 100,
              .column = "Remarks",
              .caption = "Display Title",
              .cell = {.span = 2, .above = true},
              .save = FieldKind::TrimmedText,
              .lines = 2},
             {.input = Input::Memo,
              .name = "txt_DefaultValue",
              .length = 100,
              .column = "DefaultValue",
              .caption = "Default Value",
              .cell = {.span = 2, .above = true},
              .save = FieldKind::TrimmedText,
              .lines = 2},
             {.input = Input::Number,
              .name = "txt_Rate",
              .length = 9,
              .column = "TestRate",
              .caption = "Test Rate",
              .cell = {.above = true}}});
    describe({.heading = QStringLiteral("Tests Categories Information")});
    // Boxes are fetched by the names given in the declaration above, so this must come after it,
    // and a renamed field must be renamed here too. The check box is not among the dressed ones.
    frame::dressEntryBoxes({field("txt_Code"), field("txt_Name"), field("txt_Remarks"),
                            field("txt_DefaultValue"), field("txt_Rate")},
                           QColor(192, 255, 192));
    frame::setDesktopBackground(this, QStringLiteral("reportGraphics"));
    resize(794, 610);
}
