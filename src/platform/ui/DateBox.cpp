#include "platform/ui/DateBox.h"

#include <QCalendarWidget>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>

namespace ui {

DateBox::DateBox(QWidget* parent) : QDateEdit(parent) {
    setLocale(dateLocale());
    setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    setCalendarPopup(true);
    setDate(QDate::currentDate());
}

DateTimeBox::DateTimeBox(QWidget* parent) : QDateTimeEdit(parent) {
    setLocale(dateLocale());
    setDisplayFormat(QStringLiteral("dd-MMM-yyyy hh:mm:ss AP"));
    setCalendarPopup(true);
    setDateTime(now());
}

bool DateBox::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride &&
        typing_.shortcutOverride(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QDateEdit::event(event);
}

bool DateTimeBox::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride &&
        typing_.shortcutOverride(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QDateTimeEdit::event(event);
}

namespace {

// `hint` (the edit's own, from its earliest and latest dates) widened to the widest text the box
// may show: each month's name with the widest digits of its font in every number.
QSize roomForEveryDate(const QDateTimeEdit* box, QSize hint) {
    const QFontMetrics fm = box->fontMetrics();
    QChar widest = QLatin1Char('0');
    for (char d = '0'; d <= '9'; ++d)
        if (fm.horizontalAdvance(QLatin1Char(d)) > fm.horizontalAdvance(widest))
            widest = QLatin1Char(d);
    const auto widened = [&](QString text) {
        for (QChar& c : text)
            if (c.isDigit())
                c = widest;
        return fm.horizontalAdvance(text);
    };
    // What the edit measured, and what it adds around its text.
    const QString latest = box->locale().toString(box->maximumDateTime(), box->displayFormat());
    const int around = hint.width() - fm.horizontalAdvance(latest + QLatin1Char(' '));
    int text = 0;
    for (int m = 1; m <= 12; ++m)
        for (const QTime& t : {QTime(0, 0), QTime(23, 59, 59)})
            text = std::max(text, widened(box->locale().toString(QDateTime(QDate(2000, m, 28), t),
                                                                 box->displayFormat())));
    hint.setWidth(std::max(hint.width(), text + fm.horizontalAdvance(QLatin1Char(' ')) + around));
    return hint;
}

} // namespace

QSize DateBox::sizeHint() const {
    return roomForEveryDate(this, QDateEdit::sizeHint());
}

QSize DateBox::minimumSizeHint() const {
    return roomForEveryDate(this, QDateEdit::minimumSizeHint());
}

QSize DateTimeBox::sizeHint() const {
    return roomForEveryDate(this, QDateTimeEdit::sizeHint());
}

QSize DateTimeBox::minimumSizeHint() const {
    return roomForEveryDate(this, QDateTimeEdit::minimumSizeHint());
}

// A date edit's own Tab steps through its sections and leaves only from the last one; the
// widget's focus chain is taken at once instead, once what was typed is taken (a refused date
// keeps the focus).
bool DateBox::focusNextPrevChild(bool next) {
    if (!typing_.settle())
        return true;
    return QWidget::focusNextPrevChild(next);
}

bool DateTimeBox::focusNextPrevChild(bool next) {
    if (!typing_.settle())
        return true;
    return QWidget::focusNextPrevChild(next);
}

void DateBox::keyPressEvent(QKeyEvent* event) {
    if (typing_.keyPress(event))
        event->accept();
    else
        QDateEdit::keyPressEvent(event);
}

void DateTimeBox::keyPressEvent(QKeyEvent* event) {
    if (typing_.keyPress(event))
        event->accept();
    else
        QDateTimeEdit::keyPressEvent(event);
}

namespace {

// A click that brings the focus into a date box selects its day once the click is done (the
// press puts the caret where it lands), so that a date typed next starts at its day, as after
// Tab or Enter.
void selectFirstPartAfterClick(QDateTimeEdit* box, DateTyping& typing, QFocusEvent* event) {
    if (event->reason() != Qt::MouseFocusReason)
        return;
    QTimer::singleShot(0, box, [box, &typing] {
        if (box->hasFocus() && !typing.composing())
            typing.selectFirstPart();
    });
}

} // namespace

void DateBox::focusInEvent(QFocusEvent* event) {
    QDateEdit::focusInEvent(event);
    selectFirstPartAfterClick(this, typing_, event);
}

void DateTimeBox::focusInEvent(QFocusEvent* event) {
    QDateTimeEdit::focusInEvent(event);
    selectFirstPartAfterClick(this, typing_, event);
}

void DateBox::focusOutEvent(QFocusEvent* event) {
    typing_.leave(event->reason());
    QDateEdit::focusOutEvent(event);
}

void DateTimeBox::focusOutEvent(QFocusEvent* event) {
    typing_.leave(event->reason());
    QDateTimeEdit::focusOutEvent(event);
}

// A click (the calendar's button too) takes what was typed first.
void DateBox::mousePressEvent(QMouseEvent* event) {
    if (!typing_.settle())
        return;
    QDateEdit::mousePressEvent(event);
}

void DateTimeBox::mousePressEvent(QMouseEvent* event) {
    if (!typing_.settle())
        return;
    QDateTimeEdit::mousePressEvent(event);
}

// What is being typed stands in the box as typed until it is taken or refused.
QValidator::State DateBox::validate(QString& input, int& pos) const {
    if (typing_.composing())
        return QValidator::Intermediate;
    return QDateEdit::validate(input, pos);
}

QValidator::State DateTimeBox::validate(QString& input, int& pos) const {
    if (typing_.composing())
        return QValidator::Intermediate;
    return QDateTimeEdit::validate(input, pos);
}

QDateTime DateTimeBox::now() {
    const QDateTime t = QDateTime::currentDateTime();
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
}

NullableDateBox::NullableDateBox(QWidget* parent) : DateBox(parent) {
    // The earliest date a date box holds stands for "no date".
    setMinimumDate(QDate(1752, 9, 14));
    setSpecialValueText(QStringLiteral(" "));
    setToolTip(QStringLiteral("Delete empties the date."));
    connect(this, &QDateEdit::dateChanged, this, [this] { Q_EMIT valueChanged(); });
}

void NullableDateBox::setNullable(bool nullable) {
    nullable_ = nullable;
    setSpecialValueText(nullable ? QStringLiteral(" ") : QString());
    setToolTip(nullable ? QStringLiteral("Delete empties the date.") : QString());
}

void NullableDateBox::setValue(const QDate& value) {
    if (value.isValid())
        setDate(value);
    else if (nullable_)
        setDate(minimumDate());
}

void NullableDateBox::keyPressEvent(QKeyEvent* event) {
    if (nullable_ && !typing() &&
        (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        setEmpty();
        event->accept();
        return;
    }
    DateBox::keyPressEvent(event);
}

void NullableDateBox::mousePressEvent(QMouseEvent* event) {
    DateBox::mousePressEvent(event);
    // An empty box opens its calendar at the working month, not at the empty marker.
    if (isEmpty() && calendarWidget()) {
        const QDate month = opening_.isValid() ? opening_ : QDate::currentDate();
        QTimer::singleShot(0, this, [this, month] {
            if (isEmpty() && calendarWidget())
                calendarWidget()->setCurrentPage(month.year(), month.month());
        });
    }
}

NullableDateTimeBox::NullableDateTimeBox(QWidget* parent) : DateTimeBox(parent) {
    // The earliest moment the box holds stands for "no date".
    setMinimumDateTime(QDateTime(QDate(1752, 9, 14), QTime(0, 0)));
    setSpecialValueText(QStringLiteral(" "));
    setToolTip(QStringLiteral("Delete empties the date."));
}

void NullableDateTimeBox::setValue(const QDateTime& value) {
    setDateTime(value.isValid() ? value : minimumDateTime());
}

void NullableDateTimeBox::keyPressEvent(QKeyEvent* event) {
    if (!typing() && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        setEmpty();
        event->accept();
        return;
    }
    DateTimeBox::keyPressEvent(event);
}

} // namespace ui
