// Account and balance look-ups: next account numbers, balances in a session, and the
// single-value look-ups with their defaults.
#include "LedgerFixture.h"

#include "ledger/AccountBalances.h"
#include "ledger/Lookups.h"
#include "ledger/Posting.h"

namespace {

using ledger::AddVoucherDetail;

class Lookups : public LedgerTest {};

// The step is one place below the parent's trailing zeros, added to the highest child. 800000 has
// five zeros, so its step is 10000 and 820000 leads to 830000; 811000 has three, so 811100 leads
// to 811200; 811110 has one, so 811111 leads to 811112. A parent without a trailing zero has no
// room for a step and gives 0.
TEST_F(Lookups, NextGeneralNumberStepsByTheParentsTrailingZeros) {
    // A tree of its own under a new root, so the delivered chart does not matter.
    addAccount(800000, 0, QStringLiteral("General"), 1);
    addAccount(810000, 800000, QStringLiteral("General"), 2);
    addAccount(820000, 800000, QStringLiteral("General"), 2);
    addAccount(811000, 810000, QStringLiteral("General"), 2);
    addAccount(811100, 811000, QStringLiteral("General"), 2);
    addAccount(811110, 811100, QStringLiteral("General"), 2);
    addAccount(811111, 811110);
    addAccount(811112, 811111); // under a number without a trailing zero
    addAccount(900000, 0, QStringLiteral("General"), 1);
    // `proposed`: what a new heading under the parent is proposed, its first child included.
    const struct {
        qint64 parent;
        // What GetNextChildAccountNo gives: 0 when there is no child to count on from, as under
        // 820000, where only the proposal offers a first child, 821000.
        int expected;
        int proposed;
    } cases[] = {{800000, 830000, 830000}, {810000, 812000, 812000}, {811000, 811200, 811200},
                 {811100, 811120, 811120}, {811110, 811112, 811112}, {811111, 0, 0},
                 {820000, 0, 821000},      {900000, 0, 910000},      {999999, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ledger::GetNextChildAccountNo(conn(), c.parent), c.expected) << c.parent;
        EXPECT_EQ(ledger::ProposedChildAccountNo(conn(), c.parent), c.proposed) << c.parent;
    }
}

// Detail numbers count on by one and ignore the parent's zeros. An empty heading starts at its own
// number plus one.
TEST_F(Lookups, NextDetailNumberIsTheHighestChildPlusOne) {
    addAccount(810000, 800000, QStringLiteral("General"), 2);
    EXPECT_EQ(ledger::GetNextAccountNo(conn(), 810000), 810001);
    for (int n = 810001; n <= 810009; ++n)
        addAccount(n, 810000);
    // After 810009 the count simply runs on into the tens.
    EXPECT_EQ(ledger::GetNextAccountNo(conn(), 810000), 810010);
}

TEST_F(Lookups, NextPartyAndEmployeeNumbersFollowTheAssociatedHeading) {
    addAccount(820000, 800000, QStringLiteral("General"), 2);
    conn().execute(QStringLiteral("INSERT INTO gen_SectorInfo (SectorID, SectorTitle, "
                                  "AssociatedAccouunt) VALUES (40, 'Heading', 820000), "
                                  "(41, 'No heading', NULL), (42, 'Zero heading', 0)"));
    EXPECT_EQ(ledger::GetSectorAssociatedAccount(conn(), 40), 820000);
    EXPECT_EQ(ledger::GetNextPartyAccountNo(conn(), 40), 820001);
    addAccount(820001, 820000);
    // Leaves 820002 to 820006 unused: the next number follows the highest child, 820007, and does
    // not fill the gap.
    addAccount(820007, 820000);
    EXPECT_EQ(ledger::GetNextPartyAccountNo(conn(), 40), 820008);
    // A heading of NULL, a heading of 0 and a sector that does not exist all come out as 0, so a
    // caller cannot tell them apart.
    for (qint64 sector : {41, 42, 999}) {
        EXPECT_EQ(ledger::GetNextPartyAccountNo(conn(), sector), 0) << sector;
        EXPECT_EQ(ledger::GetSectorAssociatedAccount(conn(), sector), 0) << sector;
    }

    // Staff groups follow the same rule from their own table: the heading plus one, then the
    // highest child plus one, and 0 without a heading.
    addAccount(830000, 800000, QStringLiteral("General"), 2);
    conn().execute(QStringLiteral("INSERT INTO gen_StaffGroups (StaffGroupID, StaffGroupTitle, "
                                  "AssociatedAccouunt) VALUES (51, 'Nurses', 830000), "
                                  "(52, 'Unlinked', NULL)"));
    EXPECT_EQ(ledger::GetStaffGroupAssociatedAccount(conn(), 51), 830000);
    EXPECT_EQ(ledger::GetNextEmployeeAccountNo(conn(), 51), 830001);
    addAccount(830001, 830000);
    EXPECT_EQ(ledger::GetNextEmployeeAccountNo(conn(), 51), 830002);
    EXPECT_EQ(ledger::GetNextEmployeeAccountNo(conn(), 52), 0);
    EXPECT_EQ(ledger::GetStaffGroupAssociatedAccount(conn(), 52), 0);
    EXPECT_EQ(ledger::GetNextEmployeeAccountNo(conn(), 999), 0);
}

class Balances : public LedgerTest {
protected:
    // Posts the amount to the account and its opposite to 410001, so each voucher balances and
    // 410001 gathers the mirror image. Balances count debits as positive, so a posting of -200
    // raises the account's balance by 200.
    void post(qint64 account, double signedAmount, const QDate& date, int session) {
        const qint64 v = addVoucher(QStringLiteral("JV-%1").arg(++serial), session, date);
        AddVoucherDetail(conn(), v, account, signedAmount, QString(), 0);
        AddVoucherDetail(conn(), v, 410001, -signedAmount, QString(), 0);
    }
    // Gives each voucher of a test a number of its own.
    int serial = 0;
};

TEST_F(Balances, AnAccountWithoutLinesHasItsOpening) {
    setOpening(session2, 110001, 500);
    const QDate date(2024, 8, 1);
    // The last argument chooses the span: true takes the whole session whatever the date, false
    // the lines before the date. Without lines both come to the opening.
    EXPECT_EQ(ledger::GetAccountBalance(conn(), 110001, date, session2, true), 500.0);
    EXPECT_EQ(ledger::GetAccountBalance(conn(), 110001, date, session2, false), 500.0);
    EXPECT_DOUBLE_EQ(ledger::GetAccountBalanceBefore(conn(), 110001, date, session2), 500);
}

TEST_F(Balances, OpeningPlusTheSessionsDebitsLessItsCredits) {
    setOpening(session2, 110001, 500);
    setOpening(session2, 410001, 0);
    post(110001, -200, QDate(2024, 7, 5), session2); // debit
    post(110001, 50, QDate(2024, 7, 20), session2);  // credit
    post(110001, 100, QDate(2024, 8, 1), session2);  // credit on the date itself
    post(110001, 30, QDate(2024, 9, 3), session2);   // credit after the date
    const QDate date(2024, 8, 1);
    // 500 + 200 - 50 = 650. The credit of 100 on the date itself is not yet counted.
    EXPECT_EQ(ledger::GetAccountBalance(conn(), 110001, date, session2, false), 650.0);
    EXPECT_DOUBLE_EQ(ledger::GetAccountBalanceBefore(conn(), 110001, date, session2), 650);
    // The whole session takes in the credits on and after the date as well: 650 - 100 - 30 = 520.
    EXPECT_EQ(ledger::GetAccountBalance(conn(), 110001, date, session2, true), 520.0);
    EXPECT_EQ(ledger::GetAccountBalance(conn(), 110001, QDate(2024, 7, 1), session2, false), 500.0);
    // The other side of the same vouchers: credit balance, negative.
    EXPECT_EQ(ledger::GetAccountBalance(conn(), 410001, date, session2, true), -(520.0 - 500.0));
}

TEST_F(Balances, ASessionCountsOnlyItsOwnOpeningAndLines) {
    setOpening(session1, 110001, 1000);
    // Differs from what session1 ends with, 1070, so a balance that mixed the sessions would show.
    setOpening(session2, 110001, 300);
    setOpening(session1, 410001, 0);
    setOpening(session2, 410001, 0);
    post(110001, -70, QDate(2024, 3, 1), session1);
    post(110001, -5.25, QDate(2024, 7, 2), session2);
    post(110001, 0.25, QDate(2024, 7, 3), session2);
    const QDate end(2025, 6, 30);
    // 1000 + 70 for the first session; the second has 300 + 5.25 - 0.25 = 305.
    EXPECT_EQ(ledger::GetAccountBalance(conn(), 110001, end, session1, true), 1070.0);
    EXPECT_EQ(ledger::GetAccountBalance(conn(), 110001, end, session2, true), 305.0);
    EXPECT_DOUBLE_EQ(ledger::GetAccountBalanceBefore(conn(), 110001, end, session2), 305);
    // The credit of 3 July falls on the date and stays out: 300 + 5.25.
    EXPECT_DOUBLE_EQ(ledger::GetAccountBalanceBefore(conn(), 110001, QDate(2024, 7, 3), session2),
                     305.25);
}

// With no session: the earliest session's opening row and every line before the date, of
// whichever session; the later session's opening row carries the earlier balance and is not
// counted again. Whole months come from the totals, the edges from the lines.
TEST_F(Balances, OverTheWholeLedgerTheEarliestOpeningAndEveryEarlierLine) {
    setOpening(session1, 110001, 1000);
    // The first session's 1000 and its debit of 70, carried over. Counting this row too would add
    // 1070 a second time.
    setOpening(session2, 110001, 1070);
    setOpening(session1, 410001, 0);
    setOpening(session2, 410001, -70);
    post(110001, -70, QDate(2024, 3, 1), session1);
    post(110001, -5.25, QDate(2024, 7, 2), session2);
    post(110001, 0.25, QDate(2024, 7, 3), session2);
    post(110001, -100, QDate(2024, 9, 15), session2);
    struct Case {
        QDate before;
        double balance;
    };
    // A line counts from the day after its own: the debit of 1 March is missing before 1 March and
    // there before 2 March. Then 1070 + 5.25 = 1075.25, less 0.25 = 1075, plus 100 = 1175. A null
    // date counts no lines and leaves the opening of 1000.
    const QList<Case> cases = {{QDate(2024, 3, 1), 1000}, {QDate(2024, 3, 2), 1070},
                               {QDate(2024, 7, 1), 1070}, {QDate(2024, 7, 3), 1075.25},
                               {QDate(2024, 7, 4), 1075}, {QDate(2024, 10, 1), 1175},
                               {QDate(2025, 1, 1), 1175}, {QDate(), 1000}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ledger::GetAccountBalanceOverAll(conn(), 110001, c.before), c.balance)
            << c.before.toString(Qt::ISODate).toStdString();
    // The other side, and an account with nothing at all.
    EXPECT_DOUBLE_EQ(ledger::GetAccountBalanceOverAll(conn(), 410001, QDate(2025, 1, 1)), -175);
    EXPECT_DOUBLE_EQ(ledger::GetAccountBalanceOverAll(conn(), 654321, QDate(2025, 1, 1)), 0);
}

TEST_F(Balances, AnAccountWithoutAnOpeningRowInTheSessionHasNoBalance) {
    setOpening(session1, 110001, 1000);
    // The result is empty, which is not the same as a balance of 0, and session1's opening does
    // not stand in for the missing row.
    EXPECT_FALSE(ledger::GetAccountBalance(conn(), 110001, QDate(2024, 8, 1), session2, true));
    EXPECT_FALSE(ledger::GetAccountBalance(conn(), 110001, QDate(2024, 8, 1), session2, false));
    EXPECT_FALSE(ledger::GetAccountBalance(conn(), 654321, QDate(2024, 8, 1), session2, true));
    // This look-up returns a plain number, so the missing opening row reads as 0.
    EXPECT_DOUBLE_EQ(ledger::GetAccountBalanceBefore(conn(), 110001, QDate(2024, 8, 1), session2),
                     0);
}

TEST_F(Lookups, AccountLookUpsAndTheirDefaults) {
    EXPECT_EQ(ledger::AccountExists(conn(), QStringLiteral("110001")), 110001);
    // Blanks around the number are ignored.
    EXPECT_EQ(ledger::AccountExists(conn(), QStringLiteral(" 110001 ")), 110001);
    // Each of these gives 0 and no error, among them a letter O between the digits, a sign, a
    // decimal point, further words, a number too large for 32 bits and a well-formed number that
    // no account has.
    for (const QString& t :
         {QStringLiteral("11O001"), QStringLiteral(""), QStringLiteral("-110001"),
          QStringLiteral("110001.0"), QStringLiteral("110001 OR 1=1"),
          QStringLiteral("99999999999999"), QStringLiteral("654321")})
        EXPECT_EQ(ledger::AccountExists(conn(), t), 0) << t.toStdString();

    EXPECT_EQ(ledger::GetAccountNoText(conn(), 110001), QStringLiteral("110001"));
    EXPECT_EQ(ledger::GetAccountNoText(conn(), 654321), QString());
    EXPECT_EQ(ledger::GetAccountTitle(conn(), 110001), QStringLiteral("Cash In Hand"));
    EXPECT_EQ(ledger::GetAccountTitle(conn(), 654321), QString());
    EXPECT_EQ(ledger::GetAccountType(conn(), 110001), QStringLiteral("ASSESTS"));
    EXPECT_EQ(ledger::GetAccountType(conn(), 654321), QString());
    EXPECT_EQ(ledger::GetAccountLevel(conn(), 110001), QStringLiteral("3"));
    EXPECT_EQ(ledger::GetAccountLevel(conn(), 100000), QStringLiteral("1"));
    // The level comes as text, and an account that does not exist reads as level 2.
    EXPECT_EQ(ledger::GetAccountLevel(conn(), 654321), QStringLiteral("2"));
    conn().execute(
        QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle) VALUES (654000, '')"));
    // A row written without a level or a type reads just as a missing account does.
    EXPECT_EQ(ledger::GetAccountLevel(conn(), 654000), QStringLiteral("2"));
    EXPECT_EQ(ledger::GetAccountType(conn(), 654000), QString());
}

TEST_F(Lookups, OwnerLookUpsAndTheirDefaults) {
    conn().execute(QStringLiteral(
        "INSERT INTO gen_PartiesInfo (PartyID, PartyTitle, AccountNo, DrPercent) VALUES "
        "(9050, 'Dr. Khan', 210004, 12.5), (9051, 'No account', NULL, NULL), (9052, 'Whole', "
        "210005, 40)"));
    EXPECT_EQ(ledger::GetPartyAccountNo(conn(), 9050), QStringLiteral("210004"));
    EXPECT_EQ(ledger::GetPartyAccountNo(conn(), 9051), QString());
    EXPECT_EQ(ledger::GetPartyAccountNo(conn(), 999), QString());
    // The percentage is text with no more decimals than it needs: 12.5 stays 12.5 and 40 gets
    // none. NULL and a missing party both read as 0.
    EXPECT_EQ(ledger::GetPartyDrPercent(conn(), 9050), QStringLiteral("12.5"));
    EXPECT_EQ(ledger::GetPartyDrPercent(conn(), 9052), QStringLiteral("40"));
    EXPECT_EQ(ledger::GetPartyDrPercent(conn(), 9051), QStringLiteral("0"));
    EXPECT_EQ(ledger::GetPartyDrPercent(conn(), 999), QStringLiteral("0"));

    conn().execute(QStringLiteral("INSERT INTO Employees (EmployeeCode, EmployeeName) VALUES "
                                  "(901, 'O''Neil'), (902, NULL)"));
    EXPECT_EQ(ledger::GetEmployeeName(conn(), 901), QStringLiteral("O'Neil"));
    // A NULL name and a missing employee both come out as empty text.
    EXPECT_EQ(ledger::GetEmployeeName(conn(), 902), QString());
    EXPECT_EQ(ledger::GetEmployeeName(conn(), 999), QString());

    // Delivered unit 1 has no cash account of its own.
    conn().execute(
        QStringLiteral("INSERT INTO gen_BusinessUnitsInfo (BusinessUnitID, "
                       "BusinessUnitTitle, CashAccount) VALUES (9007, 'Pharmacy', 110005)"));
    // The last argument is the fallback, returned when the unit has no cash account of its own or
    // does not exist.
    EXPECT_EQ(ledger::GetBusinessUnitCashAccount(conn(), 9007, 110001), 110005);
    EXPECT_EQ(ledger::GetBusinessUnitCashAccount(conn(), 1, 110001), 110001);
    EXPECT_EQ(ledger::GetBusinessUnitCashAccount(conn(), 0, 110001), 110001);

    conn().execute(
        QStringLiteral("INSERT INTO gen_ChargesInfo (ChargesID, ChargesTitle, "
                       "ChargesAccountNo) VALUES (9801, 'Room', 410002), (9802, 'None', NULL)"));
    EXPECT_EQ(ledger::GetChargesAccountNo(conn(), 9801), 410002);
    // As with the other numeric look-ups, NULL and a missing row both give 0.
    EXPECT_EQ(ledger::GetChargesAccountNo(conn(), 9802), 0);
    EXPECT_EQ(ledger::GetChargesAccountNo(conn(), 999), 0);
    conn().execute(
        QStringLiteral("INSERT INTO PanelCompany (PanelCompanyID, PanelCompanyName, "
                       "PcAccountNo) VALUES (9061, 'Insurer', 120009), (9062, 'None', NULL)"));
    EXPECT_EQ(ledger::GetPanelCompanyAccountNo(conn(), 9061), 120009);
    EXPECT_EQ(ledger::GetPanelCompanyAccountNo(conn(), 9062), 0);
    EXPECT_EQ(ledger::GetPanelCompanyAccountNo(conn(), 999), 0);
}

TEST_F(Lookups, WorkingDatesAndSessionDates) {
    const qint64 id = conn().insertReturningId(
        QStringLiteral(
            "INSERT INTO DailyBalances (DailyDate, CurrentDate, SessionId) VALUES (?, 1, ?)"),
        {QDate(2024, 7, 9), session2}, QStringLiteral("DailyBalancesId"));
    EXPECT_EQ(ledger::GetDailyBalancesID(conn(), QDate(2024, 7, 9)), id);
    // Only the exact day is matched; the day after does not fall back to the ninth.
    EXPECT_EQ(ledger::GetDailyBalancesID(conn(), QDate(2024, 7, 10)), 0);

    EXPECT_EQ(ledger::GetSessionDate(conn(), session2, false),
              QDateTime(QDate(2024, 7, 1), QTime(0, 0)));
    // The end is the last day at midnight, that is, its beginning. A comparison with a time later
    // that day would already be past it.
    EXPECT_EQ(ledger::GetSessionDate(conn(), session2, true),
              QDateTime(QDate(2025, 6, 30), QTime(0, 0)));
    const int open = addSession(QStringLiteral("No end"), QDate(2025, 7, 1), QDate(), false);
    // A session that does not exist has neither date, and the open one has no end. In these cases
    // the current time is given.
    for (const auto& [session, wantEnd] :
         {std::pair{9999, false}, std::pair{9999, true}, std::pair{open, true}}) {
        // The clock is read before and after the call, with a second's allowance on either side,
        // as the exact moment the look-up took is not known.
        const QDateTime before = QDateTime::currentDateTime();
        const QDateTime got = ledger::GetSessionDate(conn(), session, wantEnd);
        EXPECT_GE(got, before.addSecs(-1));
        EXPECT_LE(got, QDateTime::currentDateTime().addSecs(1));
    }
}

} // namespace
