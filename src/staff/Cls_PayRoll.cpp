#include "staff/Cls_PayRoll.h"

#include "frame/DocumentPosting.h"
#include "frame/Settings.h"
#include "ledger/Lookups.h"
#include "ledger/Posting.h"
#include "ledger/SystemVouchers.h"
#include "ledger/WholeVoucher.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/ui/DateText.h"
#include "staff/mod_PayRoll.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cmath>
#include <optional>

namespace {

// Said when it is met: what to do depends on the settings stored then and the user's rights.
QString staffCashMissing() {
    return ConfiguredAccountMissing(QStringLiteral("Cash Account is missing in Configuration..."));
}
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
        return staffCashMissing();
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

// The payroll's two vouchers handed to the ledger, each in the payroll's session's series,
// renumbered there when the payroll moved into another session: the cash payment voucher "CP-"
// (AccountVoucherID), `linkedCash` kept or, when the payroll pays, made; and the salary voucher
// "SP-" (CashVoucherID), `linkedSalary` kept (its lines only while the payroll has loans,
// securities or over time) or, when it has them, made. The payroll is checked already.
void postPayRoll(db::Connection& c, qint64 payRollId, const PayRollToPost& p, bool cashPayment,
                 bool salary, qint64 linkedCash, qint64 linkedSalary) {
    const ledger::DocumentVoucher cash{
        .link = QStringLiteral("AccountVoucherID"),
        .linkedId = linkedCash,
        .wanted = cashPayment,
        .series = QStringLiteral("CP-"),
        .numberingSession = p.doc.session(),
        .renumberedInOtherSession = true,
        .voucher = {p.doc.header(kCashPaymentRemarks), cashPaymentLines(p)}};
    const ledger::DocumentVoucher salaryVoucher{
        .link = QStringLiteral("CashVoucherID"),
        .linkedId = linkedSalary,
        .wanted = salary || ledger::SystemVoucherExists(c, linkedSalary),
        .series = QStringLiteral("SP-"),
        .numberingSession = p.doc.session(),
        .renumberedInOtherSession = true,
        .voucher = {p.doc.header(kSalaryRemarks), salaryLines(p)},
        .linesWhenKept = salary};
    ledger::PostVouchers(
        c, {{QStringLiteral("data_EmpPayRollInfo"), QStringLiteral("PayRollID"), payRollId},
            {cash, salaryVoucher}});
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
        return staffCashMissing();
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
    const QString autoRemarks =
        QStringLiteral(" Auto ") + voucherNo + QStringLiteral(" On ") + ui::formatDate(a.doc.date);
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

// The document's voucher handed to the ledger: `linked` kept (renumbered in the document's
// session when the document moved into another), or made with the kind's next number in the
// document's session when it is none or gone; its lines name its number. The document is
// checked already.
void postAdvance(db::Connection& c, qint64 advanceId, const AdvanceToPost& a, qint64 linked) {
    ledger::DocumentVoucher voucher{
        .link = QStringLiteral("AccountVoucherID"),
        .linkedId = linked,
        .series = a.prefix(),
        .numberingSession = a.doc.session(),
        .renumberedInOtherSession = true,
        .voucher = {a.doc.header(kAdvanceRemarks), {}},
        .linesNamingNumber = [&a](const QString& voucherNo) { return advanceLines(a, voucherNo); }};
    ledger::PostVouchers(
        c, {{QStringLiteral("data_EmpAdvanceInfo"), QStringLiteral("AdvanceID"), advanceId},
            {voucher}});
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
    postAdvance(c, advanceId, *a, 0);
    return true;
}

bool Cls_PayRoll::Update_AdvancRefundLoanVoucher(db::Connection& c, qint64 advanceId) {
    refusal_.clear();
    const std::optional<AdvanceToPost> a = readAdvance(c, advanceId);
    if (!a)
        return true;
    if (const QString why = advanceRefusal(c, *a); !why.isEmpty())
        return refuse(why);
    // Never posted, or its voucher gone: posted afresh, lines left under the old id removed so
    // nothing posts twice.
    postAdvance(c, advanceId, *a, a->doc.accountVoucherId);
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
    postPayRoll(c, payRollId, *p, cashPayment, salary, 0, 0);
    return true;
}

bool Cls_PayRoll::Update_PayRollVoucher(db::Connection& c, qint64 payRollId) {
    refusal_.clear();
    const std::optional<PayRollToPost> p = readPayRoll(c, payRollId);
    if (!p)
        return true;
    const qint64 linkedCash = p->doc.accountVoucherId;
    // A cash payment voucher that stands is kept, whatever the payroll now pays.
    const bool cashPayment = ledger::SystemVoucherExists(c, linkedCash) || p->totalPayable > 0;
    const bool salary = p->needsSalaryVoucher();
    if (const QString why = payRollRefusal(c, *p, cashPayment, salary); !why.isEmpty())
        return refuse(why);
    postPayRoll(c, payRollId, *p, cashPayment, salary, linkedCash, p->cashVoucherId);
    return true;
}
