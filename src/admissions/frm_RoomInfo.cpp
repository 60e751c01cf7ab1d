/*
 * Sets up a master-data window over gen_RoomInfo by declaration alone. The options name the table,
 * its key and the list columns; the constructor hands them to the base class first and then
 * declares the entry controls, each tied to a column of the same table. No loading or saving is
 * written here, since the base class does that work from these declarations.
 */
#include "admissions/frm_RoomInfo.h"

#include "frame/WindowDress.h"

namespace {

MasterDataForm::Options roomOptions() {
    MasterDataForm::Options o;
    o.tableName = QStringLiteral("gen_RoomInfo");
    o.keyColumn = QStringLiteral("RoomID");
    // Room charges are rates: written only by users allowed to.
    o.menuKey = QStringLiteral("mnuRoomInfo");
    using frame::FieldKind;
    // The list shows fewer columns than the window edits: Remarks, Discontinue and GID appear only
    // among the controls declared in the constructor. A column renamed in the table may therefore
    // have to be changed in both places.
    o.master.list = {
        {QStringLiteral("RoomID"), QStringLiteral("id")},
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
    using frame::Input;
    // Of these fields only the title carries a refusal for being empty and one for being a
    // duplicate. Charges, remarks and group declare neither, so a room can be entered without them
    // as far as these rules go.
    declare({{.name = "txt_Name",
              .length = 50,
              .column = "RoomTitle",
              .caption = "Room Title :",
              .required = " Please Enter The Charges Title ",
              .unique = "Charges Title Already Exists"},
             {.name = "txt_Remarks", .length = 100, .column = "Remarks", .caption = "Remarks :"},
             {.input = Input::Number,
              .name = "txt_DefaultRate",
              .length = 7,
              .column = "DefaultRate",
              .caption = "Hospital Room Charges :"},
             {.input = Input::Number,
              .name = "txt_PRate",
              .length = 7,
              .column = "PRate",
              .caption = "Panel Room Charges :"},
             // Shown, never open to entry: a new room is stored as not discontinued.
             {.input = Input::Check,
              .name = "chk_discontinue",
              .column = "Discontinue",
              .caption = "Discontinue",
              .role = frame::Role::Locked},
             // A new room starts with the group of the room shown before.
             {.input = Input::Lookup,
              .name = "dbc_Group",
              .column = "GID",
              .caption = "Room Type :",
              .kept = true,
              .lookup = {.entry = frame::Lookup::RoomGroups}}});
    describe({.heading = QStringLiteral("Rooms Information")});
    frame::setDesktopBackground(this, QStringLiteral("formGraphicsLarge2"));
    resize(640, 560);
}
