#pragma once

#include <QString>
#include <QtGlobal>

namespace db {
class Connection;
}

// The posting of the staff documents to the ledger. It keeps nothing but the last refusal: every
// call reads the document afresh by its key, and one instance serves any number of calls and
// documents.
//
// A staff advance, loan or refund document (data_EmpAdvanceInfo with its lines in
// data_EmpAdvanceDetail) posts as one read-only voucher linked from AccountVoucherID, numbered
// by its kind (Type, NULL read as "ADVANCE"): "AP-" advance, "LP-" loan, "AR-" refund and the
// kind's next serial (GetNextStaffVoucherNo). Each line above 0 debits the employee's account
// (credits it for a refund) with the line's remarks, or " Auto <number> On dd-MMM-yyyy" without;
// one last line on gCashAccount takes the total the other way, with the document's remarks as
// stored, or "Auto Account Voucher" without. The header's remarks are the document's trimmed, or
// "Auto APV Voucher".
//
// A payroll document (data_EmpPayRollInfo with one line per employee in data_EmpPayRollDetail)
// posts as two read-only vouchers:
//  - the cash payment voucher "CP-" + the next cash payment serial (AccountVoucherID), for a
//    TotalPayable above 0: gCashAccount credited with TotalPayable, each employee's account
//    debited with a Payable above 0, every line "Employee Salary Paid"; header remarks the
//    document's trimmed, or "Auto Pay Roll Voucher";
//  - the salary voucher "SP-" + the next salary serial (CashVoucherID), when TotalLoan or
//    TotalSecurity is above 0 or TotalOverTime is not 0: per employee a credit of the loan
//    ("Employee Loan Receipt") and of the security ("Employee Security Receipt") above 0, a debit
//    of overtime ("Employee Over Time Payment") or a credit of short time ("Employee Short Time
//    Receipt"), and one closing line on gCashAccount that balances it ("Employee Salary
//    Voucher"); header remarks the document's trimmed, or "Auto Account Voucher".
//
// Every voucher is dated on the document's day in its session and business unit and numbered
// in the document's session: a re-posting keeps a voucher's number while the document stays in
// its session, and takes the series' next number in the new one when it moved. Amounts go to the
// ledger as stored, to 4 decimals, never rounded.
//
// Each call runs inside the caller's transaction, which the caller commits when it returns true
// and rolls back when it returns false; it opens none. Before it writes anything a call refuses
// (false, with refusal() saying why): "Cash Account is missing in Configuration..." or "Employee
// Account is missing in Employees Information..." when gCashAccount or the account of an employee
// who gets a line is not an existing Detail account; "This Voucher is already Posted..." for an Add
// on a document that links vouchers; "Voucher Date is missing...", "Voucher Session is
// missing...", "Voucher Business Unit is missing..." and "Voucher Amount is missing..." for a
// NULL the posting needs; "Total Payable is not equal to the Employees Payable..." for a payroll
// whose cash payment voucher would not balance; "Employee Amount can not be less than Zero..." and
// "Voucher Type must be ADVANCE, LOAN or REFUND..." for an advance document. The vouchers are
// handed to the ledger whole (ledger::PostVouchers), which checks them before it writes them (a
// refusal there throws db::SaveRefused); a database error throws db::DbError. A document without a
// header or without lines posts nothing and is true.
class Cls_PayRoll {
public:
    // Deletes the advance document's voucher, header and lines, and sets AccountVoucherID to
    // NULL (also when it was not posted). True.
    bool Delete_AdvancRefundLoanVoucher(db::Connection& c, qint64 advanceId);
    // Posts an advance document that is not posted yet: its voucher with a new number, linked.
    bool Add_AdvancRefundLoanVoucher(db::Connection& c, qint64 advanceId);
    // Re-posts an advance document into its voucher: the id and (in the same session) the number
    // kept, the header's date, session, unit and remarks and the lines written again. Posted
    // afresh as Add does when it has no voucher (never posted, or its voucher is gone).
    bool Update_AdvancRefundLoanVoucher(db::Connection& c, qint64 advanceId);

    // Deletes both vouchers of the payroll document, headers and lines, and sets both links to
    // NULL (also when it was not posted). True.
    bool Delete_PayRollVoucher(db::Connection& c, qint64 payRollId);
    // Posts a payroll document that is not posted yet: the vouchers it needs, linked.
    bool Add_PayRollVoucher(db::Connection& c, qint64 payRollId);
    // Re-posts a payroll document into its linked vouchers: ids and (in the same session) numbers
    // kept, the headers' date, session, unit and remarks and the lines written again. A voucher it
    // needs and does not link (a cash payment voucher for a TotalPayable above 0, a salary
    // voucher) is made as Add makes it. A linked salary voucher that is no longer needed keeps its
    // header without lines, and its link.
    bool Update_PayRollVoucher(db::Connection& c, qint64 payRollId);

    // Why the last call returned false; empty when it returned true. The caller tells it once
    // its transaction is rolled back, never while it is open.
    const QString& refusal() const { return refusal_; }

private:
    bool refuse(const QString& why) {
        refusal_ = why;
        return false;
    }
    QString refusal_;
};
