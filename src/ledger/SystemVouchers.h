#pragma once

#include "platform/db/Statement.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <functional>

namespace db {
class Connection;
}

// The vouchers a posting class writes for a document: read-only headers numbered by the
// posting, rewritten in place on every re-posting (their number and id kept), and the cash
// voucher a document settles its cash with, kept, removed or made anew as the document's cash
// changes. Every posting of a document with an account voucher and a cash voucher (the counter
// receipts, the expense receipts, the sales, purchases and returns) writes its vouchers through
// these, inside the caller's transaction; the lines stay the posting's own, written through
// AddVoucherDetail. A failed statement throws db::DbError to the caller.
namespace ledger {

// The header of a posted voucher as its document gives it.
struct SystemVoucher {
    QVariant date;           // the day, or NULL
    QVariant sessionId;      // or NULL
    QVariant businessUnitId; // or NULL
    QString remarks;         // stored as given (never NULL)
};

// Inserts a read-only voucher numbered `voucherNo`; the id the database gave it.
qint64 InsertSystemVoucher(db::Connection& connection, const QString& voucherNo,
                           const SystemVoucher& header);

// A voucher to insert with others in one statement: its number as a value of the statement
// (`"?"` and the number, or CashVoucherNumber's) and its header.
struct NewSystemVoucher {
    db::Statement number;
    SystemVoucher header;
};
// Inserts read-only vouchers in their order in one statement; their ids, in that order.
QList<qint64> InsertSystemVouchers(db::Connection& connection,
                                   const QList<NewSystemVoucher>& vouchers);
// The number of a cash voucher made now, "<prefix><serial>" with the next serial of `prefix` in
// `numberingSession` as NextCashVoucherSerial gives it, as a value the insert works out itself
// (under the series' lock, taken by a statement before it).
db::Statement CashVoucherNumber(const QString& prefix, int numberingSession);

// Whether a voucher of that id exists (0 never does).
bool SystemVoucherExists(db::Connection& connection, qint64 voucherId);

// Whether an existing voucher stands in another session than `sessionId`: a document re-posted
// into another session, whose voucher then takes a number of that session's series (its own may
// be one the session holds already). False when no voucher has that id.
bool SystemVoucherInOtherSession(db::Connection& connection, qint64 voucherId,
                                 const QVariant& sessionId);

// Readies an existing voucher for its lines to be written again: its lines deleted, its date,
// session, unit and remarks rewritten from `header` and ReadOnly set, its number kept, or
// replaced by `voucherNo` when one is given (taken by the caller in the header's session, under
// its series' lock). False, and nothing changed, when no voucher has that id, so no line is ever
// written under an id without a header.
bool ResetSystemVoucher(db::Connection& connection, qint64 voucherId, const SystemVoucher& header,
                        const QString& voucherNo = QString());

// Writes a cash voucher's lines: `made` when the voucher was just made, false when an existing
// one is rewritten.
using CashVoucherLines = std::function<void(qint64 voucherId, bool made)>;

// The next serial of a cash voucher of `prefix`: GetNextCPVNo for "CP-", GetNextCRVNo otherwise.
int NextCashVoucherSerial(db::Connection& connection, const QString& prefix, int numberingSession);

// A new cash voucher: "<prefix><serial>" with the next serial of `prefix` ("CR-" or "CP-") in
// `numberingSession` as GetNextCRVNo or GetNextCPVNo gives it (the series' lock taken first,
// unless the transaction holds it already), taken by the insert itself, then its lines. Its id.
qint64 MakeCashVoucher(db::Connection& connection, const QString& prefix, int numberingSession,
                       const SystemVoucher& header, const CashVoucherLines& lines);

// A re-posting's cash voucher brought into line with the document: `linkedId` (0 for none) is
// the voucher the document links; `wanted` whether the document has cash to settle now.
//  - linked, existing and wanted: kept, its number too; its header rewritten and its lines
//    written again;
//  - linked and not wanted: deleted with its lines;
//  - wanted but none linked, or the linked one no longer exists: a new one (MakeCashVoucher),
//    lines left under a vanished id deleted first;
//  - neither: nothing.
// The id the document links afterwards, 0 for none.
qint64 SettleCashVoucher(db::Connection& connection, qint64 linkedId, bool wanted,
                         const QString& prefix, int numberingSession, const SystemVoucher& header,
                         const CashVoucherLines& lines);

// Writes a document's two voucher links (AccountVoucherID and CashVoucherID) in one update, 0
// as NULL. `table` and `keyColumn` name the document's table and key; they are the caller's
// own names, never typed text.
void LinkDocumentVouchers(db::Connection& connection, const QString& table,
                          const QString& keyColumn, qint64 documentId, qint64 accountVoucherId,
                          qint64 cashVoucherId);

// Deletes the vouchers a document links (AccountVoucherID and CashVoucherID), headers and lines,
// and clears both links, those of vouchers that no longer exist too. Nothing when no document
// has that key.
void RemoveDocumentVouchers(db::Connection& connection, const QString& table,
                            const QString& keyColumn, qint64 documentId);

} // namespace ledger
