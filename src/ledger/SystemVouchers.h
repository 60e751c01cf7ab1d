#pragma once

#include "platform/db/Statement.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <optional>

namespace db {
class Connection;
}

// The vouchers a posting writes for a document: read-only headers numbered by the posting,
// rewritten in place on every re-posting (their number and id kept), made anew or removed as
// the document changes. The postings hand their vouchers whole to PostVouchers (WholeVoucher.h),
// which writes them through these inside the caller's transaction. A failed statement throws
// db::DbError to the caller.
namespace ledger {

// The header of a posted voucher as its document gives it.
struct SystemVoucher {
    QVariant date;           // the day, or NULL
    QVariant sessionId;      // or NULL
    QVariant businessUnitId; // or NULL
    QString remarks;         // stored as given (never NULL)
    // A bank voucher's bank account (BankAccountID); none for the others, which leave it as it is.
    std::optional<qint64> bankAccountId{};
};

// A voucher to insert with others in one statement: its number as a value of the statement
// (`"?"` and the number, or a value the insert works out itself) and its header.
struct NewSystemVoucher {
    db::Statement number;
    SystemVoucher header;
};
// Inserts read-only vouchers in their order in one statement (a bank account NULL where a header
// names none), each under its key of `keys` (taken ahead, db::Dialect::nextKeys, ascending): on
// PostgreSQL the insert goes with the next statement (db::Connection::executeLater).
void InsertSystemVouchers(db::Connection& connection, const QList<NewSystemVoucher>& vouchers,
                          const QList<qint64>& keys);

// Whether a voucher of that id exists (0 never does).
bool SystemVoucherExists(db::Connection& connection, qint64 voucherId);

// Readies an existing voucher for its lines to be written again: its lines deleted, its date,
// session, unit and remarks (and a bank voucher's bank account) rewritten from `header` and
// ReadOnly set, its number kept, or
// replaced by `voucherNo` when one is given (taken by the caller in the header's session, under
// its series' lock). False, and nothing changed, when no voucher has that id, so no line is ever
// written under an id without a header.
bool ResetSystemVoucher(db::Connection& connection, qint64 voucherId, const SystemVoucher& header,
                        const QString& voucherNo = QString());

// Deletes the vouchers a document links (AccountVoucherID and CashVoucherID), headers and lines,
// and clears both links, those of vouchers that no longer exist too. Nothing when no document
// has that key. `table` and `keyColumn` name the document's table and key; they are the caller's
// own names, never typed text.
void RemoveDocumentVouchers(db::Connection& connection, const QString& table,
                            const QString& keyColumn, qint64 documentId);

} // namespace ledger
