// A save whose COMMIT loses its connection: the connection is opened again and the server says
// whether the save was committed. PostgreSQL only; on SQLite (embedded, nothing to lose) a save
// commits as any transaction does.
#include "KeptWarnings.h"
#include "LostConnectionProxy.h"
#include "TestDatabase.h"

#include "platform/db/RecordSet.h"
#include "platform/db/Statement.h"

#include "platform/db/Transaction.h"

#include <QElapsedTimer>

#include <optional>

using testsupport::LostConnectionProxy;

namespace {

class LostCommitTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        // The case's own table: made by the schema's owner (the workstations' role makes none).
        owner().execute(
            QStringLiteral("CREATE TABLE t_LostCommit (ID INTEGER PRIMARY KEY, Note TEXT)"));
    }

    // The save tokens' rows (`where` chosen), read as the owner: the workstations' role neither
    // reads nor writes the table but through a save's own statement of its row.
    int tokenRows(const QString& where = QString()) {
        return owner()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM sys_SaveTokens ") + where, {}, 0)
            .toInt();
    }

    int stored(int id) {
        return conn()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM t_LostCommit WHERE ID = ?"), {id}, 0)
            .toInt();
    }

    // Saves row `id` through `c` in a Save transaction: how its commit ended.
    static std::optional<db::CommitLost> save(db::Connection& c, int id, bool* foundCommitted) {
        try {
            db::Transaction tx(c, db::Transaction::Save);
            c.execute(QStringLiteral("INSERT INTO t_LostCommit (ID, Note) VALUES (?, ?)"),
                      {id, QStringLiteral("saved")});
            tx.commit();
            *foundCommitted = tx.foundCommitted();
            return std::nullopt;
        } catch (const db::CommitLost& e) {
            return e;
        }
    }
};

TEST_F(LostCommitTest, TheServerSaysWhetherALostCommitWasCommitted) {
    if (!testsupport::usingPostgres()) {
        bool found = true;
        EXPECT_FALSE(save(conn(), 1, &found));
        EXPECT_FALSE(found);
        EXPECT_EQ(stored(1), 1);
        return;
    }
    struct Case {
        const char* name;
        LostConnectionProxy::Cut cut;
        bool committed;
    } cases[] = {
        {"answer of a committed COMMIT lost", LostConnectionProxy::Cut::AfterCommit, true},
        {"COMMIT lost on its way", LostConnectionProxy::Cut::BeforeCommit, false},
        // The server's process waits for a COMMIT that never comes: it is ended, not waited for.
        {"COMMIT lost, the server still waiting", LostConnectionProxy::Cut::BeforeCommitServerWaits,
         false},
    };
    int id = 0;
    // A server process's first save learns its token row's key before the COMMIT goes; a later
    // one sends its token with the COMMIT, the key known, and so does the first save after a
    // log-on, the row made and its key learnt ahead (with the save's first statement here).
    enum class Before { Nothing, ASave, ALogOn };
    for (const Before before : {Before::Nothing, Before::ASave, Before::ALogOn}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(k.name);
            SCOPED_TRACE(before == Before::ASave    ? "a later save"
                         : before == Before::ALogOn ? "the first save after a log-on"
                                                    : "the process's first save");
            LostConnectionProxy proxy(conn().settings());
            auto c = proxy.open(20);
            bool found = false;
            if (before == Before::ASave) {
                ASSERT_FALSE(save(*c, 200 + ++id, &found));
            }
            if (before == Before::ALogOn)
                testsupport::logOnAs(*c, 1);
            proxy.cutAtNextCommit(k.cut);
            QElapsedTimer took;
            took.start();
            const std::optional<db::CommitLost> lost = save(*c, ++id, &found);
            EXPECT_LT(took.elapsed(), 10000);
            EXPECT_EQ(proxy.cuts(), 1);
            EXPECT_EQ(stored(id), k.committed ? 1 : 0);
            if (k.committed) {
                EXPECT_FALSE(lost);
                EXPECT_TRUE(found);
            } else {
                ASSERT_TRUE(lost);
                EXPECT_EQ(lost->outcome(), db::CommitOutcome::NotCommitted);
                EXPECT_EQ(lost->message(),
                          QStringLiteral("The Connection To The Server Was Lost: Nothing Was "
                                         "Saved. Please Try Again."));
            }
            // Open again, with its command time-out: the next save goes through.
            EXPECT_EQ(c->scalar(QStringLiteral("SHOW statement_timeout")).toString(),
                      QStringLiteral("20s"));
            EXPECT_FALSE(save(*c, 100 + id, &found));
            EXPECT_FALSE(found);
            EXPECT_EQ(stored(100 + id), 1);
        }
    }
}

// Asked again once the server is back, after the same connection has saved something else.
TEST_F(LostCommitTest, AnOutcomeNotLearntIsAskedAgainOnceTheServerIsBack) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "nothing to lose on SQLite";
    const struct {
        LostConnectionProxy::Cut cut;
        db::CommitOutcome outcome;
    } cases[] = {
        {LostConnectionProxy::Cut::AfterCommit, db::CommitOutcome::Committed},
        {LostConnectionProxy::Cut::BeforeCommit, db::CommitOutcome::NotCommitted},
    };
    int id = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.cut));
        LostConnectionProxy proxy(conn().settings());
        auto c = proxy.open(1);
        proxy.cutAtNextCommit(k.cut);
        proxy.refuseConnections(true);
        bool found = false;
        const std::optional<db::CommitLost> lost = save(*c, ++id, &found);
        ASSERT_TRUE(lost);
        EXPECT_EQ(lost->outcome(), db::CommitOutcome::Unknown);
        EXPECT_EQ(lost->message(),
                  QStringLiteral("The Connection To The Server Was Lost And Could Not Be Restored: "
                                 "Whether It Was Saved Is Not Known."));
        EXPECT_THROW(c->scalar(QStringLiteral("SELECT 1")), db::DbError);
        proxy.refuseConnections(false);
        EXPECT_FALSE(save(*c, 100 + id, &found));
        EXPECT_EQ(c->outcomeOf(lost->commit()), k.outcome);
        EXPECT_EQ(stored(id), k.outcome == db::CommitOutcome::Committed ? 1 : 0);
    }
}

// A Save that wrote nothing (it only read) has nothing to lose, and writes no token. A server
// process's first save learns so before its COMMIT goes, and is found committed without a look-up;
// a later one sends its token's statement with the COMMIT, so a COMMIT lost with that answer is
// looked up and found not committed, which leaves the database as a commit would have ("nothing
// was saved" is so either way).
TEST_F(LostCommitTest, ASaveThatWroteNothingLeavesNothingWhateverItsLostCommit) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "nothing to lose on SQLite";
    int id = 0;
    for (const bool later : {false, true}) {
        for (const auto cut :
             {LostConnectionProxy::Cut::AfterCommit, LostConnectionProxy::Cut::BeforeCommit}) {
            SCOPED_TRACE(static_cast<int>(cut));
            SCOPED_TRACE(later ? "a later save" : "the process's first save");
            const int tokens = tokenRows();
            LostConnectionProxy proxy(conn().settings());
            auto c = proxy.open(20);
            bool found = false;
            if (later) {
                ASSERT_FALSE(save(*c, ++id, &found));
                conn().execute(QStringLiteral("DELETE FROM t_LostCommit"));
            }
            proxy.cutAtNextCommit(cut);
            try {
                db::Transaction tx(*c, db::Transaction::Save);
                EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM t_LostCommit")).toInt(),
                          0);
                tx.commit();
                EXPECT_FALSE(later) << "a COMMIT lost with every answer is looked up";
                EXPECT_TRUE(tx.foundCommitted());
            } catch (const db::CommitLost& e) {
                EXPECT_TRUE(later) << e.message().toStdString();
                EXPECT_EQ(e.outcome(), db::CommitOutcome::NotCommitted);
            }
            EXPECT_EQ(proxy.cuts(), 1);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM t_LostCommit")), 0);
            // None of its own; the row of the earlier save's process, lost, stays.
            c.reset();
            EXPECT_EQ(tokenRows(), tokens + (later ? 1 : 0));
        }
    }
}

// The tokens take a row per server process that saved, kept only while it may be looked up: the
// session removes it when its connection closes, and a row left by a process that ended without
// (its program killed) goes 30 days after its last save, at another process's first save; never a
// row of a process still connected.
TEST_F(LostCommitTest, TheSaveTokensKeepARowPerSessionWhileItLasts) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "SQLite writes no save tokens";
    const auto rows = [&] { return tokenRows(); };
    // Two rows of processes long ended: a number that serves a process now, its key none that it
    // holds (written by the owner: the role writes no row but its own save's).
    owner().execute(QStringLiteral(
        "INSERT INTO sys_SaveTokens (SessionKey, Token, SavedAt, ProcessID, ProcessKey) VALUES "
        "(1, 1, LOCALTIMESTAMP - INTERVAL '31 days', pg_backend_pid(), 1), (2, 2, "
        "LOCALTIMESTAMP - INTERVAL '29 days', pg_backend_pid(), 1)"));
    auto c = std::make_unique<db::Connection>();
    ASSERT_TRUE(c->open(conn().settings()));
    EXPECT_EQ(rows(), 2) << "opening a connection writes nothing";
    bool found = false;
    for (int id = 1; id <= 3; ++id)
        EXPECT_FALSE(save(*c, id, &found));
    EXPECT_EQ(rows(), 2) << "one row of the connection's own, the 31 days old one gone";
    c->close();
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(tokenRows(QStringLiteral("WHERE SessionKey = 2")), 1);

    // A session still connected keeps its row however long ago it saved: a workstation left open
    // for weeks may still lose a COMMIT and look its token up.
    auto still = std::make_unique<db::Connection>();
    ASSERT_TRUE(still->open(conn().settings()));
    EXPECT_FALSE(save(*still, 4, &found));
    owner().execute(QStringLiteral("UPDATE sys_SaveTokens SET SavedAt = LOCALTIMESTAMP - "
                                   "INTERVAL '45 days' WHERE SessionKey <> 2"));
    auto next = std::make_unique<db::Connection>();
    ASSERT_TRUE(next->open(conn().settings()));
    EXPECT_FALSE(save(*next, 5, &found));
    EXPECT_EQ(rows(), 3);
    next->close();
    EXPECT_FALSE(save(*still, 6, &found));
    EXPECT_EQ(rows(), 2);
    still->close();
    EXPECT_EQ(rows(), 1);
}

TEST_F(LostCommitTest, APlainTransactionReportsItsLostCommitAsAnError) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "nothing to lose on SQLite";
    LostConnectionProxy proxy(conn().settings());
    auto c = proxy.open();
    proxy.cutAtNextCommit(LostConnectionProxy::Cut::AfterCommit);
    db::Transaction tx(*c);
    c->execute(QStringLiteral("INSERT INTO t_LostCommit (ID, Note) VALUES (?, ?)"),
               {9, QStringLiteral("plain")});
    EXPECT_THROW(tx.commit(), db::DbError);
    // The connection is opened again at its next statement.
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM t_LostCommit WHERE ID = 9")).toInt(),
              1);
}

// A statement whose connection is lost, at any moment but the COMMIT, is told in words, never in
// the driver's: a save's as nothing saved, any other as the connection lost; a read lost while its
// rows come is told so too, never handed on cut short. Nothing is printed on the way, and the next
// statement opens the connection again.
TEST_F(LostCommitTest, AStatementThatLostItsConnectionIsToldInWords) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "nothing to lose on SQLite";
    using Cut = LostConnectionProxy::Cut;
    const QString rows = QStringLiteral("SELECT g, repeat('x', 100) FROM generate_series(1, ?) g");
    const struct {
        const char* name;
        Cut cut;
        bool inSave;
        std::function<void(db::Connection&)> run;
    } cases[] = {
        {"a write of a save, before it reached the server", Cut::BeforeStatement, true,
         [](db::Connection& c) {
             c.execute(QStringLiteral("INSERT INTO t_LostCommit (ID, Note) VALUES (?, ?)"),
                       {1, QStringLiteral("lost")});
         }},
        {"a write of a save, while it ran", Cut::InsideStatement, true,
         [](db::Connection& c) {
             c.execute(QStringLiteral("INSERT INTO t_LostCommit (ID, Note) VALUES (?, ?)"),
                       {1, QStringLiteral("lost")});
         }},
        {"a read, before it reached the server", Cut::BeforeStatement, false,
         [&](db::Connection& c) { c.query(rows, {10}); }},
        {"a read, while its rows came", Cut::InsideRows, false,
         [&](db::Connection& c) { c.query(rows, {100000}); }},
        {"a forward read, while its rows came", Cut::InsideRows, false,
         [&](db::Connection& c) {
             c.forEach(db::Statement(rows, {100000}), [](const db::Row&) {});
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        LostConnectionProxy proxy(conn().settings());
        auto c = proxy.open(20);
        const testsupport::KeptWarnings printed;
        // A statement kept prepared already, so that the session has one to let go of.
        c->scalar(QStringLiteral("SELECT COUNT(*) FROM t_LostCommit WHERE ID = ?"), {1});
        proxy.cutAtNextStatement(k.cut, k.inSave ? "INSERT" : "generate_series");
        try {
            std::optional<db::Transaction> tx;
            if (k.inSave)
                tx.emplace(*c, db::Transaction::Save);
            k.run(*c);
            ADD_FAILURE() << "no error";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.isConnectionLost());
            EXPECT_EQ(e.message(), k.inSave ? db::kLostNothingSaved : db::kConnectionLost);
        }
        EXPECT_EQ(proxy.cuts(), 1);
        EXPECT_EQ(stored(1), 0);
        EXPECT_EQ(c->query(rows, {100000}).recordCount(), 100000);
        EXPECT_EQ(printed.lines(), QStringList{});
    }
}

} // namespace
