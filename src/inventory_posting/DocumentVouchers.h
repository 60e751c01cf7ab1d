#pragma once

#include "inventory_posting/PostingDocument.h"

#include <QString>
#include <QtGlobal>

#include <functional>

namespace db {
class Connection;
}

// How the inventory postings hand a document's vouchers to the ledger: the account voucher and,
// for the kinds that settle cash, its cash voucher, gathered whole from the document and its kind
// and given to ledger::PostDocumentVouchers in one call, which checks them before it writes. Each
// posting class gives its kind: numbers, remarks, the tests made before anything is gathered, and
// its account voucher's lines.
namespace inventory_posting {

struct DocumentVoucherKind {
    // The account voucher's number: the prefix and SalesVNo ("SV-", "PV-", "SO-" ...).
    QString prefix;
    // The cash voucher's prefix, "CR-" or "CP-"; empty for a kind without one.
    QString cashPrefix;
    // On the cash voucher: true when the party is credited and the cash debited (cash received),
    // false for the other way round (cash paid).
    bool cashReceived = true;
    // The account voucher's header remarks when first written and when re-posted.
    std::function<QString(const PostingDocument&)> headerRemarks;
    std::function<QString(const PostingDocument&)> repostedHeaderRemarks;
    // The remarks of every line.
    std::function<QString(const PostingDocument&)> lineRemarks;
    // The cash voucher's header text, before " On dd-MMM-yyyy".
    QString cashText;
    // Tests made before the lines are gathered (`adding`: the first posting); PostingRefusal for
    // an account missing. None when empty.
    std::function<void(const PostingDocument&, bool adding)> before;
    // The account voucher's lines, each with `remarks`; PostingRefusal for an account missing.
    std::function<VoucherLines(db::Connection&, const PostingDocument&, const QString& remarks,
                               bool adding)>
        lines;
};

// The first posting: the account voucher written and linked, and the cash voucher for cash
// above 0 (without one, the document's cash link stays as it was). Nothing for an id without a
// document; a refusal (PostingRefusal, db::SaveRefused) leaves the rollback to the caller.
void PostDocument(db::Connection& c, qint64 salesId, const DocumentVoucherKind& kind);

// The re-posting into the document's vouchers: the account voucher's header rewritten (id and
// number kept) and its lines written again; the cash voucher kept for cash other than 0 (its
// lines written again whatever the sign), removed for 0, made for cash when there is none (its
// lines only for cash above 0). A document without an existing account voucher is posted as
// the first posting does, its vouchers and links cleared first so nothing posts twice.
void RepostDocument(db::Connection& c, qint64 salesId, const DocumentVoucherKind& kind);

} // namespace inventory_posting
