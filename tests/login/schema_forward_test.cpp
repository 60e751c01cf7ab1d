// The program opens a database made by an earlier version of its schema: brought forward after a
// backup, its rows kept; one newer than the program is refused and left as it is.
#include "AtNextCommit.h"
#include "Eventually.h"
#include "LoginTestSupport.h"
#include "ProgressSeen.h"
#include "Restored.h"

#include "platform/db/Backup.h"
#include "platform/db/RecordSet.h"
#include "platform/db/SchemaForward.h"
#include "platform/db/SchemaLoader.h"
#include "platform/db/ToolRun.h"
#include "platform/db/Transaction.h"
#include "platform/login/ConnectionEntry.h"
#include "platform/login/LoginManager.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <latch>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

namespace {

using logintest::entryFor;
using logintest::manager;
using ::testing::HasSubstr;

class StartUp : public logintest::LoginTest {
protected:
    int delivered() { return db::SchemaLoader::deliveredVersion(testsupport::databaseDir()); }

    // The program's connection entry for `c`'s database; the settings the program opens it with.
    db::ConnectionSettings useEntryFor(db::Connection& c) {
        const login::ConnectionEntry entry = entryFor(c, QStringLiteral("Medivane"));
        QString error;
        EXPECT_TRUE(login::addConnectionEntry(entry, true, &error)) << error.toStdString();
        manager().SetSession(nullptr, 0, QString());
        return entry.connectionSettings();
    }

    // The exit backup's device, writing to `file` (`c` the schema's owner's connection: the
    // devices are his to write).
    static void useBackupDevice(db::Connection& c, const QString& file) {
        c.execute(QStringLiteral("INSERT INTO sys_BackupDevices (DeviceName, PhysicalPath) VALUES "
                                 "('Hospitalbk', ?)"),
                  {file});
        c.execute(QStringLiteral("UPDATE gen_AppConfig SET BackUpAlias = 'Hospitalbk'"));
    }

    static int count(db::Connection& c, const char* table) {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)), {}, 0)
            .toInt();
    }
};

TEST_F(StartUp, ADatabaseMadeBeforeVersionsIsBroughtForwardAfterItsBackupWithItsRows) {
    auto old = testsupport::openDatabaseBeforeVersions();
    // A purchase of session 1: three lines of two products (one without a rate) and their stock.
    old->execute(QStringLiteral("INSERT INTO data_SalesInfo (SalesID, SalesVNo, SalesDate, "
                                "SessionID, Type) VALUES (1, 1, '2026-01-05', 1, 'PURCHASE')"));
    old->execute(
        QStringLiteral("INSERT INTO data_SalesDetail (SalesID, ProductID, Quantity, "
                       "UnitRate) VALUES (1, 7, 2, 10.5), (1, 7, 1, 12), (1, 8, 3, NULL)"));
    old->execute(QStringLiteral(
        "INSERT INTO data_StockInfo (StockDate, SessionID, ProductID, StockIn, StockOut, InAmount, "
        "OutAmount, VoucherID, Type) VALUES ('2026-01-05', 1, 7, 3, 0, 33, 0, 1, 'PURCHASE'), "
        "('2026-01-05', 1, 8, 3, 0, 0, 0, 1, 'PURCHASE')"));
    // A voucher of two lines, and on SQLite a day total no line holds: the totals are counted
    // afresh from the lines there, whatever they held.
    old->execute(
        QStringLiteral("INSERT INTO Voucher (VoucherID, VoucherDate, VoucherNo, SessionID, "
                       "BusinessUnitID) VALUES (1, '2026-01-05', 'JV-1', 1, 1)"));
    old->execute(QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr) "
                                "VALUES (1, 110001, 12.5, 'Dr'), (1, 210001, 12.5, 'Cr')"));
    if (old->engine() == db::Engine::SQLite)
        old->execute(QStringLiteral("INSERT INTO DailyAccountBalances (SessionID, AccountNo, "
                                    "BalanceDay, BusinessUnitID, Debit, Credit) VALUES (1, 999, "
                                    "20260105, 1, 50000, 0)"));
    // The administrator's password, kept then beside his other columns.
    const QString hash = QStringLiteral("pbkdf2-sha256$1000$c2FsdA==$b2xkIGhhc2g=");
    old->execute(QStringLiteral("UPDATE Employees SET Password = ? WHERE EmployeeCode = 1"),
                 {hash});
    const db::ConnectionSettings settings = useEntryFor(*old);

    // Without a backup nothing is brought forward, and the program does not open the database.
    EXPECT_FALSE(manager().ConnectToServer());
    EXPECT_EQ(manager().ConnectionProblem(),
              QStringLiteral("The database %1 holds schema version 0 and was not brought forward "
                             "to version %2, because it could not be backed up first: The backup "
                             "device \".\" is not defined.")
                  .arg(settings.database)
                  .arg(delivered()));
    EXPECT_FALSE(manager().DatabaseConnection()->isOpen());
    EXPECT_EQ(db::storedSchemaVersion(*old), 0);

    // The backup before the steps goes to a file of its own beside the device's, named for the
    // version it holds.
    QTemporaryDir folder;
    const QString device = folder.filePath(QStringLiteral("Hospitalbk.BAK"));
    const QString backup = folder.filePath(QStringLiteral("Hospitalbk-version0.BAK"));
    useBackupDevice(*old, device);
    {
        // A window names each step while they run: the backup, then every schema step.
        ProgressSeen progress;
        ASSERT_TRUE(manager().ConnectToServer()) << manager().ConnectionProblem().toStdString();
        QStringList expected{QStringLiteral("Backing up the database %1 before bringing it "
                                            "forward from schema version 0")
                                 .arg(settings.database)};
        const QStringList steps = db::SchemaLoader::steps(testsupport::databaseDir());
        for (qsizetype i = 0; i < steps.size(); ++i)
            expected << QStringLiteral("Schema step %1 of %2: %3")
                            .arg(i + 1)
                            .arg(steps.size())
                            .arg(QFileInfo(steps.at(i)).completeBaseName());
        if (old->engine() == db::Engine::PostgreSQL)
            expected << QStringLiteral("Measuring the tables brought forward");
        EXPECT_EQ(progress.steps(), expected);
        EXPECT_EQ(progress.title(), QStringLiteral("Database Version"));
        EXPECT_FALSE(ProgressSeen::shown());
    }
    EXPECT_EQ(manager().ConnectionNotice(),
              QStringLiteral("The database %1 was brought forward from schema version 0 to "
                             "version %2. The backup taken before is %3.")
                  .arg(settings.database)
                  .arg(delivered())
                  .arg(backup));
    db::Connection& c = *manager().DatabaseConnection();
    EXPECT_EQ(db::storedSchemaVersion(c), delivered());
    EXPECT_EQ(count(c, "data_SalesDetail"), 3);
    EXPECT_EQ(count(c, "data_StockInfo"), 2);
    EXPECT_EQ(count(c, "Employees"), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Password FROM sec_Passwords WHERE EmployeeCode = 1")),
              QVariant(hash));
    // On PostgreSQL the tables the steps filled or rewrote are measured for the planner at once,
    // not when autovacuum comes round to them (last_analyze is only ever set by an ANALYZE run).
    if (c.engine() == db::Engine::PostgreSQL)
        EXPECT_EVENTUALLY_EQ(
            c.scalar(QStringLiteral("SELECT string_agg(relname, ' ' ORDER BY relname) FROM "
                                    "pg_stat_user_tables WHERE relname IN ('data_salesdetail', "
                                    "'data_stockinfo', 'voucherdetails', 'sec_passwords', "
                                    "'dailyaccountbalances') AND last_analyze IS NOT NULL"))
                .toString(),
            QStringLiteral("dailyaccountbalances data_salesdetail data_stockinfo sec_passwords "
                           "voucherdetails"));

    // Each table of the ledger's totals with what is queued: the voucher's lines and nothing else.
    const auto totals = [&](const char* table) {
        QStringList out;
        db::RecordSet rs = c.query(
            QStringLiteral("SELECT AccountNo, SUM(Debit) AS Debit, SUM(Credit) AS Credit FROM "
                           "(SELECT AccountNo, Debit, Credit FROM %1 x UNION ALL SELECT AccountNo, "
                           "Debit, Credit FROM vw_LedgerTotalsPending) t GROUP BY AccountNo "
                           "HAVING SUM(Debit) <> 0 OR SUM(Credit) <> 0 ORDER BY AccountNo")
                .arg(QLatin1String(table)));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2 %3")
                       .arg(rs.integer(QStringLiteral("AccountNo")))
                       .arg(rs.integer(QStringLiteral("Debit")))
                       .arg(rs.integer(QStringLiteral("Credit")));
        return out.join(QStringLiteral("; "));
    };
    EXPECT_EQ(totals("DailyAccountBalances"), QStringLiteral("110001 125000 0; 210001 0 125000"));
    EXPECT_EQ(totals("(SELECT AccountNo, Debit, Credit FROM MonthlyBalances WHERE BusinessUnitID "
                     "= -1)"),
              QStringLiteral("110001 125000 0; 210001 0 125000"));
    EXPECT_EQ(totals("(SELECT AccountNo, Debit, Credit FROM SessionTotals WHERE BusinessUnitID = "
                     "1)"),
              QStringLiteral("110001 125000 0; 210001 0 125000"));

    // The figures added since are counted from the rows already there, and kept from now on.
    const auto rates = [&](int product) {
        db::RecordSet rs = c.query(QStringLiteral("SELECT SUM(LineRows) AS LineRows, SUM(Rates) "
                                                  "AS Rates, SUM(RateSum) AS RateSum FROM "
                                                  "vw_ProductRateTotals WHERE SessionID = 1 AND "
                                                  "ProductID = ?"),
                                   {product});
        return QStringLiteral("%1 %2 %3")
            .arg(rs.integer(QStringLiteral("LineRows")))
            .arg(rs.integer(QStringLiteral("Rates")))
            .arg(rs.integer(QStringLiteral("RateSum")));
    };
    EXPECT_EQ(rates(7), QStringLiteral("2 2 225000"));
    EXPECT_EQ(rates(8), QStringLiteral("1 0 0"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT SUM(StockIn) FROM vw_StockDayTotals WHERE "
                                      "SessionID = 1 AND ProductID = 7"))
                  .toDouble(),
              3.0);
    {
        db::Transaction tx(c);
        c.execute(QStringLiteral("INSERT INTO data_SalesDetail (SalesID, ProductID, Quantity, "
                                 "UnitRate) VALUES (1, 7, 1, 20)"));
        tx.commit();
    }
    EXPECT_EQ(rates(7), QStringLiteral("3 3 425000"));

    // The backup holds the database as it was.
    if (c.engine() == db::Engine::SQLite) {
        db::Connection taken;
        db::ConnectionSettings s;
        s.engine = db::Engine::SQLite;
        s.database = backup;
        ASSERT_TRUE(taken.openReader(s)) << taken.lastError().toStdString();
        EXPECT_EQ(db::storedSchemaVersion(taken), 0);
        EXPECT_EQ(count(taken, "data_SalesDetail"), 3);
    } else {
        const db::ToolResult list =
            db::runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), backup});
        ASSERT_TRUE(list.ok) << list.error.toStdString();
        EXPECT_THAT(list.output.toStdString(), HasSubstr("TABLE public data_salesdetail"));
        EXPECT_THAT(list.output.toStdString(), ::testing::Not(HasSubstr("sys_schemaversion")));
    }
    // The exit backup writes the device's own file and leaves the one taken before the steps as
    // it was; either restores (the earlier one brought forward again).
    EXPECT_FALSE(QFile::exists(device));
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes(backup);
    EXPECT_EQ(db::backupToDevice(c, QStringLiteral("Hospitalbk")), QString());
    EXPECT_TRUE(QFile::exists(device));
    EXPECT_EQ(bytes(backup), before);
    QString error;
    EXPECT_TRUE(testsupport::restored(testsupport::restoreAsOwner(c, device)));
    EXPECT_EQ(rates(7), QStringLiteral("3 3 425000"));
    EXPECT_TRUE(testsupport::restored(testsupport::restoreAsOwner(c, backup)));
    EXPECT_EQ(db::storedSchemaVersion(c), delivered());
    EXPECT_EQ(rates(7), QStringLiteral("2 2 225000"));

    manager().DatabaseConnection()->close();
    testsupport::dropDatabase(std::move(old));
}

// Two workstations open a database one step behind at once: one backs it up and runs the step
// while the other waits for it, then finds the delivered version and runs nothing; the version
// recorded is the delivered one.
TEST_F(StartUp, TwoWorkstationsOpeningAnOlderDatabaseAtOnceRunItsStepsOnce) {
    auto old = testsupport::openDatabaseOfVersion(delivered() - 1);
    QTemporaryDir folder;
    const QString device = folder.filePath(QStringLiteral("Hospitalbk.BAK"));
    useBackupDevice(*old, device);
    const db::ConnectionSettings settings = old->settings();
    std::latch start(2);
    db::SchemaForward forward[2];
    QString problem[2];
    {
        std::vector<std::thread> workstations;
        for (int i = 0; i < 2; ++i)
            workstations.emplace_back([&, i] {
                db::Connection c;
                if (!c.open(settings)) {
                    problem[i] = c.lastError();
                    start.count_down();
                    return;
                }
                c.setCommandTimeout(60);
                start.arrive_and_wait();
                forward[i] = db::bringSchemaForward(c, testsupport::databaseDir());
            });
        for (std::thread& t : workstations)
            t.join();
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(problem[i], QString());
        EXPECT_EQ(forward[i].refusal, QString());
        EXPECT_EQ(forward[i].to, delivered());
    }
    // Exactly one ran the step, after its backup of the version it found.
    const int ran = forward[0].backupFile.isEmpty() ? 1 : 0;
    EXPECT_TRUE(forward[1 - ran].backupFile.isEmpty());
    EXPECT_EQ(forward[ran].from, delivered() - 1);
    EXPECT_EQ(forward[ran].backupFile, db::versionBackupPath(device, delivered() - 1));
    EXPECT_EQ(forward[1 - ran].from, delivered());
    EXPECT_EQ(db::broughtForwardText(forward[1 - ran], settings.database), QString());
    EXPECT_EQ(db::storedSchemaVersion(*old), delivered());
    EXPECT_EQ(count(*old, "sys_SchemaVersion"), 1);
    testsupport::dropDatabase(std::move(old));
}

// A second workstation opening the older database while the first is bringing it forward waits
// for the first's steps however long they take, past its lock wait, rather than giving up: it
// then finds the delivered version and runs nothing.
TEST_F(StartUp, ASecondWorkstationWaitsPastTheLockWaitForTheFirstsSteps) {
    auto old = testsupport::openDatabaseOfVersion(delivered() - 1);
    // Its statistics taken, as a database in use has them: on SQLite the second workstation's
    // open then writes nothing, and it is its steps that wait.
    old->execute(QStringLiteral("ANALYZE"));
    QTemporaryDir folder;
    useBackupDevice(*old, folder.filePath(QStringLiteral("Hospitalbk.BAK")));
    const db::ConnectionSettings settings = old->settings();
    db::SchemaForward second;
    QString problem;
    qint64 waitedMs = 0;
    std::thread other;
    {
        // The first's steps are run and its transaction holds what they took when the second
        // starts; the first commits 4 s later.
        testsupport::AtNextCommit holding(*old, [&] {
            other = std::thread([&] {
                db::Connection c;
                if (!c.open(settings)) {
                    problem = c.lastError();
                    return;
                }
                c.setCommandTimeout(60);
                c.setLockWait(1);
                QElapsedTimer waited;
                waited.start();
                second = db::bringSchemaForward(c, testsupport::databaseDir());
                waitedMs = waited.elapsed();
            });
            std::this_thread::sleep_for(std::chrono::seconds(4));
        });
        const db::SchemaForward first = db::bringSchemaForward(*old, testsupport::databaseDir());
        EXPECT_EQ(first.refusal, QString());
        EXPECT_EQ(first.to, delivered());
    }
    ASSERT_TRUE(other.joinable());
    other.join();
    EXPECT_EQ(problem, QString());
    EXPECT_EQ(second.refusal, QString());
    EXPECT_EQ(second.from, delivered());
    EXPECT_TRUE(second.backupFile.isEmpty());
    EXPECT_GT(waitedMs, 1000) << "it waited past its lock wait";
    EXPECT_EQ(db::storedSchemaVersion(*old), delivered());
    testsupport::dropDatabase(std::move(old));
}

TEST_F(StartUp, ADatabaseNewerThanTheProgramIsRefusedAndLeftAsItIs) {
    QTemporaryDir folder;
    const QString backup = folder.filePath(QStringLiteral("Hospitalbk.BAK"));
    useBackupDevice(owner(), backup);
    const db::ConnectionSettings settings = useEntryFor(conn());
    // The schema's version is the owner's to write.
    owner().execute(QStringLiteral("UPDATE sys_SchemaVersion SET Version = ?"), {delivered() + 1});

    EXPECT_FALSE(manager().ConnectToServer());
    EXPECT_EQ(manager().ConnectionProblem(),
              QStringLiteral("The database %1 holds schema version %2, newer than this program, "
                             "which knows schema version %3 at most: it is opened no further. Use "
                             "the program that made it, or a newer one.")
                  .arg(settings.database)
                  .arg(delivered() + 1)
                  .arg(delivered()));
    EXPECT_FALSE(manager().DatabaseConnection()->isOpen());
    EXPECT_EQ(db::storedSchemaVersion(conn()), delivered() + 1);
    EXPECT_FALSE(QFile::exists(backup));

    // The delivered version opens as it is: nothing run, nothing backed up.
    owner().execute(QStringLiteral("UPDATE sys_SchemaVersion SET Version = ?"), {delivered()});
    ASSERT_TRUE(manager().ConnectToServer()) << manager().ConnectionProblem().toStdString();
    EXPECT_EQ(manager().ConnectionNotice(), QString());
    EXPECT_FALSE(QFile::exists(backup));
    manager().DatabaseConnection()->close();
}

// A stored version the program cannot use is refused in words before anything is run, and the
// database is not opened: one that is no whole number of 0 or more (on SQLite a text too, which
// the engine keeps as typed), one newer than the program, and one the steps have passed already
// (a step that changes a table cannot run over it again).
TEST_F(StartUp, AStoredVersionThatIsNoneOfThisProgramsIsRefusedInWords) {
    QTemporaryDir folder;
    useBackupDevice(owner(), folder.filePath(QStringLiteral("Hospitalbk.BAK")));
    const db::ConnectionSettings settings = useEntryFor(conn());
    const QString unchecked =
        QStringLiteral("The schema version of the database %1 could not be checked: The "
                       "database's schema version \"%2\" is not a whole number of 0 or more.");
    struct Case {
        QVariant stored;
        QString says;
    };
    const int kRelabelled = 7;
    std::vector<Case> cases{
        {-1, unchecked.arg(settings.database, QStringLiteral("-1"))},
        {delivered() + 1,
         QStringLiteral("holds schema version %1, newer than this program").arg(delivered() + 1)},
        // On PostgreSQL the workstations' role leaves the steps to the schema's owner. Labelled
        // with an earlier version than it holds: the step to version 8 adds a column the tables
        // have already, which stops it (a later step may run twice unharmed).
        {kRelabelled,
         testsupport::usingPostgres()
             ? QStringLiteral("holds schema version %1, and this program needs schema version %2: "
                              "only its owner %3 can bring it forward, which %4 may not do")
                   .arg(kRelabelled)
                   .arg(delivered())
                   .arg(testsupport::ownerRole(), testsupport::workstationsRole())
             : QStringLiteral("could not be brought forward from schema version %1 to version %2 "
                              "and was left as it was")
                   .arg(kRelabelled)
                   .arg(delivered())},
    };
    if (conn().engine() == db::Engine::SQLite)
        for (const char* text : {"x", "4; x"})
            cases.push_back(
                {QString::fromLatin1(text), unchecked.arg(settings.database, QLatin1String(text))});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says.toStdString());
        // The schema's version is the owner's to write.
        owner().execute(QStringLiteral("UPDATE sys_SchemaVersion SET Version = ?"), {c.stored});
        EXPECT_FALSE(manager().ConnectToServer());
        EXPECT_TRUE(manager().ConnectionProblem().contains(c.says))
            << manager().ConnectionProblem().toStdString();
        EXPECT_FALSE(manager().DatabaseConnection()->isOpen());
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT CAST(Version AS TEXT) FROM "
                                               "sys_SchemaVersion")),
                  QVariant(c.stored.toString()));
    }
    // A table of versions without a row holds none.
    owner().execute(QStringLiteral("DELETE FROM sys_SchemaVersion")); // the owner's to write
    EXPECT_THROW(db::storedSchemaVersion(conn()), db::DbError);
    // The steps (the owner's to run) start nowhere outside their list.
    for (const int from : {-1, delivered() + 1})
        EXPECT_THROW(db::SchemaLoader::applySteps(owner(), testsupport::databaseDir(), from),
                     db::DbError)
            << from;
}

} // namespace
