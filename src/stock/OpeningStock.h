#pragma once

#include "platform/db/Transaction.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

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
    // The opening's value where it is not its quantity times its rate (an adjusted opening's).
    std::optional<double> amount{};

    double stockIn() const { return openingBal > 0 ? openingBal : 0.0; }
    double stockOut() const { return openingBal < 0 ? openingBal : 0.0; }
    double stockAmount() const;
};

// A product's opening in a session as it is stored: its quantity and its value.
struct StoredOpening {
    double openingBal = 0;
    double stockAmount = 0;
};

// The opening adjusted by `adjustment` units (negative: taken away) at `rate`: the units added
// valued at that rate and those already there keeping their value (units taken away leave at
// the opening's own rate, its value over its quantity, while it has a quantity above 0); its
// rate the new value over the new quantity (`rate` itself without a quantity).
OpeningStock AdjustedOpening(const StoredOpening& stored, double adjustment, double rate);

// Rewrites the product's row of the session; the number of rows written (0: it has none).
int UpdateOpeningStock(db::Connection& connection, qint64 sessionId, qint64 productId,
                       const OpeningStock& opening);
// The same, and a row for a product that has none in the session.
void WriteOpeningStock(db::Connection& connection, qint64 sessionId, qint64 productId,
                       const OpeningStock& opening);

// The product's stored opening quantity and value in the session; 0 and 0 without a row.
StoredOpening ReadStoredOpening(db::Connection& connection, qint64 sessionId, qint64 productId);

// The check of lowered openings, under the products' locks and after the new openings are
// written, as a document's save checks the stock it takes out: `lowered` (each product whose
// opening in the session the update lowered, with its title) may not leave a product's stock in
// the session below 0; the first that does refuses the update (db::SaveRefused naming it).
void RefuseShortOpenings(db::Connection& connection, qint64 sessionId,
                         const QList<std::pair<qint64, QString>>& lowered);

} // namespace stock
