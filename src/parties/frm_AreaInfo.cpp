#include "parties/frm_AreaInfo.h"

#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include "platform/ui/FormHelpers.h"
#include "frame/LookupCatalogue.h"
#include <QLabel>
#include <QLineEdit>

namespace {

MasterDataForm::Options areaOptions() {
    MasterDataForm::Options o;
    o.tableName = QStringLiteral("gen_AreaInfo");
    o.keyColumn = QStringLiteral("AreaID");
    o.menuKey = QStringLiteral("mnuGeneralArea");
    o.prerequisites = {{QStringLiteral("gen_RegionInfo"),
                        QStringLiteral("No Region is Defined. Please First Make At least One Region.")}};
    o.master.list = {{QStringLiteral("AreaID"), QStringLiteral("Area ID ")},
                     {QStringLiteral("AreaTitle"), QStringLiteral("Area Name "), 6200},
                     {QStringLiteral("RegionID"), QStringLiteral("Region ID ")},
                     {QStringLiteral("RegionTitle"), QStringLiteral("Region Name ")},
                     {QStringLiteral("Remarks"), QStringLiteral("Remarks ")}};
    o.master.parentColumn = QStringLiteral("RegionID");
    // Its one delete check is its own: the sectors of the area.
    o.checkReferences = false;
    o.master.saveScroll = {7, 6};
    return o;
}

} // namespace

frm_AreaInfo::frm_AreaInfo(QWidget* parent) : MasterDataForm(areaOptions(), parent) {
    setObjectName(QStringLiteral("frm_AreaInfo"));
    setWindowTitle(QStringLiteral("Areas Information"));
    lbl_TerminalName = ui::make<QLabel>(this, "lbl_TerminalName", QStringLiteral("Region Title :"));
    dbc_Region = ui::make<ui::DataCombo>(this, "dbc_Region");
    // The first region is chosen; the window then loads its areas.
    lookUp(dbc_Region, {.entry = frame::Lookup::Regions});
    lbl_TerminalCode = ui::make<QLabel>(this, "lbl_TerminalCode", QStringLiteral("Area Title :"));
    txt_Title = ui::makeLine(this, "txt_Title", 50);
    Label1 = ui::make<QLabel>(this, "Label1", QStringLiteral("Remarks :"));
    txt_Remarks = ui::makeLine(this, "txt_Remarks", 100);
    chk_Discontinoue = ui::make<QCheckBox>(this, "chk_Discontinoue", QStringLiteral("Discontinue"));
    // The region is the list chosen; it and the title's emptiness are checked in that order.
    setFields({frame::Field::parentOf(QStringLiteral("RegionID"), dbc_Region),
               {QStringLiteral("AreaTitle"), txt_Title, frame::FieldKind::CleanText, QString(),
                QStringLiteral("Area Name or Title Already Exists")},
               {QStringLiteral("Remarks"), txt_Remarks},
               frame::Field::locked(QStringLiteral("Discontinue"), chk_Discontinoue)});
    setParentFilter(dbc_Region);
    describe({.heading = QStringLiteral("Areas Information"),
              .rows = {{{lbl_TerminalName, dbc_Region}},
                       {{lbl_TerminalCode, txt_Title}},
                       {{Label1, txt_Remarks}},
                       {{"", chk_Discontinoue}}}});

    frame::setDesktopBackground(this, QStringLiteral("formGraphicsLarge2"));
    resize(500, 540);
}


db::Statement frm_AreaInfo::regionRestriction() const {
    if (dbc_Region->hasChoice())
        return db::Statement(QStringLiteral(" WHERE gen_AreaInfo.RegionID = ?"), {dbc_Region->boundId()});
    // With no region to choose from (every one discontinued) no area is loaded.
    if (dbc_Region->count() == 0)
        return db::Statement(QStringLiteral(" WHERE 1 = 0"));
    return {};
}

db::Statement frm_AreaInfo::baseStatement() const {
    // Only areas whose region exists are browsed.
    db::Statement s(QStringLiteral(
        "SELECT gen_AreaInfo.AreaID, gen_AreaInfo.AreaTitle, gen_AreaInfo.Remarks, gen_AreaInfo.Discontinue, "
        "gen_AreaInfo.RegionID, gen_RegionInfo.RegionTitle FROM gen_RegionInfo INNER JOIN gen_AreaInfo "
        "ON gen_RegionInfo.RegionID = gen_AreaInfo.RegionID"));
    return s.add(regionRestriction());
}

db::Statement frm_AreaInfo::listStatement() const {
    db::Statement s(QStringLiteral(
        "SELECT gen_AreaInfo.AreaID, gen_AreaInfo.AreaTitle, gen_AreaInfo.RegionID, gen_RegionInfo.RegionTitle, "
        "gen_AreaInfo.Remarks FROM gen_AreaInfo LEFT JOIN gen_RegionInfo "
        "ON gen_RegionInfo.RegionID = gen_AreaInfo.RegionID"));
    return s.add(regionRestriction())
        .add(QStringLiteral(" ORDER BY gen_RegionInfo.RegionTitle, gen_AreaInfo.AreaTitle"));
}

QList<frame::Check> frm_AreaInfo::saveChecks() {
    return {{dbc_Region->hasChoice(), QStringLiteral("Please Select a Valid Region"), dbc_Region,
             QStringLiteral("Repetation Discouraged")},
            {!frame::cleanText(txt_Title->text()).isEmpty(), QStringLiteral(" Please Enter The Area Title "), txt_Title,
             QStringLiteral("Save Validation")}};
}

bool frm_AreaInfo::refuseDelete(qint64 key) {
    return refuseWhenUsed(QStringLiteral("gen_SectorInfo"), QStringLiteral("AreaID"), key,
                          QStringLiteral("This Area is Used in Sector Information..."));
}
