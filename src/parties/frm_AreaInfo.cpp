#include "parties/frm_AreaInfo.h"

#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"

namespace {

MasterDataForm::Options areaOptions() {
    MasterDataForm::Options o;
    o.tableName = QStringLiteral("gen_AreaInfo");
    o.keyColumn = QStringLiteral("AreaID");
    o.menuKey = QStringLiteral("mnuGeneralArea");
    o.prerequisites = {
        {QStringLiteral("gen_RegionInfo"),
         QStringLiteral("No Region is Defined. Please First Make At least One Region.")}};
    o.master.list = {{QStringLiteral("AreaID"), QStringLiteral("Area ID ")},
                     {QStringLiteral("AreaTitle"), QStringLiteral("Area Name "), 6200},
                     {QStringLiteral("RegionID"), QStringLiteral("Region ID ")},
                     {QStringLiteral("RegionTitle"), QStringLiteral("Region Name ")},
                     {QStringLiteral("Remarks"), QStringLiteral("Remarks ")}};
    o.master.parentColumn = QStringLiteral("RegionID");
    // Its delete checks are its own: the sectors of the area, then the parties that name it
    // (a party keeps the area it was entered in, whatever becomes of its sector).
    o.checkReferences = false;
    o.usedIn = {{QStringLiteral("gen_SectorInfo"), QStringLiteral("AreaID"),
                 QStringLiteral("This Area is Used in Sector Information...")},
                {QStringLiteral("gen_PartiesInfo"), QStringLiteral("AreaID"),
                 QStringLiteral("This Area is Used in Parties Information...")}};
    o.master.saveScroll = {7, 6};
    return o;
}

// The restriction to the chosen region (none when none is chosen).
db::Statement areaRegionRestriction(const ui::DataCombo* region) {
    if (region->hasChoice())
        return db::Statement(QStringLiteral(" WHERE gen_AreaInfo.RegionID = ?"),
                             {region->boundId()});
    // With no region to choose from (every one discontinued) no area is loaded.
    if (region->count() == 0)
        return db::Statement(QStringLiteral(" WHERE 1 = 0"));
    return {};
}

} // namespace

frm_AreaInfo::frm_AreaInfo(QWidget* parent) : MasterDataForm(areaOptions(), parent) {
    setObjectName(QStringLiteral("frm_AreaInfo"));
    setWindowTitle(QStringLiteral("Areas Information"));
    // The region is the list chosen (the first one, whose areas the window then loads); it and
    // the title's emptiness are checked in that order.
    using frame::Input;
    declare({{.input = Input::Lookup,
              .name = "dbc_Region",
              .into = &dbc_Region,
              .column = "RegionID",
              .caption = "Region Title :",
              .label = "lbl_TerminalName",
              .required = "Please Select a Valid Region",
              .title = "Repetation Discouraged",
              .role = frame::Role::Parent,
              .lookup = {.entry = frame::Lookup::Regions}},
             {.name = "txt_Title",
              .length = 50,
              .column = "AreaTitle",
              .caption = "Area Title :",
              .label = "lbl_TerminalCode",
              .required = " Please Enter The Area Title ",
              .unique = "Area Name or Title Already Exists"},
             {.name = "txt_Remarks",
              .length = 100,
              .column = "Remarks",
              .caption = "Remarks :",
              .label = "Label1"},
             {.input = Input::Check,
              .name = "chk_Discontinoue",
              .column = "Discontinue",
              .caption = "Discontinue",
              .role = frame::Role::Locked}});
    describe({.heading = QStringLiteral("Areas Information")});

    frame::setDesktopBackground(this, QStringLiteral("formGraphicsLarge2"));
    resize(500, 540);
}

db::Statement frm_AreaInfo::baseStatement() const {
    // Only areas whose region exists are browsed.
    db::Statement s(QStringLiteral("SELECT gen_AreaInfo.AreaID, gen_AreaInfo.AreaTitle, "
                                   "gen_AreaInfo.Remarks, gen_AreaInfo.Discontinue, "
                                   "gen_AreaInfo.RegionID, gen_RegionInfo.RegionTitle FROM "
                                   "gen_RegionInfo INNER JOIN gen_AreaInfo "
                                   "ON gen_RegionInfo.RegionID = gen_AreaInfo.RegionID"));
    return s.add(areaRegionRestriction(dbc_Region));
}

db::Statement frm_AreaInfo::listStatement() const {
    db::Statement s(
        QStringLiteral("SELECT gen_AreaInfo.AreaID, gen_AreaInfo.AreaTitle, gen_AreaInfo.RegionID, "
                       "gen_RegionInfo.RegionTitle, "
                       "gen_AreaInfo.Remarks FROM gen_AreaInfo LEFT JOIN gen_RegionInfo "
                       "ON gen_RegionInfo.RegionID = gen_AreaInfo.RegionID"));
    return s.add(areaRegionRestriction(dbc_Region))
        .add(QStringLiteral(" ORDER BY gen_RegionInfo.RegionTitle, gen_AreaInfo.AreaTitle"));
}
