#pragma once

#include "platform/db/Rounding.h"

#include <QLineEdit>

namespace ui {

// A box of money (or of any number a window computes with) that owns its value: the number it
// holds, the decimals it shows and takes, and the largest value it may hold. The value is shown
// as plain digits (a point, no grouping, no exponent, whatever the locale): "0", "750.5",
// "2250" with `fixed` off, "750.50" with it on (the 4 decimals of a stored amount that has
// them). Typing is filtered as in every number box (a third decimal refused when the box shows
// 2); the value follows the text typed (its leading number) and `valueEdited` tells of it.
class AmountBox : public QLineEdit {
    Q_OBJECT
public:
    explicit AmountBox(QWidget* parent = nullptr);

    // The number the box holds; 0 when it is empty.
    double value() const { return value_; }
    // Shows `value` as the box shows numbers; an emptied box holds 0.
    void setValue(double value);
    // Empties the box (its value 0).
    void clearValue();

    // The decimals the box shows and takes: rounded to that many, halves to the even digit;
    // -1: the number as it is (up to 15 significant digits), any decimals typed.
    int decimals() const { return decimals_; }
    void setDecimals(int decimals);
    // Exactly `decimals` decimals shown ("750.50"), or 4 for a value stored with more than
    // `decimals` of them; off: no trailing zeros ("750.5").
    bool fixed() const { return fixed_; }
    void setFixed(bool fixed) { fixed_ = fixed; }
    // Off `fixed`: a value with more than `decimals` decimals (one stored so, one typed so) is
    // shown with the 4 it is stored with, no trailing zeros ("33.333"), rather than rounded.
    void setKeepsStoredDecimals(bool keeps) { keepsStored_ = keeps; }
    // The largest value the box may hold (in absolute value, taken to the 4 decimals it is stored
    // with): a save refuses a value beyond it. By default the largest amount stored.
    double limit() const { return limit_; }
    void setLimit(double limit) { limit_ = limit; }
    bool withinLimit() const;

    // The text the box shows for `value`.
    QString textOf(double value) const;

Q_SIGNALS:
    // The user changed the value by typing (never a value the window set).
    void valueEdited(double value);

private:
    double value_ = 0;
    int decimals_ = 2;
    bool fixed_ = false;
    bool keepsStored_ = false;
    double limit_ = db::kLargestAmount;
    bool setting_ = false;
};

// A box of money named `name`: as the amount boxes of a window are made.
AmountBox* makeAmount(QWidget* parent, const char* name, int maxLength = 0, int decimals = 2);

} // namespace ui
