#pragma once

#include <QList>
#include <QStringList>
#include <QtGlobal>

namespace db {
class Connection;
}

namespace ledger {

// Checks the whole ledger for what no posting may leave behind: a voucher whose debits and
// credits differ, a line on an account that does not exist or is not a Detail account, a line
// whose side is neither "Dr" nor "Cr" or whose amount is empty or negative, a line without
// its voucher header, and a maintained monthly total that differs from the lines
// (CheckMonthlyBalances). Returns one text per finding; empty when the ledger is sound. Tests of
// every posting subsystem run it after their postings.
QStringList CheckLedger(db::Connection& connection);

// The same checks over the given vouchers only (the faults of their lines and their balance).
QStringList CheckVouchers(db::Connection& connection, const QList<qint64>& voucherIds);

} // namespace ledger
