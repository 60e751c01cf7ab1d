#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace db {
class Connection;
}

// The stock procedures: the stock ledger (data_StockInfo) written and cleared per document, and
// a product's stock quantity, stock value and average rate in an accounting session read from
// its opening row (StockBalances) and its movements.
//
// Each runs inside the caller's open transaction and never begins, commits or rolls one back,
// so what it writes or deletes goes with the caller's commit or rollback. None catches an
// error: a failed statement throws db::DbError to the caller, which reports it and rolls back.
//
// A document that moves stock writes, in its save's transaction, its lines and then their stock
// rows, all in one AddDocumentStockEntries; an update clears the document's rows with
// DeleteStockEntries and writes them again with the new lines; a delete clears them before the
// lines go.
//
// Quantities and amounts are the amounts of the database (4 decimals); the look-ups give their
// sums to those 4 decimals, so both engines give the same figure. A look-up without a value
// returns an empty optional: callers show it as an empty text and use it as 0.
namespace inventory_master {

// The stock movement types beside the kinds of the kinds' list that move stock
// (DocumentKinds.h): the three manufacturing types, which no window writes.
inline constexpr const char* kManufacturingStockTypes[] = {"MFG", "MFC", "MFW"};

// Deletes every stock row of one document: the rows with that VoucherID, SessionID and Type,
// whatever products the document's lines hold now, so no row outlives its document. A type of
// no kind that moves stock and of no manufacturing (compared without regard to letter case, as
// the column compares) deletes nothing.
void DeleteStockEntries(db::Connection& connection, qint64 documentID, int sessionID,
                        const QString& stockType);

// Writes one stock row as given, validating, computing and rounding nothing: the date's day,
// the session, the working date's key (0 when the date was never opened), the product, the unit
// cost, the document and its type; an in row carries `quantity` and `amount` in StockIn and
// InAmount, an out row in StockOut and OutAmount, the other pair 0. It keeps no cost of its own:
// the row counts at its amount.
void AddStockEntry(db::Connection& connection, const QDate& stockDate, int sessionID,
                   qint64 dailyBalancesID, qint64 productID, bool isStockIn, double quantity,
                   double unitCost, double amount, qint64 documentID, const QString& stockType);

// A stock row of a document as AddDocumentStockEntries writes it.
struct StockEntry {
    qint64 productID = 0;
    bool isStockIn = false;
    double quantity = 0;
    double unitCost = 0;
    double amount = 0;
    // The value at cost with which the row moves the stock (InCost or OutCost by its side); none:
    // its amount.
    std::optional<double> cost{};
};

// Writes the stock rows of one document, each as AddStockEntry writes it, in their order and in
// one statement (as many as a very long document needs): the date's day, the session, the working
// date's key (that of `stockDate` in DailyBalances, read by the statement itself; 0 when the date
// was never opened), each entry's product, quantity, unit cost, amount and value at cost (on its
// side, 0 on the other), the document and its type.
void AddDocumentStockEntries(db::Connection& connection, const QDate& stockDate, int sessionID,
                             const QList<StockEntry>& entries, qint64 documentID,
                             const QString& stockType);

// The stock quantity in a session of each product of `productIDs` that the products view holds,
// over every movement of the session as GetOpeningStockQty with `wholeSession` gives it, in one
// statement; a product that is not there (deleted) is left out. For a save that checks its
// lines against the stock and the products under their locks.
QHash<qint64, double> GetSessionStockQtys(db::Connection& connection, int sessionID,
                                          const QList<qint64>& productIDs);
// The same handed to `use` once read: inside a transaction on PostgreSQL the read goes with the
// next statement that is waited for (db::Connection::queryLater), and `use` may refuse there.
void ReadSessionStockQtys(db::Connection& connection, int sessionID,
                          const QList<qint64>& productIDs,
                          std::function<void(const QHash<qint64, double>&)> use);

// A product's stock quantity in a session: its opening quantity in the session plus what came
// in less what went out before `stockDate` (rows dated `stockDate` itself do not count), or
// over every movement of the session when `wholeSession` (the date then plays no part). 0 for a
// product without opening and movements. For a product that the products view does not hold,
// the opening quantity of its first opening row in the session (the lowest StockBalancesID),
// movements left out; no value when it has none.
std::optional<double> GetOpeningStockQty(db::Connection& connection, int sessionID,
                                         qint64 productID, const QDate& stockDate,
                                         bool wholeSession);

// The same for the stock value: the opening StockAmount plus the in amounts less the out
// amounts; the fallback is the StockAmount of the first opening row.
std::optional<double> GetOpeningStockAmount(db::Connection& connection, int sessionID,
                                            qint64 productID, const QDate& stockDate,
                                            bool wholeSession);

// A product's average rate in a session: the plain mean, without weighting by quantity, of the
// opening rate (the opening value over the opening quantity when that is above 0, rounded to 2
// decimals with halves to the even digit) and the mean unit rate of the product's document
// lines in the session (every kind of document, pending sales included); the one of them that
// has a value when the other has none; 0 when the product has an opening row or a line in the
// session but neither gives a rate. With neither an opening row nor a line in the session, the
// unit rate of the product's latest line (the highest SalesDetailID) of any session whose
// document exists; no value when there is none.
std::optional<double> GetAverageSaleRate(db::Connection& connection, int sessionID,
                                         qint64 productID);

// The SalesID of the inventory document with that number, session and type; 0 when there is
// none.
qint64 GetSalesIDByVoucherNo(db::Connection& connection, qint64 salesVNo, int sessionID,
                             const QString& stockType);

} // namespace inventory_master
