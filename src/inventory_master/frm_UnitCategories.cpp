/*
 * Describes the unit category window as data. unitCategoryDesign fills a ClassListForm::Design
 * with the table, its key, the entry fields, the two queries and the list columns, and the
 * constructor hands that design to the base class. The SQL texts are only stored here, not run.
 * Names tie the parts together: each field's column is also selected by the records query, and
 * each list column by the listed query.
 */
#include "inventory_master/frm_UnitCategories.h"

namespace {

ClassListForm::Design unitCategoryDesign() {
    using frame::Input;
    using frame::Role;
    ClassListForm::Design d;
    d.windowName = "frm_UnitCategories";
    d.table = QStringLiteral("gen_UnitCategoriesInfo");
    d.keyColumn = QStringLiteral("UnitCategoryId");
    // No menu item opens it: open to every user who reaches it.
    d.caption = QStringLiteral(" Unit Categories Information");
    d.heading = QStringLiteral("Unit Categories Information");
    d.background = QStringLiteral("formGraphicsMedium3");
    d.fields = {{.name = "txt_Name",
                 .length = 50,
                 .column = "UnitCategory",
                 .caption = "M.Unit Title :",
                 .label = "lbl_ComponentName",
                 .required = " Please Enter The Unit Category Title ",
                 .unique = "Unit Category Title Already Exists"},
                {.input = Input::Remarks,
                 .name = "txt_Remarks",
                 .length = 50,
                 .column = "Remarks",
                 .caption = "Remarks :",
                 .label = "Label1",
                 .lines = 3},
                {.input = Input::Check,
                 .name = "chk_discontinue",
                 .column = "Discontinue",
                 .caption = "Discontinue",
                 .cell = {.elsewhere = true},
                 .role = Role::Locked}};
    // Refers to a field by its name in `d.fields` above, so renaming that field means changing
    // this too.
    d.titleField = "txt_Name";
    // The condition 0 = 0 holds for every row, so a further condition can follow as a plain AND.
    d.records = QStringLiteral("SELECT UnitCategoryId, UnitCategory, Remarks, Discontinue FROM "
                               "gen_UnitCategoriesInfo WHERE 0 = 0");
    // Discontinue is neither selected nor filtered on: a discontinued category stays in the list
    // and looks like the others there.
    d.listed = QStringLiteral(
        "SELECT UnitCategoryId, UnitCategory, Remarks FROM gen_UnitCategoriesInfo WHERE 0 = 0");
    // In key order, so that a category just saved is the list's last row, which the save makes
    // current; the keyboard moves the row without showing its category, a click shows it.
    d.listOrder = QStringLiteral("UnitCategoryId");
    d.list = {{QStringLiteral("UnitCategoryId"), QStringLiteral("id")},
              {QStringLiteral("UnitCategory"), QStringLiteral("Unit Category Title"), 3700},
              {QStringLiteral("Remarks"), QStringLiteral("Remarks")}};
    d.saveScroll = {6, 5};
    d.landAfterSave = false;
    d.rowChangeShowsRecord = false;
    // A category counts as used through gen_Units.UnitCategoryId: category 3 is in use while a
    // unit row carries 3 there.
    d.inUse = {QStringLiteral("gen_Units"), QStringLiteral("UnitCategoryId"),
               QStringLiteral("This Unit Category Title  is Used in Unit Information...")};
    d.size = {700, 400};
    return d;
}

} // namespace

// The design comes from a free function because the base class needs it before this object's own
// part exists.
frm_UnitCategories::frm_UnitCategories(QWidget* parent)
    : ClassListForm(unitCategoryDesign(), parent) {}
