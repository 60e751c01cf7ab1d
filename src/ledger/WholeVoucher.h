#pragma once

#include "ledger/Posting.h"
#include "ledger/SystemVouchers.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace db {
class Connection;
}

// A document's vouchers handed to the ledger whole, in one call: each voucher's header and lines
// and where the document links it. The ledger decides once for each whether the voucher linked
// now is kept or a new one made and under which number, checks every line of them all by the
// voucher rule (LedgerCheck.h) before it writes anything, then writes the vouchers, their lines
// and the document's links, inside the caller's transaction (it opens none). Every posting of a
// document writes its vouchers so.
namespace ledger {

// A voucher as a posting gives it: its header and its lines, in their order.
struct WholeVoucher {
    SystemVoucher header;
    QList<VoucherLine> lines;
};

// Where a document links its vouchers: its table and key column (the caller's own names,
// never typed text) and its key.
struct DocumentVoucherLinks {
    QString table;
    QString keyColumn;
    qint64 documentId = 0;
};

// One voucher of a document: the document's column that links it, the voucher linked there now,
// whether the document wants one, how one made now is numbered, and the voucher itself.
struct DocumentVoucher {
    // The document's column that links it ("AccountVoucherID", "CashVoucherID" ...; the caller's
    // own name).
    QString link{};
    // The voucher the document links now (0 for none): kept, rewritten in place with its id and
    // number, while it exists and is wanted; removed with its lines when it is not wanted.
    qint64 linkedId = 0;
    bool wanted = true;
    // The number of a voucher made now (none linked, or the linked one gone, its stray lines
    // removed first): `number` when given, else `series` and the series' next serial in
    // `numberingSession` (GetNextVoucherSerial), taken under the series' lock.
    QString number{};
    QString series{};
    int numberingSession = 0;
    // The series is held before anything is written whenever the voucher is wanted, kept too
    // (a document's cash voucher); otherwise only when a number is taken from it.
    bool seriesHeld = false;
    // A kept voucher standing in another session than its header's takes a number of `series`
    // in that session (a staff document moved into another session).
    bool renumberedInOtherSession = false;
    WholeVoucher voucher{};
    // The lines, when they name the voucher's number (a staff advance's remarks): worked out
    // once the number is known, in place of `voucher.lines`.
    std::function<QList<VoucherLine>(const QString& voucherNo)> linesNamingNumber{};
    // False: a voucher made now, or a kept one, stands with its header alone.
    bool linesWhenMade = true;
    bool linesWhenKept = true;
};

// A voucher a document links, as it stands: its number and session.
struct LinkedVoucher {
    QString number;
    QVariant sessionId;
};
using LinkedVouchers = QHash<qint64, LinkedVoucher>;
// Those of the vouchers `ids` that exist (0 never does), by id, in one read.
LinkedVouchers ReadLinkedVouchers(db::Connection& connection, const QList<qint64>& ids);

// Everything one posting of a document writes: its vouchers, in their order.
struct DocumentVouchers {
    DocumentVoucherLinks document{};
    QList<DocumentVoucher> vouchers{};
    // The vouchers the document links as the caller read them (ReadLinkedVouchers, every linked
    // id among those asked for) in this transaction, under the document's lock: read no more.
    // None: those of the vouchers wanted are read.
    std::optional<LinkedVouchers> linked{};
};

// Posts the document's vouchers, in this order, the same for every posting:
//  1. each voucher's fate decided once, from the vouchers linked now (read in one statement,
//     unless the caller read them): kept, made, removed or none;
//  2. the series locked that are held or that number a voucher now (the order of locks of
//     Posting.h), in the statement that reads the lines' accounts; a number read before the lines
//     are known (lines that name it, a voucher renumbered in place) is read after the locks are
//     taken on their own;
//  3. every line of every voucher to be written checked by the voucher rule (VoucherFaults),
//     nothing yet written: each amount stored as AddVoucherDetail stores it (StoredAmount's
//     refusals), each voucher's debits equal to its credits to the stored 4 decimals, every line
//     on an existing Detail account, never on account 0. A fault refuses the save with
//     db::SaveRefused (VoucherFaultsText, naming each voucher by its number, for one made now the
//     number it would have taken, and a line by its place in it);
//  4. the vouchers kept rewritten (ResetSystemVoucher) and those that go removed (DeleteVoucher),
//     in the order given; those made now inserted in one statement (InsertSystemVouchers) under
//     the keys taken ahead with the read of 2 (db::Dialect::nextKeys), one numbered by its series
//     taking the number in its insert; then the lines of them all in one statement, each
//     voucher's in their order (on PostgreSQL these and 5 go with the read of 6);
//  5. the document's links of the vouchers given (NULL for none), in one update;
//  6. the session totals of the written lines, which depend on what else is stored and queued:
//     beyond what a total holds they refuse the save (CheckPostedTotals).
// At most one voucher of a posting takes a number of one series in one session.
// A refusal leaves the rollback to the caller; nothing of the posting may then be committed.
// The ids the document links afterwards, in the order of the vouchers (0 for none).
QList<qint64> PostVouchers(db::Connection& connection, const DocumentVouchers& posting);

// The lines of a voucher whose header its window wrote (a typed voucher): checked by the voucher
// rule before any is written, naming the voucher `voucherNo`, then written in their order, then
// the session totals checked, as PostVouchers does.
void PostVoucherLines(db::Connection& connection, qint64 voucherId, const QString& voucherNo,
                      const QList<VoucherLine>& lines);

// ---- the account voucher and its cash voucher ----

// A document's cash voucher, "CR-" or "CP-" numbered in the session's series, whose series is
// held whenever it is wanted.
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

// A document's account voucher (linked in AccountVoucherID) and its cash voucher
// (CashVoucherID).
struct DocumentVoucherPosting {
    DocumentVoucherLinks document;
    // The account voucher's number: written when it is made, and the name its refusals give.
    QString voucherNo;
    // The account voucher rewritten in place (its lines replaced, its number and id kept); 0: a
    // new one is made.
    qint64 voucherId = 0;
    WholeVoucher voucher;
    // None: the document's cash voucher and its link are left as they are; `keptCashVoucherId`
    // is the link as the posting read it.
    std::optional<CashVoucher> cash;
    qint64 keptCashVoucherId = 0;
    // Both vouchers the document links as the caller read them (DocumentVouchers::linked).
    std::optional<LinkedVouchers> linked{};
};

// The ids the document links afterwards (0 for none).
struct PostedVoucherIds {
    qint64 voucherId = 0;
    qint64 cashVoucherId = 0;
};

// The account voucher and the cash voucher posted as PostVouchers posts them.
PostedVoucherIds PostDocumentVouchers(db::Connection& connection,
                                      const DocumentVoucherPosting& posting);

} // namespace ledger
