/*
 * Turns a window's list of field specs into controls, entries for the field table and rows for the
 * layout. The declaring call comes first: it makes each control, fixes its row, binds look-ups and
 * remembers the result. The other methods only read that remembered list, in declaration order, so
 * what they return reflects the declarations made up to then. The order of the specs matters as
 * well: it decides the default rows, and a look-up can follow only a parent declared before it.
 */
#include "frame/FieldDeclaration.h"
#include "frame/SearchLists.h"

#include "platform/ui/AmountBox.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MemoBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace frame {

namespace {

// How an input is stored unless its declaration says otherwise.
FieldKind storedAs(const FieldSpec& s) {
    switch (s.input) {
    case Input::Whole:
    case Input::Number:
        return FieldKind::Number;
    case Input::Amount:
        return FieldKind::Amount;
    case Input::Date:
    case Input::OptionalDate:
        return FieldKind::Date;
    case Input::DateTime:
    case Input::Time:
        return FieldKind::DateTime;
    case Input::Lookup:
        return FieldKind::Lookup;
    case Input::List:
        // An editable list may hold text that is none of its items, for which an index would say
        // nothing, so its text is stored; a fixed list stores the position, and reordering its
        // items would change what stored records mean.
        return s.editable ? FieldKind::Text : FieldKind::ListIndex;
    case Input::Check:
        return FieldKind::Flag;
    case Input::Line:
    case Input::Memo:
    case Input::Remarks:
        break;
    }
    return FieldKind::CleanText;
}

// Shared by the whole and the general number input: decimals is 0 for the first, -1 for the
// second. The pattern added for 0 also matches empty text, so a whole-number box can still be
// cleared.
QLineEdit* numberBox(QWidget* window, const FieldSpec& s, int decimals) {
    QLineEdit* box = ui::makeLine(window, s.name, s.length > 0 ? s.length : 32767);
    ui::NumericKeyFilter(box, decimals);
    // A whole number takes no point either.
    if (decimals == 0)
        box->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    return box;
}

} // namespace

QWidget* DeclaredFields::make(QWidget* window, const FieldSpec& s) const {
    const int length = s.length > 0 ? s.length : 32767;
    switch (s.input) {
    case Input::Line:
        return ui::makeLine(window, s.name, length);
    case Input::Memo: {
        if (s.lines > 0)
            return ui::makeMemo(window, s.name, s.length, s.lines);
        auto* memo = ui::make<ui::MemoBox>(window, s.name);
        memo->setMaxLength(s.length);
        return memo;
    }
    case Input::Remarks: {
        const int lines = s.lines > 0 ? s.lines : 2;
        // The height comes from the window's font: with a line spacing of 16 pixels and 3 lines it
        // is 16 * 3 + 12 = 60 pixels.
        return ui::makeRemarks(window, s.name, length,
                               window->fontMetrics().lineSpacing() * lines + 12);
    }
    case Input::Whole:
        return numberBox(window, s, 0);
    case Input::Number:
        return numberBox(window, s, -1);
    case Input::Amount: {
        ui::AmountBox* box = ui::makeAmount(window, s.name, s.length, s.decimals);
        box->setFixed(s.fixed);
        return box;
    }
    case Input::Date:
        return ui::make<ui::DateBox>(window, s.name);
    case Input::OptionalDate:
        return ui::make<ui::NullableDateBox>(window, s.name);
    case Input::DateTime:
        return ui::make<ui::DateTimeBox>(window, s.name);
    case Input::Time: {
        // Only the hour and the minute are shown and changed; the date part stays the one given.
        auto* box = ui::make<QDateTimeEdit>(window, s.name);
        box->setDisplayFormat(QStringLiteral("hh:mm"));
        return box;
    }
    case Input::Lookup:
        return ui::make<ui::DataCombo>(window, s.name);
    case Input::List: {
        auto* list = ui::make<QComboBox>(window, s.name);
        if (s.editable) {
            // The list must be editable before its line edit is asked for, since a fixed combo box
            // has none and returns null. NoInsert keeps typed text from joining the items when
            // Enter is pressed.
            list->setEditable(true);
            list->setInsertPolicy(QComboBox::NoInsert);
            if (s.length > 0)
                list->lineEdit()->setMaxLength(s.length);
        }
        list->addItems(s.items);
        return list;
    }
    case Input::Check:
        return ui::make<QCheckBox>(window, s.name, s.caption);
    }
    return nullptr;
}

QList<Field> DeclaredFields::declare(QWidget* window, const QList<FieldSpec>& specs) {
    window_ = window;
    QList<Field> fields;
    // The rows each group has used so far, and the row of the field declared last in it.
    std::map<int, int> lastRow;
    // Both maps are refilled from the fields already remembered, so that a further call continues
    // below the rows of the earlier ones instead of starting again at row 0.
    std::map<int, int> previousRow;
    for (const Declared& d : std::as_const(declared_)) {
        lastRow[d.spec.cell.group] =
            std::max(lastRow.count(d.spec.cell.group) ? lastRow[d.spec.cell.group] : -1, d.row);
        previousRow[d.spec.cell.group] = d.row;
    }
    for (const FieldSpec& s : specs) {
        Declared d{s, make(window, s)};
        // Fills the window's typed handle, if the spec gives one. A mismatch stops the declaration
        // here, before the field is remembered.
        if (!s.into.take(d.widget))
            throw std::logic_error(std::string("the handle of ") + s.name + " is of another type");
        const int g = s.cell.group;
        const int last = lastRow.count(g) ? lastRow[g] : -1;
        // An explicit row wins over beside, and beside without an earlier field in the group
        // starts a new row. For example, a plain field gets row 0, one beside it row 0, the next
        // plain one row 1, one with row 5 gets 5, and the plain one after that 6.
        d.row = s.cell.row >= 0
                    ? s.cell.row
                    : (s.cell.beside && previousRow.count(g) ? previousRow[g] : last + 1);
        // A field placed elsewhere leaves the counters alone, so the next one closes up without a
        // gap. The maximum keeps an explicit lower row from pulling later fields back onto rows in
        // use: after rows 5 and 2 the next plain field gets 6, while one beside would join row 2.
        if (!s.cell.elsewhere) {
            lastRow[g] = std::max(last, d.row);
            previousRow[g] = d.row;
        }
        if (auto* combo = qobject_cast<ui::DataCombo*>(d.widget)) {
            LookupField& lookup = *LookupField::bind(combo, s.lookup);
            if (s.start != LookupField::Start::Default)
                lookup.startWith(s.start);
            if (s.follows.parent) {
                auto* parent =
                    qobject_cast<ui::DataCombo*>(widget(QLatin1String(s.follows.parent)));
                // The search sees only fields remembered so far, and the current one is added
                // further down. A parent declared later, a combo naming itself or a name that is
                // no look-up therefore throws.
                if (!parent)
                    throw std::logic_error(std::string("no look-up ") + s.follows.parent +
                                           " to follow");
                lookup.follows(parent, s.follows.column, s.follows.clearedRefills);
            }
            connectLookupList(combo, s.lookup);
            if (s.keepsUnlisted && !s.column.isEmpty() && s.role != Role::Parent)
                forgetKeptKeyOnEdit(
                    combo, s.follows.parent ? widget(QLatin1String(s.follows.parent)) : nullptr);
            // A look-up stored as 0 without a choice may be left without one: Enter moves on
            // from it while it is blank.
            combo->setOptional(s.optional ||
                               (s.save == FieldKind::LookupOrZero && s.required.isEmpty()));
        }
        // Remembered before the column test, so that a control without a column can still be
        // found, laid out and kept, though the field table gets no entry for it.
        declared_ << d;
        if (s.column.isEmpty())
            continue;
        Field f(s.column, d.widget, s.save.value_or(storedAs(s)), s.required, s.unique, s.title);
        f.icon = s.icon;
        f.entered = s.role != Role::Locked;
        f.showOnly = s.role == Role::ShowOnly || s.role == Role::Computed;
        f.code = s.role == Role::Code;
        f.parent = s.role == Role::Parent;
        f.caption = s.input == Input::Check ? QString() : s.caption;
        f.cleared = s.cleared;
        // The spec's flag is true by default for any input, so it is narrowed to look-ups here.
        f.keepsUnlisted = s.keepsUnlisted && s.input == Input::Lookup;
        fields << f;
    }
    return fields;
}

// The names are not checked for duplicates; the first field declared under a name is the one
// found.
QWidget* DeclaredFields::widget(const QString& name) const {
    for (const Declared& d : declared_)
        if (QLatin1String(d.spec.name) == name)
            return d.widget;
    return nullptr;
}

// The alone argument matters only for a check box: by itself on a row it gets an empty caption,
// which makes it a captioned cell, while among other fields it is a bare one.
Cell DeclaredFields::cellOf(const Declared& d, bool alone) const {
    const FieldSpec& s = d.spec;
    // A check box carries its own text: alone on its row it stands in the field column.
    const QString caption = s.input == Input::Check ? QString() : s.caption;
    Cell c = !caption.isEmpty() || (alone && s.input == Input::Check) ? Cell(caption, d.widget)
                                                                      : Cell(d.widget);
    if (s.label)
        c.named(s.label);
    if (s.cell.above)
        c.above();
    if (s.cell.span > 1)
        c.span(s.cell.span);
    if (s.saveOnEnter)
        c.saveOnEnter();
    if (s.enterTo) {
        const QString target = QLatin1String(s.enterTo);
        QWidget* window = window_;
        // The target is looked up by name when the function is called, not now, so it may be a
        // control made later. The window's pointer is captured, so the window must outlive the
        // cell.
        c.enterTo([window, target] { return window->findChild<QWidget*>(target); });
    }
    return c;
}

// Unlike the search for a widget, an unknown name throws here, as there is no cell to stand for a
// missing field.
Cell DeclaredFields::cell(const QString& name) const {
    for (const Declared& d : declared_)
        if (QLatin1String(d.spec.name) == name)
            return cellOf(d, false);
    throw std::logic_error("no declared field " + name.toStdString());
}

// The sorted maps put groups and rows in numeric order whatever the declaration order, and skipped
// row numbers leave no empty rows. The pointers lead into the remembered list and are used only
// within this call.
QList<Row> DeclaredFields::rows() const {
    // Each group's rows in their order, each row's fields in the order declared.
    std::map<int, std::map<int, QList<const Declared*>>> groups;
    for (const Declared& d : declared_)
        if (!d.spec.cell.elsewhere)
            groups[d.spec.cell.group][d.row] << &d;
    QList<QList<Row>> columns;
    for (const auto& [group, rows] : groups) {
        QList<Row> out;
        for (const auto& [row, fields] : rows) {
            Row r;
            Row strip;
            // Closes a run of strip fields into one nested group and empties the buffer for the
            // next run. A row of a text box, two strip check boxes and a date thus becomes three
            // cells: the box, a group holding both checks, the date.
            const auto endStrip = [&] {
                if (strip.isEmpty())
                    return;
                strip << Cell::space();
                r << Cell::group({strip}).caption(QString());
                strip.clear();
            };
            for (const Declared* d : fields) {
                if (d->spec.cell.strip) {
                    strip << cellOf(*d, false);
                    continue;
                }
                endStrip();
                r << cellOf(*d, fields.size() == 1);
            }
            // A run that reaches the end of the row has no later field to close it, so it is
            // closed here or its cells would be lost.
            endStrip();
            out << r;
        }
        columns << out;
    }
    if (columns.size() == 1)
        return columns.first();
    // Several groups become a single row, each group one cell of it in ascending group number.
    Row side;
    for (const QList<Row>& c : std::as_const(columns))
        side << Cell::group(c);
    return {side};
}

QList<QWidget*> DeclaredFields::kept() const {
    QList<QWidget*> out;
    for (const Declared& d : declared_)
        if (d.spec.kept)
            out << d.widget;
    return out;
}

QList<Field> DeclaredFields::computed() const {
    QList<Field> out;
    // Computed figures that have a column are passed over, because the declaring call already
    // returned entries for them.
    for (const Declared& d : declared_)
        if (d.spec.role == Role::Computed && d.spec.column.isEmpty()) {
            Field f(QString(), d.widget, d.spec.save.value_or(storedAs(d.spec)));
            f.cleared = d.spec.cleared;
            out << f;
        }
    return out;
}

QList<std::pair<QWidget*, FeedsLine>> DeclaredFields::lineFeeds() const {
    QList<std::pair<QWidget*, FeedsLine>> out;
    for (const Declared& d : declared_)
        if (!d.spec.line.column.isEmpty())
            out.push_back({d.widget, d.spec.line});
    return out;
}

// Stored as zero when blank and with no refusal text, so the declaring call marks the combo
// optional and Enter can leave it empty.
FieldSpec KeptShiftField(Into into, const QString& caption, Place cell) {
    return {.input = Input::Lookup,
            .name = "dbc_Shift",
            .into = std::move(into),
            .column = QStringLiteral("ShiftID"),
            .caption = caption,
            .cell = cell,
            .save = FieldKind::LookupOrZero,
            .kept = true,
            .lookup = {.entry = Lookup::Shifts}};
}

} // namespace frame
