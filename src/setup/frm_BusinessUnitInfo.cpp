/*
 * Sets up the window that maintains gen_BusinessUnitsInfo and adds one delete check of its own.
 * Listing, saving and deleting are left to MasterDataForm: unitOptions() gives it the table, the
 * key, the list columns and the places a unit's id is used, and the constructor then declares the
 * edit fields. refuseDelete() covers what the usedIn entries cannot, because a workstation's
 * default unit is kept in its registry and not in a table.
 */
#include "setup/frm_BusinessUnitInfo.h"

#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/registry/Registry.h"
#include "platform/ui/MessageBox.h"

namespace {

// Runs before the base class is constructed, so it is a free function and touches no member of the
// window.
MasterDataForm::Options unitOptions() {
    MasterDataForm::Options o;
    o.tableName = QStringLiteral("gen_BusinessUnitsInfo");
    o.keyColumn = QStringLiteral("BusinessUnitID");
    o.master.list = {{QStringLiteral("BusinessUnitID"), QStringLiteral("id")},
                     {QStringLiteral("BusinessUnitTitle"), QStringLiteral("Business Unit"), 3600},
                     {QStringLiteral("Remarks"), QStringLiteral("Remarks")}};
    o.master.listOrder = QStringLiteral("BusinessUnitTitle");
    // This window's refusals carry no title.
    o.noRecordTitle = o.duplicateTitle = o.openEntryTitle = QString();
    // The records a unit's id is kept in, in the order they are asked; deleting the unit would
    // leave them pointing nowhere.
    const auto usedIn = [&o](const char* table, const char* column, const char* message) {
        // A new table that stores a unit's id needs an entry of its own below, or its records are
        // not among those asked.
        o.usedIn << MasterDataForm::Options::UsedIn{QLatin1String(table), QLatin1String(column),
                                                    QLatin1String(message)};
    };
    usedIn("gen_StoreInfo", "BusinessUnitID",
           "This Business Unit is Used in Stores Infromation...");
    usedIn("Voucher", "BusinessUnitID", "This Business Unit is Used in Vouchers Information...");
    usedIn("data_SalesInfo", "BusinessUnitID",
           "This Business Unit is Used in Inventory Documents...");
    // The column is named with each table because it differs: BUID here, CashBusinessUnitID in
    // gen_AppConfig.
    usedIn("data_ReceiptsInfo", "BUID", "This Business Unit is Used in Receipt Book Vouchers...");
    usedIn("Employees", "BusinessUnitID", "This Business Unit is Used in Employees Information...");
    usedIn("data_EmpAdvanceInfo", "BusinessUnitID",
           "This Business Unit is Used in Employee Advances...");
    usedIn("data_EmpPayRollInfo", "BusinessUnitID",
           "This Business Unit is Used in Pay Roll Information...");
    usedIn("data_EmpSalaryInfo", "BusinessUnitID",
           "This Business Unit is Used in Salary Information...");
    usedIn("gen_AppConfig", "CashBusinessUnitID",
           "This Business Unit is Used in Application Configuration...");
    return o;
}

} // namespace

frm_BusinessUnitInfo::frm_BusinessUnitInfo(QWidget* parent)
    : MasterDataForm(unitOptions(), parent) {
    setObjectName(QStringLiteral("frm_BusinessUnitInfo"));
    setWindowTitle(QStringLiteral("Business Unit Information"));
    using frame::Input;
    // Only the title is declared as required and unique; remarks and the flag carry no such check.
    declare(
        {{.name = "txt_Name",
          .column = "BusinessUnitTitle",
          .caption = "B.U Name :",
          .required = " Please Enter The Business Unit Title ",
          .unique = "Business Unit Title Already Exists",
          .title = QString()},
         {.name = "txt_Remarks", .column = "Remarks", .caption = "Remarks :", .saveOnEnter = true},
         {.input = Input::Check,
          .name = "chk_discontinue",
          .column = "Discontinue",
          .caption = "Discontinue"}});
    describe({.heading = QStringLiteral("Business Unit Information")});

    frame::setDesktopBackground(this, QStringLiteral("formGraphicsMedium3"));
    resize(460, 520);
}

bool frm_BusinessUnitInfo::refuseDelete(qint64 key) {
    // With no saved setting the default is unit 1, so on a workstation that never stored its
    // options key 1 is refused and key 2 passes. The registry is read at each call, not the global
    // loaded earlier.
    if (registry::GetSetting(QStringLiteral("MyDefaultBSUnitID"), 1).toLongLong() == key) {
        ui::msgCritical(
            QStringLiteral(
                "This Business Unit is the Default Business Unit of this Workstation..."),
            QStringLiteral("Delete Confirmation"), this);
        return true;
    }
    return false;
}
