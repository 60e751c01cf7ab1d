#pragma once

#include "frame/FieldTable.h"
#include "frame/FormLayout.h"
#include "frame/SaveChecks.h"
#include "platform/ui/AmountBox.h"
#include "receipts/ReceiptAmounts.h"

#include <QObject>

class DataForm;
class QLabel;

namespace receipts {

// The amount boxes of a receipt window, named as in every receipt book: boxes that own their
// value, shown with 2 decimals (or the 4 an amount is stored with).
struct ReceiptAmountFields {
    ui::AmountBox* txt_Amount = nullptr;
    ui::AmountBox* txt_Concession = nullptr;
    ui::AmountBox* txt_TotalAmount = nullptr;
    QLabel* lbl_DrPercent = nullptr;
    ui::AmountBox* txt_DrPercent = nullptr;
    QLabel* lbl_DrAmount = nullptr;
    ui::AmountBox* txt_DrAmount = nullptr;
    QLabel* lbl_NetAmount = nullptr;
    ui::AmountBox* txt_NetAmount = nullptr;
};

// The amounts of a receipt as the user types them: the amount, the concession and the total,
// the doctor's percent, his share and the net the hospital keeps, kept consistent by the amount
// rules while the window is entering (the box being typed in keeps its text unless a limit
// changed its value); the total and the net are never typed.
class ReceiptAmountBoxes : public QObject {
    Q_OBJECT
public:
    // Makes the boxes into `fields` (children of `window`).
    ReceiptAmountBoxes(DataForm* window, ReceiptAmountFields& fields);

    // Their columns, for the window's field table (the total and the net written as shown).
    QList<frame::Field> fields() const;
    // The six boxes side by side, each caption over its box.
    frame::Cell cell() const;
    // The share boxes and their captions shown or hidden (the workstation's option).
    void showShare(bool shown);
    // The number a box holds.
    static double value(const ui::AmountBox* box);
    // The total, the share and the net again from the boxes, the percent kept.
    void recompute() { typed(f_.txt_Amount); }
    // A percent a rule gives (the doctor's, the type's): the amounts from it.
    void applyPercent(double percent);
    // The amounts refused before anything is written, each by its box's caption: a number the
    // calculator cannot take, or an amount or concession beyond what the ledger holds (a share
    // beyond the total is capped, so it has no size limit of its own).
    QList<frame::Check> checks() const;
    // What a save stores, consistent whatever the boxes were left showing.
    void settle();
    // The boxes the amount-change setting may reserve to the administrator in an edit.
    QList<QWidget*> typedBoxes() const;

private:
    void typed(ui::AmountBox* box);
    void show(const ReceiptAmounts& a, const ui::AmountBox* typed);

    DataForm* window_;
    ReceiptAmountFields& f_;
    bool refusingConcession_ = false;
};

// "Concession Can't Be Greater Than Amount...": said as the concession is left and at Save.
inline const QString kConcessionBeyondAmount =
    QStringLiteral("Concession Can't Be Greater Than Amount...");

} // namespace receipts
