#pragma once

#include "platform/ui/DateText.h"
#include "platform/ui/DateTyping.h"

#include <QDateEdit>
#include <QDateTimeEdit>

namespace ui {

// The date picker of the data windows: dd-MMM-yyyy with the program's own month names on every
// workstation, and a calendar to pick from. It is one field: Tab and Shift+Tab leave it whole
// (as Enter does in a data window), while the arrow keys move between its day, month and year.
// Typing follows DateTyping: digits where the caret is replace that part of the date, a whole
// date typed over a selection is taken, and a date that cannot be is refused with a message.
class DateBox : public QDateEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);
    // Room for every date the box may show, whatever its month and digits (the edit measures its
    // earliest and latest dates alone).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QValidator::State validate(QString& input, int& pos) const override;
    // Whether a date is being typed (not yet taken).
    bool typing() const { return typing_.composing(); }

private:
    DateTyping typing_{this};
};

// The date-and-time picker of the cards that record a moment: dd-MMM-yyyy hh:mm:ss AM/PM with
// the program's own month names on every workstation, a calendar to pick the day from, and whole
// seconds only. One field that takes typing, as the date box (a whole date typed may carry a time
// after it).
class DateTimeBox : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit DateTimeBox(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Now, to the second.
    static QDateTime now();

protected:
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QValidator::State validate(QString& input, int& pos) const override;
    bool typing() const { return typing_.composing(); }

private:
    DateTyping typing_{this};
};

// A date box that may also be empty (no date): it then shows a blank. Delete or Backspace empties
// it while it may be empty; choosing or typing a date fills it again. An empty box opens its
// calendar on the month of `openingDate`.
class NullableDateBox : public DateBox {
    Q_OBJECT
public:
    explicit NullableDateBox(QWidget* parent = nullptr);

    // Whether the user (and setValue) may leave the box empty; on by default.
    void setNullable(bool nullable);
    bool isNullable() const { return nullable_; }
    bool isEmpty() const { return nullable_ && date() == minimumDate(); }
    // The date shown; a null date when the box is empty.
    QDate value() const { return isEmpty() ? QDate() : date(); }
    // A null date empties the box (when it may be empty).
    void setValue(const QDate& value);
    void setEmpty() { setValue(QDate()); }
    void setOpeningDate(const QDate& date) { opening_ = date; }

Q_SIGNALS:
    // The date changed, or the box was emptied or filled.
    void valueChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool nullable_ = true;
    QDate opening_;
};

// A date-and-time box that may also be empty (a moment not recorded): it then shows a blank.
// Delete or Backspace empties it; choosing or typing a date and time fills it again.
class NullableDateTimeBox : public DateTimeBox {
    Q_OBJECT
public:
    explicit NullableDateTimeBox(QWidget* parent = nullptr);

    bool isEmpty() const { return dateTime() == minimumDateTime(); }
    // The moment shown; a null date-time when the box is empty.
    QDateTime value() const { return isEmpty() ? QDateTime() : dateTime(); }
    // A null date-time empties the box.
    void setValue(const QDateTime& value);
    void setEmpty() { setValue(QDateTime()); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace ui
