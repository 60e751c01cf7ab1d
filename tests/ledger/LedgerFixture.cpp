/*
 * Seeds ledger tests by writing rows straight to the tables with parameterised SQL, then checks
 * the result through the ledger's own reading functions. SetUp creates the two sessions first and
 * keeps their ids in session1 and session2, which tests hand to the row helpers. The helpers that
 * create a session, a voucher or a sales document return the new id, so a header has to be added
 * before the lines that refer to it. expectSessionBalance closes the circle: it reads one account
 * of session2 in three ways and expects the same figure each time.
 */
#include "LedgerFixture.h"

#include "ledger/AccountBalances.h"
#include "ledger/Lookups.h"

#include "platform/db/RecordSet.h"

#include <gtest/gtest.h>

void LedgerTest::SetUp() {
    DatabaseTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so without this check the
    // inserts below would still run after a failed start.
    if (HasFatalFailure())
        return;
    session1 =
        addSession(QStringLiteral("2023 - 2024"), QDate(2023, 7, 1), QDate(2024, 6, 30), false);
    session2 =
        addSession(QStringLiteral("2024 - 2025"), QDate(2024, 7, 1), QDate(2025, 6, 30), true);
}

int LedgerTest::addSession(const QString& title, const QDate& from, const QDate& to, bool current) {
    // The database layer hands back a 64-bit id; session ids are held as int throughout the
    // fixture, hence the narrowing.
    return static_cast<int>(conn().insertReturningId(
        QStringLiteral("INSERT INTO SessionInfo (SessionTitle, SessionFrom, SessionTo, "
                       "CurrentSession) VALUES (?, ?, ?, ?)"),
        {title, from, to, current ? 1 : 0}, QStringLiteral("SessionID")));
}

// Only the number, parent, nature and level vary. The title is built from the number, so account
// 110005 is called "Account 110005", and the three restriction flags are 0.
void LedgerTest::addAccount(qint64 accountNo, qint64 parent, const QString& nature, int level) {
    conn().execute(QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, "
                                  "AccountNature, ParentAccount, AccountLevel, ReadOnly, "
                                  "Discontinue, ThroughSystemOnly) "
                                  "VALUES (?, ?, 'ASSESTS', ?, ?, ?, 0, 0, 0)"),
                   {accountNo, QStringLiteral("Account %1").arg(accountNo), nature, parent, level});
}

void LedgerTest::setOpening(int sessionId, qint64 accountNo, double openingBal) {
    // The two side columns are derived from the sign of the opening: 250 gives DrAmount 250 and
    // CrAmount 0, while 0 leaves both at 0.
    conn().execute(QStringLiteral("INSERT INTO SessionBalances (SessionID, AccountNo, OpeningBal, "
                                  "DrAmount, CrAmount) VALUES (?, ?, ?, ?, ?)"),
                   {sessionId, accountNo, openingBal, openingBal > 0 ? openingBal : 0.0,
                    openingBal < 0 ? openingBal : 0.0});
}

qint64 LedgerTest::addVoucher(const QString& voucherNo, int sessionId, const QDate& date,
                              bool readOnly) {
    return conn().insertReturningId(
        QStringLiteral("INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID, BusinessUnitID, "
                       "Remarks, ReadOnly) VALUES (?, ?, ?, 1, 'test', ?)"),
        {date, voucherNo, sessionId, readOnly ? 1 : 0}, QStringLiteral("VoucherID"));
}

qint64 LedgerTest::addSalesDocument(int sessionId, const QString& remarks) {
    // Numbers run separately in each session and only over rows of type SALES. COALESCE turns the
    // NULL maximum of a session without documents into 0, so its first document gets 1; after 1
    // and 2 the next gets 3.
    const int number =
        count(QStringLiteral("SELECT COALESCE(MAX(SalesVNo), 0) + 1 FROM data_SalesInfo "
                             "WHERE SessionID = ? AND Type = 'SALES'"),
              {sessionId});
    return conn().insertReturningId(
        QStringLiteral("INSERT INTO data_SalesInfo (SalesVNo, SalesDate, SessionID, "
                       "BusinessUnitID, Remarks, Type, ReadOnly) "
                       "VALUES (?, ?, ?, 1, ?, 'SALES', 0)"),
        {number, QDate(2024, 7, 2), sessionId, remarks}, QStringLiteral("SalesID"));
}

void LedgerTest::addSalesLine(qint64 salesId, qint64 productId, double quantity, double unitRate) {
    conn().execute(QStringLiteral("INSERT INTO data_SalesDetail (SalesID, ProductID, Quantity, "
                                  "UnitRate) VALUES (?, ?, ?, ?)"),
                   {salesId, productId, quantity, unitRate});
}

void LedgerTest::addOpeningStock(int sessionId, qint64 productId, double quantity, double rate) {
    // The quantity is bound twice, as OpeningBal and as StockIn, so the opening also counts as
    // stock received. 10 units at 2.5 give OpeningBal 10, StockIn 10 and StockAmount 25.
    conn().execute(QStringLiteral("INSERT INTO StockBalances (SessionID, ProductID, OpeningBal, "
                                  "StockIn, StockOut, StockRate, StockAmount) "
                                  "VALUES (?, ?, ?, ?, 0, ?, ?)"),
                   {sessionId, productId, quantity, quantity, rate, quantity * rate});
}

void LedgerTest::addStockIn(int sessionId, qint64 productId, double quantity, double unitCost,
                            qint64 documentId) {
    // InAmount is worked out here rather than passed: 4 units at 12.5 store 50. The document's id
    // goes into the VoucherID column, with 0 when the caller names none.
    conn().execute(QStringLiteral("INSERT INTO data_StockInfo (StockDate, SessionID, ProductID, "
                                  "StockIn, StockOut, UnitCost, InAmount, OutAmount, VoucherID, "
                                  "Type) VALUES (?, ?, ?, ?, 0, ?, ?, 0, ?, 'PURCHASE')"),
                   {QDate(2024, 7, 1), sessionId, productId, quantity, unitCost,
                    quantity * unitCost, documentId});
}

// Serves any query that yields one whole number, not just COUNT: addSalesDocument gets its next
// number through it.
int LedgerTest::count(const QString& sql, const QVariantList& params) {
    return conn().scalar(sql, params, 0).toInt();
}

void LedgerTest::expectSessionBalance(qint64 accountNo, double expected) {
    // An account for which no balance comes back counts as 0. The tolerance of 0.00005 is half a
    // unit in the fourth decimal, so figures that differ by 0.0001 fail.
    EXPECT_NEAR(ledger::GetAccountBalance(conn(), accountNo, QDate(), session2, true).value_or(0),
                expected, 0.00005);
    ledger::TrialBalanceOptions o;
    // The dates repeat those SetUp gives session2 and must be changed together with them.
    o.period = {session2, QDate(2024, 7, 1), QDate(2025, 6, 30), 0, 0};
    o.withOpening = true;
    db::RecordSet tb = ledger::TrialBalance(conn(), o);
    // The figures below are read from the row this search stops on. When the account is not
    // listed, ASSERT leaves the function, and the check of the view is not reached either.
    ASSERT_TRUE(tb.find(QStringLiteral("AccountNo"), accountNo, true));
    // The closing balance is rebuilt from its parts, debits adding and credits subtracting: an
    // opening of 100 with 50 debit and 30 credit makes 120.
    EXPECT_NEAR(tb.number(QStringLiteral("OpeningBalance")) +
                    tb.number(QStringLiteral("VouchersDebit")) -
                    tb.number(QStringLiteral("VoucherCredit")),
                expected, 0.00005);
    EXPECT_NEAR(
        conn()
            .scalar(QStringLiteral(
                        "SELECT CurrentBalance FROM CurrentAccountsBalance WHERE AccountNo = ? "
                        "AND SessionID = ?"),
                    {accountNo, session2})
            .toDouble(),
        expected, 0.00005);
}
