// Full backup and restore on both engines; a failed backup never destroys the previous one.
#include "TestDatabase.h"

#include "platform/db/Backup.h"
#include "platform/db/RecordSet.h"
#include "platform/db/SchemaLoader.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class BackupTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        conn().execute(db::SchemaLoader::mapTypeWords(
            QStringLiteral("CREATE TABLE t_Kept (KeptID IDENTITY_KEY, Title CITEXT, Amount AMOUNT)"),
            conn().engine()));
    }
    void add(const QString& title, double amount) {
        conn().execute(QStringLiteral("INSERT INTO t_Kept (Title, Amount) VALUES (?, ?)"),
                       {title, amount});
    }
    QStringList rows() {
        QStringList out;
        auto rs = conn().query(QStringLiteral("SELECT Title, Amount FROM t_Kept ORDER BY KeptID"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1=%2").arg(rs.text("Title")).arg(rs.number("Amount"));
        return out;
    }
    QTemporaryDir folder_;
};

TEST_F(BackupTest, RestoreGivesBackTheRowsOfTheBackup) {
    add(QStringLiteral("O'Neil"), 10.25);
    add(QStringLiteral("second"), 99.9999);
    const QStringList before = rows();
    const QString file = folder_.filePath(QStringLiteral("Hospitalbk.BAK"));
    QString error;
    ASSERT_TRUE(db::backupDatabase(conn(), file, &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(file).size() > 0);

    add(QStringLiteral("after the backup"), 1);
    conn().execute(QStringLiteral("DELETE FROM t_Kept WHERE Title = 'second'"));
    ASSERT_NE(rows(), before);

    ASSERT_TRUE(db::restoreDatabase(conn(), file, &error)) << error.toStdString();
    EXPECT_EQ(rows(), before);
    // The restored tables work as before: identities continue, the seed is there.
    add(QStringLiteral("third"), 3);
    EXPECT_EQ(rows().size(), 3);
    // No temporary file is left beside the backup.
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(BackupTest, FailedBackupLeavesThePreviousOneIntact) {
    add(QStringLiteral("one"), 1);
    const QString file = folder_.filePath(QStringLiteral("Hospitalbk.BAK"));
    QString error;
    ASSERT_TRUE(db::backupDatabase(conn(), file, &error)) << error.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray previous = f.readAll();
    f.close();

    // The folder becomes unwritable (as root the permission bits do not stop us, so the
    // target's folder is replaced by a path under a plain file, which no one can write to).
    const QString blocked = folder_.filePath(QStringLiteral("plainfile"));
    QFile plain(blocked);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_FALSE(db::backupDatabase(conn(), blocked + QStringLiteral("/x.BAK"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(db::backupDatabase(conn(), folder_.filePath(QStringLiteral("missing/x.BAK")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("does not exist")));

    // A backup that fails half-way (the engine cannot write the file) keeps the old one too:
    // a directory stands where the temporary file's rename would have to go.
    const QString dirTarget = folder_.filePath(QStringLiteral("adir"));
    ASSERT_TRUE(QDir().mkpath(dirTarget + QStringLiteral("/inner")));
    EXPECT_FALSE(db::backupDatabase(conn(), dirTarget, &error));
    EXPECT_TRUE(QFileInfo(dirTarget).isDir());

    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), previous);
    // Nothing half-written is left lying around.
    for (const QString& name : QDir(folder_.path()).entryList(QDir::Files))
        EXPECT_FALSE(name.endsWith(QStringLiteral(".part"))) << name.toStdString();
}

TEST_F(BackupTest, RestoreRefusesWhatIsNotABackupAndKeepsTheDatabase) {
    add(QStringLiteral("still here"), 5);
    const QString junk = folder_.filePath(QStringLiteral("junk.BAK"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    QString error;
    EXPECT_FALSE(db::restoreDatabase(conn(), junk, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(db::restoreDatabase(conn(), folder_.filePath(QStringLiteral("none.BAK")), &error));
    EXPECT_EQ(rows(), QStringList{QStringLiteral("still here=5")});
}

} // namespace
