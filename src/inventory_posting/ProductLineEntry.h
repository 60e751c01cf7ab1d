#pragma once

#include "frame/FormLayout.h"
#include "frame/LineModel.h"
#include "frame/SaveChecks.h"
#include "inventory_posting/PartFields.h"
#include "inventory_posting/ShownPrices.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/DateBox.h"

#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QSet>

#include <optional>

namespace ui {
class AmountBox;
}

namespace blocks {
class CodeBlock;
}

namespace inventory_posting {

class InventoryDesign;
class PartLines;
struct InventoryKind;

// The product line entry of an inventory document: the product by code, list or F1 with its stock
// in hand and its price, the line's remark and expiry where the kind's lines carry them, the
// quantity, each rate box and the amount they give; the line checks with the stock allowance and
// the line's amount as it joins the others.
class ProductLineEntry : public QObject {
    Q_OBJECT
public:
    // The entry among the window's `fields`, adding to its `lines`, of the design's kind.
    ProductLineEntry(PartFields& fields, PartLines& lines, const InventoryDesign& design);

    // Declares the entry's fields and the product block, and gives the pattern the line entries;
    // a store document's entry shows no stock.
    void declare(bool showsStock);
    // A typed amount sets the rate, where the kind lets the amount be typed.
    void followTypedAmount();
    // The line entry row: the product, its stock, the remarks, the quantity, each rate box and
    // the amount.
    frame::Row cells();
    // The line checks: the product, the quantity, each rate, the duplicate and the stock.
    QList<frame::Check> checks();
    // The line's amount, quantity times the first rate, unless it came with one or is the line
    // just taken back, added again as it was.
    void completeLine(frame::Line& line);
    // Takes a line back into the entry row with its own amount (a line filled from another
    // document keeps its unrounded quantity times rate while its product, quantity and rate stay).
    void takeBack(int line);
    // Forgets the line taken back (a record shown or cleared).
    void forgetTakenBack() { takenBack_.reset(); }
    // Whether the lines of the product were added with the stock in hand, no shortage accepted:
    // the save holds them to the stock again. Forgotten when a record is shown or cleared.
    bool stockHeld(qint64 productId) const { return stockHeld_.contains(productId); }
    void forgetStockHeld() { stockHeld_.clear(); }
    // What the window showed of its products' prices, where the kind's lines set them (a
    // purchase's); none for any other kind. The entry row's product choice is shown here.
    ShownPrices* shownPrices() { return prices_ ? &*prices_ : nullptr; }
    // The expiry box's first date, the workstation's date 720 days on.
    void startExpiry();
    // The stock a line of the product may take: the stock in hand in the document's session
    // up to its date, and while editing what the stored document itself holds of the product.
    double GetAvailableStock(qint64 productId) const;

    // The product block, the line's remark and expiry (none where the kind's lines carry none),
    // the quantity, the kind's rate boxes in its order, and the amount.
    blocks::CodeBlock* product() const { return product_; }
    QLineEdit* remarks() const { return fields_.find<QLineEdit>("txt_DetailRemarks"); }
    ui::DateBox* expiry() const { return fields_.find<ui::DateBox>("dtp_Expiry"); }
    ui::AmountBox* quantity() const { return quantity_; }
    const QList<ui::AmountBox*>& rateBoxes() const { return rateBoxes_; }
    ui::AmountBox* amount() const { return amount_; }

private:
    void productChosen();
    // The product whose `column` holds `value`, its ProductID and the prices of the kind's rate
    // boxes in their order, at its row (at the end without one).
    db::RecordSet pricesOf(const QString& column, const QVariant& value) const;
    // Whether the product has the price of the first rate.
    bool priced(qint64 productId) const;
    // A code typed that chose nothing: a product the list leaves out shows its rates and stock.
    void unlistedCodeTyped();
    // The amount from the quantity and the rate; `settle`: also over an amount being typed.
    void computeLineAmount(bool settle = false);
    // A typed amount sets the rate.
    void rateFromAmount();

    PartFields& fields_;
    PartLines& lines_;
    const InventoryDesign& design_;
    const InventoryKind& kind_;
    ui::AmountBox* quantity_ = nullptr;
    ui::AmountBox* amount_ = nullptr;
    QList<ui::AmountBox*> rateBoxes_; // the first the rate the amount follows
    blocks::CodeBlock* product_ = nullptr;
    // The line last taken back: its product, quantity, rate and amount.
    struct TakenBack {
        qint64 product = 0;
        double quantity = 0;
        double rate = 0;
        double amount = 0;
    };
    std::optional<TakenBack> takenBack_;
    QSet<qint64> stockHeld_;
    std::optional<ShownPrices> prices_;
};

} // namespace inventory_posting
