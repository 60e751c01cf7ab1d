/*
 * Decides whether a user may change an account, by comparing rights letters position by position
 * as sets of operation bits. The checks read the rights through the caller's connection and throw
 * db::SaveRefused to stop the save. Separately, holders of full rights are counted before and
 * after a save, and when a restored database is judged, so that somebody can still manage users
 * and groups. checkAccountChange has to run before the account is written, FullRightsKept on both
 * sides of the writes.
 */
#include "platform/login/AccountRights.h"

#include "platform/db/Backup.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/login/Rights.h"
#include "platform/login/UserAccounts.h"

#include <QVector>

#include <algorithm>

namespace login {

namespace {

const QString kUsersKey = QStringLiteral("mnuSecurityLoginInfo");
const QString kGroupsKey = QStringLiteral("mnuSecurityGroupsManagement");
const QString kUsersTitle = QStringLiteral("Users Management");

// The operations of a letter, one bit each: allowed, add new, edit, delete, print.
int operations(QChar letter) {
    const QString text = DecodeRightsLetter(QString(letter));
    int ops = 0;
    // The order of the words fixes the bits: 1, 2, 4, 8 and 16. A letter whose text holds ALLOWED
    // and EDIT gives 1 + 4 = 5, and one that names none of them gives 0.
    const char* const words[] = {"ALLOWED", "ADD NEW", "EDIT", "DELETE", "PRINT"};
    for (int i = 0; i < 5; ++i)
        if (text.contains(QLatin1String(words[i])))
            ops |= 1 << i;
    return ops;
}

int operationsAt(const QString& letters, int index) {
    // A position past the end grants nothing, so strings of different lengths can be compared
    // without padding.
    return index < letters.size() ? operations(letters.at(index)) : 0;
}

// Only the letters the rights look-up reads count.
int countedLength(const QString& a, const QString& b) {
    return std::min<int>(kRightsLetterLimit, static_cast<int>(std::max(a.size(), b.size())));
}

// True when `letters` grant nothing that `holder` does not grant too.
bool heldBy(const QString& letters, const QString& holder) {
    for (int i = 0; i < countedLength(letters, holder); ++i)
        if (operationsAt(letters, i) & ~operationsAt(holder, i))
            return false;
    return true;
}

[[noreturn]] void refuse(const QString& message) {
    throw db::SaveRefused(message, kUsersTitle, true);
}

// The position of a key's letter: the lowest ObjectId that names it, as the look-up reads it;
// 0 when none does.
int positionOf(const QVector<RightsObject>& objects, const QString& key) {
    // The first match is returned, so it is the lowest ObjectId only if `objects` comes in
    // ascending order.
    for (const RightsObject& o : objects)
        if (o.MenuName.compare(key, Qt::CaseInsensitive) == 0)
            return o.ObjectId;
    return 0;
}

} // namespace

QString effectiveLetters(db::Connection& connection, qint64 userCode) {
    // Once the administrator has a rights row, that row decides for him as for anyone else.
    if (userCode == kAdministratorCode && !hasRightsRow(connection, userCode)) {
        const qint64 highest =
            connection.scalar(QStringLiteral("SELECT MAX(ObjectId) FROM sec_RightsObjects"), {}, 0)
                .toLongLong();
        // One letter for each position up to the highest ObjectId: a highest of 40 gives 40
        // letters, at indexes 0 to 39. With no rights objects the string is empty.
        return QString(static_cast<int>(highest), QLatin1Char('Q'));
    }
    return readRightsLetters(connection, userCode);
}

void requireRight(db::Connection& connection, const QString& menuKey, qint64 user,
                  const QString& word, const QString& refusal, const QString& title) {
    if (!formRights(connection, menuKey, user).contains(word))
        throw db::SaveRefused(refusal, title, true);
}

void checkAccountChange(db::Connection& connection, qint64 actingUser,
                        const AccountChange& change) {
    if (change.newUser)
        requireRight(connection, kUsersKey, actingUser, QStringLiteral("ADD NEW"),
                     QStringLiteral("You Have No Rights To Add A New User."), kUsersTitle);
    else
        requireRight(connection, kUsersKey, actingUser, QStringLiteral("EDIT"),
                     QStringLiteral("You Have No Rights To Change A User's Account."), kUsersTitle);
    const QString actor = effectiveLetters(connection, actingUser);
    // These are the letters as stored now. After the new letters were written, `before` would
    // equal `after`, nothing would count as gained, and a user raising himself would already hold
    // the rights.
    const QString before = effectiveLetters(connection, change.user);
    if (change.user != actingUser && !heldBy(before, actor))
        refuse(QStringLiteral(
            "This User Holds Rights You Do Not Hold, So You Can Not Change His Account."));
    // This asks whether letters were given at all, not whether they are empty: an empty string
    // goes on to the loop and passes, as it only takes rights away.
    if (!change.letters)
        return;
    const QString& after = *change.letters;
    for (int i = 0; i < countedLength(after, before); ++i) {
        // Only operations that are new at this position count. Going from 5 to 7 gains 2, which an
        // actor holding 5 may not give and one holding 7 may; a reduction gains 0.
        const int gained = operationsAt(after, i) & ~operationsAt(before, i);
        if (gained & ~operationsAt(actor, i))
            refuse(QStringLiteral("You Can Not Give Rights You Do Not Hold Yourself."));
    }
}

int fullRightsHolders(db::Connection& connection) {
    // The hashes are the owner's alone on the server: it counts them itself.
    if (connection.engine() == db::Engine::PostgreSQL)
        return connection.scalar(QStringLiteral("SELECT sec_FullRightsHolders()"), {}, 0).toInt();
    // PostgreSQL has already answered above, so a change to the counting rule from here on does
    // not reach it and has to be made in the server's function too.
    const QVector<RightsObject> objects = readRightsObjects(connection);
    const int users = positionOf(objects, kUsersKey);
    const int groups = positionOf(objects, kGroupsKey);
    // Without both menu items nobody can hold full rights on them, and a position of 0 would
    // become index -1 below.
    if (users == 0 || groups == 0)
        return 0;
    const int every = operations(QLatin1Char('Q'));
    int holders = 0;
    // The left join keeps employees without a password row, so that the administrator can still be
    // counted before he has set one.
    db::RecordSet rs = connection.query(
        QStringLiteral("SELECT e.EmployeeCode, e.LoginName, p.Password, e.Discontinue "
                       "FROM Employees e LEFT JOIN sec_Passwords p ON p.EmployeeCode = "
                       "e.EmployeeCode WHERE e.EmployeeCode IS NOT NULL"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const qint64 code = rs.integer(QStringLiteral("EmployeeCode"));
        if (rs.integer(QStringLiteral("Discontinue")) != 0 ||
            rs.text(QStringLiteral("LoginName")).trimmed().isEmpty())
            continue;
        if (rs.text(QStringLiteral("Password")).isEmpty() && code != kAdministratorCode)
            continue;
        const QString letters = effectiveLetters(connection, code);
        // ObjectIds start at 1 and string indexes at 0, so object 12 is read at index 11. The bits
        // must equal those of a full letter; a single missing operation rules the user out.
        if (operationsAt(letters, users - 1) == every && operationsAt(letters, groups - 1) == every)
            ++holders;
    }
    return holders;
}

// The count is taken here, so the object must be made before the first write, and the connection
// must outlive it because only a reference is kept.
FullRightsKept::FullRightsKept(db::Connection& connection)
    : connection_(connection), before_(fullRightsHolders(connection)) {}

void FullRightsKept::check() const {
    // A database that had no full holder to begin with is let through, otherwise no save could
    // ever be made in it.
    if (before_ > 0 && fullRightsHolders(connection_) == 0)
        refuse(fullRightsRefusal());
}

QString fullRightsRefusal() {
    return QStringLiteral(
        "At Least One Active User Must Keep Every Right On Users Management And Group Management.");
}

QString usersProblem(db::Connection& connection) {
    QStringList twice;
    // Names are compared trimmed and in lower case, so "Anna " and "anna" are one name held twice.
    // Null and blank names drop out in the WHERE.
    db::RecordSet names = connection.query(
        QStringLiteral("SELECT lower(trim(LoginName)) AS LoginName FROM Employees WHERE "
                       "trim(LoginName) <> '' GROUP BY lower(trim(LoginName)) HAVING COUNT(*) > 1 "
                       "ORDER BY 1"));
    for (names.moveFirst(); !names.eof(); names.moveNext())
        twice << names.text(QStringLiteral("LoginName"));
    if (!twice.isEmpty())
        return QStringLiteral("it holds the login name%1 %2 twice, which would log nobody on")
            .arg(twice.size() == 1 ? QString() : QStringLiteral("s"),
                 twice.join(QStringLiteral(", ")));
    // With no rights objects the menu items have no position and counting holders could find none,
    // so a database not yet used is judged by its administrator alone.
    const bool firstUse =
        connection.scalar(QStringLiteral("SELECT COUNT(*) FROM sec_RightsObjects"), {}, 0)
            .toLongLong() == 0;
    const bool kept =
        firstUse ? connection
                           .scalar(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE "
                                                  "EmployeeCode = ? AND COALESCE(Discontinue, 0) "
                                                  "= 0 AND trim(LoginName) <> ''"),
                                   {kAdministratorCode}, 0)
                           .toLongLong() > 0
                 : fullRightsHolders(connection) > 0;
    if (!kept)
        return QStringLiteral("it leaves no active user with every right on Users Management and "
                              "Group Management");
    return {};
}

void registerRestoreRefusals() {
    db::registerRestoreRefusal(QStringLiteral("users"), usersProblem);
}

bool isUser(db::Connection& connection, qint64 userCode) {
    // A rights row is enough by itself; without one, a login name of nothing but spaces does not
    // make a user.
    return hasRightsRow(connection, userCode) ||
           !connection
                .scalar(QStringLiteral("SELECT LoginName FROM Employees WHERE EmployeeCode = ?"),
                        {userCode})
                .toString()
                .trimmed()
                .isEmpty();
}

void checkEmployeeChange(db::Connection& connection, qint64 actingUser, qint64 userCode) {
    // A user with a login name but no rights row counts as new, so ADD NEW is asked for instead of
    // EDIT. With no letters given, the check ends after comparing his rights with the actor's.
    if (isUser(connection, userCode))
        checkAccountChange(
            connection, actingUser,
            {.user = userCode, .newUser = !hasRightsRow(connection, userCode), .letters = {}});
}

} // namespace login
