// Starting a new session from the sessions side: the closed session's balances and stock
// carried into balanced openings of the new one, the seeding procedures, and a database error
// taking the whole start back.
#include "SessionFixture.h"

#include "frame/DocumentPosting.h"
#include "ledger/LedgerCheck.h"
#include "ledger/Posting.h"
#include "ledger/Sessions.h"
#include "platform/db/RecordSet.h"
#include "platform/db/SchemaForward.h"
#include "platform/db/SchemaLoader.h"
#include "platform/ui/ChildWindows.h"

#include <QTemporaryDir>
#include <QWidget>

namespace {

class SessionClosingTest : public SessionTest {
protected:
    void account(qint64 no, const QString& type, qint64 parent) {
        conn().execute(
            QStringLiteral(
                "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                "ParentAccount, AccountLevel, ReadOnly, Discontinue, ThroughSystemOnly) "
                "VALUES (?, ?, ?, 'Detail', ?, 3, 0, 0, 0)"),
            {no, QStringLiteral("Account %1").arg(no), type, parent});
    }
    // One balanced voucher of two lines: `debit` is debited and `credit` credited with `amount`.
    void post(int session, const QDate& date, qint64 debit, qint64 credit, double amount) {
        const qint64 v = addVoucher(QStringLiteral("JV-%1").arg(++serial_), session, date);
        ledger::AddVoucherDetail(conn(), v, debit, -amount, QStringLiteral("dr"), 0);
        ledger::AddVoucherDetail(conn(), v, credit, amount, QStringLiteral("cr"), 0);
    }
    // A product with the next code: a code is held once.
    qint64 product(const QString& title) {
        return conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_ProductsInfo (ProductCode, ProductTitle) "
                           "SELECT COALESCE(MAX(ProductCode), 0) + 1, ? FROM gen_ProductsInfo"),
            {title}, QStringLiteral("ProductID"));
    }
    db::RecordSet opening(qint64 session, qint64 accountNo) {
        db::RecordSet rs = conn().query(
            QStringLiteral("SELECT OpeningBal, DrAmount, CrAmount FROM SessionBalances "
                           "WHERE SessionID = ? AND AccountNo = ?"),
            {session, accountNo});
        EXPECT_EQ(rs.recordCount(), 1) << accountNo;
        return rs;
    }
    // The new session's trial balance: its openings sum to 0, their debit and credit columns
    // agree, and the ledger holds nothing unsound.
    void expectBalancedOpenings(qint64 session) {
        EXPECT_NEAR(
            conn()
                .scalar(QStringLiteral(
                            "SELECT SUM(OpeningBal) FROM SessionBalances WHERE SessionID = ?"),
                        {session})
                .toDouble(),
            0.0, 1e-9);
        EXPECT_NEAR(
            conn()
                .scalar(QStringLiteral("SELECT SUM(DrAmount) + SUM(CrAmount) FROM SessionBalances "
                                       "WHERE SessionID = ?"),
                        {session})
                .toDouble(),
            0.0, 1e-9);
        EXPECT_TRUE(ledger::CheckLedger(conn()).isEmpty())
            << ledger::CheckLedger(conn()).join(QLatin1Char('|')).toStdString();
    }
    qint64 newestSession() {
        return conn().scalar(QStringLiteral("SELECT MAX(SessionID) FROM SessionInfo")).toLongLong();
    }

    int serial_ = 0;
};

// The closed session: a debit and a credit opening, revenue, expense, an adjustment (a profit
// and loss account), a liability that turns to a debit, a receivable that turns to a credit, a
// voucher dated after the last settings load, and a voucher of the older session that must not
// count.
TEST_F(SessionClosingTest, BalancesAndStockCarriedIntoBalancedOpenings) {
    account(120002, QStringLiteral("ASSESTS"), 120000);
    account(210001, QStringLiteral("LIABILITIES"), 210000);
    account(310001, QStringLiteral("EQUITY"), 300000);
    account(510001, QStringLiteral("EXPENSES"), 500000);
    account(610001, QStringLiteral("CAPITAL"), 600000);
    account(710001, QStringLiteral("ADJUST"), 700000);
    for (qint64 a : {110001, 120001, 120002, 210001, 310001, 410001, 510001, 610001, 710001})
        setOpening(session2, a, 0);
    conn().execute(QStringLiteral("UPDATE SessionBalances SET OpeningBal = ?, DrAmount = ? WHERE "
                                  "SessionID = ? AND AccountNo = 110001"),
                   {1000.0, 1000.0, session2});
    conn().execute(QStringLiteral("UPDATE SessionBalances SET OpeningBal = ?, CrAmount = ? WHERE "
                                  "SessionID = ? AND AccountNo = 210001"),
                   {-300.0, -300.0, session2});
    conn().execute(QStringLiteral("UPDATE SessionBalances SET OpeningBal = ?, CrAmount = ? WHERE "
                                  "SessionID = ? AND AccountNo = 610001"),
                   {-700.0, -700.0, session2});
    writeSettings(QStringLiteral("UPDATE gen_AppConfig SET EquityAccount = 310001"));
    ASSERT_TRUE(LoadApplicationSettings());

    post(session2, QDate(2024, 8, 1), 110001, 410001, 500.25);
    post(session2, gDailyDate.addDays(5), 510001, 110001, 200);
    post(session2, QDate(2024, 9, 1), 710001, 210001, 50);
    post(session2, QDate(2024, 9, 2), 210001, 120002, 400);
    post(session1, QDate(2024, 1, 5), 110001, 410001, 999);

    const qint64 stocked = product(QStringLiteral("Syringe"));
    const qint64 oversold = product(QStringLiteral("Gauze"));
    const qint64 idle = product(QStringLiteral("Bandage"));
    addOpeningStock(session2, stocked, 10, 5);
    addStockIn(session2, stocked, 10, 7);
    conn().execute(
        QStringLiteral(
            "INSERT INTO data_StockInfo (StockDate, SessionID, ProductID, StockIn, StockOut, "
            "UnitCost, InAmount, OutAmount, VoucherID, Type) "
            "VALUES (?, ?, ?, 0, 3, 4, 0, 12, 0, 'SALES')"),
        {gDailyDate.addDays(2), session2, oversold});
    addStockIn(session1, idle, 99, 1);

    ASSERT_TRUE(ledger::StartNewSession(QStringLiteral(" 2025 - 2026\r\n"), QDate(2025, 7, 1),
                                        QDate(2026, 6, 30)));
    EXPECT_TRUE(messages().texts().isEmpty())
        << messages().texts().join(QLatin1Char('|')).toStdString();
    const qint64 s3 = newestSession();

    // The sessions and the working dates.
    EXPECT_EQ(gCurrentSessionID, s3);
    EXPECT_EQ(gSessionTitle, QStringLiteral("2025 - 2026"));
    EXPECT_EQ(gSessionFrom, QDate(2025, 7, 1));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SessionInfo WHERE CurrentSession = 1")),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT CurrentSession FROM SessionInfo WHERE SessionID = ?"),
                    {session2}),
              0);
    db::RecordSet day = conn().query(
        QStringLiteral("SELECT DailyDate, SessionId FROM DailyBalances WHERE CurrentDate = 1"));
    ASSERT_EQ(day.recordCount(), 1);
    EXPECT_EQ(day.date(QStringLiteral("DailyDate")), QDate(2025, 7, 1));
    EXPECT_EQ(day.integer(QStringLiteral("SessionId")), s3);

    // Every Detail account has its row in the new session.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM SessionBalances WHERE SessionID = ?"), {s3}),
        count(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNature = 'Detail'")));

    struct Expected {
        qint64 account;
        double opening, dr, cr;
    };
    const Expected expected[] = {
        {110001, 1300.25, 1300.25, 0}, // 1000 + 500.25 - 200
        {120002, -400, 0, -400},       // an asset turned credit
        {210001, 50, 50, 0},           // a liability turned debit
        {610001, -700, 0, -700},       // capital
        {310001, -250.25, 0, -250.25}, // the result: -500.25 revenue, 200 expense, 50 adjustment
        {710001, 0, 0, 0},             // revenues, expenses and adjustments open at 0
        {410001, 0, 0, 0},
        {510001, 0, 0, 0},
        {120001, 0, 0, 0},
    };
    for (const Expected& e : expected) {
        db::RecordSet rs = opening(s3, e.account);
        if (rs.isEmpty())
            continue;
        EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("OpeningBal")), e.opening) << e.account;
        EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("DrAmount")), e.dr) << e.account;
        EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("CrAmount")), e.cr) << e.account;
    }
    expectBalancedOpenings(s3);

    // The closed session's result, and the closed session's own rows untouched.
    db::RecordSet inc = conn().query(
        QStringLiteral("SELECT AccountNo, Amount FROM SessionBalancesInc WHERE SessionID = ? "
                       "ORDER BY AccountNo"),
        {session2});
    ASSERT_EQ(inc.recordCount(), 3);
    EXPECT_EQ(inc.integer(QStringLiteral("AccountNo")), 410001);
    EXPECT_DOUBLE_EQ(inc.number(QStringLiteral("Amount")), -500.25);
    inc.moveNext();
    EXPECT_EQ(inc.integer(QStringLiteral("AccountNo")), 510001);
    EXPECT_DOUBLE_EQ(inc.number(QStringLiteral("Amount")), 200);
    inc.moveNext();
    EXPECT_EQ(inc.integer(QStringLiteral("AccountNo")), 710001);
    EXPECT_DOUBLE_EQ(inc.number(QStringLiteral("Amount")), 50);
    EXPECT_DOUBLE_EQ(opening(session2, 110001).number(QStringLiteral("OpeningBal")), 1000);

    // Stock: the carried rate keeps the average cost; more out than in opens on the out side.
    db::RecordSet stock = conn().query(
        QStringLiteral("SELECT ProductID, OpeningBal, StockIn, StockOut, StockAmount, StockRate "
                       "FROM StockBalances WHERE SessionID = ? ORDER BY ProductID"),
        {s3});
    ASSERT_EQ(stock.recordCount(), 3);
    EXPECT_EQ(stock.integer(QStringLiteral("ProductID")), stocked);
    EXPECT_DOUBLE_EQ(stock.number(QStringLiteral("OpeningBal")), 20);
    EXPECT_DOUBLE_EQ(stock.number(QStringLiteral("StockIn")), 20);
    EXPECT_DOUBLE_EQ(stock.number(QStringLiteral("StockAmount")), 120);
    EXPECT_DOUBLE_EQ(stock.number(QStringLiteral("StockRate")), 6);
    EXPECT_DOUBLE_EQ(ledger::GetAverageCost(conn(), stocked, static_cast<int>(s3), 0), 6);
    stock.moveNext();
    EXPECT_EQ(stock.integer(QStringLiteral("ProductID")), oversold);
    EXPECT_DOUBLE_EQ(stock.number(QStringLiteral("OpeningBal")), -3);
    EXPECT_DOUBLE_EQ(stock.number(QStringLiteral("StockIn")), 0);
    EXPECT_DOUBLE_EQ(stock.number(QStringLiteral("StockOut")), -3);
    EXPECT_DOUBLE_EQ(stock.number(QStringLiteral("StockAmount")), -12);
    stock.moveNext();
    EXPECT_EQ(stock.integer(QStringLiteral("ProductID")), idle);
    EXPECT_DOUBLE_EQ(stock.number(QStringLiteral("OpeningBal")), 0);
    EXPECT_DOUBLE_EQ(stock.number(QStringLiteral("StockAmount")), 0);
}

// A closed session with a result needs an equity account to carry it: with none (as delivered),
// with a heading or with a number no account has, the start is refused and nothing is written;
// with a Detail account the new session's openings balance.
TEST_F(SessionClosingTest, AResultNeedsADetailEquityAccount) {
    account(310001, QStringLiteral("EQUITY"), 300000);
    account(510001, QStringLiteral("EXPENSES"), 500000);
    for (qint64 a : {110001, 410001, 510001, 310001})
        setOpening(session2, a, 0);
    post(session2, QDate(2024, 8, 1), 110001, 410001, 80);
    post(session2, QDate(2024, 8, 2), 510001, 110001, 30.5);
    QWidget main;
    ui::setMainWindow(&main);
    const int sessions = count(QStringLiteral("SELECT COUNT(*) FROM SessionInfo"));
    const int balances = count(QStringLiteral("SELECT COUNT(*) FROM SessionBalances"));

    for (const QVariant& equity : {QVariant(), QVariant(0), QVariant(300000), QVariant(399999)}) {
        SCOPED_TRACE(equity.toString().toStdString());
        writeSettings(QStringLiteral("UPDATE gen_AppConfig SET EquityAccount = ?"), {equity});
        ASSERT_TRUE(LoadApplicationSettings());
        messages().clear();
        EXPECT_FALSE(
            ledger::StartNewSession(QStringLiteral("Next"), QDate(2025, 7, 1), QDate(2026, 6, 30)));
        ASSERT_EQ(messages().messages().size(), 1);
        EXPECT_EQ(messages().lastText(),
                  ConfiguredAccountMissing(QStringLiteral(
                      "Equity Account is not Defined in Application Configuration...")));
        EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SessionInfo")), sessions);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SessionBalances")), balances);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SessionBalancesInc")), 0);
        EXPECT_EQ(gCurrentSessionID, session2);
        EXPECT_TRUE(main.isEnabled());
    }
    ui::setMainWindow(nullptr);

    writeSettings(QStringLiteral("UPDATE gen_AppConfig SET EquityAccount = 310001"));
    ASSERT_TRUE(LoadApplicationSettings());
    ASSERT_TRUE(
        ledger::StartNewSession(QStringLiteral("Next"), QDate(2025, 7, 1), QDate(2026, 6, 30)));
    const qint64 s3 = newestSession();
    EXPECT_DOUBLE_EQ(opening(s3, 110001).number(QStringLiteral("OpeningBal")), 49.5);
    EXPECT_DOUBLE_EQ(opening(s3, 310001).number(QStringLiteral("OpeningBal")), -49.5);
    EXPECT_DOUBLE_EQ(opening(s3, 410001).number(QStringLiteral("OpeningBal")), 0);
    expectBalancedOpenings(s3);
}

// The session's result counts from the stored fourth decimal: 0.0001 is a result, which needs
// the equity account; revenues and expenses that cancel at 4 decimals (though not in binary)
// are none, and the session starts without one. An account whose opening, debits and credits
// cancel at 4 decimals (0.1 + 0.2 - 0.3, not 0 in binary) ends at 0: it has no closing row.
TEST_F(SessionClosingTest, AResultCountsFromTheFourthDecimal) {
    account(410002, QStringLiteral("REVENUES"), 410000);
    account(410003, QStringLiteral("REVENUES"), 410000);
    account(510001, QStringLiteral("EXPENSES"), 500000);
    for (qint64 a : {410001, 410002, 510001})
        setOpening(session2, a, 0);
    setOpening(session2, 410003, 0.1);
    setOpening(session2, 110001, -0.1);
    post(session2, QDate(2024, 8, 1), 110001, 410001, 0.1);
    post(session2, QDate(2024, 8, 1), 110001, 410002, 0.2);
    post(session2, QDate(2024, 8, 2), 510001, 110001, 0.3001);
    post(session2, QDate(2024, 8, 2), 410003, 110001, 0.2);
    post(session2, QDate(2024, 8, 2), 110001, 410003, 0.3);
    writeSettings(QStringLiteral("UPDATE gen_AppConfig SET EquityAccount = NULL"));
    ASSERT_TRUE(LoadApplicationSettings());
    QWidget main;
    ui::setMainWindow(&main);

    EXPECT_FALSE(
        ledger::StartNewSession(QStringLiteral("Next"), QDate(2025, 7, 1), QDate(2026, 6, 30)));
    EXPECT_EQ(messages().texts(),
              QStringList{ConfiguredAccountMissing(QStringLiteral(
                  "Equity Account is not Defined in Application Configuration..."))});

    post(session2, QDate(2024, 8, 3), 110001, 510001, 0.0001);
    messages().clear();
    EXPECT_TRUE(
        ledger::StartNewSession(QStringLiteral("Next"), QDate(2025, 7, 1), QDate(2026, 6, 30)))
        << messages().lastText().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SessionBalancesInc WHERE SessionID = ?"),
                    {session2}),
              3);
    expectBalancedOpenings(newestSession());
    ui::setMainWindow(nullptr);
}

// A start whose first date was opened in advance by a daily closing takes that working date
// over instead of opening it twice.
TEST_F(SessionClosingTest, FirstDateOpenedInAdvanceIsTakenOver) {
    conn().execute(
        QStringLiteral(
            "INSERT INTO DailyBalances (DailyDate, CurrentDate, SessionId) VALUES (?, 1, ?)"),
        {QDate(2025, 7, 1), session2});
    ASSERT_TRUE(
        ledger::StartNewSession(QStringLiteral("Next"), QDate(2025, 7, 1), QDate(2026, 6, 30)));
    db::RecordSet rs = conn().query(
        QStringLiteral("SELECT SessionId, CurrentDate FROM DailyBalances WHERE DailyDate = ?"),
        {QDate(2025, 7, 1)});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.integer(QStringLiteral("SessionId")), newestSession());
    EXPECT_EQ(rs.integer(QStringLiteral("CurrentDate")), 1);
    // The database itself refuses a second row for a date.
    EXPECT_THROW(
        conn().execute(
            QStringLiteral(
                "INSERT INTO DailyBalances (DailyDate, CurrentDate, SessionId) VALUES (?, 1, 1)"),
            {QDate(2025, 7, 1)}),
        db::DbError);
}

// A database error in the middle of the closing takes back everything the start wrote, loads
// the settings of the committed state again and leaves the main window usable.
TEST_F(SessionClosingTest, DatabaseErrorRollsTheWholeStartBack) {
    setOpening(session2, 110001, 0);
    post(session2, QDate(2024, 8, 1), 110001, 410001, 80);
    QWidget main;
    ui::setMainWindow(&main);
    // As the schema's owner: the workstations' role may not change the schema.
    owner().execute(QStringLiteral("DROP TABLE SessionBalancesInc"));
    const int sessions = count(QStringLiteral("SELECT COUNT(*) FROM SessionInfo"));
    const int balances = count(QStringLiteral("SELECT COUNT(*) FROM SessionBalances"));

    EXPECT_FALSE(
        ledger::StartNewSession(QStringLiteral("Next"), QDate(2025, 7, 1), QDate(2026, 6, 30)));
    ui::setMainWindow(nullptr);
    EXPECT_TRUE(main.isEnabled());
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().messages().first().icon, ui::MessageIcon::Critical);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SessionInfo")), sessions);
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM SessionInfo WHERE CurrentSession = 1 AND SessionID = ?"),
              {session2}),
        1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SessionBalances")), balances);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DailyBalances")), 0);
    EXPECT_EQ(gCurrentSessionID, session2);
    EXPECT_FALSE(conn().inTransaction());
}

// A second workstation that still names the old session as current cannot make a second
// current session.
TEST_F(SessionClosingTest, StartAfterAnotherWorkstationsStartIsRefused) {
    ASSERT_TRUE(
        ledger::StartNewSession(QStringLiteral("First"), QDate(2025, 7, 1), QDate(2026, 6, 30)));
    gCurrentSessionID = session2; // the other workstation's settings
    EXPECT_FALSE(
        ledger::StartNewSession(QStringLiteral("Second"), QDate(2025, 7, 2), QDate(2026, 6, 30)));
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Sorry, same working Date Session already exist ..."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SessionInfo WHERE CurrentSession = 1")),
              1);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM SessionInfo WHERE SessionTitle = 'Second'")), 0);
    EXPECT_EQ(gCurrentSessionID, newestSession());
    // Two starts that pass their checks at the same moment: the database takes only one.
    EXPECT_THROW(
        conn().execute(
            QStringLiteral("INSERT INTO SessionInfo (SessionTitle, SessionFrom, SessionTo, "
                           "CurrentSession) VALUES ('Race', ?, ?, 1)"),
            {QDate(2026, 7, 1), QDate(2027, 6, 30)}),
        db::DbError);
}

// The seeding procedures give each account or product one row, however often they run, and
// the ending-balance procedures accept a session that does not exist.
TEST_F(SessionClosingTest, SeedingProceduresGiveOneRowEach) {
    const qint64 p = product(QStringLiteral("Syringe"));
    addOpeningStock(session2, p, 4, 2);
    setOpening(session2, 110001, 25);
    ledger::sp_InsertIntoSessionBalances(conn(), session2);
    ledger::sp_InsertIntoSessionBalances(conn(), session2);
    ledger::sp_InsertIntoStockBalances(conn(), session2);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM SessionBalances WHERE SessionID = ?"),
              {session2}),
        count(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNature = 'Detail'")));
    EXPECT_DOUBLE_EQ(opening(session2, 110001).number(QStringLiteral("OpeningBal")), 25);
    EXPECT_EQ(
        count(
            QStringLiteral(
                "SELECT COUNT(*) FROM SessionBalances WHERE SessionID = ? AND AccountNo = 110000"),
            {session2}),
        0);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM StockBalances WHERE SessionID = ?"), {session2}),
        1);
    EXPECT_NO_THROW(ledger::sp_InsertSessionEndingBalances(conn(), 9999));
    EXPECT_NO_THROW(ledger::sp_InsertStockEndingBalances(conn(), 9999));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SessionBalancesInc")), 0);
}

// A database of the version before, whose closed session closes otherwise than its next session
// opens (a voucher of the closed session and a stock issue written after the start, as an earlier
// program let a window write them): brought forward, it is told account by account and product
// by product beside the version's words, and nothing is changed.
TEST_F(SessionClosingTest, ADatabaseBroughtForwardListsTheClosingsItsNextSessionsDoNotOpenWith) {
    const int before = db::SchemaLoader::deliveredVersion(testsupport::databaseDir()) - 1;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto old = testsupport::openDatabaseOfVersion(before);
    old->execute(QStringLiteral("INSERT INTO sys_BackupDevices (DeviceName, DeviceType, "
                                "PhysicalPath) VALUES ('Hospitalbk', 'disk', ?)"),
                 {folder.filePath(QStringLiteral("Hospitalbk.BAK"))});
    old->execute(QStringLiteral("UPDATE gen_AppConfig SET BackUpAlias = 'Hospitalbk'"));
    old->execute(
        QStringLiteral("INSERT INTO SessionInfo (SessionID, SessionTitle, SessionFrom, SessionTo, "
                       "CurrentSession) VALUES (1, '2024', '2024-01-01', '2024-12-31', 0), "
                       "(2, '2025', '2025-01-01', '2025-12-31', 1)"));
    old->execute(QStringLiteral(
        "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
        "ParentAccount, AccountLevel) VALUES (120005, 'Receivable A', 'ASSESTS', 'Detail', "
        "120000, 3)"));
    // Carried when the session started: the receivable's 100; the cash's 60 of its 100 then.
    old->execute(QStringLiteral(
        "INSERT INTO SessionBalances (SessionID, AccountNo, OpeningBal, DrAmount, CrAmount) "
        "VALUES (2, 110001, 60, 60, 0), (2, 120005, -100, 0, -100)"));
    old->execute(QStringLiteral("INSERT INTO Voucher (VoucherID, VoucherDate, VoucherNo, "
                                "SessionID) VALUES (1, '2024-06-01', 'JV-1', 1)"));
    old->execute(
        QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr) VALUES "
                       "(1, 110001, 100, 'Dr'), (1, 120005, 100, 'Cr')"));
    const qint64 product = old->insertReturningId(
        QStringLiteral("INSERT INTO gen_ProductsInfo (ProductCode, ProductTitle) VALUES (1, "
                       "'Paracetamol')"),
        {}, QStringLiteral("ProductID"));
    old->execute(
        QStringLiteral("INSERT INTO StockBalances (SessionID, ProductID, OpeningBal, StockIn, "
                       "StockOut, StockRate, StockAmount) VALUES (1, ?, 10, 10, 0, 10, 100), "
                       "(2, ?, 10, 10, 0, 10, 100)"),
        {product, product});
    old->execute(
        QStringLiteral("INSERT INTO data_StockInfo (SessionID, ProductID, StockDate, StockIn, "
                       "StockOut, InAmount, OutAmount) VALUES (1, ?, '2024-07-01', 0, 3, 0, 30)"),
        {product});

    const db::SchemaForward forward = db::bringSchemaForward(*old, testsupport::databaseDir());
    ASSERT_EQ(forward.refusal, QString());
    const QString told =
        QStringLiteral("These closed sessions close otherwise than the sessions after them open "
                       "(nothing was changed; the README's \"Closed sessions\" says how to carry "
                       "them again):\n"
                       "\"2024\" to \"2025\": account 110001 \"Cash In Hand\" closes at 100 and "
                       "opens at 60.\n"
                       "\"2024\" to \"2025\": product %1 \"Paracetamol\" closes at 7 (value 70) "
                       "and opens at 10 (value 100).")
            .arg(product);
    EXPECT_EQ(forward.notices, QStringList{told});
    EXPECT_TRUE(db::broughtForwardText(forward, QStringLiteral("Hospital"))
                    .endsWith(QStringLiteral("\n\n") + told));
    EXPECT_EQ(old->scalar(QStringLiteral("SELECT OpeningBal FROM SessionBalances WHERE "
                                         "SessionID = 2 AND AccountNo = 110001"))
                  .toDouble(),
              60);
    // Brought forward already, the database is not told again.
    EXPECT_EQ(db::bringSchemaForward(*old, testsupport::databaseDir()).notices, QStringList{});
    testsupport::dropDatabase(std::move(old));
}

} // namespace
