#pragma once

#include "platform/db/Statement.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <QVector>

#include <functional>

namespace db {
class Connection;
}

// The detail ledger of party accounts: per account its opening at From, then each movement of
// the period (a purchase, purchase return, sale or sales return with one row per product line,
// under the document's ledger voucher line on the account; each cash, bank and journal voucher
// line; last, one row summing the period's other entries on the account, such as receipt book
// vouchers, so that the ledger closes on the account's balance), or one row for an account
// without movement. Both detail ledger windows print it.
namespace party_reports {

struct DetailLedgerQuery {
    // The session (0: none, the whole ledger: the earliest session's openings and the lines of
    // every session) and the business unit of the movements (0: every unit; the session's
    // openings always count whole).
    int sessionId = 0;
    qint64 businessUnitId = 0;
    // The period, both days included; no To: the one day From.
    QDate from;
    QDate to;
    // The reported accounts; none: no row.
    QVariantList accounts{};
    // Further conditions on an account column (the party's geography), every value bound.
    std::function<void(db::Statement&, const QString& accountColumn)> accountConditions{};
    // In place of `accounts` and their conditions, when the accounts are many: the SELECT of
    // their numbers (a column AccountNo), read once for the whole ledger; the lines are then
    // found by their vouchers and dates, not account by account.
    db::Statement accountsSelect{};
    // Above 0: only this party's documents.
    qint64 partyId = 0;
    // The unpaid documents alone (Paid 0), no voucher lines, with each account's balance over
    // the session (EndingBal), ordered by account title.
    bool unpaid = false;
    // The period's voucher bounds as a row (ledger::periodVoucherBounds); none: read by the
    // statement itself. The pieces of one ledger share a row read once.
    db::Statement voucherBounds{};
    // The same for the vouchers of the period's documents.
    db::Statement documentBounds{};
};

// [AccountTitle,] AccountNo, EntryKind, VoucherDate, VoucherID, VoucherDetailID, LineOrder,
// VoucherNo, [AccountTitle,] Opening, [EndingBal,] Debit, Credit, DrOrCr, Remarks, ProductTitle,
// Quantity, UnitRate, DetailRemarks, Weight (the unpaid documents' ledger has AccountTitle first
// and EndingBal); an account without movement: EntryKind 0, VoucherDate 11-Apr-2099,
// VoucherDetailID 99999999, Debit and Credit 0; a movement: EntryKind 1, LineOrder keeping a
// document's product lines in their order (0 for a voucher line); the other entries: EntryKind
// 2, VoucherID and VoucherNo NULL, the period's last day, their debits and credits, Remarks and
// DetailRemarks "Other Entries Of The Period", VoucherDetailID 0. Ordered by account (by title
// first in the unpaid ledger), the account without movement first, then by date and voucher, a
// document's product lines together, the other entries last.
db::Statement DetailLedgerSql(db::Connection& connection, const DetailLedgerQuery& query);

// The same rows as DetailLedgerSql, in its order, as the statements of pieces of the accounts
// read one after the other: the first account alone, then two, four ... at a time (at most
// kMostAccountsPerPiece), each piece finding its accounts' lines by account, so that the first
// account's page shows once its own lines are read. The accounts are read here once. Empty for
// the ledger of one account (its statement reads it alone already).
QVector<db::Statement> DetailLedgerPieces(db::Connection& connection,
                                          const DetailLedgerQuery& query);
inline constexpr qsizetype kMostAccountsPerPiece = 1024;

// The opening of the query's accounts together, as the detail ledger shows it (0 without one).
double DetailLedgerOpening(db::Connection& connection, const DetailLedgerQuery& query);

// The date of the row of an account without movement.
inline const QDate kNoMovementDate(2099, 4, 11);

} // namespace party_reports
