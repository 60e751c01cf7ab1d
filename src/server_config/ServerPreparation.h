#pragma once

#include "platform/db/Connection.h"
#include "platform/login/ConnectionEntry.h"

#include <QString>
#include <QVector>

#include <functional>
#include <optional>

namespace server_config {

// What the wizard (or its command line) collected: where the database and its backups go, which
// server under which name, the login for this run and the switches that leave steps out.
struct ServerChoice {
    db::Engine Engine = db::Engine::SQLite;
    QString ServerName; // PostgreSQL: the host name or socket folder
    int Port = 5432;
    // PostgreSQL: how this run's connections and the workstations' are encrypted, and the root
    // certificate their server's is checked against (db::ConnectionSettings); written in the
    // connection entry. A server other workstations reach over the network wants verify-full.
    QString SslMode;
    QString SslRootCert;
    QString ServerAlias;
    QString DBName;
    QString DBPath; // the database folder (SQLite: where the database file lies), ends with '/'
    QString BkPath; // the backup folder, ends with '/'
    // How this run logs in to the PostgreSQL server to prepare it: "Built-in (sa)" as the
    // server's administrator `AdminRole` (postgres) with `Password`; otherwise as the
    // workstation's own user, whom the engine's password file or peer authentication admits.
    bool BuiltInLogin = false;
    QString AdminRole;
    // Used for the connections of this run only: never written, never on a command line.
    QString Password;
    // PostgreSQL: the role every workstation logs in with, written in the connection entry (empty:
    // the workstation's own user). A database this run creates is owned by a role of its own,
    // ownerRoleName(Role), and `Role` may read and write its rows but not change its schema,
    // create databases or connect to it as anyone else's; the run makes both roles when they are
    // not there, with the passwords given here (which it never writes anywhere), and does its
    // work in the database as the owner. A `Role` that is a superuser is reported, and then owns
    // the database itself.
    QString Role;
    QString OwnerPassword;
    QString RolePassword;
    // A role of these names already on the server is used (its password set to the one given)
    // only when this is set; otherwise the run stops before it makes anything.
    bool UseExistingRoles = false;
    bool DontRunDatabase = false; // "Don't Run This" on the database page
    bool DontRunBackup = false;   // "Don't Run This" on the backup page
    bool DontRunEntry = false;    // "Don't Run This" on the final page
    bool JustEntry = false;       // "Just Connection Entry": keep the earlier entries
    // The first password of the administrator (EmployeeCode 1). A database this run creates gets
    // it; on PostgreSQL it is required there, as the workstations may not set it (SQLite, which
    // one user owns: empty sets it at the first login). A database there already ("Don't Run
    // This" on the database page) gets it only while its administrator has none.
    QString AdminPassword;
    // PostgreSQL, a database there already: every wrong password the server has counted is
    // forgotten (for every login name at every workstation), so that no log-on waits for them:
    // the administrator's way in, on the server itself, when a loop of wrong passwords keeps his
    // own workstation waiting. Only a login that may act as the owner may do it.
    bool ForgetWrongPasswords = false;
    // The delivered schema, seed and step files; empty: the folder the build fixed
    // (SchemaLoader::defaultDatabaseDir).
    QString DeliveredDir;
};

// The initial values of the wizard: the folders under the user's data location.
QString defaultDatabaseFolder();
QString defaultBackupFolder();
ServerChoice defaultChoice();

// `folder` with exactly one trailing '/'.
QString withTrailingSlash(const QString& folder);

// The owner of the program's schema for the workstations' role `role`: "<role>_owner".
QString ownerRoleName(const QString& role);
// What the run says of a workstations' role that is a superuser of the server.
QString superuserRoleText(const QString& role);

// The backup device: the database name followed by "bk", written to the backup folder, the
// database name and "bk.BAK".
QString backupDeviceName(const QString& dbName);
QString backupDeviceFile(const QString& backupFolder, const QString& dbName);

// SQLite: the database file the preparation creates in the database folder.
QString sqliteDatabaseFile(const ServerChoice& choice);

// Names of databases: letters, digits, '_' and '-', at most 63 characters.
bool isValidDatabaseName(const QString& name);
// A name written into a statement as a delimited identifier.
QString quotedIdentifier(const QString& name);

// Why `folder` cannot serve (it is a file, or neither it nor a parent that could hold it is a
// writable folder); empty when it exists or can be created.
QString folderProblem(const QString& folder);

// The entry of the connection directory that the preparation writes for `choice`.
login::ConnectionEntry connectionEntryFor(const ServerChoice& choice);

// The entry boxes the checks of Finish point at.
enum class Entry {
    DBPath,
    BkPath,
    Server,
    Alias,
    DBName,
    Role,
    DBPassword,
    RolePassword,
    OwnerPassword,
    AdminPassword,
    SslMode,
    SslRootCert
};

struct EntryProblem {
    Entry entry;
    QString message;
    QString title;
};

// The checks of Finish in their order: the five entries must not be blank (after trimming),
// then the database name must be valid and the folders usable; on PostgreSQL the role's name
// must leave room for its owner's (roleNameProblem) and the passwords must be typeable
// (passwordTextProblem); the administrator's first password must be typeable at the login. The
// first problem, if any. (Whether it must be given at all is adminPasswordMissing.)
std::optional<EntryProblem> checkEntries(const ServerChoice& choice);

// Why `role` cannot name the workstations' role: the server keeps at most 63 bytes of a name,
// and its owner role, ownerRoleName(role), would be cut short (to a name that could be the
// workstations' role's own). Empty when it can.
QString roleNameProblem(const QString& role);

// Why `password` cannot be a password: it holds NUL or another control character (a tab, a
// line end), which no login box takes. `source` names the box or the option it came from
// ("Role Password", "--role-password-stdin"). Empty when it can.
QString passwordTextProblem(const QString& password, const QString& source);

// Why the administrator's first password cannot be set: longer than the login window takes
// (login::kPasswordLength), it could never be typed there. Empty when it can.
QString adminPasswordProblem(const QString& password);

// Why the wizard (its window and its command line) does not go on without the administrator's
// first password: on PostgreSQL a database the run creates gets it from whoever prepares the
// server, since no workstation may set it. Empty when it is given or not needed.
QString adminPasswordMissing(const ServerChoice& choice);

// The entries already in the connection directory, which writing the new entry without
// "Just Connection Entry" replaces.
int existingConnectionEntries();
QString replaceEntriesQuestion(int count);

struct Notice {
    QString text;
    QString title;
};

struct PreparationResult {
    bool ok = false;
    bool cancelled = false; // the user chose not to go on (nothing is reported)
    QString failedStep;     // the step that stopped the run
    QString reason;
    QVector<Notice> notices; // reported and passed over, in order
};

// Prepares the server step by step: the first connection, the database, the backup device,
// the connection entry and the backup device's name in the settings. A failing step stops the
// run: the steps before it stay done, the later ones are not run.
// `confirm`, when given, is asked (with superuserRoleText) whether to go on with a workstations'
// role that is a superuser; No ends the run there, cancelled. Without it the run goes on and
// the text is among the notices.
PreparationResult PrepareServer(const ServerChoice& choice,
                                const std::function<bool(const QString& question)>& confirm = {});

// The closing message of a successful run, and its title.
QString congratulationsText();
QString congratulationsTitle();
// The message of a run that stopped.
QString failureText(const PreparationResult& result);

} // namespace server_config
