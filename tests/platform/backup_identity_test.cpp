// Whose a backup taken before databases had identities is: this database's own backup of that
// time is its backup still once the database is brought forward and given an identity, so that
// its exit backup replaces it; another database's backup of that time is not. Both engines.
#include "TestDatabase.h"

#include "platform/db/Backup.h"
#include "platform/db/BackupIdentity.h"
#include "platform/db/SchemaForward.h"
#include "platform/db/SchemaLoader.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// The last schema version whose databases hold no identity.
constexpr int kVersionWithoutIdentity = 5;

class BackupIdentityTest : public testsupport::DatabaseTest {
protected:
    // A database of that version, its settings naming the backup device `device` bound to
    // `file`; built and set up as its owner, as the wizard of that version did.
    static std::unique_ptr<db::Connection> olderDatabase(const QString& device,
                                                         const QString& file) {
        auto c = testsupport::openDatabaseOfVersion(kVersionWithoutIdentity);
        c->execute(QStringLiteral("INSERT INTO sys_BackupDevices (DeviceName, DeviceType, "
                                  "PhysicalPath) VALUES (?, 'disk', ?)"),
                   {device, file});
        c->execute(QStringLiteral("UPDATE gen_AppConfig SET BackUpAlias = ?"), {device});
        return c;
    }
    static QByteArray bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir folder_;
};

TEST_F(BackupIdentityTest, ABackupTakenBeforeIdentitiesIsItsOwnDatabasesAlone) {
    ASSERT_TRUE(folder_.isValid());
    const QString ownFile = folder_.filePath(QStringLiteral("Hospitalbk.BAK"));
    const QString otherFile = folder_.filePath(QStringLiteral("Otherbk.BAK"));
    auto own = olderDatabase(QStringLiteral("Hospitalbk"), ownFile);
    auto other = olderDatabase(QStringLiteral("Otherbk"), otherFile);
    ASSERT_EQ(db::databaseIdentity(*own), QString());
    QString error;
    ASSERT_TRUE(db::backupDatabase(*own, ownFile, &error)) << error.toStdString();
    ASSERT_TRUE(db::backupDatabase(*other, otherFile, &error)) << error.toStdString();
    ASSERT_EQ(db::backupFileIdentity(*own, ownFile), QString());
    testsupport::dropDatabase(std::move(other));

    // Brought forward by its owner (on PostgreSQL the wizard), it is given an identity.
    const db::SchemaForward forward = db::bringSchemaForward(*own, testsupport::databaseDir());
    ASSERT_EQ(forward.refusal, QString());
    ASSERT_FALSE(db::databaseIdentity(*own).isEmpty());

    EXPECT_TRUE(db::isBackupOfThisDatabase(*own, ownFile));
    EXPECT_FALSE(db::isBackupOfThisDatabase(*own, otherFile));
    EXPECT_EQ(db::backupTargetProblem(*own, ownFile), QString());
    EXPECT_TRUE(db::backupTargetProblem(*own, otherFile).contains(otherFile));

    // The exit backup, taken as a workstation takes it, replaces the older one of its own.
    const QByteArray before = bytes(ownFile);
    {
        const auto workstation = testsupport::connectAsWorkstation(*own);
        EXPECT_EQ(db::backupToDevice(*workstation, QStringLiteral("Hospitalbk")), QString());
        EXPECT_NE(bytes(ownFile), before);
        EXPECT_EQ(db::backupFileIdentity(*workstation, ownFile), db::databaseIdentity(*own));
    }
    testsupport::dropDatabase(std::move(own));
}

} // namespace
