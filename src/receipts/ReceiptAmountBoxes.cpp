#include "receipts/ReceiptAmountBoxes.h"

#include "frame/DataForm.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QLabel>

#include <cmath>

namespace receipts {

namespace {

// An amount as the amount rules write it: a plain number to 2 decimals ("101", "100.5"), or the 4
// it is stored with (a percent typed to 3); any decimals may be typed (the rules round what they
// compute).
ui::AmountBox* amountBox(QWidget* parent, const char* name) {
    ui::AmountBox* box = ui::makeAmount(parent, name, 10, 2);
    box->setKeepsStoredDecimals(true);
    ui::NumericKeyFilter(box);
    box->setAlignment(Qt::AlignRight);
    return box;
}

} // namespace

ReceiptAmountBoxes::ReceiptAmountBoxes(DataForm* window, ReceiptAmountFields& fields)
    : QObject(window), window_(window), f_(fields) {
    f_.txt_Amount = amountBox(window, "txt_Amount");
    f_.txt_Concession = amountBox(window, "txt_Concession");
    f_.txt_TotalAmount = amountBox(window, "txt_TotalAmount");
    f_.txt_DrPercent = amountBox(window, "txt_DrPercent");
    f_.txt_DrAmount = amountBox(window, "txt_DrAmount");
    f_.txt_NetAmount = amountBox(window, "txt_NetAmount");
    f_.lbl_DrPercent = ui::make<QLabel>(window, "lbl_DrPercent", QStringLiteral("Dr. % age"));
    f_.lbl_DrAmount = ui::make<QLabel>(window, "lbl_DrAmount", QStringLiteral("Dr. Amount"));
    f_.lbl_NetAmount = ui::make<QLabel>(window, "lbl_NetAmount", QStringLiteral("Net Amount"));
    for (ui::AmountBox* box : {f_.txt_Amount, f_.txt_Concession, f_.txt_DrPercent, f_.txt_DrAmount})
        connect(box, &ui::AmountBox::valueEdited, this, [this, box] { typed(box); });
    // A concession beyond the amount (a total below zero) is refused as it is typed, when the box
    // is left by Enter or Tab, not first at Save: the focus stays on it, its text chosen.
    connect(f_.txt_Concession, &QLineEdit::editingFinished, this, [this] {
        // Left for another field of the window (not for its Cancel, another window or a box).
        const QWidget* now = QApplication::focusWidget();
        const bool withinWindow = f_.txt_Concession->hasFocus() ||
                                  (now && window_->isAncestorOf(now) && now != window_->cmd_Close);
        if (refusingConcession_ || !withinWindow || window_->FormMode() == DataForm::ModeBrowse ||
            value(f_.txt_Concession) <= value(f_.txt_Amount))
            return;
        refusingConcession_ = true;
        ui::KeepFocusAfterEnter(f_.txt_Concession);
        ui::msgInformation(kConcessionBeyondAmount);
        f_.txt_Concession->setFocus(Qt::OtherFocusReason);
        f_.txt_Concession->selectAll();
        refusingConcession_ = false;
    });
}

QList<frame::Field> ReceiptAmountBoxes::fields() const {
    using frame::FieldKind;
    return {
        {QStringLiteral("Amount"), f_.txt_Amount, FieldKind::Amount},
        {QStringLiteral("Concession"), f_.txt_Concession, FieldKind::Amount},
        frame::Field::locked(QStringLiteral("TotalAmount"), f_.txt_TotalAmount, FieldKind::Amount),
        {QStringLiteral("DrPercent"), f_.txt_DrPercent, FieldKind::Amount},
        {QStringLiteral("DrAmount"), f_.txt_DrAmount, FieldKind::Amount},
        frame::Field::locked(QStringLiteral("NetAmount"), f_.txt_NetAmount, FieldKind::Amount)};
}

frame::Cell ReceiptAmountBoxes::cell() const {
    using frame::Cell;
    return Cell::group({{Cell("Amount", f_.txt_Amount).above(),
                         Cell("Concession", f_.txt_Concession).above(),
                         Cell("Total Amount", f_.txt_TotalAmount).above(),
                         Cell(f_.lbl_DrPercent, f_.txt_DrPercent).above(),
                         Cell(f_.lbl_DrAmount, f_.txt_DrAmount).above(),
                         Cell(f_.lbl_NetAmount, f_.txt_NetAmount).above()}})
        .caption(QString());
}

void ReceiptAmountBoxes::showShare(bool shown) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{f_.lbl_DrPercent, f_.txt_DrPercent, f_.lbl_DrAmount,
                                         f_.txt_DrAmount, f_.lbl_NetAmount, f_.txt_NetAmount})
        w->setVisible(shown);
}

double ReceiptAmountBoxes::value(const ui::AmountBox* box) {
    return box->value();
}

void ReceiptAmountBoxes::show(const ReceiptAmounts& a, const ui::AmountBox* typed) {
    f_.txt_TotalAmount->setValue(a.total);
    // The box being typed in keeps its text unless a limit changed its value.
    if (typed != f_.txt_DrPercent || value(f_.txt_DrPercent) != a.drPercent)
        f_.txt_DrPercent->setValue(a.drPercent);
    if (typed != f_.txt_DrAmount || value(f_.txt_DrAmount) != a.drAmount)
        f_.txt_DrAmount->setValue(a.drAmount);
    f_.txt_NetAmount->setValue(a.net);
}

void ReceiptAmountBoxes::typed(ui::AmountBox* box) {
    // A number too long for a double stays in its box alone, for the save to refuse by its
    // caption, rather than spread into the amounts computed from it.
    if (window_->FormMode() == DataForm::ModeBrowse || !std::isfinite(value(box)))
        return;
    const double amount = value(f_.txt_Amount);
    const double concession = value(f_.txt_Concession);
    const ReceiptAmounts a = box == f_.txt_DrAmount
                                 ? FromShare(amount, concession, value(f_.txt_DrAmount))
                                 : ComputeAmounts(amount, concession, value(f_.txt_DrPercent));
    // Amount or concession typed: the percent box keeps what it showed (empty stays empty).
    const bool percentKept = (box == f_.txt_Amount || box == f_.txt_Concession) &&
                             value(f_.txt_DrPercent) == a.drPercent;
    show(a, percentKept ? f_.txt_DrPercent : box);
}

void ReceiptAmountBoxes::applyPercent(double percent) {
    show(ComputeAmounts(value(f_.txt_Amount), value(f_.txt_Concession), percent), nullptr);
}

QList<frame::Check> ReceiptAmountBoxes::checks() const {
    const struct {
        QString caption;
        ui::AmountBox* box;
        bool limited;
    } amounts[] = {{QStringLiteral("Amount"), f_.txt_Amount, true},
                   {QStringLiteral("Concession"), f_.txt_Concession, true},
                   {f_.lbl_DrPercent->text(), f_.txt_DrPercent, false},
                   {f_.lbl_DrAmount->text(), f_.txt_DrAmount, false}};
    QList<frame::Check> checks;
    for (const auto& a : amounts) {
        const QString refusal = AmountRefusal(a.caption, value(a.box), a.limited);
        checks << frame::Check{refusal.isEmpty(), refusal, a.box};
    }
    return checks;
}

void ReceiptAmountBoxes::settle() {
    const ReceiptAmounts a = SettledAmounts(value(f_.txt_Amount), value(f_.txt_Concession),
                                            value(f_.txt_DrPercent), value(f_.txt_DrAmount));
    f_.txt_Amount->setValue(a.amount);
    f_.txt_Concession->setValue(a.concession);
    show(a, nullptr);
}

QList<QWidget*> ReceiptAmountBoxes::typedBoxes() const {
    return {f_.txt_Amount, f_.txt_Concession, f_.txt_DrPercent, f_.txt_DrAmount};
}

} // namespace receipts
