// The schema's steps: numbered one after another, each run inside the one transaction that
// records the version, so that a step failing midway leaves the database as it was.
#include "TestDatabase.h"

#include "platform/db/Backup.h"

#include "platform/db/RecordSet.h"
#include "platform/db/SchemaForward.h"
#include "platform/db/SchemaLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

using ::testing::HasSubstr;

void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(text);
}

// A copy of the delivered files' folder with the steps named `names` in place of the delivered
// ones (each given `text`, or, for a name already delivered, the delivered step's own).
void copyDeliveredWithSteps(const QString& dir, const QStringList& names,
                            const QByteArray& text = "SELECT 1;\n") {
    const QString delivered = testsupport::databaseDir();
    for (const char* sub : {"schema", "seed"}) {
        QDir().mkpath(dir + QLatin1Char('/') + QLatin1String(sub));
        const QDir from(delivered + QLatin1Char('/') + QLatin1String(sub));
        for (const QString& name : from.entryList({QStringLiteral("*.sql")}, QDir::Files))
            ASSERT_TRUE(
                QFile::copy(from.filePath(name),
                            dir + QLatin1Char('/') + QLatin1String(sub) + QLatin1Char('/') + name));
    }
    QDir().mkpath(dir + QStringLiteral("/steps"));
    for (const QString& name : names) {
        const QString own = delivered + QStringLiteral("/steps/") + name;
        if (QFile::exists(own))
            ASSERT_TRUE(QFile::copy(own, dir + QStringLiteral("/steps/") + name));
        else
            writeFile(dir + QStringLiteral("/steps/") + name, text);
    }
}

TEST(SchemaSteps, AreNumberedOneAfterAnother) {
    struct Case {
        QStringList names;
        int version; // -1: refused
        const char* refusal;
    };
    const Case cases[] = {
        {{}, 0, ""},
        {{"001_first.sql", "002_second.sql"}, 2, ""},
        {{"001_first.sql", "003_third.sql"}, -1, "The schema step 003_third.sql is out of place"},
        // two branches that each added the next step
        {{"001_first.sql", "002_mine.sql", "002_yours.sql"}, -1, "002_yours.sql"},
        {{"1_first.sql", "second.sql"}, -1, "second.sql"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.join(QLatin1Char(' ')).toStdString());
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath(QStringLiteral("steps")));
        for (const QString& name : c.names)
            writeFile(dir.filePath(QStringLiteral("steps/") + name), "SELECT 1;\n");
        if (c.version >= 0) {
            EXPECT_EQ(db::SchemaLoader::deliveredVersion(dir.path()), c.version);
            continue;
        }
        try {
            db::SchemaLoader::deliveredVersion(dir.path());
            ADD_FAILURE() << "numbering accepted";
        } catch (const db::DbError& e) {
            EXPECT_THAT(e.message().toStdString(), HasSubstr(c.refusal));
        }
    }
}

class SchemaStepsTest : public testsupport::DatabaseTest {};

// The delivered database and a next step whose second statement fails: the first statement's
// table is not left behind, the version stays, and the refusal names the step and both versions.
TEST_F(SchemaStepsTest, AStepFailingMidwayLeavesTheDatabaseAsItWas) {
    const int version = db::SchemaLoader::deliveredVersion(testsupport::databaseDir());
    QStringList names = QDir(testsupport::databaseDir() + QStringLiteral("/steps"))
                            .entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    const QString next = QStringLiteral("%1_failing.sql").arg(version + 1, 3, 10, QLatin1Char('0'));
    names << next;
    QTemporaryDir dir;
    copyDeliveredWithSteps(dir.path(), names,
                           "CREATE TABLE zz_Marker (Id INTEGER);\n"
                           "INSERT INTO zz_NoSuchTable (Id) VALUES (1);\n");
    const QString device = settingsDir_.filePath(QStringLiteral("Hospitalbk.BAK"));
    const QString backup = db::versionBackupPath(device, version);
    // The backup devices are the schema's owner's to write.
    owner().execute(QStringLiteral("INSERT INTO sys_BackupDevices (DeviceName, PhysicalPath) "
                                   "VALUES ('Hospitalbk', ?)"),
                    {device});
    writeSettings(QStringLiteral("UPDATE gen_AppConfig SET BackUpAlias = 'Hospitalbk'"));

    // The steps run as the schema's owner, as the wizard runs them on PostgreSQL.
    const db::SchemaForward r = db::bringSchemaForward(owner(), dir.path());
    EXPECT_THAT(r.refusal.toStdString(),
                HasSubstr(QStringLiteral("could not be brought forward from schema version %1 to "
                                         "version %2 and was left as it was (its backup is %3): %4")
                              .arg(version)
                              .arg(version + 1)
                              .arg(backup, next)
                              .toStdString()));
    EXPECT_EQ(db::storedSchemaVersion(conn()), version);
    EXPECT_THROW(conn().query(QStringLiteral("SELECT Id FROM zz_Marker")), db::DbError);
    EXPECT_TRUE(QFile::exists(backup));
}

// The delivered files come from the one folder the build decided, never from a folder found
// beside or above the program: a database/ planted where the program looked once is not read.
// A folder or file of them that another user may write is refused, naming it, before anything is
// built or run from it.
TEST_F(SchemaStepsTest, TheDeliveredFilesComeFromTheirOneFolderWhichOnlyTheirOwnerWrites) {
    EXPECT_EQ(db::SchemaLoader::defaultDatabaseDir(), QStringLiteral(MEDIVANE_DATABASE_DIR));
    const int version = db::SchemaLoader::deliveredVersion(db::SchemaLoader::defaultDatabaseDir());
    const QString planted = QCoreApplication::applicationDirPath() + QStringLiteral("/database");
    ASSERT_FALSE(QFileInfo::exists(planted));
    const auto unplant = qScopeGuard([&] { QDir(planted).removeRecursively(); });
    copyDeliveredWithSteps(planted,
                           QDir(testsupport::databaseDir() + QStringLiteral("/steps"))
                               .entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name));
    writeFile(planted +
                  QStringLiteral("/steps/%1_planted.sql").arg(version + 1, 3, 10, QLatin1Char('0')),
              "CREATE TABLE zz_Planted (Id INTEGER);\n");
    EXPECT_EQ(db::SchemaLoader::deliveredVersion(db::SchemaLoader::defaultDatabaseDir()), version);
    EXPECT_EQ(db::bringSchemaForward(owner(), db::SchemaLoader::defaultDatabaseDir()).refusal,
              QString());
    EXPECT_THROW(conn().query(QStringLiteral("SELECT Id FROM zz_Planted")), db::DbError);

    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("database"));
    copyDeliveredWithSteps(copy, {});
    EXPECT_EQ(db::SchemaLoader::databaseDirProblem(copy), QString());
    const QString schema = copy + QStringLiteral("/schema/01_frame.sql");
    struct Case {
        QString path;
        QFile::Permissions permissions;
        QString says;
        bool otherGroup = false; // its group made one that is not the owner's own
    };
    const QFile::Permissions file = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    const QFile::Permissions folder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // A clone made under umask 002 with user private groups: the folders and files may be
    // written by their group, the owner's own private group (named as the owner, no one else in
    // it), which is the owner alone. Where this user's group is such a group, that is accepted.
    const passwd* me = ::getpwuid(::geteuid());
    const ::group* mine = me ? ::getgrgid(me->pw_gid) : nullptr;
    if (mine && QLatin1String(mine->gr_name) == QLatin1String(me->pw_name) &&
        (!mine->gr_mem || !mine->gr_mem[0])) {
        const QStringList all{copy, copy + QStringLiteral("/schema"), schema};
        for (const QString& path : all) {
            ASSERT_EQ(
                ::chown(QFile::encodeName(path).constData(), static_cast<uid_t>(-1), me->pw_gid),
                0);
            ASSERT_TRUE(QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteGroup |
                                                        QFile::ReadGroup));
        }
        EXPECT_EQ(db::SchemaLoader::databaseDirProblem(copy), QString());
        for (const QString& path : all)
            QFile::setPermissions(path, QFile::permissions(path) & ~QFile::WriteGroup);
    }
    // Any other group that may write them is other users. As root the file is given to
    // "nogroup"; another user gives it to a group of his that is not his own, where he has one.
    gid_t other = static_cast<gid_t>(-1);
    if (::geteuid() == 0) {
        if (const ::group* g = ::getgrnam("nogroup"))
            other = g->gr_gid;
    } else {
        gid_t groups[64];
        const int n = ::getgroups(64, groups);
        for (int i = 0; i < n; ++i)
            if (me && groups[i] != me->pw_gid)
                other = groups[i];
    }
    const Case cases[] = {
        {schema, file | QFile::WriteGroup,
         schema + QStringLiteral(" can be written by other users"), true},
        {copy + QStringLiteral("/steps"), folder | QFile::WriteOther | QFile::ExeOther,
         copy + QStringLiteral("/steps can be written by other users")},
        {copy, folder | QFile::WriteGroup | QFile::ExeGroup,
         copy + QStringLiteral(" can be written by other users"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says.toStdString());
        if (c.otherGroup) {
            if (other == static_cast<gid_t>(-1))
                continue; // no group of another kind to give it to
            ASSERT_EQ(::chown(QFile::encodeName(c.path).constData(), static_cast<uid_t>(-1), other),
                      0);
        }
        const QFile::Permissions before = QFile::permissions(c.path);
        ASSERT_TRUE(QFile::setPermissions(c.path, c.permissions));
        EXPECT_EQ(db::SchemaLoader::databaseDirProblem(copy),
                  QStringLiteral("The delivered database files are not used: %1.").arg(c.says));
        EXPECT_THAT(db::bringSchemaForward(owner(), copy).refusal.toStdString(),
                    HasSubstr(c.says.toStdString()));
        EXPECT_THROW(db::SchemaLoader::deliveredVersion(copy), db::DbError);
        QFile::setPermissions(c.path, before);
    }
    // A link in place of a file may lead anywhere.
    ASSERT_TRUE(QFile::remove(schema));
    ASSERT_TRUE(
        QFile::link(testsupport::databaseDir() + QStringLiteral("/schema/01_frame.sql"), schema));
    EXPECT_EQ(db::SchemaLoader::databaseDirProblem(copy),
              QStringLiteral("The delivered database files are not used: %1 is not a plain file.")
                  .arg(schema));
}

} // namespace
