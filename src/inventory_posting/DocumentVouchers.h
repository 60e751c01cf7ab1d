#pragma once

#include "inventory_posting/PostingDocument.h"

#include <QString>
#include <QtGlobal>

#include <functional>

namespace db {
class Connection;
}

// The one voucher writer of the inventory postings: a document's account voucher (header with
// its id read back, lines, link) and, for the kinds that settle cash, its cash voucher kept,
// removed or made anew on re-posting. Each posting class gives its kind: numbers, remarks, the
// tests made before anything is written, and its account voucher's lines.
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
    // Tests made before anything is written (`adding`: the first posting); false after its
    // message. None when empty.
    std::function<bool(const PostingDocument&, bool adding)> before;
    // Writes the account voucher's lines; false after the message of a missing account.
    std::function<bool(db::Connection&, const PostingDocument&, qint64 voucher,
                       const QString& remarks, bool adding)>
        lines;
};

// The first posting: the account voucher written and linked, and the cash voucher for cash
// above 0. True also for an id without a document; false after a refusal's message, with what
// was written left for the caller's rollback.
bool PostDocument(db::Connection& c, qint64 salesId, const DocumentVoucherKind& kind);

// The re-posting into the document's vouchers: the account voucher's header rewritten (id and
// number kept) and its lines written again; the cash voucher kept for cash other than 0 (its
// lines written again whatever the sign), removed for 0, made for cash when there is none (its
// lines only for cash above 0). A document without an existing account voucher is posted as
// the first posting does, its vouchers and links cleared first so nothing posts twice.
bool RepostDocument(db::Connection& c, qint64 salesId, const DocumentVoucherKind& kind);

} // namespace inventory_posting
