/*
 * Backs up the open database to the device named in gBackUpAlias and, when that fails, tells the
 * user what can be done about it. BackUpDatabase() drives it: db::backupToDevice() hands back a
 * reason, empty on success, together with the file and the kind of trouble, and backupWayOn()
 * turns these into a next step. Where that step is a command, ShellWord() quotes its parts so that
 * it can be pasted into a shell. The connection is db::gConnection, which is used here but never
 * opened.
 */
#include "shell/BackUp.h"

#include "frame/Settings.h"
#include "platform/db/Backup.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/login/ConnectionEntry.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

// Empty when there is no connection; BackUpDatabase() accepts only this same name from the
// settings.
QString DefaultDatabaseName() {
    return db::gConnection ? db::gConnection->settings().database : QString();
}

QString BackupDevicePath(const QString& deviceName) {
    return db::gConnection ? db::backupDevicePath(*db::gConnection, deviceName) : QString();
}

QString ShellWord(const QString& word) {
    // Words made of these characters need no quoting and stay readable. An empty word does not
    // match, since + asks for at least one character, and comes out as '' so that it still counts
    // as an argument.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./:=@%+,-]+$"));
    if (plain.match(word).hasMatch())
        return word;
    QString quoted = word;
    // Inside single quotes a shell has no escape, so each quote closes the string, adds an escaped
    // quote and opens it again: Dr's becomes 'Dr'\''s'.
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString WorkstationEntryCommand(const db::ConnectionSettings& s) {
    // Options and their values alternate, so a value must stay right behind its option. The
    // connection's user is given both as the admin role and as the role; the password is not among
    // the words.
    QStringList words{login::wizardProgram(),
                      QStringLiteral("--engine"),
                      QStringLiteral("postgresql"),
                      QStringLiteral("--server"),
                      s.host,
                      QStringLiteral("--port"),
                      QString::number(s.port),
                      QStringLiteral("--admin-role"),
                      s.user,
                      QStringLiteral("--role"),
                      s.user,
                      QStringLiteral("--database"),
                      s.database};
    // The SSL options are left out when they are not set, rather than passed with an empty value.
    if (!s.sslMode.isEmpty())
        words << QStringLiteral("--sslmode") << s.sslMode;
    if (!s.sslRootCert.isEmpty())
        words << QStringLiteral("--sslrootcert") << s.sslRootCert;
    words << QStringLiteral("--skip-database") << QStringLiteral("--skip-backup")
          << QStringLiteral("--replace-entries");
    // Quoting comes last, over the finished list, so the words above are plain values and none is
    // quoted twice.
    QStringList shown;
    for (const QString& w : words)
        shown << ShellWord(w);
    return shown.join(QLatin1Char(' '));
}

namespace {

// What the user does about a backup that failed for `trouble` at `file`: the command to run or
// the setting to change, in this state and for this user; empty where nothing he can do helps
// (the engine or the disk failed: the reason says what).
QString backupWayOn(db::Connection& c, db::BackupTrouble trouble, const QString& file) {
    const QFileInfo target(file);
    // The order of the cases matters. On PostgreSQL, folder and file trouble end in the first one,
    // so the mkdir advice is for the other engine only, while OtherDatabase reaches the mv advice
    // on both.
    const bool shared = c.engine() == db::Engine::PostgreSQL;
    if (shared && (trouble == db::BackupTrouble::Folder || trouble == db::BackupTrouble::File))
        return QStringLiteral(
                   "Every workstation of a shared server writes its backups to a folder of its "
                   "own. Give this workstation its own (%1) by running on it, as its user:\n%2\n"
                   "then back up again.")
            .arg(QDir::toNativeSeparators(login::defaultBackupFolder()),
                 WorkstationEntryCommand(c.settings()));
    // Only a missing folder gets this advice; when the folder exists, folder trouble falls through
    // to the empty result.
    if (trouble == db::BackupTrouble::Folder && !target.absoluteDir().exists())
        return QStringLiteral("Make the folder again, then back up again:\nmkdir -p -m 700 %1")
            .arg(ShellWord(target.absolutePath()));
    // Only the last suffix is split off, so /b/Main.BAK is moved to /b/Main-other.BAK and a.b.BAK
    // to a.b-other.BAK.
    if (trouble == db::BackupTrouble::File || trouble == db::BackupTrouble::OtherDatabase)
        return QStringLiteral("Move it aside, so that the next backup writes a new file:\nmv %1 %2")
            .arg(ShellWord(target.absoluteFilePath()),
                 ShellWord(target.dir().filePath(target.completeBaseName() +
                                                 QStringLiteral("-other.") + target.suffix())));
    if (trouble == db::BackupTrouble::Device) {
        QStringList devices;
        // A database error here costs only the hint or part of it: devices gathered before it are
        // still offered, and the caller shows the backup's own reason in either case. The file
        // name test ignores case, so the device Main with the file main.bak is listed.
        try {
            db::RecordSet rs = c.query(QStringLiteral(
                "SELECT DeviceName FROM sys_BackupDevices WHERE PhysicalPath IS NOT NULL AND "
                "PhysicalPath <> '' ORDER BY DeviceName"));
            // Only a device that names a file of its own takes a backup.
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                if (const QString device = rs.text(QStringLiteral("DeviceName"));
                    !db::backupDevicePath(c, device).isEmpty() &&
                    QFileInfo(db::backupDevicePath(c, device))
                            .fileName()
                            .compare(device.trimmed() + QStringLiteral(".BAK"),
                                     Qt::CaseInsensitive) == 0)
                    devices << device;
        } catch (const db::DbError&) {
        }
        // With no usable device there is no name to suggest, so no advice is given.
        if (devices.isEmpty())
            return {};
        const QString devicesText = devices.join(QStringLiteral(", "));
        // The settings window's own menu item decides who may change them.
        return GetFormRights(QStringLiteral("mnuUtilApplications"),
                             login::LoginManager::instance().UserCode())
                       .contains(QLatin1String("EDIT"), Qt::CaseInsensitive)
                   ? QStringLiteral("Set \"Backup File Name\" in Utilities > Application "
                                    "Configuration > System Configuration to one of this "
                                    "database's devices: %1.")
                         .arg(devicesText)
                   : QStringLiteral("Ask a user with the right to edit Utilities > Application "
                                    "Configuration to set \"Backup File Name\" in its System "
                                    "Configuration to one of this database's devices: %1.")
                         .arg(devicesText);
    }
    return {};
}

} // namespace

bool BackUpDatabase(const QString& databaseName) {
    QString reason;
    QString file;
    // Failed is the starting value because backupWayOn() has no advice for it: the refusals below
    // that never reach the backup show their reason alone.
    db::BackupTrouble trouble = db::BackupTrouble::Failed;
    QString wayOn;
    db::Connection* c = db::gConnection;
    try {
        // The name is compared exactly, including case, and a mismatch is refused before anything
        // is written.
        if (!c || !c->isOpen())
            reason = QStringLiteral("The database connection is not open.");
        else if (databaseName != c->settings().database)
            reason = QStringLiteral("The database %1 is not the open database.").arg(databaseName);
        else
            reason = db::backupToDevice(*c, gBackUpAlias, &file, &trouble);
        // Advice needs an open connection, since the device case runs a query and the PostgreSQL
        // one reads the settings.
        if (!reason.isEmpty() && c && c->isOpen())
            wayOn = backupWayOn(*c, trouble, file);
    } catch (const db::DbError& e) {
        // A thrown error leaves wayOn empty, so the message carries the database's text without
        // advice.
        reason = e.message();
    }
    if (!reason.isEmpty()) {
        ui::msgCritical(QStringLiteral("Backup of Accounts Data Base Failed: ") + reason +
                        (wayOn.isEmpty() ? QString() : QStringLiteral("\n") + wayOn));
        // The user has already been told by now, so a caller needs only the result.
        return false;
    }
    // Which file now holds the backup: the one to copy away, or to pick when restoring.
    ui::msgInformation(
        QStringLiteral("Backup of Accounts Data Base Completed Successfully") +
        (file.isEmpty() ? QString() : QStringLiteral("\nThe backup is the file %1.").arg(file)));
    return true;
}
