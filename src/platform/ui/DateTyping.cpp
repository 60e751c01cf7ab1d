#include "platform/ui/DateTyping.h"

#include "platform/ui/DateText.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

namespace ui {

namespace {

// The month whose English name starts with `typed` (at least one letter), when only one does.
std::optional<int> monthNamed(const QString& typed) {
    std::optional<int> found;
    for (int m = 1; m <= 12; ++m) {
        if (monthName(m, true).startsWith(typed, Qt::CaseInsensitive)) {
            if (found)
                return std::nullopt;
            found = m;
        }
    }
    return found;
}

bool anyMonthStartsWith(const QString& typed) {
    for (int m = 1; m <= 12; ++m)
        if (monthName(m, true).startsWith(typed, Qt::CaseInsensitive))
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

// A modifier pressed alone: the first half of a shortcut such as Alt+S, which comes with the key
// it holds down. It carries its own modifier, and taking what is typed there would leave nothing
// for the shortcut's key to be refused by: that key takes it.
bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

} // namespace

DateTyping::DateTyping(QDateTimeEdit* box) : box_(box) {
    // A date set by the window while something is typed replaces what was typed.
    QObject::connect(box, &QDateTimeEdit::dateTimeChanged, box, [this] {
        if (applying_)
            return;
        mode_ = Mode::None;
        typed_.clear();
        justTaken_ = false;
        runPending_ = false;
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

void DateTyping::readFormat() const {
    if (!items_.isEmpty())
        return;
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

DateTyping::Parts DateTyping::partsOf(const QDateTime& v) {
    return {v.date().day(),  v.date().month(),  v.date().year(),
            v.time().hour(), v.time().minute(), v.time().second()};
}

std::optional<QDateTime> DateTyping::dateOf(const Parts& p) {
    const QDate date(p.year, p.month, p.day);
    const QTime time(p.hour, p.minute, p.second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

QList<DateTyping::Span> DateTyping::spans(const QDateTime& value) const {
    return spansOf(partsOf(value));
}

QList<DateTyping::Span> DateTyping::spansOf(const Parts& parts) const {
    readFormat();
    QList<Span> out;
    int at = 0;
    for (int i = 0; i < items_.size(); ++i) {
        const QString t =
            items_.at(i).literal ? items_.at(i).text : partText(items_.at(i).kind, parts);
        if (!items_.at(i).literal)
            out << Span{i, at, at + int(t.size())};
        at += int(t.size());
    }
    return out;
}

QString DateTyping::partText(Kind kind, const Parts& p) {
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    switch (kind) {
    case Kind::Day:
        return two(p.day);
    case Kind::Month:
        return two(p.month);
    case Kind::MonthName:
        return monthName(p.month);
    case Kind::Year:
        return QStringLiteral("%1").arg(p.year, 4, 10, QLatin1Char('0'));
    case Kind::Hour12:
        return two(p.hour % 12 == 0 ? 12 : p.hour % 12);
    case Kind::Hour24:
        return two(p.hour);
    case Kind::Minute:
        return two(p.minute);
    case Kind::Second:
        return two(p.second);
    case Kind::AmPm:
        return p.hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    }
    return {};
}

QString DateTyping::render(const Parts& parts, int typedItem, bool asTyped) const {
    readFormat();
    QString out;
    for (int i = 0; i < items_.size(); ++i) {
        const Item& it = items_.at(i);
        out += it.literal                           ? it.text
               : i == typedItem                     ? typed_
               : asTyped && typedParts_.contains(i) ? typedParts_.value(i)
                                                    : partText(it.kind, parts);
    }
    return out;
}

int DateTyping::amPmSection() const {
    readFormat();
    for (int i = 0; i < sections_.size(); ++i)
        if (kindOf(i) == Kind::AmPm)
            return i;
    return -1;
}

bool DateTyping::isTimeKind(Kind kind) const {
    return kind == Kind::Hour12 || kind == Kind::Hour24 || kind == Kind::Minute ||
           kind == Kind::Second;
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
    selectSectionOf(partsOf(box_->dateTime()), section);
}

void DateTyping::selectSectionOf(const Parts& parts, int section) {
    const QList<Span> s = spansOf(parts);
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
    if (isModifierKey(key))
        return composing();
    if (mods != Qt::NoModifier) {
        // Ctrl+A selects the whole date, to be typed over; other shortcuts take what is typed
        // first.
        justTaken_ = false;
        if (composing() && !settle())
            return true;
        return false;
    }
    const QString text = event->text();
    const bool printable = !text.isEmpty() && text.at(0).isPrint();
    if (!printable)
        justTaken_ = false;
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
                run_.chop(1);
                runPending_ = false;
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
    if (!printable)
        return false;
    for (QChar c : text)
        type(c);
    return true;
}

bool DateTyping::shortcutOverride(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods =
        event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (mods == Qt::NoModifier || !composing() || isModifierKey(event->key()))
        return false;
    justTaken_ = false;
    return !settle();
}

// What follows a part just taken and moved on from belongs to it: the separator typed after it,
// the rest of a month's name, the M of AM or PM.
bool DateTyping::continuesTaken(QChar c) {
    if (!justTaken_)
        return false;
    if (!c.isLetterOrNumber())
        return true;
    if (c.isLetter() && takenKind_ == Kind::MonthName && allLetters(takenText_)) {
        const std::optional<int> m = monthNamed(takenText_);
        if (m && monthName(*m, true).startsWith(takenText_ + c, Qt::CaseInsensitive)) {
            takenText_ += c;
            return true;
        }
    }
    if (takenKind_ == Kind::AmPm && takenText_.size() == 1 && c.toUpper() == QLatin1Char('M')) {
        takenText_ += c;
        return true;
    }
    justTaken_ = false;
    return false;
}

void DateTyping::type(QChar c) {
    QLineEdit* edit = box_->findChild<QLineEdit*>();
    // What is typed is shown as typed; the box itself reads none of it until it is taken.
    const QSignalBlocker quiet(edit);
    if (mode_ == Mode::Whole) {
        edit->insert(QString(c));
        return;
    }
    if (continuesTaken(c)) {
        if (mode_ == Mode::Part)
            run_ += c;
        return;
    }
    if (runPending_) {
        // A digit run from the day that reached its year: more digits make it eight, judged
        // whole; anything else ends it and is judged with it.
        run_ += c;
        if (!c.isDigit() || run_.size() >= 8)
            takeRun();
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
        if (!c.isLetterOrNumber()) {
            // A separator with nothing typed: on to the next part.
            selectSection(section + 1);
            return;
        }
        int start = section;
        // AM or PM typed at a part of the time goes to its own part.
        if (c.isLetter() && isTimeKind(kindOf(section)) && amPmSection() >= 0)
            start = amPmSection();
        // A key the part cannot take starts nothing.
        if (!accepts(kindOf(start), QString(c))) {
            QApplication::beep();
            return;
        }
        startPart(start);
        run_ = c;
    } else if (c.isLetter() && isTimeKind(kindOf(section_)) && amPmSection() >= 0) {
        // "10PM", "10:15 pm": the part typed is taken, AM or PM is typed at its own part.
        if (!typed_.isEmpty() && !takePart(true))
            return;
        if (mode_ != Mode::Part)
            return;
        section_ = amPmSection();
        typed_.clear();
        run_ += c;
    } else {
        run_ += c;
    }
    const Kind kind = kindOf(section_);
    if (!c.isLetterOrNumber()) {
        // A separator: the part is taken as typed (none typed: the next part).
        if (typed_.isEmpty()) {
            if (section_ + 1 < sections_.size()) {
                ++section_;
                showTyped();
            }
            return;
        }
        takePart(true);
        return;
    }
    if (!accepts(kind, typed_ + c)) {
        run_.chop(1);
        QApplication::beep();
        return;
    }
    typed_ += c;
    if (kind == Kind::Year || isTimeKind(kind) || kind == Kind::AmPm)
        runInYear_ = true;
    if (complete(kind, typed_) && kind == Kind::Year && digitRun()) {
        // Digits alone from the day: eight of them are the day, the month and the year; fewer
        // wait for the rest, and are judged whole when the typing ends.
        if (run_.size() >= 8) {
            takeRun();
        } else {
            runPending_ = true;
            showTyped();
        }
        return;
    }
    if (complete(kind, typed_))
        takePart(true);
    else
        showTyped();
}

bool DateTyping::digitRun() const {
    return runStart_ == 0 && allDigits(run_);
}

// A run of digits from the day into the year, as one whole date: the parts read as typed when it
// is one, else refused naming it.
bool DateTyping::takeRun() {
    runPending_ = false;
    const std::optional<QDateTime> value =
        digitRun() ? parseWhole(run_, before_, false) : std::nullopt;
    if (!value || !inRange(*value)) {
        refuse(run_);
        return false;
    }
    const Parts whole = partsOf(*value);
    parts_.day = whole.day;
    parts_.month = whole.month;
    parts_.year = whole.year;
    typed_.clear();
    takenKind_ = Kind::Year;
    takenText_.clear();
    if (section_ + 1 >= sections_.size()) {
        justTaken_ = true;
        return finish();
    }
    // A date-and-time box goes on to its time.
    justTaken_ = true;
    ++section_;
    if (const std::optional<QDateTime> v = dateOf(parts_); v && inRange(*v))
        apply(*v);
    showTyped();
    return true;
}

// What a refusal names: all that was typed, when it was typed from the day on past it; else the
// date as the box showed it, the parts typed (and `typedItem`, being typed) as they were typed.
QString DateTyping::refusedText(int typedItem) const {
    const qsizetype partsTyped = typedParts_.size() + (typed_.isEmpty() ? 0 : 1);
    if (runStart_ == 0 && (runInYear_ || partsTyped > 1))
        return run_;
    return render(parts_, typedItem, true);
}

// The date typed from its day on reads as no date part by part: the typing goes on as a whole
// date, judged when it ends, so that neither the refusal comes while the clerk still types (the
// keys after it would land elsewhere) nor it names less than was typed.
void DateTyping::typeOnAsWhole() {
    QLineEdit* edit = box_->findChild<QLineEdit*>();
    const QSignalBlocker quiet(edit);
    mode_ = Mode::Whole;
    typed_.clear();
    justTaken_ = false;
    runPending_ = false;
    edit->setText(run_);
    edit->setCursorPosition(static_cast<int>(run_.size()));
}

void DateTyping::startPart(int section) {
    before_ = box_->dateTime();
    parts_ = partsOf(before_);
    mode_ = Mode::Part;
    section_ = section;
    typed_.clear();
    run_.clear();
    runStart_ = section;
    runPending_ = false;
    runInYear_ = false;
    typedParts_.clear();
}

void DateTyping::showTyped() {
    const int item = sections_.at(section_);
    const QString shown = render(parts_, item);
    QLineEdit* edit = box_->findChild<QLineEdit*>();
    const QSignalBlocker quiet(edit);
    edit->setText(shown);
    if (typed_.isEmpty()) {
        // Nothing typed of the part yet: it is selected, to be typed over.
        selectSectionOf(parts_, section_);
        return;
    }
    int caret = 0;
    for (int i = 0; i <= item; ++i)
        caret += int(i == item              ? typed_.size()
                     : items_.at(i).literal ? items_.at(i).text.size()
                                            : partText(items_.at(i).kind, parts_).size());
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

// The part typed into `parts`; false when it is no such part (a day 32, a month 13, an hour 13
// of a twelve-hour clock). Whether the parts together are a date is judged when they are taken.
bool DateTyping::withPart(Parts& p, Kind kind, int part) {
    switch (kind) {
    case Kind::Day:
        if (part < 1 || part > 31)
            return false;
        p.day = part;
        return true;
    case Kind::Month:
    case Kind::MonthName:
        if (part < 1 || part > 12)
            return false;
        p.month = part;
        return true;
    case Kind::Year:
        if (part < 1)
            return false;
        p.year = part;
        return true;
    case Kind::Hour12:
        if (part < 1 || part > 12)
            return false;
        p.hour = part % 12 + (p.hour >= 12 ? 12 : 0);
        return true;
    case Kind::Hour24:
        if (part > 23)
            return false;
        p.hour = part;
        return true;
    case Kind::Minute:
        if (part > 59)
            return false;
        p.minute = part;
        return true;
    case Kind::Second:
        if (part > 59)
            return false;
        p.second = part;
        return true;
    case Kind::AmPm:
        p.hour = p.hour % 12 + (part == 1 ? 12 : 0);
        return true;
    }
    return false;
}

void DateTyping::apply(const QDateTime& value) {
    const QScopedValueRollback<bool> applying(applying_, true);
    box_->setDateTime(value);
}

bool DateTyping::takePart(bool advance) {
    const int item = sections_.at(section_);
    const Kind kind = items_.at(item).kind;
    const std::optional<int> part = valueOf(kind, typed_);
    Parts parts = parts_;
    if (!part || !withPart(parts, kind, *part)) {
        // The part as read where it reads as one (a month's name in full), else as typed.
        if (part && kind == Kind::MonthName && !allDigits(typed_) && *part >= 1 && *part <= 12)
            typed_ = monthName(*part);
        // Typed from the day on, and the clerk types on: judged when the typing ends.
        if (advance && runStart_ == 0 && mode_ == Mode::Part) {
            typeOnAsWhole();
            return true;
        }
        refuse(refusedText(item));
        return false;
    }
    parts_ = parts;
    takenKind_ = kind;
    takenText_ = typed_;
    typedParts_.insert(item, kind == Kind::MonthName && part && !allDigits(typed_) && *part >= 1 &&
                                     *part <= 12
                                 ? monthName(*part)
                                 : typed_);
    typed_.clear();
    if (!advance || section_ + 1 >= sections_.size()) {
        // The last part, or the box settles: the date typed is taken.
        justTaken_ = advance;
        return finish();
    }
    justTaken_ = true;
    ++section_;
    // The box follows the date typed as far as it is one (a day that the month typed next has
    // waits for it).
    if (const std::optional<QDateTime> value = dateOf(parts_); value && inRange(*value))
        apply(*value);
    showTyped();
    return true;
}

bool DateTyping::finish() {
    const std::optional<QDateTime> value = dateOf(parts_);
    if (!value || !inRange(*value)) {
        refuse(refusedText());
        return false;
    }
    const int section = section_;
    mode_ = Mode::None;
    typed_.clear();
    apply(*value);
    QLineEdit* edit = box_->findChild<QLineEdit*>();
    if (edit->text() != render(parts_))
        edit->setText(render(parts_));
    selectSection(section);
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
    apply(*value);
    const QString shown = render(partsOf(*value));
    if (edit->text() != shown)
        edit->setText(shown);
    return true;
}

namespace {

// Keeps the mouse press being delivered from the control it landed on: its click took the focus
// from a box whose date was then refused. The press is delivered after the focus has moved (and
// the refusal has been answered), in the same turn of the event loop; the filter goes at the
// next turn, so that only that press (or double click) is held back. A release without its press
// does nothing to a button.
class RefusedClick : public QObject {
public:
    explicit RefusedClick(QObject* box) : QObject(box) {
        qApp->installEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            qApp->removeEventFilter(this);
            deleteLater();
        });
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        return event->type() == QEvent::MouseButtonPress ||
               event->type() == QEvent::MouseButtonDblClick;
    }
};

} // namespace

void DateTyping::leave(Qt::FocusReason reason) {
    if (!settle() && reason == Qt::MouseFocusReason)
        new RefusedClick(box_);
}

bool DateTyping::settle() {
    justTaken_ = false;
    if (settling_ || mode_ == Mode::None)
        return true;
    const QScopedValueRollback<bool> settling(settling_, true);
    if (mode_ == Mode::Whole)
        return takeWhole();
    if (runPending_)
        return takeRun();
    if (typed_.isEmpty())
        return finish();
    return takePart(false);
}

void DateTyping::cancel() {
    const bool whole = mode_ == Mode::Whole;
    mode_ = Mode::None;
    typed_.clear();
    justTaken_ = false;
    runPending_ = false;
    QLineEdit* edit = box_->findChild<QLineEdit*>();
    apply(before_);
    // The box as it was: its blank, or its date.
    const QString shown = isEmptyBox() ? box_->specialValueText() : render(partsOf(before_));
    if (edit->text() != shown)
        edit->setText(shown);
    if (whole || section_ < 0)
        edit->selectAll();
    else
        selectSection(section_);
}

void DateTyping::refuse(const QString& shown) {
    const bool whole = mode_ == Mode::Whole;
    // The part the typing began at is selected again: what is typed next starts there anew.
    if (mode_ == Mode::Part && runStart_ >= 0)
        section_ = runStart_;
    cancel();
    msgInformation(refusalText(shown), QStringLiteral("Invalid Date"), box_);
    if (box_->isEnabled() && box_->isVisible() && !box_->hasFocus())
        box_->setFocus(Qt::OtherFocusReason);
    if (whole)
        box_->findChild<QLineEdit*>()->selectAll();
}

} // namespace ui
