#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "platform/db/Statement.h"

namespace db {
class Connection;
}

// The shared procedures through which every posting numbers its vouchers and writes, rewrites
// and deletes their lines. They work inside the caller's open transaction and never begin,
// commit or roll one back; a failed statement throws db::DbError to the caller, which reports
// it and rolls back, and a refused amount or voucher throws db::SaveRefused, whose message the
// caller shows. Account numbers and ids are whole numbers.
//
// A posting hands its vouchers whole to the ledger, inside the save's transaction
// (PostVouchers, WholeVoucher.h): their serials, every line checked by the voucher rule before
// any is written, the headers and their lines through AddVoucherDetails, and the session totals
// of what it wrote. Only then may the save commit.
//
// The order of locks, the same for every save that posts, so that two workstations saving at
// once can never deadlock, and no lock is shared by every writer of the ledger:
//  1. the number series of the document being saved (db::lockNumberSeries on the document's
//     table and kind), which the window pattern takes before it writes the document;
//  2. the voucher series the posting numbers from: GetNextCPVNo and its siblings take it, and a
//     posting that writes another voucher before it takes the number takes it first with
//     LockVoucherSeries; a posting that needs two voucher series takes them in the order of their
//     prefixes (LockVoucherSeries sorts them). Every series a posting needs is held before it
//     writes its first voucher;
//  3. the voucher's rows: the headers and lines it writes and rewrites.
// The maintained totals hold no save up: the lines are queued, and the queue is folded into the
// totals at a commit by one transaction at a time, which tries the fold's lock and never waits
// for it; a committing transaction that does not get it leaves its lines to the next fold
// (SQLite has one writer at a time, which folds at every commit). Nothing else is locked: two
// postings of different series run side by side.
namespace ledger {

// The next serial of a typed voucher kind in `sessionId` (callers pass gCurrentSessionID, or
// the session of the document being re-posted): the highest serial of the prefix in that
// session + 1, 1 for the first. Only voucher numbers whose tail after the prefix is a number of
// at most nine digits count, and they count as numbers (CP-10 beats CP-9), so one odd number
// can never stop every save of its kind. Typed and posted vouchers of a prefix share one
// sequence; the business unit plays no part.
//
// Inside a transaction the call first takes the lock of the prefix's number series in that
// session (db::lockNumberSeries on "Voucher" and the prefix, as the voucher windows name it),
// held until the transaction ends: the number returned stays this caller's, and the caller
// writes the voucher "<prefix><serial>" before it commits. Outside a transaction the number
// is a proposal for a window to show; the save takes it again. The database refuses a second
// voucher of one of these numbers in a session (unique index ux_Voucher_SessionSerialNo).
int GetNextCPVNo(db::Connection& connection, int sessionId);
int GetNextCRVNo(db::Connection& connection, int sessionId);
int GetNextJVNo(db::Connection& connection, int sessionId);
int GetNextBJVNo(db::Connection& connection, int sessionId);
int GetNextBPVNo(db::Connection& connection, int sessionId);
int GetNextBRVNo(db::Connection& connection, int sessionId);

// The next serial of another prefix that a posting numbers per session in the same way (the
// staff vouchers' "SP-", "AP-" ...): the rule and the lock of the six above. The unique index
// holds for the prefixes it names.
int GetNextVoucherSerial(db::Connection& connection, const QString& prefix, int sessionId);

// The next serial of `prefix` in `sessionId` as GetNextVoucherSerial reads it, as a value of a
// statement (its SQL and values): for a statement that numbers its voucher itself, after the
// series' lock in a statement before it, so that the value sees every number taken before it.
db::Statement NextVoucherSerialValue(const QString& prefix, int sessionId);

// Takes the locks of the voucher series of `prefixes` ("CR-", "JV-" ...) in `sessionId`, in the
// order of the prefixes, as the GetNext procedures take them, for a posting that writes a voucher
// before it takes the number of another. Nothing outside a transaction.
void LockVoucherSeries(db::Connection& connection, int sessionId, QStringList prefixes);
// The same locks as values of a select list (db::seriesLockValue), for a statement that takes them
// with a read of its own; empty where none is to be taken.
db::Statement VoucherSeriesLockValue(db::Connection& connection, int sessionId,
                                     QStringList prefixes);

// One voucher line from a signed amount: above 0 a "Cr" line of the amount, 0 or below a "Dr"
// line of its absolute value (the amount is taken to 4 decimals first). A patient of 0 or less
// is written as 1, "no patient". The remarks are stored as given (callers trim them). No window
// events are processed meanwhile: nothing else runs between the lines of a posting.
// An amount that is not a finite number, or one larger than the largest amount stored
// (db::kLargestAmount, 922,337,203,685,477.5: what a total of the ledger holds,
// 922,337,203,685,477.5807, as far as an amount carries it), is refused with db::SaveRefused naming
// the account ("... is too large to be stored."); nothing is written. A line that takes the
// account's debits or credits in the voucher's session beyond that is refused the same way by
// CheckPostedTotals (the lines reach the totals when the transaction commits).
void AddVoucherDetail(db::Connection& connection, qint64 voucherId, qint64 accountNo, double amount,
                      const QString& remarks, qint64 patientId);

// A line as AddVoucherDetail takes it.
struct VoucherLine {
    qint64 accountNo = 0;
    double amount = 0; // signed: above 0 a credit
    QString remarks{};
    qint64 patientId = 0;
};

// Reads a line's side as the database compares it ("DR" and "dr" are debits): "Dr" or "Cr".
QString NormalSide(const QString& side);
// A line of `amount`'s size on `side` (NormalSide): AddVoucherDetail writes a debit for an amount
// of 0 or below, a credit above 0.
VoucherLine SidedLine(qint64 accountNo, const QString& side, double amount, const QString& remarks,
                      qint64 patientId = 0);

// The lines of one voucher in one statement, in their order, each as AddVoucherDetail writes it;
// every line is checked before any is written. A posting writes its lines so, rather than one
// statement (on PostgreSQL one round trip to the server) per line.
void AddVoucherDetails(db::Connection& connection, qint64 voucherId,
                       const QList<VoucherLine>& lines);
// The lines of several vouchers in one statement: each voucher's in their order, the vouchers in
// theirs.
struct VoucherLinesOf {
    qint64 voucherId = 0;
    const QList<VoucherLine>* lines = nullptr;
};
void AddVoucherDetails(db::Connection& connection, const QList<VoucherLinesOf>& vouchers);

// A line's amount as AddVoucherDetail stores it, signed (taken to 4 decimals); refuses one that
// is not a finite number or is too large to be stored, as AddVoucherDetail does.
double StoredAmount(const VoucherLine& line);

// Refuses the save (db::SaveRefused) when the lines of the vouchers, stored and queued, take an
// account's debits or credits in a voucher's session beyond what a total holds; the first of
// CheckPostedVouchers' checks.
void CheckPostedTotals(db::Connection& connection, const QList<qint64>& voucherIds);

// The refusal of a voucher with faults: "Sorry, the voucher cannot be saved:" and each finding on
// a line of its own.
QString VoucherFaultsText(const QStringList& findings);

// The voucher rule over vouchers as they stand written, inside the transaction that wrote them
// (the postings ask it of their vouchers before they write them, PostVouchers): no account's
// debits or credits in the voucher's session go beyond what a total holds
// ("The total of the debits on account ... is too large to be stored."), the debits equal the
// credits to the stored 4 decimals, every line is on an existing Detail account (never on account
// 0 or none), its side is "Dr" or "Cr" and its amount not negative. Refuses the whole save with
// db::SaveRefused, naming each fault, when one voucher fails; returns quietly otherwise. Ids of
// vouchers without lines pass.
void CheckPostedVouchers(db::Connection& connection, const QList<qint64>& voucherIds);

// An amount split by weights over several lines, so that the lines add up to it exactly: each
// line its share rounded to 2 decimals (halves to the even digit), the last line what remains
// (100 in three equal parts: 33.33, 33.33, 33.34). Postings that divide one side of a voucher
// over several lines use it, so the voucher stays balanced. Empty for no weights; when the
// weights add up to 0 the last line takes the whole amount.
QList<double> SplitAmount(double amount, const QList<double>& weights);

// Deletes a voucher's lines, and its header too when `deleteHeader` is set.
void DeleteVoucher(db::Connection& connection, qint64 voucherId, bool deleteHeader);

// The cost of an inventory document's goods: the values at cost its stock rows carry (the cost
// its save gave a sale's or a return's lines, StockCost.h), so that a document posted again
// posts the cost it posted. A document without stock rows has its lines costed at its date as
// its save would cost them (CostLines over the stock at that date). 0 for a document without
// lines, or none.
double GetCostOfSales(db::Connection& connection, qint64 salesId);

// Posts the cost of an inventory document's lines (GetCostOfSales) to voucher `voucherId` in the
// direction of a sale: a positive cost credits `purchaseAccount` and debits `cgsAccount` (callers
// pass gPurchaseAccount and gCGSAccount, and refuse to post when either is 0). False, and
// nothing written, when there is no cost.
bool PostCostOfSales(db::Connection& connection, qint64 salesId, qint64 voucherId,
                     const QString& remarks, qint64 purchaseAccount, qint64 cgsAccount);

// A product's average cost in the session, weighted by the quantities, rounded to 2 decimals:
// the moving average over the whole session (StockCost.h: the stock's value at cost over its
// quantity, the opening and every movement counted), or with `documentId` above 0 that of the
// opening (when its quantity is above 0) and of what that document's stock-in rows brought in;
// 0 when there is none.
double GetAverageCost(db::Connection& connection, qint64 productId, int sessionId,
                      qint64 documentId);

} // namespace ledger
