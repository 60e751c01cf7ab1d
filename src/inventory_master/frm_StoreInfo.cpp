#include "inventory_master/frm_StoreInfo.h"

namespace {

ClassListForm::Design storeDesign() {
    using frame::Input;
    using frame::Role;
    ClassListForm::Design d;
    d.windowName = "frm_StoreInfo";
    d.table = QStringLiteral("gen_StoreInfo");
    d.keyColumn = QStringLiteral("StoreID");
    // No menu item opens it: open to every user who reaches it.
    d.caption = QStringLiteral("Stores Information");
    d.heading = QStringLiteral("Stores Information");
    d.background = QStringLiteral("formGraphicsMedium3");
    d.prerequisites = {QStringLiteral("gen_BusinessUnitsInfo")};
    // The first business unit in use by title is chosen; a new store takes the unit chosen and
    // keeps it. A store's name is unique over every unit; its flag is kept unseen.
    d.fields = {{.input = Input::Lookup,
                 .name = "dbc_BusinessUnit",
                 .column = "BusinessUnitID",
                 .caption = "Business Unit :",
                 .label = "lbl_TerminalName",
                 .required = "Please Select The Business Unit",
                 .title = "Repetation Discouraged",
                 .role = Role::Parent,
                 .lookup = {.entry = frame::Lookup::BusinessUnitsByTitle},
                 .start = frame::LookupField::Start::FirstRow},
                {.name = "txt_Title",
                 .length = 50,
                 .column = "StoreName",
                 .caption = "Store Title :",
                 .label = "lbl_TerminalCode",
                 .required = " Please Enter The Store Title ",
                 .unique = "Store Name or Title Already Exists"},
                {.input = Input::Remarks,
                 .name = "txt_Remarks",
                 .length = 100,
                 .column = "Remarks",
                 .caption = "Remarks :",
                 .label = "Label1",
                 .lines = 3},
                {.input = Input::Check,
                 .name = "chk_Discontinoue",
                 .column = "Discontinue",
                 .caption = "Discontinue",
                 .cell = {.elsewhere = true},
                 .role = Role::Locked}};
    // Browsed: the stores of the unit chosen whose unit exists; listed: every store of it.
    d.records = QStringLiteral("SELECT gen_StoreInfo.StoreID, gen_StoreInfo.StoreName, "
                               "gen_StoreInfo.Remarks, gen_StoreInfo.Discontinue, "
                               "gen_StoreInfo.BusinessUnitID, "
                               "gen_BusinessUnitsInfo.BusinessUnitTitle FROM gen_BusinessUnitsInfo "
                               "INNER JOIN gen_StoreInfo ON gen_BusinessUnitsInfo.BusinessUnitID = "
                               "gen_StoreInfo.BusinessUnitID WHERE 0 = 0");
    d.listed = QStringLiteral(
        "SELECT gen_StoreInfo.StoreID, gen_StoreInfo.StoreName, gen_StoreInfo.BusinessUnitID, "
        "gen_BusinessUnitsInfo.BusinessUnitTitle, gen_StoreInfo.Remarks FROM gen_StoreInfo LEFT "
        "JOIN "
        "gen_BusinessUnitsInfo ON gen_BusinessUnitsInfo.BusinessUnitID = "
        "gen_StoreInfo.BusinessUnitID WHERE 0 = 0");
    d.listOrder =
        QStringLiteral("gen_BusinessUnitsInfo.BusinessUnitTitle, gen_StoreInfo.StoreName");
    d.parentColumn = QStringLiteral("gen_StoreInfo.BusinessUnitID");
    d.list = {{QStringLiteral("StoreID"), QStringLiteral("SID ")},
              {QStringLiteral("StoreName"), QStringLiteral("Store Name "), 1500},
              {QStringLiteral("BusinessUnitID"), QStringLiteral("BUID ")},
              {QStringLiteral("BusinessUnitTitle"), QStringLiteral("Business Unit"), 2300},
              {QStringLiteral("Remarks"), QStringLiteral("Remarks ")}};
    d.saveScroll = {7, 6};
    // Its one delete test is its own: the documents that name the store.
    d.checkReferences = false;
    d.inUse = {QStringLiteral("data_SalesInfo"), QStringLiteral("StoreID"),
               QStringLiteral("This Store is Used in System Vouchers...")};
    d.size = {700, 400};
    return d;
}

} // namespace

frm_StoreInfo::frm_StoreInfo(QWidget* parent) : ClassListForm(storeDesign(), parent) {}
