#include "shell/BackUp.h"

#include "frame/Settings.h"
#include "platform/db/Backup.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"

QString DefaultDatabaseName() {
    return db::gConnection ? db::gConnection->settings().database : QString();
}

QString BackupDevicePath(const QString& deviceName) {
    return db::gConnection ? db::backupDevicePath(*db::gConnection, deviceName) : QString();
}

namespace {

// The reason a backup cannot be taken or failed; empty when it was taken.
QString runBackup(const QString& databaseName) {
    db::Connection* c = db::gConnection;
    if (!c || !c->isOpen())
        return QStringLiteral("The database connection is not open.");
    if (databaseName != c->settings().database)
        return QStringLiteral("The database %1 is not the open database.").arg(databaseName);
    return db::backupToDevice(*c, gBackUpAlias);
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
    // Which file now holds the backup: the one to copy away, or to pick when restoring.
    const QString file = BackupDevicePath(gBackUpAlias);
    ui::msgInformation(
        QStringLiteral("Backup of Accounts Data Base Completed Successfully") +
        (file.isEmpty() ? QString() : QStringLiteral("\nThe backup is the file %1.").arg(file)));
    return true;
}
