/*
 * Stores database connections as numbered groups of a per-user INI file and turns each one into
 * what the database layer needs to open it. Reading and adding both get their QSettings from one
 * helper, so they work on the same file. An added entry takes its number from the entries read
 * back, and reading drops groups whose engine or number is unusable. The engine decides how an
 * entry's server and database fields are interpreted.
 */
#include "platform/login/ConnectionEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace login {

namespace {

// QSettings cannot be copied; returning the temporary directly builds it in the caller's variable.
QSettings directory() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Medivane"),
                     QStringLiteral("connections"));
}

} // namespace

QString ConnectionEntry::sqliteFilePath() const {
    // With the folder /data and the database Hospital this gives /data/Hospital.db.
    return QDir(ServerName).filePath(DefaultDB + QStringLiteral(".db"));
}

db::ConnectionSettings ConnectionEntry::connectionSettings() const {
    db::ConnectionSettings s;
    s.engine = Engine;
    // For SQLite only the engine and the file path are filled in; the server fields keep their
    // defaults.
    if (Engine == db::Engine::SQLite) {
        s.database = sqliteFilePath();
    } else {
        s.host = ServerName;
        s.port = Port;
        s.database = DefaultDB;
        s.user = UserName;
        s.sslMode = SslMode;
        s.sslRootCert = SslRootCert;
        s.backupFolder = BackupFolder;
    }
    return s;
}

QString ConnectionEntry::description() const {
    if (Engine == db::Engine::SQLite)
        return QStringLiteral("SQLite: %1").arg(DefaultDB);
    // Both values go into one arg() call, so a "%2" inside the database name is not taken for a
    // placeholder.
    return QStringLiteral("PostgreSQL: %1 on %2").arg(DefaultDB, ServerName);
}

QString defaultBackupFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Medivane/Backup/");
}

QString wizardProgram() {
    const QString beside =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Zerv_Server_Config"));
    // The bare name leaves finding the program to whoever starts it.
    return QFileInfo(beside).isExecutable() ? beside : QStringLiteral("Zerv_Server_Config");
}

QString connectionDirectoryFile() {
    return directory().fileName();
}

QVector<ConnectionEntry> readConnectionEntries(const QString& applicationCodeName) {
    QSettings s = directory();
    QVector<ConnectionEntry> out;
    const QStringList groups = s.childGroups();
    for (const QString& g : groups) {
        s.beginGroup(g);
        ConnectionEntry e;
        // A missing or non-numeric value gives 0, which the check after endGroup() drops.
        e.ApplicationID = s.value(QStringLiteral("ApplicationID")).toLongLong();
        e.ApplicationCodeName = s.value(QStringLiteral("ApplicationCodeName")).toString();
        e.Alias = s.value(QStringLiteral("Alias")).toString();
        e.ServerName = s.value(QStringLiteral("ServerName")).toString();
        e.DefaultDB = s.value(QStringLiteral("DefaultDB")).toString();
        e.ServerType = s.value(QStringLiteral("ServerType")).toString();
        db::Engine engine = db::Engine::SQLite;
        const bool known =
            db::engineFromName(s.value(QStringLiteral("Engine")).toString(), &engine);
        e.Engine = engine;
        // 5432 stands in only for a missing key; text that is not a number gives 0.
        e.Port = s.value(QStringLiteral("Port"), 5432).toInt();
        e.UserName = s.value(QStringLiteral("UserName")).toString();
        e.SslMode = s.value(QStringLiteral("SslMode")).toString();
        e.SslRootCert = s.value(QStringLiteral("SslRootCert")).toString();
        e.BackupFolder = s.value(QStringLiteral("BackupFolder")).toString();
        // The group is closed before any `continue`, otherwise the next beginGroup() would nest
        // inside a skipped entry.
        s.endGroup();
        if (!known || e.ApplicationID <= 0)
            continue;
        if (!applicationCodeName.isEmpty() &&
            e.ApplicationCodeName.compare(applicationCodeName, Qt::CaseInsensitive) != 0)
            continue;
        out << e;
    }
    // Sorted by number, because as text Connection10 comes before Connection2.
    std::sort(out.begin(), out.end(), [](const ConnectionEntry& a, const ConnectionEntry& b) {
        return a.ApplicationID < b.ApplicationID;
    });
    return out;
}

bool addConnectionEntry(ConnectionEntry entry, bool rebuild, QString* error) {
    QSettings s = directory();
    if (rebuild)
        s.clear();
    // One above the highest number read: entries 1 and 4 give 5, leaving the gap, and an empty
    // directory gives 1.
    qint64 next = 1;
    for (const ConnectionEntry& e : readConnectionEntries())
        next = qMax(next, e.ApplicationID + 1);
    if (rebuild)
        next = 1;
    // Replaces whatever number the caller set; `entry` is a copy, so the caller does not see the
    // new one.
    entry.ApplicationID = next;
    s.beginGroup(QStringLiteral("Connection%1").arg(next));
    s.setValue(QStringLiteral("ApplicationID"), entry.ApplicationID);
    s.setValue(QStringLiteral("ApplicationCodeName"), entry.ApplicationCodeName);
    s.setValue(QStringLiteral("Alias"), entry.Alias);
    s.setValue(QStringLiteral("ServerName"), entry.ServerName);
    s.setValue(QStringLiteral("DefaultDB"), entry.DefaultDB);
    s.setValue(QStringLiteral("ServerType"), entry.ServerType);
    s.setValue(QStringLiteral("Engine"), db::engineName(entry.Engine));
    s.setValue(QStringLiteral("Port"), entry.Port);
    s.setValue(QStringLiteral("UserName"), entry.UserName);
    // Optional values are written only when set; a missing key reads back as the same empty
    // string.
    if (!entry.SslMode.isEmpty())
        s.setValue(QStringLiteral("SslMode"), entry.SslMode);
    if (!entry.SslRootCert.isEmpty())
        s.setValue(QStringLiteral("SslRootCert"), entry.SslRootCert);
    if (!entry.BackupFolder.isEmpty())
        s.setValue(QStringLiteral("BackupFolder"), entry.BackupFolder);
    s.endGroup();
    // Written out now rather than in the destructor, so that status() can report a failed write.
    s.sync();
    if (s.status() != QSettings::NoError) {
        if (error)
            *error =
                QStringLiteral("The connection directory %1 cannot be written.").arg(s.fileName());
        return false;
    }
    return true;
}

} // namespace login
