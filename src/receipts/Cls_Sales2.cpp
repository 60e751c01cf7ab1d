#include "receipts/Cls_Sales2.h"

#include "frame/Settings.h"
#include "ledger/Lookups.h"
#include "ledger/Posting.h"
#include "ledger/SystemVouchers.h"
#include "platform/db/Connection.h"
#include "platform/db/Rounding.h"
#include "receipts/ReceiptPosting.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <cmath>
#include <optional>

namespace {

using receipts::ReceiptToPost;

// The income receipt's own part of what its posting reads: its amounts rounded to 2 decimals
// (the same total on both vouchers) and the remarks of its vouchers and lines.
struct IncomeToPost {
    ReceiptToPost receipt;
    qint64 businessUnitCash = 0;
    QString fullRemarks{};
    QString shortRemarks{};
    double total = 0;
    double drAmount = 0;
};

qint64 counterCashPartyAccount() {
    return static_cast<qint64>(std::llround(gMyCashPartyAccount));
}

std::optional<IncomeToPost> readIncomeToPost(db::Connection& c, qint64 receiptId) {
    std::optional<ReceiptToPost> read = receipts::ReadReceiptToPost(c, receiptId);
    if (!read)
        return std::nullopt;
    IncomeToPost r{.receipt = *read};
    const ReceiptToPost& s = r.receipt;
    r.businessUnitCash = ledger::GetBusinessUnitCashAccount(
        c, s.businessUnit, static_cast<qint64>(std::llround(gCashAccount)));
    if (s.patientName.isNull()) {
        r.fullRemarks = r.shortRemarks = QStringLiteral("Auto Receipt Income Voucher");
    } else {
        const QString patient = s.patientId + QStringLiteral(" - ") + s.patientName.toString();
        r.fullRemarks = (s.typeTitle + QStringLiteral(", ") + s.partyTitle.trimmed() +
                         QStringLiteral(", ") + patient)
                            .trimmed();
        r.shortRemarks = (s.typeTitle + QStringLiteral(", ") + patient).trimmed();
    }
    r.total = db::roundAmount(s.total);
    r.drAmount = db::roundAmount(s.drAmount);
    return r;
}

// The accounts the receipt's lines need, in the order they are named: the refusal of the first
// one missing, empty when none is. Nothing is written before this check.
QString missingReceiptAccount(const IncomeToPost& r) {
    if (r.total > 0 && counterCashPartyAccount() == 0)
        return ConfiguredAccountMissing(
            QStringLiteral("Counter Sales Account is missing in Configuration..."));
    if (r.total > 0 && r.receipt.typeAccount == 0)
        return QStringLiteral("Receipt Type Account is missing in Configuration...");
    if (r.drAmount > 0 && r.receipt.doctorAccount == 0)
        return QStringLiteral("Doctor Account is missing in Doctors Information...");
    return {};
}

// Signed amounts: above 0 a credit, otherwise a debit. No line names a patient.
void addAccountVoucherLines(db::Connection& c, qint64 voucherId, const IncomeToPost& r) {
    const qint64 type = r.receipt.typeAccount;
    QList<ledger::VoucherLine> lines;
    if (r.total > 0)
        lines << ledger::VoucherLine{counterCashPartyAccount(), -r.total, r.fullRemarks, 0}
              << ledger::VoucherLine{type, r.total, r.fullRemarks, 0};
    if (r.drAmount > 0)
        lines << ledger::VoucherLine{r.receipt.doctorAccount, r.drAmount, r.shortRemarks, 0}
              << ledger::VoucherLine{type, -r.drAmount, r.fullRemarks, 0};
    ledger::AddVoucherDetails(c, voucherId, lines);
}

// The cash receipt voucher (only for a total above 0): `linked` kept and rewritten, made anew
// when there is none, removed otherwise.
qint64 settleCashReceipt(db::Connection& c, const IncomeToPost& r, qint64 linked) {
    return receipts::SettleReceiptCash(
        c, r.receipt, linked, r.total > 0, QStringLiteral("CR-"), r.fullRemarks,
        [&c, &r](qint64 voucherId, bool) {
            ledger::AddVoucherDetails(c, voucherId,
                                      {{counterCashPartyAccount(), r.total, r.fullRemarks, 0},
                                       {r.businessUnitCash, -r.total, r.fullRemarks, 0}});
        });
}

// The cash receipt voucher's series is held before any voucher of the receipt is written, in
// the ledger's order of locks, whether or not its number is taken later.
void lockCashReceiptSeries(db::Connection& c, const IncomeToPost& r) {
    if (r.total > 0)
        ledger::LockVoucherSeries(c, r.receipt.numberingSession, {QStringLiteral("CR-")});
}

// Both vouchers written anew; the accounts are checked already.
void postReceiptAfresh(db::Connection& c, qint64 receiptId, const IncomeToPost& r) {
    const qint64 accountVoucher = ledger::InsertSystemVoucher(
        c, QStringLiteral("RB-") + r.receipt.receiptVNo, r.receipt.header(r.fullRemarks));
    addAccountVoucherLines(c, accountVoucher, r);
    // Without a cash voucher made, the receipt's cash link stays as it was.
    const qint64 cashVoucher = r.total > 0 ? settleCashReceipt(c, r, 0) : r.receipt.cashVoucherId;
    receipts::LinkReceiptVouchers(c, receiptId, accountVoucher, cashVoucher);
}

} // namespace

bool Cls_Sales2::Add_ReceiptBookVoucher(db::Connection& c, qint64 receiptId) {
    clearRefusal();
    const std::optional<IncomeToPost> r = readIncomeToPost(c, receiptId);
    if (!r)
        return true;
    if (const QString missing = missingReceiptAccount(*r); !missing.isEmpty())
        return refuse(missing);
    lockCashReceiptSeries(c, *r);
    postReceiptAfresh(c, receiptId, *r);
    return true;
}

bool Cls_Sales2::Update_ReceiptBookVoucher(db::Connection& c, qint64 receiptId) {
    clearRefusal();
    std::optional<IncomeToPost> r = readIncomeToPost(c, receiptId);
    if (!r)
        return true;
    if (const QString missing = missingReceiptAccount(*r); !missing.isEmpty())
        return refuse(missing);
    lockCashReceiptSeries(c, *r);

    const qint64 accountVoucher = r->receipt.accountVoucherId;
    if (!ledger::ResetSystemVoucher(c, accountVoucher, r->receipt.header(r->fullRemarks))) {
        // Not posted, or its voucher is gone: posted afresh. Lines left of a vanished voucher
        // and a cash voucher the receipt still links go first, so nothing posts twice.
        if (accountVoucher != 0)
            ledger::DeleteVoucher(c, accountVoucher, true);
        if (r->receipt.cashVoucherId != 0)
            ledger::DeleteVoucher(c, r->receipt.cashVoucherId, true);
        r->receipt.cashVoucherId = 0;
        postReceiptAfresh(c, receiptId, *r);
        return true;
    }
    addAccountVoucherLines(c, accountVoucher, *r);
    // No cash voucher for a total of 0 or less; one that is missing is made anew.
    receipts::LinkReceiptVouchers(c, receiptId, accountVoucher,
                                  settleCashReceipt(c, *r, r->receipt.cashVoucherId));
    return true;
}

bool Cls_Sales2::Delete_ReceiptBookVoucher(db::Connection& c, qint64 receiptId) {
    ledger::RemoveDocumentVouchers(c, QStringLiteral("data_ReceiptsInfo"),
                                   QStringLiteral("ReceiptID"), receiptId);
    return true;
}
