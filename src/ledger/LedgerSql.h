#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

#include <QDate>
#include <QString>
#include <QVariant>

// SQL fragments over voucher lines that the ledger's own statements share, and that reports
// over many lines can use. Each takes the alias of a VoucherDetails row.
namespace ledger {

// The line's amount when it is of `side` ("Dr" or "Cr"), else NULL (SUM skips it). The side
// is compared without regard to case, as the database compares it; the exact spelling that
// every writer uses is tested first, because a case-insensitive text comparison costs several
// times a plain one on PostgreSQL and a balance reads every line of an account.
QString sideAmountSql(const QString& alias, const QString& side);
// The line's amount signed debit positive: +Amount for "Dr", -Amount for "Cr", NULL otherwise.
QString signedAmountSql(const QString& alias);

// " AND <voucherId> BETWEEN <the least> AND <the greatest VoucherID of the vouchers of the whole
// days from `from` to `to`>" (the one day `from` without `to`; of the session above 0), its
// values appended; nothing without `from`. Every voucher of the period meets it, so it changes
// no result; it lets a read of an account's lines through the account index (AccountNo,
// VoucherID) keep to the period's vouchers, which are numbered about in date order, rather than
// read every line the account ever had: the cash account's ledger of a day is read as a day's
// lines, whatever the engine's statistics say of the account's.
void addPeriodVoucherRange(db::Statement& s, const QString& voucherId, int sessionId,
                           const QDate& from, const QDate& to);

// The same range as one row read once (a derived table, to be given an alias, with the columns
// FirstVoucherID and LastVoucherID; both NULL without a voucher in the period; `from` a valid
// day), for a read that probes the account index for many accounts: PostgreSQL counts a range of
// subqueries again for every account probed, and may then spend longer compiling the statement
// than running it.
db::Statement periodVoucherBounds(int sessionId, const QDate& from, const QDate& to);
// The same row with its two values read now and bound, for the statements of one read that each
// take the period's bounds (a report read in pieces): the period's vouchers are read once, not
// twice by every piece.
db::Statement periodVoucherBoundsRead(db::Connection& connection, int sessionId, const QDate& from,
                                      const QDate& to);
// Any bounds row of that shape (a derived table with the columns FirstVoucherID and
// LastVoucherID) read now, as the same row with its two values bound.
db::Statement voucherBoundsRead(db::Connection& connection, const db::Statement& bounds);
// The bounds row of two values read already (NULL: the period has no voucher), as
// voucherBoundsRead gives it.
db::Statement voucherBoundsOf(db::Connection& connection, const QVariant& first,
                              const QVariant& last);

// Where an account lines table starts: every voucher line, found by the account index as the
// statement's conditions on AccountNo ask; or the Accounts rows, each account's lines read
// through the account index after it (AccountNo is then the Accounts row's, so that conditions
// on it choose the accounts to read, and PostgreSQL cannot take the lines of every account
// first), within the period's bounds row when one is given.
struct AccountLinesFrom {
    bool accountRows = false;
    // With accountRows: periodVoucherBounds, read once before the accounts (a range of
    // subqueries would be counted again for every account probed, and a statement priced that
    // high is compiled before it runs, for longer than it runs); none: every line.
    db::Statement bounds{};
};

// A derived table (to be given an alias) of the voucher lines with their vouchers' columns, as
// VW_Vouchers has them (VoucherID, VoucherDetailID, VoucherDate, VoucherNo, SessionID,
// BusinessUnitID, ReadOnly, AccountNo, AccountTitle, DrOrCr, Debit, Credit, Amount, Remarks),
// for a read of a few accounts' lines: the lines lead the join, found by the account index
// (within addPeriodVoucherRange's range, or `from`'s bounds) and their vouchers by key. Both
// engines are held to that order: without statistics they may otherwise take the vouchers of
// the period first and probe the accounts' lines for each of them.
db::Statement accountLinesTable(const db::Connection& connection,
                                const AccountLinesFrom& from = {});

// The same derived table for a read of a period's lines of every account: the period's vouchers
// and their lines joined as the engine chooses, VoucherID the line's own so that
// addPeriodVoucherRange's range applies to the lines' voucher index as well. Without statistics
// PostgreSQL takes every voucher to have thousands of lines and would read all the ledger's lines
// to join them to a day's vouchers; within the range it reads the day's vouchers and their lines.
QString periodLinesTable();

} // namespace ledger
