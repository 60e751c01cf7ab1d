// The posting of staff advance, loan and refund documents: one voucher per document numbered by
// its kind, its lines and remarks, re-posting into the same voucher, unposting, and the refusals
// that leave nothing written.
#include "StaffPostingFixture.h"

#include "staff/mod_PayRoll.h"

namespace {

using stafftest::StaffPosting;

class AdvancePosting : public StaffPosting {
protected:
    // Posts the document; its voucher's id.
    qint64 post(const Advance& a) {
        // The document is stored before the posting step runs, because the step is given only its
        // id and reads the rows itself.
        const qint64 id = addAdvance(a);
        // EXPECT rather than ASSERT: a fatal assertion can't be used in a function that returns a
        // value. After a refusal the link is still 0, so callers get 0 as the voucher's id.
        EXPECT_TRUE(run(&Cls_PayRoll::Add_AdvancRefundLoanVoucher, id));
        return advanceLink(id);
    }
    // The number is the first field of the header text, so a missing voucher gives an empty
    // string.
    QString number(qint64 voucherId) { return header(voucherId).section(QLatin1Char('|'), 0, 0); }
};

// The cases run one after another in one database, so serials carry over from case to case: the
// typed advance takes AP-1 and the one without a type takes AP-2 from the same series.
TEST_F(AdvancePosting, EachKindPostsItsEmployeesAgainstCash) {
    struct Case {
        const char* name;
        QVariant type;
        QVariant remarks;
        QString header;
        QStringList lines;
    };
    // The line of 0 is left out of the voucher, and its employee's missing account is then no
    // reason to refuse. The others add up to 1000.5 + 250 + 100 = 1350.5, the amount of the cash
    // line. Of the remarks, the first is trimmed, the missing one gets an automatic text, and the
    // one of blanks ends up empty.
    const QList<AdvanceLine> paid{
        {.employee = asif, .amount = 1000.5, .remarks = QStringLiteral("  first  ")},
        {.employee = bina, .amount = 250},
        {.employee = noAccount, .amount = 0},
        {.employee = chand, .amount = 100, .remarks = QStringLiteral("   ")}};
    // In each header %1 stands for the session, whose id is known only at run time. Missing
    // document remarks give two different defaults, one in the header and one on the cash line.
    const Case cases[] = {
        {"an advance without remarks",
         QStringLiteral("ADVANCE"),
         QVariant(),
         "AP-1|15-Aug-2024|%1|3|1|Auto APV Voucher",
         {"210101 Dr 1000.5|first", "210102 Dr 250| Auto AP-1 On 15-Aug-2024", "210103 Dr 100|",
          "110001 Cr 1350.5|Auto Account Voucher"}},
        {"a loan: its header trimmed, its cash line as stored",
         QStringLiteral("LOAN"),
         QStringLiteral(" Ali's loan "),
         "LP-1|15-Aug-2024|%1|3|1|Ali's loan",
         {"210101 Dr 1000.5|first", "210102 Dr 250| Auto LP-1 On 15-Aug-2024", "210103 Dr 100|",
          "110001 Cr 1350.5| Ali's loan "}},
        {"a refund the other way",
         QStringLiteral("REFUND"),
         QString(""),
         "AR-1|15-Aug-2024|%1|3|1|",
         {"210101 Cr 1000.5|first", "210102 Cr 250| Auto AR-1 On 15-Aug-2024", "210103 Cr 100|",
          "110001 Dr 1350.5|"}},
        {"no type posts as an advance",
         QVariant(),
         QVariant(),
         "AP-2|15-Aug-2024|%1|3|1|Auto APV Voucher",
         {"210101 Dr 1000.5|first", "210102 Dr 250| Auto AP-2 On 15-Aug-2024", "210103 Dr 100|",
          "110001 Cr 1350.5|Auto Account Voucher"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 voucher = post({.type = c.type, .remarks = c.remarks, .lines = paid});
        // Filling in %1 gives, for the first case, the number, date, session, unit 3, the
        // read-only mark 1 and the remarks.
        EXPECT_EQ(header(voucher), c.header.arg(session));
        // The order counts too: the employees come as the document lists them, and the cash line
        // is last.
        EXPECT_EQ(lines(voucher, true), c.lines);
    }

    // Lines of 0 only: the header and a cash line of 0.
    const qint64 nothing = post(
        {.type = QStringLiteral("LOAN"), .lines = {{.employee = asif}, {.employee = noAccount}}});
    // With a total of 0 the cash line is written as Dr, although a loan with an amount credits
    // cash.
    EXPECT_EQ(lines(nothing), QStringList{"110001 Dr 0"});
    // The empty loan still uses up a number: it follows the LP-1 of the loan above.
    EXPECT_EQ(number(nothing), QStringLiteral("LP-2"));
}

// The number comes from the kind and the session together, so documents of different kinds can be
// mixed without leaving gaps in any series.
TEST_F(AdvancePosting, EachKindCountsItsOwnSerialPerSession) {
    const QList<AdvanceLine> one{{.employee = asif, .amount = 10}};
    // An unused series starts at 1. Asking doesn't reserve the number: the refund posted below
    // still gets AR-1.
    EXPECT_EQ(staff::GetNextStaffVoucherNo(conn(), QStringLiteral("REFUND"), session), 1);
    QStringList numbers;
    for (const QVariant& type :
         {QVariant(QStringLiteral("LOAN")), QVariant(QStringLiteral("ADVANCE")),
          QVariant(QStringLiteral("LOAN")), QVariant(), QVariant(QStringLiteral("REFUND"))})
        numbers << number(post({.type = type, .lines = one}));
    // The second loan gets LP-2 despite the advance posted between the two, and the document
    // without a type continues the advances as AP-2.
    EXPECT_EQ(numbers, (QStringList{"LP-1", "AP-1", "LP-2", "AP-2", "AR-1"}));
    // LP-1 and LP-2 are taken, so 3 is next. An unknown kind gets 0, which is not a number any
    // series gives out.
    EXPECT_EQ(staff::GetNextStaffVoucherNo(conn(), QStringLiteral("LOAN"), session), 3);
    EXPECT_EQ(staff::GetNextStaffVoucherNo(conn(), QStringLiteral("BONUS"), session), 0);

    const int next = int(testsupport::addSession(conn(), QStringLiteral("2025 - 2026"),
                                                 QDate(2025, 7, 1), QDate(2026, 6, 30), false));
    // The first session already holds LP-1 and LP-2, yet this loan starts again at 1, because the
    // series follows the session stored with the document.
    EXPECT_EQ(number(post({.type = QStringLiteral("LOAN"),
                           .date = QDate(2025, 7, 2),
                           .session = next,
                           .lines = one})),
              QStringLiteral("LP-1"));
}

// Each case spoils one thing in a document that would otherwise post, so the message shows which
// check refused it.
TEST_F(AdvancePosting, RefusalsLeaveNothingWritten) {
    struct Case {
        const char* name;
        Advance advance;
        QString message;
        // Only the case of the unknown cash account overrides this; the others run with the
        // fixture's valid account.
        double cashAccount = kCash;
    };
    // Shared by two cases: an employee whose account is NULL and an employee id that has no row at
    // all.
    const QString employeeMissing =
        QStringLiteral("Employee Account is missing in Employees Information...");
    // In the first case 100 and -100 add up to 0, so it is the single line that must be refused,
    // not the total. Where a good line comes before the bad one, the refusal must also leave
    // nothing of the good line behind.
    const Case cases[] = {
        {"a negative line",
         {.lines = {{.employee = asif, .amount = 100}, {.employee = bina, .amount = -100}}},
         QStringLiteral("Employee Amount can not be less than Zero...")},
        {"an unknown type",
         {.type = QStringLiteral("BONUS"), .lines = {{.employee = asif, .amount = 100}}},
         QStringLiteral("Voucher Type must be ADVANCE, LOAN or REFUND...")},
        {"a line of an employee without an account",
         {.lines = {{.employee = asif, .amount = 100}, {.employee = noAccount, .amount = 5}}},
         employeeMissing},
        {"a line of an employee who is gone",
         {.lines = {{.employee = 9999, .amount = 5}}},
         employeeMissing},
        {"an unknown cash account",
         {.lines = {{.employee = asif, .amount = 100}}},
         ConfiguredAccountMissing(QStringLiteral("Cash Account is missing in Configuration...")),
         999999},
        {"no date",
         {.date = QVariant(), .lines = {{.employee = asif, .amount = 100}}},
         QStringLiteral("Voucher Date is missing...")},
        {"no session",
         {.session = -1, .lines = {{.employee = asif, .amount = 100}}},
         QStringLiteral("Voucher Session is missing...")},
        {"no business unit",
         {.unit = QVariant(), .lines = {{.employee = asif, .amount = 100}}},
         QStringLiteral("Voucher Business Unit is missing...")},
        {"a NULL amount",
         {.lines = {{.employee = asif, .amount = QVariant()}}},
         QStringLiteral("Voucher Amount is missing...")},
    };
    // Update posts a document that has no voucher yet, so it has to refuse the same documents with
    // the same messages as Add.
    for (auto step :
         {&Cls_PayRoll::Add_AdvancRefundLoanVoucher, &Cls_PayRoll::Update_AdvancRefundLoanVoucher})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Set again for each case, since the case with the unknown account would otherwise
            // spoil those after it.
            gCashAccount = c.cashAccount;
            const qint64 id = addAdvance(c.advance);
            // The whole list of messages is compared below, so those of the previous case have to
            // go first.
            messages().clear();
            EXPECT_FALSE(run(step, id));
            // Exactly one message is expected. ASSERT stops here on a mismatch, because first() on
            // the next line needs a list that isn't empty.
            ASSERT_EQ(messages().texts(), QStringList{c.message});
            EXPECT_EQ(messages().messages().first().icon, ui::MessageIcon::Critical);
            // Counted over the whole table, so a voucher left behind by an earlier case would show
            // here as well.
            EXPECT_EQ(vouchers(), 0);
            EXPECT_EQ(advanceLink(id), 0);
        }

    // Add on a posted document writes no second voucher.
    gCashAccount = kCash;
    const qint64 id = addAdvance({.lines = {{.employee = asif, .amount = 100}}});
    ASSERT_TRUE(run(&Cls_PayRoll::Add_AdvancRefundLoanVoucher, id));
    const qint64 voucher = advanceLink(id);
    messages().clear();
    // The second Add is refused because the document already has its link. The checks below make
    // sure that the refusal leaves the voucher, the link and the lines as they were.
    EXPECT_FALSE(run(&Cls_PayRoll::Add_AdvancRefundLoanVoucher, id));
    EXPECT_EQ(messages().texts(), QStringList{QStringLiteral("This Voucher is already Posted...")});
    EXPECT_EQ(vouchers(), 1);
    EXPECT_EQ(advanceLink(id), voucher);
    EXPECT_EQ(lines(voucher), (QStringList{"210101 Dr 100", "110001 Cr 100"}));
}

TEST_F(AdvancePosting, UpdateRepostsIntoTheSameVoucherWithTheNewDateAndRemarks) {
    const qint64 id = addAdvance(
        {.remarks = QStringLiteral("August"),
         .lines = {{.employee = asif, .amount = 100}, {.employee = bina, .amount = 50}}});
    ASSERT_TRUE(run(&Cls_PayRoll::Add_AdvancRefundLoanVoucher, id));
    const qint64 voucher = advanceLink(id);
    // This second document takes AP-2, so the first one keeping AP-1 after its update can't be
    // mistaken for being given the next free number.
    ASSERT_TRUE(run(&Cls_PayRoll::Add_AdvancRefundLoanVoucher,
                    addAdvance({.lines = {{.employee = chand, .amount = 5}}})));

    // The stored document is changed behind the posting's back; the voucher keeps its old contents
    // until Update reads the rows again.
    conn().execute(
        QStringLiteral(
            "UPDATE data_EmpAdvanceInfo SET AdvanceDate = ?, Remarks = ?, BusinessUnitID = 4 "
            "WHERE AdvanceID = ?"),
        {QDate(2024, 8, 20), QStringLiteral(" September "), id});
    // Bina's line goes from 50 to 75, so the cash line must go from 150 to 175.
    conn().execute(
        QStringLiteral(
            "UPDATE data_EmpAdvanceDetail SET Amount = 75 WHERE AdvanceID = ? AND EmployeeID = ?"),
        {id, bina});
    ASSERT_TRUE(run(&Cls_PayRoll::Update_AdvancRefundLoanVoucher, id));
    EXPECT_EQ(advanceLink(id), voucher);
    // The date, the unit and the remarks are the new ones, while the number is still the first.
    // The header trims the remarks; the cash line below keeps their blanks.
    EXPECT_EQ(header(voucher), QStringLiteral("AP-1|20-Aug-2024|%1|4|1|September").arg(session));
    // The automatic line remarks are made anew: they name the old number with the new date.
    EXPECT_EQ(lines(voucher, true),
              (QStringList{"210101 Dr 100| Auto AP-1 On 20-Aug-2024",
                           "210102 Dr 75| Auto AP-1 On 20-Aug-2024", "110001 Cr 175| September "}));
    // Two documents, two vouchers: the update added no third.
    EXPECT_EQ(vouchers(), 2);

    // A document never posted is posted afresh.
    const qint64 unposted =
        addAdvance({.type = QStringLiteral("REFUND"), .lines = {{.employee = asif, .amount = 40}}});
    ASSERT_TRUE(run(&Cls_PayRoll::Update_AdvancRefundLoanVoucher, unposted));
    // The first refund of the session, so it starts its own series, and its sides are the reverse
    // of an advance.
    EXPECT_EQ(number(advanceLink(unposted)), QStringLiteral("AR-1"));
    EXPECT_EQ(lines(advanceLink(unposted)), (QStringList{"210101 Cr 40", "110001 Dr 40"}));
}

// A document updated into another session whose vouchers already hold its number: the voucher
// takes the next number of its series there; while it stays, its number stays.
TEST_F(AdvancePosting, ADocumentMovedIntoAnotherSessionTakesThatSessionsNextNumber) {
    const QList<AdvanceLine> one{{.employee = asif, .amount = 10}};
    const qint64 id = addAdvance({.lines = one});
    ASSERT_TRUE(run(&Cls_PayRoll::Add_AdvancRefundLoanVoucher, id));
    const qint64 voucher = advanceLink(id);
    const int next = int(testsupport::addSession(conn(), QStringLiteral("2025 - 2026"),
                                                 QDate(2025, 7, 1), QDate(2026, 6, 30), false));
    // Takes AP-1 in the new session, so the voucher moved there below can't keep its number.
    EXPECT_EQ(number(post({.date = QDate(2025, 7, 2), .session = next, .lines = one})),
              QStringLiteral("AP-1"));

    conn().execute(
        QStringLiteral(
            "UPDATE data_EmpAdvanceInfo SET SessionID = ?, AdvanceDate = ? WHERE AdvanceID = ?"),
        {next, QDate(2025, 7, 3), id});
    ASSERT_TRUE(run(&Cls_PayRoll::Update_AdvancRefundLoanVoucher, id));
    EXPECT_EQ(advanceLink(id), voucher);
    // AP-1 is taken in the new session, so the voucher becomes AP-2 there, still under its old id.
    EXPECT_EQ(header(voucher),
              QStringLiteral("AP-2|03-Jul-2025|%1|3|1|Auto APV Voucher").arg(next));
    // The automatic remarks name the new number and date, so the lines must be written after the
    // number is settled.
    EXPECT_EQ(lines(voucher, true), (QStringList{"210101 Dr 10| Auto AP-2 On 03-Jul-2025",
                                                 "110001 Cr 10|Auto Account Voucher"}));
    // Updating again within the same session must not count the voucher as a stranger holding AP-2
    // and move it on to AP-3.
    ASSERT_TRUE(run(&Cls_PayRoll::Update_AdvancRefundLoanVoucher, id));
    EXPECT_EQ(number(voucher), QStringLiteral("AP-2"));
    EXPECT_EQ(staff::GetNextStaffVoucherNo(conn(), QStringLiteral("ADVANCE"), session), 1)
        << "the old session's series no longer holds it";
}

TEST_F(AdvancePosting, DeleteRemovesTheVoucherAndClearsTheLink) {
    // A second voucher that has to survive every deletion below.
    const qint64 kept = post({.lines = {{.employee = bina, .amount = 5}}});
    const qint64 id = addAdvance({.lines = {{.employee = asif, .amount = 100}}});
    ASSERT_TRUE(run(&Cls_PayRoll::Add_AdvancRefundLoanVoucher, id));
    const qint64 voucher = advanceLink(id);

    ASSERT_TRUE(run(&Cls_PayRoll::Delete_AdvancRefundLoanVoucher, id));
    // advanceLink gives 0 for a NULL link, so this holds for either way of clearing it.
    EXPECT_EQ(advanceLink(id), 0);
    EXPECT_EQ(header(voucher), QString());
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE VoucherID = ?"), {voucher}),
        0);
    // Only the posting is undone: the document keeps its own line and could be posted again.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_EmpAdvanceDetail WHERE AdvanceID = ?"),
              {id}),
        1);

    // Never posted: only the link is set; no header: nothing. Neither touches another voucher.
    const qint64 unposted = addAdvance({.lines = {{.employee = asif, .amount = 100}}});
    ASSERT_TRUE(run(&Cls_PayRoll::Delete_AdvancRefundLoanVoucher, unposted));
    EXPECT_EQ(advanceLink(unposted), 0);
    // An id without a document counts as success, not as a refusal.
    ASSERT_TRUE(run(&Cls_PayRoll::Delete_AdvancRefundLoanVoucher, 9999));
    EXPECT_EQ(lines(kept), (QStringList{"210102 Dr 5", "110001 Cr 5"}));
    EXPECT_EQ(vouchers(), 1);
}

TEST_F(AdvancePosting, ADocumentWithoutLinesPostsNothing) {
    const qint64 posted = post({.lines = {{.employee = asif, .amount = 100}}});
    const qint64 id = addAdvance({});
    // Nothing to post is not an error: both steps return true for a document without lines and for
    // an id that doesn't exist.
    for (auto step : {&Cls_PayRoll::Add_AdvancRefundLoanVoucher,
                      &Cls_PayRoll::Update_AdvancRefundLoanVoucher}) {
        EXPECT_TRUE(run(step, id));
        EXPECT_TRUE(run(step, 9999));
    }
    EXPECT_EQ(advanceLink(id), 0);
    // The one voucher is the document posted at the start.
    EXPECT_EQ(vouchers(), 1);
    // Its lines gone, a posted document re-posts nothing and keeps its voucher as it was.
    const qint64 postedId =
        conn()
            .scalar(QStringLiteral(
                        "SELECT AdvanceID FROM data_EmpAdvanceInfo WHERE AccountVoucherID = ?"),
                    {posted})
            .toLongLong();
    conn().execute(QStringLiteral("DELETE FROM data_EmpAdvanceDetail WHERE AdvanceID = ?"),
                   {postedId});
    // Update returns before it touches the old voucher, so here it doesn't stand for a deletion:
    // the voucher keeps its 100 on both sides.
    EXPECT_TRUE(run(&Cls_PayRoll::Update_AdvancRefundLoanVoucher, postedId));
    EXPECT_EQ(lines(posted), (QStringList{"210101 Dr 100", "110001 Cr 100"}));
}

} // namespace
