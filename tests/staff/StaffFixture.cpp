/*
 * Brackets each staff window test: the session and the user's rights are put in place once the
 * database exists, and afterwards the windows go first, then the login and the session, and the
 * database last.
 */
#include "StaffFixture.h"
#include "WorkingDay.h"

#include "frame/Settings.h"
#include "platform/login/LoginManager.h"

namespace stafftest {

void StaffTest::SetUp() {
    DatabaseTest::SetUp();
    savedSession_ = gCurrentSessionID;
    gCurrentSessionID = 1;
    grant(true);
}

void StaffTest::TearDown() {
    // A window that has already deleted itself leaves a null QPointer here, and deleting null does
    // nothing.
    for (const QPointer<QWidget>& w : opened_)
        delete w.data();
    opened_.clear();
    login::LoginManager::instance().SetSession(nullptr, 0, QString());
    gCurrentSessionID = savedSession_;
    DatabaseTest::TearDown();
}

void StaffTest::grant(bool usersWindow) {
    // The attendance vouchers take no rights of their own: the menu item that opens them.
    QStringList keys{QStringLiteral("mnuStaffGroupInfo"), QStringLiteral("mnuLeaveTypeInfo"),
                     QStringLiteral("mnuEmployeesInfo"),
                     QStringLiteral("mnuStaffAttendanceVoucher")};
    if (usersWindow)
        keys << QStringLiteral("mnuSecurityLoginInfo");
    testsupport::grantRights(conn(), keys, testsupport::kAllRights, kUser);
}

} // namespace stafftest
