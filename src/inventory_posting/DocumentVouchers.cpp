#include "inventory_posting/DocumentVouchers.h"

#include "frame/Settings.h"
#include "ledger/Lookups.h"
#include "ledger/Posting.h"
#include "ledger/SystemVouchers.h"
#include "platform/db/Connection.h"

#include <QList>

namespace inventory_posting {

namespace {

QString accountVoucherNo(const DocumentVoucherKind& kind, const PostingDocument& d) {
    return kind.prefix + QString::number(d.salesVNo);
}

// The cash voucher's two lines: the party and the cash account of the document's unit.
ledger::CashVoucherLines cashVoucherLines(db::Connection& c, const DocumentVoucherKind& kind,
                                          const PostingDocument& d, qint64 party,
                                          const QString& remarks) {
    return [&c, &kind, &d, party, remarks](qint64 voucher, bool made) {
        // A voucher made for a negative amount keeps its header alone.
        if (made && d.cashReceived <= 0)
            return;
        const double toParty = kind.cashReceived ? d.cashReceived : -d.cashReceived;
        ledger::AddVoucherDetail(c, voucher, party, toParty, remarks, 0);
        ledger::AddVoucherDetail(
            c, voucher,
            ledger::GetBusinessUnitCashAccount(c, d.businessUnit, ConfiguredAccount(gCashAccount)),
            -toParty, remarks, 0);
    };
}

// The cash voucher's series is held before any voucher of the document is written, in the
// ledger's order of locks.
void lockCashSeries(db::Connection& c, const DocumentVoucherKind& kind, const PostingDocument& d,
                    bool cash) {
    if (cash && !kind.cashPrefix.isEmpty())
        ledger::LockVoucherSeries(c, d.numberingSession(), {kind.cashPrefix});
}

} // namespace

bool PostDocument(db::Connection& c, qint64 salesId, const DocumentVoucherKind& kind) {
    const std::optional<PostingDocument> d = ReadPostingDocument(c, salesId);
    if (!d)
        return true;
    if (kind.before && !kind.before(*d, true))
        return false;
    const bool cash = !kind.cashPrefix.isEmpty() && d->cashReceived > 0;
    lockCashSeries(c, kind, *d, cash);
    const QString remarks = kind.lineRemarks(*d);
    const qint64 voucher = ledger::InsertSystemVoucher(c, accountVoucherNo(kind, *d),
                                                       d->header(kind.headerRemarks(*d)));
    if (!kind.lines(c, *d, voucher, remarks, true))
        return false;
    QList<qint64> written{voucher};
    // Without a cash voucher made, the document's cash link stays as it was.
    qint64 cashVoucher = d->cashVoucherId;
    if (cash) {
        const qint64 party = PartyAccountOrSay(c, d->partyId);
        if (party == 0)
            return false;
        cashVoucher = ledger::MakeCashVoucher(c, kind.cashPrefix, d->numberingSession(),
                                              d->header(d->onDate(kind.cashText)),
                                              cashVoucherLines(c, kind, *d, party, remarks));
        written << cashVoucher;
    }
    LinkVouchers(c, salesId, voucher, cashVoucher);
    ledger::CheckPostedVouchers(c, written);
    return true;
}

bool RepostDocument(db::Connection& c, qint64 salesId, const DocumentVoucherKind& kind) {
    const std::optional<PostingDocument> d = ReadPostingDocument(c, salesId);
    if (!d)
        return true;
    if (!ledger::SystemVoucherExists(c, d->accountVoucherId)) {
        // Not posted, or its voucher is gone: posted as new, once.
        RemovePostedVouchers(c, salesId);
        return PostDocument(c, salesId, kind);
    }
    if (kind.before && !kind.before(*d, false))
        return false;
    const bool cash = !kind.cashPrefix.isEmpty() && d->cashReceived != 0;
    lockCashSeries(c, kind, *d, cash);
    const qint64 voucher = d->accountVoucherId;
    ledger::ResetSystemVoucher(c, voucher, d->header(kind.repostedHeaderRemarks(*d)));
    const QString remarks = kind.lineRemarks(*d);
    if (!kind.lines(c, *d, voucher, remarks, false))
        return false;
    QList<qint64> written{voucher};
    qint64 cashVoucher = d->cashVoucherId;
    if (!kind.cashPrefix.isEmpty()) {
        qint64 party = 0;
        if (cash && (party = PartyAccountOrSay(c, d->partyId)) == 0)
            return false;
        cashVoucher = ledger::SettleCashVoucher(
            c, d->cashVoucherId, cash, kind.cashPrefix, d->numberingSession(),
            d->header(d->onDate(kind.cashText)), cashVoucherLines(c, kind, *d, party, remarks));
        if (cashVoucher != 0)
            written << cashVoucher;
    }
    LinkVouchers(c, salesId, voucher, cashVoucher);
    ledger::CheckPostedVouchers(c, written);
    return true;
}

} // namespace inventory_posting
