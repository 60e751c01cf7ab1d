#include "admissions/frm_RoomInfo.h"

#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "frame/LookupCatalogue.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

MasterDataForm::Options roomOptions() {
    MasterDataForm::Options o;
    o.tableName = QStringLiteral("gen_RoomInfo");
    o.keyColumn = QStringLiteral("RoomID");
    // Room charges are rates: written only by users allowed to.
    o.menuKey = QStringLiteral("mnuRoomInfo");
    using frame::FieldKind;
    o.master.list = {{QStringLiteral("RoomID"), QStringLiteral("id")},
                     {QStringLiteral("RoomTitle"), QStringLiteral("Charges Title"), 5000},
                     {QStringLiteral("DefaultRate"), QStringLiteral("Charges"), 1100, 4, FieldKind::Number},
                     {QStringLiteral("PRate"), QStringLiteral("P-Rate"), 0, 1, FieldKind::Number}};
    o.master.listOrder = QStringLiteral("RoomTitle");
    o.master.landOnLastListRow = true;
    o.master.saveScroll = {9, 8};
    return o;
}

} // namespace

frm_RoomInfo::frm_RoomInfo(QWidget* parent) : MasterDataForm(roomOptions(), parent) {
    setObjectName(QStringLiteral("frm_RoomInfo"));
    setWindowTitle(QStringLiteral(" Rooms Information"));
    txt_Name = ui::makeLine(this, "txt_Name", 50);
    txt_Remarks = ui::makeLine(this, "txt_Remarks", 100);
    txt_DefaultRate = ui::makeLine(this, "txt_DefaultRate", 7);
    txt_PRate = ui::makeLine(this, "txt_PRate", 7);
    for (QLineEdit* rate : {txt_DefaultRate, txt_PRate})
        ui::NumericKeyFilter(rate);
    chk_discontinue = ui::make<QCheckBox>(this, "chk_discontinue", QStringLiteral("Discontinue"));
    dbc_Group = ui::make<ui::DataCombo>(this, "dbc_Group");
    lookUp(dbc_Group, {.entry = frame::Lookup::RoomGroups});
    describe({.heading = QStringLiteral("Rooms Information"),
              .rows = {{{"Room Title :", txt_Name}},
                       {{"Remarks :", txt_Remarks}},
                       {{"Hospital Room Charges :", txt_DefaultRate}},
                       {{"Panel Room Charges :", txt_PRate}},
                       {{"", chk_discontinue}},
                       {{"Room Type :", dbc_Group}}}});

    using frame::FieldKind;
    setFields({{QStringLiteral("RoomTitle"), txt_Name, FieldKind::CleanText,
                QStringLiteral(" Please Enter The Charges Title "), QStringLiteral("Charges Title Already Exists")},
               {QStringLiteral("Remarks"), txt_Remarks, FieldKind::CleanText},
               {QStringLiteral("DefaultRate"), txt_DefaultRate, FieldKind::Number},
               {QStringLiteral("PRate"), txt_PRate, FieldKind::Number},
               // Shown, never open to entry: a new room is stored as not discontinued.
               frame::Field::locked(QStringLiteral("Discontinue"), chk_discontinue),
               {QStringLiteral("GID"), dbc_Group, FieldKind::Lookup}});
    // A new room starts with the group of the room shown before.
    setKeptOnClear({dbc_Group});

    frame::setDesktopBackground(this, QStringLiteral("formGraphicsLarge2"));
    resize(640, 560);
}
