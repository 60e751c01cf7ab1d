// The database layer on both engines: bound values come back unchanged, dates compare as dates,
// identities, case-insensitive text, amounts, transactions, record sets and the loader.
#include "OtherWorkstation.h"
#include "OwnTables.h"
#include "TestDatabase.h"
#include "WorkstationLocale.h"

#include "platform/db/Statement.h"

#include <malloc.h>
#include <sys/stat.h>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator count (GCC ships no header that declares it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "platform/db/Dialect.h"
#include "platform/db/LockedRow.h"
#include "platform/db/NumberText.h"
#include "platform/db/RawRows.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/RowStream.h"
#include "platform/db/SchemaLoader.h"
#include "platform/db/Transaction.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>

#include <atomic>
#include <cmath>
#include <limits>
#include <random>

using db::DbError;
using db::RecordSet;

namespace {

class DbLayer : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        // The probe table is the case's own: the schema's owner makes it, and the workstations'
        // role writes it as it writes the program's.
        // The case's own table: made by the schema's owner (the workstations' role makes none).
        owner().execute(db::SchemaLoader::mapTypeWords(
            QStringLiteral("CREATE TABLE t_Probe (ProbeID IDENTITY_KEY, Title CITEXT, "
                           "Amount AMOUNT, ProbeDate DATE, Stamp DATETIME, Active FLAG DEFAULT 0, "
                           "Code INTEGER)"),
            conn().engine()));
    }
    qint64 insert(const QString& title, const QVariant& amount = 0, const QVariant& date = {},
                  const QVariant& code = {}) {
        return conn().insertReturningId(
            QStringLiteral(
                "INSERT INTO t_Probe (Title, Amount, ProbeDate, Code) VALUES (?, ?, ?, ?)"),
            {title, amount, date, code}, QStringLiteral("ProbeID"));
    }
};

TEST_F(DbLayer, HostileTextComesBackUnchangedAndChangesNothing) {
    const QStringList texts = {
        QStringLiteral("O'Brien"),
        QStringLiteral("'; DROP TABLE t_Probe; --"),
        QStringLiteral("a;b;c"),
        QStringLiteral("SELECT * FROM Accounts WHERE 1=1 OR ''=''"),
        QStringLiteral("back\\slash \"quoted\" %_ wild"),
        QStringLiteral("Ünïcödé ناصر"),
    };
    for (const QString& t : texts) {
        const qint64 id = insert(t);
        EXPECT_EQ(conn()
                      .scalar(QStringLiteral("SELECT Title FROM t_Probe WHERE ProbeID = ?"), {id})
                      .toString(),
                  t);
        EXPECT_EQ(conn()
                      .scalar(QStringLiteral("SELECT COUNT(*) FROM t_Probe WHERE Title = ?"), {t})
                      .toInt(),
                  1)
            << t.toStdString();
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM t_Probe")).toInt(), texts.size());
}

TEST_F(DbLayer, IdentityKeysComeBackInOrder) {
    const qint64 a = insert(QStringLiteral("first"));
    const qint64 b = insert(QStringLiteral("second"));
    EXPECT_GT(a, 0);
    EXPECT_EQ(b, a + 1);
}

TEST_F(DbLayer, DatesCompareAsDatesAcrossMonthAndYearBoundaries) {
    insert(QStringLiteral("jan31"), 0, QDate(2025, 1, 31));
    insert(QStringLiteral("feb01"), 0, QDate(2025, 2, 1));
    insert(QStringLiteral("dec31"), 0, QDate(2024, 12, 31));
    insert(QStringLiteral("jan01"), 0, QDate(2025, 1, 1));

    RecordSet rs = conn().query(QStringLiteral("SELECT Title FROM t_Probe WHERE ProbeDate > ? "
                                               "ORDER BY ProbeDate"),
                                {QDate(2025, 1, 31)});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("Title"), QStringLiteral("feb01"));

    rs = conn().query(QStringLiteral("SELECT Title FROM t_Probe WHERE ProbeDate BETWEEN ? AND ? "
                                     "ORDER BY ProbeDate"),
                      {QDate(2024, 12, 31), QDate(2025, 1, 1)});
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.text("Title"), QStringLiteral("dec31"));

    rs = conn().query(QStringLiteral("SELECT ProbeDate FROM t_Probe WHERE Title = 'feb01'"));
    EXPECT_EQ(rs.date("ProbeDate"), QDate(2025, 2, 1));
}

TEST_F(DbLayer, DateTimesRoundTripAndDialectDateParts) {
    const QDateTime stamp(QDate(2025, 3, 9), QTime(23, 59, 30));
    const qint64 id = insert(QStringLiteral("x"), 0, QDate(2024, 2, 28));
    conn().execute(QStringLiteral("UPDATE t_Probe SET Stamp = ? WHERE ProbeID = ?"), {stamp, id});
    RecordSet rs =
        conn().query(QStringLiteral("SELECT Stamp FROM t_Probe WHERE ProbeID = ?"), {id});
    EXPECT_EQ(rs.dateTime("Stamp"), stamp);

    const db::Dialect d(conn());
    rs = conn().query(
        QStringLiteral("SELECT %1 AS y, %2 AS m, %3 AS d, %4 AS next, %5 AS gap, %6 AS dmy "
                       "FROM t_Probe WHERE ProbeID = ?")
            .arg(d.year(QStringLiteral("ProbeDate")), d.month(QStringLiteral("ProbeDate")),
                 d.day(QStringLiteral("ProbeDate")),
                 d.addDays(QStringLiteral("ProbeDate"), QStringLiteral("2")),
                 d.daysBetween(QStringLiteral("ProbeDate"), QStringLiteral("?")),
                 d.dayMonthYear(QStringLiteral("ProbeDate"))),
        {QDate(2024, 3, 31), id});
    EXPECT_EQ(rs.integer("Y"), 2024);
    EXPECT_EQ(rs.integer("M"), 2);
    EXPECT_EQ(rs.integer("D"), 28);
    EXPECT_EQ(rs.date("NEXT"), QDate(2024, 3, 1)); // leap year
    EXPECT_EQ(rs.integer("GAP"), 32);
    EXPECT_EQ(rs.text("DMY"), QStringLiteral("28/02/2024"));
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT %1 FROM t_Probe WHERE ProbeID = ?")
                              .arg(d.dayMonthNameYearTime(QStringLiteral("Stamp"))),
                          {id})
                  .toString(),
              QStringLiteral("09-Mar-2025 23:59:30"));
    EXPECT_TRUE(conn()
                    .scalar(QStringLiteral("SELECT %1 FROM t_Probe WHERE ProbeID = ?")
                                .arg(d.dayMonthNameYearTime(QStringLiteral("ProbeDate"))),
                            {id})
                    .toString()
                    .startsWith(QStringLiteral("28-Feb-2024")));
    EXPECT_TRUE(
        db::toDate(conn().scalar(QStringLiteral("SELECT %1").arg(d.currentDate()))).isValid());
}

TEST_F(DbLayer, TextComparesWithoutRegardToCase) {
    insert(QStringLiteral("Detail"));
    insert(QStringLiteral("GENERAL"));
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM t_Probe WHERE Title = 'detail'"))
                  .toInt(),
              1);
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM t_Probe WHERE Title = ?"),
                          {QStringLiteral("general")})
                  .toInt(),
              1);
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM t_Probe WHERE Title LIKE ?"),
                          {QStringLiteral("det%")})
                  .toInt(),
              1);
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM t_Probe WHERE Title IN ('DETAIL', "
                                         "'general')"))
                  .toInt(),
              2);
    // Mixed-case table and column names name the same objects.
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM T_PROBE WHERE title LIKE 'GEN%'"))
                  .toInt(),
              1);
}

TEST_F(DbLayer, AmountsKeepFourDecimals) {
    const qint64 id = insert(QStringLiteral("amt"), 1234567.8912);
    EXPECT_DOUBLE_EQ(
        conn()
            .scalar(QStringLiteral("SELECT Amount FROM t_Probe WHERE ProbeID = ?"), {id})
            .toDouble(),
        1234567.8912);
    // More decimals than an amount holds are cut to four, the same way on both engines.
    const qint64 id2 = insert(QStringLiteral("amt2"), 2.34565);
    EXPECT_DOUBLE_EQ(
        conn()
            .scalar(QStringLiteral("SELECT Amount FROM t_Probe WHERE ProbeID = ?"), {id2})
            .toDouble(),
        2.3456);
    EXPECT_DOUBLE_EQ(conn().scalar(QStringLiteral("SELECT SUM(Amount) FROM t_Probe")).toDouble(),
                     1234570.2368);
}

TEST_F(DbLayer, EmptyChoicesBindAsNullAndFlagsDefaultToZero) {
    const qint64 id = insert(QStringLiteral("n"), 0, {}, db::nullIfZero(0));
    RecordSet rs = conn().query(QStringLiteral("SELECT * FROM t_Probe WHERE ProbeID = ?"), {id});
    EXPECT_TRUE(rs.isNull("Code"));
    EXPECT_TRUE(rs.isNull("ProbeDate"));
    EXPECT_FALSE(rs.flag("Active"));
    EXPECT_EQ(rs.integer("Active"), 0);
    EXPECT_EQ(
        conn().scalar(QStringLiteral("SELECT COUNT(*) FROM t_Probe WHERE Code IS NULL")).toInt(),
        1);
    EXPECT_TRUE(db::nullIfEmpty(QStringLiteral("   ")).isNull());
    EXPECT_EQ(db::nullIfEmpty(QStringLiteral(" a ")).toString(), QStringLiteral("a"));
    conn().execute(QStringLiteral("UPDATE t_Probe SET Active = ? WHERE ProbeID = ?"), {true, id});
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Active FROM t_Probe")).toInt(), 1);
}

TEST_F(DbLayer, FailureMidTransactionLeavesNothingWritten) {
    {
        db::Transaction tx(conn());
        insert(QStringLiteral("kept?"));
        EXPECT_THROW(conn().execute(QStringLiteral("INSERT INTO NoSuchTable (X) VALUES (1)")),
                     DbError);
        // The guard goes out of scope without commit: everything is rolled back.
    }
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM t_Probe")).toInt(), 0);

    {
        db::Transaction tx(conn());
        insert(QStringLiteral("one"));
        insert(QStringLiteral("two"));
        tx.commit();
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM t_Probe")).toInt(), 2);
    // Shared procedures never open a transaction of their own: a second one is refused.
    db::Transaction outer(conn());
    EXPECT_THROW(db::Transaction inner(conn()), DbError);
}

// What a transaction leaves to go with a later statement (executeLater, queryLater) is sent with
// it in one round trip on PostgreSQL, its BEGIN with it (SQLite runs each at once), and refused as
// a whole: the third of a batch failing (a statement the database refuses, or a read whose check
// refuses) throws its own error, by the statement that sent it at the latest, and the two before
// it are rolled back with the rest; accepted, the COMMIT goes with the last.
TEST_F(DbLayer, ABatchWhoseThirdStatementIsRefusedRollsBackWhole) {
    const QString insertProbe = QStringLiteral("INSERT INTO t_Probe (Title, Code) VALUES (?, ?)");
    const QString count = QStringLiteral("SELECT COUNT(*) FROM t_Probe");
    const bool server = conn().engine() == db::Engine::PostgreSQL;
    {
        const qint64 trips = conn().roundTrips();
        db::Transaction tx(conn(), db::Transaction::Save);
        try {
            conn().executeLater(insertProbe, {QStringLiteral("one"), 1});
            conn().executeLater(insertProbe, {QStringLiteral("two"), 2});
            conn().executeLater(QStringLiteral("INSERT INTO NoSuchTable (X) VALUES (?)"), {3});
            conn().scalar(count);
            ADD_FAILURE() << "the refused statement throws";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.sql().contains(QLatin1String("NoSuchTable"))) << e.sql().toStdString();
        }
        if (server) {
            EXPECT_EQ(conn().roundTrips() - trips, 1);
        }
    }
    EXPECT_EQ(conn().scalar(count).toInt(), 0);
    {
        db::Transaction tx(conn(), db::Transaction::Save);
        try {
            conn().executeLater(insertProbe, {QStringLiteral("one"), 1});
            conn().executeLater(insertProbe, {QStringLiteral("two"), 2});
            conn().queryLater(db::Statement(count), [](const RecordSet& rows) {
                if (rows.value(0).toInt() == 2)
                    throw db::SaveRefused(QStringLiteral("Two Are Too Many."));
            });
            conn().scalar(QStringLiteral("SELECT 1"));
            ADD_FAILURE() << "the check refuses";
        } catch (const db::SaveRefused& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Two Are Too Many."));
        }
    }
    EXPECT_EQ(conn().scalar(count).toInt(), 0);
    // Accepted: the statements go with the read, and the last with the token, its answer before
    // the COMMIT (this server process's first save: the token row's key is the server's to give).
    const qint64 trips = conn().roundTrips();
    db::Transaction tx(conn(), db::Transaction::Save);
    conn().executeLater(insertProbe, {QStringLiteral("one"), 1});
    conn().executeLater(insertProbe, {QStringLiteral("two"), 2});
    EXPECT_EQ(conn().scalar(count).toInt(), 2);
    conn().executeLater(insertProbe, {QStringLiteral("three"), 3});
    tx.commit();
    if (server) {
        EXPECT_EQ(conn().roundTrips() - trips, 3);
    }
    EXPECT_EQ(conn().scalar(count).toInt(), 3);
}

TEST_F(DbLayer, RecordSetNavigatesFindsClonesAndRequeries) {
    for (int i = 1; i <= 3; ++i)
        insert(QStringLiteral("Row%1").arg(i), i * 10, {}, i);
    RecordSet rs = conn().query(
        QStringLiteral("SELECT ProbeID, Title AS ProbeTitle, Code FROM t_Probe ORDER BY Code"));
    ASSERT_EQ(rs.recordCount(), 3);
    EXPECT_FALSE(rs.bof());
    EXPECT_EQ(rs.text("probetitle"), QStringLiteral("Row1")); // any case finds the field
    EXPECT_EQ(rs.text("PROBETITLE"), QStringLiteral("Row1"));
    rs.moveNext();
    rs.moveNext();
    EXPECT_EQ(rs.integer("Code"), 3);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.value("Code"), DbError);
    rs.moveLast();
    EXPECT_EQ(rs.integer("Code"), 3);
    rs.movePrevious();
    rs.movePrevious();
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_THROW(rs.value("NoSuchField"), DbError);

    rs.moveFirst();
    EXPECT_TRUE(rs.find(QStringLiteral("ProbeTitle"), QStringLiteral("row2")));
    EXPECT_EQ(rs.integer("Code"), 2);
    EXPECT_FALSE(rs.find(QStringLiteral("Code"), 1)); // searches forward from the current row
    EXPECT_TRUE(rs.eof());
    EXPECT_TRUE(rs.find(QStringLiteral("Code"), 1, true));

    RecordSet copy = rs.clone();
    copy.moveLast();
    EXPECT_EQ(rs.integer("Code"), 1); // the clone has its own cursor
    EXPECT_EQ(copy.integer("Code"), 3);

    insert(QStringLiteral("Row4"), 40, {}, 4);
    EXPECT_EQ(copy.recordCount(), 3);
    copy.requery();
    EXPECT_EQ(copy.recordCount(), 4);
    EXPECT_EQ(rs.recordCount(), 3);

    RecordSet none = conn().query(QStringLiteral("SELECT * FROM t_Probe WHERE 1 = 0"));
    EXPECT_TRUE(none.bof());
    EXPECT_TRUE(none.eof());
    EXPECT_EQ(none.recordCount(), 0);
    EXPECT_TRUE(conn().scalar(QStringLiteral("SELECT Title FROM t_Probe WHERE 1 = 0"), {}, 7) == 7);
}

TEST_F(DbLayer, CommandTimeoutStopsALongWait) {
    if (conn().engine() == db::Engine::PostgreSQL) {
        // Stopped, in words: the sleep would have succeeded after its five seconds.
        conn().setCommandTimeout(1);
        try {
            conn().execute(QStringLiteral("SELECT pg_sleep(5)"));
            ADD_FAILURE() << "not stopped";
        } catch (const DbError& e) {
            EXPECT_EQ(e.stop(), DbError::Stop::TimedOut);
            EXPECT_EQ(e.message(), db::kAnsweredTooLate);
            EXPECT_TRUE(e.serverText().contains(QLatin1String("statement timeout")))
                << e.serverText().toStdString();
        }
        conn().setCommandTimeout(0);
        EXPECT_NO_THROW(conn().execute(QStringLiteral("SELECT pg_sleep(0.1)")));
        return;
    }
    // SQLite: a second workstation holds the write lock; the wait gives up after the time-out,
    // while the other still holds it (a slow machine only makes the wait longer).
    db::Connection other;
    ASSERT_TRUE(other.open(conn().settings()));
    db::Transaction lock(other);
    other.execute(QStringLiteral("INSERT INTO t_Probe (Title) VALUES ('locked')"));
    conn().setCommandTimeout(1);
    QElapsedTimer t;
    t.start();
    EXPECT_THROW(insert(QStringLiteral("waits")), DbError);
    EXPECT_GE(t.elapsed(), 900);
    EXPECT_TRUE(other.inTransaction());
}

// A right the workstations' role lacks is told in the server's words, never as a lock wait (the
// server's code for it, 42501, is no SQLite code, though its low byte reads as SQLite's busy).
TEST_F(DbLayer, ARightTheRoleLacksIsToldAsWhatItIs) {
    if (conn().engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "a SQLite file has no roles";
    for (const char* sql : {"UPDATE sys_SchemaVersion SET Version = Version",
                            "ALTER TABLE gen_RoomInfo SET (fillfactor = 90)"}) {
        SCOPED_TRACE(sql);
        try {
            conn().execute(QLatin1String(sql));
            ADD_FAILURE() << "the workstations' role ran it";
        } catch (const DbError& e) {
            EXPECT_EQ(e.stop(), DbError::Stop::None);
            EXPECT_EQ(e.nativeCode(), QStringLiteral("42501"));
            EXPECT_NE(e.message(), db::kWaitedTooLong);
            EXPECT_TRUE(e.message().contains(QStringLiteral("permission denied")) ||
                        e.message().contains(QStringLiteral("must be owner")))
                << e.message().toStdString();
        }
    }
}

// Another workstation holds a record's lock (PostgreSQL: the row; SQLite: the write lock its
// transaction took). A transaction here waits the lock wait (five seconds as a connection starts,
// within the command time-out), then is stopped in words: a save's own, another transaction's,
// what the server said kept aside; nothing is left open. A Long transaction waits as long as the
// command time-out, and once the lock is gone the same save goes through.
TEST_F(DbLayer, ALockWaitEndsInWordsAfterTheBound) {
    conn().setCommandTimeout(300);
    if (conn().engine() == db::Engine::PostgreSQL) {
        EXPECT_EQ(conn().scalar(QStringLiteral("SHOW lock_timeout")).toString(),
                  QStringLiteral("5s"));
    } else {
        EXPECT_EQ(conn().scalar(QStringLiteral("PRAGMA busy_timeout")).toInt(), 5000);
    }
    const qint64 id = insert(QStringLiteral("held"));
    const auto take = [&](db::Connection& c) {
        db::lockStoredRow(c, QStringLiteral("t_Probe"), QStringLiteral("ProbeID"), id);
        c.execute(QStringLiteral("UPDATE t_Probe SET Code = 1 WHERE ProbeID = ?"), {id});
    };
    conn().setLockWait(1);
    {
        db::Connection other;
        ASSERT_TRUE(other.open(conn().settings()));
        db::Transaction holding(other, db::Transaction::Save);
        take(other);
        const struct {
            db::Transaction::Kind kind;
            const QString& told;
        } cases[] = {{db::Transaction::Save, db::kSaveWaitedTooLong},
                     {db::Transaction::Plain, db::kWaitedTooLong}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.kind);
            QElapsedTimer t;
            t.start();
            try {
                db::Transaction tx(conn(), c.kind);
                take(conn());
                ADD_FAILURE() << "not stopped";
            } catch (const DbError& e) {
                EXPECT_EQ(e.stop(), DbError::Stop::LockWait);
                EXPECT_EQ(e.message(), c.told);
                EXPECT_FALSE(e.serverText().isEmpty());
                EXPECT_NE(e.serverText(), e.message());
            }
            EXPECT_GE(t.elapsed(), 900);
            EXPECT_LT(t.elapsed(), 4500);
            EXPECT_FALSE(conn().inTransaction());
        }
    }
    // A Long transaction waits past the bound for a lock held a moment longer.
    std::atomic<bool> held{false};
    testsupport::OtherWorkstation other(conn().settings(), [&](db::Connection& c) {
        db::Transaction holding(c);
        take(c);
        held = true;
        QThread::msleep(1800);
    });
    while (!held && !other.done())
        QThread::msleep(5);
    {
        db::Transaction tx(conn(), db::Transaction::Long);
        EXPECT_NO_THROW(take(conn()));
        if (conn().engine() == db::Engine::PostgreSQL) {
            EXPECT_EQ(conn().scalar(QStringLiteral("SHOW lock_timeout")).toString(),
                      QStringLiteral("5min"));
        }
        tx.commit();
    }
    EXPECT_EQ(other.join(), QString());
    // The bound again for what comes after it; with the lock gone a save goes through.
    if (conn().engine() == db::Engine::PostgreSQL) {
        EXPECT_EQ(conn().scalar(QStringLiteral("SHOW lock_timeout")).toString(),
                  QStringLiteral("1s"));
    }
    db::Transaction tx(conn(), db::Transaction::Save);
    EXPECT_NO_THROW(take(conn()));
    tx.commit();
}

// A locked row handed on is the proof of its lock for the transaction that took it alone: not
// once that transaction has ended, not in the next one, not for another connection; and it holds
// the row as the lock read it, or none for a key no longer stored.
TEST_F(DbLayer, ALockedRowIsHeldByTheTransactionThatTookItAlone) {
    const qint64 id = insert(QStringLiteral("held"));
    db::Connection other;
    ASSERT_TRUE(other.open(conn().settings()));
    db::LockedRow locked;
    {
        db::Transaction tx(conn(), db::Transaction::Save);
        locked = db::lockStoredRecord(conn(), QStringLiteral("t_Probe"), QStringLiteral("ProbeID"),
                                      id, QStringLiteral("ProbeID, Title"));
        EXPECT_TRUE(locked.heldIn(conn()));
        EXPECT_FALSE(locked.heldIn(other));
        EXPECT_EQ(locked.key(), id);
        EXPECT_EQ(locked.row().text(QStringLiteral("Title")), QStringLiteral("held"));
        EXPECT_TRUE(db::lockStoredRecord(conn(), QStringLiteral("t_Probe"),
                                         QStringLiteral("ProbeID"), id + 1000)
                        .isEmpty());
        tx.commit();
    }
    EXPECT_FALSE(locked.heldIn(conn()));
    db::Transaction next(conn(), db::Transaction::Save);
    EXPECT_FALSE(locked.heldIn(conn()));
    EXPECT_FALSE(db::LockedRow().heldIn(conn()));
    // Taken outside a transaction, nothing is held.
    EXPECT_FALSE(
        db::lockStoredRecord(other, QStringLiteral("t_Probe"), QStringLiteral("ProbeID"), id)
            .heldIn(other));
}

// SQLite: a transaction that reads before it writes while another workstation writes. Begun as
// a reader it would fail at its first write at once ("database is locked"); it waits instead
// and succeeds after the other has committed. The order of events tells, not a clock: its write
// returns only once the writer has committed.
TEST_F(DbLayer, SQLiteTransactionThatReadsThenWritesWaitsForAnotherWriter) {
    if (conn().engine() != db::Engine::SQLite)
        GTEST_SKIP() << "PostgreSQL writers of different rows do not wait for each other";
    insert(QStringLiteral("first"));
    db::Transaction writer(conn());
    insert(QStringLiteral("writer"));

    std::atomic<bool> started{false};
    std::atomic<bool> committing{false};
    std::atomic<bool> returnedAfterCommit{false};
    testsupport::OtherWorkstation other(conn().settings(), [&](db::Connection& c) {
        started = true;
        db::Transaction tx(c);
        const int rows = c.scalar(QStringLiteral("SELECT COUNT(*) FROM t_Probe")).toInt();
        c.execute(QStringLiteral("INSERT INTO t_Probe (Title, Code) VALUES ('reader', ?)"), {rows});
        returnedAfterCommit = committing.load();
        tx.commit();
    });
    while (!started && !other.done())
        QThread::msleep(5);
    QThread::msleep(100);       // time for it to reach its wait; a slow start changes nothing below
    EXPECT_FALSE(other.done()); // waiting, not failed
    // Marked before the commit: the other's write cannot return before the commit lets it.
    committing = true;
    writer.commit();
    const QString error = other.join();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(returnedAfterCommit.load());
    // It read after the writer had committed: it counted both earlier rows.
    EXPECT_EQ(
        conn().scalar(QStringLiteral("SELECT Code FROM t_Probe WHERE Title = 'reader'")).toInt(),
        2);
}

// PostgreSQL: a reader's statements (a report's, run again with another period) are planned
// for their own values every time; the program's own connection keeps the server's choice, so
// that a posting's statements run five times and more are planned once.
TEST_F(DbLayer, AReadersStatementsArePlannedForTheirOwnValues) {
    if (conn().engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite plans each statement as it is prepared";
    db::Connection reader;
    ASSERT_TRUE(reader.openReader(conn().settings())) << reader.lastError().toStdString();
    const QString setting = QStringLiteral("SELECT current_setting('plan_cache_mode')");
    EXPECT_EQ(reader.scalar(setting).toString(), QStringLiteral("force_custom_plan"));
    EXPECT_EQ(conn().scalar(setting).toString(), QStringLiteral("auto"));
}

// A PostgreSQL session takes the workstation's settings with its start-up, no statement each: its
// name, its time zone, a command time-out set before the opening; the opening is the server's
// start-up exchange alone (one, where the server trusts the test's login), no statement.
TEST_F(DbLayer, ASessionStartsWithTheWorkstationsSettingsInItsOpening) {
    if (conn().engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "SQLite has no server session";
    for (const bool reader : {false, true}) {
        SCOPED_TRACE(reader ? "a reader" : "the program's own");
        db::Connection c;
        c.setCommandTimeout(7);
        ASSERT_TRUE(reader ? c.openReader(conn().settings()) : c.open(conn().settings()))
            << c.lastError().toStdString();
        EXPECT_EQ(c.roundTrips(), 1);
        const auto setting = [&](const char* name) {
            return c.scalar(QStringLiteral("SELECT current_setting(?)"), {QLatin1String(name)})
                .toString();
        };
        EXPECT_EQ(setting("TimeZone"), QString::fromUtf8(QTimeZone::systemTimeZoneId()));
        EXPECT_EQ(setting("application_name"), QSysInfo::machineHostName().left(60));
        EXPECT_EQ(setting("statement_timeout"), QStringLiteral("7s"));
        EXPECT_EQ(c.commandTimeout(), 7);
    }
}

// Within a read scope a read repeated alike is given the rows read first and sends nothing; a
// write forgets them, and so does the scope's end.
TEST_F(DbLayer, AReadScopeReadsARepeatedReadOnce) {
    insert(QStringLiteral("First"), 0, {}, 1);
    const QString sql = QStringLiteral("SELECT Title FROM t_Probe WHERE Code = ? ORDER BY ProbeID");
    const auto titles = [&](db::RecordSet rs) {
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("Title"));
        return out;
    };
    {
        const db::Connection::ReadsOnce once(conn());
        EXPECT_EQ(titles(conn().query(sql, {1})), QStringList{"First"});
        const qint64 trips = conn().roundTrips();
        EXPECT_EQ(titles(conn().query(sql, {1})), QStringList{"First"});
        EXPECT_EQ(conn().scalar(sql, {1}).toString(), QStringLiteral("First"));
        EXPECT_EQ(conn().roundTrips(), trips);
        // Other values are another read.
        EXPECT_TRUE(titles(conn().query(sql, {2})).isEmpty());
        EXPECT_EQ(conn().roundTrips(), trips + 1);
        insert(QStringLiteral("Second"), 0, {}, 1);
        EXPECT_EQ(titles(conn().query(sql, {1})), QStringList({"First", "Second"}));
    }
    conn().execute(QStringLiteral("UPDATE t_Probe SET Title = 'Third' WHERE Title = 'Second'"));
    const db::Connection::ReadsOnce again(conn());
    EXPECT_EQ(titles(conn().query(sql, {1})), QStringList({"First", "Third"}));
}

TEST_F(DbLayer, NumbersThatAreNotFiniteAreNeverStored) {
    for (const double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(insert(QStringLiteral("bad"), bad), DbError) << bad;
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM t_Probe")).toInt(), 0);
}

// Typed text in a LIKE matches itself: '%', '_' and '\' are no wildcards, and the comparison
// ignores case as the column does.
TEST_F(DbLayer, TypedTextInALikeMatchesOnlyItself) {
    for (const char* title :
         {"50% off", "50x off", "a_b", "axb", "back\\slash", "backXslash", "Plain"})
        insert(QLatin1String(title));
    struct Case {
        const char* typed;
        QStringList found;
    };
    const Case cases[] = {
        {"%", {"50% off"}},        {"_", {"a_b"}},       {"A_B", {"a_b"}}, {"\\", {"back\\slash"}},
        {"k\\s", {"back\\slash"}}, {"plain", {"Plain"}}, {"%%", {}},
    };
    const db::Dialect dialect(conn());
    for (const Case& c : cases) {
        for (const QString& condition :
             {db::Dialect::like(QStringLiteral("Title"), QStringLiteral("?")),
              dialect.likeNoCase(QStringLiteral("Title"), QStringLiteral("?"))}) {
            RecordSet rs =
                conn().query(QStringLiteral("SELECT Title FROM t_Probe WHERE %1 ORDER BY ProbeID")
                                 .arg(condition),
                             {db::Dialect::likeContains(QLatin1String(c.typed))});
            QStringList found;
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                found << rs.text(QStringLiteral("Title"));
            EXPECT_EQ(found, c.found) << c.typed << " " << condition.toStdString();
        }
    }
    EXPECT_EQ(db::Dialect::likeLiteral(QStringLiteral("1_2%3\\")), QStringLiteral("1\\_2\\%3\\\\"));
}

// Amounts of 14 to 19 significant digits go in as the decimal numbers they are, rounded to the 4
// decimals they are stored with, up to the largest amount stored; one beyond it is refused with
// the system's words before the engine sees it, on both engines.
TEST_F(DbLayer, AmountsAreStoredToTheirTenThousandthUpToTheLargestAmount) {
    const struct {
        double typed;
        const char* stored; // as the database holds it, to 4 decimals
    } cases[] = {
        {1234567890.1234, "1234567890.1234"},         // 14 significant digits
        {12345678901.23456, "12345678901.2346"},      // 16, the fifth decimal rounded
        {123456789012.3456, "123456789012.3456"},     // 16
        {12345678901.23455, "12345678901.2346"},      // 16, a half to the even digit ...
        {12345678901.23465, "12345678901.2346"},      // ... either way
        {922337203685477.4, "922337203685477.4"},     // 16
        {123456789012345.6789, "123456789012345.67"}, // 19 typed: what an amount carries of them
        {db::kLargestAmount, "922337203685477.5"},    // the largest amount stored
        {-db::kLargestAmount, "-922337203685477.5"},
    };
    // Bound, stored and read back the same under a language that writes decimals after a comma.
    testsupport::WorkstationLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.ok());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const qint64 id = insert(QStringLiteral("amount"), c.typed);
        const double back =
            conn()
                .scalar(QStringLiteral("SELECT Amount FROM t_Probe WHERE ProbeID = ?"), {id})
                .toDouble();
        EXPECT_EQ(back, QByteArray(c.stored).toDouble()); // read with a point in any locale
        if (conn().engine() == db::Engine::PostgreSQL) {
            // The engine holds the decimal number itself.
            EXPECT_EQ(
                conn()
                    .scalar(
                        QStringLiteral(
                            "SELECT CAST(Amount AS VARCHAR(40)) FROM t_Probe WHERE ProbeID = ?"),
                        {id})
                    .toString()
                    .remove(QRegularExpression(QStringLiteral("\\.?0+$"))),
                QString::fromLatin1(c.stored));
        }
    }
    // One beyond the largest amount, or far beyond it: refused, nothing written, in the words of
    // the system.
    const int before = conn().scalar(QStringLiteral("SELECT COUNT(*) FROM t_Probe")).toInt();
    for (const double beyond :
         {std::nextafter(db::kLargestAmount, 1e300), -std::nextafter(db::kLargestAmount, 1e300),
          1e15, 1e16, 922337203685477.5807}) {
        SCOPED_TRACE(beyond);
        try {
            insert(QStringLiteral("beyond"), beyond);
            ADD_FAILURE() << "stored";
        } catch (const db::SaveRefused& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("The amount ")))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().endsWith(QStringLiteral(" is too large to be stored.")))
                << e.message().toStdString();
        }
        try {
            conn().execute(QStringLiteral("UPDATE t_Probe SET Amount = ? WHERE ProbeID > 0"),
                           {beyond});
            ADD_FAILURE() << "updated";
        } catch (const db::SaveRefused&) {
        }
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM t_Probe")).toInt(), before);
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM t_Probe WHERE Amount > ?"), {1e15})
                  .toInt(),
              0);
    EXPECT_TRUE(db::isStorableAmount(db::kLargestAmount));
    EXPECT_FALSE(db::isStorableAmount(std::nextafter(db::kLargestAmount, 1e300)));
}

// A number as a server writes it is read with its point whatever the workstation's language,
// beyond a double's range as an infinity of its sign or as 0, NaN and the infinities by name.
TEST(NumberText, ANumberIsReadWithItsPointInEveryLanguage) {
    testsupport::WorkstationLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.ok());
    const double infinity = std::numeric_limits<double>::infinity();
    const std::string huge = "1" + std::string(400, '0') + ".5";
    const std::string tiny = "-0." + std::string(400, '0') + "1";
    const struct {
        std::string text;
        double value;
    } cases[] = {{"12.5", 12.5},
                 {"1500.75", 1500.75},
                 {"-0.25", -0.25},
                 {"+4", 4},
                 {"1e+20", 1e20},
                 {"1E-3", 0.001},
                 {"1e400", infinity},
                 {"-1e400", -infinity},
                 {"1e-400", 0},
                 {huge, infinity},
                 {tiny, 0},
                 {"Infinity", infinity},
                 {"-Infinity", -infinity},
                 {"12.5 kg", 12.5},
                 {"abc", 0},
                 {"--5", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(db::numberFromText(c.text), c.value) << c.text;
    EXPECT_TRUE(std::signbit(db::numberFromText(tiny)));
    EXPECT_TRUE(std::isnan(db::numberFromText("NaN")));
}

TEST(Rounding, HalvesGoToTheEvenDigit) {
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    const Case cases[] = {
        {2.345, 2, 2.34},
        {2.355, 2, 2.36},
        {2.3449, 2, 2.34},
        {2.3451, 2, 2.35},
        {-2.345, 2, -2.34},
        {-2.355, 2, -2.36},
        {12.5, 0, 12.0},
        {13.5, 0, 14.0},
        {-12.5, 0, -12.0},
        {-13.5, 0, -14.0},
        {0.125, 2, 0.12},
        {0.135, 2, 0.14},
        {1.005, 2, 1.0},
        {100.0, 2, 100.0},
        {0.1 + 0.2, 2, 0.3},
        {2.5, 0, 2.0},
        {1234567.895, 2, 1234567.9},
        {-0.004, 2, 0.0},
        // Large whole amounts stay themselves; their halves still go to the even digit.
        {9999999999.0, 0, 9999999999.0},
        {1234567890.4, 0, 1234567890.0},
        {987654321.5, 0, 987654322.0},
        {123456789012.345, 2, 123456789012.34},
        // Every digit counts, beyond fifteen too.
        {922337203685477.4, 4, 922337203685477.4},
        {123456789012.3455, 3, 123456789012.346},
        {123456789012.3465, 3, 123456789012.346},
        {99999999999.99995, 4, 100000000000.0},
        {0.99995, 4, 1.0},
        {-9.995, 2, -10.0},
        {0.00005, 4, 0.0},
    };
    // The same under a language that writes decimals after a comma (the C library's too).
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        testsupport::WorkstationLocale language(locale);
        ASSERT_TRUE(language.ok());
        for (const Case& c : cases)
            EXPECT_DOUBLE_EQ(db::roundHalfEven(c.value, c.decimals), c.expected)
                << c.value << " to " << c.decimals << " under " << locale;
    }
    EXPECT_DOUBLE_EQ(db::roundAmount(2.345), 2.34);
    EXPECT_DOUBLE_EQ(db::roundWhole(13.5), 14.0);
    EXPECT_FALSE(std::signbit(db::roundAmount(-0.004)));
}

// The whole-number reading of a value gives what its text gives, over amounts, their sums and
// products, halves, every magnitude a double holds and the edges where the whole numbers stop.
TEST(Rounding, TheWholeNumberReadingGivesWhatTheTextGives) {
    std::mt19937_64 random(20250701);
    std::uniform_int_distribution<qint64> cents(-100000000000LL, 100000000000LL);
    std::uniform_real_distribution<double> any(-1e7, 1e7);
    const auto same = [](double value, int decimals) {
        const double text = db::roundHalfEvenAsText(value, decimals);
        const double number = db::roundHalfEven(value, decimals);
        return number == text && std::signbit(number) == std::signbit(text);
    };
    int reached = 0;
    for (int i = 0; i < 30000; ++i) {
        const int decimals = i % 9;
        const double amount = static_cast<double>(cents(random)) / 100.0;
        const double values[] = {
            any(random),
            amount,
            static_cast<double>(cents(random)) / 10000.0 + 0.00005,
            amount * static_cast<double>(cents(random) % 1000) / 7.0,
            static_cast<double>(cents(random)) + 0.5,
            std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 140) - 110),
        };
        for (double v : values) {
            for (double x : {v, -v}) {
                ASSERT_TRUE(same(x, decimals))
                    << QString::number(x, 'g', 17).toStdString() << " to " << decimals;
                reached += db::roundedDecimal(x, decimals).has_value();
            }
        }
    }
    EXPECT_GT(reached, 180000); // most values are read as whole numbers
    for (double v : {0.0, -0.0, 1e-8, 9.999999999999999e-9, 999.9999999999999, 1000.0,
                     12345678901234.25, 12345678901234.75, 99999999999999.99, 4503599627370495.5})
        for (int decimals = 0; decimals < 10; ++decimals)
            EXPECT_TRUE(same(v, decimals)) << v << " to " << decimals;
    const std::optional<db::RoundedDecimal> r = db::roundedDecimal(-1234.565, 2);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->units, -123456);
    EXPECT_FALSE(db::roundedDecimal(922337203685477.4, 4).has_value());
}

TEST(SchemaLoaderWords, TypeWordsMapPerEngineAsWholeWords) {
    const QString sql =
        QStringLiteral("CREATE TABLE x (XID IDENTITY_KEY, T CITEXT, A AMOUNT, "
                       "F FLAG DEFAULT 0, D DATETIME DEFAULT NOW_TS, AmountDue AMOUNT)");
    const QString lite = db::SchemaLoader::mapTypeWords(sql, db::Engine::SQLite);
    const QString pg = db::SchemaLoader::mapTypeWords(sql, db::Engine::PostgreSQL);
    EXPECT_TRUE(lite.contains(QStringLiteral("XID INTEGER PRIMARY KEY AUTOINCREMENT")));
    EXPECT_TRUE(lite.contains(QStringLiteral("T TEXT COLLATE NOCASE")));
    EXPECT_TRUE(
        pg.contains(QStringLiteral("XID INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")));
    EXPECT_TRUE(pg.contains(QStringLiteral("T CITEXT")));
    EXPECT_TRUE(pg.contains(QStringLiteral("D TIMESTAMP(3) DEFAULT LOCALTIMESTAMP(0)")));
    // Column names that merely contain a word stay as they are.
    EXPECT_TRUE(lite.contains(QStringLiteral("AmountDue NUMERIC(19,4)")));

    const QStringList parts = db::SchemaLoader::splitStatements(QStringLiteral(
        "-- a comment;\nCREATE TABLE a (x INTEGER);\n\nINSERT INTO a VALUES (1);\n"));
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts.at(1), QStringLiteral("INSERT INTO a VALUES (1)"));

    EXPECT_TRUE(db::isPlainIdentifier(QStringLiteral("Hospital_2026")));
    EXPECT_FALSE(db::isPlainIdentifier(QStringLiteral("x; DROP DATABASE y")));
    EXPECT_FALSE(db::isPlainIdentifier(QStringLiteral("9lives")));
}

// Engine sections keep each engine's own text from the other, and a trigger's or a function's
// body stays whole however many statements it holds.
TEST(SchemaLoaderWords, EngineSectionsAndBodiesSplitPerEngine) {
    const QString script =
        QStringLiteral("CREATE TABLE t (x INTEGER) WITHOUT_ROWID;\n"
                       "-- [sqlite]\n"
                       "CREATE TRIGGER tr AFTER INSERT ON t\n"
                       "BEGIN\n"
                       "    INSERT INTO u VALUES (NEW.x);\n"
                       "    DELETE FROM u WHERE x < 0;\n"
                       "END;\n"
                       "-- [end]\n"
                       "-- [postgresql]\n"
                       "CREATE FUNCTION f() RETURNS trigger LANGUAGE plpgsql AS $$\n"
                       "BEGIN\n"
                       "    INSERT INTO u VALUES (NEW.x);\n"
                       "    RETURN NULL;\n"
                       "END\n"
                       "$$;\n"
                       "CREATE TRIGGER tr AFTER INSERT ON t FOR EACH ROW EXECUTE FUNCTION f();\n"
                       "-- [end]\n"
                       "CREATE TABLE u (x INTEGER);\n");
    const auto split = [&](db::Engine e) {
        QStringList out;
        for (const QString& s :
             db::SchemaLoader::splitStatements(db::SchemaLoader::forEngine(script, e)))
            out << db::SchemaLoader::mapTypeWords(s, e).section(QLatin1Char('\n'), 0, 0).trimmed();
        return out;
    };
    EXPECT_EQ(split(db::Engine::SQLite),
              (QStringList{QStringLiteral("CREATE TABLE t (x INTEGER) WITHOUT ROWID"),
                           QStringLiteral("CREATE TRIGGER tr AFTER INSERT ON t"),
                           QStringLiteral("CREATE TABLE u (x INTEGER)")}));
    EXPECT_EQ(
        split(db::Engine::PostgreSQL),
        (QStringList{
            QStringLiteral("CREATE TABLE t (x INTEGER)"),
            QStringLiteral("CREATE FUNCTION f() RETURNS trigger LANGUAGE plpgsql AS $$"),
            QStringLiteral("CREATE TRIGGER tr AFTER INSERT ON t FOR EACH ROW EXECUTE FUNCTION f()"),
            QStringLiteral("CREATE TABLE u (x INTEGER)")}));
    EXPECT_TRUE(
        db::SchemaLoader::splitStatements(db::SchemaLoader::forEngine(script, db::Engine::SQLite))
            .at(1)
            .endsWith(QStringLiteral("END")));

    for (const char* broken : {"-- [end]\n", "-- [sqlite]\n-- [postgresql]\n-- [end]\n",
                               "-- [sqlite]\nSELECT 1;\n", "-- [oracle]\n-- [end]\n"}) {
        SCOPED_TRACE(broken);
        EXPECT_THROW(db::SchemaLoader::forEngine(QString::fromLatin1(broken), db::Engine::SQLite),
                     db::DbError);
    }
}

// The loader builds views after every table, in the order they need one another, seeds rows with
// their own keys, and lets identities continue after them on both engines.
TEST(SchemaLoaderRun, LoadsTablesViewsAndSeedsAndContinuesIdentities) {
    testsupport::leaveOutTheProgramsCommitSteps(); // tables of its own
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("schema")));
    QDir().mkpath(dir.filePath(QStringLiteral("seed")));
    auto write = [&](const QString& name, const QString& text) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    };
    write(QStringLiteral("schema/01_a.sql"),
          QStringLiteral("-- views of one file may read the tables of a later one\n"
                         "CREATE VIEW vw_Outer AS SELECT Title FROM vw_Inner;\n"
                         "CREATE VIEW vw_Inner AS SELECT Title FROM t_Party;\n"));
    write(QStringLiteral("schema/02_b.sql"),
          QStringLiteral("CREATE TABLE t_Party (PartyID IDENTITY_KEY,\n  Title CITEXT);\n"));
    write(QStringLiteral("seed/02_b.sql"),
          QStringLiteral("INSERT INTO t_Party (PartyID, Title) VALUES (1, 'Seeded ''one''');\n"
                         "INSERT INTO t_Party (PartyID, Title) VALUES (2, 'two');\n"));
    auto c = testsupport::openEmptyDatabase();
    db::SchemaLoader::load(*c, dir.path());
    EXPECT_EQ(
        c->scalar(QStringLiteral("SELECT COUNT(*) FROM vw_Outer WHERE Title = 'SEEDED ''ONE'''"))
            .toInt(),
        1);
    EXPECT_EQ(c->insertReturningId(QStringLiteral("INSERT INTO t_Party (Title) VALUES (?)"),
                                   {QStringLiteral("three")}, QStringLiteral("PartyID")),
              3);

    // A broken statement names its file, and leaves nothing of the load behind.
    write(QStringLiteral("seed/03_bad.sql"), QStringLiteral("INSERT INTO Nowhere VALUES (1);\n"));
    auto d = testsupport::openEmptyDatabase();
    try {
        db::SchemaLoader::load(*d, dir.path());
        ADD_FAILURE() << "the load should fail";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("03_bad.sql:")))
            << e.message().toStdString();
    }
    EXPECT_THROW(d->scalar(QStringLiteral("SELECT COUNT(*) FROM t_Party")), DbError);
    testsupport::dropDatabase(std::move(c));
    testsupport::dropDatabase(std::move(d));
}

// A forward-only read hands over each row once and keeps none: reading 100,000 rows takes no more
// memory than reading one, where a record set holds every cell.
// The program's SQLite files are its user's alone: a database file the connection makes is 0600,
// and so are the write-ahead files beside it; one found readable by others is made private.
TEST(SqliteFiles, ADatabaseFileIsItsUsersAlone) {
    testsupport::leaveOutTheProgramsCommitSteps(); // tables of its own
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto mode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    const QString made = dir.filePath(QStringLiteral("made.db"));
    const QString found = dir.filePath(QStringLiteral("found.db"));
    {
        QFile older(found);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        ASSERT_TRUE(older.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                         QFile::ReadOther));
    }
    for (const QString& path : {made, found}) {
        SCOPED_TRACE(path.toStdString());
        db::Connection c;
        db::ConnectionSettings s;
        s.database = path;
        ASSERT_TRUE(c.open(s)) << c.lastError().toStdString();
        c.execute(QStringLiteral("PRAGMA journal_mode = WAL"));
        c.execute(QStringLiteral("CREATE TABLE t (x INTEGER)"));
        c.execute(QStringLiteral("INSERT INTO t VALUES (1)"));
        EXPECT_EQ(mode(path), 0600);
        ASSERT_TRUE(QFileInfo::exists(path + QStringLiteral("-wal")));
        for (const char* suffix : {"-wal", "-shm"})
            EXPECT_EQ(mode(path + QLatin1String(suffix)), 0600) << suffix;
    }
}

TEST_F(DbLayer, AForwardOnlyReadKeepsNoRows) {
    const db::Statement rows(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "SELECT i AS Id, 'Entry number ' || i AS Narration FROM n"),
        {100000});
    // The bytes held on the heap now: the C library's count, or in a sanitizer build the count of
    // the sanitizer's allocator, which then serves every allocation (the C library's reads 0).
    const auto allocated = [] {
#if defined(__SANITIZE_ADDRESS__)
        return static_cast<qint64>(__sanitizer_get_current_allocated_bytes());
#else
        return static_cast<qint64>(mallinfo2().uordblks);
#endif
    };
    const qint64 base = allocated();
    qint64 peak = 0;
    qint64 sum = 0;
    QString last;
    const int n = conn().forEach(rows, [&](const db::Row& row) {
        sum += row.integer(QStringLiteral("id"));
        last = row.text(QStringLiteral("NARRATION"));
        peak = std::max(peak, allocated() - base);
    });
    EXPECT_EQ(n, 100000);
    EXPECT_EQ(sum, qint64(100000) * 100001 / 2);
    EXPECT_EQ(last, QStringLiteral("Entry number 100000"));
    EXPECT_LT(peak, 2 * 1024 * 1024);

    const qint64 before = allocated();
    const db::RecordSet held = conn().query(rows);
    EXPECT_EQ(held.recordCount(), 100000);
    EXPECT_GT(allocated() - before, 4 * peak); // what holding the rows costs
}

// Of two columns of one name (without regard to case) every reader names the first, as a
// RecordSet of the same statement does: a forward-only read and a row stream.
TEST_F(DbLayer, EveryReaderNamesARepeatedColumnByItsFirst) {
    const db::Statement twice(QStringLiteral("SELECT 1 AS Amount, 2 AS amount, 3 AS Other"));
    const db::RecordSet held = conn().query(twice);
    ASSERT_EQ(held.fieldIndex(QStringLiteral("AMOUNT")), 0);
    QVariant forwardOnly;
    conn().forEach(twice,
                   [&](const db::Row& row) { forwardOnly = row.value(QStringLiteral("AMOUNT")); });
    EXPECT_EQ(forwardOnly.toInt(), 1);
    const std::shared_ptr<db::RowStream> stream = db::RowStream::start(conn(), twice);
    ASSERT_TRUE(stream && stream->opened());
    stream->waitForEnd();
    ASSERT_EQ(stream->error(), QString());
    EXPECT_EQ(stream->fieldIndex(QStringLiteral("AMOUNT")), 0);
    EXPECT_EQ(stream->fieldIndex(QStringLiteral("other")), 2);
    std::vector<std::shared_ptr<const db::RowStream::Batch>> batches;
    stream->takeBatches(batches);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches.front()->at(stream->fieldIndex(QStringLiteral("Amount"))).toInt(), 1);
}

// A listing of many pieces reads its last ones beside the rest, each on a connection of its own:
// its rows still come piece after piece, each piece's in its own order, as reading the pieces one
// after the other gives them; a later piece that fails fails the stream with its own words.
TEST_F(DbLayer, APieceByPieceStreamGivesItsRowsInTheOrderOfItsPieces) {
    const auto piece = [](int number, int rows) {
        return db::Statement(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                           "i < ?) SELECT ? AS Piece, i AS Number, 'row ' || i AS Narration FROM "
                           "n ORDER BY i DESC"),
            {rows, number});
    };
    QVector<db::Statement> pieces;
    for (int i = 0; i < db::RowStream::kPiecesInLanes + 1; ++i)
        pieces.push_back(piece(i, i == 2 ? 0 : 100 << i));
    QVector<QVariant> expected;
    for (const db::Statement& p : pieces)
        for (db::RecordSet rs = conn().query(p); !rs.eof(); rs.moveNext())
            for (int c = 0; c < rs.fieldCount(); ++c)
                expected.push_back(rs.value(c));
    for (int run = 0; run < 2; ++run) { // on new readers, then on those the first run left
        SCOPED_TRACE(run);
        const std::shared_ptr<db::RowStream> stream = db::RowStream::start(conn(), pieces);
        ASSERT_TRUE(stream);
        EXPECT_EQ(stream->waitForEnd(), expected.size() / 3);
        ASSERT_EQ(stream->error(), QString());
        EXPECT_EQ(stream->fieldCount(), 3);
        EXPECT_EQ(stream->fieldIndex(QStringLiteral("narration")), 2);
        std::vector<std::shared_ptr<const db::RowStream::Batch>> batches;
        stream->takeBatches(batches);
        QVector<QVariant> cells;
        for (const auto& b : batches) {
            EXPECT_LE(b->size(), db::RowStream::kBatchRows * 3);
            cells += *b;
        }
        ASSERT_EQ(cells.size(), expected.size());
        for (qsizetype i = 0; i < cells.size(); ++i)
            ASSERT_EQ(cells[i].toString(), expected[i].toString()) << "cell " << i;
    }

    // Closed while a piece read beside it still runs: it ends at once, and that piece's
    // statement with it.
    {
        QVector<db::Statement> endless = pieces;
        endless.last() =
            conn().engine() == db::Engine::PostgreSQL
                ? db::Statement(QStringLiteral(
                      "SELECT 0 AS Piece, 0 AS Number, '' AS Narration FROM pg_sleep(30)"))
                : piece(0, 1000000000);
        QElapsedTimer t;
        t.start();
        {
            const std::shared_ptr<db::RowStream> stream = db::RowStream::start(conn(), endless);
            ASSERT_TRUE(stream);
            ASSERT_GE(stream->waitForRows(100), 100);
        }
        EXPECT_LT(t.elapsed(), 10000);
    }

    QVector<db::Statement> failing = pieces;
    failing.last() = db::Statement(QStringLiteral("SELECT 1 AS Piece FROM t_NoSuchTable"));
    const std::shared_ptr<db::RowStream> stream = db::RowStream::start(conn(), failing);
    ASSERT_TRUE(stream);
    stream->waitForEnd();
    EXPECT_TRUE(stream->isComplete());
    EXPECT_TRUE(stream->error().contains(QStringLiteral("t_NoSuchTable"), Qt::CaseInsensitive))
        << stream->error().toStdString();
}

// A stream closed in the middle of its read leaves its reading connection to the next stream:
// on PostgreSQL the statement is cancelled, and the next stream reads every one of its rows on
// the same server process rather than on a new one.
TEST_F(DbLayer, AStreamClosedMidReadLeavesItsConnectionToTheNext) {
    const bool pg = conn().engine() == db::Engine::PostgreSQL;
    const QString process = pg ? QStringLiteral("pg_backend_pid()") : QStringLiteral("0");
    const auto numbers = [&](int last) {
        return db::Statement(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                           "i < ?) SELECT %1 AS Process, i AS Number FROM n")
                .arg(process),
            {last});
    };
    const auto processOf = [](const db::RowStream& s) {
        std::vector<std::shared_ptr<const db::RowStream::Batch>> batches;
        s.takeBatches(batches);
        return batches.front()->at(s.fieldIndex(QStringLiteral("Process"))).toLongLong();
    };
    db::ReleaseIdleReaders(); // the next stream's reader is then the one the first leaves
    qint64 first = 0;
    {
        // A first piece of a few rows, handed over as it ends, then one that runs until the
        // stream is closed.
        const std::shared_ptr<db::RowStream> stream = db::RowStream::start(
            conn(), {numbers(10), pg ? db::Statement(QStringLiteral(
                                           "SELECT pg_backend_pid() AS Process, 0 AS Number "
                                           "FROM pg_sleep(30)"))
                                     : numbers(1000000000)});
        ASSERT_TRUE(stream);
        ASSERT_GE(stream->waitForRows(10), 10);
        ASSERT_TRUE(stream->opened());
        ASSERT_FALSE(stream->isComplete());
        first = processOf(*stream);
    }
    const std::shared_ptr<db::RowStream> next = db::RowStream::start(conn(), numbers(20000));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->waitForEnd(), 20000);
    EXPECT_EQ(next->error(), QString());
    EXPECT_EQ(processOf(*next), first);
}

// A stream started as soon as the one before was stopped (a report shown in place of one still
// being read) waits for that one's connection to be free, once its cancel is through, rather than
// open a new server process beside it.
TEST_F(DbLayer, AStreamStartedAsTheOneBeforeIsStoppedTakesItsConnection) {
    if (conn().engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "a cancel sent to a server process: PostgreSQL only";
    const auto processOf = [](const db::RowStream& s) {
        std::vector<std::shared_ptr<const db::RowStream::Batch>> batches;
        s.takeBatches(batches);
        return batches.front()->at(0).toLongLong();
    };
    const db::Statement first(QStringLiteral("SELECT pg_backend_pid() AS Process"));
    db::ReleaseIdleReaders();
    const std::shared_ptr<db::RowStream> stopped = db::RowStream::start(
        conn(),
        {first,
         db::Statement(QStringLiteral("SELECT pg_backend_pid() AS Process FROM pg_sleep(30)"))});
    ASSERT_TRUE(stopped);
    ASSERT_GE(stopped->waitForRows(1), 1);
    ASSERT_FALSE(stopped->isComplete());
    QElapsedTimer t;
    t.start();
    stopped->stop(); // not waited for: its cancel is still on its way
    const std::shared_ptr<db::RowStream> next = db::RowStream::start(conn(), first);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->waitForEnd(), 1);
    EXPECT_EQ(next->error(), QString());
    EXPECT_EQ(processOf(*next), processOf(*stopped));
    EXPECT_LT(t.elapsed(), 10000);
}

// Streams stopped together end together, none waiting for the others' cancels, and leave their
// connections to the next streams, whose statements no late cancel reaches.
TEST_F(DbLayer, StreamsStoppedTogetherLeaveTheirConnectionsToTheNext) {
    const bool pg = conn().engine() == db::Engine::PostgreSQL;
    const QString process = pg ? QStringLiteral("pg_backend_pid()") : QStringLiteral("0");
    const db::Statement endless(
        pg ? QStringLiteral("SELECT pg_backend_pid() AS Process FROM pg_sleep(30)")
           : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                            "i < 1000000000) SELECT 0 AS Process FROM n ORDER BY i DESC"));
    const db::Statement numbers(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                       "i < 20000) SELECT %1 AS Process, i AS Number FROM n")
            .arg(process));
    const auto processesOf = [&](const std::vector<std::shared_ptr<db::RowStream>>& streams) {
        QSet<qint64> processes;
        for (const auto& s : streams) {
            std::vector<std::shared_ptr<const db::RowStream::Batch>> batches;
            s->takeBatches(batches);
            if (!batches.empty())
                processes << batches.front()->at(0).toLongLong();
        }
        return processes;
    };
    db::ReleaseIdleReaders();
    QSet<qint64> first;
    {
        std::vector<std::shared_ptr<db::RowStream>> streams;
        for (int i = 0; i < 3; ++i) {
            // A few rows first, for the process each read runs on.
            streams.push_back(db::RowStream::start(conn(), {numbers, endless}));
            ASSERT_TRUE(streams.back());
            ASSERT_GE(streams.back()->waitForRows(20000), 20000);
        }
        first = processesOf(streams);
        QElapsedTimer t;
        t.start();
        for (const auto& s : streams)
            s->stop();
        for (const auto& s : streams) {
            s->waitForEnd();
            EXPECT_EQ(s->error(), QStringLiteral("The read was stopped."));
        }
        EXPECT_LT(t.elapsed(), 10000);
    }
    if (pg) {
        EXPECT_EQ(first.size(), 3);
    }
    for (int round = 0; round < 3; ++round) {
        std::vector<std::shared_ptr<db::RowStream>> next;
        for (int i = 0; i < 3; ++i)
            next.push_back(db::RowStream::start(conn(), numbers));
        for (const auto& s : next) {
            ASSERT_TRUE(s);
            EXPECT_EQ(s->waitForEnd(), 20000);
            EXPECT_EQ(s->error(), QString());
        }
        EXPECT_EQ(processesOf(next), first) << "round " << round;
    }
}

// A raw read gives every cell as a read through Qt shows it (whole numbers, amounts in their
// shortest form, texts, dates, date-times, empty cells), and its values bind as Qt's do.
TEST_F(DbLayer, ARawReadShowsEveryCellAsAReadThroughQtDoes) {
    // On a workstation whose language writes decimals after a comma: the server's 12.5 is 12.5.
    testsupport::WorkstationLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.ok());
    insert(QStringLiteral("Ünïcode ürdu اردو"), 12.5, QDate(2024, 7, 1), 42);
    insert(QStringLiteral("whole"), 100, QDate(2024, 12, 31), -7);
    insert(QString(), QVariant(), QVariant(), QVariant());
    conn().execute(QStringLiteral("UPDATE t_Probe SET Stamp = ?, Active = 1 WHERE Title = 'whole'"),
                   {QDateTime(QDate(2025, 1, 2), QTime(9, 30, 15, 250))});
    const db::Statement probe(
        QStringLiteral(
            "SELECT ProbeID, Title, Amount, ProbeDate, Stamp, Active, Code, "
            "Amount * 3 AS Tripled FROM t_Probe WHERE ProbeID > ? AND COALESCE(Title, '') "
            "<> ? ORDER BY ProbeID"),
        {0, QStringLiteral("nothing")});
    const db::RecordSet viaQt = conn().query(probe);
    QStringList seen;
    QStringList expected;
    QList<QVariant> values;
    const int n = db::readRaw(conn(), probe, [&](const db::RawRow& row) {
        for (int i = 0; i < row.fieldCount(); ++i) {
            seen << row.displayText(i);
            QByteArray utf8;
            row.appendDisplay(i, utf8);
            EXPECT_EQ(QString::fromUtf8(utf8), row.displayText(i));
            values << row.value(i);
        }
    });
    ASSERT_EQ(n, 3);
    int cell = 0;
    for (db::RecordSet rs = viaQt; !rs.eof(); rs.moveNext())
        for (int i = 0; i < rs.fieldCount(); ++i, ++cell) {
            const QVariant v = rs.value(i);
            expected << (v.isNull() ? QString() : v.toString());
            EXPECT_EQ(values.at(cell).isNull(), v.isNull()) << cell;
            if (!v.isNull() &&
                (v.metaType().id() == QMetaType::Double ||
                 v.metaType().id() == QMetaType::LongLong || v.metaType().id() == QMetaType::Int)) {
                EXPECT_DOUBLE_EQ(values.at(cell).toDouble(), v.toDouble()) << cell;
            }
        }
    EXPECT_EQ(seen, expected);
    // A failing statement is an error, as through Qt.
    EXPECT_THROW(db::readRaw(conn(),
                             db::Statement(QStringLiteral("SELECT NoSuchColumn FROM t_Probe")),
                             [](const db::RawRow&) {}),
                 DbError);
}

// Sums per key equal the engine's own grouping, and a sum beyond a whole number is an error.
TEST_F(DbLayer, SumsPerKeyAreTheEnginesGroupedSums) {
    for (const auto& [code, amount] : {std::pair{1, 10}, {2, -3}, {1, 5}, {3, 0}, {2, 8}})
        insert(QStringLiteral("row"), amount, QVariant(), code);
    insert(QStringLiteral("no amount"), QVariant(), QVariant(), 3);
    const auto sums = db::sumByKey(
        conn(),
        db::Statement(QStringLiteral(
                          "SELECT Code, CAST(Amount AS INTEGER), 1 FROM t_Probe WHERE ProbeID > ?"),
                      {0}),
        2);
    EXPECT_EQ(sums.size(), 3);
    EXPECT_EQ(sums.value(1), (QVector<qint64>{15, 2}));
    EXPECT_EQ(sums.value(2), (QVector<qint64>{5, 2}));
    EXPECT_EQ(sums.value(3), (QVector<qint64>{0, 2}));
    const db::Statement huge(
        QStringLiteral("SELECT 1, CAST(? AS BIGINT) UNION ALL SELECT 1, CAST(? AS BIGINT)"),
        {std::numeric_limits<qint64>::max(), qint64(1)});
    EXPECT_THROW(db::sumByKey(conn(), huge, 1), DbError);
}

// Statements with values are kept prepared and run again: the same text run again while its rows
// are still being read gets its own statement, more texts than are kept push the oldest out, a
// statement that failed runs again with other values, and a kept statement never holds a read
// open after its run (another connection's write is seen at once).
TEST_F(DbLayer, KeptStatementsRunAgainNestedFailedAndPastTheirLimit) {
    for (int i = 1; i <= 3; ++i)
        insert(QStringLiteral("row %1").arg(i), i);
    const QString byCode =
        QStringLiteral("SELECT ProbeID, Amount FROM t_Probe WHERE Amount >= ? ORDER BY ProbeID");
    // PostgreSQL streams a forward-only read over the connection, so a read inside another's
    // rows is for SQLite alone.
    QList<qint64> pairs;
    if (conn().engine() == db::Engine::SQLite) {
        conn().forEach(db::Statement(byCode, {1}), [&](const db::Row& outer) {
            conn().forEach(db::Statement(byCode, {outer.number(QStringLiteral("Amount"))}),
                           [&](const db::Row& inner) {
                               pairs << outer.integer(QStringLiteral("ProbeID")) * 10 +
                                            inner.integer(QStringLiteral("ProbeID"));
                           });
        });
        const qint64 first =
            conn().scalar(QStringLiteral("SELECT MIN(ProbeID) FROM t_Probe")).toLongLong();
        QList<qint64> want;
        for (qint64 a = first; a < first + 3; ++a)
            for (qint64 b = a; b < first + 3; ++b)
                want << a * 10 + b;
        EXPECT_EQ(pairs, want);
    }

    // Many more texts than are kept, then the first of them again.
    for (int i = 0; i < 250; ++i)
        EXPECT_EQ(
            conn()
                .scalar(
                    QStringLiteral("SELECT COUNT(*) + %1 FROM t_Probe WHERE Amount >= ?").arg(i),
                    {2})
                .toInt(),
            2 + i);
    EXPECT_EQ(conn().query(byCode, {3}).recordCount(), 1);

    // A refused insert (NOT NULL) and then the same text with good values.
    // The case's own table: made by the schema's owner (the workstations' role makes none).
    owner().execute(db::SchemaLoader::mapTypeWords(
        QStringLiteral("CREATE TABLE t_Strict (StrictID IDENTITY_KEY, Title TEXT NOT NULL)"),
        conn().engine()));
    const QString strict = QStringLiteral("INSERT INTO t_Strict (Title) VALUES (?)");
    EXPECT_THROW(conn().execute(strict, {QVariant()}), db::DbError);
    EXPECT_EQ(conn().execute(strict, {QStringLiteral("kept")}), 1);

    // Read through a kept statement, write from another connection, read again.
    const QString count = QStringLiteral("SELECT COUNT(*) FROM t_Probe WHERE Amount >= ?");
    EXPECT_EQ(conn().scalar(count, {0}).toInt(), 3);
    testsupport::OtherWorkstation other(conn().settings(), [](db::Connection& c) {
        c.execute(QStringLiteral("INSERT INTO t_Probe (Title, Amount) VALUES (?, ?)"),
                  {QStringLiteral("other"), 9});
    });
    const QString error = other.join();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(conn().scalar(count, {0}).toInt(), 4);
}

} // namespace

namespace {

// SQLite keeps its planner's statistics: a file with tables and none is analysed when it is
// opened, an empty file is left alone, and the close analyses a table the connection used that
// has grown since (PRAGMA optimize), also when the last statistics were taken on a nearly empty
// table. The statistics stay out of a transaction left open.
TEST(SqliteStatistics, TakenAtTheOpenOfAFileWithoutThemAndKeptAtTheClose) {
    testsupport::leaveOutTheProgramsCommitSteps(); // tables of its own
    QTemporaryDir dir;
    db::ConnectionSettings s;
    s.engine = db::Engine::SQLite;
    s.database = dir.filePath(QStringLiteral("statistics.db"));
    const auto statistics = [&s] {
        db::Connection c;
        EXPECT_TRUE(c.open(s));
        if (c.scalar(
                 QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_stat1'"))
                .toInt() == 0)
            return QString(QStringLiteral("none"));
        const QVariant stat =
            c.scalar(QStringLiteral("SELECT stat FROM sqlite_stat1 WHERE idx = 'ix_Rows_Key'"));
        return stat.isNull() ? QStringLiteral("empty") : stat.toString();
    };
    {
        db::Connection c;
        ASSERT_TRUE(c.open(s));
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")).toInt(), 0)
            << "an empty file gains nothing at its open";
        c.execute(
            QStringLiteral("CREATE TABLE t_Rows (RowID INTEGER PRIMARY KEY, KeyValue INTEGER)"));
        c.execute(QStringLiteral("CREATE INDEX ix_Rows_Key ON t_Rows (KeyValue)"));
        c.execute(QStringLiteral("INSERT INTO t_Rows (KeyValue) VALUES (1), (2)"));
        c.execute(QStringLiteral("DROP TABLE IF EXISTS sqlite_stat1"));
    }
    EXPECT_EQ(statistics(), QStringLiteral("2 1"))
        << "a file with tables and no statistics, analysed when opened";
    {
        db::Connection c;
        ASSERT_TRUE(c.open(s));
        c.execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
            "INSERT INTO t_Rows (KeyValue) SELECT i % 100 FROM n"));
        EXPECT_EQ(
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM t_Rows WHERE KeyValue = 7")).toInt(), 50);
        db::Transaction t(c);
        c.execute(QStringLiteral("INSERT INTO t_Rows (KeyValue) VALUES (3)"));
        c.close();
        EXPECT_FALSE(c.isOpen());
    }
    EXPECT_EQ(statistics(), QStringLiteral("2 1")) << "nothing done with a transaction open";
    {
        db::Connection c;
        ASSERT_TRUE(c.open(s));
        EXPECT_EQ(
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM t_Rows WHERE KeyValue = 7")).toInt(), 50);
    }
    EXPECT_EQ(statistics().section(QLatin1Char(' '), 1), QStringLiteral("51"))
        << "the table that grew, analysed again at the close: " << statistics().toStdString();
}

} // namespace
