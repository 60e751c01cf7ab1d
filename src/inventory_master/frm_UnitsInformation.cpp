/*
 * Describes the units window as data, in the same way as the unit category window: unitDesign
 * fills a ClassListForm::Design and the constructor passes it to the base class. What differs is
 * the parent: units belong to a category, so the design names a lookup field in the Parent role,
 * the column that ties a unit to its category, and a table that must have rows beforehand. The two
 * queries join the category table differently, which decides whether a unit without a category row
 * appears.
 */
#include "inventory_master/frm_UnitsInformation.h"

namespace {

ClassListForm::Design unitDesign() {
    using frame::Input;
    using frame::Role;
    ClassListForm::Design d;
    d.windowName = "frm_UnitsInformation";
    d.table = QStringLiteral("gen_Units");
    d.keyColumn = QStringLiteral("UnitId");
    d.menuKey = QStringLiteral("mnuGeneralUnitsInfo");
    d.caption = QStringLiteral(" Units Information          ");
    d.heading = QStringLiteral("Units Information");
    d.background = QStringLiteral("formGraphicsLarge2");
    // A unit needs a category to be saved under, since dbc_Group is a required field; the message
    // tells the user which record to make first.
    d.prerequisites = {
        {QStringLiteral("gen_UnitCategoriesInfo"),
         QStringLiteral(
             "No Unit Category is Defined. Please First Make At least One Unit Category.")}};
    // Checked as the title, the unit category, the scale; laid out as the category, the title,
    // the remarks, the scale. A unit's title is unique over every category; its category is the
    // one chosen when it was made. The scale takes a number as typed; the flag is kept unseen.
    d.fields = {{.name = "txt_Title",
                 .length = 50,
                 .column = "UnitTitle",
                 .caption = "Unit Title :",
                 .label = "lbl_TerminalCode",
                 .cell = {.row = 1},
                 .required = " Please Enter The Unit Title ",
                 .unique = "Unit Title Already Exists"},
                {.input = Input::Lookup,
                 .name = "dbc_Group",
                 .column = "UnitCategoryId",
                 .caption = "Measuring Unit Group :",
                 .label = "lbl_TerminalName",
                 .cell = {.row = 0},
                 .required = "Please Select a Valid Unit Category",
                 .title = "Repetation Discouraged",
                 .role = Role::Parent,
                 .lookup = {.entry = frame::Lookup::UnitCategories}},
                {.input = Input::Number,
                 .name = "txt_Scale",
                 .length = 5,
                 .column = "Scale",
                 .caption = "Scale Size :",
                 .label = "Label5",
                 .cell = {.row = 3},
                 .required = " Please Enter The Valid Scale No. "},
                {.input = Input::Remarks,
                 .name = "txt_Remarks",
                 .length = 50,
                 .column = "Remarks",
                 .caption = "Remarks :",
                 .label = "Label1",
                 .cell = {.row = 2},
                 .lines = 3},
                {.input = Input::Check,
                 .name = "chk_Discontinoue",
                 .column = "Discontinue",
                 .caption = "Discontinue",
                 .cell = {.elsewhere = true},
                 .role = Role::Locked}};
    // Browsed: the units of the category chosen; listed: with their category's title, where it
    // exists.
    d.records = QStringLiteral(
        "SELECT gen_Units.UnitId, gen_Units.UnitTitle, gen_Units.UnitCategoryId, gen_Units.Scale, "
        "gen_Units.Discontinue, gen_Units.Remarks, gen_UnitCategoriesInfo.UnitCategory FROM "
        "gen_Units "
        "INNER JOIN gen_UnitCategoriesInfo ON gen_UnitCategoriesInfo.UnitCategoryId = "
        "gen_Units.UnitCategoryId "
        "WHERE 0 = 0");
    // The LEFT JOIN keeps a unit whose category row is missing and gives it a null UnitCategory,
    // while the INNER JOIN of the records query drops that unit. With units A (category 1) and B
    // (category 9, no such row), the list query returns both and the records query only A.
    d.listed = QStringLiteral(
        "SELECT gen_Units.UnitId, gen_Units.UnitTitle, gen_Units.UnitCategoryId, "
        "gen_UnitCategoriesInfo.UnitCategory "
        "FROM gen_Units LEFT JOIN gen_UnitCategoriesInfo "
        "ON gen_UnitCategoriesInfo.UnitCategoryId = gen_Units.UnitCategoryId WHERE 0 = 0");
    // Groups the list by category title, then by unit title. The null title of a unit without a
    // category row sorts first on SQLite and last on PostgreSQL, so the place of such units
    // depends on the engine.
    d.listOrder = QStringLiteral("gen_UnitCategoriesInfo.UnitCategory, gen_Units.UnitTitle");
    // The table name is needed: both joined tables have a UnitCategoryId, and the bare name would
    // be ambiguous in a condition added to either query.
    d.parentColumn = QStringLiteral("gen_Units.UnitCategoryId");
    // The names are the result columns of the listed query, without table names, so a column added
    // here must be selected there too.
    d.list = {{QStringLiteral("UnitId"), QStringLiteral("Unit ID ")},
              {QStringLiteral("UnitTitle"), QStringLiteral("Unit Title "), 3500},
              {QStringLiteral("UnitCategoryId"), QStringLiteral("UCID ")},
              {QStringLiteral("UnitCategory"), QStringLiteral("Unit Category "), 2500}};
    d.saveScroll = {8, 7};
    d.landAfterUpdate = true;
    d.cancelReloadsParent = true;
    // The column is spelled UnitID in gen_ProductsInfo but UnitId in gen_Units; both hold the
    // unit's key.
    d.inUse = {QStringLiteral("gen_ProductsInfo"), QStringLiteral("UnitID"),
               QStringLiteral("This Unit is Used in Products Information...")};
    d.size = {860, 440};
    return d;
}

} // namespace

frm_UnitsInformation::frm_UnitsInformation(QWidget* parent) : ClassListForm(unitDesign(), parent) {}
