#pragma once

#include <QDateTime>
#include <QHash>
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
//   is typed whole (two digits of a day, four of a year, a digit no second digit can extend, a
//   month's name no other month starts with) or at a separator, and the next part is then
//   selected: a separator typed right after a part taken whole belongs to that part and moves on
//   no further, so "18-11-2026" typed over the day is 18 November 2026. The parts typed one after
//   the other are one date, taken when the last part is typed, on Enter or when the box is left:
//   a day that its month lacks may be typed before the month and year that have it.
// - a whole date typed over a selection of more than one part (Ctrl+A), or into an empty box,
//   is taken when the box is left or Enter is pressed: the day, the month and the year in that
//   order, separated by "-", "/", ".", or blanks ("5-3-2025", "05/Mar/25"), or six or eight
//   digits ("050325", "05032025"); a date-and-time box takes a time after the date too.
// - digits alone typed over the day and on into the year are one whole date as well: eight of
//   them, the day, the month and the year ("18112026"), or the day and the month with a year of
//   two digits ("181126"); any other run of digits into the year ("20261118" year first,
//   "2026111") is no date.
// - a date that cannot be (31 February, a month 13, a year of three digits) is refused with a
//   message naming what was typed, and the box shows the date it had before the typing began.
//   Typed from its day on, the date is judged when the typing ends, as a whole date typed over
//   the selection is: a part that cannot be (a month 26 of "2026-11-18") refuses nothing while
//   the clerk goes on typing, and the refusal names all that was typed, keys typed after it
//   included. Typed from a later part, the refusal names the date as the box showed it, the
//   parts typed as they were typed (a year "261" is no "0261").
// - a click that brings the focus into the box selects its day, as Tab and Enter do, so what is
//   typed next starts at the day; a click in a box that has the focus puts the caret in a part.
// Arrows, the calendar and the keys of the box's own stay as they are.
class DateTyping {
public:
    explicit DateTyping(QDateTimeEdit* box);

    // A key pressed in the box: true when it was taken here (the box's own handling skipped).
    bool keyPress(QKeyEvent* event);
    // A key that may be a shortcut (with Ctrl or Alt: a button's Alt+S, a menu's key) is asked
    // for before it reaches the box: what is typed is taken first, so the shortcut acts on the
    // date the box then holds. True when the typing was refused and the key is to do nothing.
    bool shortcutOverride(QKeyEvent* event);
    // What is being typed is taken as the box's date, or refused with its message (the box as
    // it was before). True when nothing was refused.
    bool settle();
    // The box loses the focus for `reason`: what is typed is settled, and when it is refused
    // the focus stays and a click that took the focus away does nothing where it landed (a
    // button is not pressed), as a shortcut's key does nothing then.
    void leave(Qt::FocusReason reason);
    // Whether typing is under way: the box then shows what is typed, not yet a date.
    bool composing() const { return mode_ != Mode::None; }

    // The refusal text for `typed`, as the boxes show it.
    static QString refusalText(const QString& typed);
    // A whole date (and a time after it where `withTime`) as a clerk types it; none when it is
    // no date. A date typed without a time keeps the time of `base`.
    static std::optional<QDateTime> parseWhole(const QString& typed, const QDateTime& base,
                                               bool withTime);

    // A click brought the focus into the box: its first part is selected.
    void selectFirstPart() { selectSection(0); }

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
    // A date as it is typed, part by part: it may not be a date yet (31 February before the
    // month is changed). The hour is of the day, 0 to 23.
    struct Parts {
        int day = 1;
        int month = 1;
        int year = 2000;
        int hour = 0;
        int minute = 0;
        int second = 0;
    };

    QList<Span> spans(const QDateTime& value) const;
    QList<Span> spansOf(const Parts& parts) const;
    void readFormat() const;
    static Parts partsOf(const QDateTime& value);
    static std::optional<QDateTime> dateOf(const Parts& parts);
    static QString partText(Kind kind, const Parts& parts);
    // The parts as the box shows them, the item `typedItem` as typed so far; `asTyped`: the
    // parts taken in this typing as they were typed.
    QString render(const Parts& parts, int typedItem = -1, bool asTyped = false) const;
    Kind kindOf(int section) const { return items_.at(sections_.at(section)).kind; }
    int amPmSection() const;
    bool isTimeKind(Kind kind) const;
    int sectionOfSelection(bool& several) const;
    void type(QChar c);
    bool continuesTaken(QChar c);
    void startPart(int section);
    void showTyped();
    bool takePart(bool advance);
    bool finish();
    void apply(const QDateTime& value);
    bool takeWhole();
    void refuse(const QString& shown);
    bool digitRun() const;
    bool takeRun();
    QString refusedText(int typedItem = -1) const;
    void typeOnAsWhole();
    void cancel();
    void selectSection(int section);
    void selectSectionOf(const Parts& parts, int section);
    bool isEmptyBox() const;
    bool inRange(const QDateTime& value) const;
    static bool complete(Kind kind, const QString& typed);
    static bool accepts(Kind kind, const QString& typed);
    static std::optional<int> valueOf(Kind kind, const QString& typed);
    static bool withPart(Parts& parts, Kind kind, int part);

    QDateTimeEdit* box_;
    QList<Item> items_;
    QList<int> sections_; // the items that are sections, in order
    Mode mode_ = Mode::None;
    int section_ = -1; // the section being typed
    QString typed_;    // what is typed of it
    QDateTime before_; // the box's date when the typing began
    Parts parts_;      // the date typed so far
    // The part just taken and moved on from, and how it was typed: a separator typed next is
    // its own, as the rest of a month's name or the M of AM and PM.
    bool justTaken_ = false;
    Kind takenKind_ = Kind::Day;
    QString takenText_;
    bool settling_ = false;
    bool applying_ = false; // the box takes the date typed so far
    // Everything typed since the typing began, as typed, and the section it began at.
    QString run_;
    int runStart_ = -1;
    // Digits alone typed from the day on have reached a year of four digits short of eight in
    // all: the run is judged as a whole when it ends.
    bool runPending_ = false;
    bool runInYear_ = false; // the run has reached the year (or the time after it)
    // The parts taken in this typing, as they were typed, by their item.
    QHash<int, QString> typedParts_;
};

} // namespace ui
