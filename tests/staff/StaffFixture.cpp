#include "StaffFixture.h"

#include "frame/Settings.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"

namespace stafftest {

void StaffTest::SetUp() {
    DatabaseTest::SetUp();
    savedSession_ = gCurrentSessionID;
    gCurrentSessionID = 1;
    grant(true);
}

void StaffTest::TearDown() {
    login::LoginManager::instance().SetSession(nullptr, 0, QString());
    gCurrentSessionID = savedSession_;
    DatabaseTest::TearDown();
}

void StaffTest::grant(bool usersWindow) {
    const char* const keys[] = {"mnuStaffGroupInfo", "mnuLeaveTypeInfo", "mnuEmployeesInfo", "mnuSecurityLoginInfo"};
    conn().execute(QStringLiteral("DELETE FROM sec_RightsObjects"));
    conn().execute(QStringLiteral("DELETE FROM LoginInfo"));
    int id = 0;
    for (const char* key : keys)
        conn().execute(QStringLiteral("INSERT INTO sec_RightsObjects (ObjectId, MenuName, ObjectName) VALUES (?, ?, ?)"),
                       {++id, ScrambleText(QLatin1String(key), 40), ScrambleText(QLatin1String(key), 40)});
    const QString letters = QStringLiteral("QQQ") + (usersWindow ? QLatin1Char('Q') : QLatin1Char('N'));
    conn().execute(QStringLiteral("INSERT INTO LoginInfo (EmployeeCode, RightsString) VALUES (?, ?)"),
                   {kUser, ScrambleText(letters, letters.size())});
    login::LoginManager::instance().SetSession(&conn(), kUser, QStringLiteral("test"));
}

} // namespace stafftest
