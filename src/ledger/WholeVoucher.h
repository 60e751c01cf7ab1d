#pragma once

#include "ledger/Posting.h"
#include "ledger/SystemVouchers.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace db {
class Connection;
}

// A document's vouchers handed to the ledger whole, in one call: the account voucher's header and
// lines, the cash voucher's when the document settles cash, and where the document links them.
// The ledger checks every line of both before it writes anything, then writes the vouchers, their
// lines and the document's links, inside the caller's transaction (it opens none).
namespace ledger {

// A voucher as a posting gives it: its header and its lines, in their order.
struct WholeVoucher {
    SystemVoucher header;
    QList<VoucherLine> lines;
};

// A document's cash voucher, "CR-" or "CP-" numbered in the session's series.
struct CashVoucher {
    QString prefix;
    // The session whose series numbers a cash voucher made now.
    int numberingSession = 0;
    // The cash voucher the document links (0 for none): rewritten in place while it exists and
    // is wanted (its number and id kept), deleted with its lines otherwise.
    qint64 linkedId = 0;
    // Whether the document has cash to settle; false: the linked voucher goes, none is made.
    bool wanted = true;
    WholeVoucher voucher;
    // False: a voucher made now (none linked, or the linked one gone) keeps its header alone.
    bool linesWhenMade = true;
};

// Where a document links its two vouchers: its table and key column (the caller's own names,
// never typed text) and its key.
struct DocumentVoucherLinks {
    QString table;
    QString keyColumn;
    qint64 documentId = 0;
};

// Everything one posting of a document writes.
struct DocumentVoucherPosting {
    DocumentVoucherLinks document;
    // The account voucher's number: written when it is made, and the name its refusals give.
    QString voucherNo;
    // The account voucher rewritten in place (its lines replaced, its number and id kept); 0: a
    // new one is made.
    qint64 voucherId = 0;
    WholeVoucher voucher;
    // None: the document's cash voucher is left as it is and its link stays `keptCashVoucherId`.
    std::optional<CashVoucher> cash;
    qint64 keptCashVoucherId = 0;
};

// The ids the document links afterwards (0 for none).
struct PostedVoucherIds {
    qint64 voucherId = 0;
    qint64 cashVoucherId = 0;
};

// Posts the document's vouchers, in this order, the same for every posting:
//  1. the cash voucher's series locked when one is wanted (LockVoucherSeries: the order of locks
//     of Posting.h), in the statement that reads the lines' accounts;
//  2. every line of both vouchers checked, nothing yet written: each amount stored as
//     AddVoucherDetail stores it (StoredAmount's refusals), each voucher's debits equal to its
//     credits to the stored 4 decimals, every line on an existing Detail account, never on
//     account 0. A fault refuses the save with db::SaveRefused (VoucherFaultsText, one finding a
//     line, naming the voucher by its number and the line by its place: for a cash voucher made
//     now the number it would have taken);
//  3. the account voucher inserted (ReadOnly) or reset (ResetSystemVoucher), and its lines;
//  4. the cash voucher rewritten, deleted or made (its number taken by its insert), and its lines;
//     a first posting that makes both vouchers inserts them in one statement and their lines in
//     another;
//  5. the document's two links;
//  6. the session totals of the written lines, which depend on what else is stored and queued:
//     beyond what a total holds they refuse the save (CheckPostedTotals).
// A refusal leaves the rollback to the caller; nothing of the posting may then be committed.
// db::DbError when the voucher to rewrite no longer exists (the posting reads it first).
PostedVoucherIds PostDocumentVouchers(db::Connection& connection,
                                      const DocumentVoucherPosting& posting);

} // namespace ledger
