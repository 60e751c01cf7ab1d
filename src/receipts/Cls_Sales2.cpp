#include "receipts/Cls_Sales2.h"

#include "frame/Settings.h"
#include "ledger/Lookups.h"
#include "ledger/WholeVoucher.h"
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
QList<ledger::VoucherLine> accountVoucherLines(const IncomeToPost& r) {
    const qint64 type = r.receipt.typeAccount;
    QList<ledger::VoucherLine> lines;
    if (r.total > 0)
        lines << ledger::VoucherLine{counterCashPartyAccount(), -r.total, r.fullRemarks, 0}
              << ledger::VoucherLine{type, r.total, r.fullRemarks, 0};
    if (r.drAmount > 0)
        lines << ledger::VoucherLine{r.receipt.doctorAccount, r.drAmount, r.shortRemarks, 0}
              << ledger::VoucherLine{type, -r.drAmount, r.fullRemarks, 0};
    return lines;
}

// The receipt's vouchers handed to the ledger: the account voucher "RB-" (`accountVoucher`
// rewritten, 0 for a new one) and the cash receipt voucher for a total above 0, its series held
// first: `linkedCash` kept, made when there is none, removed (and unlinked) otherwise. Without
// `linkedCash` a total of 0 or less leaves the receipt's cash voucher and its link as they are.
// `linked`: both vouchers the receipt links as read already, none for the ledger to read them.
// The accounts are checked already.
void postIncome(db::Connection& c, qint64 receiptId, const IncomeToPost& r, qint64 accountVoucher,
                std::optional<qint64> linkedCash,
                std::optional<ledger::LinkedVouchers> linked = std::nullopt) {
    ledger::DocumentVoucherPosting posting{
        .document = receipts::ReceiptLinks(receiptId),
        .voucherNo = QStringLiteral("RB-") + r.receipt.receiptVNo,
        .voucherId = accountVoucher,
        .voucher = {r.receipt.header(r.fullRemarks), accountVoucherLines(r)},
        .cash = std::nullopt,
        .keptCashVoucherId = r.receipt.cashVoucherId};
    if (r.total > 0 || linkedCash)
        posting.cash =
            ledger::CashVoucher{.prefix = QStringLiteral("CR-"),
                                .numberingSession = r.receipt.numberingSession,
                                .linkedId = linkedCash.value_or(0),
                                .wanted = r.total > 0,
                                .voucher = {r.receipt.header(r.fullRemarks),
                                            {{counterCashPartyAccount(), r.total, r.fullRemarks, 0},
                                             {r.businessUnitCash, -r.total, r.fullRemarks, 0}}}};
    posting.linked = std::move(linked);
    ledger::PostDocumentVouchers(c, posting);
}

} // namespace

bool Cls_Sales2::Add_ReceiptBookVoucher(db::Connection& c, qint64 receiptId) {
    clearRefusal();
    const std::optional<IncomeToPost> r = readIncomeToPost(c, receiptId);
    if (!r)
        return true;
    if (const QString missing = missingReceiptAccount(*r); !missing.isEmpty())
        return refuse(missing);
    postIncome(c, receiptId, *r, 0, std::nullopt);
    return true;
}

bool Cls_Sales2::Update_ReceiptBookVoucher(db::Connection& c, qint64 receiptId) {
    clearRefusal();
    const std::optional<IncomeToPost> r = readIncomeToPost(c, receiptId);
    if (!r)
        return true;
    if (const QString missing = missingReceiptAccount(*r); !missing.isEmpty())
        return refuse(missing);
    const qint64 accountVoucher = r->receipt.accountVoucherId;
    // Both vouchers it links, read once for the ledger's decision too.
    ledger::LinkedVouchers linked =
        ledger::ReadLinkedVouchers(c, {accountVoucher, r->receipt.cashVoucherId});
    if (linked.contains(accountVoucher)) {
        postIncome(c, receiptId, *r, accountVoucher, r->receipt.cashVoucherId, std::move(linked));
        return true;
    }
    // Not posted, or its voucher is gone: posted afresh. Lines left of a vanished voucher and a
    // cash voucher the receipt still links go first, so nothing posts twice.
    if (accountVoucher != 0)
        ledger::DeleteVoucher(c, accountVoucher, true);
    if (r->receipt.cashVoucherId != 0)
        ledger::DeleteVoucher(c, r->receipt.cashVoucherId, true);
    postIncome(c, receiptId, *r, 0, 0);
    return true;
}

bool Cls_Sales2::Delete_ReceiptBookVoucher(db::Connection& c, qint64 receiptId) {
    ledger::RemoveDocumentVouchers(c, QStringLiteral("data_ReceiptsInfo"),
                                   QStringLiteral("ReceiptID"), receiptId);
    return true;
}
