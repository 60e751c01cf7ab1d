#pragma once

#include <QStringList>

namespace db {
class Connection;
}

namespace ledger {

// Checks the whole ledger for what no posting may leave behind: a voucher whose debits and
// credits differ, a line on an account that does not exist or is not a Detail account, a line
// whose side is neither "Dr" nor "Cr" or whose amount is empty or negative, and a line without
// its voucher header. Returns one text per finding; empty when the ledger is sound. Tests of
// every posting subsystem run it after their postings.
QStringList CheckLedger(db::Connection& connection);

} // namespace ledger
