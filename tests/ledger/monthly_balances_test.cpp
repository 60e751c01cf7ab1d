// The maintained monthly totals: every kind of write to vouchers and their lines (a posting, an
// update of each field that moves a line, deletes, vouchers moved across months and sessions)
// keeps them, with what is queued for them, equal to the lines, and a fold takes what is queued in
// exactly, on the engine under test; SQLite folds in batches and the reads count what waits; a
// rolled-back save leaves them as they were; the check finds a total that differs and the rebuild
// mends it; and the balances and the trial balance read from them equal the line-by-line sums on
// a randomised ledger. What a crash does to them: totals_crash_test.cpp.
#include "LedgerFixture.h"

#include "ledger/AccountBalances.h"
#include "ledger/LedgerCheck.h"
#include "ledger/Lookups.h"
#include "ledger/MonthlyBalances.h"
#include "ledger/Posting.h"
#include "ledger/Registration.h"

#include "Restored.h"
#include "platform/db/Backup.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"

#include <gmock/gmock.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <thread>

#include <QTemporaryDir>

namespace {

using ledger::AddVoucherDetail;

// Each test writes vouchers, then compares totals() with a written-out list, and checked() with
// empty text. totals() adds what is queued to what is stored, so fold(), which moves the queue
// into the stored totals, must not change what either of them says.
class Totals : public LedgerTest {
protected:
    // The daily totals with what is queued for them that are not zero, as "session account day unit
    // debit/credit", with the fixture's sessions written s1 and s2. The monthly totals and the
    // units' monthly totals are the same lines cut otherwise; the check compares all three with
    // the lines.
    QStringList totals() {
        QStringList out;
        // UNION ALL keeps a queued row that looks just like a stored one; UNION would merge the
        // two and lose an amount. HAVING drops a total whose sums on both sides have come back to
        // zero, so it does not matter whether its row is still there.
        db::RecordSet rs = conn().query(QStringLiteral(
            "SELECT SessionID, AccountNo, BalanceDay, BusinessUnitID, SUM(Debit) AS Debit, "
            "SUM(Credit) AS Credit "
            "FROM (SELECT SessionID, AccountNo, BalanceDay, BusinessUnitID, Debit, Credit FROM "
            "DailyAccountBalances "
            "UNION ALL SELECT SessionID, AccountNo, BalanceDay, BusinessUnitID, Debit, Credit FROM "
            "vw_LedgerTotalsPending) t GROUP BY SessionID, AccountNo, BalanceDay, BusinessUnitID "
            "HAVING SUM(Debit) <> 0 OR SUM(Credit) <> 0 ORDER BY SessionID, AccountNo, BalanceDay, "
            "BusinessUnitID"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const qint64 s = rs.integer(QStringLiteral("SessionID"));
            // Amounts are held in ten-thousandths, so 1205000 is written as 120.5, and the day is
            // a number such as 20240710.
            out << QStringLiteral("%1 %2 %3 u%4 %5/%6")
                       .arg(s == session1   ? QStringLiteral("s1")
                            : s == session2 ? QStringLiteral("s2")
                                            : QString::number(s))
                       .arg(rs.integer(QStringLiteral("AccountNo")))
                       .arg(rs.integer(QStringLiteral("BalanceDay")))
                       .arg(rs.integer(QStringLiteral("BusinessUnitID")))
                       .arg(rs.integer(QStringLiteral("Debit")) / 10000.0)
                       .arg(rs.integer(QStringLiteral("Credit")) / 10000.0);
        }
        return out;
    }
    // Empty text when the monthly, daily and session totals agree with the lines.
    QString checked() { return ledger::CheckMonthlyBalances(conn()).join(QLatin1Char('\n')); }
    int queued() { return count(QStringLiteral("SELECT COUNT(*) FROM LedgerTotalsQueue")); }
    // Folds in a transaction of its own, so that the totals change and the queue empties together.
    void fold() {
        db::Transaction t(conn());
        ledger::FoldLedgerTotals(conn());
        t.commit();
    }
    // Looked up at the moment of each write, because the steps change accounts and keys under way.
    // It takes the voucher's lowest line on the account and gives 0 when there is none.
    qint64 lineOf(qint64 voucher, qint64 account) {
        return conn()
            .scalar(QStringLiteral("SELECT MIN(VoucherDetailID) FROM VoucherDetails "
                                   "WHERE VoucherID = ? AND AccountNo = ?"),
                    {voucher, account})
            .toLongLong();
    }
};

// The steps run in order on one ledger and each starts from what the last one left, so none can be
// moved or taken out without reworking the lists after it.
TEST_F(Totals, EveryWriteToVouchersAndLinesKeepsThemEqualToTheLines) {
    addAccount(110002, 110000);
    // Voucher B stays as it is and shares its accounts with A at first.
    const qint64 b = addVoucher(QStringLiteral("JV-2"), session2, QDate(2024, 7, 25));
    AddVoucherDetail(conn(), b, 110001, -50, QString(), 0);
    AddVoucherDetail(conn(), b, 410001, 50, QString(), 0);
    // Filled in by the first step. The steps capture it by reference, so the later ones see the
    // voucher's ID.
    qint64 a = 0;
    const qint64 late = 900; // a voucher whose lines are written before its header

    struct Step {
        const char* what;
        std::function<void()> write;
        // What totals() gives after the step, in its order of session, account, day and unit.
        QStringList expected;
    };
    const std::vector<Step> steps = {
        {"posting",
         [&] {
             db::Transaction t(conn());
             a = addVoucher(QStringLiteral("JV-1"), session2, QDate(2024, 7, 10));
             AddVoucherDetail(conn(), a, 110001, -100, QString(), 0);
             AddVoucherDetail(conn(), a, 410001, 100, QString(), 0);
             t.commit();
         },
         {"s2 110001 20240710 u1 100/0", "s2 110001 20240725 u1 50/0",
          "s2 410001 20240710 u1 0/100", "s2 410001 20240725 u1 0/50"}},
        {"re-posting into the same voucher",
         [&] {
             db::Transaction t(conn());
             // The old amounts have to leave the totals as the lines are deleted: 120.5 is
             // expected on 10 July, not 220.5.
             ledger::DeleteVoucher(conn(), a, false);
             AddVoucherDetail(conn(), a, 110001, -120.5, QString(), 0);
             AddVoucherDetail(conn(), a, 410001, 120.5, QString(), 0);
             t.commit();
         },
         {"s2 110001 20240710 u1 120.5/0", "s2 110001 20240725 u1 50/0",
          "s2 410001 20240710 u1 0/120.5", "s2 410001 20240725 u1 0/50"}},
        {"a date in the next month",
         [&] {
             // Only the header is written, yet both lines have to leave 10 July and appear on 2
             // August.
             conn().execute(
                 QStringLiteral("UPDATE Voucher SET VoucherDate = ? WHERE VoucherID = ?"),
                 {QDate(2024, 8, 2), a});
         },
         {"s2 110001 20240725 u1 50/0", "s2 110001 20240802 u1 120.5/0",
          "s2 410001 20240725 u1 0/50", "s2 410001 20240802 u1 0/120.5"}},
        {"a date and session across the session's start",
         [&] {
             // 30 June is the last day before the second session starts.
             conn().execute(
                 QStringLiteral(
                     "UPDATE Voucher SET VoucherDate = ?, SessionID = ? WHERE VoucherID = ?"),
                 {QDate(2024, 6, 30), session1, a});
         },
         {"s1 110001 20240630 u1 120.5/0", "s1 410001 20240630 u1 0/120.5",
          "s2 110001 20240725 u1 50/0", "s2 410001 20240725 u1 0/50"}},
        {"another business unit",
         [&] {
             conn().execute(
                 QStringLiteral("UPDATE Voucher SET BusinessUnitID = 2 WHERE VoucherID = ?"), {a});
         },
         {"s1 110001 20240630 u2 120.5/0", "s1 410001 20240630 u2 0/120.5",
          "s2 110001 20240725 u1 50/0", "s2 410001 20240725 u1 0/50"}},
        {"a line's account",
         [&] {
             // The credit of 120.5 leaves 410001, where B's credit of 50 must stay, and goes to
             // 110002.
             conn().execute(
                 QStringLiteral(
                     "UPDATE VoucherDetails SET AccountNo = 110002 WHERE VoucherDetailID = ?"),
                 {lineOf(a, 410001)});
         },
         {"s1 110001 20240630 u2 120.5/0", "s1 110002 20240630 u2 0/120.5",
          "s2 110001 20240725 u1 50/0", "s2 410001 20240725 u1 0/50"}},
        {"a line's side and amount",
         [&] {
             // Side and amount change in one statement: the debit of 120.5 has to go and a credit
             // of 20 take its place, with neither side keeping a remainder.
             conn().execute(QStringLiteral("UPDATE VoucherDetails SET DrOrCr = 'Cr', Amount = 20 "
                                           "WHERE VoucherDetailID = ?"),
                            {lineOf(a, 110001)});
         },
         {"s1 110001 20240630 u2 0/20", "s1 110002 20240630 u2 0/120.5",
          "s2 110001 20240725 u1 50/0", "s2 410001 20240725 u1 0/50"}},
        {"a side written in lower case counts as the side",
         [&] {
             conn().execute(
                 QStringLiteral(
                     "UPDATE VoucherDetails SET DrOrCr = 'dr' WHERE VoucherDetailID = ?"),
                 {lineOf(a, 110001)});
         },
         {"s1 110001 20240630 u2 20/0", "s1 110002 20240630 u2 0/120.5",
          "s2 110001 20240725 u1 50/0", "s2 410001 20240725 u1 0/50"}},
        {"a line's amount alone",
         [&] {
             conn().execute(
                 QStringLiteral("UPDATE VoucherDetails SET Amount = 25 WHERE VoucherDetailID = ?"),
                 {lineOf(a, 110001)});
         },
         {"s1 110001 20240630 u2 25/0", "s1 110002 20240630 u2 0/120.5",
          "s2 110001 20240725 u1 50/0", "s2 410001 20240725 u1 0/50"}},
        {"a line's side alone, and the amount back",
         [&] {
             conn().execute(
                 QStringLiteral(
                     "UPDATE VoucherDetails SET DrOrCr = 'Dr' WHERE VoucherDetailID = ?"),
                 {lineOf(a, 110002)});
             // Runs as a statement of its own after the change of side, so this step queues
             // changes from two separate updates.
             conn().execute(
                 QStringLiteral("UPDATE VoucherDetails SET Amount = 20 WHERE VoucherDetailID = ?"),
                 {lineOf(a, 110001)});
         },
         {"s1 110001 20240630 u2 20/0", "s1 110002 20240630 u2 120.5/0",
          "s2 110001 20240725 u1 50/0", "s2 410001 20240725 u1 0/50"}},
        {"the side back, and a line's key",
         [&] {
             conn().execute(
                 QStringLiteral(
                     "UPDATE VoucherDetails SET DrOrCr = 'Cr' WHERE VoucherDetailID = ?"),
                 {lineOf(a, 110002)});
             // The key takes no part in a total, so moving it by 5000 must change nothing. Later
             // steps still find the line, as lineOf goes by account.
             conn().execute(
                 QStringLiteral(
                     "UPDATE VoucherDetails SET VoucherDetailID = VoucherDetailID + 5000 "
                     "WHERE VoucherDetailID = ?"),
                 {lineOf(a, 110001)});
         },
         {"s1 110001 20240630 u2 20/0", "s1 110002 20240630 u2 0/120.5",
          "s2 110001 20240725 u1 50/0", "s2 410001 20240725 u1 0/50"}},
        {"the voucher's session alone",
         [&] {
             // The day stays 30 June, before the session it now belongs to; the totals go by the
             // header's session and do not derive it from the date.
             conn().execute(QStringLiteral("UPDATE Voucher SET SessionID = ? WHERE VoucherID = ?"),
                            {session2, a});
         },
         {"s2 110001 20240630 u2 20/0", "s2 110001 20240725 u1 50/0",
          "s2 110002 20240630 u2 0/120.5", "s2 410001 20240725 u1 0/50"}},
        {"and back, with a line written and taken away again in the same transaction",
         [&] {
             db::Transaction t(conn());
             conn().execute(QStringLiteral("UPDATE Voucher SET SessionID = ? WHERE VoucherID = ?"),
                            {session1, a});
             AddVoucherDetail(conn(), b, 110001, -999, QString(), 0);
             // The line was given as -999 but is stored as 999 with the side Dr, so the delete
             // looks for the positive amount.
             conn().execute(
                 QStringLiteral("DELETE FROM VoucherDetails WHERE VoucherID = ? AND Amount = 999"),
                 {b});
             t.commit();
         },
         {"s1 110001 20240630 u2 20/0", "s1 110002 20240630 u2 0/120.5",
          "s2 110001 20240725 u1 50/0", "s2 410001 20240725 u1 0/50"}},
        {"what does not count changes nothing",
         [&] {
             // The statements touch the header and the lines, but no field that a total is made
             // from.
             conn().execute(
                 QStringLiteral(
                     "UPDATE Voucher SET Remarks = 'edited', ReadOnly = 0 WHERE VoucherID = ?"),
                 {a});
             conn().execute(
                 QStringLiteral("UPDATE VoucherDetails SET Remarks = 'edited', PatientID = 5 "
                                "WHERE VoucherID = ?"),
                 {a});
         },
         {"s1 110001 20240630 u2 20/0", "s1 110002 20240630 u2 0/120.5",
          "s2 110001 20240725 u1 50/0", "s2 410001 20240725 u1 0/50"}},
        {"a line moved to another voucher",
         [&] {
             // The line takes on B's session, day and unit: from s1, 30 June, unit 2 to s2, 25
             // July, unit 1.
             conn().execute(
                 QStringLiteral(
                     "UPDATE VoucherDetails SET VoucherID = ? WHERE VoucherDetailID = ?"),
                 {b, lineOf(a, 110002)});
         },
         {"s1 110001 20240630 u2 20/0", "s2 110001 20240725 u1 50/0",
          "s2 110002 20240725 u1 0/120.5", "s2 410001 20240725 u1 0/50"}},
        {"a side that is neither Dr nor Cr counts nowhere",
         [&] {
             // B's credit of 50 disappears from the totals though the line is still there. B no
             // longer balances, which checked() does not mind: it compares totals with lines only.
             conn().execute(
                 QStringLiteral("UPDATE VoucherDetails SET DrOrCr = 'X' WHERE VoucherDetailID = ?"),
                 {lineOf(b, 410001)});
         },
         {"s1 110001 20240630 u2 20/0", "s2 110001 20240725 u1 50/0",
          "s2 110002 20240725 u1 0/120.5"}},
        {"several vouchers moved by one statement",
         [&] {
             // One statement changes two headers, so the upkeep has to handle more than one row at
             // a time.
             conn().execute(
                 QStringLiteral("UPDATE Voucher SET BusinessUnitID = 3 WHERE VoucherID IN (?, ?)"),
                 {a, b});
         },
         {"s1 110001 20240630 u3 20/0", "s2 110001 20240725 u3 50/0",
          "s2 110002 20240725 u3 0/120.5"}},
        {"a header written after its lines",
         [&] {
             // Until the header exists the line has no session, day or unit and counts nowhere.
             // The insert of the header below has to bring in the 7.
             conn().execute(
                 QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr) "
                                "VALUES (?, 410001, 7, 'Cr')"),
                 {late});
             conn().execute(
                 QStringLiteral(
                     "INSERT INTO Voucher (VoucherID, VoucherDate, VoucherNo, SessionID, "
                     "BusinessUnitID) VALUES (?, ?, 'JV-900', ?, 1)"),
                 {late, QDate(2024, 9, 1), session2});
         },
         {"s1 110001 20240630 u3 20/0", "s2 110001 20240725 u3 50/0",
          "s2 110002 20240725 u3 0/120.5", "s2 410001 20240901 u1 0/7"}},
        {"deleting the header before its lines",
         [&] { conn().execute(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?"), {a}); },
         {"s2 110001 20240725 u3 50/0", "s2 110002 20240725 u3 0/120.5",
          "s2 410001 20240901 u1 0/7"}},
        {"deleting the lines left without their header",
         [&] {
             // The totals lost these lines when the header went, so deleting the lines now must
             // not take them off a second time.
             conn().execute(QStringLiteral("DELETE FROM VoucherDetails WHERE VoucherID = ?"), {a});
         },
         {"s2 110001 20240725 u3 50/0", "s2 110002 20240725 u3 0/120.5",
          "s2 410001 20240901 u1 0/7"}},
        {"deleting whole vouchers, lines first",
         [&] {
             ledger::DeleteVoucher(conn(), b, true);
             ledger::DeleteVoucher(conn(), late, true);
         },
         {}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE(step.what);
        step.write();
        // Asked before any fold, so amounts still waiting in the queue have to count just like the
        // stored ones.
        EXPECT_EQ(totals(), step.expected);
        EXPECT_EQ(checked(), QString());
        // Every other step, the queue of two writes folded at once comes out the same.
        if (i % 2 == 1) {
            fold();
            EXPECT_EQ(queued(), 0);
            EXPECT_EQ(totals(), step.expected);
            EXPECT_EQ(checked(), QString());
        }
    }
}

// SQLite folds the queue in batches: a commit only queues its lines until the queue holds more
// than the bound of lines or a connection's commit of the bound since the last fold;
// that commit folds everything queued. Every read counts what waits meanwhile: a balance, the
// trial balance, the current balances' view and the check. PostgreSQL folds at every commit.
TEST_F(Totals, SQLiteFoldsTheQueueInBatchesAndEveryReadCountsWhatWaits) {
    if (conn().engine() != db::Engine::SQLite)
        GTEST_SKIP() << "every commit folds on PostgreSQL";
    setOpening(session2, 110001, 1000);
    // Empties the queue and starts the count of commits afresh, so the figures below begin at
    // zero.
    fold();
    ASSERT_EQ(queued(), 0);
    // Read from the program, so the cases follow when the bounds are changed.
    const ledger::TotalsFoldBounds bounds = ledger::CurrentTotalsFoldBounds();
    struct Case {
        const char* what;
        // Has to be even, as the lines are made in pairs.
        int linesEach; // in pairs of a debit to the cash account and a credit to income
        int postings;
        int queuedAfter;
    };
    // Each case goes on from the queue the last one left. With a bound of n commits, n - 1
    // postings of 2 lines leave 2 * (n - 1) queued and the next one folds them. The bound's half
    // plus 100 lines stays queued; the same again makes the bound plus 200 and folds. The last
    // case passes the bound in one posting.
    const Case cases[] = {
        {"every commit but the last of a batch", 2, bounds.afterCommits - 1,
         2 * (bounds.afterCommits - 1)},
        {"the last commit of a batch", 2, 1, 0},
        {"a posting below the bound", bounds.queuedLines / 2 + 100, 1,
         bounds.queuedLines / 2 + 100},
        {"one taking the queue beyond the bound", bounds.queuedLines / 2 + 100, 1, 0},
        {"a posting beyond the bound alone", bounds.queuedLines + 2, 1, 0},
    };
    // The expected balance, built up line by line from the opening of 1000.
    double cash = 1000;
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int p = 0; p < c.postings; ++p) {
            ++serial;
            db::Transaction t(conn());
            // The days go round within 200 from 1 July, which keeps the dates inside the second
            // session.
            const qint64 v = addVoucher(QStringLiteral("JV-%1").arg(serial), session2,
                                        QDate(2024, 7, 1).addDays(serial % 200));
            QList<ledger::VoucherLine> lines;
            for (int l = 0; l < c.linesEach / 2; ++l) {
                // At most four decimals, so each amount is exact in the ten-thousandths the totals
                // are held in.
                const double amount = 1.2345 * (l + 1) + serial;
                lines << ledger::VoucherLine{110001, -amount, QString(), 0}
                      << ledger::VoucherLine{410001, amount, QString(), 0};
                cash += amount;
            }
            ledger::AddVoucherDetails(conn(), v, lines);
            ledger::CheckPostedVouchers(conn(), {v});
            t.commit();
        }
        // Shows whether the last commit folded. The balance and the check after it have to be
        // right in either case.
        EXPECT_EQ(queued(), c.queuedAfter);
        expectSessionBalance(110001, cash);
        EXPECT_EQ(checked(), QString());
    }
}

// The fold's bound is exact: a commit leaving the bound of lines queued only adds to the queue,
// one leaving a line more folds it (small bounds here, the rule the same).
TEST_F(Totals, SQLiteFoldsOnceTheQueueHoldsALineMoreThanItsBound) {
    if (conn().engine() != db::Engine::SQLite)
        GTEST_SKIP() << "every commit folds on PostgreSQL";
    // The bounds outlive the test, so they are put back at its end. The expectations in between
    // are EXPECT, which lets the test run on to that line.
    const ledger::TotalsFoldBounds saved = ledger::CurrentTotalsFoldBounds();
    // 100 commits are far more than the four made here, so only the number of lines can bring
    // about a fold.
    ledger::SetTotalsFoldBounds({.queuedLines = 10, .afterCommits = 100});
    fold();
    struct Case {
        const char* what;
        int lines; // debits to the cash account, each of 1, against one credit to income
        int queuedAfter;
    };
    // The queue goes 10, which stays; 12, which folds to 0; 9, which stays; and 11, which folds to
    // 0. So 10 is still within the bound and 11 is not.
    const Case cases[] = {{"the bound queued", 10, 10},
                          {"beyond it", 2, 0},
                          {"a line short of the bound", 9, 9},
                          {"the bound and one", 2, 0}};
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++serial;
        db::Transaction t(conn());
        const qint64 v = addVoucher(QStringLiteral("JV-%1").arg(serial), session2,
                                    QDate(2024, 7, 1).addDays(serial));
        QList<ledger::VoucherLine> lines;
        // All lines but one are debits of 1 and the last is the credit for them: 10 lines are nine
        // debits and a credit of 9.
        for (int l = 0; l < c.lines - 1; ++l)
            lines << ledger::VoucherLine{110001, -1, QString(), 0};
        lines << ledger::VoucherLine{410001, double(c.lines - 1), QString(), 0};
        ledger::AddVoucherDetails(conn(), v, lines);
        t.commit();
        EXPECT_EQ(queued(), c.queuedAfter);
        EXPECT_EQ(checked(), QString());
    }
    ledger::SetTotalsFoldBounds(saved);
}

// A write around the postings' own check that would take a session's total beyond what it holds
// fails at its commit and leaves nothing, whether that commit folds the queue or only adds to it,
// so that what stays queued always folds.
TEST_F(Totals, AWriteTakingATotalBeyondItsLimitFailsItsCommitWhetherOrNotItFolds) {
    addAccount(110002, 110000);
    // The largest whole amount below the limit of 922,337,203,685,477.5807, so that a single
    // further debit of 1 goes beyond it.
    const double largest = 922337203685477;
    {
        db::Transaction t(conn());
        const qint64 v = addVoucher(QStringLiteral("JV-1"), session2, QDate(2024, 8, 1));
        ledger::AddVoucherDetails(
            conn(), v, {{110002, -largest, QString(), 0}, {410001, largest, QString(), 0}});
        t.commit();
    }
    // Puts the large total into the stored tables, so that each pass below adds to a total already
    // folded.
    fold();
    // What the failing transaction does besides writing its lines: nothing, a fold after them, or
    // a rebuild before them.
    enum class Before { Nothing, Fold, Rebuild };
    for (const Before before : {Before::Nothing, Before::Fold, Before::Rebuild}) {
        SCOPED_TRACE(before == Before::Nothing ? "a commit that only queues"
                     : before == Before::Fold  ? "a commit that folds"
                                               : "a rebuild of the totals, then the line");
        // On PostgreSQL the totals are rebuilt by the owner alone (a restore's check), never in a
        // workstation's transaction: the workstations' role writes no total itself.
        if (before == Before::Rebuild && conn().engine() == db::Engine::PostgreSQL)
            continue;
        if (before == Before::Rebuild) {
            // Two postings of this workstation first: the first folds (the refused commits left
            // the queue's rows unknown to it), the second only queues, so that the commit after
            // the rebuild would know the queue as it last saw it.
            for (const char* number : {"JV-3", "JV-4"}) {
                db::Transaction t(conn());
                const qint64 v = addVoucher(QLatin1String(number), session2, QDate(2024, 8, 3));
                // The 1 on 110002 is a credit. The sides are totalled apart, so its debits stay at
                // the limit and these two postings go through.
                ledger::AddVoucherDetails(conn(), v,
                                          {{110001, -1, QString(), 0}, {110002, 1, QString(), 0}});
                t.commit();
            }
        }
        // Counted after the two extra postings, which are meant to stay.
        const int lines = count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails"));
        bool failed = false;
        try {
            db::Transaction t(conn());
            if (before == Before::Rebuild)
                ledger::RebuildMonthlyBalances(conn());
            const qint64 v = addVoucher(QStringLiteral("JV-2"), session2, QDate(2024, 8, 2));
            // SQL goes past AddVoucherDetails and CheckPostedVouchers, so nothing but the fold or
            // the commit can refuse the amount.
            conn().execute(
                QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr) "
                               "VALUES (?, 110002, 1, 'Dr'), (?, 410001, 1, 'Cr')"),
                {v, v});
            // The fold may already throw; the failure counts the same whether it comes here or at
            // the commit.
            if (before == Before::Fold)
                ledger::FoldLedgerTotals(conn());
            t.commit();
        } catch (const db::DbError&) {
            failed = true;
        }
        EXPECT_TRUE(failed);
        // The refused lines are gone, so the next pass meets the same full total.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails")), lines);
        EXPECT_EQ(checked(), QString());
        // What is queued still folds.
        EXPECT_NO_THROW(fold());
    }
}

// Postings that reach the limit of what a total holds: the largest whole amount fits, a line that
// would take the account's total of its side in the session beyond it is refused with a message
// naming the account at the posting's last check (the lines reach the totals at the commit), also
// when the total grows within the same save, and nothing of a refused save is written. The other
// side of the same account still takes amounts.
TEST_F(Totals, ATotalBeyondWhatItCanHoldIsRefusedAndNothingWritten) {
    addAccount(110002, 110000);
    addAccount(110003, 110000);
    const double largest = 922337203685477; // the limit is 922,337,203,685,477.5807
    struct Case {
        const char* what;
        QList<std::pair<qint64, double>> lines; // account, signed amount (credit positive)
        const char* refusal;                    // nullptr: stored
    };
    // The cases build on one another, as a refused one leaves nothing. The first fills the debits
    // of 110002 and the credits of 110003, which the next two try to raise by 1. In "within one
    // save" each debit of 500,000,000,000,000 fits alone and the two together do not. In the last
    // case the amount is too large by itself and gets a different message.
    const Case cases[] = {
        {"the largest whole amount", {{110002, -largest}, {110003, largest}}, nullptr},
        {"one more debit",
         {{110002, -1}, {110003, 1}},
         "The total of the debits on account 110002 in the voucher's session is too large to be "
         "stored."},
        {"one more credit",
         {{110003, 1}, {110001, -1}},
         "The total of the credits on account 110003 in the voucher's session is too large to be "
         "stored."},
        {"the other sides", {{110002, 25}, {110003, -25}}, nullptr},
        {"within one save",
         {{110001, -500000000000000}, {110001, -500000000000000}, {410001, 1}},
         "The total of the debits on account 110001 in the voucher's session is too large to be "
         "stored."},
        {"a line beyond any total",
         {{110001, -1e15}, {410001, 1e15}},
         "The amount -1e+15 of the voucher line on account 110001 is too large to be stored."},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString number = QStringLiteral("JV-%1").arg(++serial);
        QString refused;
        // Taken anew for each case, since the stored ones add lines.
        const int linesBefore = count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails"));
        try {
            db::Transaction t(conn());
            const qint64 voucher = addVoucher(number, session2, QDate(2024, 8, 1 + serial));
            for (const auto& [account, amount] : c.lines)
                AddVoucherDetail(conn(), voucher, account, amount, QString(), 0);
            ledger::CheckPostedVouchers(conn(), {voucher}); // as every posting ends
            t.commit();
        } catch (const db::SaveRefused& e) {
            // Only SaveRefused is caught. A DbError from the commit would leave the test as an
            // unexpected exception, so the limit has to be found before the commit.
            refused = e.message();
        }
        // A stored case leaves the text empty, so a refusal that was not expected fails here with
        // its message.
        EXPECT_EQ(refused, c.refusal ? QLatin1String(c.refusal) : QString());
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherNo = ?"), {number}),
            c.refusal ? 0 : 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails")) - linesBefore,
                  c.refusal ? 0 : static_cast<int>(c.lines.size()));
        EXPECT_EQ(checked(), QString());
    }
    ledger::TrialBalanceOptions o;
    o.period = {session2, QDate(2024, 7, 1), QDate(2025, 6, 30), 0};
    o.listed = ledger::TrialBalanceOptions::Listed::All;
    db::RecordSet tb = ledger::TrialBalance(conn(), o);
    ASSERT_TRUE(tb.find(QStringLiteral("AccountNo"), 110002, true));
    // SQLite keeps the line itself as a binary fraction, exact to about a tenth at this size.
    EXPECT_NEAR(tb.number(QStringLiteral("VouchersDebit")), largest, 0.5);
    // The 25 of "the other sides" is the only credit on this account; none of the refused amounts
    // is left in it.
    EXPECT_DOUBLE_EQ(tb.number(QStringLiteral("VoucherCredit")), 25);
}

// A save that fails after half its lines, whether by a refused amount or a failing statement,
// takes its part of the totals back with everything else.
TEST_F(Totals, ASaveThatFailsHalfWayLeavesThemAsTheyWere) {
    const qint64 kept = addVoucher(QStringLiteral("JV-1"), session2, QDate(2024, 9, 1));
    AddVoucherDetail(conn(), kept, 110001, -10, QString(), 0);
    AddVoucherDetail(conn(), kept, 410001, 10, QString(), 0);
    const QStringList before = totals();
    ASSERT_EQ(before.size(), 2);

    // One failure comes from the database and the other from an amount that is not a number. Both
    // exception types are caught below; any other fails the test.
    const std::vector<std::function<void()>> failures = {
        [&] { conn().execute(QStringLiteral("INSERT INTO NoSuchTable VALUES (1)")); },
        [&] { AddVoucherDetail(conn(), kept, 110001, NAN, QString(), 0); },
    };
    for (const auto& fail : failures) {
        try {
            db::Transaction t(conn());
            const qint64 v = addVoucher(QStringLiteral("JV-9"), session2, QDate(2024, 9, 1));
            AddVoucherDetail(conn(), v, 110001, -75, QString(), 0);
            AddVoucherDetail(conn(), v, 410001, 40, QString(), 0);
            // Moves a voucher that was already stored, so the rollback has to bring back amounts
            // taken out of September as well as drop those put in.
            conn().execute(QStringLiteral("UPDATE Voucher SET VoucherDate = ? WHERE VoucherID = ?"),
                           {QDate(2024, 10, 3), kept});
            // At this point JV-9 has 75 in debits and 40 in credits; the 35 that would balance it
            // comes after the failure.
            fail();
            AddVoucherDetail(conn(), v, 410001, 35, QString(), 0);
            t.commit();
            // Reached only if the failure did not throw, in which case the comparisons below would
            // not be about a failed save.
            ADD_FAILURE() << "the save went through";
        } catch (const db::DbError&) {
        } catch (const db::SaveRefused&) {
        }
        EXPECT_EQ(totals(), before);
        EXPECT_EQ(checked(), QString());
    }
}

TEST_F(Totals, TheCheckFindsATotalThatDiffersAndTheRebuildMendsIt) {
    const qint64 v = addVoucher(QStringLiteral("JV-1"), session2, QDate(2024, 9, 1));
    AddVoucherDetail(conn(), v, 110001, -10, QString(), 0);
    AddVoucherDetail(conn(), v, 410001, 10, QString(), 0);
    // The owner's statements below change stored rows, so the totals have to be out of the queue
    // first.
    fold();
    const QStringList sound = totals();
    // Written around the triggers: a monthly total changed, a unit's removed, a daily one that no
    // line gives, a unit's session total changed.
    owner().execute(
        QStringLiteral("UPDATE MonthlyBalances SET Debit = 110000 WHERE AccountNo = 110001 "
                       "AND BusinessUnitID = -1"));
    owner().execute(QStringLiteral(
        "UPDATE SessionTotals SET Credit = 0 WHERE AccountNo = 410001 AND BusinessUnitID = 1"));
    owner().execute(QStringLiteral(
        "DELETE FROM MonthlyBalances WHERE AccountNo = 410001 AND BusinessUnitID = 1"));
    // 30000 is a credit of 3.0000 on a day without lines, so a check that only went through the
    // lines would miss it.
    owner().execute(
        QStringLiteral("INSERT INTO DailyAccountBalances (SessionID, AccountNo, BalanceDay, "
                       "BusinessUnitID, Debit, Credit) VALUES (?, 110001, 20241003, 1, 0, 30000)"),
        {session2});
    const QStringList findings = ledger::CheckLedger(conn());
    const QString s = QString::number(session2);
    // ElementsAre fixes the number and the order: the monthly totals, then the daily, then those
    // of the whole session. A change to one kind of total must not be reported under another.
    EXPECT_THAT(
        findings,
        ::testing::ElementsAre(
            QStringLiteral(
                "Totals of account 110001 in session %1, month 2024-09: "
                "debits 11.0000 and credits 0.0000 stored, the lines give 10.0000 and 0.0000")
                .arg(s),
            QStringLiteral(
                "Totals of account 410001 in session %1, business unit 1, month 2024-09: "
                "debits 0.0000 and credits 0.0000 stored, the lines give 0.0000 and 10.0000")
                .arg(s),
            QStringLiteral(
                "Totals of account 110001 in session %1, business unit 1, day 2024-10-03: "
                "debits 0.0000 and credits 3.0000 stored, the lines give 0.0000 and 0.0000")
                .arg(s),
            QStringLiteral(
                "Totals of account 410001 in session %1, business unit 1, the whole session: "
                "debits 0.0000 and credits 0.0000 stored, the lines give 0.0000 and 10.0000")
                .arg(s)));
    {
        // As the owner: a restore's check rebuilds the totals; the workstations' role writes none.
        db::Transaction t(owner());
        // Works from the lines, so the removed row comes back, the changed ones are corrected and
        // the day without lines goes.
        ledger::RebuildMonthlyBalances(owner());
        t.commit();
    }
    EXPECT_EQ(totals(), sound);
    EXPECT_EQ(checked(), QString());
}

// A transaction reads its own postings in the balances before it commits (PostgreSQL adds them
// to the totals at the commit), and a rebuild inside it does not count them twice.
TEST_F(Totals, ATransactionSeesItsOwnPostingsBeforeItCommits) {
    setOpening(session2, 110001, 1000);
    const qint64 kept = addVoucher(QStringLiteral("JV-1"), session2, QDate(2024, 7, 5));
    AddVoucherDetail(conn(), kept, 110001, -10, QString(), 0);
    AddVoucherDetail(conn(), kept, 410001, 10, QString(), 0);
    {
        db::Transaction t(conn());
        const qint64 v = addVoucher(QStringLiteral("JV-2"), session2, QDate(2024, 7, 20));
        AddVoucherDetail(conn(), v, 110001, -250, QString(), 0);
        AddVoucherDetail(conn(), v, 410001, 250, QString(), 0);
        // 1000 + 10 + 250, the last of it not yet committed. The whole session is asked for, so
        // the null date has no effect.
        EXPECT_EQ(ledger::GetAccountBalance(conn(), 110001, QDate(), session2, true), 1260.0);
        // Before the 20th only the first voucher counts; before the 21st, in the next call, the
        // new one does too.
        EXPECT_EQ(ledger::GetAccountBalance(conn(), 110001, QDate(2024, 7, 20), session2, false),
                  1010.0);
        EXPECT_EQ(ledger::GetAccountBalance(conn(), 110001, QDate(2024, 7, 21), session2, false),
                  1260.0);
        ledger::TrialBalanceOptions o;
        // The first voucher, of 5 July, lies before this period and goes into its opening, 1010;
        // the one of 20 July is the movement of 250.
        o.period = {session2, QDate(2024, 7, 10), QDate(2024, 7, 31), 0};
        o.withOpening = true;
        db::RecordSet tb = ledger::TrialBalance(conn(), o);
        ASSERT_TRUE(tb.find(QStringLiteral("AccountNo"), 110001, true));
        EXPECT_EQ(tb.number(QStringLiteral("OpeningBalance")), 1010);
        EXPECT_EQ(tb.number(QStringLiteral("VouchersDebit")), 250);
        EXPECT_EQ(checked(), QString());
        // The rebuild in the same transaction: on SQLite's one connection (on PostgreSQL the owner
        // alone rebuilds the totals, a restore's check).
        if (conn().engine() == db::Engine::SQLite) {
            // The lines read by the rebuild already include JV-2. Were its amounts also left in
            // the queue, 250 would count twice and the balance come to 1510.
            ledger::RebuildMonthlyBalances(conn());
            EXPECT_EQ(checked(), QString());
        }
        t.commit();
    }
    // The commit must not change what the transaction already saw.
    EXPECT_EQ(ledger::GetAccountBalance(conn(), 110001, QDate(), session2, true), 1260.0);
    EXPECT_EQ(checked(), QString());
}

// A backup taken while another workstation keeps posting holds whole postings with their totals:
// restored, the ledger is sound and its totals agree with its lines.
TEST_F(Totals, ABackupTakenWhileAnotherWorkstationPostsRestoresToASoundLedger) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Hospitalbk.BAK"));
    std::atomic<bool> stop{false};
    // Set when the thread finishes for whatever reason, so the waiting loops below end even if it
    // failed.
    std::atomic<bool> ended{false};
    std::atomic<int> posted{0};
    // Needs no lock: the thread writes it and the test reads it only after the join.
    QString otherError;
    std::thread other([&] {
        try {
            // The thread opens a connection of its own with the same settings, as another
            // workstation would.
            db::Connection c;
            if (!c.open(conn().settings()))
                throw db::DbError(c.lastError(), QString());
            testsupport::logOnElsewhere(c);
            c.setCommandTimeout(20);
            // The upper limit ends the thread even if it is never told to stop.
            for (int i = 0; !stop && i < 2000; ++i) {
                db::Transaction t(c);
                const qint64 v = c.insertReturningId(
                    QStringLiteral(
                        "INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID, BusinessUnitID) "
                        "VALUES (?, ?, ?, 1)"),
                    {QDate(2024, 7, 1).addDays(i % 60), QStringLiteral("JV-%1").arg(i + 1),
                     session2},
                    QStringLiteral("VoucherID"));
                // Two debits and two credits of 10.25 + i. Each voucher has four lines and
                // balances, so a posting cut in two by the backup would show in the line count or
                // in the check.
                for (int l = 0; l < 4; ++l)
                    AddVoucherDetail(c, v, l % 2 ? 410001 : 110001, l % 2 ? 10.25 + i : -10.25 - i,
                                     QString(), 0);
                t.commit();
                // Counted after the commit, so at any moment one more posting may be stored than
                // is counted.
                ++posted;
            }
        } catch (const std::exception& e) {
            // An exception that left the thread's function would end the whole program, so its
            // text is kept for the test to report.
            otherError = QString::fromLocal8Bit(e.what());
        }
        ended = true;
    });
    // The backup has to start while postings are under way, so it waits for the first twenty.
    while (posted < 20 && !ended)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    QString error;
    // Everything counted before the backup must be in it. The count after it, plus one, is the
    // most it can hold.
    const int before = posted;
    const bool backedUp = db::backupDatabase(conn(), file, &error);
    const int after = posted;
    // The other workstation goes on after the backup: two more postings, however long it takes.
    while (posted <= after + 1 && !ended)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    stop = true;
    // Joined before the first ASSERT: leaving the test with the thread still running would end the
    // program.
    other.join();
    ASSERT_TRUE(otherError.isEmpty()) << otherError.toStdString();
    ASSERT_TRUE(backedUp) << error.toStdString();
    ASSERT_GT(posted.load(), after + 1); // the other workstation went on meanwhile

    ASSERT_TRUE(testsupport::restored(testsupport::restoreAsOwner(conn(), file)));
    const int vouchers = count(QStringLiteral("SELECT COUNT(*) FROM Voucher"));
    // Fewer would mean that the backup missed postings committed before it began.
    EXPECT_GE(vouchers, before);
    EXPECT_LE(vouchers, after + 1); // one may have committed before it was counted
    // Four lines for each voucher, so no posting was caught half written.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails")), 4 * vouchers);
    EXPECT_EQ(ledger::CheckLedger(conn()).join(QLatin1Char('\n')), QString());
    EXPECT_FALSE(totals().isEmpty());
}

// A backup whose totals were tampered with (debits raised, one account's totals deleted) is
// restored with its totals rebuilt from its lines, and the restore says so; a sound backup
// restores without a word. The documents are those of the backup.
TEST_F(Totals, ARestoreRebuildsTotalsThatDisagreeWithTheLinesAndSaysSo) {
    // Comes before the restores, whose outcome is expected to report on the ledger's totals.
    ledger::registerRestoreCheck();
    const auto post = [&](const QString& no, const QDate& date, double amount) {
        db::Transaction t(conn());
        const qint64 v = addVoucher(no, session2, date);
        AddVoucherDetail(conn(), v, 110001, -amount, QString(), 0);
        AddVoucherDetail(conn(), v, 410001, amount, QString(), 0);
        t.commit();
    };
    post(QStringLiteral("JV-1"), QDate(2024, 7, 10), 100);
    post(QStringLiteral("JV-2"), QDate(2024, 8, 3), 40.25);
    // Brings the amounts into the stored rows, which are the ones altered below.
    fold();
    const QStringList sound = totals();
    QTemporaryDir folder;
    const QString good = folder.filePath(QStringLiteral("good.BAK"));
    const QString altered = folder.filePath(QStringLiteral("altered.BAK"));
    QString error;
    ASSERT_TRUE(db::backupDatabase(conn(), good, &error)) << error.toStdString();
    // Changes the rows of July and August for one account, and the delete below removes the same
    // two months for the other: the 4 differences named in the message further down.
    owner().execute(
        QStringLiteral("UPDATE MonthlyBalances SET Debit = Debit + 500 WHERE AccountNo = 110001 "
                       "AND BusinessUnitID = -1"));
    owner().execute(QStringLiteral(
        "DELETE FROM MonthlyBalances WHERE AccountNo = 410001 AND BusinessUnitID = -1"));
    // Without a difference in the altered backup the restore would have nothing to mend and the
    // test no point.
    ASSERT_NE(checked(), QString());
    ASSERT_TRUE(db::backupDatabase(conn(), altered, &error)) << error.toStdString();
    // Written after the backups: not in them.
    post(QStringLiteral("JV-3"), QDate(2024, 8, 20), 7);

    const db::RestoreOutcome mended = testsupport::restoreAsOwner(conn(), altered);
    // A failed restore ends the test here, as the list of repairs means something only after a
    // restore that went through.
    ASSERT_TRUE(testsupport::restored(mended));
    EXPECT_EQ(mended.repairs, QStringList{QStringLiteral(
                                  "The account totals of the restored database did not agree with "
                                  "its voucher lines (4 of them differed): they were rebuilt from "
                                  "the lines.")});
    EXPECT_EQ(checked(), QString());
    // The rebuilt totals are those from before the alteration, and JV-3 is not in them.
    EXPECT_EQ(totals(), sound);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherNo IN ('JV-1', 'JV-2')")),
        2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherNo = 'JV-3'")), 0);

    const db::RestoreOutcome untouched = testsupport::restoreAsOwner(conn(), good);
    ASSERT_TRUE(testsupport::restored(untouched));
    // The same check ran on this restore and found nothing, so it has nothing to say.
    EXPECT_EQ(untouched.repairs, QStringList());
    EXPECT_EQ(totals(), sound);
}

// The days a trial balance reads at its edges: for each edge month the shorter side, either the
// days up to the date or the month less the days from it, and a span that the opening and the
// period share read once.
TEST(EdgeDays, EachEdgeReadsItsShorterSideAndTheOpeningSharesThePeriodsSpan) {
    struct Case {
        const char* what;
        QDate from;
        QDate to;
        // The number of different days read for the opening and the period together.
        qint64 days;
    };
    // From 13 October it reads the 12 days before; up to 16 May it takes the whole month less the
    // 15 days after. On 16 September both sides of the month have 15 days, on 15 February 2025
    // both have 14. For 5 to 20 October it is the 4 days before and the 11 after, each shorter
    // than its other side.
    const Case cases[] = {
        {"mid-month to mid-month", QDate(2023, 10, 13), QDate(2025, 5, 16), 12 + 15},
        {"from a month's first day", QDate(2024, 9, 1), QDate(2024, 12, 31), 0},
        {"from a month's second day", QDate(2024, 9, 2), QDate(2024, 12, 31), 1},
        {"from a month's last day", QDate(2024, 9, 30), QDate(2024, 12, 31), 1},
        {"to a month's second last day", QDate(2024, 8, 1), QDate(2024, 10, 30), 1},
        {"to a month's first day", QDate(2024, 8, 1), QDate(2024, 10, 1), 1},
        {"one whole month", QDate(2024, 9, 1), QDate(2024, 9, 30), 0},
        {"from the middle day of a 30-day month", QDate(2024, 9, 16), QDate(2024, 12, 31), 15},
        {"from the middle day of February", QDate(2025, 2, 15), QDate(2025, 3, 31), 14},
        {"a few days within one month", QDate(2024, 10, 5), QDate(2024, 10, 20), 4 + 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Holds each span once: one that both the opening and the period need is read a single
        // time.
        QList<std::pair<QDate, QDate>> spans;
        // The opening is everything before the first day, and the period runs up to the day after
        // its last, because the second date of SplitIntoMonths is not included.
        for (const ledger::MonthsAndDays& range :
             {ledger::SplitIntoMonths(QDate(), c.from),
              ledger::SplitIntoMonths(c.from, c.to.addDays(1))})
            for (const ledger::DaySpan& span : range.days)
                if (!spans.contains(std::make_pair(span.from, span.until)))
                    spans << std::make_pair(span.from, span.until);
        // Each span ends before its second date, so daysTo gives the number of days in it.
        qint64 days = 0;
        for (const auto& [from, until] : spans)
            days += from.daysTo(until);
        EXPECT_EQ(days, c.days);
    }
}

// --- balances and the trial balance against the lines themselves --------------------------------

struct Line {
    int session;
    qint64 unit;
    QDate date;
    qint64 account;
    double debit;
    double credit;
};

// SetUp posts and edits a ledger drawn at random, then reads its lines and openings back into
// memory. The tests sum those in plain loops and compare the sums with what the program gives from
// its totals.
class RandomLedger : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        if (HasFatalFailure())
            return;
        // A fixed seed draws the same ledger on each run of a build, so a failure can be repeated.
        std::mt19937 rng(4711);
        // Accounts 110101 to 110124, with openings between -1000.00 and 1000.00.
        for (int i = 1; i <= 24; ++i) {
            const qint64 no = 110100 + i;
            addAccount(no, 110000);
            accounts.push_back(no);
            // Most accounts open in both sessions; some in one only, some in none.
            for (int s : {session1, session2})
                if (rng() % 5 != 0)
                    setOpening(s, no, (static_cast<int>(rng() % 200001) - 100000) / 100.0);
        }
        db::Transaction t(conn());
        const QDate first(2023, 7, 1);
        for (int v = 0; v < 450; ++v) {
            // 731 days from 1 July 2023 reach 30 June 2025, the leap day included, so both
            // sessions are covered to their last day.
            const QDate date = first.addDays(rng() % 731);
            // The date decides the session except for about one voucher in forty, so a read that
            // took the session from the date would go wrong.
            int session = date < QDate(2024, 7, 1) ? session1 : session2;
            if (rng() % 40 == 0) // entered into the other session
                session = session == session1 ? session2 : session1;
            const qint64 voucher = conn().insertReturningId(
                QStringLiteral(
                    "INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID, BusinessUnitID) "
                    "VALUES (?, ?, ?, ?)"),
                {date, QStringLiteral("JV-%1").arg(v + 1), session,
                 1 + static_cast<int>(rng() % 3)},
                QStringLiteral("VoucherID"));
            // 2 to 13 lines with sides drawn at random, so these vouchers mostly do not balance.
            const int count = 2 + static_cast<int>(rng() % 12);
            for (int l = 0; l < count; ++l) {
                // From 0.01 to 5000.00, never zero.
                const double amount = (1 + rng() % 500000) / 100.0;
                AddVoucherDetail(conn(), voucher, accounts[rng() % accounts.size()],
                                 rng() % 2 ? amount : -amount, QString(), 0);
            }
        }
        // Later edits: dates moved across months and sessions, lines changed, vouchers deleted.
        for (int i = 0; i < 40; ++i) {
            // Takes the vouchers' IDs to run from 1 to 450. The same one may be drawn again, and
            // edits of one already deleted change nothing.
            const qint64 voucher = 1 + rng() % 450;
            switch (i % 4) {
            case 0:
                // Date and session are drawn apart, so more vouchers end up in a session that does
                // not match their date.
                conn().execute(
                    QStringLiteral(
                        "UPDATE Voucher SET VoucherDate = ?, SessionID = ? WHERE VoucherID = ?"),
                    {first.addDays(rng() % 731), rng() % 2 ? session1 : session2, voucher});
                break;
            case 1:
                // Moves one line to another account and changes its amount in the same statement,
                // so the old total has to lose the old amount and the new total gain the new one.
                conn().execute(
                    QStringLiteral("UPDATE VoucherDetails SET AccountNo = ?, Amount = Amount + 1 "
                                   "WHERE VoucherDetailID = (SELECT MIN(VoucherDetailID) "
                                   "FROM VoucherDetails WHERE VoucherID = ?)"),
                    {accounts[rng() % accounts.size()], voucher});
                break;
            case 2:
                // Turns over each line of the voucher, which moves its amounts from one side's
                // totals to the other's.
                conn().execute(
                    QStringLiteral("UPDATE VoucherDetails SET DrOrCr = CASE WHEN DrOrCr = 'Dr' "
                                   "THEN 'Cr' ELSE 'Dr' END WHERE VoucherID = ?"),
                    {voucher});
                break;
            default:
                ledger::DeleteVoucher(conn(), voucher, true);
            }
        }
        t.commit();

        // Read from the tables after all edits, so the reference comes from the lines themselves
        // and owes nothing to the totals.
        db::RecordSet rs = conn().query(QStringLiteral(
            "SELECT v.SessionID, v.BusinessUnitID, v.VoucherDate, d.AccountNo, d.DrOrCr, d.Amount "
            "FROM VoucherDetails d INNER JOIN Voucher v ON v.VoucherID = d.VoucherID"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const bool debit = rs.text(QStringLiteral("DrOrCr")) == QLatin1String("Dr");
            const double amount = rs.number(QStringLiteral("Amount"));
            lines.push_back({static_cast<int>(rs.integer(QStringLiteral("SessionID"))),
                             rs.integer(QStringLiteral("BusinessUnitID")),
                             rs.date(QStringLiteral("VoucherDate")),
                             rs.integer(QStringLiteral("AccountNo")), debit ? amount : 0,
                             debit ? 0 : amount});
        }
        db::RecordSet openings = conn().query(
            QStringLiteral("SELECT SessionID, AccountNo, OpeningBal FROM SessionBalances"));
        for (openings.moveFirst(); !openings.eof(); openings.moveNext())
            opening[{static_cast<int>(openings.integer(QStringLiteral("SessionID"))),
                     openings.integer(QStringLiteral("AccountNo"))}] =
                openings.number(QStringLiteral("OpeningBal"));
    }

    // One account's figures in a trial balance, its opening counted with debits positive.
    struct Expected {
        double opening = 0;
        double debit = 0;
        double credit = 0;
    };
    // The trial balance's figures summed line by line.
    std::map<qint64, Expected> expected(const ledger::BalancePeriod& p) {
        std::map<qint64, Expected> out;
        // Without a session only the earliest one's openings count, since a later session's
        // opening already carries the earlier balance.
        const int openingSession = p.sessionId > 0 ? p.sessionId : session1; // the earliest
        for (const auto& [key, amount] : opening)
            if (key.first == openingSession)
                out[key.second].opening += amount;
        for (const Line& l : lines) {
            if (p.sessionId > 0 && l.session != p.sessionId)
                continue;
            Expected& e = out[l.account];
            // A line before the period goes into the opening whatever its unit. The unit narrows
            // only the movements of the period itself, so a trial balance for one unit still has
            // the opening of all of them.
            if (l.date < p.from)
                e.opening += l.debit - l.credit;
            else if (l.date <= p.to && (p.businessUnitId == 0 || l.unit == p.businessUnitId)) {
                e.debit += l.debit;
                e.credit += l.credit;
            }
        }
        return out;
    }

    // A voucher of `amount` on each of `days` in the second session, the units taken in turn,
    // added to the lines as well.
    void postOnDays(const std::vector<QDate>& days, double amount) {
        db::Transaction t(conn());
        for (size_t i = 0; i < days.size(); ++i) {
            const qint64 unit = 1 + static_cast<qint64>(i % 3);
            // The voucher's number is taken from the size of lines, which grows by two with each
            // voucher, so no number comes twice, even over several calls.
            const qint64 voucher = conn().insertReturningId(
                QStringLiteral(
                    "INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID, BusinessUnitID) "
                    "VALUES (?, ?, ?, ?)"),
                {days[i], QStringLiteral("JV-E%1").arg(lines.size()), session2, unit},
                QStringLiteral("VoucherID"));
            const qint64 debited = accounts[i % accounts.size()];
            // Seven places further on among the 24 accounts, so a voucher never debits and credits
            // the same one.
            const qint64 credited = accounts[(i + 7) % accounts.size()];
            AddVoucherDetail(conn(), voucher, debited, -amount, QString(), 0);
            AddVoucherDetail(conn(), voucher, credited, amount, QString(), 0);
            // Keeps the reference in step with the table; expected() would otherwise miss these
            // postings.
            lines.push_back({session2, unit, days[i], debited, amount, 0});
            lines.push_back({session2, unit, days[i], credited, 0, amount});
        }
        t.commit();
    }

    std::vector<qint64> accounts;
    std::vector<Line> lines;
    // By session and account. A missing key means that the account has no opening row in that
    // session, which is not the same as an opening of 0.
    std::map<std::pair<int, qint64>, double> opening;
};

TEST_F(RandomLedger, TrialBalanceFromTheTotalsEqualsTheLines) {
    // Makes sure that SetUp produced a ledger large enough to mean something.
    ASSERT_GT(lines.size(), 2000u);
    // Only findings about totals matter here, because the random vouchers mostly do not balance
    // and are reported for that.
    ASSERT_EQ(ledger::CheckLedger(conn()).filter(QStringLiteral("Totals")), QStringList());
    // Lines on every day where a period below begins or ends: some folded into the totals, some
    // still queued where the engine folds in batches.
    const std::vector<QDate> edges = {QDate(2024, 9, 1),  QDate(2024, 9, 2),   QDate(2024, 9, 15),
                                      QDate(2024, 9, 16), QDate(2024, 9, 29),  QDate(2024, 9, 30),
                                      QDate(2024, 10, 1), QDate(2024, 10, 30), QDate(2024, 10, 31),
                                      QDate(2025, 2, 14), QDate(2025, 2, 15),  QDate(2025, 2, 28),
                                      QDate(2025, 3, 1)};
    // These postings are in the stored totals after the fold below. The second set, of 77.5, comes
    // after it.
    postOnDays(edges, 1000.25);
    {
        db::Transaction t(conn());
        ledger::FoldLedgerTotals(conn());
        t.commit();
    }
    postOnDays(edges, 77.5);
    if (conn().engine() == db::Engine::SQLite) {
        // Two lines for each day: the second set still waits, so each period below has to put
        // stored and queued amounts together.
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM LedgerTotalsQueue")),
                  static_cast<int>(2 * edges.size()));
    }
    struct Case {
        const char* what;
        int session; // 1, 2 or 0 for none
        QDate from;
        QDate to;
        qint64 unit;
    };
    const Case cases[] = {
        {"the whole second session", 2, QDate(2024, 7, 1), QDate(2025, 6, 30), 0},
        {"mid-month to mid-month across a year", 2, QDate(2024, 8, 13), QDate(2025, 2, 17), 0},
        {"edges near the ends of their months", 2, QDate(2024, 9, 28), QDate(2024, 12, 3), 0},
        {"edges near the starts of their months", 1, QDate(2023, 9, 2), QDate(2024, 1, 29), 0},
        {"a few days within one month", 2, QDate(2024, 10, 5), QDate(2024, 10, 20), 0},
        {"one day at a month's end", 2, QDate(2024, 11, 30), QDate(2024, 11, 30), 0},
        {"one whole month", 1, QDate(2023, 10, 1), QDate(2023, 10, 31), 0},
        {"one business unit", 2, QDate(2024, 8, 13), QDate(2025, 2, 17), 2},
        {"no session, across both", 0, QDate(2024, 3, 15), QDate(2024, 9, 10), 0},
        {"no session, one unit", 0, QDate(2023, 12, 20), QDate(2025, 1, 9), 3},
        {"from a month's first day", 2, QDate(2024, 9, 1), QDate(2025, 2, 14), 0},
        {"from a month's second day", 2, QDate(2024, 9, 2), QDate(2025, 2, 28), 0},
        {"from a month's last day to a month's first", 2, QDate(2024, 9, 30), QDate(2025, 3, 1), 0},
        {"to a month's last day", 2, QDate(2024, 8, 20), QDate(2024, 10, 31), 0},
        {"to a month's second last day", 2, QDate(2024, 8, 20), QDate(2024, 10, 30), 0},
        {"to a month's first day", 2, QDate(2024, 8, 20), QDate(2024, 10, 1), 0},
        {"one whole month of 30 days", 2, QDate(2024, 9, 1), QDate(2024, 9, 30), 0},
        {"within one month, its second to its second last day", 2, QDate(2024, 9, 2),
         QDate(2024, 9, 29), 0},
        {"from the middle day of a 30-day month to February's", 2, QDate(2024, 9, 16),
         QDate(2025, 2, 14), 0},
        {"one unit from the middle day of a month", 2, QDate(2024, 9, 16), QDate(2024, 10, 30), 2},
        {"one day, a month's first", 2, QDate(2024, 10, 1), QDate(2024, 10, 1), 0},
        {"no session, from the middle of a month", 0, QDate(2024, 9, 15), QDate(2025, 2, 15), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ledger::TrialBalanceOptions o;
        o.period = {c.session == 1   ? session1
                    : c.session == 2 ? session2
                                     : 0,
                    c.from, c.to, c.unit};
        o.withOpening = true;
        o.listed = ledger::TrialBalanceOptions::Listed::All;
        // Worked out from the same period that is handed to the program.
        const auto want = expected(o.period);
        db::RecordSet tb = ledger::TrialBalance(conn(), o);
        int listed = 0;
        for (tb.moveFirst(); !tb.eof(); tb.moveNext()) {
            const qint64 account = tb.integer(QStringLiteral("AccountNo"));
            const auto it = want.find(account);
            // An account of the chart without an opening or a line is listed as well and has to
            // show zeros.
            const Expected e = it == want.end() ? Expected{} : it->second;
            // Half of the smallest amount a total can hold, 0.0001: rounding in the sums passes, a
            // real difference does not.
            EXPECT_NEAR(tb.number(QStringLiteral("OpeningBalance")), e.opening, 0.00005) << account;
            EXPECT_NEAR(tb.number(QStringLiteral("VouchersDebit")), e.debit, 0.00005) << account;
            EXPECT_NEAR(tb.number(QStringLiteral("VoucherCredit")), e.credit, 0.00005) << account;
            listed += e.opening != 0 || e.debit != 0 || e.credit != 0;
        }
        // Guards against a period in which nearly everything is zero and the comparisons say
        // little.
        EXPECT_GT(listed, 20);

        // Without "all accounts" exactly the accounts whose closing balance is not zero remain,
        // and without the opening its column reads 0.
        o.listed = ledger::TrialBalanceOptions::Listed::NonZeroClosing;
        // The accounts kept must still go by the full closing balance, though the opening column
        // itself reads 0.
        o.withOpening = false;
        QList<qint64> kept;
        QList<qint64> wanted;
        for (tb = ledger::TrialBalance(conn(), o); !tb.eof(); tb.moveNext()) {
            kept << tb.integer(QStringLiteral("AccountNo"));
            EXPECT_EQ(tb.number(QStringLiteral("OpeningBalance")), 0);
        }
        // The map runs by rising account number, the order the trial balance is expected in, so
        // the lists can be compared as they are.
        for (const auto& [account, e] : want)
            if (std::fabs(e.opening + e.debit - e.credit) >= 0.00005)
                wanted << account;
        EXPECT_EQ(kept, wanted);
    }
}

// Several lists read together (the chart read once for all of them) give each list as it is
// read alone: its accounts, its order and its columns, of whatever set, order and filter.
TEST_F(RandomLedger, ListsReadTogetherEqualEachReadAlone) {
    // Types, parents and titles that order differently: case, a missing parent, a group of its
    // own, a General account beside the Detail ones.
    const QStringList types = {QStringLiteral("ASSESTS"), QStringLiteral("LIABILITIES"),
                               QStringLiteral("EXPENSES")};
    addAccount(119900, 100000, QStringLiteral("General"), 2);
    // The titles run from 99 down to 93 and start again, in capitals for every other account, so
    // many differ only in case or not at all. Every fifth account goes under 119900, and of the
    // rest every eleventh gets the parent 999999, which is not in the chart.
    for (size_t i = 0; i < accounts.size(); ++i)
        conn().execute(QStringLiteral("UPDATE Accounts SET AccountTitle = ?, AccountType = ?, "
                                      "ParentAccount = ? WHERE AccountNo = ?"),
                       {QStringLiteral("%1ccount %2")
                            .arg(i % 2 ? QStringLiteral("a") : QStringLiteral("A"))
                            .arg(99 - static_cast<int>(i) % 7),
                        types[static_cast<qsizetype>(i % 3)],
                        i % 5 == 0 ? 119900 : (i % 11 == 0 ? 999999 : 110000), accounts[i]});
    using Listed = ledger::TrialBalanceOptions::Listed;
    using Order = ledger::TrialBalanceOptions::Order;
    const QStringList extra = {QStringLiteral("AccountType"), QStringLiteral("ParentAccount"),
                               QStringLiteral("ParentAccountTitle")};
    // This period and the next have edges inside a month and differ in their unit, so lists read
    // together do not all rest on the same balances.
    const ledger::BalancePeriod month{session2, QDate(2024, 9, 16), QDate(2024, 10, 15), 0};
    const ledger::BalancePeriod unit{session2, QDate(2024, 8, 1), QDate(2025, 2, 17), 2};
    // The lists differ in period, account set, filter, order and columns, so anything carried over
    // from one to another would show.
    const QList<ledger::TrialBalanceOptions> lists = {
        {month, {.types = {QStringLiteral("ASSESTS")}}, true, Listed::All, Order::ByTitle, extra},
        {month, {.group = 119900}, true, Listed::NonZeroClosing, Order::ByNumber, extra},
        {unit,
         {},
         false,
         Listed::NonZeroMovements,
         Order::ByTypeThenNumber,
         {QStringLiteral("AccountType")}},
        {month,
         {.types = {QStringLiteral("LIABILITIES"), QStringLiteral("EXPENSES")}},
         true,
         Listed::NonZeroOpening,
         Order::ByTitle,
         {QStringLiteral("ParentAccountTitle")}},
        {unit, {.group = 110000}, true, Listed::All, Order::ByNumber, {}},
    };
    // Puts each field's name beside its value as text, so a difference in the columns or their
    // order shows as well as one in the figures.
    const auto cells = [](db::RecordSet rs) {
        QList<QVariantList> rows;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QVariantList row;
            for (int i = 0; i < rs.fieldCount(); ++i)
                row << rs.fieldName(i) << rs.value(i).toString();
            rows << row;
        }
        return rows;
    };
    // Each order first, as the read's own order and as an order beside another's.
    for (qsizetype first = 0; first < lists.size(); ++first) {
        // Turns the lists round so that each comes first once: with first = 2 the order is 2, 3,
        // 4, 0, 1.
        QList<ledger::TrialBalanceOptions> turned = lists.mid(first) + lists.mid(0, first);
        const QList<db::RecordSet> together = ledger::TrialBalances(conn(), turned);
        ASSERT_EQ(together.size(), turned.size());
        for (qsizetype i = 0; i < turned.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "list " << (first + i) % lists.size()
                                            << " with list " << first << " first");
            const QList<QVariantList> alone = cells(ledger::TrialBalance(conn(), turned[i]));
            // Two empty lists would be equal and prove nothing.
            EXPECT_FALSE(alone.isEmpty());
            EXPECT_EQ(cells(together[i]), alone);
        }
    }
}

TEST_F(RandomLedger, AccountBalancesFromTheTotalsEqualTheLines) {
    // Among them the first day, before which there is no line, a leap day, the start of the second
    // session, and the day after the last line, when the balance before the date equals that of
    // the whole session.
    const QDate dates[] = {QDate(2023, 7, 1),  QDate(2023, 7, 2),   QDate(2023, 12, 31),
                           QDate(2024, 1, 1),  QDate(2024, 2, 29),  QDate(2024, 7, 1),
                           QDate(2024, 8, 16), QDate(2024, 10, 30), QDate(2025, 3, 2),
                           QDate(2025, 7, 1)};
    int compared = 0;
    for (int s : {session1, session2}) {
        for (qint64 account : accounts) {
            const auto open = opening.find({s, account});
            for (const QDate& date : dates) {
                SCOPED_TRACE(date.toString(Qt::ISODate).toStdString() + " account " +
                             std::to_string(account));
                const auto before = ledger::GetAccountBalance(conn(), account, date, s, false);
                const auto whole = ledger::GetAccountBalance(conn(), account, date, s, true);
                // Without an opening row both balances are empty even if the account has lines in
                // the session; the plain number reads 0.
                if (open == opening.end()) {
                    EXPECT_FALSE(before);
                    EXPECT_FALSE(whole);
                    EXPECT_EQ(ledger::GetAccountBalanceBefore(conn(), account, date, s), 0);
                    continue;
                }
                double wantBefore = open->second;
                double wantWhole = open->second;
                for (const Line& l : lines) {
                    if (l.session != s || l.account != account)
                        continue;
                    // The whole session takes each line whatever its date, including those dated
                    // outside the session.
                    wantWhole += l.debit - l.credit;
                    if (l.date < date)
                        wantBefore += l.debit - l.credit;
                }
                // Both must hold a value before they are read below.
                ASSERT_TRUE(before && whole);
                EXPECT_NEAR(*before, wantBefore, 0.00005);
                EXPECT_NEAR(*whole, wantWhole, 0.00005);
                EXPECT_NEAR(ledger::GetAccountBalanceBefore(conn(), account, date, s), wantBefore,
                            0.00005);
                ++compared;
            }
        }
    }
    // At most 24 accounts by 2 sessions by 10 dates, 480. About four pairs in five have an
    // opening, so 300 shows that the loop did not mostly skip.
    EXPECT_GT(compared, 300);
}

// The months and last days the comparisons and the party balances read, against the lines, with
// a voucher still queued where the engine folds in batches.
TEST_F(RandomLedger, MonthsAndLastDaysFromTheTotalsEqualTheLines) {
    db::Transaction t(conn());
    // Unit 2, 31 October and the first two accounts put at least one of its lines into every case
    // below, so a read that left out the queue would fail each of them.
    const qint64 voucher = conn().insertReturningId(
        QStringLiteral("INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID, BusinessUnitID) "
                       "VALUES (?, 'JV-999', ?, 2)"),
        {QDate(2024, 10, 31), session2}, QStringLiteral("VoucherID"));
    AddVoucherDetail(conn(), voucher, accounts[0], -12.5, QString(), 0); // a debit
    AddVoucherDetail(conn(), voucher, accounts[1], 12.5, QString(), 0);
    t.commit();
    if (conn().engine() == db::Engine::SQLite) { // folded with a later batch
        // Only this voucher waits, so the large commit in SetUp was folded.
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM LedgerTotalsQueue")), 2);
    }
    // A copy, so that the fixture's own lines stay as SetUp read them.
    std::vector<Line> all = lines;
    all.push_back({session2, 2, QDate(2024, 10, 31), accounts[0], 12.5, 0});
    all.push_back({session2, 2, QDate(2024, 10, 31), accounts[1], 0, 12.5});

    struct Case {
        const char* what;
        int session; // 1, 2 or 0 for none
        QDate from;
        QDate to;
        qint64 unit;
        int accounts; // 0: all; 1: the first alone; 3: the first three as a list
    };
    const Case cases[] = {
        {"the whole second session", 2, QDate(2024, 7, 1), QDate(2025, 6, 30), 0, 0},
        {"mid-month to mid-month across a year", 2, QDate(2024, 8, 13), QDate(2025, 2, 17), 0, 0},
        {"a few days within one month", 2, QDate(2024, 10, 5), QDate(2024, 10, 31), 0, 0},
        {"one unit, one account", 2, QDate(2024, 8, 13), QDate(2025, 2, 17), 2, 1},
        {"no session, three accounts", 0, QDate(2023, 12, 20), QDate(2025, 1, 9), 0, 3},
    };
    const auto key = [](qint64 account, qint64 period) { return std::make_pair(account, period); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ledger::BalancePeriod p{c.session == 1   ? session1
                                : c.session == 2 ? session2
                                                 : 0,
                                c.from, c.to, c.unit};
        if (c.accounts == 1)
            p.accountNo = accounts[0];
        if (c.accounts == 3)
            p.accounts = {accounts[0], accounts[1], accounts[2]};
        const std::vector<qint64> chosen(
            accounts.begin(), c.accounts ? accounts.begin() + c.accounts : accounts.end());
        // Whole numbers in the unit of the totals, so the results can be compared for equality
        // without a tolerance.
        std::map<std::pair<qint64, qint64>, std::pair<qint64, qint64>> months; // ten-thousandths
        std::map<std::pair<qint64, qint64>, std::pair<qint64, qint64>> days;
        for (const Line& l : all) {
            // Both ends of the period are included here, and the unit counts only when one is
            // given.
            if ((p.sessionId > 0 && l.session != p.sessionId) || l.date < c.from || l.date > c.to ||
                (c.unit > 0 && l.unit != c.unit) ||
                std::find(chosen.begin(), chosen.end(), l.account) == chosen.end())
                continue;
            // Rounds rather than cuts off: an amount such as 0.29 may lie just under its value in
            // binary and would lose a ten-thousandth.
            const qint64 debit = std::llround(l.debit * 10000);
            const qint64 credit = std::llround(l.credit * 10000);
            // The month is keyed as year and month in one number, 202410 for October 2024, just as
            // BalanceMonth is read below.
            auto& m = months[key(l.account, l.date.year() * 100 + l.date.month())];
            m.first += debit;
            m.second += credit;
            auto& d = days[key(l.account, l.date.toJulianDay())];
            d.first += debit;
            d.second += credit;
        }
        // A month with nothing on either side is not expected among the rows read.
        std::erase_if(months, [](const auto& m) { return m.second == std::make_pair(0LL, 0LL); });
        std::map<qint64, QDate> lastDays;
        // The days come sorted by account and then by day, so each later day overwrites the one
        // before and the last with an amount remains.
        for (const auto& [k, sums] : days)
            if (sums.first != 0 || sums.second != 0)
                lastDays[k.first] = QDate::fromJulianDay(k.second);

        std::map<std::pair<qint64, qint64>, std::pair<qint64, qint64>> read;
        for (db::RecordSet rs = conn().query(ledger::MonthlyMovementsSql(conn(), p)); !rs.eof();
             rs.moveNext())
            read[key(rs.integer(QStringLiteral("AccountNo")),
                     rs.integer(QStringLiteral("BalanceMonth")))] = {
                rs.integer(QStringLiteral("Debit")), rs.integer(QStringLiteral("Credit"))};
        // Compares the keys too, so a month too many or too few fails as a wrong amount does.
        EXPECT_EQ(read, months);
        // Guards against a comparison of next to nothing: with one account there must still be
        // more than one month.
        EXPECT_GT(months.size(), c.accounts == 0 ? 20u : 1u);

        std::map<qint64, QDate> readDays;
        for (db::RecordSet rs = conn().query(ledger::LastMovementDaysSql(conn(), p)); !rs.eof();
             rs.moveNext())
            readDays[rs.integer(QStringLiteral("AccountNo"))] = rs.date(QStringLiteral("LastDay"));
        // Covers accounts without a movement in the period as well: they must be absent from both.
        EXPECT_EQ(readDays, lastDays);
    }
}

} // namespace
