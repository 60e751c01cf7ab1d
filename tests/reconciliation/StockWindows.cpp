/*
 * Drives the stock document windows by key presses and mouse clicks and hands back the key of each
 * document saved. Purchase, sale and return share one template path: the window is opened for a
 * new document, the party typed, each line entered and added, the grid counted, the document
 * saved. The stock receipt takes the same opening and saving steps but picks its product from a
 * list and has no party. Saving a sale again starts from Edit instead and ends in the same save
 * step. Failed checks carry the window's last message, so the messages are cleared before the
 * steps that are checked.
 */
#include "StockWindows.h"

#include "Keyboard.h"
#include "WindowDriving.h"

#include "frame/LineModel.h"
#include "inventory_posting/StockVouchers.h"
#include "inventory_posting/frm_SalesStyle1.h"
#include "platform/ui/DataCombo.h"
#include "purchases/frm_PurchaseStyle1.h"
#include "purchases/frm_SalesReturnStyle1.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace reconciliation {

namespace {

void pressOn(QPushButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
}

// A box typed over as a clerk does: entered, its text selected, the keys.
void typeIntoBox(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    // Backspace deletes the selection first, so the keys land in an empty box even where a value
    // was proposed.
    testsupport::keyClick(box, Qt::Key_Backspace);
    testsupport::keyClicks(box, text);
}

QLineEdit* stockBox(QWidget* f, const char* name) {
    return testsupport::field<QLineEdit>(f, name);
}

// The window opened as its menu item opens it, active, New pressed and the pharmacy's day typed
// into its date box.
template <typename Window> Window* openedForNew(Hospital& h) {
    auto* f = h.open<Window>();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    // Cleared here so that a message printed by the mode check below comes from pressing New.
    h.shown().clear();
    pressOn(f->cmd_New);
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew) << h.shown().lastText().toStdString();
    const QDate day = pharmacyDay(h);
    f->dtp_Date->setFocus();
    // The old date is selected whole before typing, and Return ends the entry; the check after it
    // catches a date the box read differently.
    testsupport::keyClick(f->dtp_Date, Qt::Key_A, Qt::ControlModifier);
    testsupport::keyClicks(f->dtp_Date, day.toString(QStringLiteral("dd-MM-yyyy")));
    testsupport::keyClick(f->dtp_Date, Qt::Key_Return);
    EXPECT_EQ(f->dtp_Date->date(), day);
    return f;
}

// Save pressed: the window back in browse, showing the document's key.
qint64 savedAndShown(Hospital& h, inventory_posting::InventoryDocumentForm* f, const char* what) {
    h.shown().clear();
    // The button that began the document also saves it, in a new document and in an edited one
    // alike.
    pressOn(f->cmd_New);
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse)
        << what << ": " << h.shown().lastText().toStdString();
    // Read even when the check above fails, since EXPECT does not stop the run; the key stands for
    // the saved document only if the mode came back to browse.
    return f->navigation().currentKey;
}

void enterStockLine(inventory_posting::InventoryDocumentForm* f, const StockLine& l) {
    typeIntoBox(stockBox(f, "txt_ProductCode"), QString::number(l.code));
    typeIntoBox(stockBox(f, "txt_Quantity"), QLatin1String(l.quantity));
    // A null rate leaves its box untouched, so the window's proposal for the product stands; the
    // code must therefore be typed before the rates.
    if (l.rate)
        typeIntoBox(f->rateBoxes().value(0), QLatin1String(l.rate));
    if (l.saleRate)
        typeIntoBox(stockBox(f, "txt_SRate"), QLatin1String(l.saleRate));
    pressOn(f->cmd_AddEntry);
}

template <typename Window>
qint64 stockDocumentThroughWindow(Hospital& h, const QString& partyCode,
                                  const QList<StockLine>& lines, const char* what) {
    auto* f = openedForNew<Window>(h);
    typeIntoBox(stockBox(f, "txt_PartyCode"), partyCode);
    for (const StockLine& l : lines)
        enterStockLine(f, l);
    // The grid counts its heading as a row: two lines added give rows() of 3. A line the window
    // refused shows up here, before Save.
    EXPECT_EQ(f->Grid->rows() - 1, lines.size())
        << what << ": " << h.shown().lastText().toStdString();
    return savedAndShown(h, f, what);
}

} // namespace

qint64 stockPurchaseThroughWindow(Hospital& h, const QString& partyCode,
                                  const QList<StockLine>& lines) {
    return stockDocumentThroughWindow<purchases::frm_PurchaseStyle1>(h, partyCode, lines,
                                                                     "purchase");
}

qint64 stockSaleThroughWindow(Hospital& h, const QString& partyCode,
                              const QList<StockLine>& lines) {
    return stockDocumentThroughWindow<inventory_posting::frm_SalesStyle1>(h, partyCode, lines,
                                                                          "sale");
}

qint64 stockReturnThroughWindow(Hospital& h, const QString& partyCode,
                                const QList<StockLine>& lines) {
    return stockDocumentThroughWindow<purchases::frm_SalesReturnStyle1>(h, partyCode, lines,
                                                                        "sales return");
}

qint64 stockReceiptThroughWindow(Hospital& h, const QString& productTitle, const char* quantity) {
    auto* f = openedForNew<inventory_posting::frm_StockReceiveStyle1>(h);
    auto* product = testsupport::field<ui::DataCombo>(f, "dbc_Product");
    product->setFocus();
    // The title must match an entry of the list, as the product is found by its text and not by
    // its code.
    product->setCurrentIndex(product->findText(productTitle));
    typeIntoBox(stockBox(f, "txt_Quantity"), QLatin1String(quantity));
    pressOn(f->cmd_AddEntry);
    EXPECT_EQ(f->Grid->rows() - 1, 1) << h.shown().lastText().toStdString();
    return savedAndShown(h, f, "stock in voucher");
}

void saleSavedAgainThroughWindow(Hospital& h, int code) {
    auto* f = h.open<inventory_posting::frm_SalesStyle1>();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    h.shown().clear();
    // The answer is set before Edit is pressed, so that a question raised from there on finds it
    // waiting.
    h.shown().answerYes();
    pressOn(f->cmd_Edit);
    // ASSERT leaves this function at once, which is possible because it returns nothing; the
    // clicks below need a window in edit.
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit) << h.shown().lastText().toStdString();
    const int codes = f->Grid->lineModel()->column(QStringLiteral("ProductCode"));
    int row = 1;
    while (row < f->Grid->rows() && f->Grid->textMatrix(row, codes) != QString::number(code))
        ++row;
    ASSERT_LT(row, f->Grid->rows()) << "no line of product " << code;
    // textMatrix counts the heading as row 0 while the model starts at the first line, so a
    // product found at row 1 is model row 0.
    const QRect cell = f->Grid->visualRect(f->Grid->model()->index(row - 1, codes));
    QTest::mouseClick(f->Grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(f->Grid->viewport(), Qt::LeftButton, {}, cell.center());
    // Proves the double-click brought back the intended line before it is added again.
    EXPECT_EQ(stockBox(f, "txt_ProductCode")->text(), QString::number(code));
    pressOn(f->cmd_AddEntry);
    savedAndShown(h, f, "the sale saved again");
}

} // namespace reconciliation
