// The ledger check: a posted, re-posted and deleted document leaves a sound ledger, and each
// kind of fault is found.
#include "LedgerFixture.h"

#include "ledger/LedgerCheck.h"
#include "ledger/Posting.h"

#include "platform/db/Transaction.h"

namespace {

using ledger::AddVoucherDetail;
using ledger::CheckLedger;

// The tests write rows on one connection and read back the list CheckLedger gives for them, an
// empty list meaning a sound ledger. SetUp adds the two accounts handed to PostCostOfSales, 110101
// and 510101, and the heading 510000 above the second.
class Check : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before anything is written to a fixture that is not ready.
        if (HasFatalFailure())
            return;
        addAccount(110101, 110000);
        addAccount(510000, 500000, QStringLiteral("General"), 2);
        // Cost of sales is posted to this account in the first test, so a check comparing the type
        // by case would report it there.
        addAccount(510101, 510000, QStringLiteral("detail")); // found whatever its case
    }
    static std::string text(const QStringList& findings) {
        return findings.join(QLatin1Char('\n')).toStdString();
    }
};

TEST_F(Check, ADocumentPostedRepostedAndDeletedLeavesASoundLedger) {
    addOpeningStock(session2, 1, 10, 2.5);
    const qint64 doc = addSalesDocument(session2, QStringLiteral("Counter sale"));
    // The line's 4 at 3 makes the 12 that the cash and income lines carry below.
    addSalesLine(doc, 1, 4, 3);
    qint64 voucher = 0;
    {
        // Post: header, sales lines and cash leg, cost of sales, in the document's transaction.
        db::Transaction t(conn());
        voucher = addVoucher(QStringLiteral("SV-1"), session2);
        // The sign gives the side: a negative amount is a debit and a positive one a credit, so
        // -12 and 12 balance.
        AddVoucherDetail(conn(), voucher, 110001, -12, QStringLiteral("Counter sale"), 0);
        AddVoucherDetail(conn(), voucher, 410001, 12, QStringLiteral("Counter sale"), 0);
        // Adds the other two of the four lines counted below. Should it fail, the ASSERT leaves
        // the test before the commit.
        ASSERT_TRUE(ledger::PostCostOfSales(conn(), doc, voucher, QStringLiteral("Counter sale"),
                                            110101, 510101));
        t.commit();
    }
    EXPECT_TRUE(CheckLedger(conn()).isEmpty()) << text(CheckLedger(conn()));
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE VoucherID = ?"), {voucher}),
        4);
    {
        // Re-post after an edit: lines replaced, header kept.
        db::Transaction t(conn());
        // With false only the lines go, so the new ones can be added under the same voucher ID.
        ledger::DeleteVoucher(conn(), voucher, false);
        AddVoucherDetail(conn(), voucher, 110001, -15, QStringLiteral("Counter sale"), 0);
        AddVoucherDetail(conn(), voucher, 410001, 15, QStringLiteral("Counter sale"), 0);
        t.commit();
    }
    EXPECT_TRUE(CheckLedger(conn()).isEmpty()) << text(CheckLedger(conn()));
    {
        db::Transaction t(conn());
        // With true the header goes too. Lines left without their header would be a finding.
        ledger::DeleteVoucher(conn(), voucher, true);
        t.commit();
    }
    EXPECT_TRUE(CheckLedger(conn()).isEmpty()) << text(CheckLedger(conn()));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
}

TEST_F(Check, AFailedPostingLeavesNothingBehind) {
    const qint64 doc = addSalesDocument(session2);
    addSalesLine(doc, 1, 1, 5);
    try {
        db::Transaction t(conn());
        const qint64 voucher = addVoucher(QStringLiteral("SV-9"), session2);
        // The posting has to succeed first: had nothing been written, the zero counts at the end
        // would prove nothing.
        ASSERT_TRUE(ledger::PostCostOfSales(conn(), doc, voucher, QString(), 110101, 510101));
        // Throws, so the block is left before the commit and the transaction goes out of scope
        // with its writes taken back.
        conn().execute(QStringLiteral("INSERT INTO NoSuchTable VALUES (1)"));
        t.commit();
    } catch (const db::DbError&) {
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails")), 0);
}

TEST_F(Check, EveryKindOfFaultIsFound) {
    const qint64 unbalanced = addVoucher(QStringLiteral("JV-1"), session2);
    AddVoucherDetail(conn(), unbalanced, 110001, -100, QString(), 0);
    AddVoucherDetail(conn(), unbalanced, 410001, 99.99, QString(), 0);
    const qint64 general = addVoucher(QStringLiteral("JV-2"), session2);
    // -5 and 5 balance, so this voucher gives the two account findings and no third one.
    AddVoucherDetail(conn(), general, 110000, -5, QString(), 0);
    AddVoucherDetail(conn(), general, 654321, 5, QString(), 0);
    const qint64 badLines = addVoucher(QStringLiteral("JV-3"), session2);
    // AddVoucherDetail takes a signed amount and no side, so a side of 'Xx' and a negative or NULL
    // amount need SQL of their own. No header has the ID 424242.
    conn().execute(
        QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr) "
                       "VALUES (?, 110001, 5, 'Xx'), (?, 110001, -5, 'Dr'), "
                       "(?, 110001, NULL, 'Cr'), (424242, 110001, 1, 'Dr')"),
        {badLines, badLines, badLines});
    const QStringList findings = CheckLedger(conn());
    const QStringList expected = {
        QStringLiteral("Voucher JV-1: debits 100.0000 and credits 99.9900 differ"),
        QStringLiteral("account 110000 is not a Detail account"),
        QStringLiteral("account 654321 does not exist"),
        QStringLiteral("side \"Xx\" is neither Dr nor Cr"),
        QStringLiteral("is empty or negative"),
        QStringLiteral("the voucher header is missing"),
    };
    // The amount finding is expected twice, for the -5 and the NULL of JV-3.
    for (const QString& e : expected)
        EXPECT_EQ(findings.filter(e).size(), e == QStringLiteral("is empty or negative") ? 2 : 1)
            << e.toStdString() << "\n"
            << text(findings);
    // Each line named by its place in its own voucher, whatever lines of others come first.
    for (const char* placed :
         {"Line 1 of Voucher JV-2: account 110000 is not a Detail account",
          "Line 2 of Voucher JV-2: account 654321 does not exist",
          "Line 1 of Voucher JV-3: side \"Xx\" is neither Dr nor Cr", "Line 3 of Voucher JV-3: "})
        EXPECT_EQ(findings.filter(QLatin1String(placed)).size(), 1) << placed << "\n"
                                                                    << text(findings);
    // JV-2 balances; JV-3's sides do not, so it is reported as unbalanced as well.
    EXPECT_TRUE(findings.filter(QStringLiteral("Voucher JV-2: debits")).isEmpty())
        << text(findings);
    // Seven from the list above, the amount finding counted twice, and JV-3's imbalance.
    EXPECT_EQ(findings.size(), 8) << text(findings);
}

} // namespace
