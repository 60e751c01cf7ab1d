#pragma once

// A log-on as the login window runs it, for the benchmarks that time one or need one: the name
// and password checked at the program's own cost, then the rights of a first use stored.

#include "platform/db/Connection.h"
#include "platform/login/UserAccounts.h"
#include "platform/menu/MenuItems.h"

#include <QString>

namespace bench {

// The user's code; 0 when the log-on was refused.
inline qint64 logOn(db::Connection& c, const QString& loginName, const QString& password) {
    const login::LoginResult r = login::checkLogin(c, loginName, password);
    if (r.check != login::LoginCheck::Accepted)
        return 0;
    login::storeFirstUse(c, r.userCode, &menu::mainMenuItems());
    return r.userCode;
}

} // namespace bench
