#include "staff/frm_LeaveTypesInfo.h"

#include "frame/WindowDress.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QFormLayout>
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
    o.gridName = QStringLiteral("Grid");
    // More rows than the grid shows: the last ones are brought into view.
    o.listTail = kLeaveTypeRowsShown;
    o.list = {{QStringLiteral("LeaveTypeID"), QStringLiteral("ID")},
              {QStringLiteral("LeaveType"), QStringLiteral("Leave Type"), 2200},
              {QStringLiteral("LeaveCriteria"), QStringLiteral("Criteria"), 1400, 4, frame::FieldKind::Number}};
    o.cancelAsDocument();
    return o;
}

} // namespace

frm_LeaveTypesInfo::frm_LeaveTypesInfo(QWidget* parent) : MasterDataForm(leaveTypeOptions(), parent) {
    setObjectName(QStringLiteral("frm_LeaveTypesInfo"));
    setWindowTitle(QStringLiteral(" Leaves Types Information"));
    setCaption(QStringLiteral("Leaves Types Information"));

    QWidget* area = fieldsFrame();
    auto* form = new QFormLayout(area);
    txt_Name = ui::make<QLineEdit>(area, "txt_Name");
    txt_LeaveCriteria = ui::make<QLineEdit>(area, "txt_LeaveCriteria");
    chk_discontinue = ui::make<QCheckBox>(area, "chk_discontinue", QStringLiteral("Discontinue"));
    txt_Name->setMaxLength(50);
    txt_LeaveCriteria->setMaxLength(50);
    ui::NumericKeyFilter(txt_LeaveCriteria);
    form->addRow(QStringLiteral("Leave Type :"), txt_Name);
    form->addRow(QStringLiteral("Leave Criteria :"), txt_LeaveCriteria);
    form->addRow(QString(), chk_discontinue);
    using frame::FieldKind;
    setFields({{QStringLiteral("LeaveType"), txt_Name, FieldKind::CleanText, QStringLiteral(" Please Enter The Leave Type "),
                QStringLiteral("Leave Type Already Exists")},
               {QStringLiteral("LeaveCriteria"), txt_LeaveCriteria, FieldKind::Number},
               // New leave types take the table's 0; the window never changes the flag.
               {QStringLiteral("Discontinue"), chk_discontinue, FieldKind::Flag, {}, {},
                QStringLiteral("Save Validation"), true}});
    setEnterTarget(txt_LeaveCriteria, cmd_New);

    Grid = grd_List;
    Grid->setMinimumHeight(0);
    Grid->setFixedHeight(Grid->horizontalHeader()->minimumHeight() +
                         kLeaveTypeRowsShown * Grid->verticalHeader()->defaultSectionSize() + 2 * Grid->frameWidth());
    frame::setDesktopBackground(this, QStringLiteral("formGraphicsMedium3"));
    resize(460, sizeHint().height());
}

bool frm_LeaveTypesInfo::validate() {
    // Empty is 0; anything else must read as a number of 0 or more (a pasted text included).
    const QString typed = txt_LeaveCriteria->text().trimmed();
    bool number = true;
    const double criteria = typed.isEmpty() ? 0 : typed.toDouble(&number);
    if (number && criteria >= 0)
        return true;
    ui::msgInformation(QStringLiteral(" Please Enter The Leave Critera "), QStringLiteral("Save Validation"));
    txt_LeaveCriteria->setFocus();
    return false;
}
