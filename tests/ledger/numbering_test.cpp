// Voucher numbers with several workstations saving at once: the serial procedures take the lock
// of their prefix's series, the voucher windows' lock names the same series, and the database
// refuses a serial stored twice.
#include "LedgerFixture.h"
#include "OtherWorkstation.h"

#include "frame/DocumentForm.h"
#include "ledger/LedgerCheck.h"
#include "ledger/Posting.h"
#include "platform/db/Transaction.h"

#include <QElapsedTimer>
#include <QThread>

#include <cstdio>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

class Numbering : public LedgerTest {};

// Each workstation alternates the two kinds of "CR-" voucher: the typed cash receipt (its
// window's series lock, then the serial) and a receipt book's cash leg (the serial alone).
struct Load {
    int workstations;
    int savesEach;
};

TEST_F(Numbering, WorkstationsSavingAtOnceNeverShareOrLoseANumber) {
    const Load loads[] = {{2, 200}, {4, 100}};
    const db::ConnectionSettings settings = conn().settings();
    for (const Load& load : loads) {
        SCOPED_TRACE(load.workstations);
        const int session = addSession(QStringLiteral("load %1").arg(load.workstations),
                                       QDate(2025, 7, 1), QDate(2026, 6, 30), false);
        std::atomic<int> failures{0};
        std::mutex firstMutex;
        QString firstFailure;
        QElapsedTimer timer;
        timer.start();
        std::vector<std::thread> workstations;
        for (int w = 0; w < load.workstations; ++w) {
            workstations.emplace_back([&, w] {
                db::Connection c;
                if (!c.open(settings)) {
                    failures += load.savesEach;
                    return;
                }
                testsupport::logOnElsewhere(c);
                c.setCommandTimeout(60);
                for (int i = 0; i < load.savesEach; ++i) {
                    try {
                        db::Transaction tx(c);
                        if ((i + w) % 2 == 0)
                            LockDocumentNumbers(c, QStringLiteral("Voucher"), QStringLiteral("CR-"),
                                                session);
                        const int serial = ledger::GetNextCRVNo(c, session);
                        const qint64 voucher = c.insertReturningId(
                            QStringLiteral("INSERT INTO Voucher (VoucherDate, VoucherNo, "
                                           "SessionID, BusinessUnitID, "
                                           "Remarks, ReadOnly) VALUES (?, ?, ?, 1, ?, ?)"),
                            {QDate(2025, 7, 2), QStringLiteral("CR-%1").arg(serial), session,
                             QStringLiteral("workstation %1").arg(w), (i + w) % 2},
                            QStringLiteral("VoucherID"));
                        ledger::AddVoucherDetail(c, voucher, 410001, 10.25, QString(), 0);
                        ledger::AddVoucherDetail(c, voucher, 110001, -10.25, QString(), 0);
                        ledger::CheckPostedVouchers(c, {voucher});
                        tx.commit();
                    } catch (const std::exception& e) {
                        ++failures;
                        std::lock_guard<std::mutex> hold(firstMutex);
                        if (firstFailure.isEmpty())
                            firstFailure = QString::fromLocal8Bit(e.what());
                    }
                }
            });
        }
        for (std::thread& t : workstations)
            t.join();
        const int total = load.workstations * load.savesEach;
        EXPECT_EQ(failures.load(), 0) << firstFailure.toStdString();
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE SessionID = ?"), {session}),
            total);
        EXPECT_EQ(count(QStringLiteral(
                            "SELECT COUNT(DISTINCT VoucherNo) FROM Voucher WHERE SessionID = ?"),
                        {session}),
                  total);
        // None lost: the serials run 1 to the number of saves without a gap.
        EXPECT_EQ(ledger::GetNextCRVNo(conn(), session), total + 1);
        std::printf("%d workstations x %d saves: %lld ms\n", load.workstations, load.savesEach,
                    static_cast<long long>(timer.elapsed()));
    }
    EXPECT_TRUE(ledger::CheckLedger(conn()).isEmpty())
        << ledger::CheckLedger(conn()).join(QLatin1Char('\n')).toStdString();
}

// The serial procedure holds its series' lock for the rest of the transaction: a second
// workstation asking for the next serial of the prefix waits, then counts the first one's voucher.
TEST_F(Numbering, TheSerialWaitsForTheWorkstationHoldingItsSeries) {
    db::Transaction tx(conn());
    const int first = ledger::GetNextJVNo(conn(), session2);
    addVoucher(QStringLiteral("JV-%1").arg(first), session2);

    std::atomic<int> second{0};
    testsupport::OtherWorkstation other(conn().settings(), [&](db::Connection& c) {
        db::Transaction t(c);
        second = ledger::GetNextJVNo(c, session2);
        t.commit();
    });
    QThread::msleep(400);
    EXPECT_FALSE(other.done());
    tx.commit();
    const QString error = other.join();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second.load(), 2);
}

// The database backstop: a typed prefix's serial is stored once per session, whatever its case;
// other sessions, other prefixes and the prefixes that repeat a document's number stay free.
TEST_F(Numbering, TheDatabaseRefusesASerialStoredTwice) {
    addVoucher(QStringLiteral("CR-5"), session2);
    for (const QString& again : {QStringLiteral("CR-5"), QStringLiteral("cr-5")}) {
        try {
            addVoucher(again, session2);
            ADD_FAILURE() << again.toStdString() << " was stored twice";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.isUniqueViolation()) << e.message().toStdString();
        }
    }
    EXPECT_NO_THROW(addVoucher(QStringLiteral("CR-5"), session1));
    EXPECT_NO_THROW(addVoucher(QStringLiteral("CP-5"), session2));
    // A panel bill's claim and bank voucher carry one number.
    EXPECT_NO_THROW(addVoucher(QStringLiteral("PJ-5"), session2));
    EXPECT_NO_THROW(addVoucher(QStringLiteral("PJ-5"), session2));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherNo = 'CR-5'")), 2);
}

} // namespace
