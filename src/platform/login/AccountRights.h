#pragma once

#include <QString>

#include <optional>

namespace db {
class Connection;
}

namespace login {

// Who may change a user's account (login name, password, rights letters), asked inside the
// save's transaction so that the rights as they stand at that moment decide. Every writer of an
// account runs these checks: the users window and the employees window alike.
//
// The rules, on the rights of the menu item "Users Management" (mnuSecurityLoginInfo):
// - an existing account changes only with EDIT, a new one (a user without a rights row, a new
//   employee) only with ADD NEW;
// - a user changes no account that holds a right he does not hold himself: otherwise he could
//   set that user's password and log in with his rights;
// - a user gives nobody, himself included, a right he does not hold: so nobody raises his own
//   rights, directly or through another account.
struct AccountChange {
    qint64 user = 0;
    bool newUser = false;
    // The letters the user is given (positions as in LoginInfo); none: his rights stay.
    std::optional<QString> letters;
};

// Throws db::SaveRefused (a notice titled `title`, showing `refusal`) unless the rights of
// `user` on `menuKey` hold the operation `word` ("ADD NEW", "EDIT", "DELETE", "PRINT"), as they
// stand now.
void requireRight(db::Connection& connection, const QString& menuKey, qint64 user,
                  const QString& word, const QString& refusal, const QString& title);

// Throws db::SaveRefused (a notice titled "Users Management") when `actingUser` may not make
// the change.
void checkAccountChange(db::Connection& connection, qint64 actingUser, const AccountChange& change);

// The letters that decide what a user holds: his rights row, and for the delivered
// administrator who has none yet, every right (he is given them at his first login).
QString effectiveLetters(db::Connection& connection, qint64 userCode);

// The users who can still log in and hold every right on both "Users Management" and "Group
// Management": not discontinued, with a login name and a password (the administrator also
// without one: he sets it at his first login).
int fullRightsHolders(db::Connection& connection);

// Made at the start of a save that may take rights or logins away; check() after its writes
// throws db::SaveRefused when the save would leave no user holding every right on the two
// security windows while one did before it.
class FullRightsKept {
public:
    explicit FullRightsKept(db::Connection& connection);
    void check() const;

private:
    db::Connection& connection_;
    int before_ = 0;
};

// The refusal of check(), as the windows show it.
QString fullRightsRefusal();

// An employee who is a user: he has a login name or a rights row.
bool isUser(db::Connection& connection, qint64 userCode);

// Why the users of a database could not work as this program's users do, empty when they can: a
// login name held twice (it logs nobody on, and a second "admin" would lock the administrator
// out), or no active user left with every right on the two security windows (nobody could give a
// right again). A database without rights objects yet counts its administrator, active and with a
// login name, who is given every right at his first login.
QString usersProblem(db::Connection& connection);

// Makes usersProblem a refusal of every restore (db::registerRestoreRefusal): a backup whose users
// could not work is refused, and the live database stays as it was.
void registerRestoreRefusals();

// Discontinuing, taking back or deleting an employee who is a user changes his account: the
// check of checkAccountChange, his rights staying (none for an employee who is no user).
void checkEmployeeChange(db::Connection& connection, qint64 actingUser, qint64 userCode);

} // namespace login
