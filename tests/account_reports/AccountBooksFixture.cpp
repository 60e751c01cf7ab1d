/*
 * Builds the ledger that the account book tests read, writing rows straight into the tables with
 * SQL instead of through the posting procedures. SetUp lays down the sessions, ward unit, accounts
 * and openings, and keeps the session keys that tests pass to voucher(). No voucher is posted
 * here, so each test adds its own movements.
 */
#include "AccountBooksFixture.h"

#include "frame/Settings.h"

void AccountBooksTest::SetUp() {
    DatabaseTest::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so without this test the
    // inserts below would still run.
    if (HasFatalFailure())
        return;
    gCompanyName = QStringLiteral("City Hospital");
    gLetterHeadFooter = QStringLiteral("Main Road, Kavrel");
    session2025 = testsupport::addSession(conn(), QStringLiteral("2025"), QDate(2025, 1, 1),
                                          QDate(2025, 12, 31), false);
    day = testsupport::openWorkingDay(conn(), {.date = QDate(2026, 3, 10)});
    session2026 = day.session;
    conn().execute(
        QStringLiteral(
            "INSERT INTO gen_BusinessUnitsInfo (BusinessUnitID, BusinessUnitTitle, Discontinue) "
            "VALUES (?, 'Ward Block', 0)"),
        {kWardUnit});
    addAccount(kPettyCash, QStringLiteral("Petty Cash"), QStringLiteral("ASSESTS"), 110000);
    // The heading goes in before Salaries, which names it as parent.
    addAccount(510000, QStringLiteral("Staff Expenses"), QStringLiteral("EXPENSES"), 500000,
               QStringLiteral("General"));
    addAccount(kSalaries, QStringLiteral("Salaries"), QStringLiteral("EXPENSES"), 510000);
    setOpening(session2025, kPettyCash, 1000);
    // Typed, not computed: 1500 agrees with 2025 only when a test posts a net debit of 500 there.
    setOpening(session2026, kPettyCash, 1500);
}

void AccountBooksTest::addAccount(qint64 accountNo, const QString& title, const QString& type,
                                  qint64 parent, const QString& nature) {
    conn().execute(
        QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                       "ParentAccount, AccountLevel, ReadOnly, Discontinue, ThroughSystemOnly) "
                       "VALUES (?, ?, ?, ?, ?, 3, 0, 0, 0)"),
        {accountNo, title, type, nature, parent});
}

void AccountBooksTest::setOpening(qint64 session, qint64 accountNo, double openingBal) {
    conn().execute(
        QStringLiteral(
            "INSERT INTO SessionBalances (SessionID, AccountNo, OpeningBal, DrAmount, CrAmount) "
            "VALUES (?, ?, ?, ?, ?)"),
        {session, accountNo, openingBal, openingBal > 0 ? openingBal : 0.0,
         openingBal < 0 ? openingBal : 0.0});
}

qint64 AccountBooksTest::voucher(const QString& number, const QDate& date, qint64 session,
                                 qint64 unit, const QList<Line>& lines, bool readOnly) {
    const qint64 id = conn().insertReturningId(
        QStringLiteral("INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID, BusinessUnitID, "
                       "Remarks, ReadOnly) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        {date, number, session, unit, QStringLiteral("Voucher ") + number, readOnly ? 1 : 0},
        QStringLiteral("VoucherID"));
    // The sign picks the side and the amount is stored positive: -200 becomes 200 "Cr", while zero
    // counts as "Dr". Nothing checks that the lines balance, so the caller must pass both sides.
    for (const Line& l : lines)
        conn().execute(
            QStringLiteral(
                "INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, Remarks) "
                "VALUES (?, ?, ?, ?, ?)"),
            {id, l.account, qAbs(l.amount),
             l.amount >= 0 ? QStringLiteral("Dr") : QStringLiteral("Cr"),
             l.remarks.isEmpty() ? QStringLiteral("Line of ") + number : l.remarks});
    return id;
}
