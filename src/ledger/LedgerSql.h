#pragma once

#include <QString>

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

} // namespace ledger
