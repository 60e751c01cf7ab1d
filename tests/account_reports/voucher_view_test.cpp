// The voucher line view the account books read: one row per voucher line with its header, the
// account's present title, the amount on its side and signed, and the line's own remarks.
#include "AccountBooksFixture.h"

#include "platform/db/RecordSet.h"

namespace {

class VoucherViewTest : public AccountBooksTest {};

TEST_F(VoucherViewTest, OneRowPerLineWithItsSideItsSignAndItsHeader) {
    // Two lines of one voucher on one account, a line of 0, and a line on the period's last day.
    const qint64 jv = voucher(
        QStringLiteral("JV-1"), QDate(2026, 2, 1), session2026, kWardUnit,
        {{kPettyCash, 80, "Float"}, {kPettyCash, -30, "Back"}, {kIncome, -50}, {kSalaries, 0}},
        true);
    voucher(QStringLiteral("CP-1"), QDate(2026, 2, 28), session2026, kMainUnit,
            {{kSalaries, 120}, {kPettyCash, -120}});

    const db::RecordSet rows =
        conn().query(QStringLiteral("SELECT VoucherNo, SessionID, BusinessUnitID, ReadOnly, "
                                    "AccountTitle, DrOrCr, Debit, Credit, "
                                    "Amount, Remarks FROM VW_Vouchers WHERE VoucherID = ? AND "
                                    "AccountNo = ? ORDER BY Debit DESC"),
                     {jv, kPettyCash});
    ASSERT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(rows.text(QStringLiteral("VoucherNo")), "JV-1");
    EXPECT_EQ(rows.integer(QStringLiteral("SessionID")), session2026);
    EXPECT_EQ(rows.integer(QStringLiteral("BusinessUnitID")), kWardUnit);
    EXPECT_EQ(rows.integer(QStringLiteral("ReadOnly")), 1);
    EXPECT_EQ(rows.text(QStringLiteral("AccountTitle")), "Petty Cash");
    EXPECT_EQ(rows.text(QStringLiteral("DrOrCr")), "Dr");
    EXPECT_EQ(rows.number(QStringLiteral("Debit")), 80);
    EXPECT_EQ(rows.number(QStringLiteral("Credit")), 0);
    EXPECT_EQ(rows.number(QStringLiteral("Amount")), 80);
    EXPECT_EQ(rows.text(QStringLiteral("Remarks")), "Float"); // the line's, not the header's
    db::RecordSet credit = rows;
    credit.moveNext();
    EXPECT_EQ(credit.number(QStringLiteral("Debit")), 0);
    EXPECT_EQ(credit.number(QStringLiteral("Credit")), 30);
    EXPECT_EQ(credit.number(QStringLiteral("Amount")), -30);

    // The line of 0 is a row, on neither side.
    const db::RecordSet zero = conn().query(
        QStringLiteral(
            "SELECT Debit, Credit, Amount FROM VW_Vouchers WHERE VoucherID = ? AND AccountNo = ?"),
        {jv, kSalaries});
    ASSERT_EQ(zero.recordCount(), 1);
    EXPECT_EQ(zero.number(QStringLiteral("Debit")), 0);
    EXPECT_EQ(zero.number(QStringLiteral("Credit")), 0);
    EXPECT_EQ(zero.number(QStringLiteral("Amount")), 0);
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM VW_Vouchers WHERE VoucherID = ? "
                                         "AND (Debit <> 0 OR Credit <> 0)"),
                          {jv})
                  .toInt(),
              3);

    // The sums are the lines' totals; the period's last day counts.
    const db::RecordSet sums =
        conn().query(QStringLiteral("SELECT SUM(Debit) AS D, SUM(Credit) AS C, SUM(Amount) AS A, "
                                    "COUNT(*) AS N FROM VW_Vouchers "
                                    "WHERE VoucherDate >= ? AND VoucherDate < ?"),
                     {QDate(2026, 2, 1), QDate(2026, 3, 1)});
    const db::RecordSet lines = conn().query(QStringLiteral(
        "SELECT SUM(CASE WHEN d.DrOrCr = 'Dr' THEN d.Amount ELSE 0 END) AS D, "
        "SUM(CASE WHEN d.DrOrCr = 'Cr' THEN d.Amount ELSE 0 END) AS C, COUNT(*) AS N "
        "FROM VoucherDetails d"));
    EXPECT_EQ(sums.number(QStringLiteral("D")), lines.number(QStringLiteral("D")));
    EXPECT_EQ(sums.number(QStringLiteral("C")), lines.number(QStringLiteral("C")));
    EXPECT_EQ(sums.number(QStringLiteral("D")), 200);
    EXPECT_EQ(sums.number(QStringLiteral("A")), 0);
    EXPECT_EQ(sums.integer(QStringLiteral("N")), lines.integer(QStringLiteral("N")));

    // An account renamed after posting shows its new title on its old rows.
    conn().execute(
        QStringLiteral("UPDATE Accounts SET AccountTitle = 'Cash Float' WHERE AccountNo = ?"),
        {kPettyCash});
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM VW_Vouchers WHERE AccountNo = ? "
                                         "AND AccountTitle = 'Cash Float'"),
                          {kPettyCash})
                  .toInt(),
              3);
}

} // namespace
