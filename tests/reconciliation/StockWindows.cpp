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

void press(QPushButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
}

// A box typed over as a clerk does: entered, its text selected, the keys.
void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    testsupport::keyClick(box, Qt::Key_Backspace);
    testsupport::keyClicks(box, text);
}

QLineEdit* lineBox(QWidget* f, const char* name) {
    return testsupport::field<QLineEdit>(f, name);
}

// The window opened as its menu item opens it, active, and New pressed.
template <typename Window> Window* openedNew(Hospital& h) {
    auto* f = h.open<Window>();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    h.shown().clear();
    press(f->cmd_New);
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew) << h.shown().lastText().toStdString();
    return f;
}

// Save pressed: the window back in browse, showing the document's key.
qint64 savedShown(Hospital& h, inventory_posting::InventoryDocumentForm* f, const char* what) {
    h.shown().clear();
    press(f->cmd_New);
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse)
        << what << ": " << h.shown().lastText().toStdString();
    return f->navigation().currentKey;
}

void enterTyped(inventory_posting::InventoryDocumentForm* f, const TypedLine& l) {
    typeInto(lineBox(f, "txt_ProductCode"), QString::number(l.code));
    typeInto(lineBox(f, "txt_Quantity"), QLatin1String(l.quantity));
    if (l.rate)
        typeInto(f->rateBoxes().value(0), QLatin1String(l.rate));
    if (l.saleRate)
        typeInto(lineBox(f, "txt_SRate"), QLatin1String(l.saleRate));
    press(f->cmd_AddEntry);
}

template <typename Window>
qint64 documentThroughWindow(Hospital& h, const QString& partyCode, const QList<TypedLine>& lines,
                             const char* what) {
    auto* f = openedNew<Window>(h);
    typeInto(lineBox(f, "txt_PartyCode"), partyCode);
    for (const TypedLine& l : lines)
        enterTyped(f, l);
    EXPECT_EQ(f->Grid->rows() - 1, lines.size())
        << what << ": " << h.shown().lastText().toStdString();
    return savedShown(h, f, what);
}

} // namespace

qint64 purchaseThroughWindow(Hospital& h, const QString& partyCode, const QList<TypedLine>& lines) {
    return documentThroughWindow<purchases::frm_PurchaseStyle1>(h, partyCode, lines, "purchase");
}

qint64 saleThroughWindow(Hospital& h, const QString& partyCode, const QList<TypedLine>& lines) {
    return documentThroughWindow<inventory_posting::frm_SalesStyle1>(h, partyCode, lines, "sale");
}

qint64 salesReturnThroughWindow(Hospital& h, const QString& partyCode,
                                const QList<TypedLine>& lines) {
    return documentThroughWindow<purchases::frm_SalesReturnStyle1>(h, partyCode, lines,
                                                                   "sales return");
}

qint64 receiptThroughWindow(Hospital& h, const QString& productTitle, const char* quantity) {
    auto* f = openedNew<inventory_posting::frm_StockReceiveStyle1>(h);
    auto* product = testsupport::field<ui::DataCombo>(f, "dbc_Product");
    product->setFocus();
    product->setCurrentIndex(product->findText(productTitle));
    typeInto(lineBox(f, "txt_Quantity"), QLatin1String(quantity));
    press(f->cmd_AddEntry);
    EXPECT_EQ(f->Grid->rows() - 1, 1) << h.shown().lastText().toStdString();
    return savedShown(h, f, "stock in voucher");
}

void saleSavedAgainThroughWindow(Hospital& h, int code) {
    auto* f = h.open<inventory_posting::frm_SalesStyle1>();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    h.shown().clear();
    h.shown().answerYes();
    press(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit) << h.shown().lastText().toStdString();
    const int codes = f->Grid->lineModel()->column(QStringLiteral("ProductCode"));
    int row = 1;
    while (row < f->Grid->rows() && f->Grid->textMatrix(row, codes) != QString::number(code))
        ++row;
    ASSERT_LT(row, f->Grid->rows()) << "no line of product " << code;
    const QRect cell = f->Grid->visualRect(f->Grid->model()->index(row - 1, codes));
    QTest::mouseClick(f->Grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(f->Grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(lineBox(f, "txt_ProductCode")->text(), QString::number(code));
    press(f->cmd_AddEntry);
    savedShown(h, f, "the sale saved again");
}

} // namespace reconciliation
