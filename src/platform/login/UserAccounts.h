#pragma once

#include "platform/menu/MenuItems.h"

#include <QString>
#include <QVector>

namespace db {
class Connection;
}

namespace login {

// The administrator's user code: the delivered administrator, who holds every right.
inline constexpr qint64 kAdministratorCode = 1;

enum class LoginCheck {
    Accepted,      // name and password match
    Refused,       // unknown name, wrong password, no password, or a name held twice
    FirstPassword, // the administrator has no password yet: one must be set before going on
};

struct LoginResult {
    LoginCheck check = LoginCheck::Refused;
    qint64 userCode = 0;
};

// Checks a login against Employees: LoginName compared without regard to case (and without the
// blanks around it), Password an Argon2id hash. An empty stored password never matches; only
// the administrator without a password is sent to set one.
// A discontinued employee is refused as a wrong password is.
LoginResult checkLogin(db::Connection& connection, const QString& loginName,
                       const QString& password);

// Stores the hash of `password` as the user's password. With `onlyWhenEmpty` the row is changed
// only while it holds no password (the administrator's first password), so two workstations
// cannot both set it. False when no row was changed, the password is longer than the login takes
// (kPasswordLength) or the hash could not be made.
// Runs inside the caller's transaction.
bool storePassword(db::Connection& connection, qint64 userCode, const QString& password,
                   bool onlyWhenEmpty);

// Stores the user's login name, trimmed; an empty name is stored as none (NULL). The caller checks
// loginNameTaken first. Runs inside the caller's transaction.
void storeLoginName(db::Connection& connection, qint64 userCode, const QString& loginName);

// True when a user other than `exceptCode` already has this login name (without regard to case).
bool loginNameTaken(db::Connection& connection, const QString& loginName, qint64 exceptCode);

// What a database needs at the first login: the rights objects of the delivered menu when the
// table is still empty (and `menu` is given), and a rights row holding every right for the
// administrator when he has none. Runs inside the caller's transaction.
void prepareFirstUse(db::Connection& connection, qint64 userCode,
                     const QVector<menu::MenuItem>* menu);

} // namespace login
