#pragma once

#include "inventory_posting/DocumentStore.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace db {
class Connection;
}
namespace frame {
class LineModel;
}

namespace inventory_posting {

// What a purchase window showed of its products' prices, so that its save writes only the prices
// the clerk set, and only over the prices he saw: the lines of the document as they were read
// (their rates), and each product's purchase and sale price as the window read them (with the
// lines, or when the product was chosen in the entry row).
class ShownPrices {
public:
    // The lines' columns of the purchase rate and of the sale price.
    ShownPrices(QString rateColumn, QString saleColumn);

    // A record cleared or about to be shown: nothing shown.
    void forget();
    // The lines of a document just read into `model`, with the prices of their products as
    // stored now (read on `c`): the sale price as the lines show it, the purchase price read.
    void linesRead(db::Connection& c, const frame::LineModel& model);
    // A product chosen in the entry row, with the prices read for it.
    void productShown(qint64 product, const QVariant& unitPrice, const QVariant& salePrice);
    // Which prices each line of `d` sets (InventoryLine::setsUnitPrice, setsSalePrice), and the
    // prices shown of its products (InventoryDocument::shownPrices). A line as it was read (its
    // product and both rates) sets none; any other line (added, or its rate changed) sets each
    // price its rate differs from, as the product's price was shown.
    void markSetPrices(InventoryDocument& d) const;
    // A save refused for a product changed meanwhile: its prices as stored now (read on `c`)
    // are the ones shown, and every line of it in `model` shows that sale price.
    void showStored(db::Connection& c, qint64 product, frame::LineModel& model);

private:
    struct ReadLine {
        qint64 product = 0;
        double unitRate = 0;
        double salePrice = 0;
    };
    QString rateColumn_;
    QString saleColumn_;
    QList<ReadLine> read_;
    QHash<qint64, ProductPrices> shown_;
};

} // namespace inventory_posting
