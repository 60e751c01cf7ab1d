/*
 * Works out which product prices a save should write, by comparing the lines being saved with what
 * the window showed. linesRead and productShown fill the records that markSetPrices compares
 * against, and showStored renews them after a refused save. linesRead empties only the lines read,
 * not the prices shown, so forget has to run before another record is loaded.
 */
#include "inventory_posting/ShownPrices.h"

#include "frame/LineModel.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Statement.h"

#include <algorithm>
#include <utility>

namespace inventory_posting {

namespace {

// A rate as the price it sets: no price shown is a rate of 0 (a line read without a sale price).
bool rateIsPrice(double rate, const QVariant& price) {
    return price.isNull() ? rate == 0 : db::sameStoredFigure(rate, price.toDouble());
}

} // namespace

ShownPrices::ShownPrices(QString rateColumn, QString saleColumn)
    : rateColumn_(std::move(rateColumn)), saleColumn_(std::move(saleColumn)) {}

void ShownPrices::forget() {
    read_.clear();
    shown_.clear();
}

void ShownPrices::linesRead(db::Connection& c, const frame::LineModel& model) {
    read_.clear();
    QVariantList products;
    for (int i = 0; i < model.count(); ++i) {
        const frame::Line l = model.line(i);
        const qint64 product = l.key(QStringLiteral("ProductID"));
        read_.append({product, l.number(rateColumn_), l.number(saleColumn_)});
        // A product on several lines is asked for once, while the sale price kept for it is that
        // of its last line.
        if (!products.contains(product))
            products << product;
        // The sale price as the line shows it, read with it.
        shown_[product].salePrice = l.value(saleColumn_);
    }
    if (products.isEmpty())
        return;
    db::Statement s(
        QStringLiteral("SELECT ProductID, UnitPrice FROM gen_ProductsInfo WHERE 1 = 1"));
    s.addIn(QStringLiteral("ProductID"), products);
    db::RecordSet rows = c.query(s);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        shown_[rows.integer(QStringLiteral("ProductID"))].unitPrice =
            rows.value(QStringLiteral("UnitPrice"));
}

void ShownPrices::productShown(qint64 product, const QVariant& unitPrice,
                               const QVariant& salePrice) {
    shown_.insert(product, {unitPrice, salePrice});
}

void ShownPrices::markSetPrices(InventoryDocument& d) const {
    // A copy, from which each match is struck off, so one read line accounts for one saved line.
    // If product 7 was read once at 10 and is saved twice at 10, the first is unchanged and the
    // second is compared with the prices shown.
    QList<ReadLine> unmatched = read_;
    d.shownPrices.clear();
    for (InventoryLine& l : d.lines) {
        const auto asRead =
            std::find_if(unmatched.begin(), unmatched.end(), [&](const ReadLine& r) {
                return r.product == l.productId && db::sameStoredFigure(r.unitRate, l.unitRate) &&
                       db::sameStoredFigure(r.salePrice, l.salePrice);
            });
        if (asRead != unmatched.end()) {
            unmatched.erase(asRead);
            l.setsUnitPrice = l.setsSalePrice = false;
            continue;
        }
        const auto shown = shown_.constFind(l.productId);
        // With no price shown there is nothing to compare, so both prices count as set and
        // d.shownPrices gets no entry.
        if (shown == shown_.cend()) {
            l.setsUnitPrice = l.setsSalePrice = true;
            continue;
        }
        // Each price is judged alone: with 10 and 15 shown, a line at 12 and 15 sets only the
        // purchase price.
        l.setsUnitPrice = !rateIsPrice(l.unitRate, shown->unitPrice);
        l.setsSalePrice = !rateIsPrice(l.salePrice, shown->salePrice);
        d.shownPrices.insert(l.productId, *shown);
    }
}

void ShownPrices::showStored(db::Connection& c, qint64 product, frame::LineModel& model) {
    const db::RecordSet row = c.query(
        QStringLiteral("SELECT UnitPrice, SalePrice FROM gen_ProductsInfo WHERE ProductID = ?"),
        {product});
    if (row.isEmpty())
        return;
    const QVariant sale = row.value(QStringLiteral("SalePrice"));
    shown_.insert(product, {row.value(QStringLiteral("UnitPrice")), sale});
    // The lines read take the new sale price just as the model's lines do below; otherwise an
    // untouched line would no longer match in markSetPrices and would count as changed.
    for (ReadLine& r : read_)
        if (r.product == product)
            r.salePrice = sale.toDouble();
    for (int i = 0; i < model.count(); ++i)
        if (model.value(i, QStringLiteral("ProductID")).toLongLong() == product)
            model.setValue(i, saleColumn_, sale);
}

} // namespace inventory_posting
