#include "platform/login/KeptUsers.h"

#include "platform/db/Connection.h"
#include "platform/db/RawRows.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Statement.h"
#include "platform/login/AccountRights.h"
#include "platform/login/Rights.h"
#include "platform/login/UserAccounts.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <algorithm>
#include <utility>

namespace login {

namespace {

bool hasTable(db::Connection& c, const QString& table) {
    if (c.engine() == db::Engine::SQLite)
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' "
                                       "AND lower(name) = ?"),
                        {table}, 0)
                   .toInt() > 0;
    return !c.scalar(QStringLiteral("SELECT to_regclass(?)"), {table}).isNull();
}

// A statement whose values carry a verifier or a session's token: bound out of sight of the
// server's other sessions, never in a statement's text.
void runOutOfSight(db::Connection& c, const QString& sql, const QVariantList& values) {
    db::readRaw(c, db::Statement(sql, values), [](const db::RawRow&) {});
}

QList<QVariantList> rowsOf(db::Connection& c, const QString& sql) {
    QList<QVariantList> rows;
    db::RecordSet rs = c.query(sql);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QVariantList row;
        for (int i = 0; i < rs.fieldCount(); ++i)
            row << rs.value(i);
        rows.append(row);
    }
    return rows;
}

// The tables of who may do what that a restore keeps whole, each with its columns, and the
// password verifiers (kept apart: they travel out of sight).
struct KeptTable {
    const char* table;
    const char* columns;
};
constexpr KeptTable kRightsTables[] = {
    {"LoginInfo", "EmployeeCode, RightsString"},
    {"sec_RightsGroups", "GroupID, GroupName, RightsString"},
    {"sec_RightsObjects", "ObjectId, MenuName, ObjectName, ObjectType, ObjectLetters"},
    {"RightsObjects", "ObjectId, MenuName, ObjectName, ObjectType, ObjectLetters"},
};

// A rights text by menu key (upper case) for every rights object that grants something: what
// `letters` (positions as in LoginInfo, unscrambled) hold under the rights objects `objects`.
QMap<QString, QString> heldRights(const QVector<RightsObject>& objects, const QString& letters) {
    QMap<QString, QString> held;
    for (const RightsObject& o : objects) {
        if (o.ObjectId < 1 || o.ObjectId > kRightsLetterLimit || o.ObjectId > letters.size())
            continue;
        const QString text = DecodeRightsLetter(letters.at(o.ObjectId - 1));
        if (text != rightsNothing())
            held.insert(o.MenuName.toUpper(), text);
    }
    return held;
}

// A user of a database as a restore compares them: an employee with a login name or a rights row
// (the administrator always), by his code.
struct UserState {
    QString loginName; // trimmed
    bool discontinued = false;
    QMap<QString, QString> rights;
    QString password;
};

// The users of the connection's database, the codes of its employees, and its rights groups'
// rights by name.
struct UsersState {
    QMap<qint64, UserState> users;
    QSet<qint64> employees;
    QMap<QString, QMap<QString, QString>> groups;
};

UsersState usersState(db::Connection& c) {
    UsersState state;
    const QVector<RightsObject> objects = readRightsObjects(c);
    QSet<qint64> codes{kAdministratorCode};
    db::RecordSet rights = c.query(QStringLiteral("SELECT EmployeeCode FROM LoginInfo"));
    for (rights.moveFirst(); !rights.eof(); rights.moveNext())
        codes.insert(rights.integer(QStringLiteral("EmployeeCode")));
    db::RecordSet employees = c.query(
        QStringLiteral("SELECT EmployeeCode, LoginName, COALESCE(Discontinue, 0) AS Discontinue "
                       "FROM Employees WHERE EmployeeCode IS NOT NULL"));
    QMap<qint64, std::pair<QString, bool>> employed;
    for (employees.moveFirst(); !employees.eof(); employees.moveNext()) {
        const qint64 code = employees.integer(QStringLiteral("EmployeeCode"));
        const QString name = employees.text(QStringLiteral("LoginName")).trimmed();
        employed.insert(code, {name, employees.integer(QStringLiteral("Discontinue")) != 0});
        state.employees.insert(code);
        if (!name.isEmpty())
            codes.insert(code);
    }
    QMap<qint64, QString> passwords;
    if (hasTable(c, QStringLiteral("sec_passwords"))) {
        db::RecordSet rs = c.query(QStringLiteral("SELECT EmployeeCode, Password FROM "
                                                  "sec_Passwords WHERE Password <> ''"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            passwords.insert(rs.integer(QStringLiteral("EmployeeCode")),
                             rs.text(QStringLiteral("Password")));
    }
    for (const qint64 code : codes) {
        UserState& u = state.users[code];
        u.loginName = employed.value(code).first;
        u.discontinued = employed.value(code).second;
        u.rights = heldRights(objects, effectiveLetters(c, code));
        u.password = passwords.value(code);
    }
    for (const RightsGroup& g : readRightsGroups(c))
        state.groups.insert(g.GroupName, heldRights(objects, readGroupLetters(c, g.GroupID)));
    return state;
}

// Whether the rights `would` hold an operation on a menu item that `was` does not.
bool raises(const QMap<QString, QString>& would, const QMap<QString, QString>& was) {
    for (auto it = would.cbegin(); it != would.cend(); ++it) {
        const QString held = was.value(it.key(), rightsNothing());
        for (const QString& word : it.value().split(QStringLiteral(", ")))
            if (!held.split(QStringLiteral(", ")).contains(word))
                return true;
    }
    return false;
}

// A user's login name as a restore's words quote it (the backup may have given it).
QString quotedName(const QString& name) {
    return db::quotedFileText(name, kLoginNameLength);
}

// What the backup's users (`file`) would change of the live ones: one text per user, by code, and
// one for the rights groups; "raised" where the backup gives a right this database does not.
QStringList changesOfUsers(const UsersState& live, const UsersState& file) {
    QSet<qint64> codes;
    for (auto it = live.users.cbegin(); it != live.users.cend(); ++it)
        codes.insert(it.key());
    for (auto it = file.users.cbegin(); it != file.users.cend(); ++it)
        codes.insert(it.key());
    QList<qint64> ordered(codes.cbegin(), codes.cend());
    std::sort(ordered.begin(), ordered.end());
    QStringList changes;
    for (const qint64 code : ordered) {
        // A user the backup leaves without an employee is gone either way.
        if (!file.employees.contains(code))
            continue;
        const UserState was = live.users.value(code);
        const UserState would = file.users.value(code);
        const QString name = !was.loginName.isEmpty()     ? quotedName(was.loginName)
                             : !would.loginName.isEmpty() ? quotedName(would.loginName)
                                                          : QStringLiteral("code %1").arg(code);
        if (!live.employees.contains(code) || !live.users.contains(code)) {
            if (file.users.contains(code))
                changes << QStringLiteral("%1: a user only in the backup%2")
                               .arg(name, would.rights.isEmpty()
                                              ? QString()
                                              : QStringLiteral(", rights raised"));
            continue;
        }
        QStringList what;
        if (was.loginName.compare(would.loginName, Qt::CaseInsensitive) != 0)
            what << (would.loginName.isEmpty() ? QStringLiteral("no login name in the backup")
                                               : QStringLiteral("login name %1 in the backup")
                                                     .arg(quotedName(would.loginName)));
        if (was.discontinued != would.discontinued)
            what << (would.discontinued ? QStringLiteral("discontinued in the backup")
                                        : QStringLiteral("not discontinued in the backup"));
        if (was.rights != would.rights)
            what << (raises(would.rights, was.rights) ? QStringLiteral("rights raised")
                                                      : QStringLiteral("rights"));
        // A backup without a password leaves the live one (see keepUsers).
        if (!would.password.isEmpty() && would.password != was.password)
            what << QStringLiteral("password");
        if (!what.isEmpty())
            changes << QStringLiteral("%1: %2").arg(name, what.join(QStringLiteral(", ")));
    }
    if (live.groups != file.groups) {
        bool raised = false;
        for (auto it = file.groups.cbegin(); it != file.groups.cend() && !raised; ++it)
            raised = raises(it.value(), live.groups.value(it.key()));
        changes << (raised ? QStringLiteral("the rights groups, rights raised")
                           : QStringLiteral("the rights groups"));
    }
    return changes;
}

} // namespace

db::RestorePutBack keepUsers(db::Connection& live, bool takeFilesUsers) {
    QList<QVariantList> sessions;
    QList<QVariantList> failures; // code, workstation, wrong passwords, the last one's moment
    if (live.engine() == db::Engine::PostgreSQL &&
        hasTable(live, QStringLiteral("sec_logonfailures")))
        failures =
            rowsOf(live, QStringLiteral("SELECT EmployeeCode, Workstation, Failures, "
                                        "CAST(LastFailedAt AS TEXT) FROM sec_LogOnFailures"));
    if (live.engine() == db::Engine::PostgreSQL && hasTable(live, QStringLiteral("sec_sessions"))) {
        // Read raw, as they are put back, the tokens and resume digests out of sight: the digest
        // as text, the moments as the server writes them.
        db::readRaw(live,
                    db::Statement(QStringLiteral(
                        "SELECT Token, EmployeeCode, ProcessID, CAST(LoggedOnAt AS TEXT), "
                        "ProcessKey, encode(ResumeDigest, 'hex'), CAST(TakenAt AS TEXT), "
                        "CAST(EndedAt AS TEXT), HostName, CAST(SeenAt AS TEXT) FROM "
                        "sec_Sessions")),
                    [&sessions](const db::RawRow& row) {
                        QVariantList s;
                        for (int i = 0; i < row.fieldCount(); ++i)
                            s << row.value(i);
                        sessions.append(s);
                    });
    }
    const bool withPasswords = hasTable(live, QStringLiteral("sec_passwords")) &&
                               hasTable(live, QStringLiteral("employees"));
    QList<QVariantList> passwords; // code, verifier, login name
    if (withPasswords)
        passwords = rowsOf(live, QStringLiteral("SELECT p.EmployeeCode, p.Password, e.LoginName "
                                                "FROM sec_Passwords p LEFT JOIN Employees e ON "
                                                "e.EmployeeCode = p.EmployeeCode WHERE "
                                                "p.Password <> ''"));
    UsersState liveUsers;
    QList<QList<QVariantList>> rightsRows;
    QList<QVariantList> accounts; // code, login name, discontinued
    if (!takeFilesUsers) {
        liveUsers = usersState(live);
        for (const KeptTable& t : kRightsTables)
            rightsRows.append(
                rowsOf(live, QStringLiteral("SELECT %1 FROM %2")
                                 .arg(QLatin1String(t.columns), QLatin1String(t.table))));
        accounts = rowsOf(live, QStringLiteral("SELECT EmployeeCode, LoginName, Discontinue FROM "
                                               "Employees WHERE EmployeeCode IS NOT NULL AND "
                                               "(trim(LoginName) <> '' OR EmployeeCode IN "
                                               "(SELECT EmployeeCode FROM LoginInfo))"));
    }
    return [=](db::Connection& restored) {
        // The sessions and log-on challenges of a backup's time are none now (an archive the
        // owner took holds them); the live ones are put back.
        if (restored.engine() == db::Engine::PostgreSQL) {
            restored.execute(QStringLiteral("DELETE FROM sec_Sessions"));
            restored.execute(QStringLiteral("DELETE FROM sec_Challenges"));
            // The wrong passwords counted now, not those of the backup's time: a restore neither
            // lifts a wait nor makes one.
            restored.execute(QStringLiteral("DELETE FROM sec_LogOnFailures"));
            for (const QVariantList& f : failures)
                restored.execute(QStringLiteral("INSERT INTO sec_LogOnFailures (EmployeeCode, "
                                                "Workstation, Failures, LastFailedAt) VALUES (?, "
                                                "?, ?, CAST(? AS TIMESTAMP WITH TIME ZONE))"),
                                 f);
        }
        for (const QVariantList& s : sessions)
            runOutOfSight(
                restored,
                QStringLiteral("INSERT INTO sec_Sessions (Token, EmployeeCode, ProcessID, "
                               "LoggedOnAt, ProcessKey, ResumeDigest, TakenAt, EndedAt, HostName, "
                               "SeenAt) VALUES (?, ?, ?, CAST(? AS TIMESTAMP(0)), ?, decode(?, "
                               "'hex'), CAST(? AS TIMESTAMP WITH TIME ZONE), CAST(? AS TIMESTAMP "
                               "WITH TIME ZONE), ?, CAST(? AS TIMESTAMP WITH TIME ZONE))"),
                s);
        if (takeFilesUsers) {
            // A password stays with the employee of the same code and login name only (the
            // administrator's always), never passing to another who was given the code in the
            // backup; the backup's own password, where it gives one, is taken.
            for (const QVariantList& p : passwords) {
                runOutOfSight(
                    restored,
                    QStringLiteral("UPDATE sec_Passwords SET Password = ? WHERE EmployeeCode = ? "
                                   "AND Password = '' AND EXISTS (SELECT 1 FROM Employees e WHERE "
                                   "e.EmployeeCode = sec_Passwords.EmployeeCode AND "
                                   "(e.EmployeeCode = 1 OR e.LoginName = ?))"),
                    {p.at(1), p.at(0), p.at(2)});
                runOutOfSight(
                    restored,
                    QStringLiteral("INSERT INTO sec_Passwords (EmployeeCode, Password) SELECT "
                                   "EmployeeCode, ? FROM Employees WHERE EmployeeCode = ? AND "
                                   "(EmployeeCode = 1 OR LoginName = ?) AND NOT EXISTS (SELECT 1 "
                                   "FROM sec_Passwords WHERE EmployeeCode = ?)"),
                    {p.at(1), p.at(0), p.at(2), p.at(0)});
            }
            return QStringList();
        }
        const QStringList changes = changesOfUsers(liveUsers, usersState(restored));
        for (qsizetype i = 0; i < rightsRows.size(); ++i) {
            const KeptTable& t = kRightsTables[i];
            restored.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t.table)));
            const int width = static_cast<int>(QString::fromLatin1(t.columns).count(u',')) + 1;
            QVariantList values;
            for (const QVariantList& row : rightsRows.at(i))
                values << row;
            QStringList marks(width, QStringLiteral("?"));
            restored.insertRows(QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                                    .arg(QLatin1String(t.table), QLatin1String(t.columns)),
                                QStringLiteral("(%1)").arg(marks.join(QStringLiteral(", "))), width,
                                values);
        }
        if (withPasswords) {
            restored.execute(QStringLiteral("DELETE FROM sec_Passwords"));
            for (const QVariantList& p : passwords)
                runOutOfSight(restored,
                              QStringLiteral("INSERT INTO sec_Passwords (EmployeeCode, Password) "
                                             "VALUES (?, ?)"),
                              {p.at(0), p.at(1)});
        }
        // Who is a user and under which name is the live database's: an employee of the backup
        // whom the live database does not make a user is none.
        restored.execute(
            QStringLiteral("UPDATE Employees SET LoginName = NULL WHERE LoginName IS NOT NULL"));
        for (const QVariantList& a : accounts)
            restored.execute(QStringLiteral("UPDATE Employees SET LoginName = ?, Discontinue = ? "
                                            "WHERE EmployeeCode = ?"),
                             {a.at(1), a.at(2), a.at(0)});
        return changes;
    };
}

} // namespace login
