#include "server_config/ServerPreparation.h"

#include "platform/db/RawRows.h"
#include "platform/db/SchemaForward.h"
#include "platform/db/SchemaLoader.h"
#include "platform/db/ToolRun.h"
#include "platform/db/Transaction.h"
#include "platform/db/WorkstationRights.h"
#include "platform/login/Password.h"
#include "platform/login/UserAccounts.h"
#include "platform/ui/WorkProgress.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <tuple>

namespace server_config {

namespace {

const QString kApplicationCode = QStringLiteral("Hospital");
const QString kServerType = QStringLiteral("ReadnWrite");

// The steps as the failure message names them.
const QString kStepServer = QStringLiteral("Connecting to the server");
const QString kStepRoles = QStringLiteral("Making the roles");
const QString kStepDatabase = QStringLiteral("Creating the database");
const QString kStepDevice = QStringLiteral("Creating the backup device");
const QString kStepEntry = QStringLiteral("Writing the connection entry");
const QString kStepSettings = QStringLiteral("Updating the settings");
const QString kStepSchema = QStringLiteral("Bringing the database forward");
const QString kStepAdminPassword = QStringLiteral("Setting the administrator's first password");
const QString kStepWrongPasswords = QStringLiteral("Forgetting the wrong passwords");

QString absoluteFolder(const QString& folder) {
    return QDir::cleanPath(QFileInfo(folder.trimmed()).absoluteFilePath());
}

db::ConnectionSettings postgresSettings(const ServerChoice& c, const QString& database) {
    db::ConnectionSettings s;
    s.engine = db::Engine::PostgreSQL;
    s.host = c.ServerName.trimmed();
    s.port = c.Port;
    s.database = database;
    s.sslMode = c.SslMode.trimmed();
    s.sslRootCert = c.SslRootCert.trimmed();
    return s;
}

// Whom this run logs in as to prepare the server.
db::RoleLogin runLogin(const ServerChoice& c) {
    return c.BuiltInLogin ? db::RoleLogin{c.AdminRole.trimmed(), c.Password} : db::RoleLogin{};
}

// The pause after the database is created: a fixed amount of idle work on this thread, then the
// window events that piled up meanwhile are let run.
void pauseAfterCreating() {
    volatile double x = 1;
    for (int pass = 0; pass < 20; ++pass)
        for (int i = 0; i < 51; ++i)
            for (int j = 0; j < 50001; ++j)
                x = x * 1;
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

class Run {
public:
    Run(const ServerChoice& choice, const std::function<bool(const QString&)>& confirm)
        : c_(choice), confirm_(confirm) {
        c_.DBName = c_.DBName.trimmed();
        c_.ServerAlias = c_.ServerAlias.trimmed();
        c_.ServerName = c_.ServerName.trimmed();
        c_.Role = c_.Role.trimmed();
        if (c_.DeliveredDir.isEmpty())
            c_.DeliveredDir = db::SchemaLoader::defaultDatabaseDir();
    }

    PreparationResult exec() {
        // Refused before anything is made: a database whose administrator cannot log in is of no
        // use.
        if (const QString problem = adminPasswordProblem(c_.AdminPassword); !problem.isEmpty()) {
            fail(kStepDatabase, problem);
            return r_;
        }
        if (const QString problem = secretsProblem(); !problem.isEmpty()) {
            fail(kStepServer, problem);
            return r_;
        }
        if (const QString problem = postgres() ? roleNameProblem(c_.Role) : QString();
            !problem.isEmpty()) {
            fail(kStepRoles, problem);
            return r_;
        }
        if (!connectToServer())
            return r_;
        if (!checkRole())
            return r_;
        if (!c_.DontRunDatabase && ownRoles_ && !makeRoles())
            return r_;
        if (!c_.DontRunDatabase && !createDatabase())
            return r_;
        if (c_.DontRunDatabase && !tuneExistingDatabase())
            return r_;
        if (!c_.DontRunBackup && !createBackupDevice())
            return r_;
        if (!c_.DontRunEntry && !writeConnectionEntry())
            return r_;
        if (!c_.DontRunBackup && !updateSettings())
            return r_;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        r_.ok = true;
        return r_;
    }

private:
    QString secretsProblem() const {
        for (const auto& [password, source] :
             {std::pair{c_.AdminPassword, QStringLiteral("The administrator's first password")},
              std::pair{c_.Password, QStringLiteral("The server's password")},
              std::pair{c_.OwnerPassword, QStringLiteral("The owner role's password")},
              std::pair{c_.RolePassword, QStringLiteral("The workstations' role's password")}})
            if (const QString problem = passwordTextProblem(password, source); !problem.isEmpty())
                return problem;
        return {};
    }

    bool fail(const QString& step, const QString& reason) {
        r_.ok = false;
        r_.failedStep = step;
        r_.reason = reason;
        return false;
    }

    bool postgres() const { return c_.Engine == db::Engine::PostgreSQL; }

    QString serverText() const {
        return postgres() ? QStringLiteral("the server %1").arg(c_.ServerName)
                          : absoluteFolder(c_.DBPath);
    }

    // 1. SQLite: the database folder stands for the server; PostgreSQL: its maintenance
    // database.
    bool connectToServer() {
        if (!postgres()) {
            const QString folder = absoluteFolder(c_.DBPath);
            if (!QDir().mkpath(folder))
                return fail(
                    kStepServer,
                    QStringLiteral("The database folder %1 cannot be created.").arg(folder));
            return true;
        }
        server_.close();
        // A run over a database that is there already works in it alone: a further workstation's
        // run, as the workstations' role, which the server may admit to the program's database
        // only. The maintenance database serves when that one is not there (or refuses).
        if (c_.DontRunDatabase &&
            db::openAs(server_, postgresSettings(c_, c_.DBName), runLogin(c_)))
            return true;
        server_.close();
        if (!db::openAs(server_, postgresSettings(c_, QStringLiteral("postgres")), runLogin(c_)))
            return fail(kStepServer, server_.lastError());
        return true;
    }

    // 1b. PostgreSQL: the workstations' role. A superuser is reported (or, in the window, asked
    // about) and then owns the database itself, as the run's own login; any other role gets an
    // owner of the program's schema beside it.
    bool checkRole() {
        if (!postgres() || c_.Role.isEmpty())
            return true;
        bool superuser = false;
        try {
            superuser =
                server_
                    .scalar(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = ?"),
                            {c_.Role})
                    .toBool();
        } catch (const db::DbError& e) {
            return fail(kStepServer, e.message());
        }
        if (!superuser) {
            ownRoles_ = true;
            return true;
        }
        const QString text = superuserRoleText(c_.Role);
        if (confirm_) {
            if (!confirm_(text)) {
                r_.cancelled = true;
                return false;
            }
        } else {
            r_.notices.append({text, QStringLiteral("Database Role")});
        }
        return true;
    }

    // 2a. The owner of the program's schema and the workstations' role: made when they are not
    // there, neither of them a superuser nor allowed to create databases or roles, each with the
    // password given (as its verifier: the password itself reaches no statement and no log).
    bool makeRoles() {
        const QString owner = ownerRoleName(c_.Role);
        try {
            // A role there already is somebody's: it is taken over only when the run is told so,
            // and nothing is made before that is known.
            if (!c_.UseExistingRoles) {
                for (const QString& role : {owner, c_.Role})
                    if (roleExists(role))
                        return fail(kStepRoles,
                                    QStringLiteral("The role %1 already exists on the server. "
                                                   "Choose \"Use Existing Roles\" "
                                                   "(--use-existing-roles) to use it: its "
                                                   "password is then set to the one given.")
                                        .arg(role));
            }
            db::makeProgramRole(server_, owner, c_.OwnerPassword);
            db::makeProgramRole(server_, c_.Role, c_.RolePassword);
            // The workstations' role never acts as the owner.
            if (server_
                    .scalar(QStringLiteral("SELECT pg_has_role(?, ?, 'MEMBER')"), {c_.Role, owner})
                    .toBool())
                db::executeFormatted(server_, QStringLiteral("REVOKE %I FROM %I"),
                                     {owner, c_.Role});
        } catch (const db::DbError& e) {
            return fail(kStepRoles, e.message());
        }
        return true;
    }

    bool roleExists(const QString& role) {
        return server_
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = ?"),
                           {role})
                   .toInt() > 0;
    }

    // Whom the run works in the database as: the owner of the program's schema in a database it
    // made for its own roles, else its own login.
    db::RoleLogin databaseLogin() const {
        if (ownRoles_ && !c_.DontRunDatabase)
            return {ownerRoleName(c_.Role), c_.OwnerPassword};
        return runLogin(c_);
    }

    bool databaseExists() {
        if (!postgres())
            return QFileInfo::exists(sqliteDatabaseFile(c_));
        return server_
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"),
                           {c_.DBName}, 0)
                   .toInt() > 0;
    }

    db::ConnectionSettings databaseSettings() const {
        if (postgres())
            return postgresSettings(c_, c_.DBName);
        db::ConnectionSettings s;
        s.engine = db::Engine::SQLite;
        s.database = sqliteDatabaseFile(c_);
        return s;
    }

    // 2. A new database under the chosen name, built from the delivered files. An existing one
    // is never overwritten: "Don't Run This" on the database page uses it as it is.
    bool createDatabase() {
        try {
            if (databaseExists())
                return fail(kStepDatabase,
                            QStringLiteral("A database named %1 already exists in %2.")
                                .arg(c_.DBName, serverText()));
            // Made under the program's own locale, not the server's: its names compare without
            // regard to case as the program compares them on any server.
            if (postgres() && ownRoles_)
                db::createProgramDatabase(server_,
                                          QStringLiteral("CREATE DATABASE %1 OWNER %2")
                                              .arg(quotedIdentifier(c_.DBName),
                                                   quotedIdentifier(ownerRoleName(c_.Role))));
            else if (postgres())
                db::createProgramDatabase(
                    server_, QStringLiteral("CREATE DATABASE %1").arg(quotedIdentifier(c_.DBName)));
        } catch (const db::DbError& e) {
            return fail(kStepDatabase, e.message());
        }
        QString reason;
        {
            db::Connection created;
            if (!db::openAs(created, databaseSettings(), databaseLogin())) {
                reason = created.lastError();
            } else {
                try {
                    // The workstations' role reads and writes the rows of every table the
                    // owner makes, and nothing more.
                    if (postgres() && ownRoles_)
                        db::admitWorkstationsRole(server_, created, c_.DBName, c_.Role);
                    db::SchemaLoader::load(created, c_.DeliveredDir);
                    if (postgres() && ownRoles_)
                        db::grantWorkstationRights(created, c_.Role);
                    if (!c_.AdminPassword.isEmpty())
                        setAdministratorPassword(created);
                } catch (const db::DbError& e) {
                    reason = e.message();
                }
            }
        }
        if (!reason.isEmpty()) {
            removeHalfMadeDatabase();
            return fail(kStepDatabase, reason);
        }
        pauseAfterCreating();
        return true;
    }

    // The administrator's first password; in a database there already only while he has none:
    // false, nothing changed, when he has one.
    bool setAdministratorPassword(db::Connection& connection) {
        const QString hash = login::storedPasswordFor(connection, c_.AdminPassword);
        if (hash.isEmpty())
            throw db::DbError(QStringLiteral("The administrator's password could not be hashed."),
                              QString());
        db::Transaction tx(connection);
        // The run works as the owner: it writes the password's row itself, the value bound out of
        // sight of the server's other sessions.
        const int changed = db::readRaw(
            connection,
            db::Statement(
                QStringLiteral("INSERT INTO sec_Passwords (EmployeeCode, Password) SELECT "
                               "EmployeeCode, ? FROM Employees WHERE EmployeeCode = 1 ON CONFLICT "
                               "(EmployeeCode) DO UPDATE SET Password = excluded.Password WHERE "
                               "sec_Passwords.Password = '' RETURNING EmployeeCode"),
                {hash}),
            [](const db::RawRow&) {});
        if (changed != 1) {
            if (connection
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE EmployeeCode = 1"))
                    .toInt() > 0)
                return false;
            throw db::DbError(
                QStringLiteral("The administrator (employee code 1) is not in the database."),
                QString());
        }
        tx.commit();
        return true;
    }

    // A database this run began but could not finish is taken away again, so that the next
    // run can create it afresh.
    void removeHalfMadeDatabase() {
        if (!postgres()) {
            QFile::remove(sqliteDatabaseFile(c_));
            return;
        }
        try {
            server_.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                                .arg(quotedIdentifier(c_.DBName)));
        } catch (const db::DbError&) {
            // The failure reported is the one that stopped the step.
        }
    }

    // The second connection, to the named database itself. False when there is no such
    // database; a database that is there but refuses the connection stops the run.
    bool openDatabase(const QString& step, bool* found) {
        *found = false;
        if (database_.isOpen()) {
            *found = true;
            return true;
        }
        try {
            if (!databaseExists())
                return true;
        } catch (const db::DbError& e) {
            return fail(step, e.message());
        }
        if (!db::openAs(database_, databaseSettings(), databaseLogin()))
            return fail(step, database_.lastError());
        // A database made by an earlier version of the program is brought forward before anything
        // is written into it; one newer than the program stops the run.
        db::SchemaForward forward;
        {
            ui::WorkProgress progress(nullptr, QStringLiteral("Database Version"));
            forward = db::bringSchemaForward(database_, c_.DeliveredDir);
        }
        if (!forward.refusal.isEmpty()) {
            database_.close();
            return fail(kStepSchema, forward.refusal);
        }
        if (const QString text = db::broughtForwardText(forward, c_.DBName); !text.isEmpty())
            r_.notices.append({text, QStringLiteral("Database Version")});
        *found = true;
        return true;
    }

    // 2b. A database there already (the database page's step left out) is brought forward when an
    // earlier version of the program made it (openDatabase), and takes the storage settings
    // the delivered schema gives a new one: on PostgreSQL the autovacuum settings of the ledger's
    // totals, which a day of postings would otherwise leave far from a vacuumed table. A database
    // that is not there is reported with the settings. The settings are its owner's to set: a run
    // logged in as a role that may not act as the owner (a further workstation's, as the
    // workstations' role) leaves them as the run that prepared the database set them; a failure
    // of one that may is reported in the server's words and passed over.
    bool tuneExistingDatabase() {
        bool found = false;
        if (!openDatabase(kStepDatabase, &found))
            return false;
        if (found && !c_.AdminPassword.isEmpty()) {
            try {
                if (!setAdministratorPassword(database_))
                    r_.notices.append(
                        {QStringLiteral("The administrator of the database %1 has a password "
                                        "already: the first password given was not set (he "
                                        "changes his password in Change Password).")
                             .arg(c_.DBName),
                         QStringLiteral("Administrator's First Password")});
            } catch (const db::DbError& e) {
                return fail(kStepAdminPassword, e.message());
            }
        }
        if (!found || !postgres())
            return true;
        if (c_.ForgetWrongPasswords) {
            try {
                database_.execute(QStringLiteral("DELETE FROM sec_LogOnFailures"));
            } catch (const db::DbError& e) {
                return fail(kStepWrongPasswords, e.message());
            }
            r_.notices.append({QStringLiteral("The wrong passwords counted in the database %1 "
                                              "were forgotten: no log-on waits for them.")
                                   .arg(c_.DBName),
                               kStepWrongPasswords});
        }
        try {
            if (!database_
                     .scalar(QStringLiteral(
                         "SELECT pg_has_role(current_user, datdba, 'USAGE') FROM pg_database "
                         "WHERE datname = current_database()"))
                     .toBool())
                return true;
        } catch (const db::DbError& e) {
            return fail(kStepDatabase, e.message());
        }
        try {
            db::Transaction tx(database_);
            db::SchemaLoader::applyStorageSettings(database_, c_.DeliveredDir);
            tx.commit();
        } catch (const db::DbError& e) {
            r_.notices.append(
                {QStringLiteral(
                     "The autovacuum settings of the account totals could not be set: ") +
                     e.message(),
                 QStringLiteral("Database Settings")});
        }
        return true;
    }

    // The backup folder, made when it is not there: a folder the run makes is its user's alone (a
    // folder there already, a disk or a share of the hospital's perhaps, keeps its rights).
    bool makeBackupFolder(const QString& step) {
        const QString folder = absoluteFolder(c_.BkPath);
        const bool made = !QFileInfo::exists(folder);
        if (!QDir().mkpath(folder))
            return fail(step,
                        QStringLiteral("The backup folder %1 cannot be created.").arg(folder));
        if (made &&
            !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return fail(step,
                        QStringLiteral("The backup folder %1 cannot be made private.").arg(folder));
        return true;
    }

    // 3. The device: the backup file's name bound to the device name in the database's device
    // table. A device of that name already there stops the run.
    bool createBackupDevice() {
        if (!makeBackupFolder(kStepDevice))
            return false;
        const QString folder = absoluteFolder(c_.BkPath);
        bool found = false;
        if (!openDatabase(kStepDevice, &found))
            return false;
        if (!found)
            return true; // reported with the settings update
        const QString device = backupDeviceName(c_.DBName);
        try {
            db::Transaction tx(database_);
            const int existing =
                database_
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM sys_BackupDevices WHERE "
                                           "DeviceName = ?"),
                            {device}, 0)
                    .toInt();
            if (existing > 0)
                return fail(kStepDevice,
                            QStringLiteral("A backup device named %1 already exists.").arg(device));
            database_.execute(
                QStringLiteral("INSERT INTO sys_BackupDevices (DeviceName, "
                               "DeviceType, PhysicalPath) VALUES (?, ?, ?)"),
                {device, QStringLiteral("disk"), backupDeviceFile(folder, c_.DBName)});
            tx.commit();
        } catch (const db::DbError& e) {
            return fail(kStepDevice, e.message());
        }
        return true;
    }

    // 4. The entry the login reads; without "Just Connection Entry" the earlier entries go. On
    // PostgreSQL it names this workstation's backup folder, which is made for it.
    bool writeConnectionEntry() {
        if (postgres() && !makeBackupFolder(kStepEntry))
            return false;
        QString error;
        if (!login::addConnectionEntry(connectionEntryFor(c_), !c_.JustEntry, &error))
            return fail(kStepEntry, error);
        return true;
    }

    // 5. The device's name in the settings of the named database; a database that is not there
    // is reported and passed over.
    bool updateSettings() {
        bool found = false;
        if (!openDatabase(kStepSettings, &found))
            return false;
        if (!found) {
            r_.notices.append({QStringLiteral("No Database Found of Name ") + c_.DBName,
                               QStringLiteral("Dabase Search")});
            return true;
        }
        try {
            db::Transaction tx(database_);
            database_.execute(QStringLiteral("UPDATE gen_AppConfig SET BackUpAlias = ?"),
                              {backupDeviceName(c_.DBName)});
            tx.commit();
        } catch (const db::DbError& e) {
            return fail(kStepSettings, e.message());
        }
        return true;
    }

    ServerChoice c_;
    std::function<bool(const QString&)> confirm_;
    bool ownRoles_ =
        false; // the workstations' role is no superuser: the schema gets an owner of its own
    db::Connection server_;
    db::Connection database_;
    PreparationResult r_;
};

} // namespace

QString withTrailingSlash(const QString& folder) {
    QString f = folder;
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

QString defaultDatabaseFolder() {
    return withTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                             QStringLiteral("/Medivane/Database"));
}

QString defaultBackupFolder() {
    return withTrailingSlash(login::defaultBackupFolder());
}

ServerChoice defaultChoice() {
    ServerChoice c;
    c.ServerName = QStringLiteral("localhost");
    c.ServerAlias = QStringLiteral("Medivane");
    c.DBName = QStringLiteral("Hospital");
    c.DBPath = defaultDatabaseFolder();
    c.BkPath = defaultBackupFolder();
    c.AdminRole = QStringLiteral("postgres");
    c.Role = QStringLiteral("medivane");
    return c;
}

QString ownerRoleName(const QString& role) {
    return role.trimmed() + QStringLiteral("_owner");
}

QString superuserRoleText(const QString& role) {
    return QStringLiteral(
               "The role %1 is a superuser of the server: every workstation would log in with "
               "every "
               "right on the server and every database on it. A role of the program's own (such as "
               "medivane), which the wizard makes, may only read and write the program's rows.")
        .arg(role);
}

QString backupDeviceName(const QString& dbName) {
    return dbName.trimmed() + QStringLiteral("bk");
}

QString backupDeviceFile(const QString& backupFolder, const QString& dbName) {
    return withTrailingSlash(absoluteFolder(backupFolder)) + dbName.trimmed() +
           QStringLiteral("bk.BAK");
}

QString sqliteDatabaseFile(const ServerChoice& choice) {
    return connectionEntryFor(choice).sqliteFilePath();
}

bool isValidDatabaseName(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]{1,63}$"));
    return re.match(name).hasMatch();
}

QString quotedIdentifier(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString folderProblem(const QString& folder) {
    const QString path = absoluteFolder(folder);
    QFileInfo info(path);
    if (info.exists()) {
        if (!info.isDir())
            return QStringLiteral("%1 is a file, not a folder.").arg(path);
        return QString();
    }
    // The nearest parent that exists must be a folder we may create folders in.
    QString parent = path;
    while (!QFileInfo::exists(parent)) {
        const QString up = QFileInfo(parent).path();
        if (up == parent)
            break;
        parent = up;
    }
    const QFileInfo p(parent);
    if (!p.isDir() || !p.isWritable())
        return QStringLiteral("The folder %1 does not exist and cannot be created.").arg(path);
    return QString();
}

login::ConnectionEntry connectionEntryFor(const ServerChoice& choice) {
    login::ConnectionEntry e;
    e.ApplicationCodeName = kApplicationCode;
    e.Alias = choice.ServerAlias.trimmed();
    e.DefaultDB = choice.DBName.trimmed();
    e.ServerType = kServerType;
    e.Engine = choice.Engine;
    if (choice.Engine == db::Engine::SQLite) {
        e.ServerName = absoluteFolder(choice.DBPath);
    } else {
        e.ServerName = choice.ServerName.trimmed();
        e.Port = choice.Port;
        e.UserName = choice.Role.trimmed();
        e.SslMode = choice.SslMode.trimmed();
        e.SslRootCert = choice.SslRootCert.trimmed();
        // Every workstation of a shared server backs up to a folder of its own: the backup
        // folder of the run that writes its entry.
        e.BackupFolder = withTrailingSlash(absoluteFolder(choice.BkPath));
    }
    return e;
}

std::optional<EntryProblem> checkEntries(const ServerChoice& c) {
    if (c.DBPath.trimmed().isEmpty())
        return EntryProblem{Entry::DBPath, QStringLiteral("Data Base Path information is missing"),
                            QStringLiteral("Data Base Path")};
    if (c.BkPath.trimmed().isEmpty())
        return EntryProblem{Entry::BkPath, QStringLiteral("Backup Path information is missing"),
                            QStringLiteral("Backup Path")};
    if (c.ServerName.trimmed().isEmpty())
        return EntryProblem{Entry::Server, QStringLiteral("Server Name information is missing"),
                            QStringLiteral("Server Name Information")};
    if (c.ServerAlias.trimmed().isEmpty())
        return EntryProblem{Entry::Alias, QStringLiteral("Server Alias information is missing"),
                            QStringLiteral("Server Alias Information")};
    if (c.DBName.trimmed().isEmpty())
        return EntryProblem{Entry::DBName, QStringLiteral("Data Base Name information is missing"),
                            QStringLiteral("Database Name Information")};
    if (!isValidDatabaseName(c.DBName.trimmed()))
        return EntryProblem{Entry::DBName,
                            QStringLiteral("Data Base Name may hold only letters, digits, \"_\" "
                                           "and \"-\" (at most 63 of them)"),
                            QStringLiteral("Database Name Information")};
    // The database folder holds the SQLite file; a PostgreSQL server keeps its own files.
    if (c.Engine == db::Engine::SQLite) {
        const QString problem = folderProblem(c.DBPath);
        if (!problem.isEmpty())
            return EntryProblem{Entry::DBPath, problem, QStringLiteral("Data Base Path")};
    }
    // The backup folder serves the device, and on PostgreSQL this workstation's entry too.
    if (!c.DontRunBackup || (c.Engine == db::Engine::PostgreSQL && !c.DontRunEntry)) {
        const QString problem = folderProblem(c.BkPath);
        if (!problem.isEmpty())
            return EntryProblem{Entry::BkPath, problem, QStringLiteral("Backup Path")};
    }
    if (c.Engine == db::Engine::PostgreSQL) {
        const QString title = QStringLiteral("Database Role");
        if (const QString problem = roleNameProblem(c.Role); !problem.isEmpty())
            return EntryProblem{Entry::Role, problem, title};
        db::ConnectionSettings encrypted;
        encrypted.sslMode = c.SslMode.trimmed();
        if (const QString problem = db::sslProblem(encrypted); !problem.isEmpty())
            return EntryProblem{Entry::SslMode, problem, QStringLiteral("Encryption")};
        encrypted.sslRootCert = c.SslRootCert.trimmed();
        if (const QString problem = db::sslProblem(encrypted); !problem.isEmpty())
            return EntryProblem{Entry::SslRootCert, problem, QStringLiteral("Encryption")};
        for (const auto& [password, entry, box] :
             {std::tuple{c.Password, Entry::DBPassword, QStringLiteral("DB Password")},
              std::tuple{c.RolePassword, Entry::RolePassword, QStringLiteral("Role Password")},
              std::tuple{c.OwnerPassword, Entry::OwnerPassword, QStringLiteral("Owner Password")}})
            if (const QString problem = passwordTextProblem(password, box); !problem.isEmpty())
                return EntryProblem{entry, problem, title};
    }
    const QString adminTitle = QStringLiteral("Administrator's First Password");
    for (const QString& problem :
         {adminPasswordProblem(c.AdminPassword),
          passwordTextProblem(c.AdminPassword, QStringLiteral("Administrator's First Password"))})
        if (!problem.isEmpty())
            return EntryProblem{Entry::AdminPassword, problem, adminTitle};
    return std::nullopt;
}

QString adminPasswordMissing(const ServerChoice& c) {
    if (c.Engine != db::Engine::PostgreSQL || c.DontRunDatabase || !c.AdminPassword.isEmpty())
        return {};
    return QStringLiteral(
        "The administrator's first password is missing: on a PostgreSQL server "
        "it is set by whoever prepares the server, as no workstation may set it.");
}

QString roleNameProblem(const QString& role) {
    // The server's limit on a name, in bytes (NAMEDATALEN less its end).
    constexpr int kLongestName = 63;
    const QString owner = ownerRoleName(role);
    if (owner.toUtf8().size() <= kLongestName)
        return {};
    return QStringLiteral("The role name %1 is too long: the server keeps at most %2 bytes of a "
                          "name, so the owner role %3 would be cut short. Choose a name of at "
                          "most %4 bytes.")
        .arg(role.trimmed(), QString::number(kLongestName), owner,
             QString::number(kLongestName - ownerRoleName(QString()).toUtf8().size()));
}

QString passwordTextProblem(const QString& password, const QString& source) {
    for (const QChar ch : password)
        if (ch.category() == QChar::Other_Control)
            return QStringLiteral("%1 holds a control character (such as NUL, a tab or a line "
                                  "end), which can never be typed at a login. Choose another "
                                  "password.")
                .arg(source);
    return {};
}

int existingConnectionEntries() {
    return static_cast<int>(login::readConnectionEntries().size());
}

QString adminPasswordProblem(const QString& password) {
    if (password.size() <= login::kPasswordLength)
        return {};
    return QStringLiteral(
               "The administrator's first password has %1 characters; the login takes at most %2.")
        .arg(password.size())
        .arg(login::kPasswordLength);
}

QString replaceEntriesQuestion(int count) {
    return QStringLiteral("The connection directory already holds %1 connection %2. Replace %3 "
                          "with the new entry?\n\nAnswer No and tick \"Just Connection Entry\" to "
                          "keep %3 and add the new entry.")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("entry") : QStringLiteral("entries"))
        .arg(count == 1 ? QStringLiteral("it") : QStringLiteral("them"));
}

PreparationResult PrepareServer(const ServerChoice& choice,
                                const std::function<bool(const QString&)>& confirm) {
    return Run(choice, confirm).exec();
}

QString congratulationsText() {
    return QStringLiteral("Congratulations...\n\nMedivane Database And Backup\n\n"
                          "Configuration Completed Successfully...");
}

QString congratulationsTitle() {
    return QStringLiteral("Congratulations");
}

QString failureText(const PreparationResult& result) {
    return QStringLiteral("The configuration stopped at the step \"%1\":\n%2\n\nThe steps before "
                          "it are done; the later steps were not run.")
        .arg(result.failedStep, result.reason);
}

} // namespace server_config
