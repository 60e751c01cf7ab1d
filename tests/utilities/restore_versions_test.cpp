// A genuine backup of every schema version restores as the program restores it: with the
// program's commit steps linked (the ledger folds its totals at every commit on SQLite) and the
// program's restore checks registered.
#include "Restored.h"
#include "RoomRows.h"
#include "TestDatabase.h"

#include "platform/db/Backup.h"
#include "platform/db/BackupIdentity.h"
#include "platform/db/Progress.h"
#include "platform/db/RecordSet.h"
#include "platform/db/SchemaLoader.h"
#include "platform/db/Transaction.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>

namespace {

class EveryVersionRestore : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(folder_.isValid());
    }
    void add(const QString& title, double amount) { testsupport::addRoom(conn(), title, amount); }
    QTemporaryDir folder_;
};

// Each backup is built from the delivered files of its version, its rows written by that
// version's own schema (its triggers; the commit steps of this program are the delivered
// schema's), backed up by the program, and restored over the delivered database. The rows come
// back as they were, brought forward to the delivered version, with the totals the program keeps
// beside them right (nothing for the restore's checks to mend), and the keys go on above every key
// the backup's tables had given, a deleted newest row's included. On SQLite every one is taken page
// for page and brought forward in place by the steps, its rows never copied: a backup of a version
// that knows the database's identity as this database's own (the one taken before an upgrade, the
// identity made the live database's), an older one as another database's, whose indexes are
// judged against its rows; a table the steps since do not name keeps its pages (none is made again
// for the host name its HostName default was built with).
TEST_F(EveryVersionRestore, ABackupOfEverySchemaVersionRestoresWithItsRows) {
    const int delivered = db::SchemaLoader::deliveredVersion(testsupport::databaseDir());
    add(QStringLiteral("live"), 1);
    for (int version = 0; version <= delivered; ++version) {
        SCOPED_TRACE(version);
        const QString file = folder_.filePath(QStringLiteral("version%1.BAK").arg(version));
        qint64 deletedKey = 0;
        QString identity;
        {
            auto old = testsupport::openDatabaseOfVersion(version);
            ASSERT_EQ(db::storedSchemaVersion(*old), version);
            for (const char* room : {"ward", "theatre", "removed"})
                old->execute(QStringLiteral("INSERT INTO gen_RoomInfo (RoomTitle, DefaultRate) "
                                            "VALUES (?, ?)"),
                             {QLatin1String(room), 12.5});
            deletedKey =
                old->scalar(QStringLiteral("SELECT MAX(RoomID) FROM gen_RoomInfo")).toLongLong();
            old->execute(QStringLiteral("DELETE FROM gen_RoomInfo WHERE RoomID = ?"), {deletedKey});
            db::Transaction tx(*old);
            old->execute(QStringLiteral(
                "INSERT INTO Voucher (VoucherID, VoucherDate, VoucherNo, "
                "SessionID, BusinessUnitID) VALUES (1, '2026-01-05', 'JV-1', 1, 1)"));
            old->execute(QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, "
                                        "Amount, DrOrCr) VALUES (1, 110001, 12.5, 'Dr'), (1, "
                                        "210001, 12.5, 'Cr')"));
            old->execute(QStringLiteral("INSERT INTO data_SalesInfo (SalesID, SalesVNo, "
                                        "SalesDate, SessionID, Type) VALUES (1, 1, '2026-01-05', "
                                        "1, 'PURCHASE')"));
            old->execute(QStringLiteral("INSERT INTO data_SalesDetail (SalesID, ProductID, "
                                        "Quantity, UnitRate) VALUES (1, 7, 2, 10.5), (1, 7, 1, "
                                        "12)"));
            tx.commit();
            QString error;
            ASSERT_TRUE(db::backupDatabase(*old, file, &error)) << error.toStdString();
            identity = db::databaseIdentity(*old);
            testsupport::dropDatabase(std::move(old));
        }
        if (!identity.isEmpty())
            owner().execute(QStringLiteral("UPDATE gen_AppConfig SET DatabaseIdentity = ?"),
                            {identity});
        // Each table's first page in the file, by name.
        const auto rootPages = [](db::Connection& c) {
            QMap<QString, qint64> pages;
            db::RecordSet rs = c.query(QStringLiteral(
                "SELECT lower(name) AS name, rootpage FROM sqlite_master WHERE type = 'table'"));
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                pages.insert(rs.text(QStringLiteral("name")),
                             rs.integer(QStringLiteral("rootpage")));
            return pages;
        };
        QMap<QString, qint64> backupPages;
        if (!testsupport::usingPostgres()) {
            // Read from a copy: opening the file itself would set its journal's mode.
            const QString copy = folder_.filePath(QStringLiteral("read%1.BAK").arg(version));
            ASSERT_TRUE(QFile::copy(file, copy));
            db::Connection taken;
            db::ConnectionSettings s;
            s.engine = db::Engine::SQLite;
            s.database = copy;
            ASSERT_TRUE(taken.openReader(s)) << taken.lastError().toStdString();
            backupPages = rootPages(taken);
        }
        QStringList steps;
        db::RestoreOutcome outcome;
        {
            const db::ProgressReport report([&](const QString& step) { steps << step; }, [] {});
            outcome = testsupport::restoreAsOwner(conn(), file);
        }
        ASSERT_TRUE(testsupport::restored(outcome));
        if (!testsupport::usingPostgres()) {
            EXPECT_FALSE(std::any_of(steps.cbegin(), steps.cend(), [](const QString& step) {
                return step.startsWith(QLatin1String("Copying the rows of the table"));
            })) << steps.join(QLatin1Char('\n')).toStdString();
            const QSet<QString> named = db::SchemaLoader::namesOfSteps(testsupport::databaseDir(),
                                                                       version, db::Engine::SQLite);
            const QMap<QString, qint64> pages = rootPages(conn());
            QStringList moved;
            for (auto it = backupPages.cbegin(); it != backupPages.cend(); ++it)
                if (!named.contains(it.key()) && !it.key().startsWith(QLatin1String("sqlite_")) &&
                    pages.value(it.key()) != it.value())
                    moved << it.key();
            EXPECT_EQ(moved, QStringList());
        }
        EXPECT_EQ(outcome.repairs, QStringList());
        EXPECT_EQ(db::storedSchemaVersion(conn()), delivered);
        EXPECT_EQ(testsupport::roomRows(conn()),
                  (QStringList{QStringLiteral("ward=12.5"), QStringLiteral("theatre=12.5")}));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE VoucherID = 1")),
                  2);
        EXPECT_EQ(conn()
                      .scalar(QStringLiteral("SELECT SUM(RateSum) FROM vw_ProductRateTotals "
                                             "WHERE SessionID = 1 AND ProductID = 7"))
                      .toLongLong(),
                  225000);
        add(QStringLiteral("after"), 3);
        EXPECT_GT(
            conn().scalar(QStringLiteral("SELECT MAX(RoomID) FROM gen_RoomInfo")).toLongLong(),
            deletedKey);
    }
}

} // namespace
