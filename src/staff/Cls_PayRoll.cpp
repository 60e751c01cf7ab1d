#include "staff/Cls_PayRoll.h"

#include "frame/DocumentPosting.h"
#include "frame/Settings.h"
#include "ledger/Lookups.h"
#include "ledger/Posting.h"
#include "ledger/SystemVouchers.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "staff/mod_PayRoll.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cmath>
#include <optional>

namespace {

const QString kStaffCashMissing =
    ConfiguredAccountMissing(QStringLiteral("Cash Account is missing in Configuration..."));
const QString kStaffEmployeeMissing =
    QStringLiteral("Employee Account is missing in Employees Information...");
const QString kStaffAlreadyPosted = QStringLiteral("This Voucher is already Posted...");
const QString kStaffAmountMissing = QStringLiteral("Voucher Amount is missing...");
const QString kStaffPayableUnequal =
    QStringLiteral("Total Payable is not equal to the Employees Payable...");
const QString kStaffNegativeLine = QStringLiteral("Employee Amount can not be less than Zero...");
const QString kStaffUnknownType = QStringLiteral("Voucher Type must be ADVANCE, LOAN or REFUND...");

const QString kPayRollPaid = QStringLiteral("Employee Salary Paid");

qint64 staffCashAccount() {
    return static_cast<qint64>(std::llround(gCashAccount));
}

qint64 staffWholeOrZero(const db::RecordSet& rs, const QString& field) {
    return rs.isNull(field) ? 0 : rs.integer(field);
}

// An amount the posting needs; a NULL marks the document as incomplete.
double staffAmount(const db::RecordSet& rs, const QString& field, bool& missing) {
    if (rs.isNull(field)) {
        missing = true;
        return 0;
    }
    return rs.number(field);
}

// What both kinds of documents give their vouchers' headers.
struct StaffDocument {
    QDate date;
    QVariant sessionId;
    QVariant businessUnitId;
    QVariant remarks; // NULL when the document has none
    qint64 accountVoucherId = 0;
    bool amountMissing = false;

    int session() const { return sessionId.toInt(); }
    ledger::SystemVoucher header(const QString& withoutRemarks) const {
        return {date, sessionId, businessUnitId,
                remarks.isNull() ? withoutRemarks : remarks.toString().trimmed()};
    }
    // Why the document cannot post as it stands; empty when it can.
    QString incomplete() const {
        if (!date.isValid())
            return QStringLiteral("Voucher Date is missing...");
        if (sessionId.isNull())
            return QStringLiteral("Voucher Session is missing...");
        if (businessUnitId.isNull())
            return QStringLiteral("Voucher Business Unit is missing...");
        if (amountMissing)
            return kStaffAmountMissing;
        return {};
    }
};

// The header columns both documents share, read from the first row of their header query.
StaffDocument readStaffDocument(const db::RecordSet& rs, const QString& dateField) {
    StaffDocument d;
    d.date = rs.date(dateField);
    if (!rs.isNull(QStringLiteral("SessionID")))
        d.sessionId = rs.integer(QStringLiteral("SessionID"));
    if (!rs.isNull(QStringLiteral("BusinessUnitID")))
        d.businessUnitId = rs.integer(QStringLiteral("BusinessUnitID"));
    if (!rs.isNull(QStringLiteral("Remarks")))
        d.remarks = rs.text(QStringLiteral("Remarks"));
    d.accountVoucherId = staffWholeOrZero(rs, QStringLiteral("AccountVoucherID"));
    return d;
}

// An employee's account that gets a line: an existing Detail account, else the refusal.
QString employeeAccountRefusal(db::Connection& c, qint64 account) {
    return ledger::IsDetailAccount(c, account) ? QString() : kStaffEmployeeMissing;
}

// The close of every posting: the ledger's check of each voucher written or rewritten.
void checkStaffVouchers(db::Connection& c, const QList<qint64>& vouchers) {
    QList<qint64> written;
    for (qint64 id : vouchers)
        if (id != 0)
            written << id;
    ledger::CheckPostedVouchers(c, written);
}

// ---------------------------------------------------------------- payroll

struct PayRollLine {
    qint64 account = 0; // the employee's, 0 for none (or no employee)
    double loan = 0;
    double security = 0;
    double overTime = 0; // below 0: short time
    double payable = 0;
};

struct PayRollToPost {
    StaffDocument doc;
    qint64 cashVoucherId = 0; // the salary voucher's link; NULL and 0 both none
    double totalPayable = 0;
    double totalOverTime = 0;
    double totalSecurity = 0;
    double totalLoan = 0;
    QList<PayRollLine> lines{};

    bool needsSalaryVoucher() const {
        return totalLoan > 0 || totalSecurity > 0 || totalOverTime != 0;
    }
};

// The payroll with its lines in their order, each line with its employee's account; none when
// the document has no header or no lines.
std::optional<PayRollToPost> readPayRoll(db::Connection& c, qint64 payRollId) {
    // Locked first: another workstation's change of the document waits until this one ends.
    const db::RecordSet h = db::lockStoredRow(
        c, QStringLiteral("data_EmpPayRollInfo"), QStringLiteral("PayRollID"), payRollId,
        QStringLiteral("PayRollDate, SessionID, BusinessUnitID, Remarks, AccountVoucherID, "
                       "CashVoucherID, TotalPayable, TotalOverTime, TotalSecurity, TotalLoan"));
    if (h.isEmpty())
        return std::nullopt;
    PayRollToPost p{.doc = readStaffDocument(h, QStringLiteral("PayRollDate"))};
    bool& missing = p.doc.amountMissing;
    p.cashVoucherId = staffWholeOrZero(h, QStringLiteral("CashVoucherID"));
    p.totalPayable = staffAmount(h, QStringLiteral("TotalPayable"), missing);
    p.totalOverTime = staffAmount(h, QStringLiteral("TotalOverTime"), missing);
    p.totalSecurity = staffAmount(h, QStringLiteral("TotalSecurity"), missing);
    p.totalLoan = staffAmount(h, QStringLiteral("TotalLoan"), missing);
    db::RecordSet rs =
        c.query(QStringLiteral("SELECT e.AccountNo, d.Loan, d.Security, d.OverTime, d.Payable "
                               "FROM data_EmpPayRollDetail d LEFT OUTER JOIN Employees e ON "
                               "e.EmployeeID = d.EmployeeID "
                               "WHERE d.PayRollID = ? ORDER BY d.data_EmpPayRollDetailID"),
                {payRollId});
    if (rs.isEmpty())
        return std::nullopt;
    for (; !rs.eof(); rs.moveNext())
        p.lines << PayRollLine{staffWholeOrZero(rs, QStringLiteral("AccountNo")),
                               staffAmount(rs, QStringLiteral("Loan"), missing),
                               staffAmount(rs, QStringLiteral("Security"), missing),
                               staffAmount(rs, QStringLiteral("OverTime"), missing),
                               staffAmount(rs, QStringLiteral("Payable"), missing)};
    return p;
}

// Why the payroll cannot post its cash payment voucher (`cashPayment`) and its salary voucher
// (`salary`); empty when it can. The cash payment voucher balances only when TotalPayable is
// what the employees' lines are paid, so that is asked whichever vouchers are written: a payroll
// never posts part of its payments.
QString payRollRefusal(db::Connection& c, const PayRollToPost& p, bool cashPayment, bool salary) {
    if (const QString why = p.doc.incomplete(); !why.isEmpty())
        return why;
    double paid = 0;
    for (const PayRollLine& line : p.lines)
        if (line.payable > 0)
            paid += line.payable;
    if (db::roundHalfEven(paid, 4) != db::roundHalfEven(p.totalPayable, 4))
        return kStaffPayableUnequal;
    if ((cashPayment || salary) && !ledger::IsDetailAccount(c, staffCashAccount()))
        return kStaffCashMissing;
    for (const PayRollLine& line : p.lines) {
        const bool getsLine =
            (cashPayment && line.payable > 0) ||
            (salary && (line.loan > 0 || line.security > 0 || line.overTime != 0));
        if (getsLine)
            if (const QString why = employeeAccountRefusal(c, line.account); !why.isEmpty())
                return why;
    }
    return {};
}

// Signed amounts: above 0 a credit, otherwise a debit. No line names a patient.
QList<ledger::VoucherLine> cashPaymentLines(const PayRollToPost& p) {
    QList<ledger::VoucherLine> lines{{staffCashAccount(), p.totalPayable, kPayRollPaid, 0}};
    for (const PayRollLine& line : p.lines)
        if (line.payable > 0)
            lines << ledger::VoucherLine{line.account, -line.payable, kPayRollPaid, 0};
    return lines;
}

// Each employee's loan, security and overtime or short time, then the cash line that balances
// them (a debit of 0 when they net to nothing).
QList<ledger::VoucherLine> salaryLines(const PayRollToPost& p) {
    QList<ledger::VoucherLine> lines;
    double net = 0;
    for (const PayRollLine& line : p.lines) {
        if (line.loan > 0) {
            lines << ledger::VoucherLine{line.account, line.loan,
                                         QStringLiteral("Employee Loan Receipt"), 0};
            net += line.loan;
        }
        if (line.security > 0) {
            lines << ledger::VoucherLine{line.account, line.security,
                                         QStringLiteral("Employee Security Receipt"), 0};
            net += line.security;
        }
        if (line.overTime > 0)
            lines << ledger::VoucherLine{line.account, -line.overTime,
                                         QStringLiteral("Employee Over Time Payment"), 0};
        else if (line.overTime < 0)
            lines << ledger::VoucherLine{line.account, -line.overTime,
                                         QStringLiteral("Employee Short Time Receipt"), 0};
        net -= line.overTime;
    }
    lines << ledger::VoucherLine{staffCashAccount(), -net,
                                 QStringLiteral("Employee Salary Voucher"), 0};
    return lines;
}

const QString kCashPaymentRemarks = QStringLiteral("Auto Pay Roll Voucher");
const QString kSalaryRemarks = QStringLiteral("Auto Account Voucher");

// The series of the vouchers about to be made, held before any voucher is written.
void lockPayRollSeries(db::Connection& c, const PayRollToPost& p, bool makesCashPayment,
                       bool makesSalary) {
    QStringList prefixes;
    if (makesCashPayment)
        prefixes << QStringLiteral("CP-");
    if (makesSalary)
        prefixes << QStringLiteral("SP-");
    ledger::LockVoucherSeries(c, p.doc.session(), prefixes);
}

// The next number of each voucher's series in the payroll's session.
QString cashPaymentNo(db::Connection& c, const PayRollToPost& p) {
    return QStringLiteral("CP-") + QString::number(ledger::GetNextCPVNo(c, p.doc.session()));
}
QString salaryNo(db::Connection& c, const PayRollToPost& p) {
    return QStringLiteral("SP-") +
           QString::number(staff::GetNextSalaryVoucherNo(c, p.doc.session()));
}

qint64 makeCashPayment(db::Connection& c, const PayRollToPost& p) {
    const qint64 id =
        ledger::InsertSystemVoucher(c, cashPaymentNo(c, p), p.doc.header(kCashPaymentRemarks));
    ledger::AddVoucherDetails(c, id, cashPaymentLines(p));
    return id;
}

qint64 makeSalary(db::Connection& c, const PayRollToPost& p) {
    const qint64 id = ledger::InsertSystemVoucher(c, salaryNo(c, p), p.doc.header(kSalaryRemarks));
    ledger::AddVoucherDetails(c, id, salaryLines(p));
    return id;
}

void linkPayRoll(db::Connection& c, qint64 payRollId, qint64 cashPayment, qint64 salary) {
    ledger::LinkDocumentVouchers(c, QStringLiteral("data_EmpPayRollInfo"),
                                 QStringLiteral("PayRollID"), payRollId, cashPayment, salary);
    checkStaffVouchers(c, {cashPayment, salary});
}

// ---------------------------------------------------------------- advance, loan and refund

struct AdvanceLine {
    qint64 account = 0; // the employee's, 0 for none (or no employee)
    double amount = 0;
    QVariant remarks{}; // NULL when the line has none
};

struct AdvanceToPost {
    StaffDocument doc;
    QString kind; // Type as stored, "ADVANCE" for NULL
    QList<AdvanceLine> lines{};

    QString prefix() const { return staff::StaffVoucherPrefix(kind); }
};

std::optional<AdvanceToPost> readAdvance(db::Connection& c, qint64 advanceId) {
    const db::RecordSet h = db::lockStoredRow(
        c, QStringLiteral("data_EmpAdvanceInfo"), QStringLiteral("AdvanceID"), advanceId,
        QStringLiteral("AdvanceDate, SessionID, BusinessUnitID, Remarks, AccountVoucherID, Type"));
    if (h.isEmpty())
        return std::nullopt;
    AdvanceToPost a{.doc = readStaffDocument(h, QStringLiteral("AdvanceDate")),
                    .kind = h.isNull(QStringLiteral("Type")) ? QStringLiteral("ADVANCE")
                                                             : h.text(QStringLiteral("Type"))};
    db::RecordSet rs =
        c.query(QStringLiteral("SELECT e.AccountNo, d.Amount, d.Remarks "
                               "FROM data_EmpAdvanceDetail d LEFT OUTER JOIN Employees e ON "
                               "e.EmployeeID = d.EmployeeID "
                               "WHERE d.AdvanceID = ? ORDER BY d.data_EmpAdvanceDetailID"),
                {advanceId});
    if (rs.isEmpty())
        return std::nullopt;
    for (; !rs.eof(); rs.moveNext())
        a.lines << AdvanceLine{staffWholeOrZero(rs, QStringLiteral("AccountNo")),
                               staffAmount(rs, QStringLiteral("Amount"), a.doc.amountMissing),
                               rs.isNull(QStringLiteral("Remarks"))
                                   ? QVariant()
                                   : QVariant(rs.text(QStringLiteral("Remarks")))};
    return a;
}

// Why the document cannot post; empty when it can. A negative line would leave the cash line
// unequal to the employees' lines, so it is refused rather than left out.
QString advanceRefusal(db::Connection& c, const AdvanceToPost& a) {
    if (const QString why = a.doc.incomplete(); !why.isEmpty())
        return why;
    if (a.prefix().isEmpty())
        return kStaffUnknownType;
    for (const AdvanceLine& line : a.lines)
        if (line.amount < 0)
            return kStaffNegativeLine;
    if (!ledger::IsDetailAccount(c, staffCashAccount()))
        return kStaffCashMissing;
    for (const AdvanceLine& line : a.lines)
        if (line.amount > 0)
            if (const QString why = employeeAccountRefusal(c, line.account); !why.isEmpty())
                return why;
    return {};
}

// The employees' lines above 0 and the cash line of the total: an advance or a loan debits the
// employees and credits cash, a refund the other way.
QList<ledger::VoucherLine> advanceLines(const AdvanceToPost& a, const QString& voucherNo) {
    const double employeeSign = a.kind == QLatin1String("REFUND") ? 1.0 : -1.0;
    const QString autoRemarks = QStringLiteral(" Auto ") + voucherNo + QStringLiteral(" On ") +
                                a.doc.date.toString(QStringLiteral("dd-MMM-yyyy"));
    QList<ledger::VoucherLine> lines;
    double total = 0;
    for (const AdvanceLine& line : a.lines) {
        if (line.amount > 0)
            lines << ledger::VoucherLine{
                line.account, employeeSign * line.amount,
                line.remarks.isNull() ? autoRemarks : line.remarks.toString().trimmed(), 0};
        total += line.amount;
    }
    lines << ledger::VoucherLine{staffCashAccount(), -employeeSign * total,
                                 a.doc.remarks.isNull() ? QStringLiteral("Auto Account Voucher")
                                                        : a.doc.remarks.toString(),
                                 0};
    return lines;
}

const QString kAdvanceRemarks = QStringLiteral("Auto APV Voucher");

void linkAdvance(db::Connection& c, qint64 advanceId, qint64 voucherId) {
    c.execute(
        QStringLiteral("UPDATE data_EmpAdvanceInfo SET AccountVoucherID = ? WHERE AdvanceID = ?"),
        {db::nullIfZero(voucherId), advanceId});
    checkStaffVouchers(c, {voucherId});
}

// The kind's next number in the document's session.
QString advanceNo(db::Connection& c, const AdvanceToPost& a) {
    return a.prefix() + QString::number(staff::GetNextStaffVoucherNo(c, a.kind, a.doc.session()));
}

// A new voucher with the kind's next number; the document is checked already.
void postAdvanceAfresh(db::Connection& c, qint64 advanceId, const AdvanceToPost& a) {
    const QString voucherNo = advanceNo(c, a);
    const qint64 id = ledger::InsertSystemVoucher(c, voucherNo, a.doc.header(kAdvanceRemarks));
    ledger::AddVoucherDetails(c, id, advanceLines(a, voucherNo));
    linkAdvance(c, advanceId, id);
}

} // namespace

bool Cls_PayRoll::Delete_AdvancRefundLoanVoucher(db::Connection& c, qint64 advanceId) {
    const db::RecordSet link =
        db::lockStoredRow(c, QStringLiteral("data_EmpAdvanceInfo"), QStringLiteral("AdvanceID"),
                          advanceId, QStringLiteral("AccountVoucherID"));
    if (link.isEmpty())
        return true;
    if (const qint64 voucher = staffWholeOrZero(link, QStringLiteral("AccountVoucherID"));
        voucher != 0)
        ledger::DeleteVoucher(c, voucher, true);
    c.execute(QStringLiteral(
                  "UPDATE data_EmpAdvanceInfo SET AccountVoucherID = NULL WHERE AdvanceID = ?"),
              {advanceId});
    return true;
}

bool Cls_PayRoll::Add_AdvancRefundLoanVoucher(db::Connection& c, qint64 advanceId) {
    refusal_.clear();
    const std::optional<AdvanceToPost> a = readAdvance(c, advanceId);
    if (!a)
        return true;
    if (a->doc.accountVoucherId != 0)
        return refuse(kStaffAlreadyPosted);
    if (const QString why = advanceRefusal(c, *a); !why.isEmpty())
        return refuse(why);
    postAdvanceAfresh(c, advanceId, *a);
    return true;
}

bool Cls_PayRoll::Update_AdvancRefundLoanVoucher(db::Connection& c, qint64 advanceId) {
    refusal_.clear();
    const std::optional<AdvanceToPost> a = readAdvance(c, advanceId);
    if (!a)
        return true;
    if (const QString why = advanceRefusal(c, *a); !why.isEmpty())
        return refuse(why);
    const qint64 linked = a->doc.accountVoucherId;
    // A document moved into another session takes its voucher's number anew there.
    const QString renumbered = ledger::SystemVoucherInOtherSession(c, linked, a->doc.sessionId)
                                   ? advanceNo(c, *a)
                                   : QString();
    if (!ledger::ResetSystemVoucher(c, linked, a->doc.header(kAdvanceRemarks), renumbered)) {
        // Never posted, or its voucher is gone: posted afresh, lines left under the old id
        // removed so nothing posts twice.
        postAdvanceAfresh(c, advanceId, *a);
        if (linked != 0)
            ledger::DeleteVoucher(c, linked, false);
        return true;
    }
    const QString voucherNo =
        c.scalar(QStringLiteral("SELECT VoucherNo FROM Voucher WHERE VoucherID = ?"), {linked})
            .toString();
    ledger::AddVoucherDetails(c, linked, advanceLines(*a, voucherNo));
    linkAdvance(c, advanceId, linked);
    return true;
}

bool Cls_PayRoll::Delete_PayRollVoucher(db::Connection& c, qint64 payRollId) {
    db::lockStoredRow(c, QStringLiteral("data_EmpPayRollInfo"), QStringLiteral("PayRollID"),
                      payRollId, QStringLiteral("PayRollID"));
    ledger::RemoveDocumentVouchers(c, QStringLiteral("data_EmpPayRollInfo"),
                                   QStringLiteral("PayRollID"), payRollId);
    return true;
}

bool Cls_PayRoll::Add_PayRollVoucher(db::Connection& c, qint64 payRollId) {
    refusal_.clear();
    const std::optional<PayRollToPost> p = readPayRoll(c, payRollId);
    if (!p)
        return true;
    if (p->doc.accountVoucherId != 0 || p->cashVoucherId != 0)
        return refuse(kStaffAlreadyPosted);
    const bool cashPayment = p->totalPayable > 0;
    const bool salary = p->needsSalaryVoucher();
    if (const QString why = payRollRefusal(c, *p, cashPayment, salary); !why.isEmpty())
        return refuse(why);
    lockPayRollSeries(c, *p, cashPayment, salary);
    const qint64 cashVoucher = cashPayment ? makeCashPayment(c, *p) : 0;
    const qint64 salaryVoucher = salary ? makeSalary(c, *p) : 0;
    linkPayRoll(c, payRollId, cashVoucher, salaryVoucher);
    return true;
}

bool Cls_PayRoll::Update_PayRollVoucher(db::Connection& c, qint64 payRollId) {
    refusal_.clear();
    const std::optional<PayRollToPost> p = readPayRoll(c, payRollId);
    if (!p)
        return true;
    const qint64 linkedCash = p->doc.accountVoucherId;
    const qint64 linkedSalary = p->cashVoucherId;
    const bool cashLinked = ledger::SystemVoucherExists(c, linkedCash);
    const bool salaryLinked = ledger::SystemVoucherExists(c, linkedSalary);
    const bool cashPayment = cashLinked || p->totalPayable > 0;
    const bool salary = p->needsSalaryVoucher();
    if (const QString why = payRollRefusal(c, *p, cashPayment, salary); !why.isEmpty())
        return refuse(why);
    // A payroll moved into another session takes its vouchers' numbers anew there.
    const bool cashMoves =
        cashLinked && ledger::SystemVoucherInOtherSession(c, linkedCash, p->doc.sessionId);
    const bool salaryMoves =
        salaryLinked && ledger::SystemVoucherInOtherSession(c, linkedSalary, p->doc.sessionId);
    lockPayRollSeries(c, *p, (cashPayment && !cashLinked) || cashMoves,
                      (salary && !salaryLinked) || salaryMoves);
    // Lines left under a link whose voucher is gone go first, so nothing posts twice.
    for (const auto& [linked, exists] :
         {std::pair{linkedCash, cashLinked}, std::pair{linkedSalary, salaryLinked}})
        if (linked != 0 && !exists)
            ledger::DeleteVoucher(c, linked, false);

    qint64 cashVoucher = 0;
    if (cashLinked) {
        ledger::ResetSystemVoucher(c, linkedCash, p->doc.header(kCashPaymentRemarks),
                                   cashMoves ? cashPaymentNo(c, *p) : QString());
        ledger::AddVoucherDetails(c, linkedCash, cashPaymentLines(*p));
        cashVoucher = linkedCash;
    } else if (cashPayment) {
        cashVoucher = makeCashPayment(c, *p);
    }
    qint64 salaryVoucher = 0;
    if (salaryLinked) {
        ledger::ResetSystemVoucher(c, linkedSalary, p->doc.header(kSalaryRemarks),
                                   salaryMoves ? salaryNo(c, *p) : QString());
        if (salary)
            ledger::AddVoucherDetails(c, linkedSalary, salaryLines(*p));
        salaryVoucher = linkedSalary;
    } else if (salary) {
        salaryVoucher = makeSalary(c, *p);
    }
    linkPayRoll(c, payRollId, cashVoucher, salaryVoucher);
    return true;
}
