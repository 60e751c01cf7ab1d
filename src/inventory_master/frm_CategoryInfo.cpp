/*
 * Describes the product category window as data rather than as behaviour. A single function fills
 * a ClassListForm::Design, and the constructor passes the result to the base class, which runs the
 * window from it. The parts lean on each other by column name: the fields are stored in columns
 * that the record statement selects, and the list shows columns that the joined statement selects.
 * A column renamed or dropped in one place must therefore be changed in the others too.
 */
#include "inventory_master/frm_CategoryInfo.h"

namespace {

ClassListForm::Design categoryDesign() {
    using frame::Input;
    using frame::Role;
    ClassListForm::Design d;
    d.windowName = "frm_CategoryInfo";
    d.table = QStringLiteral("gen_CategoryInfo");
    d.keyColumn = QStringLiteral("CategoryID");
    d.menuKey = QStringLiteral("mnuGeneralCategoryInfo");
    d.caption = QStringLiteral(" Category Information          ");
    d.heading = QStringLiteral("Category Information");
    d.background = QStringLiteral("formGraphicsLarge2");
    // The group field is required, so a category could not be saved while gen_GroupInfo is empty;
    // the text tells the user what to create first.
    d.prerequisites = {
        {QStringLiteral("gen_GroupInfo"),
         QStringLiteral(
             "No Product Group is Defined. Please First Make At least One Product Group.")}};
    // Checked as the title, the group, the code; laid out as the group, the code with the
    // Discontinue box beside it, the title. The first group in use by title is chosen; a new
    // category takes the group chosen. The code runs over the whole table. A discontinued
    // category stays listed here and leaves the product window's list.
    d.fields = {{.name = "txt_Title",
                 .length = 50,
                 .column = "CategoryTitle",
                 .caption = "Category Title :",
                 .cell = {.row = 2},
                 .required = " Please Enter The Category Title ",
                 .unique = "Category Name or Title Already Exists"},
                {.input = Input::Lookup,
                 .name = "dbc_Group",
                 .column = "GroupID",
                 .caption = "Group :",
                 .cell = {.row = 0},
                 .required = "Please Select a Valid Product Group",
                 .title = "Repetation Discouraged",
                 .role = Role::Parent,
                 .lookup = {.entry = frame::Lookup::ProductGroups}},
                {.input = Input::Whole,
                 .name = "txt_Code",
                 .column = "CategoryCode",
                 .caption = "Category Code :",
                 .cell = {.row = 1},
                 .required = " Please Enter The Valid CategoryCode No. ",
                 .role = Role::Code},
                {.input = Input::Check,
                 .name = "chk_Discontinoue",
                 .column = "Discontinue",
                 .caption = "Discontinue",
                 .cell = {.beside = true}},
                {.input = Input::Remarks,
                 .name = "txt_Remarks",
                 .length = 100,
                 .column = "Remarks",
                 .caption = "Remarks :",
                 .cell = {.row = 3},
                 .lines = 3}};
    // Reads gen_CategoryInfo alone, so a category is still a record when its group's row is gone.
    // It must select the key and each column named in the fields above. The condition 0 = 0 is
    // true for every row and leaves a WHERE to which further conditions can be joined with AND.
    d.records = QStringLiteral(
        "SELECT CategoryID, CategoryCode, CategoryTitle, Remarks, Discontinue, GroupID "
        "FROM gen_CategoryInfo WHERE 0 = 0");
    // Every category with its group's title, where the group exists.
    d.listed = QStringLiteral(
        "SELECT gen_CategoryInfo.CategoryID, gen_CategoryInfo.CategoryTitle, "
        "gen_CategoryInfo.GroupID, gen_GroupInfo.GroupTitle FROM gen_CategoryInfo "
        "LEFT JOIN gen_GroupInfo ON gen_GroupInfo.GroupID = gen_CategoryInfo.GroupID WHERE 0 = 0");
    // Keeps the categories of one group together, sorted by title within it. The group title
    // exists only in the joined statement, so this order cannot be used with d.records.
    d.listOrder = QStringLiteral("gen_GroupInfo.GroupTitle, gen_CategoryInfo.CategoryTitle");
    // The table name is needed because both joined tables have a GroupID; the bare name would be
    // ambiguous in d.listed.
    d.parentColumn = QStringLiteral("gen_CategoryInfo.GroupID");
    // The names match the four columns of d.listed; only the category title is given a width.
    d.list = {{QStringLiteral("CategoryID"), QStringLiteral("Category ID ")},
              {QStringLiteral("CategoryTitle"), QStringLiteral("Category Title "), 6100},
              {QStringLiteral("GroupID"), QStringLiteral("Group ID ")},
              {QStringLiteral("GroupTitle"), QStringLiteral("Group Title ")}};
    d.listTail = 9;
    d.saveScroll = {10, 9};
    d.landAfterUpdate = true;
    d.cancelReloadsParent = true;
    // A product row holding this CategoryID counts as a use of the category, and the text is the
    // message for that case.
    d.inUse = {QStringLiteral("gen_ProductsInfo"), QStringLiteral("CategoryID"),
               QStringLiteral("This Category is Used in Products Information...")};
    d.size = {840, 440};
    return d;
}

} // namespace

frm_CategoryInfo::frm_CategoryInfo(QWidget* parent) : ClassListForm(categoryDesign(), parent) {}
