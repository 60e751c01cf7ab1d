/*
 * Edits one product at a time: its code, its purchase and sale rates, and its opening stock, the
 * last by a signed adjustment instead of a new total. Choosing a product runs productChosen, which
 * reads the opening quantity into stock_ and, through LoadProductRates, the code and rates into
 * shown_ as the very texts put in the boxes. UpdateProductRates compares the boxes with shown_ to
 * find what was typed, and the locked stored row with shown_ to find what changed meanwhile, then
 * writes in one transaction. An empty shown_ means that no product has been loaded, and Update
 * then refuses to write.
 */
#include "stock/frm_ProductRatesInfo2.h"

#include "frame/FormCycle.h"
#include "frame/FormLayout.h"
#include "frame/LookupCatalogue.h"
#include "frame/SessionHold.h"
#include "frame/Settings.h"
#include "frame/SharedLookups.h"
#include "inventory_master/ProductChanged.h"
#include "inventory_master/mod_Inv.h"
#include "ledger/OpeningBalances.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"
#include "stock/OpeningStock.h"
#include "stock/StockWindows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

namespace {

using formcycle::conn;
using formcycle::makeButton;

// firstActivation looks up the user's rights under this key, and Update stays disabled unless they
// hold EDIT. The text is a lookup key, so changing it changes which right governs the button.
const QString kProductRatesKey = QStringLiteral("mnuProductOrderInfo");

// Null gives an empty text and zero a number, so a rate never entered stays distinct from a rate
// of 0, both in the box and when shownRates texts are compared.
QString shownValue(const QVariant& v) {
    return v.isNull() ? QString() : ui::plainNumber(v.toDouble());
}

} // namespace

// Builds the controls and wires them, but reads nothing from the database; that waits for
// firstActivation. The handlers on the code and stock boxes act only while their box has focus, so
// they answer the user's typing and not the texts this class sets itself.
frm_ProductRatesInfo2::frm_ProductRatesInfo2(QWidget* parent) : ActivatedWindow(parent) {
    lbl_Caption = ledger::SetUpOpeningWindow(
        this, QStringLiteral("frm_ProductRatesInfo2"),
        QStringLiteral(" Products Purchase Sales Rate And Opening Stock Modifications"),
        QStringLiteral("formGraphicsLarge"),
        QStringLiteral("Product Rates And Stocks Updation Informations"));
    txt_ProductCode = ui::make<QLineEdit>(this, "txt_ProductCode");
    txt_ProductCode->setMaxLength(11);
    txt_ProductCode->setFixedWidth(ui::twipsToPixels(1500));
    dbc_Product = ui::make<ui::DataCombo>(this, "dbc_Product");
    dbc_Product->setMinimumWidth(ui::twipsToPixels(5000));
    lbl_StockQty = ui::make<QLabel>(this, "lbl_StockQty");
    QFont large = lbl_StockQty->font();
    large.setBold(true);
    // Scaled from the font the label already has, so a 10 point font becomes 16 point.
    large.setPointSizeF(large.pointSizeF() * 1.6);
    lbl_StockQty->setFont(large);
    lbl_StockQty->setMinimumWidth(ui::twipsToPixels(2000));
    lbl_StockQty->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txt_UnitPrice = ui::makeAmount(this, "txt_UnitPrice", 12, -1);
    txt_SPrice = ui::makeAmount(this, "txt_SPrice", 12, -1);
    txt_Stock = ui::makeAmount(this, "txt_Stock", 12, -1);
    for (ui::AmountBox* box : {txt_UnitPrice, txt_SPrice, txt_Stock}) {
        box->setFixedWidth(ui::twipsToPixels(1500));
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Signed: a minus only in front.
    ui::SignedKeyFilter(txt_ProductCode);
    ui::SignedKeyFilter(txt_Stock);
    lbl_NewStock = ui::make<QLabel>(this, "lbl_NewStock");
    lbl_NewStock->setMinimumWidth(ui::twipsToPixels(1500));
    lbl_NewStock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Cmd_Update = makeButton(this, "Cmd_Update", QStringLiteral("&Update"));
    cmd_Close = makeButton(this, "cmd_Close", QStringLiteral("&Close"));

    stock::PairProductCode(txt_ProductCode, dbc_Product, txt_Stock);

    // Any change of product arrives here, so productChosen is the one place that loads a product.
    // An exception from its queries is left to Guarded instead of escaping into Qt's signal
    // delivery.
    connect(dbc_Product, &ui::DataCombo::choiceChanged, this, [this] {
        stock::Guarded(QStringLiteral("reading the product"), [this] { productChosen(); });
    });
    // Emptying the code by hand empties the whole window. ClearProductFields clears this box
    // again, but a box already empty emits no textChanged, so the handler does not loop.
    connect(txt_ProductCode, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (txt_ProductCode->hasFocus() && text.isEmpty())
            ClearProductFields();
    });
    connect(txt_Stock, &QLineEdit::textChanged, this, [this] {
        if (txt_Stock->hasFocus())
            showNewStock();
    });
    connect(Cmd_Update, &QPushButton::clicked, this, [this] {
        UpdateProductRates();
        focusCode();
    });
    connect(cmd_Close, &QPushButton::clicked, this, [this] { ui::closeChildWindow(this); });

    using frame::Cell;
    // Blank cells fill the second line of the group under the two rates, so that lbl_NewStock
    // stands beneath the Opening Stock box it is worked out from.
    const Cell none = Cell::text(QString());
    ui::KeyboardRules::install(this);
    describe({.rows = {{{"Code :", txt_ProductCode}, {lbl_StockQty}},
                       {{"Product Title :", dbc_Product}},
                       {Cell::group({{Cell("Puchase Rate :", txt_UnitPrice).above(),
                                      Cell("Sale Rate C :", txt_SPrice).above(),
                                      Cell("Opening Stock :", txt_Stock).above(), Cell::space()},
                                     {none, none, {lbl_NewStock}, Cell::space()}})}},
              .buttons = {Cmd_Update, cmd_Close}});

    resize(ui::twipsToPixels(9600), ui::twipsToPixels(4600));
}

// Done here because Qt destroys child widgets in the base class destructor, when stock_ and shown_
// are already gone, and these three controls have handlers that use them.
frm_ProductRatesInfo2::~frm_ProductRatesInfo2() {
    ledger::DetachFromWindow(this, {txt_ProductCode, txt_Stock, dbc_Product});
}

void frm_ProductRatesInfo2::focusCode() {
    stock::FocusIfEnabled(txt_ProductCode);
}

void frm_ProductRatesInfo2::firstActivation() {
    stock::RunFirstActivation(
        this,
        [this] {
            // PopulateProducts: every product, discontinued ones included.
            frame::LookupField::bind(dbc_Product, {.entry = frame::Lookup::AllProducts})->fill();
            StatusBar1->showMessage(
                QStringLiteral("Products Purchase Sales Rates Updation Information..."));
            Cmd_Update->setEnabled(
                GetFormRights(kProductRatesKey, login::LoginManager::instance().UserCode())
                    .contains(QLatin1String("EDIT")));
        },
        [this] { focusCode(); });
}

// Both members are reset before anything is read: if a query throws, shown_ stays empty and Update
// cannot write against the previous product's values.
void frm_ProductRatesInfo2::productChosen() {
    stock_ = 0;
    shown_.reset();
    if (dbc_Product->hasChoice()) {
        // No quantity returned counts as 0, so the new stock then equals the adjustment alone.
        stock_ = inventory_master::GetOpeningStockQty(conn(), static_cast<int>(gCurrentSessionID),
                                                      dbc_Product->boundId(), gDailyDate, true)
                     .value_or(0.0);
        lbl_StockQty->setText(ui::plainNumber(stock_));
        LoadProductRates();
    } else {
        lbl_StockQty->clear();
    }
    // Runs with or without a choice, since an adjustment may already be typed and must be added to
    // the new product's quantity.
    showNewStock();
}

// Fills the boxes and shown_ from the same row, so that straight after loading no box counts as
// typed over. When no row is found it returns with shown_ still empty, as productChosen left it.
void frm_ProductRatesInfo2::LoadProductRates() {
    db::RecordSet rows = conn().query(
        QStringLiteral("SELECT vw_ProductsInfo.ProductID, vw_ProductsInfo.ProductCode, "
                       "vw_ProductsInfo.ProductTitle, "
                       "vw_ProductsInfo.UnitPrice, vw_ProductsInfo.SalePrice, "
                       "COALESCE(StockBalances.OpeningBal, 0) "
                       "AS OpeningBal FROM vw_ProductsInfo LEFT OUTER JOIN StockBalances ON "
                       "vw_ProductsInfo.ProductID = StockBalances.ProductID WHERE "
                       "vw_ProductsInfo.ProductID = ?"),
        {dbc_Product->boundId()});
    if (rows.isEmpty()) {
        // Never another product's code, rates or count in the boxes and the status bar.
        ui::ShowFoundCount(StatusBar1, 0);
        // While the user is in the code box its text is left alone, or their typing would be
        // overwritten halfway.
        if (!txt_ProductCode->hasFocus())
            txt_ProductCode->clear();
        txt_UnitPrice->clear();
        txt_SPrice->clear();
        return;
    }
    rows.moveFirst();
    shown_ = shownRates(rows);
    if (!txt_ProductCode->hasFocus() && txt_ProductCode->text() != shown_->code)
        txt_ProductCode->setText(shown_->code);
    txt_UnitPrice->setText(shown_->unitPrice);
    txt_SPrice->setText(shown_->salePrice);
    ui::ShowFoundCount(StatusBar1, rows.recordCount());
}

// Used both for the row loaded and for the row reread under lock. Formatting both the same way is
// what makes comparing them as text valid; a row passed in needs the columns ProductCode,
// UnitPrice and SalePrice.
frm_ProductRatesInfo2::Shown frm_ProductRatesInfo2::shownRates(const db::RecordSet& row) {
    return {row.text(QStringLiteral("ProductCode")),
            shownValue(row.value(QStringLiteral("UnitPrice"))),
            shownValue(row.value(QStringLiteral("SalePrice")))};
}

// The box holds a difference, not a total: with 40 in stock_, typing -5 shows 35.
void frm_ProductRatesInfo2::showNewStock() {
    lbl_NewStock->setText(ui::plainNumber(txt_Stock->value() + stock_));
}

void frm_ProductRatesInfo2::UpdateProductRates() {
    // A choice alone is not enough: shown_ is empty when the product's row was not found or its
    // reading failed.
    if (!dbc_Product->hasChoice() || !shown_) {
        ui::msgInformation(QStringLiteral("Sorry, No Data Found to update..."), QString(), this);
        return;
    }
    if (!ui::msgQuestion(
            QStringLiteral(
                "Are you sure you want to update selected Products Rates information..."),
            QString(), this, ui::MessageIcon::Information))
        return;
    const qint64 product = dbc_Product->boundId();
    const QString title = dbc_Product->currentText();
    const double adjustment = txt_Stock->value();
    // Needed even when the rate was not typed over, because units added to the opening are valued
    // at it.
    const double purchaseRate = txt_UnitPrice->value();
    // Only what was typed over is written: a box left as shown keeps what is stored.
    const QString code = txt_ProductCode->text().trimmed();
    const Shown shown = *shown_;
    // Compared as text, so a code typed 007 over a stored 7 counts as typed, and the same number 7
    // is written.
    const bool codeTyped = code != shown.code;
    const bool unitPriceTyped = txt_UnitPrice->text() != shown.unitPrice;
    const bool salePriceTyped = txt_SPrice->text() != shown.salePrice;
    try {
        db::Transaction tx(conn(), db::Transaction::Save);
        // An adjustment writes the current session's opening stock.
        if (adjustment != 0)
            frame::HoldCurrentSession(conn(), gCurrentSessionID, frame::SessionWrite::Change);
        // The product's lock first, as a document's save takes it before it writes the prices or
        // reads the stock; then the product as it is stored now, which must be the one shown.
        db::lockRows(conn(), QStringLiteral("gen_ProductsInfo"), {product});
        db::RecordSet stored = conn().query(
            QStringLiteral("SELECT ProductCode, UnitPrice, SalePrice FROM gen_ProductsInfo "
                           "WHERE ProductID = ?"),
            {product});
        // The row is gone, so the product was deleted after it was shown.
        if (stored.isEmpty())
            throw inventory_master::ProductChanged(product, title, true);
        stored.moveFirst();
        const Shown now = shownRates(stored);
        // One differing field refuses the whole update, even if the user did not touch that field.
        // If the purchase rate was shown as 10 and is now stored as 12, nothing is written.
        if (now.code != shown.code || now.unitPrice != shown.unitPrice ||
            now.salePrice != shown.salePrice)
            throw inventory_master::ProductChanged(product, title);
        QStringList sets;
        QVariantList values;
        // The code column holds whole numbers: a box that holds none keeps the stored code.
        bool whole = false;
        // Fails on empty text, on letters and on numbers beyond the int range; 2147483648 is
        // already too large. The rates and the adjustment are still written in that case.
        const int typedCode = code.toInt(&whole);
        if (codeTyped && whole) {
            sets << QStringLiteral("ProductCode = ?");
            values << typedCode;
        }
        if (unitPriceTyped) {
            sets << QStringLiteral("UnitPrice = ?");
            values << purchaseRate;
        }
        if (salePriceTyped) {
            sets << QStringLiteral("SalePrice = ?");
            values << txt_SPrice->value();
        }
        // Each condition and its value were appended together, so the placeholders match in order.
        // With code 15 and sale rate 20 typed, SET reads "ProductCode = ?, SalePrice = ?" and the
        // values are 15, 20 and then the product's id for WHERE.
        if (!sets.isEmpty())
            conn().execute(QStringLiteral("UPDATE gen_ProductsInfo SET %1 WHERE ProductID = ?")
                               .arg(sets.join(QStringLiteral(", "))),
                           values << product);
        // The adjustment joins the opening as it is stored now: the units added valued at the
        // purchase rate, the others keeping their value (what their documents' costs were drawn
        // from); a product without its row in the session gets one. Without an adjustment the
        // opening stays as it is, its rate too.
        if (adjustment != 0) {
            stock::WriteOpeningStock(
                conn(), gCurrentSessionID, product,
                stock::AdjustedOpening(stock::ReadStoredOpening(conn(), gCurrentSessionID, product),
                                       adjustment, purchaseRate));
            // Checked only for a reduction, and before the commit, so that an exception from it
            // leaves the commit unreached.
            if (adjustment < 0)
                stock::RefuseShortOpenings(conn(), gCurrentSessionID, {{product, title}});
        }
        // Reached only when no step has thrown; the code, rates and opening stock are committed
        // together.
        tx.commit();
    } catch (const inventory_master::ProductChanged& changed) {
        formcycle::reportError(QStringLiteral("updating the product's rates"), changed);
        // The product as it is stored now, the adjustment kept.
        stock::Guarded(QStringLiteral("reading the product"), [this] { productChosen(); });
        return;
    } catch (const std::exception& e) {
        // The boxes and shown_ stay as they are, so the user can correct the entry and press
        // Update again.
        formcycle::reportError(QStringLiteral("updating the product's rates"), e);
        return;
    }
    ClearProductFields();
}

// Runs after a successful update and when the user empties the code box.
void frm_ProductRatesInfo2::ClearProductFields() {
    txt_ProductCode->clear();
    dbc_Product->clearChoice();
    dbc_Product->setEditText(QString());
    txt_UnitPrice->clear();
    txt_SPrice->clear();
    txt_Stock->clear();
    stock_ = 0;
    shown_.reset();
    focusCode();
    // The labels are cleared last because a change of choice above can run productChosen, whose
    // showNewStock puts a number into lbl_NewStock.
    lbl_StockQty->clear();
    lbl_NewStock->clear();
}
