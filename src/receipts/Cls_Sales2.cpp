#include "receipts/Cls_Sales2.h"

#include "frame/Settings.h"
#include "ledger/Lookups.h"
#include "ledger/Posting.h"
#include "ledger/SystemVouchers.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/ui/MessageBox.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <cmath>
#include <optional>

namespace {

// The receipt as its posting needs it, read afresh on every call.
struct ReceiptToPost {
    QString receiptVNo;
    QVariant date;        // the day, or NULL
    QVariant sessionId;   // the receipt's session, or NULL
    int numberingSession; // where its "CR-" serial is taken: its session, else the current one
    QVariant businessUnitId;
    qint64 businessUnitCash = 0;
    QString fullRemarks;
    QString shortRemarks;
    qint64 typeAccount = 0;
    qint64 doctorAccount = 0;
    double total = 0;    // rounded to 2 decimals, on both vouchers
    double drAmount = 0; // rounded to 2 decimals
    qint64 accountVoucherId = 0;
    qint64 cashVoucherId = 0;
};

qint64 receiptWholeOrZero(const db::RecordSet& rs, const QString& field) {
    return rs.isNull(field) ? 0 : rs.integer(field);
}

qint64 counterCashPartyAccount() { return static_cast<qint64>(std::llround(gMyCashPartyAccount)); }

std::optional<ReceiptToPost> readReceiptToPost(db::Connection& c, qint64 receiptId) {
    db::RecordSet rs = c.query(
        QStringLiteral(
            "SELECT r.ReceiptVNo, r.ReceiptDate, r.SessionID, r.BUID, r.PatientID, p.PatientName, "
            "d.AccountNo AS DoctorAccountNo, d.PartyTitle, t.ReceiptTypeTitle, t.ReceiptAccountNo, "
            "r.TotalAmount, r.DrAmount, r.AccountVoucherID, r.CashVoucherID "
            "FROM data_ReceiptsInfo r "
            "LEFT OUTER JOIN gen_PartiesInfo d ON d.PartyID = r.PartyID "
            "LEFT OUTER JOIN gen_ReceiptTypesInfo t ON t.ReceiptTypeID = r.ReceiptTypeID "
            "LEFT OUTER JOIN gen_PatientsInfo p ON p.PatientID = r.PatientID "
            "WHERE r.ReceiptID = ?"),
        {receiptId});
    if (rs.isEmpty())
        return std::nullopt;
    ReceiptToPost r;
    r.receiptVNo = rs.text(QStringLiteral("ReceiptVNo"));
    if (const QDate day = rs.date(QStringLiteral("ReceiptDate")); day.isValid())
        r.date = day;
    if (!rs.isNull(QStringLiteral("SessionID")))
        r.sessionId = rs.integer(QStringLiteral("SessionID"));
    r.numberingSession =
        static_cast<int>(r.sessionId.isNull() ? gCurrentSessionID : r.sessionId.toLongLong());
    const qint64 unit = receiptWholeOrZero(rs, QStringLiteral("BUID"));
    if (unit > 0)
        r.businessUnitId = unit;
    r.businessUnitCash = ledger::GetBusinessUnitCashAccount(
        c, unit, static_cast<qint64>(std::llround(gCashAccount)));

    if (rs.isNull(QStringLiteral("PatientName"))) {
        r.fullRemarks = r.shortRemarks = QStringLiteral("Auto Receipt Income Voucher");
    } else {
        const QString type = rs.text(QStringLiteral("ReceiptTypeTitle"));
        const QString patient = rs.text(QStringLiteral("PatientID")) + QStringLiteral(" - ") +
                                rs.text(QStringLiteral("PatientName"));
        r.fullRemarks = (type + QStringLiteral(", ") + rs.text(QStringLiteral("PartyTitle")).trimmed() +
                         QStringLiteral(", ") + patient)
                            .trimmed();
        r.shortRemarks = (type + QStringLiteral(", ") + patient).trimmed();
    }
    r.typeAccount = receiptWholeOrZero(rs, QStringLiteral("ReceiptAccountNo"));
    r.doctorAccount = receiptWholeOrZero(rs, QStringLiteral("DoctorAccountNo"));
    r.total = db::roundAmount(rs.number(QStringLiteral("TotalAmount")));
    r.drAmount = db::roundAmount(rs.number(QStringLiteral("DrAmount")));
    r.accountVoucherId = receiptWholeOrZero(rs, QStringLiteral("AccountVoucherID"));
    r.cashVoucherId = receiptWholeOrZero(rs, QStringLiteral("CashVoucherID"));
    return r;
}

// The accounts the receipt's lines need, in the order they are named; false after the message
// of the first one missing. Nothing is written before this check.
bool receiptAccountsConfigured(const ReceiptToPost& r) {
    const auto missing = [](const char* text) {
        ui::msgCritical(QString::fromLatin1(text));
        return false;
    };
    if (r.total > 0 && counterCashPartyAccount() == 0)
        return missing("Counter Sales Account is missing in Configuration...");
    if (r.total > 0 && r.typeAccount == 0)
        return missing("Receipt Type Account is missing in Configuration...");
    if (r.drAmount > 0 && r.doctorAccount == 0)
        return missing("Doctor Account is missing in Doctors Information...");
    return true;
}

ledger::SystemVoucher receiptVoucherHeader(const ReceiptToPost& r) {
    return {r.date, r.sessionId, r.businessUnitId, r.fullRemarks};
}

// Signed amounts: above 0 a credit, otherwise a debit. No line names a patient.
void addAccountVoucherLines(db::Connection& c, qint64 voucherId, const ReceiptToPost& r) {
    QList<ledger::VoucherLine> lines;
    if (r.total > 0)
        lines << ledger::VoucherLine{counterCashPartyAccount(), -r.total, r.fullRemarks, 0}
              << ledger::VoucherLine{r.typeAccount, r.total, r.fullRemarks, 0};
    if (r.drAmount > 0)
        lines << ledger::VoucherLine{r.doctorAccount, r.drAmount, r.shortRemarks, 0}
              << ledger::VoucherLine{r.typeAccount, -r.drAmount, r.fullRemarks, 0};
    ledger::AddVoucherDetails(c, voucherId, lines);
}

void addCashVoucherLines(db::Connection& c, qint64 voucherId, const ReceiptToPost& r) {
    ledger::AddVoucherDetails(c, voucherId, {{counterCashPartyAccount(), r.total, r.fullRemarks, 0},
                                             {r.businessUnitCash, -r.total, r.fullRemarks, 0}});
}

qint64 makeCashReceiptVoucher(db::Connection& c, const ReceiptToPost& r) {
    return ledger::MakeCashVoucher(c, QStringLiteral("CR-"), r.numberingSession, receiptVoucherHeader(r),
                                   [&c, &r](qint64 voucherId, bool) { addCashVoucherLines(c, voucherId, r); });
}

void linkReceiptVouchers(db::Connection& c, qint64 receiptId, qint64 accountVoucherId,
                         qint64 cashVoucherId) {
    ledger::LinkDocumentVouchers(c, QStringLiteral("data_ReceiptsInfo"), QStringLiteral("ReceiptID"), receiptId,
                                 accountVoucherId, cashVoucherId);
}

// The cash receipt voucher's series is held before any voucher of the receipt is written, in
// the ledger's order of locks, whether or not its number is taken later.
void lockCashReceiptSeries(db::Connection& c, const ReceiptToPost& r) {
    if (r.total > 0)
        ledger::LockVoucherSeries(c, r.numberingSession, {QStringLiteral("CR-")});
}

// Both vouchers written anew; the accounts are checked already.
void postReceiptAfresh(db::Connection& c, qint64 receiptId, const ReceiptToPost& r) {
    const qint64 accountVoucher =
        ledger::InsertSystemVoucher(c, QStringLiteral("RB-") + r.receiptVNo, receiptVoucherHeader(r));
    addAccountVoucherLines(c, accountVoucher, r);
    QList<qint64> written{accountVoucher};
    // Without a cash voucher made, the receipt's cash link stays as it was.
    qint64 cashVoucher = r.cashVoucherId;
    if (r.total > 0) {
        cashVoucher = makeCashReceiptVoucher(c, r);
        written << cashVoucher;
    }
    linkReceiptVouchers(c, receiptId, accountVoucher, cashVoucher);
    ledger::CheckPostedVouchers(c, written);
}

} // namespace

bool Cls_Sales2::Add_ReceiptBookVoucher(db::Connection& c, qint64 receiptId) {
    const std::optional<ReceiptToPost> r = readReceiptToPost(c, receiptId);
    if (!r)
        return true;
    if (!receiptAccountsConfigured(*r))
        return false;
    lockCashReceiptSeries(c, *r);
    postReceiptAfresh(c, receiptId, *r);
    return true;
}

bool Cls_Sales2::Update_ReceiptBookVoucher(db::Connection& c, qint64 receiptId) {
    std::optional<ReceiptToPost> r = readReceiptToPost(c, receiptId);
    if (!r)
        return true;
    if (!receiptAccountsConfigured(*r))
        return false;
    lockCashReceiptSeries(c, *r);

    const qint64 accountVoucher = r->accountVoucherId;
    if (!ledger::ResetSystemVoucher(c, accountVoucher, receiptVoucherHeader(*r))) {
        // Not posted, or its voucher is gone: posted afresh. Lines left of a vanished voucher
        // and a cash voucher the receipt still links go first, so nothing posts twice.
        if (accountVoucher != 0)
            ledger::DeleteVoucher(c, accountVoucher, true);
        if (r->cashVoucherId != 0)
            ledger::DeleteVoucher(c, r->cashVoucherId, true);
        r->cashVoucherId = 0;
        postReceiptAfresh(c, receiptId, *r);
        return true;
    }
    addAccountVoucherLines(c, accountVoucher, *r);
    QList<qint64> written{accountVoucher};

    // No cash voucher for a total of 0 or less; one that is missing is made anew.
    const qint64 cashVoucher = ledger::SettleCashVoucher(
        c, r->cashVoucherId, r->total > 0, QStringLiteral("CR-"), r->numberingSession, receiptVoucherHeader(*r),
        [&c, &r](qint64 voucherId, bool) { addCashVoucherLines(c, voucherId, *r); });
    if (cashVoucher != 0)
        written << cashVoucher;
    linkReceiptVouchers(c, receiptId, accountVoucher, cashVoucher);
    ledger::CheckPostedVouchers(c, written);
    return true;
}

bool Cls_Sales2::Delete_ReceiptBookVoucher(db::Connection& c, qint64 receiptId) {
    ledger::RemoveDocumentVouchers(c, QStringLiteral("data_ReceiptsInfo"), QStringLiteral("ReceiptID"), receiptId);
    return true;
}
