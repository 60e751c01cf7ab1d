#include "shell/BackUp.h"

#include "frame/Settings.h"
#include "platform/db/Backup.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/MessageBox.h"

#include <QFileInfo>

QString DefaultDatabaseName() {
    return db::gConnection ? db::gConnection->settings().database : QString();
}

QString BackupDevicePath(const QString& deviceName) {
    if (!db::gConnection)
        return {};
    const QVariant path = db::gConnection->scalar(
        QStringLiteral("SELECT PhysicalPath FROM sys_BackupDevices WHERE DeviceName = ?"),
        {deviceName});
    return path.toString().trimmed();
}

namespace {

// The reason a backup cannot be taken or failed; empty when it was taken.
QString runBackup(const QString& databaseName) {
    db::Connection* c = db::gConnection;
    if (!c || !c->isOpen())
        return QStringLiteral("The database connection is not open.");
    if (databaseName != c->settings().database)
        return QStringLiteral("The database %1 is not the open database.").arg(databaseName);
    const QString path = BackupDevicePath(gBackUpAlias);
    if (path.isEmpty())
        return QStringLiteral("The backup device \"%1\" is not defined.").arg(gBackUpAlias);
    // The path is a row of the database, which every workstation's exit backup writes to: it
    // must name the device's own file, and the file there must be a backup of this database
    // (backupDatabase refuses anything else there).
    const QString expected = gBackUpAlias.trimmed() + QStringLiteral(".BAK");
    if (QFileInfo(path).fileName().compare(expected, Qt::CaseInsensitive) != 0)
        return QStringLiteral("The backup device \"%1\" names the file %2, not a file %3: no "
                              "backup is written "
                              "there.")
            .arg(gBackUpAlias, path, expected);

    const int previousTimeout = c->commandTimeout();
    c->setCommandTimeout(0);
    QString error;
    const bool ok = db::backupDatabase(*c, path, &error);
    c->setCommandTimeout(previousTimeout);
    return ok ? QString() : (error.isEmpty() ? QStringLiteral("Unknown error.") : error);
}

} // namespace

bool BackUpDatabase(const QString& databaseName) {
    QString reason;
    try {
        reason = runBackup(databaseName);
    } catch (const db::DbError& e) {
        reason = e.message();
    }
    if (!reason.isEmpty()) {
        ui::msgCritical(QStringLiteral("Backup of Accounts Data Base Failed: ") + reason);
        return false;
    }
    ui::msgInformation(QStringLiteral("Backup of Accounts Data Base Completed Successfully"));
    return true;
}
