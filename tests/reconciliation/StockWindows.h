#pragma once

// The clerk's paths through the pharmacy's document windows that the stock's day takes: the
// purchase invoice, the sales invoice, the sales return and the stock in voucher, each typed into
// the window's own boxes (its date the pharmacy's day) and saved by its buttons.
#include "Hospital.h"

#include <QDate>
#include <QList>
#include <QString>

namespace reconciliation {

// The day the pharmacy's documents are dated: the day before today, in the first session, so
// that they stand apart from the documents of today's tables.
inline QDate pharmacyDay(const Hospital& h) {
    return h.today.addDays(-1);
}

// A line as the clerk types it: the product's code, the quantity, and the rates typed over (the
// purchase and sale rates of a purchase line; none: the rate the window proposes).
struct StockLine {
    int code;
    const char* quantity;
    const char* rate = nullptr;
    const char* saleRate = nullptr;
};

// A document of the window: New, the party's code typed (none for a stock voucher), each line
// entered and added, Save; the document's key.
qint64 stockPurchaseThroughWindow(Hospital& h, const QString& partyCode,
                                  const QList<StockLine>& lines);
qint64 stockSaleThroughWindow(Hospital& h, const QString& partyCode, const QList<StockLine>& lines);
qint64 stockReturnThroughWindow(Hospital& h, const QString& partyCode,
                                const QList<StockLine>& lines);

// The stock in voucher: New, the product chosen from the product list by its title and the
// quantity typed, at the rate the window proposes for it, Save; the voucher's key.
qint64 stockReceiptThroughWindow(Hospital& h, const QString& productTitle, const char* quantity);

// The sales invoice window on its newest invoice: Edit, the line of the product with `code`
// taken back by a double-click and added again as it was, Update.
void saleSavedAgainThroughWindow(Hospital& h, int code);

} // namespace reconciliation
