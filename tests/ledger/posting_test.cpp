// Voucher serials, voucher lines, deleting vouchers, the cost of sales and the average cost.
#include "LedgerFixture.h"

#include "ledger/LedgerCheck.h"
#include "ledger/Posting.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"

#include <functional>
#include <limits>

namespace {

using ledger::AddVoucherDetail;

// Runs the posting functions against a test database and reads the voucher rows back. The serial
// tests insert bare headers and ask for the next number; the line tests post signed amounts,
// credit positive and debit negative, and look at the stored amount and side. The balance test
// goes through a whole save: header, lines, CheckPostedVouchers, then commit. The cost tests first
// fill the stock rows, because PostCostOfSales prices a sales line from the average cost when the
// product has one and from the line's own rate otherwise.
constexpr qint64 kPurchaseAccount = 110101;
// Both accounts are added by CostOfSales::SetUp, so a test that posts to them belongs on that
// fixture.
constexpr qint64 kCGSAccount = 510101;

class Posting : public LedgerTest {};

TEST_F(Posting, EachKindStartsAtOneAndCountsOnlyItsOwnPrefixInItsSession) {
    // The loops below walk this list in the same order, which lets the later one work out each
    // kind's highest serial again by counting up from 3.
    const std::vector<std::pair<QString, std::function<int(db::Connection&, int)>>> kinds = {
        {QStringLiteral("CP-"), ledger::GetNextCPVNo},
        {QStringLiteral("CR-"), ledger::GetNextCRVNo},
        {QStringLiteral("JV-"), ledger::GetNextJVNo},
        {QStringLiteral("BJ-"), ledger::GetNextBJVNo},
        {QStringLiteral("BP-"), ledger::GetNextBPVNo},
        {QStringLiteral("BR-"), ledger::GetNextBRVNo},
    };
    for (const auto& [prefix, next] : kinds)
        EXPECT_EQ(next(conn(), session2), 1) << prefix.toStdString();

    // Each kind gets a different highest serial in the current session, and a higher one in
    // the earlier session that must not count.
    int highest = 3;
    // CP- gets serials 1 to 3, CR- 1 to 4 and so on up to BR- with 1 to 8. As no two kinds share a
    // highest serial, a function that read another kind's prefix would return a wrong number.
    for (const auto& [prefix, next] : kinds) {
        for (int serial = 1; serial <= highest; ++serial)
            addVoucher(prefix + QString::number(serial), session2);
        addVoucher(prefix + QStringLiteral("500"), session1);
        ++highest;
    }
    highest = 3;
    for (const auto& [prefix, next] : kinds) {
        // Expects 4 for CP- up to 9 for BR-; a serial taken across sessions would be 501 instead.
        EXPECT_EQ(next(conn(), session2), highest + 1) << prefix.toStdString();
        EXPECT_EQ(next(conn(), session1), 501) << prefix.toStdString();
        ++highest;
    }
    const int fresh =
        addSession(QStringLiteral("2025 - 2026"), QDate(2025, 7, 1), QDate(2026, 6, 30), false);
    EXPECT_EQ(ledger::GetNextCPVNo(conn(), fresh), 1);
}

TEST_F(Posting, TheHighestSerialIsTakenAsANumber) {
    // Ten vouchers are needed because as text CP-9 sorts after CP-10: a maximum taken on text
    // would give 10 again, a number already in use.
    for (int serial = 1; serial <= 10; ++serial)
        addVoucher(QStringLiteral("CP-%1").arg(serial), session2);
    EXPECT_EQ(ledger::GetNextCPVNo(conn(), session2), 11);
    // Leading zeros do not count: 0099 is 99, so 100 follows.
    addVoucher(QStringLiteral("CP-0099"), session2);
    EXPECT_EQ(ledger::GetNextCPVNo(conn(), session2), 100);
    addVoucher(QStringLiteral("cp-150"), session2); // the database compares without case
    EXPECT_EQ(ledger::GetNextCPVNo(conn(), session2), 151);
    // A tail of nine digits is a serial; one of ten is not, beside them (its next would not fit
    // the serial's 32 bits).
    addVoucher(QStringLiteral("CP-000000200"), session2);
    addVoucher(QStringLiteral("CP-9999999999"), session2);
    EXPECT_EQ(ledger::GetNextCPVNo(conn(), session2), 201);
    addVoucher(QStringLiteral("CP-999999999"), session2);
    // 999999999 is the highest tail still read as a serial, and its successor still fits a 32-bit
    // int.
    EXPECT_EQ(ledger::GetNextCPVNo(conn(), session2), 1000000000);
}

TEST_F(Posting, NumbersWhoseTailIsNotASerialAreIgnored) {
    addVoucher(QStringLiteral("CP-7"), session2);
    // Each of these would change the answer if it were read loosely: CP-12A taken as 12 would give
    // 13, and CP- 40 would give 41. CPX-90 and XCP-90 check that the prefix must match exactly and
    // at the start.
    for (const QString& odd :
         {QStringLiteral("CP-"), QStringLiteral("CP-ABC"), QStringLiteral("CP-12A"),
          QStringLiteral("CP- 40"), QStringLiteral("CP-9.5"), QStringLiteral("CP--30"),
          QStringLiteral("CP-1234567890123"), QStringLiteral("CPX-90"), QStringLiteral("XCP-90")})
        addVoucher(odd, session2);
    EXPECT_EQ(ledger::GetNextCPVNo(conn(), session2), 8);
}

TEST_F(Posting, ReceiptBookAndTypedCashReceiptsShareOneSequence) {
    addVoucher(QStringLiteral("CR-1"), session2, QDate(2024, 7, 1), false); // typed
    addVoucher(QStringLiteral("CR-2"), session2, QDate(2024, 7, 1), true);  // receipt book
    // Counting the typed receipts alone would give 2, which the receipt book has already used.
    EXPECT_EQ(ledger::GetNextCRVNo(conn(), session2), 3);
    addVoucher(QStringLiteral("CR-3"), session2, QDate(2024, 7, 2), true);
    EXPECT_EQ(ledger::GetNextCRVNo(conn(), session2), 4);
    EXPECT_EQ(ledger::GetNextCPVNo(conn(), session2), 1);
}

TEST_F(Posting, AVoucherLineTakesItsSideFromTheSignAndNeverStoresANegativeAmount) {
    const qint64 voucher = addVoucher(QStringLiteral("JV-1"), session2);
    struct Case {
        double amount;
        double stored;
        const char* side;
    };
    // Only an amount above zero after rounding is a credit; zero, and 0.00004 of either sign, is
    // stored as 0 on the debit side. Four decimals are kept, and 12.34565 becomes 12.3456, where
    // rounding halves up would give 12.3457.
    const Case cases[] = {{250, 250, "Cr"},
                          {-250, 250, "Dr"},
                          {0, 0, "Dr"},
                          {0.00004, 0, "Dr"},
                          {-0.00004, 0, "Dr"},
                          {12.34565, 12.3456, "Cr"},
                          {-1234567.8912, 1234567.8912, "Dr"}};
    for (const Case& c : cases)
        AddVoucherDetail(conn(), voucher, 110001, c.amount, QStringLiteral("x"), 1);
    // Ordered by the line's id so that the rows come back in the order of the cases and can be
    // matched by position.
    auto rs = conn().query(QStringLiteral("SELECT Amount, DrOrCr FROM VoucherDetails WHERE "
                                          "VoucherID = ? ORDER BY VoucherDetailID"),
                           {voucher});
    // Asserted before the loop, which moves through the rows without checking for their end.
    ASSERT_EQ(rs.recordCount(), static_cast<int>(std::size(cases)));
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("Amount")), c.stored) << c.amount;
        EXPECT_EQ(rs.text(QStringLiteral("DrOrCr")), QLatin1String(c.side)) << c.amount;
        rs.moveNext();
    }
}

// Amounts as postings pass them, each voucher posted in its own save ending with the balance
// check: stored balanced, or refused with a message and nothing of it written.
TEST_F(Posting, EveryVoucherIsStoredBalancedOrRefusedWithAMessage) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double third = 100.0 / 3;
    // The last part takes what the others leave, so the parts add up to the total: 100 gives 33.33
    // twice and then 33.34. With 100.005 the first two are 33.34 and the last is 100.005 - 66.68 =
    // 33.325, keeping its third decimal.
    const QList<double> split = ledger::SplitAmount(100, {1, 1, 1});
    ASSERT_EQ(split, (QList<double>{33.33, 33.33, 33.34}));
    EXPECT_EQ(ledger::SplitAmount(10, {1, 2}), (QList<double>{3.33, 6.67}));
    EXPECT_EQ(ledger::SplitAmount(100.005, {1, 1, 1}), (QList<double>{33.34, 33.34, 33.325}));
    // The refusal is a fragment looked for in the message, not the whole text, so the wording
    // around it may change without breaking a case.
    struct Case {
        const char* name;
        QList<std::pair<qint64, double>> lines; // account, signed amount (credit positive)
        const char* refusal;                    // nullptr: stored
        bool ownSession = false; // in the first session, whose totals no other case shares
    };
    // In the first case each third is stored as 33.3333, so the debits come to 99.9999 against
    // 100; the second posts the same total through SplitAmount and balances. Two amounts of -5 are
    // both debits, which makes 10 against 0.
    const Case cases[] = {
        {"thirds rounded each on its own",
         {{110001, -third}, {110001, -third}, {110001, -third}, {410001, 100}},
         "debits 99.9999 and credits 100.0000 differ"},
        {"thirds split",
         {{110001, -split[0]}, {110001, -split[1]}, {110001, -split[2]}, {410001, 100}},
         nullptr},
        {"negative amounts only",
         {{110001, -5}, {410001, -5}},
         "debits 10.0000 and credits 0.0000 differ"},
        {"zero", {{110001, 0}, {410001, 0}}, nullptr},
        {"three decimals", {{110001, -1.005}, {410001, 0.5}, {410001, 0.505}}, nullptr},
        {"not a number", {{110001, -nan}, {410001, nan}}, "is not a valid number"},
        {"infinity", {{110001, -inf}, {410001, inf}}, "is not a valid number"},
        {"beyond the column", {{110001, -1e16}, {410001, 1e16}}, "is too large to be stored"},
        {"at the column's limit", {{110001, -1e15}, {410001, 1e15}}, "is too large to be stored"},
        // Fifteen digits before the point fit the column, but not a total of the ledger.
        {"beyond what a total holds",
         {{110001, -999999999999999.0}, {410001, 999999999999999.0}},
         "is too large to be stored"},
        // The largest whole amount a total holds (922,337,203,685,477.5807).
        {"one step below the limit",
         {{110001, -922337203685477.0}, {410001, 922337203685477.0}},
         nullptr,
         true},
        {"largest amount", {{110001, -999999999999.99}, {410001, 999999999999.99}}, nullptr},
        {"on a heading", {{110000, -5}, {410001, 5}}, "account 110000 is not a Detail account"},
        {"on account 0", {{0, -5}, {410001, 5}}, "names no account"},
        {"on a missing account", {{654321, -5}, {410001, 5}}, "account 654321 does not exist"},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString number = QStringLiteral("JV-%1").arg(++serial);
        QString refused;
        try {
            // Opened inside the try block, so a refusal leaves it without a commit and the header
            // goes together with the lines. The count of 0 further down depends on this.
            db::Transaction t(conn());
            // Each in a month of its own: the amounts near the limit are the line's, not a
            // month's total of several cases.
            const qint64 voucher =
                c.ownSession ? addVoucher(number, session1, QDate(2024, 6, 1))
                             : addVoucher(number, session2, QDate(2024, 7, 1).addMonths(serial));
            for (const auto& [account, amount] : c.lines)
                AddVoucherDetail(conn(), voucher, account, amount, QStringLiteral("x"), 0);
            // Runs after the last line, as a voucher is out of balance while its lines are still
            // being added, and before the commit, so that a refusal here still undoes everything.
            ledger::CheckPostedVouchers(conn(), {voucher});
            t.commit();
        } catch (const db::SaveRefused& e) {
            refused = e.message();
        }
        // The number is different for each case, so this counts the header of the current case
        // alone.
        const int stored =
            count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherNo = ?"), {number});
        if (c.refusal) {
            EXPECT_TRUE(refused.contains(QLatin1String(c.refusal))) << refused.toStdString();
            EXPECT_EQ(stored, 0);
        } else {
            EXPECT_TRUE(refused.isEmpty()) << refused.toStdString();
            EXPECT_EQ(stored, 1);
        }
    }
    // The stored cases add up to 13 lines: 4 for the split thirds, 2 for zero, 3 for three
    // decimals, and 2 each for one step below the limit and the largest amount. A new stored case
    // must raise this number.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails")), 13);
    // Whole numbers of this size are exact in a double, so the comparison shows that the amount
    // came back without losing a unit.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT MAX(Amount) FROM VoucherDetails")).toDouble(),
              922337203685477.0);
    // The whole ledger must pass as well, with the refused cases gone and the amounts near the
    // limit in its totals.
    EXPECT_TRUE(ledger::CheckLedger(conn()).isEmpty())
        << ledger::CheckLedger(conn()).join(QLatin1Char('\n')).toStdString();
}

TEST_F(Posting, AVoucherLineWithoutPatientNamesPatientOneAndKeepsItsRemarks) {
    const qint64 voucher = addVoucher(QStringLiteral("CR-1"), session2);
    // Patient 0 and a negative id are both stored as 1, while a positive id is kept. The remarks
    // cover a quote, outer blanks, a null string and SQL text, each of which must come back
    // unchanged.
    const struct {
        qint64 patient;
        qint64 stored;
        QString remarks;
    } cases[] = {{0, 1, QStringLiteral("patient's fee")},
                 {-4, 1, QStringLiteral("  padded  ")},
                 {1, 1, QString()},
                 {27, 27, QStringLiteral("'); DELETE FROM Voucher; --")}};
    for (const auto& c : cases)
        AddVoucherDetail(conn(), voucher, 110001, -10, c.remarks, c.patient);
    auto rs = conn().query(QStringLiteral("SELECT PatientID, Remarks FROM VoucherDetails WHERE "
                                          "VoucherID = ? ORDER BY VoucherDetailID"),
                           {voucher});
    ASSERT_EQ(rs.recordCount(), 4);
    for (const auto& c : cases) {
        EXPECT_EQ(rs.integer(QStringLiteral("PatientID")), c.stored);
        // Qt treats a null and an empty QString as equal, so this check, not the comparison after
        // it, proves that a null remark is stored as an empty text.
        EXPECT_FALSE(rs.isNull(QStringLiteral("Remarks")));
        EXPECT_EQ(rs.text(QStringLiteral("Remarks")), c.remarks.isNull() ? QString("") : c.remarks);
        rs.moveNext();
    }
    // The header is still there, so the SQL in the last remark was stored as data and not
    // executed.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
}

TEST_F(Posting, DeleteVoucherRemovesTheLinesAndTheHeaderOnlyWhenAsked) {
    // Three vouchers with the same lines: one loses its lines, one loses its header too, and the
    // third must stay whole, which shows that the delete is limited to the id it is given.
    const qint64 kept = addVoucher(QStringLiteral("SV-1"), session2);
    const qint64 gone = addVoucher(QStringLiteral("SV-2"), session2);
    const qint64 other = addVoucher(QStringLiteral("SV-3"), session2);
    for (qint64 v : {kept, gone, other}) {
        AddVoucherDetail(conn(), v, 110001, -40, QString(), 0);
        AddVoucherDetail(conn(), v, 410001, 40, QString(), 0);
    }
    ledger::DeleteVoucher(conn(), kept, false);
    ledger::DeleteVoucher(conn(), gone, true);
    const QString lines = QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE VoucherID = ?");
    const QString headers = QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?");
    EXPECT_EQ(count(lines, {kept}), 0);
    EXPECT_EQ(count(headers, {kept}), 1);
    EXPECT_EQ(count(lines, {gone}), 0);
    EXPECT_EQ(count(headers, {gone}), 0);
    EXPECT_EQ(count(lines, {other}), 2);

    // A voucher without lines, an unknown id and 0 delete nothing and report nothing.
    EXPECT_NO_THROW(ledger::DeleteVoucher(conn(), kept, false));
    EXPECT_NO_THROW(ledger::DeleteVoucher(conn(), 0, true));
    EXPECT_NO_THROW(ledger::DeleteVoucher(conn(), 99999, true));
    // The headers left are those of kept and other, and the two lines are other's.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails")), 2);
    EXPECT_TRUE(messages().messages().isEmpty());
}

TEST_F(Posting, AverageCostIsWeightedByTheQuantitiesInStock) {
    // Product 1: an opening of 5 at 10, stock-in of 100 at 11 and of 1 at 13 in two documents.
    addOpeningStock(session2, 1, 5, 10);
    // The last argument is the document number, by which the cases below pick out one stock-in.
    addStockIn(session2, 1, 100, 11, 71);
    addStockIn(session2, 1, 1, 13, 72);
    // Product 2: stock-in only.  Product 3: nothing.  Product 4: opening quantity 0.
    addStockIn(session2, 2, 4, 11);
    // Equal quantities at 11 and 13: (44 + 52) / 8 = 12.
    addStockIn(session2, 2, 4, 13);
    // A quantity of 0 carries no weight, so the rate of 50 must not show: 24 / 2 = 12.
    addOpeningStock(session2, 4, 0, 50);
    addStockIn(session2, 4, 2, 12);
    // Product 5: rows that must not count (another session, another product), and 3 out with no
    // value: none left and no rate.
    addOpeningStock(session1, 5, 5, 100);
    addStockIn(session1, 5, 5, 100);
    addStockIn(session2, 6, 5, 100);
    conn().execute(QStringLiteral("INSERT INTO data_StockInfo (SessionID, ProductID, StockIn, "
                                  "StockOut, UnitCost) VALUES (?, 5, 0, 3, 100)"),
                   {session2});
    // Product 7: a mean that needs rounding: (10 + 10.335) / 2 = 10.1675 -> 10.17.
    addOpeningStock(session2, 7, 1, 10);
    addStockIn(session2, 7, 1, 10.335);
    // Product 8: 10 in at 100, 4 out at their cost 400, then 1 in at 200: 800 for 7 units is
    // 114.29 (the stock-in rows alone would give 1200 / 11 = 109.09).
    addStockIn(session2, 8, 10, 100);
    // OutAmount is 600 and OutCost 400 on purpose: stock must fall by its cost. Taking off the
    // sales amount would leave 600 for 7 units, a rate of 85.71 instead of 114.29.
    conn().execute(QStringLiteral("INSERT INTO data_StockInfo (StockDate, SessionID, ProductID, "
                                  "StockIn, StockOut, UnitCost, InAmount, OutAmount, Type, InCost, "
                                  "OutCost) VALUES (?, ?, 8, 0, 4, 100, 0, 600, 'SALES', 0, 400)"),
                   {QDate(2024, 7, 1), session2});
    addStockIn(session2, 8, 1, 200);

    // Document 0 takes in the stock rows of all documents; another number limits the mean to the
    // opening and that document's own rows. Product 3 has no rows and product 5 a negative
    // quantity, and both must give 0 instead of a division error.
    const struct {
        qint64 product;
        qint64 document;
        double expected;
    } cases[] = {
        {1, 0, 10.97},  // (50 + 1100 + 13) / 106
        {1, 71, 10.95}, // the opening and document 71: 1150 / 105
        {1, 72, 10.5},  // 63 / 6
        {1, 73, 10},    // the opening alone
        {2, 0, 12},     {3, 0, 0}, {4, 0, 12}, {5, 0, 0}, {7, 0, 10.17}, {8, 0, 114.29},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ledger::GetAverageCost(conn(), c.product, session2, c.document),
                         c.expected)
            << "product " << c.product << " document " << c.document;
    // The rows for product 5 that were left out above do count in their own session: 1000 / 10 =
    // 100.
    EXPECT_DOUBLE_EQ(ledger::GetAverageCost(conn(), 5, session1, 0), 100);
}

// Adds the two accounts that the cost is posted to and an empty voucher to receive the lines,
// which lines() then reads back in posting order.
class CostOfSales : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the setup would go on with a fixture that is not ready.
        if (HasFatalFailure())
            return;
        // Each heading comes before the detail account that names it as its parent.
        addAccount(110100, 100000, QStringLiteral("General"), 2);
        addAccount(kPurchaseAccount, 110100);
        addAccount(510100, 500000, QStringLiteral("General"), 2);
        addAccount(kCGSAccount, 510100);
        voucher = addVoucher(QStringLiteral("SV-1"), session2);
    }
    db::RecordSet lines() {
        return conn().query(QStringLiteral("SELECT AccountNo, Amount, DrOrCr, Remarks, PatientID "
                                           "FROM VoucherDetails WHERE VoucherID = ? "
                                           "ORDER BY VoucherDetailID"),
                            {voucher});
    }
    qint64 voucher = 0;
};

TEST_F(CostOfSales, CreditsPurchasesAndDebitsCostOfGoodsSoldWithARunningRoundedCost) {
    // Product 2 gets no stock at all, which is what sends its line to the unit rate.
    addOpeningStock(session2, 1, 10, 10.25); // average 10.25
    const qint64 doc = addSalesDocument(session2);
    // The rate of 99 on this line must have no effect; used by mistake, it would add 297 instead
    // of 30.75.
    addSalesLine(doc, 1, 3, 99);    // at the average cost: 30.75
    addSalesLine(doc, 2, 1.333, 3); // no average cost: the unit rate, 3.999 -> 34.75
    ASSERT_TRUE(ledger::PostCostOfSales(conn(), doc, voucher, QStringLiteral("  Sales 1  "),
                                        kPurchaseAccount, kCGSAccount));
    auto rs = lines();
    // One pair of lines for the whole document, not a pair for each sales line: first the credit
    // to purchases, then the debit to cost of goods sold.
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.integer(QStringLiteral("AccountNo")), kPurchaseAccount);
    EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("Amount")), 34.75);
    EXPECT_EQ(rs.text(QStringLiteral("DrOrCr")), QStringLiteral("Cr"));
    // The outer blanks are gone, while AddVoucherDetail keeps them as the padded remark above
    // shows, so the trimming belongs to PostCostOfSales.
    EXPECT_EQ(rs.text(QStringLiteral("Remarks")), QStringLiteral("Sales 1"));
    EXPECT_EQ(rs.integer(QStringLiteral("PatientID")), 1);
    rs.moveNext();
    EXPECT_EQ(rs.integer(QStringLiteral("AccountNo")), kCGSAccount);
    EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("Amount")), 34.75);
    EXPECT_EQ(rs.text(QStringLiteral("DrOrCr")), QStringLiteral("Dr"));
    EXPECT_TRUE(ledger::CheckLedger(conn()).isEmpty())
        << ledger::CheckLedger(conn()).join('\n').toStdString();
}

TEST_F(CostOfSales, TheCostIsRoundedAfterEveryLineNotOnlyAtTheEnd) {
    // 1.005 -> 1.00, then 1.00 + 1.005 = 2.005 -> 2.00 (halves to the even digit); rounding
    // only the total would give 2.01.
    const qint64 doc = addSalesDocument(session2);
    // Neither product has stock, so the unit rates are used and the halves reach the rounding
    // unchanged.
    addSalesLine(doc, 8, 1, 1.005);
    addSalesLine(doc, 9, 1, 1.005);
    ASSERT_TRUE(
        ledger::PostCostOfSales(conn(), doc, voucher, QString(), kPurchaseAccount, kCGSAccount));
    auto rs = lines();
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("Amount")), 2.00);
}

TEST_F(CostOfSales, NoCostWritesNothing) {
    // Three ways to have no cost: a document without lines, a line with neither an average cost
    // nor a rate, and an id that no document has. Each must return false.
    const qint64 empty = addSalesDocument(session2);
    const qint64 free = addSalesDocument(session2);
    addSalesLine(free, 3, 2, 0);
    EXPECT_FALSE(
        ledger::PostCostOfSales(conn(), empty, voucher, QString(), kPurchaseAccount, kCGSAccount));
    EXPECT_FALSE(
        ledger::PostCostOfSales(conn(), free, voucher, QString(), kPurchaseAccount, kCGSAccount));
    EXPECT_FALSE(
        ledger::PostCostOfSales(conn(), 4242, voucher, QString(), kPurchaseAccount, kCGSAccount));
    // False must also mean that no pair of zero lines was left on the voucher.
    EXPECT_EQ(lines().recordCount(), 0);
}

TEST_F(CostOfSales, TheAverageCostComesFromTheDocumentsOwnSession) {
    addOpeningStock(session1, 1, 10, 20);
    addOpeningStock(session2, 1, 10, 40);
    // The document is in session1 although its voucher is in session2. Two units at 20 make 40;
    // the voucher's session would give 80 and the line's own rate 2.
    const qint64 doc = addSalesDocument(session1);
    addSalesLine(doc, 1, 2, 1);
    ASSERT_TRUE(
        ledger::PostCostOfSales(conn(), doc, voucher, QString(), kPurchaseAccount, kCGSAccount));
    EXPECT_DOUBLE_EQ(lines().number(QStringLiteral("Amount")), 40);
}

} // namespace
