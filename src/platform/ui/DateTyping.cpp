#include "platform/ui/DateTyping.h"

#include "platform/ui/FormHelpers.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <algorithm>

namespace ui {

namespace {

const QLocale& english() {
    static const QLocale l(QLocale::English, QLocale::UnitedKingdom);
    return l;
}

// The month whose English name starts with `typed` (at least one letter), when only one does.
std::optional<int> monthNamed(const QString& typed) {
    std::optional<int> found;
    for (int m = 1; m <= 12; ++m) {
        if (english().monthName(m, QLocale::LongFormat).startsWith(typed, Qt::CaseInsensitive)) {
            if (found)
                return std::nullopt;
            found = m;
        }
    }
    return found;
}

bool anyMonthStartsWith(const QString& typed) {
    for (int m = 1; m <= 12; ++m)
        if (english().monthName(m, QLocale::LongFormat).startsWith(typed, Qt::CaseInsensitive))
            return true;
    return false;
}

bool allDigits(const QString& s) {
    return !s.isEmpty() && std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.isDigit(); });
}

bool allLetters(const QString& s) {
    return !s.isEmpty() && std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.isLetter(); });
}

// A year typed with two digits is of this century; one or three digits are no year.
std::optional<int> yearOf(const QString& digits) {
    if (digits.size() == 2)
        return 2000 + digits.toInt();
    if (digits.size() == 4)
        return digits.toInt();
    return std::nullopt;
}

} // namespace

DateTyping::DateTyping(QDateTimeEdit* box) : box_(box) {
    // A date set by the window while something is typed replaces what was typed.
    QObject::connect(box, &QDateTimeEdit::dateTimeChanged, box, [this] {
        mode_ = Mode::None;
        typed_.clear();
    });
}

QString DateTyping::refusalText(const QString& typed) {
    return QStringLiteral("\"%1\" Is Not A Valid Date, So The Date Stays As It Was.\n"
                          "Type The Day, The Month And The Year, Such As 05-Jan-2025 Or "
                          "05/01/2025.")
        .arg(typed.trimmed());
}

std::optional<QDateTime> DateTyping::parseWhole(const QString& typed, const QDateTime& base,
                                                bool withTime) {
    static const QRegularExpression part(QStringLiteral("\\d+|[A-Za-z]+"));
    static const QRegularExpression allowed(QStringLiteral("^[\\dA-Za-z\\s./:-]*$"));
    if (!allowed.match(typed).hasMatch())
        return std::nullopt;
    QStringList parts;
    for (auto m = part.globalMatch(typed); m.hasNext();)
        parts << m.next().captured();
    if (parts.isEmpty())
        return std::nullopt;
    // Six or eight digits at once: the day, the month and the year.
    if (allDigits(parts.first()) && (parts.first().size() == 6 || parts.first().size() == 8)) {
        const QString d = parts.takeFirst();
        parts = QStringList{d.left(2), d.mid(2, 2), d.mid(4)} + parts;
    }
    if (parts.size() < 3)
        return std::nullopt;
    const QString day = parts.at(0);
    const QString month = parts.at(1);
    const std::optional<int> year = allDigits(parts.at(2)) ? yearOf(parts.at(2)) : std::nullopt;
    if (!allDigits(day) || day.size() > 2 || !year)
        return std::nullopt;
    std::optional<int> m;
    if (allDigits(month) && month.size() <= 2)
        m = month.toInt();
    else if (allLetters(month) && month.size() >= 3)
        m = monthNamed(month);
    if (!m)
        return std::nullopt;
    const QDate date(*year, *m, day.toInt());
    if (!date.isValid())
        return std::nullopt;
    QStringList time = parts.mid(3);
    if (time.isEmpty())
        return QDateTime(date, base.time());
    if (!withTime)
        return std::nullopt;
    // The hour and the minutes, the seconds where typed, then AM or PM where typed.
    std::optional<bool> pm;
    if (allLetters(time.last())) {
        const QString ap = time.takeLast().toUpper();
        if (ap != QLatin1String("AM") && ap != QLatin1String("PM") && ap != QLatin1String("A") &&
            ap != QLatin1String("P"))
            return std::nullopt;
        pm = ap.startsWith(QLatin1Char('P'));
    }
    if (time.size() < 2 || time.size() > 3 ||
        !std::all_of(time.cbegin(), time.cend(),
                     [](const QString& t) { return allDigits(t) && t.size() <= 2; }))
        return std::nullopt;
    int hour = time.at(0).toInt();
    if (pm) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (*pm ? 12 : 0);
    }
    const QTime t(hour, time.at(1).toInt(), time.size() > 2 ? time.at(2).toInt() : 0);
    if (!t.isValid())
        return std::nullopt;
    return QDateTime(date, t);
}

// ---- the box's format ---------------------------------------------------------------------------

QList<DateTyping::Span> DateTyping::spans(const QDateTime& value) const {
    if (items_.isEmpty()) {
        // The display format as sections and the literals between them.
        auto& items = const_cast<QList<Item>&>(items_);
        auto& sections = const_cast<QList<int>&>(sections_);
        const QString f = box_->displayFormat();
        const bool twelve = f.contains(QLatin1String("AP"), Qt::CaseInsensitive);
        for (int i = 0; i < f.size();) {
            const QChar c = f.at(i);
            int n = 1;
            while (i + n < f.size() && f.at(i + n) == c)
                ++n;
            std::optional<Kind> kind;
            if (c == QLatin1Char('d'))
                kind = Kind::Day;
            else if (c == QLatin1Char('M'))
                kind = n >= 3 ? Kind::MonthName : Kind::Month;
            else if (c == QLatin1Char('y'))
                kind = Kind::Year;
            else if (c == QLatin1Char('h') || c == QLatin1Char('H'))
                kind = twelve ? Kind::Hour12 : Kind::Hour24;
            else if (c == QLatin1Char('m'))
                kind = Kind::Minute;
            else if (c == QLatin1Char('s'))
                kind = Kind::Second;
            else if ((c == QLatin1Char('A') || c == QLatin1Char('a')) && i + 1 < f.size() &&
                     f.at(i + 1).toUpper() == QLatin1Char('P')) {
                kind = Kind::AmPm;
                n = 2;
            }
            if (kind) {
                sections << int(items.size());
                items << Item{.kind = *kind, .text = {}};
            } else if (!items.isEmpty() && items.last().literal) {
                items.last().text += QString(n, c);
            } else {
                items << Item{.literal = true, .text = QString(n, c)};
            }
            i += n;
        }
    }
    QList<Span> out;
    int at = 0;
    for (int i = 0; i < items_.size(); ++i) {
        const QString t =
            items_.at(i).literal ? items_.at(i).text : sectionText(items_.at(i).kind, value);
        if (!items_.at(i).literal)
            out << Span{i, at, at + int(t.size())};
        at += int(t.size());
    }
    return out;
}

QString DateTyping::sectionText(Kind kind, const QDateTime& v) const {
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    switch (kind) {
    case Kind::Day:
        return two(v.date().day());
    case Kind::Month:
        return two(v.date().month());
    case Kind::MonthName:
        return english().monthName(v.date().month(), QLocale::ShortFormat);
    case Kind::Year:
        return QStringLiteral("%1").arg(v.date().year(), 4, 10, QLatin1Char('0'));
    case Kind::Hour12:
        return two(v.time().hour() % 12 == 0 ? 12 : v.time().hour() % 12);
    case Kind::Hour24:
        return two(v.time().hour());
    case Kind::Minute:
        return two(v.time().minute());
    case Kind::Second:
        return two(v.time().second());
    case Kind::AmPm:
        return v.time().hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    }
    return {};
}

QString DateTyping::render(const QDateTime& value, int typedItem) const {
    spans(value); // the items, once
    QString out;
    for (int i = 0; i < items_.size(); ++i) {
        const Item& it = items_.at(i);
        out += it.literal ? it.text : i == typedItem ? typed_ : sectionText(it.kind, value);
    }
    return out;
}

bool DateTyping::isEmptyBox() const {
    // A box that may be empty shows its blank for its earliest moment.
    return !box_->specialValueText().isEmpty() && box_->dateTime() == box_->minimumDateTime();
}

bool DateTyping::inRange(const QDateTime& value) const {
    // A box that may be empty keeps its earliest moment for its blank.
    return value >= box_->minimumDateTime() && value <= box_->maximumDateTime() &&
           (box_->specialValueText().isEmpty() || value != box_->minimumDateTime());
}

// The section the caret or the selection is in; `several` when the selection spans more than one.
int DateTyping::sectionOfSelection(bool& several) const {
    QLineEdit* edit = box_->findChild<QLineEdit*>();
    const QList<Span> s = spans(box_->dateTime());
    several = false;
    if (edit->hasSelectedText()) {
        const int from = edit->selectionStart();
        const int to = from + int(edit->selectedText().size());
        QList<int> hit;
        for (int i = 0; i < s.size(); ++i)
            if (s.at(i).start < to && s.at(i).end > from)
                hit << i;
        if (hit.size() > 1) {
            several = true;
            return -1;
        }
        if (hit.size() == 1)
            return hit.first();
        for (int i = 0; i < s.size(); ++i)
            if (s.at(i).start >= to)
                return i;
        return int(s.size()) - 1;
    }
    const int at = edit->cursorPosition();
    for (int i = 0; i < s.size(); ++i)
        if (s.at(i).start <= at && at <= s.at(i).end)
            return i;
    for (int i = 0; i < s.size(); ++i)
        if (s.at(i).start >= at)
            return i;
    return int(s.size()) - 1;
}

void DateTyping::selectSection(int section) {
    const QList<Span> s = spans(box_->dateTime());
    if (section < 0 || section >= s.size())
        return;
    box_->setCurrentSectionIndex(section);
    box_->findChild<QLineEdit*>()->setSelection(s.at(section).start,
                                                s.at(section).end - s.at(section).start);
}

// ---- typing -------------------------------------------------------------------------------------

bool DateTyping::keyPress(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods =
        event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    QLineEdit* edit = box_->findChild<QLineEdit*>();
    const int key = event->key();
    if (mods != Qt::NoModifier) {
        // Ctrl+A selects the whole date, to be typed over; other shortcuts take what is typed
        // first.
        if (composing() && !settle())
            return true;
        return false;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!settle()) {
            // The focus stays here, on the date to correct.
            KeepFocusAfterEnter(box_);
            return true;
        }
        return false;
    case Qt::Key_Escape:
        if (!composing())
            return false;
        cancel();
        return true;
    case Qt::Key_Backspace:
        if (mode_ == Mode::Part) {
            if (typed_.isEmpty())
                cancel();
            else {
                typed_.chop(1);
                showTyped();
            }
            return true;
        }
        if (mode_ == Mode::Whole) {
            const QSignalBlocker quiet(edit);
            edit->backspace();
            return true;
        }
        return false;
    case Qt::Key_Delete:
        if (mode_ == Mode::Whole) {
            const QSignalBlocker quiet(edit);
            edit->del();
            return true;
        }
        if (mode_ == Mode::Part) {
            cancel();
            return true;
        }
        return false;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (mode_ == Mode::Whole) {
            const QSignalBlocker quiet(edit);
            if (key == Qt::Key_Left)
                edit->cursorBackward(false);
            else if (key == Qt::Key_Right)
                edit->cursorForward(false);
            else if (key == Qt::Key_Home)
                edit->home(false);
            else
                edit->end(false);
            return true;
        }
        return composing() && !settle();
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return composing() && !settle();
    default:
        break;
    }
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    for (QChar c : text)
        type(c);
    return true;
}

void DateTyping::type(QChar c) {
    QLineEdit* edit = box_->findChild<QLineEdit*>();
    // What is typed is shown as typed; the box itself reads none of it until it is taken.
    const QSignalBlocker quiet(edit);
    if (mode_ == Mode::Whole) {
        edit->insert(QString(c));
        return;
    }
    if (mode_ == Mode::None) {
        bool several = false;
        const int section = isEmptyBox() ? -1 : sectionOfSelection(several);
        if (isEmptyBox() || several || section < 0) {
            before_ = box_->dateTime();
            mode_ = Mode::Whole;
            edit->setText(QString(c));
            edit->setCursorPosition(1);
            return;
        }
        // A key the part cannot take starts nothing.
        if (c.isLetterOrNumber() && !accepts(items_.at(sections_.at(section)).kind, QString(c))) {
            QApplication::beep();
            return;
        }
        startPart(section);
    }
    const Kind kind = items_.at(sections_.at(section_)).kind;
    if (!c.isLetterOrNumber()) {
        // A separator: the part is taken as typed (none typed: the next part).
        if (typed_.isEmpty()) {
            const int next = section_ + 1;
            cancel();
            selectSection(next);
            return;
        }
        takePart(true);
        return;
    }
    if (!accepts(kind, typed_ + c)) {
        QApplication::beep();
        return;
    }
    typed_ += c;
    if (complete(kind, typed_))
        takePart(true);
    else
        showTyped();
}

void DateTyping::startPart(int section) {
    before_ = box_->dateTime();
    mode_ = Mode::Part;
    section_ = section;
    typed_.clear();
}

void DateTyping::showTyped() {
    const int item = sections_.at(section_);
    const QString shown = render(before_, item);
    int caret = 0;
    for (int i = 0; i <= item; ++i)
        caret += int(i == item              ? typed_.size()
                     : items_.at(i).literal ? items_.at(i).text.size()
                                            : sectionText(items_.at(i).kind, before_).size());
    QLineEdit* edit = box_->findChild<QLineEdit*>();
    const QSignalBlocker quiet(edit);
    edit->setText(shown);
    edit->setCursorPosition(caret);
}

bool DateTyping::accepts(Kind kind, const QString& typed) {
    switch (kind) {
    case Kind::MonthName:
        return (allDigits(typed) && typed.size() <= 2) ||
               (allLetters(typed) && anyMonthStartsWith(typed));
    case Kind::AmPm:
        return allLetters(typed) && typed.size() <= 2 &&
               QStringLiteral("AM PM").contains(typed, Qt::CaseInsensitive);
    case Kind::Year:
        return allDigits(typed) && typed.size() <= 4;
    default:
        return allDigits(typed) && typed.size() <= 2;
    }
}

bool DateTyping::complete(Kind kind, const QString& typed) {
    const int first = typed.at(0).digitValue();
    switch (kind) {
    case Kind::Day:
        return typed.size() == 2 || first > 3;
    case Kind::Month:
        return typed.size() == 2 || first > 1;
    case Kind::MonthName:
        if (allDigits(typed))
            return typed.size() == 2 || first > 1;
        return monthNamed(typed).has_value();
    case Kind::Year:
        return typed.size() == 4;
    case Kind::Hour12:
        return typed.size() == 2 || first > 1;
    case Kind::Hour24:
        return typed.size() == 2 || first > 2;
    case Kind::Minute:
    case Kind::Second:
        return typed.size() == 2 || first > 5;
    case Kind::AmPm:
        return true;
    }
    return false;
}

std::optional<int> DateTyping::valueOf(Kind kind, const QString& typed) {
    if (typed.isEmpty())
        return std::nullopt;
    switch (kind) {
    case Kind::MonthName:
        if (allDigits(typed))
            return typed.toInt();
        return monthNamed(typed);
    case Kind::Year:
        return yearOf(typed);
    case Kind::AmPm:
        return typed.startsWith(QLatin1Char('P'), Qt::CaseInsensitive) ? 1 : 0;
    default:
        return typed.toInt();
    }
}

std::optional<QDateTime> DateTyping::withPart(const QDateTime& value, Kind kind, int part) {
    int y = value.date().year();
    int m = value.date().month();
    int d = value.date().day();
    int h = value.time().hour();
    int mi = value.time().minute();
    int s = value.time().second();
    switch (kind) {
    case Kind::Day:
        d = part;
        break;
    case Kind::Month:
    case Kind::MonthName:
        m = part;
        break;
    case Kind::Year:
        y = part;
        break;
    case Kind::Hour12:
        if (part < 1 || part > 12)
            return std::nullopt;
        h = part % 12 + (h >= 12 ? 12 : 0);
        break;
    case Kind::Hour24:
        h = part;
        break;
    case Kind::Minute:
        mi = part;
        break;
    case Kind::Second:
        s = part;
        break;
    case Kind::AmPm:
        h = h % 12 + (part == 1 ? 12 : 0);
        break;
    }
    const QDate date(y, m, d);
    const QTime time(h, mi, s);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

bool DateTyping::takePart(bool advance) {
    const int item = sections_.at(section_);
    const Kind kind = items_.at(item).kind;
    const std::optional<int> part = valueOf(kind, typed_);
    const std::optional<QDateTime> value = part ? withPart(before_, kind, *part) : std::nullopt;
    if (!value || !inRange(*value)) {
        // The part as read where it reads as one (a month's name in full), else as typed.
        if (part && kind == Kind::MonthName && !allDigits(typed_) && *part >= 1 && *part <= 12)
            typed_ = english().monthName(*part, QLocale::ShortFormat);
        refuse(render(before_, item));
        return false;
    }
    const int section = section_;
    mode_ = Mode::None;
    typed_.clear();
    box_->setDateTime(*value);
    QLineEdit* edit = box_->findChild<QLineEdit*>();
    if (edit->text() != render(*value))
        edit->setText(render(*value));
    selectSection(advance && section + 1 < sections_.size() ? section + 1 : section);
    return true;
}

bool DateTyping::takeWhole() {
    QLineEdit* edit = box_->findChild<QLineEdit*>();
    const QString typed = edit->text();
    const bool withTime = box_->displayFormat().contains(QLatin1Char('h'), Qt::CaseInsensitive);
    if (typed.trimmed().isEmpty()) {
        // Nothing typed over the date: it stays.
        cancel();
        return true;
    }
    const std::optional<QDateTime> value = parseWhole(typed, before_, withTime);
    if (!value || !inRange(*value)) {
        refuse(typed);
        return false;
    }
    mode_ = Mode::None;
    box_->setDateTime(*value);
    if (edit->text() != render(*value))
        edit->setText(render(*value));
    return true;
}

bool DateTyping::settle() {
    if (settling_ || mode_ == Mode::None)
        return true;
    const QScopedValueRollback<bool> settling(settling_, true);
    if (mode_ == Mode::Whole)
        return takeWhole();
    if (typed_.isEmpty()) {
        cancel();
        return true;
    }
    return takePart(false);
}

void DateTyping::cancel() {
    const bool whole = mode_ == Mode::Whole;
    const int section = section_;
    mode_ = Mode::None;
    typed_.clear();
    QLineEdit* edit = box_->findChild<QLineEdit*>();
    box_->setDateTime(before_);
    // The box as it was: its blank, or its date.
    const QString shown = isEmptyBox() ? box_->specialValueText() : render(before_);
    if (edit->text() != shown)
        edit->setText(shown);
    if (whole || section < 0)
        edit->selectAll();
    else
        selectSection(section);
}

void DateTyping::refuse(const QString& shown) {
    const bool whole = mode_ == Mode::Whole;
    cancel();
    msgInformation(refusalText(shown), QStringLiteral("Invalid Date"), box_);
    if (box_->isEnabled() && box_->isVisible() && !box_->hasFocus())
        box_->setFocus(Qt::OtherFocusReason);
    if (whole)
        box_->findChild<QLineEdit*>()->selectAll();
}

} // namespace ui
