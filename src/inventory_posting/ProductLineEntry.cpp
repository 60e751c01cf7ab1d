#include "inventory_posting/ProductLineEntry.h"

#include "blocks/CodeBlock.h"
#include "frame/DataForm.h"
#include "frame/Settings.h"
#include "inventory_master/mod_Inv.h"
#include "inventory_posting/InventoryDesign.h"
#include "inventory_posting/PartLines.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/MessageBox.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include <utility>

namespace inventory_posting {

ProductLineEntry::ProductLineEntry(PartFields& fields, PartLines& lines,
                                   const InventoryDesign& design)
    : fields_(fields), lines_(lines), design_(design), kind_(design.kind()) {
    if (kind_.store.setsPrices && kind_.rateBoxes.size() > 1)
        prices_.emplace(kind_.rateBoxes.at(0).column, kind_.rateBoxes.at(1).column);
}

void ProductLineEntry::declare(bool showsStock) {
    using frame::Input;
    const frame::Place elsewhere{.elsewhere = true};
    // The line entry: the product by code, list or F1, with its stock in hand and its price.
    // A line's remark only where the kind's lines carry one.
    if (kind_.remarksTyped())
        fields_.declare({{.name = "txt_DetailRemarks", .length = 100, .cell = elsewhere}});
    fields_.declare({{.input = Input::Amount,
                      .name = "txt_Quantity",
                      .into = &quantity_,
                      .cell = elsewhere,
                      .decimals = -1}});
    if (kind_.hasExpiry())
        fields_.declare({{.input = Input::Date, .name = "dtp_Expiry", .cell = elsewhere}});
    for (const RateBox& rate : kind_.rateBoxes) {
        ui::AmountBox* box = nullptr;
        fields_.declare({{.input = Input::Amount,
                          .name = rate.name,
                          .into = &box,
                          .cell = elsewhere,
                          .decimals = -1}});
        rateBoxes_ << box;
    }
    // The quantity and the rates take five and eight typed characters; a product's price, a
    // rate worked out from a typed amount and a line taken back stay whole.
    ui::TypingLimit(quantity_, 5);
    for (ui::AmountBox* rate : rateBoxes_)
        ui::TypingLimit(rate, 8);
    fields_.declare({{.input = Input::Amount,
                      .name = "txt_Amount",
                      .into = &amount_,
                      .cell = elsewhere,
                      .role = frame::Role::ShowOnly,
                      .decimals = -1}});
    blocks::CodeBlock::Options products =
        blocks::Products({.box = "txt_ProductCode",
                          .combo = "dbc_Product",
                          .caption = showsStock ? "lbl_StockQty" : nullptr,
                          .captionText = QStringLiteral("Stock"),
                          .codeLength = 6,
                          .next = remarks() ? static_cast<QWidget*>(remarks()) : quantity_,
                          .missing = kind_.messages.productMissing,
                          .icon = ui::MessageIcon::Critical});
    if (design_.unpricedChoiceKeepsCode()) {
        // A product picked without its price leaves the code box as it was.
        products.table.rules.codeOfChoice =
            [this, code = products.table.rules.codeOfChoice](const ui::DataCombo* combo) {
                return priced(combo->boundId()) ? code(combo) : product_->box()->text();
            };
    }
    product_ = new blocks::CodeBlock(fields_.owner(), std::move(products));
    ui::DataCombo* combo = product_->combo();
    // A product's title runs longer than a person's name: the combo shows one of 36 characters.
    combo->setLeastWidth(combo->fontMetrics().horizontalAdvance(QString(36, QLatin1Char('n'))) +
                         combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo) +
                         16);
    // The entry row's boxes show a long remark and the largest line figures whole.
    if (remarks())
        ui::ShowsWhole(remarks(), kind_.detailRemarksSample);
    ui::ShowsWhole(product_->box(), QStringLiteral("999999"));
    ui::ShowsWhole(quantity_, QStringLiteral("99999"));
    for (ui::AmountBox* rate : rateBoxes_)
        ui::ShowsWhole(rate, kind_.rateSample);
    // A line's amount of ten digits, as the totals under it.
    ui::ShowsWhole(amount_, QStringLiteral("99999999.99"));
    connect(combo, &ui::DataCombo::choiceChanged, this, [this] { productChosen(); });
    // After the code has chosen (or not) in the combo.
    if (design_.unlistedCodeShowsPrices())
        connect(product_->box(), &QLineEdit::textChanged, this, [this] { unlistedCodeTyped(); });
    connect(quantity_, &QLineEdit::textChanged, this, [this] { computeLineAmount(); });
    connect(rateBoxes_.value(0), &QLineEdit::textChanged, this, [this] { computeLineAmount(); });

    QList<frame::LineEntry> entries = product_->entries(
        QStringLiteral("ProductID"), QStringLiteral("ProductTitle"), QStringLiteral("ProductCode"));
    if (kind_.remarksTyped())
        entries << frame::LineEntry{.column = "Remarks", .field = remarks(), .marksBusy = false};
    if (expiry()) {
        // No mode opens or shuts the expiry picker.
        entries << frame::LineEntry{.column = "ExpiryDate",
                                    .field = expiry(),
                                    .kept = true,
                                    .marksBusy = false,
                                    .alwaysOpen = true};
        startExpiry();
    }
    entries << frame::LineEntry{.column = "Quantity", .field = quantity_};
    // Only the first rate marks the entry row as in use (a sale rate alone lets a line be taken
    // back over it).
    for (qsizetype i = 0; i < rateBoxes_.size(); ++i)
        entries << frame::LineEntry{
            .column = kind_.rateBoxes.at(i).column, .field = rateBoxes_.at(i), .marksBusy = i == 0};
    lines_.setEntries(entries);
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
                   product_->comboCell(QStringLiteral("Product &Title"))};
    if (product_->caption())
        row << product_->captionCell();
    if (kind_.remarksTyped())
        row << up(kind_.detailRemarksCaption, remarks());
    if (expiry())
        row << up(QStringLiteral("Expiry Date :"), expiry());
    // Enter adding the line where the kind says so: the line is added and the focus stays where
    // the adding put it.
    const auto entry = [this, &up](const QString& caption, QWidget* box) {
        frame::Cell c = up(caption, box);
        if (design_.addsLineOnEnter(box->objectName()))
            c.enterTo([lines = &lines_]() -> QWidget* {
                lines->addEntry();
                return nullptr;
            });
        return c;
    };
    row << entry(product_->caption() ? QStringLiteral("Qty") : QStringLiteral("Quantity"),
                 quantity_);
    for (qsizetype i = 0; i < rateBoxes_.size(); ++i)
        row << entry(kind_.rateBoxes.at(i).caption, rateBoxes_.at(i));
    row << entry(QStringLiteral("Amount"), amount_);
    return row;
}

void ProductLineEntry::startExpiry() {
    if (expiry())
        expiry()->setDate(QDate::currentDate().addDays(720));
}

void ProductLineEntry::rateFromAmount() {
    if (!fields_.entering())
        return;
    const double quantity = quantity_->value();
    if (quantity == 0)
        return;
    // The rate's own change then works the amount out again from the 2-decimal rate.
    rateBoxes_.first()->setValue(db::roundHalfEven(amount_->value() / quantity, 2));
}

db::RecordSet ProductLineEntry::pricesOf(const QString& column, const QVariant& value) const {
    QStringList prices;
    for (const RateBox& rate : kind_.rateBoxes)
        prices << rate.price;
    db::RecordSet product = db::current().query(
        QStringLiteral("SELECT ProductID, %1 FROM gen_ProductsInfo WHERE %2 = ?")
            .arg(prices.join(QStringLiteral(", ")), column),
        {value});
    product.moveFirst();
    return product;
}

bool ProductLineEntry::priced(qint64 productId) const {
    bool has = false;
    fields_.guarded(QStringLiteral("reading the product"), [&] {
        const db::RecordSet product = pricesOf(QStringLiteral("ProductID"), productId);
        has = !product.eof() && !product.value(1).isNull();
    });
    return has;
}

void ProductLineEntry::unlistedCodeTyped() {
    QLineEdit* box = product_->box();
    if (!fields_.entering() || !box->hasFocus() || product_->combo()->hasChoice())
        return;
    bool ok = false;
    const int code = box->text().trimmed().toInt(&ok);
    if (!ok || code <= 0)
        return;
    fields_.guarded(QStringLiteral("reading the product"), [&] {
        const db::RecordSet product = pricesOf(QStringLiteral("ProductCode"), code);
        if (product.eof() || product.value(1).isNull())
            return;
        // Shown, not chosen: the line is refused for its title.
        for (qsizetype i = 0; i < rateBoxes_.size(); ++i)
            rateBoxes_.at(i)->setValue(product.value(int(i) + 1).toDouble());
        if (QLabel* caption = product_->caption())
            caption->setText(product_->figureOf(product.integer(QStringLiteral("ProductID"))));
    });
}

void ProductLineEntry::productChosen() {
    if (!fields_.entering())
        return;
    const auto noRates = [this] {
        for (ui::AmountBox* box : rateBoxes_)
            box->setValue(0);
    };
    ui::DataCombo* combo = product_->combo();
    if (!combo->hasChoice()) {
        noRates();
        return;
    }
    if (design_.proposesOwnRate()) {
        const bool byCode = product_->box()->hasFocus();
        fields_.guarded(QStringLiteral("reading the product"), [&] {
            // A product without a rate to propose leaves the rate empty, to be typed.
            const std::optional<double> rate = design_.proposedRate(
                fields_.sessionId(), fields_.documentDate(), combo->boundId(), byCode);
            if (rate)
                rateBoxes_.first()->setValue(*rate);
            else
                rateBoxes_.first()->clearValue();
        });
        return;
    }
    fields_.guarded(QStringLiteral("reading the product"), [&] {
        const db::RecordSet product = pricesOf(QStringLiteral("ProductID"), combo->boundId());
        if (product.eof() || product.value(1).isNull()) {
            // A product without the price of its first rate: a typed code chooses nothing; picked
            // in the list, it is chosen, without its stock, and its rates typed.
            if (product_->box()->hasFocus())
                combo->clearChoice();
            if (product_->caption())
                product_->caption()->clear();
            noRates();
            return;
        }
        for (qsizetype i = 0; i < rateBoxes_.size(); ++i)
            rateBoxes_.at(i)->setValue(product.value(int(i) + 1).toDouble());
        // The prices the rate boxes propose are those the save compares with.
        if (prices_)
            prices_->productShown(combo->boundId(), product.value(1), product.value(2));
    });
}

void ProductLineEntry::computeLineAmount(bool settle) {
    if (!fields_.entering())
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
    const QDate date = fields_.field<QDateTimeEdit>("dtp_Date")->date();
    double available = inventory_master::GetOpeningStockQty(
                           c, static_cast<int>(fields_.sessionId()), productId, date, true)
                           .value_or(0);
    if (fields_.owner()->FormMode() == DataForm::ModeEdit && design_.storedStockTakenBack()) {
        // The stored document's own stock rows took out every line of the product it holds.
        const QVariant held = c.scalar(
            QStringLiteral(
                "SELECT SUM(Quantity) FROM data_SalesDetail WHERE SalesID = ? AND ProductID = ?"),
            {fields_.currentKey(), productId});
        if (held.toDouble() > 0)
            available += held.toDouble();
    }
    return available;
}

QList<frame::Check> ProductLineEntry::checks() {
    using frame::Check;
    ui::DataCombo* combo = product_->combo();
    QList<Check> checks{
        product_->check(),
        Check{quantity_->value() > 0, QStringLiteral("Product Quantity is Missing"), quantity_}
            .emptied()};
    QList<double> rates;
    QList<QWidget*> boxes;
    for (qsizetype i = 0; i < rateBoxes_.size(); ++i) {
        rates << rateBoxes_.at(i)->value();
        boxes << rateBoxes_.at(i);
        checks << Check{rates.last() > 0, kind_.rateBoxes.at(i).missing, rateBoxes_.at(i),
                        kind_.messages.missingTitle}
                      .critical();
    }
    checks << design_.rateChecks(rates, boxes);
    if (!gAllowDuplicateInSystemVouchers)
        checks << Check{lines_.model().find(QStringLiteral("ProductID"), combo->boundId()) < 0,
                        QStringLiteral("This Product has Been Already Entered..."), combo};
    if (design_.checksStock())
        checks << Check::step([this, combo] {
            const qint64 product = combo->boundId();
            if (GetAvailableStock(product) >= quantity_->value()) {
                stockHeld_.insert(product);
                return true;
            }
            // A shortage the user accepts is his: the save does not hold the product's lines to
            // the stock.
            stockHeld_.remove(product);
            const bool yes = design_.acceptsShortStock(combo->currentText(), fields_.owner());
            if (!yes && combo->isEnabled())
                combo->setFocus();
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
    // A stored line read back is its quantity at its rate, as exact as the two are stored (the
    // stock vouchers' to the cent): an update that changes nothing writes its stock row again as
    // it was.
    if (!line.isEmpty(QStringLiteral("SalesDetailID"))) {
        line.set("Amount", design_.storedAmountsInCents() ? db::roundHalfEven(quantity * rate, 2)
                                                          : quantity * rate);
        return;
    }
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
    frame::LineModel& model = lines_.model();
    if (line < 0 || line >= model.count())
        return;
    const frame::Line l = model.line(line);
    const TakenBack back{l.key("ProductID"), l.number("Quantity"),
                         l.number(kind_.rateBoxes.value(0).column), l.number("Amount")};
    const int before = model.count();
    // The stock caption keeps what it showed: taking a line back does not look the stock up.
    QLabel* caption = product_->caption();
    const QString shown = caption ? caption->text() : QString();
    lines_.takeBack(line);
    if (caption)
        caption->setText(shown);
    if (model.count() == before)
        return; // refused: the entry row holds a line being typed
    takenBack_ = back;
    amount_->setValue(back.amount);
}

} // namespace inventory_posting
