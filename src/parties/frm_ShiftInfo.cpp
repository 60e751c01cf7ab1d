/*
 * Describes the shift window as data: one function fills a TitleListForm::Design with the table,
 * columns, menu key and texts, and the base form is constructed from it.
 */
#include "parties/frm_ShiftInfo.h"

namespace {

TitleListForm::Design shiftDesign() {
    TitleListForm::Design d;
    d.windowName = "frm_ShiftInfo";
    d.table = QStringLiteral("gen_ShiftInfo");
    d.keyColumn = QStringLiteral("ShiftID");
    d.titleColumn = QStringLiteral("ShiftTitle");
    d.menuKey = QStringLiteral("mnuGeneralShift");
    d.windowCaption = QStringLiteral("Shift Information");
    d.heading = QStringLiteral("Shift Information");
    d.titleLabel = QStringLiteral("Shift Title :");
    d.keyCaption = QStringLiteral("ID");
    d.titleCaption = QStringLiteral("Shift Title");
    d.titleWidth = 6100;
    d.emptyTitle = QStringLiteral(" Please Enter The Shift Title ");
    d.repeatedTitle = QStringLiteral("Shift Title Already Exists");
    return d;
}

} // namespace

// The design is complete before the base constructor runs, so nothing in it can depend on this
// form's own state.
frm_ShiftInfo::frm_ShiftInfo(QWidget* parent) : TitleListForm(shiftDesign(), parent) {}
