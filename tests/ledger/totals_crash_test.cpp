// The totals when a workstation dies: killed between queueing its lines and their commit, or at
// any moment of a run of postings (each commit folding, or folding in batches), it leaves the
// lines and the totals agreeing and every committed voucher whole; what another program wrote
// without folding (or, on PostgreSQL, a commit that found the fold taken) stays queued, counts in
// every read, and is folded by the next commit. The workstation is this test program itself,
// started again to run the child case below alone and killed with SIGKILL.
#include "LedgerFixture.h"

#include "ledger/AccountBalances.h"
#include "ledger/LedgerCheck.h"
#include "ledger/Lookups.h"
#include "ledger/MonthlyBalances.h"
#include "ledger/Posting.h"

#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <sqlite3.h>

#include <cstdio>
#include <random>

namespace {

const char* const kCrashDatabase = "MEDIVANE_LEDGER_CRASH_DATABASE";
const char* const kCrashMode = "MEDIVANE_LEDGER_CRASH_MODE";

// One 6-line voucher in `session`, its lines in one statement, as a posting writes them; its key.
qint64 postCrashVoucher(db::Connection& c, int session, int serial) {
    const qint64 voucher = c.insertReturningId(
        QStringLiteral(
            "INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID, BusinessUnitID, ReadOnly) "
            "VALUES (?, ?, ?, ?, 1)"),
        {QDate(2024, 7, 1).addDays(serial % 90), QStringLiteral("RB-%1").arg(serial), session,
         1 + serial % 2},
        QStringLiteral("VoucherID"));
    QList<ledger::VoucherLine> lines;
    for (int l = 0; l < 3; ++l) {
        const double amount = 10.25 + serial + l;
        lines << ledger::VoucherLine{110001, -amount, QString(), 0}
              << ledger::VoucherLine{410001, amount, QString(), 0};
    }
    ledger::AddVoucherDetails(c, voucher, lines);
    ledger::CheckPostedVouchers(c, {voucher});
    return voucher;
}

// The child: opens the database the parent names and, in mode "hold", writes one voucher whose
// lines are queued, says "queued <key>" and waits inside its transaction to be killed; in mode
// "post", posts one voucher after another, each in its own transaction, saying "posted <key>"
// after each commit; in mode "fold" the same, each commit folding the queue.
TEST(LedgerCrashChild, DISABLED_PostsUntilKilled) {
    const QStringList where = qEnvironmentVariable(kCrashDatabase).split(QLatin1Char('\n'));
    ASSERT_EQ(where.size(), 6) << "started by the crash tests only";
    db::ConnectionSettings s;
    ASSERT_TRUE(db::engineFromName(where[0], &s.engine));
    s.database = where[1];
    s.host = where[2];
    s.port = where[3].toInt();
    s.user = where[4];
    const int session = where[5].toInt();
    db::Connection c;
    ASSERT_TRUE(c.open(s)) << c.lastError().toStdString();
    testsupport::logOnElsewhere(c);
    c.setCommandTimeout(30);
    const bool hold = qEnvironmentVariable(kCrashMode) == QLatin1String("hold");
    const bool foldEach = qEnvironmentVariable(kCrashMode) == QLatin1String("fold");
    for (int serial = 1000 * (1 + static_cast<int>(QCoreApplication::applicationPid() % 1000));;
         ++serial) {
        db::Transaction t(c);
        const qint64 voucher = postCrashVoucher(c, session, serial);
        if (hold) {
            std::printf("queued %lld\n", static_cast<long long>(voucher));
            std::fflush(stdout);
            QThread::sleep(60);
            return;
        }
        if (foldEach)
            ledger::FoldLedgerTotals(c);
        t.commit();
        std::printf("posted %lld\n", static_cast<long long>(voucher));
        std::fflush(stdout);
    }
}

class TotalsCrash : public LedgerTest {
protected:
    // The program that runs now, to start again as the child: on Linux the file it was started
    // from even when a build has written the program anew since (its path then names the new
    // build, or nothing that starts while the linker writes it, or reads as deleted), else its
    // path.
    static QString runningProgram() {
        const QString self = QStringLiteral("/proc/self/exe");
        return QFileInfo::exists(self) ? self : QCoreApplication::applicationFilePath();
    }
    // Starts the child in `mode`, lets it go on until it has said `said` `times` times and then
    // for `moreMs` milliseconds, and kills it. `told`: the vouchers named in every `said` line it
    // wrote before it was killed.
    void killChild(const char* mode, const char* said, int times, int moreMs, QList<qint64>* told) {
        const db::ConnectionSettings& s = conn().settings();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child runs its one case however this program was started: GoogleTest's own
        // variables (a shard of a sharded run, a filter, repeats, an output file) are this
        // run's, not the child's.
        for (const QString& name : env.keys())
            if (name.startsWith(QLatin1String("GTEST_")))
                env.remove(name);
        env.insert(QLatin1String(kCrashDatabase),
                   QStringList{db::engineName(s.engine), s.database, s.host,
                               QString::number(s.port), s.user, QString::number(session2)}
                       .join(QLatin1Char('\n')));
        env.insert(QLatin1String(kCrashMode), QLatin1String(mode));
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(runningProgram(),
                    {QStringLiteral("--gtest_filter=LedgerCrashChild.DISABLED_PostsUntilKilled"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(child.waitForStarted(20000)) << child.errorString().toStdString();
        QByteArray out;
        const auto saidLines = [&] {
            told->clear();
            const QByteArray head = QByteArray(said) + ' ';
            const QList<QByteArray> lines = out.split('\n');
            for (qsizetype i = 0; i + 1 < lines.size(); ++i) // the last is not ended yet
                if (lines[i].startsWith(head))
                    *told << lines[i].mid(head.size()).toLongLong();
        };
        while (told->size() < times) {
            ASSERT_TRUE(child.waitForReadyRead(60000)) << "the child said: " << out.toStdString();
            out += child.readAll();
            saidLines();
        }
        if (moreMs > 0)
            QThread::msleep(static_cast<unsigned long>(moreMs));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(20000));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
        out += child.readAll();
        saidLines();
    }
    void expectSound() {
        const QStringList findings = ledger::CheckLedger(conn());
        EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
        // Every voucher is whole: its six lines, or none of it.
        EXPECT_EQ(count(QStringLiteral(
                      "SELECT COUNT(*) FROM Voucher v WHERE (SELECT COUNT(*) FROM VoucherDetails d "
                      "WHERE d.VoucherID = v.VoucherID) <> 6")),
                  0);
    }
    // The balance of the cash account over the session, as the windows read it, and from the lines.
    void expectBalanceOfTheLines() {
        const double lines =
            conn()
                .scalar(
                    QStringLiteral(
                        "SELECT COALESCE(SUM(CASE WHEN d.DrOrCr = 'Dr' THEN d.Amount ELSE "
                        "-d.Amount END), 0) "
                        "FROM VoucherDetails d INNER JOIN Voucher v ON v.VoucherID = d.VoucherID "
                        "WHERE d.AccountNo = 110001 AND v.SessionID = ?"),
                    {session2})
                .toDouble();
        expectSessionBalance(110001, 1000 + lines);
    }
    int queued() { return count(QStringLiteral("SELECT COUNT(*) FROM LedgerTotalsQueue")); }
    void SetUp() override {
        LedgerTest::SetUp();
        if (HasFatalFailure())
            return;
        setOpening(session2, 110001, 1000);
        db::Transaction t(conn());
        postCrashVoucher(conn(), session2, 1);
        t.commit();
    }
};

TEST_F(TotalsCrash, AWorkstationKilledBetweenQueueAndFoldLeavesNothingOfItsPosting) {
    const int before = vouchers();
    const int queuedBefore = queued();
    QList<qint64> queuedVoucher;
    killChild("hold", "queued", 1, 0, &queuedVoucher);
    ASSERT_EQ(queuedVoucher.size(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?"),
                    {queuedVoucher[0]}),
              0);
    EXPECT_EQ(vouchers(), before);
    EXPECT_EQ(queued(), queuedBefore);
    expectSound();
    expectBalanceOfTheLines();
}

TEST_F(TotalsCrash, AWorkstationKilledAtAnyMomentOfItsPostingsLeavesThemAgreeing) {
    std::mt19937 rng(2024);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        const int before = vouchers();
        QList<qint64> posted;
        killChild(round % 2 ? "fold" : "post", "posted", 1 + static_cast<int>(rng() % 4),
                  static_cast<int>(rng() % 15), &posted);
        // Every voucher the child said it had committed is there, and at most one more: committed
        // before the kill let it say so. The rest of its work is gone whole.
        ASSERT_FALSE(posted.isEmpty());
        for (const qint64 voucher : posted)
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?"),
                            {voucher}),
                      1)
                << voucher;
        EXPECT_GE(vouchers() - before, posted.size());
        EXPECT_LE(vouchers() - before, posted.size() + 1);
        expectSound();
        expectBalanceOfTheLines();
    }
}

// Lines committed without their fold: written by another program (SQLite), or by a commit that
// found another transaction folding (PostgreSQL, the fold's lock held here on a second
// connection). They count in every read until the next commit folds them.
TEST_F(TotalsCrash, WhatIsQueuedWithoutItsFoldCountsUntilTheNextCommitFoldsIt) {
    db::Connection other;
    ASSERT_TRUE(other.open(conn().settings()));
    testsupport::logOnElsewhere(other);
    if (conn().engine() == db::Engine::SQLite) {
        // Another program: straight through the engine, without this program's commit step.
        auto* handle = static_cast<sqlite3*>(other.nativeHandle());
        ASSERT_NE(handle, nullptr);
        const QByteArray sql =
            QStringLiteral(
                "BEGIN IMMEDIATE; INSERT INTO Voucher (VoucherID, VoucherDate, VoucherNo, "
                "SessionID, "
                "BusinessUnitID) VALUES (900, '2024-08-05', 'RB-900', %1, 1); "
                "INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr) VALUES "
                "(900, 110001, 77.5, 'Dr'), (900, 410001, 77.5, 'Cr'); COMMIT;")
                .arg(session2)
                .toUtf8();
        ASSERT_EQ(sqlite3_exec(handle, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(handle);
    } else {
        other.scalar(QStringLiteral("SELECT pg_advisory_lock(7311120)"));
        db::Transaction t(conn());
        const qint64 v = addVoucher(QStringLiteral("RB-900"), session2, QDate(2024, 8, 5));
        ledger::AddVoucherDetails(conn(), v,
                                  {{110001, -77.5, QString(), 0}, {410001, 77.5, QString(), 0}});
        t.commit();
    }
    EXPECT_GT(queued(), 0);
    expectBalanceOfTheLines();
    EXPECT_EQ(ledger::CheckLedger(conn()).join(QLatin1Char('\n')), QString());
    if (conn().engine() == db::Engine::PostgreSQL)
        other.scalar(QStringLiteral("SELECT pg_advisory_unlock(7311120)"));
    db::Transaction t(conn());
    postCrashVoucher(conn(), session2, 2);
    t.commit();
    EXPECT_EQ(queued(), 0);
    expectBalanceOfTheLines();
    EXPECT_EQ(ledger::CheckLedger(conn()).join(QLatin1Char('\n')), QString());
}

} // namespace
