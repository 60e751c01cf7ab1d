#include "inventory_posting/ProductLineEntry.h"

#include "blocks/CodeBlock.h"
#include "frame/Settings.h"
#include "inventory_master/mod_Inv.h"
#include "inventory_posting/InventoryDocumentForm.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/MessageBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include <utility>

namespace inventory_posting {

ProductLineEntry::ProductLineEntry(InventoryDocumentForm& window) : w_(window), kind_(window.kind()) {}

void ProductLineEntry::declare() {
    using frame::Input;
    const frame::Place elsewhere{.elsewhere = true};
    // The line entry: the product by code, list or F1, with its stock in hand and its price.
    // A line's remark only where the kind's lines carry one.
    if (kind_.remarksTyped())
        w_.declare({{.name = "txt_DetailRemarks", .into = &w_.txt_DetailRemarks, .length = 100, .cell = elsewhere}});
    w_.declare({{.input = Input::Number, .name = "txt_Quantity", .into = &w_.txt_Quantity, .cell = elsewhere}});
    if (kind_.expiryDates)
        w_.declare({{.input = Input::Date, .name = "dtp_Expiry", .into = &w_.dtp_Expiry, .cell = elsewhere}});
    for (const RateBox& rate : kind_.rateBoxes) {
        QLineEdit* box = nullptr;
        w_.declare({{.input = Input::Amount, .name = rate.name, .into = &box, .cell = elsewhere, .decimals = -1}});
        rateBoxes_ << box;
    }
    // The quantity and the rates take five and eight typed characters; a product's price, a
    // rate worked out from a typed amount and a line taken back stay whole.
    ui::TypingLimit(w_.txt_Quantity, 5);
    for (QLineEdit* rate : rateBoxes_)
        ui::TypingLimit(rate, 8);
    w_.txt_rate = rateBoxes_.value(0);
    w_.declare({{.input = Input::Amount, .name = "txt_Amount", .into = &w_.txt_Amount, .cell = elsewhere,
                 .role = frame::Role::ShowOnly, .decimals = -1}});
    product_ = new blocks::CodeBlock(&w_, blocks::Products({.box = "txt_ProductCode",
                                                             .combo = "dbc_Product",
                                                             // The stock vouchers show no stock.
                                                             .caption = kind_.storeDocument ? nullptr
                                                                                            : "lbl_StockQty",
                                                             .captionText = QStringLiteral("Stock"),
                                                             .codeLength = 6,
                                                             .next = w_.txt_DetailRemarks ? w_.txt_DetailRemarks
                                                                                          : w_.txt_Quantity,
                                                             .missing = kind_.messages.productMissing,
                                                             .icon = ui::MessageIcon::Critical}));
    w_.txt_ProductCode = product_->box();
    w_.dbc_Product = product_->combo();
    w_.lbl_StockQty = product_->caption();
    // A product's title runs longer than a person's name: the combo shows one of 36 characters.
    w_.dbc_Product->setLeastWidth(w_.dbc_Product->fontMetrics().horizontalAdvance(QString(36, QLatin1Char('n'))) +
                                  w_.dbc_Product->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w_.dbc_Product) + 16);
    // The entry row's boxes show a long remark and the largest line figures whole.
    if (w_.txt_DetailRemarks)
        ui::ShowsWhole(w_.txt_DetailRemarks, kind_.detailRemarksSample);
    ui::ShowsWhole(w_.txt_ProductCode, QStringLiteral("999999"));
    ui::ShowsWhole(w_.txt_Quantity, QStringLiteral("99999"));
    for (QLineEdit* rate : rateBoxes_)
        ui::ShowsWhole(rate, kind_.rateSample);
    ui::ShowsWhole(w_.txt_Amount, QStringLiteral("9999999.99"));
    connect(w_.dbc_Product, &ui::DataCombo::choiceChanged, this, [this] { productChosen(); });
    connect(w_.txt_Quantity, &QLineEdit::textChanged, this, [this] { computeLineAmount(); });
    connect(w_.txt_rate, &QLineEdit::textChanged, this, [this] { computeLineAmount(); });

    QList<frame::LineEntry> entries =
        product_->entries(QStringLiteral("ProductID"), QStringLiteral("ProductTitle"), QStringLiteral("ProductCode"));
    if (kind_.remarksTyped())
        entries << frame::LineEntry{.column = "Remarks", .field = w_.txt_DetailRemarks, .marksBusy = false};
    if (w_.dtp_Expiry) {
        entries << frame::LineEntry{.column = "ExpiryDate", .field = w_.dtp_Expiry, .kept = true, .marksBusy = false};
        startExpiry();
    }
    entries << frame::LineEntry{.column = "Quantity", .field = w_.txt_Quantity};
    for (qsizetype i = 0; i < rateBoxes_.size(); ++i)
        entries << frame::LineEntry{.column = kind_.rateBoxes.at(i).column, .field = rateBoxes_.at(i)};
    w_.setLineEntries(entries);
}

void ProductLineEntry::followTypedAmount() {
    if (kind_.counter.amountTyped) {
        connect(w_.txt_Amount, &QLineEdit::textEdited, this, [this] { rateFromAmount(); });
        connect(w_.txt_Amount, &QLineEdit::editingFinished, this, [this] { computeLineAmount(true); });
    }
}

frame::Row ProductLineEntry::cells() {
    const auto up = [](const QString& caption, QWidget* w) { return frame::Cell(caption, w).above(); };
    frame::Row row{product_->codeCell(QStringLiteral("Code")), product_->comboCell(QStringLiteral("Product Title"))};
    if (w_.lbl_StockQty)
        row << product_->captionCell();
    if (kind_.remarksTyped())
        row << up(kind_.detailRemarksCaption, w_.txt_DetailRemarks);
    if (w_.dtp_Expiry)
        row << up(QStringLiteral("Expiry Date :"), w_.dtp_Expiry);
    // Enter adding the line: the line is added and the focus stays where the adding put it.
    const auto adds = [this](frame::Cell c) {
        if (kind_.counter.enterAddsLine)
            c.enterTo([w = &w_]() -> QWidget* {
                w->AddEntry();
                return nullptr;
            });
        return c;
    };
    row << adds(up(kind_.storeDocument ? QStringLiteral("Quantity") : QStringLiteral("Qty"), w_.txt_Quantity));
    for (qsizetype i = 0; i < rateBoxes_.size(); ++i)
        row << up(kind_.rateBoxes.at(i).caption, rateBoxes_.at(i));
    row << (kind_.counter.amountTyped ? adds(up(QStringLiteral("Amount"), w_.txt_Amount))
                                      : up(QStringLiteral("Amount"), w_.txt_Amount));
    return row;
}

void ProductLineEntry::startExpiry() {
    if (w_.dtp_Expiry)
        w_.dtp_Expiry->setDate(QDate::currentDate().addDays(720));
}

void ProductLineEntry::rateFromAmount() {
    if (w_.FormMode() == DataForm::ModeBrowse)
        return;
    const double quantity = ui::leadingNumber(w_.txt_Quantity->text());
    if (quantity == 0)
        return;
    // The rate's own change then works the amount out again from the 2-decimal rate.
    w_.txt_rate->setText(ui::plainNumber(db::roundHalfEven(ui::leadingNumber(w_.txt_Amount->text()) / quantity, 2)));
}

void ProductLineEntry::productChosen() {
    if (w_.FormMode() == DataForm::ModeBrowse)
        return;
    const auto noRates = [this] {
        for (QLineEdit* box : rateBoxes_)
            box->setText(QStringLiteral("0"));
    };
    if (!w_.dbc_Product->hasChoice()) {
        noRates();
        return;
    }
    if (kind_.proposedRate) {
        const bool byCode = w_.txt_ProductCode->hasFocus();
        w_.guarded(QStringLiteral("reading the product"), [&] {
            // A product without a rate to propose leaves the rate empty, to be typed.
            const std::optional<double> rate = kind_.proposedRate(w_.sessionId(), w_.dbc_Product->boundId(), byCode);
            w_.txt_rate->setText(rate ? ui::plainNumber(*rate) : QString());
        });
        return;
    }
    w_.guarded(QStringLiteral("reading the product"), [&] {
        QStringList prices;
        for (const RateBox& rate : kind_.rateBoxes)
            prices << rate.price;
        db::RecordSet product = db::current().query(
            QStringLiteral("SELECT %1 FROM gen_ProductsInfo WHERE ProductID = ?").arg(prices.join(QStringLiteral(", "))),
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
            rateBoxes_.at(i)->setText(ui::plainNumber(product.value(int(i)).toDouble()));
    });
}

void ProductLineEntry::computeLineAmount(bool settle) {
    if (w_.FormMode() == DataForm::ModeBrowse)
        return;
    // An amount being typed stays as typed until the box is left, then settles at the amount
    // the 2-decimal rate gives.
    if (!settle && kind_.counter.amountTyped && w_.txt_Amount->hasFocus())
        return;
    // The amount follows its quantity and rate, never typed (a line's own is computed again as
    // it is added); an entry row cleared shows none.
    if (w_.txt_rate->text().isEmpty() && w_.txt_Quantity->text().isEmpty()) {
        w_.txt_Amount->clear();
        return;
    }
    w_.txt_Amount->setText(ui::plainNumber(
        db::roundHalfEven(ui::leadingNumber(w_.txt_rate->text()) * ui::leadingNumber(w_.txt_Quantity->text()), 2)));
}

double ProductLineEntry::GetAvailableStock(qint64 productId) const {
    db::Connection& c = db::current();
    double available = inventory_master::GetOpeningStockQty(c, static_cast<int>(w_.sessionId()), productId,
                                                            w_.dtp_Date->date(), true)
                           .value_or(0);
    if (w_.FormMode() == DataForm::ModeEdit && kind_.storedStockAddedBack) {
        // The stored document's own stock rows took out every line of the product it holds.
        const QVariant held = c.scalar(
            QStringLiteral("SELECT SUM(Quantity) FROM data_SalesDetail WHERE SalesID = ? AND ProductID = ?"),
            {w_.currentKey(), productId});
        if (held.toDouble() > 0)
            available += held.toDouble();
    }
    return available;
}

QList<frame::Check> ProductLineEntry::checks() {
    using frame::Check;
    QList<Check> checks{
        product_->check(),
        Check{ui::leadingNumber(w_.txt_Quantity->text()) > 0, QStringLiteral("Product Quantity is Missing"), w_.txt_Quantity}
            .emptied()};
    for (qsizetype i = 0; i < rateBoxes_.size(); ++i)
        checks << Check{ui::leadingNumber(rateBoxes_.at(i)->text()) > 0, kind_.rateBoxes.at(i).missing,
                        rateBoxes_.at(i), kind_.messages.missingTitle}
                      .critical();
    if (!(kind_.allowsDuplicates && kind_.allowsDuplicates()))
        checks << Check{w_.lines()->find(QStringLiteral("ProductID"), w_.dbc_Product->boundId()) < 0,
                        QStringLiteral("This Product has Been Already Entered..."), w_.dbc_Product};
    if (kind_.checksStock && kind_.checksStock())
        checks << Check::step([this] {
            const qint64 product = w_.dbc_Product->boundId();
            if (GetAvailableStock(product) >= ui::leadingNumber(w_.txt_Quantity->text())) {
                stockHeld_.insert(product);
                return true;
            }
            // A shortage the user accepts is his: the save does not hold the product's lines to
            // the stock.
            stockHeld_.remove(product);
            if (kind_.shortStockRefused) {
                ui::msgCritical(kind_.messages.shortStock.arg(w_.dbc_Product->currentText()), QString(), &w_);
                if (w_.dbc_Product->isEnabled())
                    w_.dbc_Product->setFocus();
                return false;
            }
            const bool yes = ui::msgQuestion(kind_.messages.shortStock.arg(w_.dbc_Product->currentText()),
                QString(), &w_, ui::MessageIcon::Critical,
                kind_.shortStockDefaultsNo ? ui::MessageAnswer::No : ui::MessageAnswer::Yes);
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
    if (back && back->product == line.key("ProductID") && back->quantity == quantity && back->rate == rate) {
        line.set("Amount", back->amount);
        return;
    }
    line.set("Amount", db::roundHalfEven(quantity * rate, 2));
}

void ProductLineEntry::takeBack(int line) {
    if (line < 0 || line >= w_.lines()->count())
        return;
    const frame::Line l = w_.lines()->line(line);
    const TakenBack back{l.key("ProductID"), l.number("Quantity"), l.number(kind_.rateBoxes.value(0).column),
                         l.number("Amount")};
    const int before = w_.lines()->count();
    w_.takeLineBack(line);
    if (w_.lines()->count() == before)
        return; // refused: the entry row holds a line being typed
    takenBack_ = back;
    w_.txt_Amount->setText(ui::plainNumber(back.amount));
}

} // namespace inventory_posting
