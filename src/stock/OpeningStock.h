#pragma once

#include "platform/db/Transaction.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <utility>

namespace db {
class Connection;
}

namespace stock {

// The opening stock of a product in a session has one source, OpeningBal (signed). Every writer
// of a StockBalances row goes through here, so the row stays consistent with it: StockIn holds
// a positive opening, StockOut a negative one (signed), and StockAmount the opening times its
// rate, rounded to 2 decimals.
struct OpeningStock {
    double openingBal = 0;
    double stockRate = 0;

    double stockIn() const { return openingBal > 0 ? openingBal : 0.0; }
    double stockOut() const { return openingBal < 0 ? openingBal : 0.0; }
    double stockAmount() const;
};

// Rewrites the product's row of the session; the number of rows written (0: it has none).
int UpdateOpeningStock(db::Connection& connection, qint64 sessionId, qint64 productId,
                       const OpeningStock& opening);
// The same, and a row for a product that has none in the session.
void WriteOpeningStock(db::Connection& connection, qint64 sessionId, qint64 productId,
                       const OpeningStock& opening);

// The product's stored opening quantity in the session; 0 without a row.
double StoredOpeningBal(db::Connection& connection, qint64 sessionId, qint64 productId);

// The check of lowered openings, under the products' locks and after the new openings are
// written, as a document's save checks the stock it takes out: `lowered` (each product whose
// opening in the session the update lowered, with its title) may not leave a product's stock in
// the session below 0; the first that does refuses the update (db::SaveRefused naming it).
void RefuseShortOpenings(db::Connection& connection, qint64 sessionId,
                         const QList<std::pair<qint64, QString>>& lowered);

} // namespace stock
