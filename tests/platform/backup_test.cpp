// Full backup and restore on both engines; a failed backup never destroys the previous one.
#include "Restored.h"
#include "RoomRows.h"
#include "TestDatabase.h"

#include "platform/db/Backup.h"
#include "platform/db/DumpArchive.h"
#include "platform/db/Progress.h"
#include "platform/db/RecordSet.h"
#include "platform/db/SchemaLoader.h"
#include "platform/db/SqliteIndexAgreement.h"

#include "platform/db/Transaction.h"
#include "platform/login/AccountRights.h"
#include "platform/login/Rights.h"
#include "platform/login/RightsObjects.h"
#include "platform/login/UserAccounts.h"
#include "platform/menu/MenuItems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sqlite3.h>
#include <sys/resource.h>

namespace {

// The rows a test keeps and compares are rooms: a delivered table, since a backup holds the
// delivered schema and nothing else.
class BackupTest : public testsupport::DatabaseTest {
protected:
    void add(const QString& title, double amount) { testsupport::addRoom(conn(), title, amount); }
    QStringList rows() { return testsupport::roomRows(conn()); }
    // A good backup of the database as it stands, its path.
    QString goodBackup() {
        const QString file = folder_.filePath(QStringLiteral("good.BAK"));
        QString error;
        EXPECT_TRUE(db::backupDatabase(conn(), file, &error)) << error.toStdString();
        return file;
    }
    QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    int tableCount() {
        return conn().engine() == db::Engine::SQLite
                   ? conn()
                         .scalar(QStringLiteral(
                             "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"))
                         .toInt()
                   : conn()
                         .scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables "
                                                "WHERE table_schema = current_schema()"))
                         .toInt();
    }
    bool lite() { return conn().engine() == db::Engine::SQLite; }
    QStringList leftovers() {
        QStringList out;
        for (const QString& name : QDir(folder_.path()).entryList(QDir::Files))
            if (name.contains(QStringLiteral(".part")))
                out << name;
        return out;
    }
    QTemporaryDir folder_;
};

TEST_F(BackupTest, RestoreGivesBackTheRowsOfTheBackup) {
    add(QStringLiteral("O'Neil"), 10.25);
    add(QStringLiteral("second"), 99.9999);
    // The newest row deleted before the backup: its key is not given again after the restore.
    add(QStringLiteral("deleted"), 1);
    const qint64 deleted =
        conn().scalar(QStringLiteral("SELECT MAX(RoomID) FROM gen_RoomInfo")).toLongLong();
    conn().execute(QStringLiteral("DELETE FROM gen_RoomInfo WHERE RoomID = ?"), {deleted});
    const QStringList before = rows();
    const QString file = folder_.filePath(QStringLiteral("Hospitalbk.BAK"));
    QString error;
    ASSERT_TRUE(db::backupDatabase(conn(), file, &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(file).size() > 0);

    add(QStringLiteral("after the backup"), 1);
    conn().execute(QStringLiteral("DELETE FROM gen_RoomInfo WHERE RoomTitle = 'second'"));
    ASSERT_NE(rows(), before);

    ASSERT_TRUE(testsupport::restored(testsupport::restoreAsOwner(conn(), file)));
    EXPECT_EQ(rows(), before);
    // The restored tables come measured, so that what follows is planned on their sizes.
    const QString unmeasured =
        lite()
            ? QStringLiteral("SELECT 1 - COUNT(*) FROM sqlite_master WHERE name = 'sqlite_stat1'")
            : QStringLiteral("SELECT COUNT(*) FROM pg_class c JOIN pg_namespace n ON n.oid = "
                             "c.relnamespace WHERE n.nspname = current_schema() AND c.relkind = "
                             "'r' AND c.reltuples < 0");
    EXPECT_EQ(conn().scalar(unmeasured).toInt(), 0);
    // The restored tables work as before: identities continue, the seed is there.
    add(QStringLiteral("third"), 3);
    EXPECT_EQ(rows().size(), 3);
    EXPECT_GT(conn().scalar(QStringLiteral("SELECT MAX(RoomID) FROM gen_RoomInfo")).toLongLong(),
              deleted);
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
    EXPECT_FALSE(
        db::backupDatabase(conn(), folder_.filePath(QStringLiteral("missing/x.BAK")), &error));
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
    const db::RestoreOutcome outcome = testsupport::restoreAsOwner(conn(), junk);
    EXPECT_FALSE(outcome.done());
    const QString& error = outcome.words;
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(
        testsupport::restoreAsOwner(conn(), folder_.filePath(QStringLiteral("none.BAK"))).done());
    EXPECT_EQ(rows(), QStringList{QStringLiteral("still here=5")});
}

} // namespace

namespace {

// A damaged backup is refused before the live database is touched, and the message says why.
TEST_F(BackupTest, RestoreRefusesADamagedBackupAndKeepsTheDatabase) {
    add(QStringLiteral("kept"), 5);
    const QByteArray good = read(goodBackup());
    ASSERT_GT(good.size(), 4096);
    add(QStringLiteral("after the backup"), 6);
    const QStringList before = rows();
    const int tables = tableCount();

    // A database of this engine that is sound but holds none of the delivered tables.
    QByteArray foreign;
    if (conn().engine() == db::Engine::SQLite) {
        const QString path = folder_.filePath(QStringLiteral("foreign.db"));
        {
            db::Connection other;
            db::ConnectionSettings s;
            s.database = path;
            ASSERT_TRUE(other.open(s));
            other.execute(QStringLiteral("CREATE TABLE Something (x INTEGER)"));
        }
        foreign = read(path);
    }
    // A sound database of this engine with no table at all (a page written, so it is no empty
    // file).
    QByteArray noTables;
    {
        std::unique_ptr<db::Connection> empty = testsupport::openEmptyDatabase();
        if (empty->engine() == db::Engine::SQLite)
            empty->execute(QStringLiteral("PRAGMA user_version = 1"));
        const QString path = folder_.filePath(QStringLiteral("notables.BAK"));
        QString error;
        ASSERT_TRUE(db::backupDatabase(*empty, path, &error)) << error.toStdString();
        noTables = read(path);
        testsupport::dropDatabase(std::move(empty));
    }
    QByteArray damaged = good;
    QRandomGenerator random(20);
    const int middle = good.size() / 2;
    for (int i = 0; i < qMin(4096, good.size() / 4); ++i)
        damaged[middle + i] = static_cast<char>(random.bounded(256));
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;       // SQLite's reason in the message
        bool everyEngine = false; // PostgreSQL's reason too
    };
    const Case cases[] = {
        {"empty", QByteArray(), "it is empty"},
        {"truncated", good.left(good.size() / 2), "it is damaged"},
        {"damaged page", damaged, "it is damaged"},
        {"plain text", QByteArray(4096, 'x'), "not a database"},
        {"foreign", foreign, "it lacks the tables"},
        {"no tables", noTables, "it holds no tables", true},
    };
    for (const Case& c : cases) {
        if (QByteArray(c.name) == "foreign" && foreign.isEmpty())
            continue;
        SCOPED_TRACE(c.name);
        const QString file = folder_.filePath(QStringLiteral("bad.BAK"));
        write(file, c.bytes);
        const db::RestoreOutcome outcome = testsupport::restoreAsOwner(conn(), file);
        EXPECT_FALSE(outcome.done());
        const QString& error = outcome.words;
        EXPECT_TRUE(error.contains(file)) << error.toStdString();
        if (conn().engine() == db::Engine::SQLite || c.everyEngine) {
            EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        }
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(tableCount(), tables);
        // The backup itself is never changed by the attempt.
        EXPECT_EQ(read(file), c.bytes);
    }
    if (conn().engine() == db::Engine::SQLite) {
        EXPECT_EQ(conn().scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
                  QStringLiteral("ok"));
    }
}

// Another workstation's open transaction: the restore gives up within the time-out, says so and
// leaves the live database as it was.
// A restore check that fails fails the restore, in words. On SQLite the checks judge the working
// database before it replaces the live one, which then stays as it was; on PostgreSQL the restored
// database, and the words say the backup is in place. A backup of another database comes back
// measured with the statistics it holds.
TEST_F(BackupTest, ARestoreCheckThatFailsIsToldAndOnSQLiteLeavesTheDatabaseAsItWas) {
    static bool failing = false;
    db::registerRestoreCheck(QStringLiteral("a check that fails"), [](db::Connection&) {
        if (failing)
            throw db::DbError(QStringLiteral("the check's own words"), QString());
        return QStringList();
    });
    add(QStringLiteral("in the backup"), 1);
    const QString file = goodBackup();
    add(QStringLiteral("live"), 2);
    failing = true;
    const db::RestoreOutcome outcome = testsupport::restoreAsOwner(conn(), file);
    failing = false;
    EXPECT_FALSE(outcome.done());
    EXPECT_FALSE(outcome.refused());
    if (lite()) {
        EXPECT_EQ(outcome.words, QStringLiteral("The backup file %1 cannot be restored: checking "
                                                "the database it gives failed (the check's own "
                                                "words).")
                                     .arg(file));
        EXPECT_EQ(rows(),
                  (QStringList{QStringLiteral("in the backup=1"), QStringLiteral("live=2")}));
    } else {
        EXPECT_EQ(outcome.words, QStringLiteral("The backup file %1 was restored, but checking the "
                                                "restored database failed: the check's own words")
                                     .arg(file));
        EXPECT_EQ(rows(), QStringList{QStringLiteral("in the backup=1")});
    }
    if (!lite())
        return;
    // The same file as another database's: its rows rebuilt around, its statistics taken rather
    // than measured again (one of them marked to tell).
    conn().execute(QStringLiteral("ANALYZE"));
    const QString marked =
        QStringLiteral("SELECT COUNT(*) FROM sqlite_stat1 WHERE tbl = 'gen_RoomInfo' AND stat = "
                       "'7777'");
    ASSERT_EQ(conn().execute(QStringLiteral("UPDATE sqlite_stat1 SET stat = '7777' WHERE tbl = "
                                            "'gen_RoomInfo'")),
              1);
    const QString measured = goodBackup();
    conn().execute(QStringLiteral("UPDATE gen_AppConfig SET DatabaseIdentity = 'another'"));
    conn().execute(QStringLiteral("DELETE FROM sqlite_stat1"));
    ASSERT_TRUE(testsupport::restored(testsupport::restoreAsOwner(conn(), measured)));
    EXPECT_EQ(count(marked), 1);
}

TEST_F(BackupTest, RestoreWhileAnotherWorkstationWritesEndsWithinTheTimeOut) {
    add(QStringLiteral("backed up"), 1);
    const QString file = goodBackup();
    add(QStringLiteral("live"), 2);
    const QStringList before = rows();

    db::Connection other;
    ASSERT_TRUE(other.open(conn().settings()));
    auto tx = std::make_unique<db::Transaction>(other);
    other.execute(
        QStringLiteral("INSERT INTO gen_RoomInfo (RoomTitle, DefaultRate) VALUES ('other', 3)"));

    // Given up while the other transaction is still open: the busy text says why.
    conn().setCommandTimeout(1);
    const db::RestoreOutcome outcome = testsupport::restoreAsOwner(conn(), file);
    EXPECT_FALSE(outcome.done());
    const QString& error = outcome.words;
    EXPECT_EQ(error, db::restoreBusyText());
    tx->commit();
    tx.reset();
    EXPECT_EQ(rows(), before + QStringList{QStringLiteral("other=3")});

    // Once the other workstation is done, the same backup restores.
    other.close();
    ASSERT_TRUE(testsupport::restored(testsupport::restoreAsOwner(conn(), file)));
    EXPECT_EQ(rows(), QStringList{QStringLiteral("backed up=1")});
}

// On SQLite the restored file takes the live one's place whole when this workstation alone has it
// open, and is copied into it under another workstation that has it open: either way the live
// connection goes on in the write-ahead log mode with its own time-out, every workstation reads
// the restored rows, and no working file is left beside the database.
TEST_F(BackupTest, ARestoreAloneOrBesideAnotherWorkstationLeavesOneSoundDatabase) {
    if (!lite())
        GTEST_SKIP() << "SQLite puts a restored file in place";
    add(QStringLiteral("backed up"), 1);
    const QString file = goodBackup();
    const QFileInfo live(conn().settings().database);
    conn().setCommandTimeout(7);
    for (const bool beside : {false, true}) {
        SCOPED_TRACE(beside ? "beside another workstation" : "alone");
        add(QStringLiteral("live"), 2);
        db::Connection other;
        if (beside) {
            ASSERT_TRUE(other.open(conn().settings()));
            EXPECT_EQ(other.scalar(QStringLiteral("SELECT COUNT(*) FROM gen_RoomInfo")).toInt(), 2);
        }
        ASSERT_TRUE(testsupport::restored(testsupport::restoreAsOwner(conn(), file)));
        EXPECT_EQ(rows(), QStringList{QStringLiteral("backed up=1")});
        if (beside) {
            EXPECT_EQ(other.scalar(QStringLiteral("SELECT COUNT(*) FROM gen_RoomInfo")).toInt(), 1);
        }
        EXPECT_EQ(conn().scalar(QStringLiteral("PRAGMA journal_mode")).toString(),
                  QStringLiteral("wal"));
        EXPECT_EQ(conn().commandTimeout(), 7);
        EXPECT_EQ(QDir(live.absolutePath())
                      .entryList({QStringLiteral(".*restore*")}, QDir::Files | QDir::Hidden)
                      .size(),
                  0);
        add(QStringLiteral("after"), 3);
        EXPECT_EQ(rows().size(), 2);
        conn().execute(QStringLiteral("DELETE FROM gen_RoomInfo WHERE RoomTitle = 'after'"));
    }
}

// A backup stopped by the file-size limit says why and leaves no part file behind.
TEST_F(BackupTest, BackupStoppedByAFileSizeLimitLeavesNothingBehind) {
    for (int i = 0; i < 50; ++i)
        add(QStringLiteral("row %1 ").arg(i).repeated(20), i);
    const QString file = folder_.filePath(QStringLiteral("Hospitalbk.BAK"));
    // Writing past the limit then fails with "File too large" instead of stopping the program
    // (pg_dump inherits both the limit and the ignored signal).
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    small.rlim_cur = 8192;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool ok = db::backupDatabase(conn(), file, &error);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.isEmpty());
    if (conn().engine() == db::Engine::PostgreSQL) {
        EXPECT_TRUE(error.startsWith(QStringLiteral("pg_dump failed: "))) << error.toStdString();
        // In the words of the workstation's language, as pg_dump writes them.
        EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
            << error.toStdString();
    }
    EXPECT_EQ(leftovers(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(file));
}

} // namespace

namespace {

// A backup of a database that holds what the delivered schema does not (an object added, one
// defined otherwise, one taken away) is refused before anything of it runs, and the refusal names
// what it holds; the live database stays as it was. A backup the program made of the delivered
// database restores (RestoreGivesBackTheRowsOfTheBackup).
TEST_F(BackupTest, RestoreRefusesABackupWhoseSchemaIsNotTheDeliveredOne) {
    add(QStringLiteral("kept"), 1);
    const QString delivered = goodBackup();
    struct Case {
        const char* name;
        const char* change; // made before the backup
        const char* undo;   // made after it: the live database as delivered again
        const char* says;   // in the refusal
        const char* gone;   // a count of what the change made: 0 in the live database afterwards
    };
    const bool lite = conn().engine() == db::Engine::SQLite;
    const std::vector<Case> cases =
        lite ? std::vector<Case>{
                   {"added trigger", "CREATE TRIGGER evil_tr AFTER INSERT ON gen_RoomInfo BEGIN DELETE FROM Employees; END",
                    "DROP TRIGGER evil_tr", "it holds the trigger evil_tr, which this program's database does not have",
                    "SELECT COUNT(*) FROM sqlite_master WHERE name = 'evil_tr'"},
                   {"added view", "CREATE VIEW evil_v AS SELECT * FROM Employees", "DROP VIEW evil_v",
                    "it holds the view evil_v", "SELECT COUNT(*) FROM sqlite_master WHERE name = 'evil_v'"},
                   {"dropped index", "DROP INDEX ix_Groups_Type", "CREATE INDEX ix_Groups_Type ON Groups (Type, GID)",
                    "it lacks the index ix_groups_type",
                    "SELECT COUNT(*) - 1 FROM sqlite_master WHERE name = 'ix_Groups_Type'"},
                   {"delivered trigger redefined",
                    "DROP TRIGGER tr_Voucher_TotalsAdd;;CREATE TRIGGER tr_Voucher_TotalsAdd AFTER INSERT ON Voucher "
                    "BEGIN DELETE FROM Employees; END",
                    nullptr, "it holds the trigger tr_voucher_totalsadd defined otherwise",
                    "SELECT COUNT(*) FROM sqlite_master WHERE name = 'tr_Voucher_TotalsAdd' AND sql LIKE '%DELETE FROM Employees%'"},
                   {"extra column", "ALTER TABLE gen_RoomInfo ADD COLUMN Evil TEXT", nullptr,
                    "it holds the table gen_roominfo defined otherwise",
                    "SELECT COUNT(*) FROM pragma_table_info('gen_RoomInfo') WHERE name = 'Evil'"},
                   {"extra table", "CREATE TABLE evil_marker (x INTEGER)", "DROP TABLE evil_marker",
                    "it holds the table evil_marker, which this program's database does not have",
                    "SELECT COUNT(*) FROM sqlite_master WHERE name = 'evil_marker'"},
               }
             : std::vector<Case>{
                   {"added function",
                    "CREATE FUNCTION evil_copy() RETURNS integer LANGUAGE sql AS 'SELECT 1'", "DROP FUNCTION evil_copy()",
                    "it holds the function evil_copy(), which this program's database does not have",
                    "SELECT COUNT(*) FROM pg_proc WHERE proname = 'evil_copy'"},
                   {"added constraint",
                    "ALTER TABLE gen_RoomInfo ADD CONSTRAINT evil_check CHECK (length(RoomTitle) < 100)",
                    "ALTER TABLE gen_RoomInfo DROP CONSTRAINT evil_check",
                    "it holds the table gen_roominfo defined otherwise than this program's database defines it: "
                    "\"CONSTRAINT evil_check CHECK",
                    "SELECT COUNT(*) FROM pg_constraint WHERE conname = 'evil_check'"},
                   {"added trigger",
                    "CREATE TRIGGER evil_tr AFTER INSERT ON gen_RoomInfo FOR EACH STATEMENT EXECUTE FUNCTION "
                    "LedgerTotals_Fold()",
                    "DROP TRIGGER evil_tr ON gen_RoomInfo", "it holds the trigger evil_tr on gen_roominfo",
                    "SELECT COUNT(*) FROM pg_trigger WHERE tgname = 'evil_tr'"},
                   {"delivered trigger redefined",
                    "DROP TRIGGER tr_Voucher_TotalsAdd ON Voucher;;CREATE TRIGGER tr_Voucher_TotalsAdd AFTER "
                    "INSERT ON Voucher FOR EACH ROW EXECUTE FUNCTION LedgerTotals_OfNewLines()",
                    "DROP TRIGGER tr_Voucher_TotalsAdd ON Voucher;;CREATE TRIGGER tr_Voucher_TotalsAdd AFTER "
                    "INSERT ON Voucher FOR EACH ROW EXECUTE FUNCTION LedgerTotals_OfNewVoucher()",
                    "it holds the trigger tr_voucher_totalsadd on voucher defined otherwise",
                    "SELECT COUNT(*) FROM pg_trigger WHERE tgname = 'tr_voucher_totalsadd' AND "
                    "tgfoid = CAST('LedgerTotals_OfNewLines' AS regproc)"},
                   {"extra column", "ALTER TABLE gen_RoomInfo ADD COLUMN Evil TEXT",
                    "ALTER TABLE gen_RoomInfo DROP COLUMN Evil", "it holds the table gen_roominfo defined otherwise",
                    "SELECT COUNT(*) FROM information_schema.columns WHERE table_name = 'gen_roominfo' AND "
                    "column_name = 'evil'"},
                   {"extra table", "CREATE TABLE evil_marker (x INTEGER)", "DROP TABLE evil_marker",
                    "it holds the table evil_marker, which this program's database does not have",
                    "SELECT COUNT(*) FROM pg_class WHERE relname = 'evil_marker'"},
               };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The schema is changed as its owner: the workstations' role may not.
        for (const QString& statement : QString::fromLatin1(c.change).split(QStringLiteral(";;")))
            owner().execute(statement);
        const QString file = folder_.filePath(QStringLiteral("changed.BAK"));
        QFile::remove(file);
        QString error;
        ASSERT_TRUE(db::backupDatabase(conn(), file, &error)) << error.toStdString();
        // SQLite alters what a change made only by building the database again: the live one is
        // put back from a backup taken before it.
        if (c.undo)
            for (const QString& statement : QString::fromLatin1(c.undo).split(QStringLiteral(";;")))
                owner().execute(statement);
        else
            ASSERT_TRUE(testsupport::restored(testsupport::restoreAsOwner(conn(), delivered)));
        add(QStringLiteral("after the backup of %1").arg(QLatin1String(c.name)), 2);
        const QStringList before = rows();

        const db::RestoreOutcome outcome = testsupport::restoreAsOwner(conn(), file);
        EXPECT_TRUE(outcome.refused());
        error = outcome.words;
        EXPECT_TRUE(
            error.startsWith(QStringLiteral("The backup file %1 cannot be restored: ").arg(file)))
            << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.says))) << error.toStdString();
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(conn().scalar(QLatin1String(c.gone)).toInt(), 0);
    }
}

// A backup is written only where nothing is yet or a backup of this database is: a file of the
// user's, a link and a backup of another database stay as they are, and the failure names the
// path.
TEST_F(BackupTest, BackupIsWrittenOnlyOverABackupOfThisDatabase) {
    add(QStringLiteral("kept"), 1);
    const QString dotfile = folder_.filePath(QStringLiteral("bashrc"));
    write(dotfile, "export PATH=$HOME/bin:$PATH\n");
    const QString link = folder_.filePath(QStringLiteral("link.BAK"));
    ASSERT_TRUE(QFile::link(dotfile, link));
    // A backup of another database of this engine.
    const QString other = folder_.filePath(QStringLiteral("other.BAK"));
    {
        std::unique_ptr<db::Connection> empty = testsupport::openEmptyDatabase();
        empty->execute(QStringLiteral("CREATE TABLE Something (x INTEGER)"));
        QString error;
        ASSERT_TRUE(db::backupDatabase(*empty, other, &error)) << error.toStdString();
        testsupport::dropDatabase(std::move(empty));
    }
    const QByteArray otherBytes = read(other);
    struct Case {
        QString path;
        QByteArray bytes;
    };
    for (const Case& c :
         {Case{dotfile, read(dotfile)}, Case{link, read(dotfile)}, Case{other, otherBytes}}) {
        SCOPED_TRACE(c.path.toStdString());
        QString error;
        EXPECT_FALSE(db::backupDatabase(conn(), c.path, &error));
        EXPECT_TRUE(error.contains(c.path)) << error.toStdString();
        EXPECT_EQ(read(c.path), c.bytes);
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(leftovers(), QStringList());

    // Its own backup, once written, is replaced by the next.
    const QString own = folder_.filePath(QStringLiteral("Hospitalbk.BAK"));
    QString error;
    ASSERT_TRUE(db::backupDatabase(conn(), own, &error)) << error.toStdString();
    add(QStringLiteral("later"), 2);
    ASSERT_TRUE(db::backupDatabase(conn(), own, &error)) << error.toStdString();
    ASSERT_TRUE(testsupport::restored(testsupport::restoreAsOwner(conn(), own)));
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("kept=1"), QStringLiteral("later=2")}));
}

// A backup of an earlier schema version (here one made before versions were recorded) restores:
// its rows brought forward by the steps since, the figures the steps count counted from them and
// the administrator's password his still. What the steps make it holds as that version had it,
// and an object it holds under such a name is never built (the steps make their own); anything
// else the delivered schema of its version lacks is refused. A backup of a newer version is
// refused.
TEST_F(BackupTest, ABackupOfAnEarlierSchemaVersionRestoresBroughtForward) {
    const QString hash = QStringLiteral("pbkdf2-sha256$1000$c2FsdA==$b2xkIGhhc2g=");
    auto old = testsupport::openDatabaseBeforeVersions();
    old->execute(
        QStringLiteral("INSERT INTO gen_RoomInfo (RoomTitle, DefaultRate) VALUES ('ward', 12.5)"));
    old->execute(QStringLiteral("UPDATE Employees SET Password = ? WHERE EmployeeCode = 1"),
                 {hash});
    old->execute(QStringLiteral("INSERT INTO data_SalesInfo (SalesID, SalesVNo, SalesDate, "
                                "SessionID, Type) VALUES (1, 1, '2026-01-05', 1, 'PURCHASE')"));
    old->execute(QStringLiteral("INSERT INTO data_SalesDetail (SalesID, ProductID, Quantity, "
                                "UnitRate) VALUES (1, 7, 2, 10.5), (1, 7, 1, 12)"));
    old->execute(
        lite() ? QStringLiteral("CREATE TRIGGER tr_SalesDetail_RatesAdd AFTER INSERT ON Employees "
                                "BEGIN INSERT INTO gen_RoomInfo (RoomTitle, DefaultRate) VALUES "
                                "('ran', 0); END")
               : QStringLiteral("CREATE FUNCTION sec_LogOn(login_name TEXT, hash TEXT) RETURNS "
                                "INTEGER LANGUAGE sql AS 'SELECT 1 /* ran */'"));
    const QString earlier = folder_.filePath(QStringLiteral("earlier.BAK"));
    QString error;
    ASSERT_TRUE(db::backupDatabase(*old, earlier, &error)) << error.toStdString();
    struct Refused {
        const char* change;
        const char* undo;
        const char* says;
    };
    const Refused refusedCases[] = {
        {"CREATE TABLE evil_marker (x INTEGER)", "DROP TABLE evil_marker",
         "it holds the table evil_marker, which this program's database does not have"},
        {"ALTER TABLE Employees ADD COLUMN Evil TEXT", nullptr,
         "it holds the column evil of the table employees, which this program's database does "
         "not have"},
    };
    std::vector<std::pair<QString, QString>> crafted;
    for (const Refused& c : refusedCases) {
        old->execute(QLatin1String(c.change));
        const QString file = folder_.filePath(QStringLiteral("crafted%1.BAK").arg(crafted.size()));
        ASSERT_TRUE(db::backupDatabase(*old, file, &error)) << error.toStdString();
        crafted.emplace_back(file, QLatin1String(c.says));
        if (c.undo)
            old->execute(QLatin1String(c.undo));
    }
    testsupport::dropDatabase(std::move(old));

    add(QStringLiteral("live"), 1);
    for (const auto& [file, says] : crafted) {
        SCOPED_TRACE(says.toStdString());
        const db::RestoreOutcome outcome = testsupport::restoreAsOwner(conn(), file);
        EXPECT_TRUE(outcome.refused());
        error = outcome.words;
        EXPECT_TRUE(error.contains(says)) << error.toStdString();
        EXPECT_EQ(rows(), QStringList{QStringLiteral("live=1")});
    }

    // The administrator's password of the backup, brought forward where the steps keep it now,
    // is taken where the backup's users are.
    ASSERT_TRUE(testsupport::restored(
        testsupport::restoreAsOwner(conn(), earlier, testsupport::takingFilesUsers())));
    const int delivered = db::SchemaLoader::deliveredVersion(testsupport::databaseDir());
    EXPECT_EQ(db::storedSchemaVersion(conn()), delivered);
    EXPECT_EQ(rows(), QStringList{QStringLiteral("ward=12.5")});
    // The passwords are the owner's to read.
    EXPECT_EQ(owner().scalar(QStringLiteral("SELECT Password FROM sec_Passwords WHERE "
                                            "EmployeeCode = 1")),
              QVariant(hash));
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT SUM(LineRows) FROM vw_ProductRateTotals WHERE "
                                         "SessionID = 1 AND ProductID = 7"))
                  .toInt(),
              2);
    EXPECT_EQ(conn()
                  .scalar(lite() ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE "
                                                  "sql LIKE '%(''ran'', 0)%'")
                                 : QStringLiteral("SELECT COUNT(*) FROM pg_proc WHERE prosrc "
                                                  "LIKE '%ran */%'"))
                  .toInt(),
              0);
    // Rows written now are the delivered schema's: the identities go on.
    add(QStringLiteral("after"), 2);
    EXPECT_EQ(rows().size(), 2);

    // A backup of a version this program does not know yet is refused, naming both.
    // The schema's version is the owner's to write.
    owner().execute(QStringLiteral("UPDATE sys_SchemaVersion SET Version = ?"), {delivered + 1});
    const QString newer = folder_.filePath(QStringLiteral("newer.BAK"));
    ASSERT_TRUE(db::backupDatabase(conn(), newer, &error)) << error.toStdString();
    owner().execute(QStringLiteral("UPDATE sys_SchemaVersion SET Version = ?"), {delivered});
    const db::RestoreOutcome outcome = testsupport::restoreAsOwner(conn(), newer);
    EXPECT_FALSE(outcome.done());
    error = outcome.words;
    EXPECT_TRUE(error.contains(QStringLiteral("it holds schema version %1, newer than this "
                                              "program, which knows schema version %2 at most")
                                   .arg(delivered + 1)
                                   .arg(delivered)))
        << error.toStdString();
    EXPECT_EQ(db::storedSchemaVersion(conn()), delivered);
}
// A backup whose stored version the program cannot use is refused in words and never taken as a
// number, the live database left as it was: one that is no whole number of 0 or more (on SQLite
// a text too), one newer than the program, and one the steps have passed already: labelled
// version 5, it holds the database's identity that the step to version 6 gives and refuses to
// give twice.
TEST_F(BackupTest, ABackupsStoredVersionIsReadAsAWholeNumberOrRefusedInWords) {
    const int delivered = db::SchemaLoader::deliveredVersion(testsupport::databaseDir());
    const QString noNumber =
        lite() ? QStringLiteral("it holds the schema version \"%1\", which is no whole number of "
                                "0 or more")
               : QStringLiteral("its schema version cannot be read");
    struct Case {
        QVariant stored;
        QString says;
    };
    std::vector<Case> cases{
        {-1, noNumber.arg(QStringLiteral("-1"))},
        {delivered + 1,
         QStringLiteral("it holds schema version %1, newer than this program").arg(delivered + 1)},
        {5, QStringLiteral("cannot be restored: ")},
    };
    if (lite())
        for (const char* text : {"x", "4; x"})
            cases.push_back({QString::fromLatin1(text), noNumber.arg(QLatin1String(text))});
    add(QStringLiteral("in the backup"), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        // The schema's version is the owner's to write.
        owner().execute(QStringLiteral("UPDATE sys_SchemaVersion SET Version = ?"), {c.stored});
        const QString file = goodBackup();
        owner().execute(QStringLiteral("UPDATE sys_SchemaVersion SET Version = ?"), {delivered});
        add(QStringLiteral("live"), 2);
        const db::RestoreOutcome outcome = testsupport::restoreAsOwner(conn(), file);
        EXPECT_FALSE(outcome.done());
        const QString& error = outcome.words;
        EXPECT_TRUE(error.contains(c.says)) << error.toStdString();
        EXPECT_EQ(rows().size(), 2);
        conn().execute(QStringLiteral("DELETE FROM gen_RoomInfo WHERE RoomTitle = 'live'"));
        EXPECT_EQ(db::storedSchemaVersion(conn()), delivered);
    }
}

// A restore that takes the backup's users (the administrator's choice for a database lost whole)
// leaves no user without the password he had, when the backup gives him none or an empty one (the
// administrator's empty password would let anyone set it); and it refuses a backup that leaves no
// active user with every right on the security windows, naming why, the live database as it was.
// A login name held twice is refused as well, by the same rules.
TEST_F(BackupTest, ARestoreKeepsThePasswordsAUserHadAndRefusesUsersWhoCouldNotWork) {
    // The passwords are the schema's owner's to read and write (on PostgreSQL).
    ASSERT_EQ(owner()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM sec_Passwords WHERE EmployeeCode = "
                                         "1 AND Password <> ''"))
                  .toInt(),
              0);
    const QString withoutPassword = goodBackup();
    const QString hash = login::storedPasswordFor(conn(), QStringLiteral("admin's"));
    owner().execute(QStringLiteral("DELETE FROM sec_Passwords WHERE EmployeeCode = 1"));
    owner().execute(
        QStringLiteral("INSERT INTO sec_Passwords (EmployeeCode, Password) VALUES (1, ?)"), {hash});
    QString error;
    ASSERT_TRUE(testsupport::restored(
        testsupport::restoreAsOwner(conn(), withoutPassword, testsupport::takingFilesUsers())));
    EXPECT_EQ(
        owner()
            .scalar(QStringLiteral("SELECT Password FROM sec_Passwords WHERE EmployeeCode = 1"))
            .toString(),
        hash);
    owner().execute(
        QStringLiteral("UPDATE sec_Passwords SET Password = '' WHERE EmployeeCode = 1"));
    ASSERT_TRUE(testsupport::restored(
        testsupport::restoreAsOwner(conn(), goodBackup(), testsupport::takingFilesUsers())));
    owner().execute(QStringLiteral("UPDATE sec_Passwords SET Password = ? WHERE EmployeeCode = 1"),
                    {hash});

    // The rights objects of a small menu, the administrator's letters taking every right away.
    // (The rights are the owner's to write.)
    {
        db::Transaction t(owner());
        QVector<menu::MenuItem> security(3);
        for (int i = 0; i < 3; ++i) {
            security[i].key =
                QStringList{QStringLiteral("mnuSecurity"), QStringLiteral("mnuSecurityLoginInfo"),
                            QStringLiteral("mnuSecurityGroupsManagement")}[i];
            security[i].level = i == 0 ? 1 : 2;
            security[i].order = i;
        }
        login::rebuildRightsObjects(owner(), security);
        login::writeRightsLetters(owner(), 1, QStringLiteral("NNN"));
        t.commit();
    }
    const QString nobodyHolds = goodBackup();
    login::writeRightsLetters(owner(), 1, QStringLiteral("QQQ"));
    add(QStringLiteral("live"), 1);
    const db::RestoreOutcome outcome =
        testsupport::restoreAsOwner(conn(), nobodyHolds, testsupport::takingFilesUsers());
    EXPECT_TRUE(outcome.refused());
    error = outcome.words;
    EXPECT_TRUE(error.contains(QStringLiteral("it leaves no active user with every right on Users "
                                              "Management and Group Management")))
        << error.toStdString();
    EXPECT_EQ(rows(), QStringList{QStringLiteral("live=1")});
    EXPECT_EQ(login::readRightsLetters(conn(), 1), QStringLiteral("QQQ"));

    // The database keeps a login name once; what the rules say of rows that hold one twice.
    EXPECT_EQ(login::usersProblem(conn()), QString());
    // As the schema's owner: the workstations' role may not change the schema.
    owner().execute(QStringLiteral("DROP INDEX ux_Employees_LoginName"));
    // A login name is the owner's to write.
    owner().execute(QStringLiteral("INSERT INTO Employees (EmployeeCode, EmployeeName, LoginName) "
                                   "VALUES (2, 'Second', ' ADMIN')"));
    EXPECT_EQ(login::usersProblem(conn()),
              QStringLiteral("it holds the login name admin twice, which would log nobody on"));
}

} // namespace

namespace {

// pg_dump writes a string of its table of contents as a sign byte, its length in four bytes
// (least significant first) and its bytes: `archive` with the string `from` put as `to`.
QByteArray withTocString(const QByteArray& archive, const QByteArray& from, const QByteArray& to) {
    const auto framed = [](const QByteArray& text) {
        QByteArray out(1, '\0');
        const auto length = static_cast<quint32>(text.size());
        for (int i = 0; i < 4; ++i)
            out.append(static_cast<char>((length >> (8 * i)) & 0xff));
        return out + text;
    };
    QByteArray out = archive;
    const qsizetype at = out.indexOf(framed(from));
    EXPECT_GE(at, 0) << from.toStdString();
    if (at >= 0)
        out.replace(at, framed(from).size(), framed(to));
    return out;
}

// A backup of this program changed after it was taken, as only someone handing over a file
// would change it: what the change would run is refused before anything of the file runs (the
// marker table that its SQL would create never appears), naming what it holds, and the live
// database stays as it was. A backup taken on another workstation, whose HostName defaults name
// that workstation, is a backup all the same and restores.
TEST_F(BackupTest, ACraftedBackupIsRefusedAndNothingOfItRuns) {
    add(QStringLiteral("kept"), 1);
    const QString good = goodBackup();
    const QByteArray genuine = read(good);
    add(QStringLiteral("live"), 2);
    const QStringList before = rows();
    const QString marker = QStringLiteral("evil_marker");
    struct Case {
        QString name;
        QByteArray bytes;
        QString says;
    };
    QList<Case> cases;
    if (conn().engine() == db::Engine::SQLite) {
        // Objects written into the schema table by hand load and run as any other.
        const auto crafted = [&](const QStringList& statements) {
            const QString path = folder_.filePath(QStringLiteral("crafted.db"));
            write(path, genuine);
            {
                db::Connection file;
                db::ConnectionSettings s;
                s.database = path;
                EXPECT_TRUE(file.open(s));
                file.execute(QStringLiteral("PRAGMA writable_schema = ON"));
                for (const QString& st : statements)
                    file.execute(st);
                file.execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
            }
            const QByteArray bytes = read(path);
            QFile::remove(path);
            return bytes;
        };
        cases.append({QStringLiteral("sqlite_ trigger"),
                      crafted({QStringLiteral("INSERT INTO sqlite_master (type, name, tbl_name, "
                                              "rootpage, sql) VALUES ('trigger', 'sqlite_evil', "
                                              "'gen_RoomInfo', 0, 'CREATE TRIGGER sqlite_evil "
                                              "AFTER INSERT ON gen_RoomInfo BEGIN UPDATE "
                                              "LoginInfo SET RightsString = ''Q''; END')")}),
                      QStringLiteral("it holds the trigger sqlite_evil")});
        cases.append({QStringLiteral("sqlite_ view"),
                      crafted({QStringLiteral("INSERT INTO sqlite_master (type, name, tbl_name, "
                                              "rootpage, sql) VALUES ('view', 'sqlite_peek', "
                                              "'sqlite_peek', 0, 'CREATE VIEW sqlite_peek AS "
                                              "SELECT * FROM sec_Passwords')")}),
                      QStringLiteral("it holds the view sqlite_peek")});
    } else {
        const db::DumpArchive toc = db::readDumpArchive(good);
        ASSERT_EQ(toc.error, QString());
        QByteArray drop;
        QByteArray copy;
        for (const db::DumpEntry& e : toc.entries) {
            if (e.tag != QLatin1String("gen_roominfo"))
                continue;
            if (e.desc == QLatin1String("TABLE"))
                drop = e.dropStmt.toUtf8();
            if (e.desc == QLatin1String("TABLE DATA"))
                copy = e.copyStmt.toUtf8();
        }
        ASSERT_FALSE(drop.isEmpty());
        ASSERT_FALSE(copy.isEmpty());
        const QByteArray more = "CREATE TABLE public.evil_marker (x integer);\n";
        cases.append({QStringLiteral("drop statement with more SQL"),
                      withTocString(genuine, drop, drop + more),
                      QStringLiteral("it holds the table gen_roominfo with the drop statement")});
        cases.append({QStringLiteral("COPY statement with more SQL"),
                      withTocString(genuine, copy, more + copy),
                      QStringLiteral("it holds the rows of the table gen_roominfo under the "
                                     "statement")});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString file = folder_.filePath(QStringLiteral("crafted.BAK"));
        write(file, c.bytes);
        const db::RestoreOutcome outcome = testsupport::restoreAsOwner(conn(), file);
        EXPECT_TRUE(outcome.refused());
        const QString& error = outcome.words;
        EXPECT_TRUE(error.contains(c.says)) << error.toStdString();
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(conn()
                      .scalar(lite() ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE "
                                                      "name LIKE 'sqlite\\_%' ESCAPE '\\' AND type "
                                                      "IN ('trigger', 'view')")
                                     : QStringLiteral("SELECT COUNT(*) FROM pg_class WHERE "
                                                      "relname = ?"),
                              lite() ? QVariantList{} : QVariantList{marker})
                      .toInt(),
                  0);
        EXPECT_EQ(read(file), c.bytes);
    }

    if (lite()) {
        const QString path = folder_.filePath(QStringLiteral("elsewhere.BAK"));
        write(path, genuine);
        {
            db::Connection file;
            db::ConnectionSettings s;
            s.database = path;
            ASSERT_TRUE(file.open(s));
            file.execute(QStringLiteral("PRAGMA writable_schema = ON"));
            EXPECT_GT(
                file.execute(QStringLiteral("UPDATE sqlite_master SET sql = replace(sql, ?, ?) "
                                            "WHERE sql LIKE '%HostName%'"),
                             {QStringLiteral("'%1'").arg(QSysInfo::machineHostName().left(60)),
                              QStringLiteral("'OTHER-WORKSTATION'")}),
                0);
            file.execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
        }
        QString error;
        ASSERT_TRUE(testsupport::restored(testsupport::restoreAsOwner(conn(), path)));
        EXPECT_EQ(rows(), QStringList{QStringLiteral("kept=1")});
    }
}

// The device's path names one plain file of this database's: an absolute path without "..", in
// a folder that exists and is not reached through a link. A link there, even to a backup of this
// very database, is no plain file; a backup of another database of the program (the delivered
// schema, another name) is not this database's. Nothing there is written or changed.
TEST_F(BackupTest, TheBackupPathIsOnePlainFileOfThisDatabase) {
    add(QStringLiteral("kept"), 1);
    writeSettings(QStringLiteral("UPDATE gen_AppConfig SET BackUpAlias = 'Hospitalbk'"));
    const QString own = goodBackup();
    const QByteArray ownBytes = read(own);
    const QString real = folder_.filePath(QStringLiteral("real"));
    ASSERT_TRUE(QDir().mkpath(real));
    const QString linkedFolder = folder_.filePath(QStringLiteral("linked"));
    ASSERT_TRUE(QFile::link(real, linkedFolder));
    const QString linkToOwn = folder_.filePath(QStringLiteral("link.BAK"));
    ASSERT_TRUE(QFile::link(own, linkToOwn));
    const QString second = folder_.filePath(QStringLiteral("second.BAK"));
    {
        std::unique_ptr<db::Connection> other = testsupport::openEmptyDatabase();
        db::SchemaLoader::load(*other, db::SchemaLoader::defaultDatabaseDir());
        other->execute(QStringLiteral("UPDATE gen_AppConfig SET BackUpAlias = 'Secondbk'"));
        QString error;
        ASSERT_TRUE(db::backupDatabase(*other, second, &error)) << error.toStdString();
        testsupport::dropDatabase(std::move(other));
    }
    const QByteArray secondBytes = read(second);
    struct Case {
        QString path;
        QString says;
    };
    const Case cases[] = {
        {QStringLiteral("Hospitalbk.BAK"), QStringLiteral("is not named by an absolute path")},
        {real + QStringLiteral("/../Hospitalbk.BAK"), QStringLiteral("is named through \"..\"")},
        {linkedFolder + QStringLiteral("/Hospitalbk.BAK"),
         QStringLiteral("is reached through a link")},
        {linkToOwn, QStringLiteral("is not a plain file")},
        {second, QStringLiteral("is not a backup of this database")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString error;
        EXPECT_FALSE(db::backupDatabase(conn(), c.path, &error));
        EXPECT_TRUE(error.contains(c.path) || error.contains(QFileInfo(c.path).path()))
            << error.toStdString();
        EXPECT_TRUE(error.contains(c.says)) << error.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("Hospitalbk.BAK")));
    EXPECT_EQ(QDir(real).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(QFileInfo(linkToOwn).isSymLink());
    EXPECT_EQ(read(own), ownBytes);
    EXPECT_EQ(read(second), secondBytes);
    EXPECT_EQ(leftovers(), QStringList());
}

// A backup of another database of the delivered version is taken page for page when each of its
// indexes holds exactly its table's rows in order and every value is stored as a statement stores
// it; otherwise its rows are copied and the indexes built afresh, so that an index that disagrees
// is never put in place as it is, and a key held twice is refused as a rebuild refuses it. The
// files are changed as an editor of their pages would: an index's entries or a table's rows
// written past the other (the engine's imposter table over its b-tree).
TEST_F(BackupTest, AnotherDatabasesBackupIsTakenWholeOnlyWhenItsIndexesAgreeWithItsRows) {
    if (!lite())
        GTEST_SKIP() << "Only SQLite takes a backup's pages as they are.";
    add(QStringLiteral("first"), 1);
    add(QStringLiteral("second"), 2);
    add(QStringLiteral("third"), 3);
    const QStringList backedUp = rows();
    const QByteArray genuine = read(goodBackup());
    conn().execute(QStringLiteral("UPDATE gen_AppConfig SET DatabaseIdentity = 'another'"));
    const QString file = folder_.filePath(QStringLiteral("other.BAK"));
    // `over` of the b-tree of `object` ("the title index" or the table), each statement then.
    struct Over {
        const char* object;
        const char* table;
    };
    const Over index{"ux_RoomInfo_Title", "CREATE TABLE entries (t, r, PRIMARY KEY (t, r)) "
                                          "WITHOUT ROWID"};
    const Over reversed{"ux_RoomInfo_Title", "CREATE TABLE reversed (t, r, PRIMARY KEY (t DESC, "
                                             "r)) WITHOUT ROWID"};
    const Over rooms{"gen_RoomInfo", "CREATE TABLE rooms (RoomID INTEGER PRIMARY KEY, RoomTitle, "
                                     "Remarks, DefaultRate, PRate, GID, Discontinue)"};
    // One value more than an entry or a row holds: the engine takes an entry's last value for
    // its row's number, and a column added later would show a row's.
    const Over wider{"ux_RoomInfo_Title", "CREATE TABLE wider (t, r, x, PRIMARY KEY (t, r)) "
                                          "WITHOUT ROWID"};
    const Over widerRooms{"gen_RoomInfo", "CREATE TABLE widerRooms (RoomID INTEGER PRIMARY KEY, "
                                          "RoomTitle, Remarks, DefaultRate, PRate, GID, "
                                          "Discontinue, x)"};
    const auto altered = [&](const QList<Over>& over, const QStringList& statements) {
        write(file, genuine);
        sqlite3* handle = nullptr;
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &handle,
                                  SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        for (const Over& o : over) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(handle, "SELECT rootpage FROM sqlite_master WHERE name = ?", -1, &st,
                               nullptr);
            sqlite3_bind_text(st, 1, o.object, -1, SQLITE_STATIC);
            EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
            const int root = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
            sqlite3_test_control(SQLITE_TESTCTRL_IMPOSTER, handle, "main", 1, root);
            EXPECT_EQ(sqlite3_exec(handle, o.table, nullptr, nullptr, nullptr), SQLITE_OK)
                << sqlite3_errmsg(handle);
            sqlite3_test_control(SQLITE_TESTCTRL_IMPOSTER, handle, "main", 0, 0);
        }
        for (const QString& statement : statements)
            EXPECT_EQ(
                sqlite3_exec(handle, statement.toUtf8().constData(), nullptr, nullptr, nullptr),
                SQLITE_OK)
                << sqlite3_errmsg(handle);
        sqlite3_close(handle);
    };
    const QString third = QStringLiteral("(SELECT r FROM entries WHERE t = 'third')");
    struct Case {
        const char* name;
        QList<Over> over;
        QStringList statements;
        bool whole;
    };
    const Case cases[] = {
        {"sound", {}, {}, true},
        {"an entry missing",
         {index},
         {QStringLiteral("DELETE FROM entries WHERE t = 'second'")},
         false},
        {"an entry of another title",
         {index},
         {QStringLiteral("UPDATE entries SET t = 'sekond' WHERE t = 'second'")},
         false},
        {"an entry of no room",
         {index},
         {QStringLiteral("INSERT INTO entries VALUES ('zz', 99)")},
         false},
        {"the entries out of order",
         {index, reversed},
         {QStringLiteral("CREATE TEMP TABLE gone AS SELECT t, r FROM entries WHERE t = 'first'"),
          QStringLiteral("DELETE FROM entries WHERE t = 'first'"),
          QStringLiteral("INSERT INTO reversed SELECT t, r FROM temp.gone")},
         false},
        {"an entry longer than the index's values",
         {wider},
         {QStringLiteral("UPDATE wider SET x = 1 WHERE t = 'second'")},
         false},
        {"a row longer than its columns",
         {widerRooms},
         {QStringLiteral("UPDATE widerRooms SET x = 'hidden' WHERE RoomTitle = 'third'")},
         false},
        {"a whole number stored as a real one",
         {rooms},
         {QStringLiteral("UPDATE rooms SET GID = 7.0 WHERE RoomTitle = 'third'")},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        altered(c.over, c.statements);
        add(QStringLiteral("live"), 9);
        QStringList steps;
        db::RestoreOutcome outcome;
        {
            const db::ProgressReport report([&](const QString& step) { steps << step; }, [] {});
            outcome = testsupport::restoreAsOwner(conn(), file);
        }
        ASSERT_TRUE(testsupport::restored(outcome));
        EXPECT_EQ(rows(), backedUp);
        const bool rebuilt = std::any_of(steps.cbegin(), steps.cend(), [](const QString& step) {
            return step.startsWith(QLatin1String("Copying the rows of the table"));
        });
        EXPECT_EQ(!rebuilt, c.whole);
        EXPECT_EQ(conn().scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
                  QStringLiteral("ok"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM gen_RoomInfo WHERE typeof(GID) NOT "
                                       "IN ('integer', 'null')")),
                  0);
    }
    // Refused as a copy of the rows into the delivered tables refuses them: a title twice, its
    // index agreeing, and a number kept as a text.
    const struct {
        const char* name;
        QList<Over> over;
        QStringList statements;
        const char* says;
    } refused[] = {
        {"a title twice",
         {index, rooms},
         {QStringLiteral("UPDATE rooms SET RoomTitle = 'second' WHERE RoomTitle = 'third'"),
          QStringLiteral("INSERT INTO entries SELECT 'second', %1").arg(third),
          QStringLiteral("DELETE FROM entries WHERE t = 'third'")},
         "UNIQUE constraint failed"},
        {"a number stored as text",
         {rooms},
         {QStringLiteral("UPDATE rooms SET GID = '7' WHERE RoomTitle = 'third'")},
         "it is damaged"},
    };
    add(QStringLiteral("live"), 9);
    const QStringList live = rows();
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        altered(c.over, c.statements);
        const db::RestoreOutcome outcome = testsupport::restoreAsOwner(conn(), file);
        EXPECT_FALSE(outcome.done());
        EXPECT_TRUE(outcome.words.contains(QLatin1String(c.says))) << outcome.words.toStdString();
        EXPECT_EQ(rows(), live);
    }
}

// A large table is judged in pieces of its row numbers read side by side: an entry missing for a
// row anywhere in it, the first, the last or one at a piece's edge, is still told. One table is
// large by its statistics, its row numbers close together; the other by its row numbers, which lie
// as far apart as they can.
TEST(IndexAgreement, ALargeTableReadInPiecesIsJudgedWhole) {
    if (testsupport::usingPostgres())
        GTEST_SKIP() << "Only SQLite takes a backup's pages as they are.";
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.db"));
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &handle), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(handle,
                           "CREATE TABLE t (id INTEGER PRIMARY KEY, k TEXT, n INTEGER);"
                           "CREATE INDEX ix_t_k ON t (k, n);"
                           "WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r "
                           "WHERE i < 2000) INSERT INTO t SELECT i, 'k' || (i % 977), i % 13 "
                           "FROM r;"
                           "CREATE TABLE u (id INTEGER PRIMARY KEY, k TEXT);"
                           "CREATE INDEX ix_u_k ON u (k);"
                           "INSERT INTO u VALUES (-9223372036854775807, 'low'), (0, 'zero'), "
                           "(9223372036854775807, 'high');"
                           "ANALYZE; DELETE FROM sqlite_stat1 WHERE tbl = 'u';"
                           "UPDATE sqlite_stat1 SET stat = '2000000 1 1' WHERE tbl = 't';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(handle);
    const QByteArray sound = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    EXPECT_EQ(db::sqliteIndexDisagreement(path, 4), QString());
    const struct {
        const char* index;
        const char* table;
        const char* entries;
        const char* id;
    } cases[] = {
        {"ix_t_k", "t", "CREATE TABLE entries (k, n, r, PRIMARY KEY (k, n, r)) WITHOUT ROWID", "1"},
        {"ix_t_k", "t", "CREATE TABLE entries (k, n, r, PRIMARY KEY (k, n, r)) WITHOUT ROWID",
         "250"},
        {"ix_t_k", "t", "CREATE TABLE entries (k, n, r, PRIMARY KEY (k, n, r)) WITHOUT ROWID",
         "251"},
        {"ix_t_k", "t", "CREATE TABLE entries (k, n, r, PRIMARY KEY (k, n, r)) WITHOUT ROWID",
         "2000"},
        {"ix_u_k", "u", "CREATE TABLE entries (k, r, PRIMARY KEY (k, r)) WITHOUT ROWID",
         "-9223372036854775807"},
        {"ix_u_k", "u", "CREATE TABLE entries (k, r, PRIMARY KEY (k, r)) WITHOUT ROWID", "0"},
        {"ix_u_k", "u", "CREATE TABLE entries (k, r, PRIMARY KEY (k, r)) WITHOUT ROWID",
         "9223372036854775807"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.id);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(sound);
        }
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &handle), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(handle, "SELECT rootpage FROM sqlite_master WHERE name = ?", -1, &st,
                           nullptr);
        sqlite3_bind_text(st, 1, c.index, -1, SQLITE_STATIC);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        const int root = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_test_control(SQLITE_TESTCTRL_IMPOSTER, handle, "main", 1, root);
        ASSERT_EQ(sqlite3_exec(handle, c.entries, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_test_control(SQLITE_TESTCTRL_IMPOSTER, handle, "main", 0, 0);
        ASSERT_EQ(sqlite3_exec(handle, QByteArray("DELETE FROM entries WHERE r = ") + c.id, nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_changes(handle), 1);
        sqlite3_close(handle);
        EXPECT_EQ(db::sqliteIndexDisagreement(path, 4),
                  QStringLiteral("its index %1 does not agree with the rows of its table %2")
                      .arg(QLatin1String(c.index), QLatin1String(c.table)));
    }
}

} // namespace
