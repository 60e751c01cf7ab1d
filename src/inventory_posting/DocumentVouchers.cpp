#include "inventory_posting/DocumentVouchers.h"

#include "frame/Settings.h"
#include "ledger/Lookups.h"
#include "ledger/SystemVouchers.h"
#include "ledger/WholeVoucher.h"
#include "platform/db/Connection.h"

namespace inventory_posting {

namespace {

// The cash voucher's two lines: the party and the cash account of the document's unit.
VoucherLines cashLines(const DocumentVoucherKind& kind, const PostingDocument& d,
                       const QString& remarks) {
    const qint64 party = PartyAccountOrSay(d);
    const double toParty = kind.cashReceived ? d.cashReceived : -d.cashReceived;
    return {{party, toParty, remarks, 0},
            {UnitCashAccount(d, ConfiguredAccount(gCashAccount)), -toParty, remarks, 0}};
}

// The cash voucher of a document that settles `cash`: its header and lines, the one it links
// (`linkedId`, 0 for a first posting) rewritten or removed.
ledger::CashVoucher cashVoucher(const DocumentVoucherKind& kind, const PostingDocument& d,
                                const QString& remarks, bool wanted, qint64 linkedId) {
    return {.prefix = kind.cashPrefix,
            .numberingSession = d.numberingSession(),
            .linkedId = linkedId,
            .wanted = wanted,
            .voucher = {d.header(d.onDate(kind.cashText)),
                        wanted ? cashLines(kind, d, remarks) : VoucherLines{}},
            // A voucher made for a negative amount keeps its header alone.
            .linesWhenMade = d.cashReceived > 0};
}

// The account voucher of the document, `voucherId` 0 for a new one.
ledger::DocumentVoucherPosting accountVoucher(db::Connection& c, const DocumentVoucherKind& kind,
                                              const PostingDocument& d, qint64 voucherId,
                                              const QString& headerRemarks, bool adding) {
    const QString remarks = kind.lineRemarks(d);
    return {.document = DocumentLinks(d.salesId),
            .voucherNo = kind.prefix + QString::number(d.salesVNo),
            .voucherId = voucherId,
            .voucher = {d.header(headerRemarks), kind.lines(c, d, remarks, adding)},
            .cash = std::nullopt,
            .keptCashVoucherId = d.cashVoucherId};
}

} // namespace

void PostDocument(db::Connection& c, qint64 salesId, const DocumentVoucherKind& kind) {
    const std::optional<PostingDocument> d = ReadPostingDocument(c, salesId);
    if (!d)
        return;
    if (kind.before)
        kind.before(*d, true);
    ledger::DocumentVoucherPosting posting =
        accountVoucher(c, kind, *d, 0, kind.headerRemarks(*d), true);
    if (!kind.cashPrefix.isEmpty() && d->cashReceived > 0)
        posting.cash = cashVoucher(kind, *d, kind.lineRemarks(*d), true, 0);
    ledger::PostDocumentVouchers(c, posting);
}

void RepostDocument(db::Connection& c, qint64 salesId, const DocumentVoucherKind& kind) {
    const std::optional<PostingDocument> d = ReadPostingDocument(c, salesId);
    if (!d)
        return;
    // Both vouchers it links, read once for the ledger's decision too.
    const ledger::LinkedVouchers linked =
        ledger::ReadLinkedVouchers(c, {d->accountVoucherId, d->cashVoucherId});
    if (!linked.contains(d->accountVoucherId)) {
        // Not posted, or its voucher is gone: posted as new, once.
        RemovePostedVouchers(c, salesId);
        PostDocument(c, salesId, kind);
        return;
    }
    if (kind.before)
        kind.before(*d, false);
    ledger::DocumentVoucherPosting posting =
        accountVoucher(c, kind, *d, d->accountVoucherId, kind.repostedHeaderRemarks(*d), false);
    if (!kind.cashPrefix.isEmpty())
        posting.cash =
            cashVoucher(kind, *d, kind.lineRemarks(*d), d->cashReceived != 0, d->cashVoucherId);
    posting.linked = linked;
    ledger::PostDocumentVouchers(c, posting);
}

} // namespace inventory_posting
