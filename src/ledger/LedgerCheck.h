#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace db {
class Connection;
}

namespace ledger {

// Checks the whole ledger for what no posting may leave behind: a voucher whose debits and
// credits differ, a line on an account that does not exist or is not a Detail account, a line
// whose side is neither "Dr" nor "Cr" or whose amount is empty or negative, a line without
// its voucher header (VoucherFaults), and a maintained monthly total that differs from the lines
// (CheckMonthlyBalances), and inventory accounts that disagree with the stock
// (CheckInventoryAtCost). Returns one text per finding; empty when the ledger is sound. Tests of
// every posting subsystem run it after their postings.
QStringList CheckLedger(db::Connection& connection);

// With the purchase and cost of goods sold accounts configured: per session, what the inventory
// documents' vouchers took into and out of the inventory accounts (the purchase account, the
// purchase return and stock in accounts, each kind's own; a kind whose account is not configured
// left out) equals what their stock rows moved at cost, and what
// they took into the cost of goods sold account equals what the sales took out of the stock at
// cost less what the returns brought back; so the ledger's inventory is the stock's value at
// cost (the openings, which post nothing, beside) and the ledger's gross profit the gross profit
// report's. A sale or a return posted while cost posting was off (no line on the cost of goods
// sold account) took no cost and is left out. One text per session that disagrees.
QStringList CheckInventoryAtCost(db::Connection& connection);

// The same checks over the given vouchers only (the faults of their lines and their balance).
QStringList CheckVouchers(db::Connection& connection, const QList<qint64>& voucherIds);

// ---- the rule of a voucher ----
// One rule says what makes a voucher unfit to stand in the ledger, and words each fault one way,
// the voucher by its number and a line by its place in the voucher ("Line 2 of Voucher SV-5: ...").
// A posting asks it of the vouchers it is about to write (PostVouchers, PostVoucherLines), the
// ledger's check of what is stored (CheckLedger, CheckVouchers).

// Sums of amounts in whole ten-thousandths, wide enough for any voucher's.
__extension__ typedef __int128 VoucherSum;

// A voucher's line as the rule judges it, about to be written or as stored.
struct RuledLine {
    qsizetype place = 0;  // its place in the voucher, 1 for the first
    qint64 accountNo = 0; // 0: none
    // The account's nature on file ("Detail" ...); none when no account of that number is.
    std::optional<QString> nature{};
    QString side = QStringLiteral("Dr"); // "Dr" or "Cr" in any case
    std::optional<double> amount = 0;    // none: empty (NULL)
};

// A voucher as the rule judges it: its name, the sums of its lines' sides and the lines to judge
// (every line of a voucher about to be written; the ledger's check gives those it found amiss).
struct RuledVoucher {
    QString name{};             // its number; "ID <id>" without a header
    bool headerMissing = false; // no voucher header stands over the lines
    VoucherSum debits = 0;
    VoucherSum credits = 0;
    QList<RuledLine> lines{};
};

// The faults of a voucher, in this order: its debits and credits differing ("Voucher SV-5:
// debits 5.0000 and credits 4.9999 differ"), then each line's ("Line 2 of Voucher SV-5: ..."):
// no header over it, no account, an account not on file or not a Detail account, a side
// neither "Dr" nor "Cr", an empty or negative amount. Empty for a sound voucher.
QStringList VoucherFaults(const RuledVoucher& voucher);

} // namespace ledger
