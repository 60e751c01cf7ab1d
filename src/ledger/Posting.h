#pragma once

#include <QString>
#include <QtGlobal>

namespace db {
class Connection;
}

// The shared procedures through which every posting numbers its vouchers and writes, rewrites
// and deletes their lines. They work inside the caller's open transaction and never begin,
// commit or roll one back; a failed statement throws db::DbError to the caller, which reports
// it and rolls back. Account numbers and ids are whole numbers.
namespace ledger {

// The next serial of a typed voucher kind in `sessionId` (callers pass gCurrentSessionID, or
// the session of the document being re-posted): the highest serial of the prefix in that
// session + 1, 1 for the first. Only voucher numbers whose tail after the prefix is a number of
// at most nine digits count, and they count as numbers (CP-10 beats CP-9), so one odd number
// can never stop every save of its kind. Typed and posted vouchers of a prefix share one
// sequence; the business unit plays no part.
int GetNextCPVNo(db::Connection& connection, int sessionId);
int GetNextCRVNo(db::Connection& connection, int sessionId);
int GetNextJVNo(db::Connection& connection, int sessionId);
int GetNextBJVNo(db::Connection& connection, int sessionId);
int GetNextBPVNo(db::Connection& connection, int sessionId);
int GetNextBRVNo(db::Connection& connection, int sessionId);

// One voucher line from a signed amount: above 0 a "Cr" line of the amount, 0 or below a "Dr"
// line of its absolute value (the amount is taken to 4 decimals first). A patient of 0 or less
// is written as 1, "no patient". The remarks are stored as given (callers trim them).
void AddVoucherDetail(db::Connection& connection, qint64 voucherId, qint64 accountNo,
                      double amount, const QString& remarks, qint64 patientId);

// Deletes a voucher's lines, and its header too when `deleteHeader` is set.
void DeleteVoucher(db::Connection& connection, qint64 voucherId, bool deleteHeader);

// Posts the cost of an inventory document's lines to voucher `voucherId`: each line costs its
// quantity at the product's average cost in the document's session, or at the line's unit rate
// when there is none, the running cost rounded to 2 decimals after every line. A positive cost
// credits `purchaseAccount` and debits `cgsAccount` (callers pass gPurchaseAccount and
// gCGSAccount, and refuse to post when either is 0). False, and nothing written, when there is
// no cost.
bool PostCostOfSales(db::Connection& connection, qint64 salesId, qint64 voucherId,
                     const QString& remarks, qint64 purchaseAccount, qint64 cgsAccount);

// The plain mean of a product's opening stock rate in the session (when its opening quantity
// is above 0) and the average unit cost of its stock-in rows of the session (of document
// `documentId` only, when above 0), an empty rate counting as 0; rounded to 2 decimals, 0 when
// there is neither.
double GetAverageCost(db::Connection& connection, qint64 productId, int sessionId,
                      qint64 documentId);

} // namespace ledger
