#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class QDateTimeEdit;
class QKeyEvent;

namespace ui {

// How a date box (and a date-and-time box) takes typing, the same in every box of the program:
// - digits (or a month's name) typed where the caret is, or over a selected part, replace that
//   part of the date: the day, the month (its number or the start of its name), the year, and
//   in a date-and-time box the hour, the minutes, the seconds and AM/PM. A part is taken when it
//   is typed whole (two digits of a day, four of a year, a month's name no other month starts
//   with), at a separator or when the caret leaves it; the next part is then selected.
// - a whole date typed over a selection of more than one part (Ctrl+A), or into an empty box,
//   is taken when the box is left or Enter is pressed: the day, the month and the year in that
//   order, separated by "-", "/", ".", or blanks ("5-3-2025", "05/Mar/25"), or six or eight
//   digits ("050325", "05032025"); a date-and-time box takes a time after the date too.
// - a date that cannot be (31 February, a month 13, a year of three digits) is refused with a
//   message naming what was typed, and the box shows the date it had before, unchanged.
// Arrows, the calendar and the keys of the box's own stay as they are.
class DateTyping {
public:
    explicit DateTyping(QDateTimeEdit* box);

    // A key pressed in the box: true when it was taken here (the box's own handling skipped).
    bool keyPress(QKeyEvent* event);
    // What is being typed is taken as the box's date, or refused with its message (the box as
    // it was before). True when nothing was refused.
    bool settle();
    // Whether typing is under way: the box then shows what is typed, not yet a date.
    bool composing() const { return mode_ != Mode::None; }

    // The refusal text for `typed`, as the boxes show it.
    static QString refusalText(const QString& typed);
    // A whole date (and a time after it where `withTime`) as a clerk types it; none when it is
    // no date. A date typed without a time keeps the time of `base`.
    static std::optional<QDateTime> parseWhole(const QString& typed, const QDateTime& base,
                                               bool withTime);

private:
    enum class Kind { Day, Month, MonthName, Year, Hour12, Hour24, Minute, Second, AmPm };
    enum class Mode { None, Part, Whole };
    struct Item {
        bool literal = false;
        Kind kind = Kind::Day;
        QString text; // a literal's text
    };
    struct Span {
        int item = 0; // the section's place among the items
        int start = 0;
        int end = 0;
    };

    QList<Span> spans(const QDateTime& value) const;
    QString sectionText(Kind kind, const QDateTime& value) const;
    QString render(const QDateTime& value, int typedItem = -1) const;
    int sectionOfSelection(bool& several) const;
    void type(QChar c);
    void startPart(int section);
    void showTyped();
    bool takePart(bool advance);
    bool takeWhole();
    void refuse(const QString& shown);
    void cancel();
    void selectSection(int section);
    bool isEmptyBox() const;
    bool inRange(const QDateTime& value) const;
    static bool complete(Kind kind, const QString& typed);
    static bool accepts(Kind kind, const QString& typed);
    static std::optional<int> valueOf(Kind kind, const QString& typed);
    static std::optional<QDateTime> withPart(const QDateTime& value, Kind kind, int part);

    QDateTimeEdit* box_;
    QList<Item> items_;
    QList<int> sections_; // the items that are sections, in order
    Mode mode_ = Mode::None;
    int section_ = -1; // the section being typed
    QString typed_;
    QDateTime before_;
    bool settling_ = false;
};

} // namespace ui
