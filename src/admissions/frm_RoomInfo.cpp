#include "admissions/frm_RoomInfo.h"

#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

namespace {

MasterDataForm::Options roomOptions() {
    MasterDataForm::Options o;
    o.tableName = QStringLiteral("gen_RoomInfo");
    o.keyColumn = QStringLiteral("RoomID");
    // Room charges are rates: written only by users allowed to.
    o.menuKey = QStringLiteral("mnuRoomInfo");
    o.gridName = QStringLiteral("Grid");
    using frame::FieldKind;
    o.list = {{QStringLiteral("RoomID"), QStringLiteral("id")},
              {QStringLiteral("RoomTitle"), QStringLiteral("Charges Title"), 5000},
              {QStringLiteral("DefaultRate"), QStringLiteral("Charges"), 1100, 4, FieldKind::Number},
              {QStringLiteral("PRate"), QStringLiteral("P-Rate"), 0, 1, FieldKind::Number}};
    o.listOrder = QStringLiteral("RoomTitle");
    o.landOnLastListRow = true;
    o.saveScroll = {9, 8};
    return o;
}

} // namespace

frm_RoomInfo::frm_RoomInfo(QWidget* parent) : MasterDataForm(roomOptions(), parent) {
    setObjectName(QStringLiteral("frm_RoomInfo"));
    setWindowTitle(QStringLiteral(" Rooms Information"));
    setCaption(QStringLiteral("Rooms Information"));

    QWidget* area = fieldsFrame();
    auto* form = new QFormLayout(area);
    txt_Name = ui::makeLine(area, "txt_Name", 50);
    txt_Remarks = ui::makeLine(area, "txt_Remarks", 100);
    txt_DefaultRate = ui::makeLine(area, "txt_DefaultRate", 7);
    txt_PRate = ui::makeLine(area, "txt_PRate", 7);
    for (QLineEdit* rate : {txt_DefaultRate, txt_PRate})
        ui::NumericKeyFilter(rate);
    chk_discontinue = ui::make<QCheckBox>(area, "chk_discontinue", QStringLiteral("Discontinue"));
    dbc_Group = ui::make<ui::DataCombo>(area, "dbc_Group");
    form->addRow(QStringLiteral("Room Title :"), txt_Name);
    form->addRow(QStringLiteral("Remarks :"), txt_Remarks);
    form->addRow(QStringLiteral("Hospital Room Charges :"), txt_DefaultRate);
    form->addRow(QStringLiteral("Panel Room Charges :"), txt_PRate);
    form->addRow(QString(), chk_discontinue);
    form->addRow(QStringLiteral("Room Type :"), dbc_Group);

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

    Grid = grd_List;
    frame::setDesktopBackground(this, QStringLiteral("formGraphicsLarge2"));
    resize(640, 560);
}

void frm_RoomInfo::fillCombos() {
    dbc_Group->fill(db::current(), QStringLiteral("SELECT GID, GName From Groups WHERE (Type=2)  Order by GID "), {},
                    QStringLiteral("GName"), QStringLiteral("GID"));
}
