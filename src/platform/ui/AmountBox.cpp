#include "platform/ui/AmountBox.h"

#include "platform/db/Rounding.h"
#include "platform/ui/FormHelpers.h"

#include <cmath>

namespace ui {

namespace {

// A number in 'f' form without the zeros that end its fraction ("750.50" is "750.5", "12.00"
// is "12").
QString withoutTrailingZeros(QString text) {
    if (!text.contains(QLatin1Char('.')))
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace

AmountBox::AmountBox(QWidget* parent) : QLineEdit(parent) {
    NumericKeyFilter(this, decimals_);
    // A text put in by anyone is the value; the value set by setValue keeps its own precision.
    // Typing tells of the edit before the text's change: the value follows it first, so whoever
    // hears of the edit reads the value typed.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        value_ = leadingNumber(text);
        Q_EMIT valueEdited(value_);
    });
    // The text as it stands, not the signal's: a text a listener of the edit put in (a cash
    // received cut back to the net) is followed by the change of the text typed before it.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!setting_)
            value_ = leadingNumber(text());
    });
}

void AmountBox::setDecimals(int decimals) {
    decimals_ = decimals;
    NumericKeyFilter(this, decimals);
}

QString AmountBox::textOf(double value) const {
    if (!std::isfinite(value))
        return QString::number(value);
    if (decimals_ < 0)
        return plainNumber(value);
    double shown = db::roundHalfEven(value, decimals_);
    if ((fixed_ || keepsStored_) && shown != value) {
        // A stored amount with more decimals than shown keeps the 4 it is stored with.
        shown = db::roundHalfEven(value, 4);
        return withoutTrailingZeros(QString::number(shown == 0 ? 0.0 : shown, 'f', 4));
    }
    const QString text = QString::number(shown == 0 ? 0.0 : shown, 'f', decimals_);
    return fixed_ ? text : withoutTrailingZeros(text);
}

void AmountBox::setValue(double value) {
    setting_ = true;
    value_ = value;
    setText(textOf(value));
    setting_ = false;
}

void AmountBox::clearValue() {
    setting_ = true;
    value_ = 0;
    clear();
    setting_ = false;
}

bool AmountBox::withinLimit() const {
    return std::isfinite(value_) && std::fabs(db::roundHalfEven(value_, 4)) <= limit_;
}

AmountBox* makeAmount(QWidget* parent, const char* name, int maxLength, int decimals) {
    auto* box = new AmountBox(parent);
    box->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    box->setDecimals(decimals);
    return box;
}

} // namespace ui
