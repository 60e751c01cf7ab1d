/*
 * Ties each staff window's name to a function that builds a new form without a parent on every
 * call, so registering creates no window. The functions capture nothing and can be kept after
 * registerWindows() returns.
 */
#include "staff/Registration.h"

#include "frame/WindowRegistry.h"
#include "staff/frm_AttendanceInfo.h"
#include "staff/frm_EmployeesInfo.h"
#include "staff/frm_LeaveTypesInfo.h"
#include "staff/frm_StaffGroupInfo.h"

namespace staff {

void registerWindows() {
    frame::RegisterWindow(QStringLiteral("frm_StaffGroupInfo"),
                          [] { return new frm_StaffGroupInfo(); });
    frame::RegisterWindow(QStringLiteral("frm_LeaveTypesInfo"),
                          [] { return new frm_LeaveTypesInfo(); });
    frame::RegisterWindow(QStringLiteral("frm_EmployeesInfo"),
                          [] { return new frm_EmployeesInfo(); });
    frame::RegisterWindow(QStringLiteral("frm_AttendanceInfo"),
                          [] { return new frm_AttendanceInfo(); });
}

} // namespace staff
