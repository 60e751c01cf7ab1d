#include "server_config/ServerPreparation.h"

#include "platform/db/SchemaLoader.h"
#include "platform/db/Transaction.h"
#include "platform/login/Password.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace server_config {

namespace {

const QString kApplicationCode = QStringLiteral("Hospital");
const QString kServerType = QStringLiteral("ReadnWrite");

// The steps as the failure message names them.
const QString kStepServer = QStringLiteral("Connecting to the server");
const QString kStepDatabase = QStringLiteral("Creating the database");
const QString kStepDevice = QStringLiteral("Creating the backup device");
const QString kStepEntry = QStringLiteral("Writing the connection entry");
const QString kStepSettings = QStringLiteral("Updating the settings");

QString absoluteFolder(const QString& folder) {
    return QDir::cleanPath(QFileInfo(folder.trimmed()).absoluteFilePath());
}

// The typed password reaches the engine only while a connection of this run is opened: the
// client library reads it from the environment at that moment, and the earlier value (or its
// absence) is put back at once, so it is never written anywhere and no program started later
// inherits it.
class PasswordForThisConnection {
public:
    explicit PasswordForThisConnection(const QString& password)
        : hadValue_(qEnvironmentVariableIsSet("PGPASSWORD")), previous_(qgetenv("PGPASSWORD")) {
        qputenv("PGPASSWORD", password.toUtf8());
    }
    ~PasswordForThisConnection() {
        if (hadValue_)
            qputenv("PGPASSWORD", previous_);
        else
            qunsetenv("PGPASSWORD");
    }
    PasswordForThisConnection(const PasswordForThisConnection&) = delete;
    PasswordForThisConnection& operator=(const PasswordForThisConnection&) = delete;

private:
    bool hadValue_;
    QByteArray previous_;
};

db::ConnectionSettings postgresSettings(const ServerChoice& c, const QString& database) {
    db::ConnectionSettings s;
    s.engine = db::Engine::PostgreSQL;
    s.host = c.ServerName.trimmed();
    s.port = c.Port;
    s.database = database;
    if (c.BuiltInLogin)
        s.user = c.Role.trimmed();
    return s;
}

bool openWithLogin(db::Connection& connection, const db::ConnectionSettings& s,
                   const ServerChoice& c) {
    if (s.engine == db::Engine::PostgreSQL && c.BuiltInLogin && !c.Password.isEmpty()) {
        PasswordForThisConnection password(c.Password);
        return connection.open(s);
    }
    return connection.open(s);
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
    explicit Run(const ServerChoice& choice) : c_(choice) {
        c_.DBName = c_.DBName.trimmed();
        c_.ServerAlias = c_.ServerAlias.trimmed();
        c_.ServerName = c_.ServerName.trimmed();
        if (c_.DeliveredDir.isEmpty())
            c_.DeliveredDir = db::SchemaLoader::defaultDatabaseDir();
    }

    PreparationResult exec() {
        // Refused before anything is made: a database whose administrator cannot log in is of no use.
        if (const QString problem = adminPasswordProblem(c_.AdminPassword); !problem.isEmpty()) {
            fail(kStepDatabase, problem);
            return r_;
        }
        if (!connectToServer())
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
                return fail(kStepServer,
                            QStringLiteral("The database folder %1 cannot be created.").arg(folder));
            return true;
        }
        server_.close();
        if (!openWithLogin(server_, postgresSettings(c_, QStringLiteral("postgres")), c_))
            return fail(kStepServer, server_.lastError());
        return true;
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
            if (postgres())
                server_.execute(QStringLiteral("CREATE DATABASE %1").arg(quotedIdentifier(c_.DBName)));
        } catch (const db::DbError& e) {
            return fail(kStepDatabase, e.message());
        }
        QString reason;
        {
            db::Connection created;
            if (!openWithLogin(created, databaseSettings(), c_)) {
                reason = created.lastError();
            } else {
                try {
                    db::SchemaLoader::load(created, c_.DeliveredDir);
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

    void setAdministratorPassword(db::Connection& connection) {
        const QString hash = login::HashPassword(c_.AdminPassword);
        if (hash.isEmpty())
            throw db::DbError(QStringLiteral("The administrator's password could not be hashed."),
                              QString());
        db::Transaction tx(connection);
        const int changed = connection.execute(
            QStringLiteral("UPDATE Employees SET Password = ? WHERE EmployeeCode = 1"), {hash});
        if (changed != 1)
            throw db::DbError(
                QStringLiteral("The administrator (employee code 1) is not in the database."),
                QString());
        tx.commit();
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
        if (!openWithLogin(database_, databaseSettings(), c_))
            return fail(step, database_.lastError());
        *found = true;
        return true;
    }

    // 2b. A database there already (the database page's step left out) takes the storage settings
    // the delivered schema gives a new one: on PostgreSQL the autovacuum settings of the ledger's
    // totals, which a day of postings would otherwise leave far from a vacuumed table. A database
    // that is not there is reported with the settings; one whose tables this login may not alter
    // is reported and passed over.
    bool tuneExistingDatabase() {
        if (!postgres())
            return true;
        bool found = false;
        if (!openDatabase(kStepDatabase, &found))
            return false;
        if (!found)
            return true;
        try {
            db::Transaction tx(database_);
            db::SchemaLoader::applyStorageSettings(database_, c_.DeliveredDir);
            tx.commit();
        } catch (const db::DbError& e) {
            r_.notices.append({QStringLiteral("The autovacuum settings of the account totals could not be set: ") +
                                   e.message(),
                               QStringLiteral("Database Settings")});
        }
        return true;
    }

    // 3. The device: the backup file's name bound to the device name in the database's device
    // table. A device of that name already there stops the run.
    bool createBackupDevice() {
        const QString folder = absoluteFolder(c_.BkPath);
        if (!QDir().mkpath(folder))
            return fail(kStepDevice,
                        QStringLiteral("The backup folder %1 cannot be created.").arg(folder));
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
                            QStringLiteral("A backup device named %1 already exists.")
                                .arg(device));
            database_.execute(QStringLiteral("INSERT INTO sys_BackupDevices (DeviceName, "
                                             "DeviceType, PhysicalPath) VALUES (?, ?, ?)"),
                              {device, QStringLiteral("disk"), backupDeviceFile(folder, c_.DBName)});
            tx.commit();
        } catch (const db::DbError& e) {
            return fail(kStepDevice, e.message());
        }
        return true;
    }

    // 4. The entry the login reads; without "Just Connection Entry" the earlier entries go.
    bool writeConnectionEntry() {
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
    return withTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                             QStringLiteral("/Medivane/Backup"));
}

ServerChoice defaultChoice() {
    ServerChoice c;
    c.ServerName = QStringLiteral("localhost");
    c.ServerAlias = QStringLiteral("Medivane");
    c.DBName = QStringLiteral("Hospital");
    c.DBPath = defaultDatabaseFolder();
    c.BkPath = defaultBackupFolder();
    c.Role = QStringLiteral("postgres");
    return c;
}

QString backupDeviceName(const QString& dbName) { return dbName.trimmed() + QStringLiteral("bk"); }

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
        e.UserName = choice.BuiltInLogin ? choice.Role.trimmed() : QString();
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
        return EntryProblem{Entry::DBName,
                            QStringLiteral("Data Base Name information is missing"),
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
    if (!c.DontRunBackup) {
        const QString problem = folderProblem(c.BkPath);
        if (!problem.isEmpty())
            return EntryProblem{Entry::BkPath, problem, QStringLiteral("Backup Path")};
    }
    return std::nullopt;
}

int existingConnectionEntries() { return static_cast<int>(login::readConnectionEntries().size()); }

QString adminPasswordProblem(const QString& password) {
    if (password.size() <= login::kPasswordLength)
        return {};
    return QStringLiteral("The administrator's first password has %1 characters; the login takes at most %2.")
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

PreparationResult PrepareServer(const ServerChoice& choice) { return Run(choice).exec(); }

QString congratulationsText() {
    return QStringLiteral("Congratulations...\n\nMedivane Database And Backup\n\n"
                          "Configuration Completed Successfully...");
}

QString congratulationsTitle() { return QStringLiteral("Congratulations"); }

QString failureText(const PreparationResult& result) {
    return QStringLiteral("The configuration stopped at the step \"%1\":\n%2\n\nThe steps before "
                          "it are done; the later steps were not run.")
        .arg(result.failedStep, result.reason);
}

} // namespace server_config
