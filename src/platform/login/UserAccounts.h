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

// The longest login name the login windows take.
inline constexpr int kLoginNameLength = 20;

enum class LoginCheck {
    Accepted,      // name and password match
    Refused,       // unknown name, wrong password, no password, or a name held twice
    FirstPassword, // the administrator has no password yet: one must be set before going on
};

struct LoginResult {
    LoginCheck check = LoginCheck::Refused;
    qint64 userCode = 0;
};

// Where the accounts are kept: a user's login name, whether he is discontinued and his code in
// Employees, what is stored of his password in sec_Passwords (storedPasswordFor), his rights in
// LoginInfo, the rights groups in sec_RightsGroups. On SQLite the functions below read and write
// them with their own statements (the windows check the rights first). On PostgreSQL the
// workstations' role may neither read a password's verifier nor write any of them: the
// functions call the delivered schema's functions that the
// owner role owns, which check again, for the employee logged on in the server session, what
// the windows check; their refusal throws db::SaveRefused with the window's own message and
// title. The writers run inside the caller's transaction.

// Checks a login: LoginName compared without regard to case (and without the blanks around it),
// the password against what is stored of it. An empty stored password never matches; only the
// administrator without a password is sent to set one. A discontinued employee is refused as a
// wrong password is. SQLite: the Argon2id hash, checked here. PostgreSQL: the server gives a
// challenge, the workstation answers it with a proof of the password (Password.h) that answers
// that one challenge alone, and the server checks it against the verifier it keeps, once it has
// counted the answer as a wrong one of that user (committed, so that no rollback forgets it):
// after three wrong ones the next log-ons of the name wait, longer after each, and are refused
// meanwhile with words naming the seconds (db::SaveRefused); a right one ends the count. An
// accepted login logs this server session on as the user (its other sessions, and a token of it
// set elsewhere, act for nobody), taken up again on the session opened after the connection was
// lost with a secret the program holds, whose digest the server keeps and which answers once
// (each resume hands over the next one's digest), and ended by logOff or when the connection
// closes. The administrator without a password is refused in words to a session of the
// workstations' role: whoever prepares the server sets it. What carries a proof, a verifier, the
// session's token or a resume secret reaches the server as bound parameters, out of sight of its
// other sessions.
LoginResult checkLogin(db::Connection& connection, const QString& loginName,
                       const QString& password);

// What sec_Passwords keeps of `password` on the connection's engine: SQLite the Argon2id hash,
// PostgreSQL the verifier (Password.h). Empty when the password is longer than the login takes
// (kPasswordLength) or could not be hashed.
QString storedPasswordFor(const db::Connection& connection, const QString& password);

// Log-off: the server session's log-on ends (PostgreSQL; nothing on SQLite).
void logOff(db::Connection& connection);

// Stores `password` (storedPasswordFor) as the password of `userCode`, changed by `actingUser`.
// False when the password is longer than the login takes (kPasswordLength), the hash could not be
// made or the user is not there.
bool storePassword(db::Connection& connection, qint64 actingUser, qint64 userCode,
                   const QString& password);

// The administrator's first password, stored only while he has none, so that two workstations
// cannot both set it (on PostgreSQL only by a session that may act as the owner, which is then
// logged on as him; any other is refused in words). False when he has one.
bool storeFirstPassword(db::Connection& connection, const QString& password);

// True when `password` is the user's own (Change Password's old password).
bool ownPasswordIs(db::Connection& connection, qint64 userCode, const QString& password);

// Change Password: the user's own password, his old one given. False when the old one is not
// his, the new one is longer than the login takes or could not be hashed.
bool changeOwnPassword(db::Connection& connection, qint64 userCode, const QString& oldPassword,
                       const QString& newPassword);

// Stores the user's login name, trimmed; an empty name is stored as none (NULL). The caller checks
// loginNameTaken first.
void storeLoginName(db::Connection& connection, qint64 actingUser, qint64 userCode,
                    const QString& loginName);

// True when a user other than `exceptCode` already has this login name (without regard to case).
bool loginNameTaken(db::Connection& connection, const QString& loginName, qint64 exceptCode);

// Stores the user's rights letters (positions as in LoginInfo), unscrambled.
void storeRights(db::Connection& connection, qint64 actingUser, qint64 userCode,
                 const QString& letters);

// Employees Information: the employee of `employeeId` discontinued or taken back.
void storeDiscontinued(db::Connection& connection, qint64 actingUser, qint64 employeeId,
                       bool discontinued);

// Employees Information: the employee of `employeeId` deleted, his rights and his password with
// him, so that nobody who takes his code later inherits them.
void removeEmployee(db::Connection& connection, qint64 actingUser, qint64 employeeId);

// A code no employee holds keeps no rights and no password: called before a new employee is
// given it.
void forgetCode(db::Connection& connection, qint64 userCode);

// Group Management: a group saved (new when `groupId` is 0) with its letters, unscrambled; its
// GroupID.
qint64 saveRightsGroup(db::Connection& connection, qint64 actingUser, qint64 groupId,
                       const QString& name, const QString& letters);
void deleteRightsGroup(db::Connection& connection, qint64 actingUser, qint64 groupId);

// What a database needs at the first login: the rights objects of the delivered menu when the
// table is still empty (and `menu` is given), and a rights row holding every right for the
// administrator when he has none.
void prepareFirstUse(db::Connection& connection, qint64 userCode,
                     const QVector<menu::MenuItem>* menu);
// The same as a log-on stores it, committed: on PostgreSQL the one call of the owner's function
// as a statement of its own (it writes only what is missing, so a call whose answer was lost is
// made again safely), the log-on's third round trip; on SQLite its statements in one Save
// transaction.
void storeFirstUse(db::Connection& connection, qint64 userCode,
                   const QVector<menu::MenuItem>* menu);

// Runs `sql`, a call of one of the owner's functions on PostgreSQL, and gives back the value of
// its one column; a refusal of the function throws db::SaveRefused.
QVariant callOwnerFunction(db::Connection& connection, const QString& sql,
                           const QVariantList& params);

} // namespace login
