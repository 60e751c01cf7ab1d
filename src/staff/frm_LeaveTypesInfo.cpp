#include "staff/frm_LeaveTypesInfo.h"

#include "frame/WindowDress.h"
#include "platform/ui/FlexGrid.h"

#include <QHeaderView>
#include <QLineEdit>

namespace {

// The list shows this many data rows; a longer list is scrolled to its last rows.
constexpr int kLeaveTypeRowsShown = 9;

MasterDataForm::Options leaveTypeOptions() {
    MasterDataForm::Options o;
    o.tableName = QStringLiteral("gen_LeaveTypesInfo");
    o.keyColumn = QStringLiteral("LeaveTypeID");
    o.menuKey = QStringLiteral("mnuLeaveTypeInfo");
    // More rows than the grid shows: the last ones are brought into view. A click shows a row's
    // leave type; the arrow keys move the row alone.
    o.master.listTail = kLeaveTypeRowsShown;
    o.master.rowChangeShowsRecord = false;
    o.master.list = {{QStringLiteral("LeaveTypeID"), QStringLiteral("ID")},
                     {QStringLiteral("LeaveType"), QStringLiteral("Leave Type"), 2200},
                     {QStringLiteral("LeaveCriteria"), QStringLiteral("Criteria"), 1400, 4,
                      frame::FieldKind::Number}};
    o.cancelAsDocument();
    return o;
}

} // namespace

frm_LeaveTypesInfo::frm_LeaveTypesInfo(QWidget* parent)
    : MasterDataForm(leaveTypeOptions(), parent) {
    setObjectName(QStringLiteral("frm_LeaveTypesInfo"));
    setWindowTitle(QStringLiteral(" Leaves Types Information"));
    using frame::Input;
    declare({{.name = "txt_Name",
              .length = 50,
              .column = "LeaveType",
              .caption = "Leave Type :",
              .required = " Please Enter The Leave Type ",
              .unique = "Leave Type Already Exists"},
             {.input = Input::Number,
              .name = "txt_LeaveCriteria",
              .into = &txt_LeaveCriteria,
              .length = 50,
              .column = "LeaveCriteria",
              .caption = "Leave Criteria :",
              .saveOnEnter = true},
             // New leave types take the table's 0; the window never changes the flag.
             {.input = Input::Check,
              .name = "chk_discontinue",
              .column = "Discontinue",
              .caption = "Discontinue",
              .role = frame::Role::ShowOnly}});
    describe({.heading = QStringLiteral("Leaves Types Information")});

    Grid->setMinimumHeight(0);
    Grid->setFixedHeight(Grid->horizontalHeader()->minimumHeight() +
                         kLeaveTypeRowsShown * Grid->verticalHeader()->defaultSectionSize() +
                         2 * Grid->frameWidth());
    frame::setDesktopBackground(this, QStringLiteral("formGraphicsMedium3"));
    resize(460, sizeHint().height());
}

QList<frame::Check> frm_LeaveTypesInfo::saveChecks() {
    // Empty is 0; anything else must read as a number of 0 or more (a pasted text included).
    const QString typed = txt_LeaveCriteria->text().trimmed();
    bool number = true;
    const double criteria = typed.isEmpty() ? 0 : typed.toDouble(&number);
    return {frame::Check::RequiredFields,
            {number && criteria >= 0, QStringLiteral(" Please Enter The Leave Critera "),
             txt_LeaveCriteria, QStringLiteral("Save Validation")}};
}
