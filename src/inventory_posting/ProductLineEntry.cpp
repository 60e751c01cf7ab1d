#include "inventory_posting/ProductLineEntry.h"

#include "blocks/CodeBlock.h"
#include "frame/Settings.h"
#include "inventory_master/mod_Inv.h"
#include "inventory_posting/InventoryDesign.h"
#include "inventory_posting/InventoryDocumentForm.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/MessageBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include <utility>

namespace inventory_posting {

ProductLineEntry::ProductLineEntry(InventoryDocumentForm& window)
    : w_(window), design_(window.design()), kind_(window.kind()) {}

void ProductLineEntry::declare(bool showsStock) {
    using frame::Input;
    const frame::Place elsewhere{.elsewhere = true};
    // The line entry: the product by code, list or F1, with its stock in hand and its price.
    // A line's remark only where the kind's lines carry one.
    if (kind_.remarksTyped())
        w_.declare({{.name = "txt_DetailRemarks",
                     .into = &w_.txt_DetailRemarks,
                     .length = 100,
                     .cell = elsewhere}});
    w_.declare({{.input = Input::Amount,
                 .name = "txt_Quantity",
                 .into = &quantity_,
                 .cell = elsewhere,
                 .decimals = -1}});
    w_.txt_Quantity = quantity_;
    if (kind_.hasExpiry())
        w_.declare({{.input = Input::Date,
                     .name = "dtp_Expiry",
                     .into = &w_.dtp_Expiry,
                     .cell = elsewhere}});
    for (const RateBox& rate : kind_.rateBoxes) {
        ui::AmountBox* box = nullptr;
        w_.declare({{.input = Input::Amount,
                     .name = rate.name,
                     .into = &box,
                     .cell = elsewhere,
                     .decimals = -1}});
        rateBoxes_ << box;
    }
    // The quantity and the rates take five and eight typed characters; a product's price, a
    // rate worked out from a typed amount and a line taken back stay whole.
    ui::TypingLimit(w_.txt_Quantity, 5);
    for (ui::AmountBox* rate : rateBoxes_)
        ui::TypingLimit(rate, 8);
    w_.txt_rate = rateBoxes_.value(0);
    w_.declare({{.input = Input::Amount,
                 .name = "txt_Amount",
                 .into = &amount_,
                 .cell = elsewhere,
                 .role = frame::Role::ShowOnly,
                 .decimals = -1}});
    w_.txt_Amount = amount_;
    product_ = new blocks::CodeBlock(
        &w_,
        blocks::Products({.box = "txt_ProductCode",
                          .combo = "dbc_Product",
                          .caption = showsStock ? "lbl_StockQty" : nullptr,
                          .captionText = QStringLiteral("Stock"),
                          .codeLength = 6,
                          .next = w_.txt_DetailRemarks ? w_.txt_DetailRemarks : w_.txt_Quantity,
                          .missing = kind_.messages.productMissing,
                          .icon = ui::MessageIcon::Critical}));
    w_.txt_ProductCode = product_->box();
    w_.dbc_Product = product_->combo();
    w_.lbl_StockQty = product_->caption();
    // A product's title runs longer than a person's name: the combo shows one of 36 characters.
    w_.dbc_Product->setLeastWidth(
        w_.dbc_Product->fontMetrics().horizontalAdvance(QString(36, QLatin1Char('n'))) +
        w_.dbc_Product->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w_.dbc_Product) +
        16);
    // The entry row's boxes show a long remark and the largest line figures whole.
    if (w_.txt_DetailRemarks)
        ui::ShowsWhole(w_.txt_DetailRemarks, kind_.detailRemarksSample);
    ui::ShowsWhole(w_.txt_ProductCode, QStringLiteral("999999"));
    ui::ShowsWhole(w_.txt_Quantity, QStringLiteral("99999"));
    for (ui::AmountBox* rate : rateBoxes_)
        ui::ShowsWhole(rate, kind_.rateSample);
    ui::ShowsWhole(w_.txt_Amount, QStringLiteral("9999999.99"));
    connect(w_.dbc_Product, &ui::DataCombo::choiceChanged, this, [this] { productChosen(); });
    connect(w_.txt_Quantity, &QLineEdit::textChanged, this, [this] { computeLineAmount(); });
    connect(w_.txt_rate, &QLineEdit::textChanged, this, [this] { computeLineAmount(); });

    QList<frame::LineEntry> entries = product_->entries(
        QStringLiteral("ProductID"), QStringLiteral("ProductTitle"), QStringLiteral("ProductCode"));
    if (kind_.remarksTyped())
        entries << frame::LineEntry{
            .column = "Remarks", .field = w_.txt_DetailRemarks, .marksBusy = false};
    if (w_.dtp_Expiry) {
        entries << frame::LineEntry{
            .column = "ExpiryDate", .field = w_.dtp_Expiry, .kept = true, .marksBusy = false};
        startExpiry();
    }
    entries << frame::LineEntry{.column = "Quantity", .field = w_.txt_Quantity};
    for (qsizetype i = 0; i < rateBoxes_.size(); ++i)
        entries << frame::LineEntry{.column = kind_.rateBoxes.at(i).column,
                                    .field = rateBoxes_.at(i)};
    w_.setLineEntries(entries);
}

void ProductLineEntry::followTypedAmount() {
    // Only a kind that opens the amount box lets it be typed in.
    connect(amount_, &QLineEdit::textEdited, this, [this] { rateFromAmount(); });
    connect(amount_, &QLineEdit::editingFinished, this, [this] { computeLineAmount(true); });
}

frame::Row ProductLineEntry::cells() {
    const auto up = [](const QString& caption, QWidget* w) {
        return frame::Cell(caption, w).above();
    };
    frame::Row row{product_->codeCell(QStringLiteral("Code")),
                   product_->comboCell(QStringLiteral("Product Title"))};
    if (w_.lbl_StockQty)
        row << product_->captionCell();
    if (kind_.remarksTyped())
        row << up(kind_.detailRemarksCaption, w_.txt_DetailRemarks);
    if (w_.dtp_Expiry)
        row << up(QStringLiteral("Expiry Date :"), w_.dtp_Expiry);
    // Enter adding the line where the kind says so: the line is added and the focus stays where
    // the adding put it.
    const auto entry = [this, &up](const QString& caption, QWidget* box) {
        frame::Cell c = up(caption, box);
        if (design_.addsLineOnEnter(box->objectName()))
            c.enterTo([w = &w_]() -> QWidget* {
                w->AddEntry();
                return nullptr;
            });
        return c;
    };
    row << entry(w_.lbl_StockQty ? QStringLiteral("Qty") : QStringLiteral("Quantity"),
                 w_.txt_Quantity);
    for (qsizetype i = 0; i < rateBoxes_.size(); ++i)
        row << entry(kind_.rateBoxes.at(i).caption, rateBoxes_.at(i));
    row << entry(QStringLiteral("Amount"), w_.txt_Amount);
    return row;
}

void ProductLineEntry::startExpiry() {
    if (w_.dtp_Expiry)
        w_.dtp_Expiry->setDate(QDate::currentDate().addDays(720));
}

void ProductLineEntry::rateFromAmount() {
    if (w_.FormMode() == DataForm::ModeBrowse)
        return;
    const double quantity = quantity_->value();
    if (quantity == 0)
        return;
    // The rate's own change then works the amount out again from the 2-decimal rate.
    rateBoxes_.first()->setValue(db::roundHalfEven(amount_->value() / quantity, 2));
}

void ProductLineEntry::productChosen() {
    if (w_.FormMode() == DataForm::ModeBrowse)
        return;
    const auto noRates = [this] {
        for (ui::AmountBox* box : rateBoxes_)
            box->setValue(0);
    };
    if (!w_.dbc_Product->hasChoice()) {
        noRates();
        return;
    }
    if (design_.proposesOwnRate()) {
        const bool byCode = w_.txt_ProductCode->hasFocus();
        w_.guarded(QStringLiteral("reading the product"), [&] {
            // A product without a rate to propose leaves the rate empty, to be typed.
            const std::optional<double> rate =
                design_.proposedRate(w_.sessionId(), w_.dbc_Product->boundId(), byCode);
            if (rate)
                rateBoxes_.first()->setValue(*rate);
            else
                rateBoxes_.first()->clearValue();
        });
        return;
    }
    w_.guarded(QStringLiteral("reading the product"), [&] {
        QStringList prices;
        for (const RateBox& rate : kind_.rateBoxes)
            prices << rate.price;
        db::RecordSet product = db::current().query(
            QStringLiteral("SELECT %1 FROM gen_ProductsInfo WHERE ProductID = ?")
                .arg(prices.join(QStringLiteral(", "))),
            {w_.dbc_Product->boundId()});
        if (!product.moveTo(0) || product.value(0).isNull()) {
            // A product without the price of its first rate: a typed code chooses nothing; picked
            // in the list, it is chosen, without its stock, and its rates typed.
            if (w_.txt_ProductCode->hasFocus())
                w_.dbc_Product->clearChoice();
            if (w_.lbl_StockQty)
                w_.lbl_StockQty->clear();
            noRates();
            return;
        }
        for (qsizetype i = 0; i < rateBoxes_.size(); ++i)
            rateBoxes_.at(i)->setValue(product.value(int(i)).toDouble());
    });
}

void ProductLineEntry::computeLineAmount(bool settle) {
    if (w_.FormMode() == DataForm::ModeBrowse)
        return;
    // An amount being typed stays as typed until the box is left, then settles at the amount
    // the 2-decimal rate gives.
    if (!settle && design_.amountTyped() && amount_->hasFocus())
        return;
    // The amount follows its quantity and rate, never typed (a line's own is computed again as
    // it is added); an entry row cleared shows none.
    ui::AmountBox* rate = rateBoxes_.first();
    if (rate->text().isEmpty() && quantity_->text().isEmpty()) {
        amount_->clearValue();
        return;
    }
    amount_->setValue(db::roundHalfEven(rate->value() * quantity_->value(), 2));
}

double ProductLineEntry::GetAvailableStock(qint64 productId) const {
    db::Connection& c = db::current();
    double available = inventory_master::GetOpeningStockQty(c, static_cast<int>(w_.sessionId()),
                                                            productId, w_.dtp_Date->date(), true)
                           .value_or(0);
    if (w_.FormMode() == DataForm::ModeEdit && design_.storedStockTakenBack()) {
        // The stored document's own stock rows took out every line of the product it holds.
        const QVariant held = c.scalar(
            QStringLiteral(
                "SELECT SUM(Quantity) FROM data_SalesDetail WHERE SalesID = ? AND ProductID = ?"),
            {w_.currentKey(), productId});
        if (held.toDouble() > 0)
            available += held.toDouble();
    }
    return available;
}

QList<frame::Check> ProductLineEntry::checks() {
    using frame::Check;
    QList<Check> checks{product_->check(),
                        Check{quantity_->value() > 0, QStringLiteral("Product Quantity is Missing"),
                              w_.txt_Quantity}
                            .emptied()};
    for (qsizetype i = 0; i < rateBoxes_.size(); ++i)
        checks << Check{rateBoxes_.at(i)->value() > 0, kind_.rateBoxes.at(i).missing,
                        rateBoxes_.at(i), kind_.messages.missingTitle}
                      .critical();
    if (!gAllowDuplicateInSystemVouchers)
        checks << Check{w_.lines()->find(QStringLiteral("ProductID"), w_.dbc_Product->boundId()) <
                            0,
                        QStringLiteral("This Product has Been Already Entered..."), w_.dbc_Product};
    if (design_.checksStock())
        checks << Check::step([this] {
            const qint64 product = w_.dbc_Product->boundId();
            if (GetAvailableStock(product) >= quantity_->value()) {
                stockHeld_.insert(product);
                return true;
            }
            // A shortage the user accepts is his: the save does not hold the product's lines to
            // the stock.
            stockHeld_.remove(product);
            const bool yes = design_.acceptsShortStock(w_.dbc_Product->currentText(), &w_);
            if (!yes && w_.dbc_Product->isEnabled())
                w_.dbc_Product->setFocus();
            return yes;
        });
    return checks;
}

void ProductLineEntry::completeLine(frame::Line& line) {
    // A line filled from another document keeps the amount it came with; one without a rate (a
    // package's product without a sale price) has no amount either.
    const QString rateColumn = kind_.rateBoxes.value(0).column;
    if (!line.isEmpty("Amount") || line.isEmpty(rateColumn))
        return;
    const double quantity = line.number("Quantity");
    const double rate = line.number(rateColumn);
    // The line taken back and added again unchanged is the line it was, its amount with it.
    const std::optional<TakenBack> back = std::exchange(takenBack_, std::nullopt);
    if (back && back->product == line.key("ProductID") && back->quantity == quantity &&
        back->rate == rate) {
        line.set("Amount", back->amount);
        return;
    }
    line.set("Amount", db::roundHalfEven(quantity * rate, 2));
}

void ProductLineEntry::takeBack(int line) {
    if (line < 0 || line >= w_.lines()->count())
        return;
    const frame::Line l = w_.lines()->line(line);
    const TakenBack back{l.key("ProductID"), l.number("Quantity"),
                         l.number(kind_.rateBoxes.value(0).column), l.number("Amount")};
    const int before = w_.lines()->count();
    w_.takeLineBack(line);
    if (w_.lines()->count() == before)
        return; // refused: the entry row holds a line being typed
    takenBack_ = back;
    amount_->setValue(back.amount);
}

} // namespace inventory_posting
