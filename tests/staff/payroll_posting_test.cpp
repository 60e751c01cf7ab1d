// The posting of payroll documents: the cash payment voucher of the salaries paid and the salary
// voucher of the deductions and the overtime, their serials, re-posting into the same vouchers,
// unposting, and the refusals that leave nothing written.
#include "StaffPostingFixture.h"

#include "ledger/Posting.h"
#include "staff/mod_PayRoll.h"

namespace {

using stafftest::StaffPosting;

// Runs the add, update and delete of Cls_PayRoll against a database and reads back the vouchers
// they wrote. A test stores a payroll with addPayRoll, hands a member function and the payroll's
// id to run, and takes the voucher ids from payRollLinks: the cash payment voucher first, the
// salary voucher second, 0 where there is none. header then gives a voucher's fields joined by
// bars, starting with its number, date, session and business unit, and lines gives its entries as
// account, side and amount, with the line's remark when true is passed. The tests share the global
// gCashAccount, the stored settings and the message list, so those that compare messages clear the
// list before the call.
class PayRollPosting : public StaffPosting {};

TEST_F(PayRollPosting, ASalariedPayRollPostsItsCashPaymentVoucherOnTheEmployeesPayable) {
    // The total has to match the lines: 1000.1234 + 500 + 0 = 1500.1234. The line of 0 is there to
    // show that an employee who is paid nothing gets no entry, so three employees give two debits.
    const qint64 id = addPayRoll({.remarks = QStringLiteral("  August's salaries  "),
                                  .totalPayable = 1500.1234,
                                  .lines = {{.employee = asif, .payable = 1000.1234},
                                            {.employee = bina, .payable = 500},
                                            {.employee = chand, .payable = 0}}});
    ASSERT_TRUE(run(&Cls_PayRoll::Add_PayRollVoucher, id));
    const auto [cashPayment, salary] = payRollLinks(id);
    EXPECT_EQ(salary, 0) << "no loan, security or overtime: no salary voucher";
    // The amounts go to 4 decimals, never rounded to 2; the remarks are trimmed, the quote kept.
    EXPECT_EQ(header(cashPayment),
              QStringLiteral("CP-1|31-Aug-2024|%1|3|1|August's salaries").arg(session));
    // The cash account is credited once with the whole total and the employees' payable accounts
    // are debited one by one, so both sides come to 1500.1234. The order of the lines is part of
    // what is checked.
    EXPECT_EQ(lines(cashPayment, true), (QStringList{"110001 Cr 1500.1234|Employee Salary Paid",
                                                     "210101 Dr 1000.1234|Employee Salary Paid",
                                                     "210102 Dr 500|Employee Salary Paid"}));

    // Without remarks the voucher gets the default text. It is also the second cash payment
    // voucher of the session, so its number moves on from CP-1 to CP-2.
    const qint64 plain =
        addPayRoll({.totalPayable = 200, .lines = {{.employee = asif, .payable = 200}}});
    ASSERT_TRUE(run(&Cls_PayRoll::Add_PayRollVoucher, plain));
    EXPECT_EQ(header(payRollLinks(plain).first),
              QStringLiteral("CP-2|31-Aug-2024|%1|3|1|Auto Pay Roll Voucher").arg(session));
}

// The closing line on the cash account is what balances the voucher: loans plus securities less
// overtime, a debit when that is above 0 and a credit when it is below. Short time is overtime
// below 0, so it adds to the deductions.
TEST_F(PayRollPosting, TheSalaryVoucherClosesOnTheCashAccount) {
    struct Case {
        const char* name;
        PayRoll payRoll;
        // Also decides whether the loop checks the header, since a payroll without a salary
        // voucher has none to read.
        QStringList lines; // empty: no salary voucher
    };
    // Worked through: 300 + 200 - 200 = 300 goes to the debit, 300 + 200 - 700 = -200 becomes a
    // credit of 200, and 10 + 20 + 50 = 80 is a debit again. In the case with a total loan of 100
    // over lines of 0, the total makes the voucher come into being while the closing amount is
    // summed from the lines, hence 0. The last two cases also show that an employee without an
    // account is accepted as long as the line carries no amount.
    const Case cases[] = {
        {"loans and securities of 500 against overtime of 200 close with a debit of 300",
         {.totalOverTime = 200,
          .totalSecurity = 200,
          .totalLoan = 300,
          .lines = {{.employee = asif, .loan = 300, .overTime = 200},
                    {.employee = bina, .security = 200}}},
         {"210101 Cr 300|Employee Loan Receipt", "210101 Dr 200|Employee Over Time Payment",
          "210102 Cr 200|Employee Security Receipt", "110001 Dr 300|Employee Salary Voucher"}},
        {"overtime of 700 against the same 500 closes with a credit of 200",
         {.totalOverTime = 700,
          .totalSecurity = 200,
          .totalLoan = 300,
          .lines = {{.employee = asif, .loan = 300, .overTime = 700},
                    {.employee = bina, .security = 200}}},
         {"210101 Cr 300|Employee Loan Receipt", "210101 Dr 700|Employee Over Time Payment",
          "210102 Cr 200|Employee Security Receipt", "110001 Cr 200|Employee Salary Voucher"}},
        {"short time only posts its deductions",
         {.totalOverTime = -150.5,
          .lines = {{.employee = asif, .overTime = -150.5}, {.employee = bina}}},
         {"210101 Cr 150.5|Employee Short Time Receipt",
          "110001 Dr 150.5|Employee Salary Voucher"}},
        {"a loan and a security of one employee come before its short time",
         {.totalOverTime = -50,
          .totalSecurity = 20,
          .totalLoan = 10,
          .lines = {{.employee = chand, .loan = 10, .security = 20, .overTime = -50}}},
         {"210103 Cr 10|Employee Loan Receipt", "210103 Cr 20|Employee Security Receipt",
          "210103 Cr 50|Employee Short Time Receipt", "110001 Dr 80|Employee Salary Voucher"}},
        {"a total loan while every line is 0 gives the closing line alone",
         {.totalLoan = 100, .lines = {{.employee = asif}, {.employee = noAccount}}},
         {"110001 Dr 0|Employee Salary Voucher"}},
        {"nothing to deduct and no overtime: no salary voucher",
         {.lines = {{.employee = asif}, {.employee = noAccount}}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases run in one database, so vouchers of earlier cases are still there. That is why
        // the header check looks at the end of the text and leaves out the serial, which grows
        // from case to case.
        const qint64 id = addPayRoll(c.payRoll);
        ASSERT_TRUE(run(&Cls_PayRoll::Add_PayRollVoucher, id));
        const auto [cashPayment, salary] = payRollLinks(id);
        EXPECT_EQ(cashPayment, 0) << "nothing payable: no cash payment voucher";
        // For the case without a salary voucher the id is 0, and lines has to come back empty for
        // it.
        EXPECT_EQ(lines(salary, true), c.lines);
        if (!c.lines.isEmpty()) {
            EXPECT_TRUE(header(salary).endsWith(
                QStringLiteral("|%1|3|1|Auto Account Voucher").arg(session)));
        }
    }
}

// The next number is the highest valid serial in the session plus one. The odd rows are inserted
// directly, past the posting code, to put numbers there that it would not write itself.
TEST_F(PayRollPosting, TheSalarySerialCountsPerSessionAndIgnoresOddNumbers) {
    const PayRoll withLoan{.totalLoan = 50, .lines = {{.employee = asif, .loan = 50}}};
    // Posts a new payroll and returns the number of its salary voucher, the part of the header
    // before the first bar. It uses EXPECT_TRUE because the ASSERT macros return without a value
    // and do not compile in a lambda that returns a string.
    const auto salaryNo = [&](const PayRoll& p) {
        const qint64 id = addPayRoll(p);
        EXPECT_TRUE(run(&Cls_PayRoll::Add_PayRollVoucher, id));
        return header(payRollLinks(id).second).section(QLatin1Char('|'), 0, 0);
    };
    // With no salary voucher in the session the count starts at 1. Asking for the number does not
    // use it up: the posting that follows still gets SP-1.
    EXPECT_EQ(staff::GetNextSalaryVoucherNo(conn(), session), 1);
    EXPECT_EQ(salaryNo(withLoan), QStringLiteral("SP-1"));
    EXPECT_EQ(salaryNo(withLoan), QStringLiteral("SP-2"));
    // Numbers whose tail is no serial do not count; serials count as numbers.
    for (const char* odd : {"SP-X7", "SP-", "SP-9"})
        conn().execute(QStringLiteral("INSERT INTO Voucher (VoucherNo, SessionID) VALUES (?, ?)"),
                       {QString::fromLatin1(odd), session});
    // SP-X7 and SP- are passed over, and SP-9 is the highest number left, so 10 follows. The gap
    // from 3 to 8 is not filled.
    EXPECT_EQ(salaryNo(withLoan), QStringLiteral("SP-10"));
    // The number differs from the stored SP-10 in case alone, so the database itself has to
    // compare without regard to case and refuse the pair of number and session.
    EXPECT_THROW(
        conn().execute(
            QStringLiteral("INSERT INTO Voucher (VoucherNo, SessionID) VALUES ('sp-10', ?)"),
            {session}),
        db::DbError)
        << "a salary number is stored once in a session";

    const int next = int(testsupport::addSession(conn(), QStringLiteral("2025 - 2026"),
                                                 QDate(2025, 7, 1), QDate(2026, 6, 30), false));
    PayRoll later = withLoan;
    later.session = next;
    later.date = QDate(2025, 7, 31);
    // Numbered in the session the voucher goes into, also while another session is current, so
    // no number repeats in a session.
    EXPECT_EQ(salaryNo(later), QStringLiteral("SP-1")) << "a new session starts again";
    // The first session still stands at SP-10, so 11 is next, untouched by the SP-1 of the other
    // session. This also tells numbers from text: in text order SP-9 comes after SP-10 and would
    // give 10 a second time.
    EXPECT_EQ(staff::GetNextSalaryVoucherNo(conn(), session), 11);
}

// Each case breaks one thing in a payroll that would otherwise post, and expects one critical
// message, no voucher, no voucher line and both links at 0.
TEST_F(PayRollPosting, RefusalsLeaveNothingWritten) {
    struct Case {
        const char* name;
        // A function rather than a ready payroll, because a case may also change the database. It
        // has to run inside the loop, so that the change is in force for its own case alone.
        std::function<qint64()> document;
        QString message;
        // Cases that leave this out run with a valid cash account, so their refusal comes from the
        // payroll itself.
        double cashAccount = kCash;
    };
    const PayRoll paid{
        .totalPayable = 1500,
        .lines = {{.employee = asif, .payable = 1000}, {.employee = bina, .payable = 500}}};
    // Turns a change into a function that stores a changed copy of the valid payroll. The returned
    // lambda holds paid and change by value: change is a parameter of this one and is gone by the
    // time the loop calls the function.
    const auto with = [&](std::function<void(PayRoll&)> change) {
        return [this, paid, change] {
            PayRoll p = paid;
            change(p);
            return addPayRoll(p);
        };
    };
    const QString cashMissing =
        ConfiguredAccountMissing(QStringLiteral("Cash Account is missing in Configuration..."));
    const QString employeeMissing =
        QStringLiteral("Employee Account is missing in Employees Information...");
    // The lines of the base payroll add up to 1000 + 500 = 1500, so a total of 1400 or of 0 is
    // refused. The cases that add a line also set the matching total, which leaves the employee's
    // account as the one thing wrong.
    const Case cases[] = {
        {"TotalPayable other than the lines paid", with([](PayRoll& p) { p.totalPayable = 1400; }),
         QStringLiteral("Total Payable is not equal to the Employees Payable...")},
        {"payable lines without a TotalPayable", with([](PayRoll& p) { p.totalPayable = 0; }),
         QStringLiteral("Total Payable is not equal to the Employees Payable...")},
        {"a line of an employee without an account", with([this](PayRoll& p) {
             // The loan of 5 is what makes the account necessary: a line of this employee with no
             // amounts posts without complaint in the salary voucher test.
             p.lines << PayLine{.employee = noAccount, .loan = 5};
             p.totalLoan = 5;
         }),
         employeeMissing},
        {"a line of an employee who is gone", with([](PayRoll& p) {
             p.lines << PayLine{.employee = 9999, .overTime = -5};
             p.totalOverTime = -5;
         }),
         employeeMissing},
        {"an employee account that is not a Detail account", with([this](PayRoll& p) {
             // 210000 does exist, but as a heading over the employees' accounts, and entries need
             // a Detail account. The loop puts the old account back after the case.
             conn().execute(
                 QStringLiteral("UPDATE Employees SET AccountNo = 210000 WHERE EmployeeID = ?"),
                 {bina});
         }),
         employeeMissing},
        {"an unknown cash account", with([](PayRoll&) {}), cashMissing, 999999},
        {"no cash account", with([](PayRoll&) {}), cashMissing, 0},
        {"no date", with([](PayRoll& p) { p.date = QVariant(); }),
         QStringLiteral("Voucher Date is missing...")},
        {"no session", with([](PayRoll& p) { p.session = -1; }),
         QStringLiteral("Voucher Session is missing...")},
        {"no business unit", with([](PayRoll& p) { p.unit = QVariant(); }),
         QStringLiteral("Voucher Business Unit is missing...")},
        {"a NULL total", with([](PayRoll& p) { p.totalLoan = QVariant(); }),
         QStringLiteral("Voucher Amount is missing...")},
        {"a NULL line amount", with([](PayRoll& p) { p.lines[1].overTime = QVariant(); }),
         QStringLiteral("Voucher Amount is missing...")},
    };
    // No cash account is stored either (one stored since the settings were loaded is told
    // otherwise: below).
    writeSettings(QStringLiteral("UPDATE gen_AppConfig SET Cash = 0"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the posting because the account is read from this global. 999999 and 0 are
        // refused alike, so an unknown account counts as a missing one.
        gCashAccount = c.cashAccount;
        const qint64 id = c.document();
        // Counted after the payroll is stored and just before the posting, so that the comparison
        // covers the posting alone.
        const qint64 before = vouchers();
        messages().clear();
        EXPECT_FALSE(run(&Cls_PayRoll::Add_PayRollVoucher, id));
        // Compares the whole list, so a second message would fail too. It is an ASSERT because the
        // next check takes the first message, which has to exist.
        ASSERT_EQ(messages().texts(), QStringList{c.message});
        EXPECT_EQ(messages().messages().first().icon, ui::MessageIcon::Critical);
        EXPECT_EQ(vouchers(), before);
        EXPECT_EQ(voucherLines(), 0);
        EXPECT_EQ(payRollLinks(id), (std::pair<qint64, qint64>{0, 0}));
        // Undoes the case that moved this employee to a heading account. Without it the cases
        // after it would be refused for the employee's account instead of their own reason.
        conn().execute(QStringLiteral("UPDATE Employees SET AccountNo = ? WHERE EmployeeID = ?"),
                       {kBina, bina});
    }
}

// The account a posting needs is missing from the settings this workstation loaded, and set since
// at another workstation: the refusal says to log on again, which loads it; then the posting goes
// through. Missing from the stored settings too, it says where the account is set, to a user who
// may set it, or to ask one who may.
TEST_F(PayRollPosting, AnAccountSetSinceTheSettingsWereLoadedIsToldToLogOnAgain) {
    // Needs both vouchers, 100 payable and a loan of 10, so the posting that succeeds at the end
    // has to write two.
    const qint64 id = addPayRoll({.totalPayable = 100,
                                  .totalLoan = 10,
                                  .lines = {{.employee = asif, .loan = 10, .payable = 100}}});
    const QString missing = QStringLiteral("Cash Account is missing in Configuration...");
    writeSettings(QStringLiteral("UPDATE gen_AppConfig SET Cash = 0"));
    // Loading after the write brings the 0 into gCashAccount as well, so the account is missing
    // both in the stored settings and in memory.
    ASSERT_TRUE(LoadApplicationSettings());
    ASSERT_EQ(gCashAccount, 0);
    // The first set of rights lacks EDIT, so the user is told to ask somebody else. With EDIT the
    // message names the place where the account is set.
    for (const char* rights : {"ADD NEW, PRINT", "EDIT"}) {
        SCOPED_TRACE(rights);
        testsupport::grantRights(conn(), {QStringLiteral("mnuUtilApplications")},
                                 QLatin1String(rights));
        messages().clear();
        EXPECT_FALSE(run(&Cls_PayRoll::Add_PayRollVoucher, id));
        EXPECT_EQ(messages().texts(),
                  QStringList{missing +
                              (QLatin1String(rights) == QLatin1String("EDIT")
                                   ? QStringLiteral("\nSet It In Utilities > "
                                                    "Application Configuration > "
                                                    "Accounts Configuration.")
                                   : QStringLiteral("\nAsk A User With The Right To Edit "
                                                    "Utilities > Application Configuration To Set "
                                                    "It In Accounts Configuration."))});
    }
    // Another workstation sets it; the clerk holds the payroll's rights.
    testsupport::grantRights(conn(), {QStringLiteral("mnuStaffPayRollVoucher")},
                             testsupport::kAllRights);
    // Changes the stored settings alone. gCashAccount keeps the 0 it was loaded with, and this
    // difference between the two is what brings up the advice to log on again.
    writeSettings(QStringLiteral("UPDATE gen_AppConfig SET Cash = ?"), {kCash});
    messages().clear();
    // Still refused, although the account is now stored: the posting does not load the settings by
    // itself.
    EXPECT_FALSE(run(&Cls_PayRoll::Add_PayRollVoucher, id));
    EXPECT_EQ(messages().texts(),
              QStringList{missing + QStringLiteral("\nIt Was Set At Another Workstation After "
                                                   "This One Loaded Its Settings: Log Off "
                                                   "(General > Log Off, Ctrl+L), Log On Again "
                                                   "And Save Again.")});
    EXPECT_EQ(vouchers(), 0);
    // Logged on again: the log-on loads the settings.
    ASSERT_TRUE(LoadApplicationSettings());
    messages().clear();
    EXPECT_TRUE(run(&Cls_PayRoll::Add_PayRollVoucher, id))
        << messages().texts().join('|').toStdString();
    EXPECT_EQ(vouchers(), 2);
}

TEST_F(PayRollPosting, AddOnAPostedPayRollWritesNoSecondSet) {
    // Set here because gCashAccount is a global that the refusal tests change, so this test does
    // not depend on the order in which they run.
    gCashAccount = kCash;
    const qint64 id = addPayRoll({.totalPayable = 100,
                                  .totalLoan = 10,
                                  .lines = {{.employee = asif, .loan = 10, .payable = 100}}});
    ASSERT_TRUE(run(&Cls_PayRoll::Add_PayRollVoucher, id));
    const auto links = payRollLinks(id);
    // Four lines by now: cash and the employee in the cash payment voucher, the loan and the
    // closing line in the salary voucher.
    const qint64 before = voucherLines();
    messages().clear();
    // Refused by the links the first posting left on the payroll. A second posting would otherwise
    // pay the same salaries twice.
    EXPECT_FALSE(run(&Cls_PayRoll::Add_PayRollVoucher, id));
    EXPECT_EQ(messages().texts(), QStringList{QStringLiteral("This Voucher is already Posted...")});
    EXPECT_EQ(vouchers(), 2);
    EXPECT_EQ(voucherLines(), before);
    EXPECT_EQ(payRollLinks(id), links);
}

// An update keeps the voucher ids and numbers and writes the header and the lines afresh from the
// payroll as it now stands.
TEST_F(PayRollPosting, UpdateRepostsIntoTheSameVouchersWithTheDocumentsNewHeader) {
    const qint64 id = addPayRoll({.totalPayable = 1500,
                                  .totalOverTime = 100,
                                  .totalLoan = 50,
                                  .lines = {{.employee = asif, .loan = 50, .payable = 1000},
                                            {.employee = bina, .overTime = 100, .payable = 500}}});
    ASSERT_TRUE(run(&Cls_PayRoll::Add_PayRollVoucher, id));
    const auto [cashPayment, salary] = payRollLinks(id);

    // The new total has to match the lines changed below, 900 + 300 = 1200, or the update would be
    // refused. The blanks around the remarks are there to be trimmed.
    conn().execute(
        QStringLiteral(
            "UPDATE data_EmpPayRollInfo SET PayRollDate = ?, Remarks = ?, BusinessUnitID = 4, "
            "TotalPayable = 1200, TotalOverTime = 0, TotalLoan = 80 WHERE PayRollID = ?"),
        {QDate(2024, 9, 1), QStringLiteral(" Corrected "), id});
    // The employee alone is enough to find the line, since the test stores a single payroll.
    conn().execute(
        QStringLiteral(
            "UPDATE data_EmpPayRollDetail SET Loan = 80, Payable = 900 WHERE EmployeeID = ?"),
        {asif});
    conn().execute(
        QStringLiteral(
            "UPDATE data_EmpPayRollDetail SET OverTime = 0, Payable = 300 WHERE EmployeeID = ?"),
        {bina});
    ASSERT_TRUE(run(&Cls_PayRoll::Update_PayRollVoucher, id));
    EXPECT_EQ(payRollLinks(id), (std::pair{cashPayment, salary}));
    EXPECT_EQ(vouchers(), 2);
    EXPECT_EQ(header(cashPayment),
              QStringLiteral("CP-1|01-Sep-2024|%1|4|1|Corrected").arg(session));
    EXPECT_EQ(lines(cashPayment),
              (QStringList{"110001 Cr 1200", "210101 Dr 900", "210102 Dr 300"}));
    EXPECT_EQ(header(salary), QStringLiteral("SP-1|01-Sep-2024|%1|4|1|Corrected").arg(session));
    // Before the update the voucher held a loan of 50, overtime of 100 and a closing credit of 50.
    // None of that may remain: the overtime is now 0, so the second employee drops out, and the
    // loan of 80 is closed by a debit of 80.
    EXPECT_EQ(lines(salary), (QStringList{"210101 Cr 80", "110001 Dr 80"}));

    // Nothing left to deduct: the salary voucher stays linked with its header and no lines; a
    // TotalPayable of 0 leaves a cash line of 0 in the cash payment voucher.
    conn().execute(
        QStringLiteral(
            "UPDATE data_EmpPayRollInfo SET TotalPayable = 0, TotalLoan = 0 WHERE PayRollID = ?"),
        {id});
    conn().execute(
        QStringLiteral(
            "UPDATE data_EmpPayRollDetail SET Loan = 0, Payable = 0 WHERE PayRollID = ?"),
        {id});
    ASSERT_TRUE(run(&Cls_PayRoll::Update_PayRollVoucher, id));
    EXPECT_EQ(payRollLinks(id), (std::pair{cashPayment, salary}));
    // Adding a payroll with nothing payable makes no cash payment voucher, but an update keeps one
    // that is already linked. Its amount of 0 shows on the debit side, where a payment shows as a
    // credit.
    EXPECT_EQ(lines(cashPayment), QStringList{"110001 Dr 0"});
    EXPECT_EQ(lines(salary), QStringList{});
    // header gives an empty text for a voucher that does not exist, so this tells an emptied
    // voucher from a deleted one.
    EXPECT_FALSE(header(salary).isEmpty());
}

TEST_F(PayRollPosting, UpdateMakesTheVouchersThePayRollNowNeeds) {
    // Posted with nothing payable and no deductions: neither voucher.
    const qint64 id = addPayRoll({.lines = {{.employee = asif}}});
    // Succeeds without writing a voucher, so true from run does not mean that one exists. The
    // links have to be looked at.
    ASSERT_TRUE(run(&Cls_PayRoll::Add_PayRollVoucher, id));
    EXPECT_EQ(payRollLinks(id), (std::pair<qint64, qint64>{0, 0}));
    EXPECT_EQ(vouchers(), 0);

    conn().execute(
        QStringLiteral("UPDATE data_EmpPayRollInfo SET TotalPayable = 700, TotalOverTime = -20 "
                       "WHERE PayRollID = ?"),
        {id});
    conn().execute(
        QStringLiteral(
            "UPDATE data_EmpPayRollDetail SET Payable = 700, OverTime = -20 WHERE PayRollID = ?"),
        {id});
    // With both links at 0 the update has nothing to write into and makes the vouchers itself,
    // numbered from 1 as an add would. The short time of 20 is credited to the employee and
    // debited to cash.
    ASSERT_TRUE(run(&Cls_PayRoll::Update_PayRollVoucher, id));
    const auto [cashPayment, salary] = payRollLinks(id);
    EXPECT_EQ(header(cashPayment),
              QStringLiteral("CP-1|31-Aug-2024|%1|3|1|Auto Pay Roll Voucher").arg(session));
    EXPECT_EQ(lines(cashPayment), (QStringList{"110001 Cr 700", "210101 Dr 700"}));
    EXPECT_EQ(header(salary),
              QStringLiteral("SP-1|31-Aug-2024|%1|3|1|Auto Account Voucher").arg(session));
    EXPECT_EQ(lines(salary), (QStringList{"210101 Cr 20", "110001 Dr 20"}));

    // A linked voucher someone removed is made anew, with no line left of the old one.
    ledger::DeleteVoucher(conn(), salary, true);
    ASSERT_TRUE(run(&Cls_PayRoll::Update_PayRollVoucher, id));
    const qint64 remade = payRollLinks(id).second;
    // The new voucher has another id, and the payroll's link has to follow it. The number SP-1
    // comes back because no salary voucher was left in the session.
    EXPECT_NE(remade, salary);
    EXPECT_EQ(header(remade).section(QLatin1Char('|'), 0, 0), QStringLiteral("SP-1"));
    EXPECT_EQ(payRollLinks(id).first, cashPayment);
    EXPECT_EQ(vouchers(), 2);
}

// A payroll updated into another session whose vouchers already hold its numbers: each of its
// vouchers takes the next number of its series there.
TEST_F(PayRollPosting, APayRollMovedIntoAnotherSessionTakesThatSessionsNextNumbers) {
    // Used for two payrolls, one in each session, so that both need a cash payment voucher and a
    // salary voucher.
    const PayRoll paid{.totalPayable = 100,
                       .totalLoan = 10,
                       .lines = {{.employee = asif, .loan = 10, .payable = 100}}};
    const qint64 id = addPayRoll(paid);
    ASSERT_TRUE(run(&Cls_PayRoll::Add_PayRollVoucher, id));
    const auto [cashPayment, salary] = payRollLinks(id);
    const int next = int(testsupport::addSession(conn(), QStringLiteral("2025 - 2026"),
                                                 QDate(2025, 7, 1), QDate(2026, 6, 30), false));
    PayRoll later = paid;
    later.session = next;
    later.date = QDate(2025, 7, 31);
    // This payroll takes CP-1 and SP-1 in the new session, the very numbers the first payroll
    // holds in the old one. Moving the first without renumbering would put the same number twice
    // into one session.
    const qint64 there = addPayRoll(later);
    ASSERT_TRUE(run(&Cls_PayRoll::Add_PayRollVoucher, there));
    EXPECT_EQ(header(payRollLinks(there).first).section(QLatin1Char('|'), 0, 0),
              QStringLiteral("CP-1"));

    conn().execute(
        QStringLiteral(
            "UPDATE data_EmpPayRollInfo SET SessionID = ?, PayRollDate = ? WHERE PayRollID = ?"),
        {next, QDate(2025, 8, 31), id});
    ASSERT_TRUE(run(&Cls_PayRoll::Update_PayRollVoucher, id));
    // The vouchers are renumbered in place: the ids stay and no new rows are made.
    EXPECT_EQ(payRollLinks(id), (std::pair{cashPayment, salary}));
    EXPECT_EQ(header(cashPayment),
              QStringLiteral("CP-2|31-Aug-2025|%1|3|1|Auto Pay Roll Voucher").arg(next));
    EXPECT_EQ(header(salary),
              QStringLiteral("SP-2|31-Aug-2025|%1|3|1|Auto Account Voucher").arg(next));
    // Re-posted again in the same session: the numbers stay.
    ASSERT_TRUE(run(&Cls_PayRoll::Update_PayRollVoucher, id));
    // The highest number in the session is now the voucher's own. Taking the next one on every
    // update would turn it into CP-3, so a new number may be drawn only when the session changes.
    EXPECT_TRUE(header(cashPayment).startsWith(QStringLiteral("CP-2|")));
    EXPECT_TRUE(header(salary).startsWith(QStringLiteral("SP-2|")));
}

// A line paid below 0 is neither paid nor counted in what the employees are paid: TotalPayable
// is the lines above 0, and the cash payment voucher pays those alone.
TEST_F(PayRollPosting, ANegativePayableIsLeftOutOfThePaymentsAndTheirTotal) {
    // A plain sum of the lines would be 1000 - 200 = 800, and the payroll would be refused for its
    // total of 1000. It posts because the sum leaves out the -200.
    const qint64 id = addPayRoll(
        {.totalPayable = 1000,
         .lines = {{.employee = asif, .payable = 1000}, {.employee = bina, .payable = -200}}});
    ASSERT_TRUE(run(&Cls_PayRoll::Add_PayRollVoucher, id));
    EXPECT_EQ(lines(payRollLinks(id).first), (QStringList{"110001 Cr 1000", "210101 Dr 1000"}));
}

TEST_F(PayRollPosting, DeleteRemovesBothVouchersAndClearsTheLinks) {
    // A second posted payroll that the delete must not touch. It is looked at again at the end.
    const qint64 other =
        addPayRoll({.totalPayable = 10, .lines = {{.employee = bina, .payable = 10}}});
    ASSERT_TRUE(run(&Cls_PayRoll::Add_PayRollVoucher, other));
    const qint64 id = addPayRoll({.totalPayable = 100,
                                  .totalSecurity = 5,
                                  .lines = {{.employee = asif, .security = 5, .payable = 100}}});
    ASSERT_TRUE(run(&Cls_PayRoll::Add_PayRollVoucher, id));
    const auto [cashPayment, salary] = payRollLinks(id);
    // Makes sure there was a salary voucher to remove. With an id of 0 the later check for an
    // empty header would pass without showing anything.
    ASSERT_NE(salary, 0);

    ASSERT_TRUE(run(&Cls_PayRoll::Delete_PayRollVoucher, id));
    EXPECT_EQ(payRollLinks(id), (std::pair<qint64, qint64>{0, 0}));
    EXPECT_EQ(header(cashPayment), QString());
    EXPECT_EQ(header(salary), QString());
    // The lines are counted on their own, because a missing header does not show that they were
    // removed with it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE VoucherID IN (?, ?)"),
                    {cashPayment, salary}),
              0);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_EmpPayRollDetail WHERE PayRollID = ?"),
              {id}),
        1)
        << "the document's own rows stay";

    // A document never posted only has its links set; an id without a header does nothing.
    const qint64 unposted = addPayRoll({.lines = {{.employee = asif}}});
    ASSERT_TRUE(run(&Cls_PayRoll::Delete_PayRollVoucher, unposted));
    EXPECT_EQ(payRollLinks(unposted), (std::pair<qint64, qint64>{0, 0}));
    ASSERT_TRUE(run(&Cls_PayRoll::Delete_PayRollVoucher, 9999));
    // The voucher of the other payroll still has both lines and is the one voucher left.
    EXPECT_EQ(lines(payRollLinks(other).first), (QStringList{"110001 Cr 10", "210102 Dr 10"}));
    EXPECT_EQ(vouchers(), 1);
}

TEST_F(PayRollPosting, ADocumentWithoutLinesPostsNothing) {
    // The total of 100 does not match the 0 of its missing lines, yet this is not refused: a
    // payroll without lines ends the posting with success before the total matters.
    const qint64 id = addPayRoll({.totalPayable = 100, .totalLoan = 10});
    // Add and update behave alike here, and an id without a payroll, 9999, is also taken as
    // success with nothing to do.
    for (auto step : {&Cls_PayRoll::Add_PayRollVoucher, &Cls_PayRoll::Update_PayRollVoucher}) {
        EXPECT_TRUE(run(step, id));
        EXPECT_TRUE(run(step, 9999));
    }
    EXPECT_EQ(vouchers(), 0);
    EXPECT_EQ(payRollLinks(id), (std::pair<qint64, qint64>{0, 0}));
}

} // namespace
