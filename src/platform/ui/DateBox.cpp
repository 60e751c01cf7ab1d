#include "platform/ui/DateBox.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLocale>
#include <QTimer>

namespace ui {

DateBox::DateBox(QWidget* parent) : QDateEdit(parent) {
    setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    setCalendarPopup(true);
    setDate(QDate::currentDate());
}

DateTimeBox::DateTimeBox(QWidget* parent) : QDateTimeEdit(parent) {
    setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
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
    typing_.settle();
    QDateEdit::focusOutEvent(event);
}

void DateTimeBox::focusOutEvent(QFocusEvent* event) {
    typing_.settle();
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

QString formatDate(const QDate& date) {
    return QLocale(QLocale::English, QLocale::UnitedKingdom)
        .toString(date, QStringLiteral("dd-MMM-yyyy"));
}

} // namespace ui
