/*
 * Moves the values of a window's fields between their widgets and a table row. show() puts a
 * record into the widgets through setValue(), and values(), insertStatement() and
 * updateStatement() read them back through value(), so those two switches must agree on what each
 * kind holds. A look-up key that the combo cannot show is kept as a property on the combo itself:
 * show() sets it, value() writes it back, and an edit or a clear drops it. The checks run over the
 * same list in its own order and stop at the first field that fails.
 */
#include "frame/FieldTable.h"

#include "frame/SaveChecks.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSysInfo>

#include <algorithm>
#include <cmath>

namespace frame {

namespace {

// Knows line boxes, memos and combos only. A spin box or date box is none of these and gives an
// empty text, which is why value() reads those widgets itself.
QString widgetText(const QWidget* w) {
    if (const auto* box = qobject_cast<const QLineEdit*>(w))
        return box->text();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(w))
        return memo->toPlainText();
    if (const auto* list = qobject_cast<const QComboBox*>(w))
        return list->currentText();
    return {};
}

void setWidgetText(QWidget* w, const QString& text) {
    if (auto* box = qobject_cast<QLineEdit*>(w))
        box->setText(text);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        memo->setPlainText(text);
    else if (auto* list = qobject_cast<QComboBox*>(w)) {
        // findText() gives -1 for a text the list lacks, which takes the selection away rather
        // than leaving the previous record's item chosen.
        list->setCurrentIndex(list->findText(text));
        // A name box shows a stored text that none of its items holds.
        if (list->isEditable() && list->currentIndex() < 0)
            list->setEditText(text);
    }
}

// An amount as the boxes show it: 2 decimals, or the 4 it is stored with when it has them.
QString amountText(double v) {
    // 12.5 equals its own rounding to 2 decimals and shows as "12.50"; 12.3456 does not, and goes
    // on to the 4-decimal form.
    if (db::roundHalfEven(v, 2) == v)
        return QString::number(v, 'f', 2);
    QString t = QString::number(db::roundHalfEven(v, 4), 'f', 4);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    return t;
}

// A stored number without a needless fraction ("12", "2.5").
QString numberText(const QVariant& v) {
    bool ok = false;
    const int type = v.metaType().id();
    if (type == QMetaType::Double || type == QMetaType::Float) {
        // A double converts to a whole number by rounding: 2.5 must not show as 3.
        const double d = v.toDouble();
        // Below 9.0e15 a double still holds each whole number exactly and fits a qint64, so 12.0
        // shows as "12". A larger or fractional one is written with up to 15 significant digits.
        if (d == std::floor(d) && std::fabs(d) < 9.0e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 15);
    }
    // Whole numbers and texts arrive here. A text "2.5" fails the whole-number conversion and is
    // read as a double below, so it keeps its fraction.
    const qint64 whole = v.toLongLong(&ok);
    if (ok)
        return QString::number(whole);
    return QString::number(v.toDouble(), 'g', 15);
}

// Without a choice the result is a Null typed as a whole number, not an invalid value. A bound
// text that reads as a whole number is returned as that number; other keys stay text.
QVariant boundValue(const ui::DataCombo* combo) {
    if (!combo->hasChoice())
        return QVariant(QMetaType(QMetaType::LongLong));
    const QString bound = combo->BoundText();
    bool ok = false;
    const qint64 key = bound.toLongLong(&ok);
    return ok ? QVariant(key) : QVariant(bound);
}

// The stored key of a look-up that the list no longer offers, kept on its combo.
constexpr const char* kUnlistedProperty = "medivaneUnlistedKey";

// Written by the insert (codes too) or by the update (never a code).
bool written(const Field& f, bool insert) {
    return !f.showOnly && (insert || !f.code);
}

} // namespace

void LockUniqueValuesAndCodes(db::Connection& c, const QString& table) {
    db::lockNumberSeries(c, table, QStringLiteral("unique values and codes"), 0);
}

// A break is taken out with nothing in its place, so "A", break, "B" becomes "AB"; joinedText()
// gives "A B" for the same text.
QString cleanText(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    return t.trimmed();
}

QString joinedText(const QString& text) {
    QString t = text;
    // The CR LF pair goes first: replaced one character at a time it would leave two blanks for
    // one break.
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.trimmed();
}

// Works on a copy, so this table keeps its own kinds. Each field on the widget is changed; for a
// widget the table lacks, the copy equals the original.
FieldTable FieldTable::storing(const QWidget* widget, FieldKind kind) const {
    QList<Field> fields = fields_;
    for (Field& f : fields)
        if (f.widget == widget)
            f.kind = kind;
    return FieldTable(fields);
}

// The pointer leads into this table's own list: it must not be used after append() or once the
// table is gone, and the first field wins if two share a widget.
const Field* FieldTable::fieldOf(const QWidget* widget) const {
    for (const Field& f : fields_)
        if (f.widget == widget)
            return &f;
    return nullptr;
}

// The kind must fit the widget: the date, flag, look-up and list cases use their cast without
// testing it, so a Flag on anything but a check box would dereference null.
QVariant FieldTable::value(const Field& f) {
    // An amount box holds its value itself.
    if (const auto* amount = qobject_cast<const ui::AmountBox*>(f.widget)) {
        const double v = amount->value();
        // A Number of 12.0 is bound as the whole number 12 and 12.5 as a double, while an
        // OptionalNumber of 0 becomes Null. Another kind leaves this switch and is read by the one
        // below.
        switch (f.kind) {
        case FieldKind::Number:
            return v == std::floor(v) && std::fabs(v) < 9.0e15 ? QVariant(static_cast<qint64>(v))
                                                               : QVariant(v);
        case FieldKind::OptionalNumber:
            return v == 0 ? QVariant(QMetaType(QMetaType::LongLong)) : QVariant(v);
        case FieldKind::Amount:
            return v;
        default:
            break;
        }
    }
    switch (f.kind) {
    case FieldKind::Text:
        return widgetText(f.widget);
    case FieldKind::CleanText:
        return cleanText(widgetText(f.widget));
    case FieldKind::TrimmedText:
        return widgetText(f.widget).trimmed();
    case FieldKind::JoinedText:
        return joinedText(widgetText(f.widget));
    case FieldKind::UnbrokenText:
        // A box holds a line break as a bare line feed; one pasted into a line box may keep its
        // carriage return before it: either way the break is what goes.
        return widgetText(f.widget).remove(QStringLiteral("\r\n")).remove(QLatin1Char('\n'));
    // Whole and fractional texts are read by different helpers, so "12" is bound as a whole number
    // and "2.5" as a double. The test for 0 comes after the reading, so "0" and "0.00" both store
    // Null.
    case FieldKind::OptionalNumber: {
        const QString t = widgetText(f.widget);
        const QVariant n = ui::leadingNumberHasFraction(t) ? QVariant(ui::leadingNumber(t))
                                                           : QVariant(ui::leadingWhole(t));
        return n.toDouble() == 0 ? QVariant(QMetaType(QMetaType::LongLong)) : n;
    }
    case FieldKind::Number:
    case FieldKind::Amount: {
        if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(f.widget))
            return QVariant(spin->text().toDouble());
        const QString t = widgetText(f.widget);
        if (f.kind == FieldKind::Number && !ui::leadingNumberHasFraction(t))
            return ui::leadingWhole(t);
        return ui::leadingNumber(t);
    }
    // Only a nullable box can give Null; a plain date box holds some date at any time.
    case FieldKind::Date:
        if (const auto* nullable = qobject_cast<const ui::NullableDateBox*>(f.widget))
            return nullable->isEmpty() ? QVariant(QMetaType(QMetaType::QDate))
                                       : QVariant(nullable->date());
        return qobject_cast<const QDateTimeEdit*>(f.widget)->date();
    case FieldKind::DateTime:
        return qobject_cast<const QDateTimeEdit*>(f.widget)->dateTime();
    case FieldKind::Flag:
        return qobject_cast<const QCheckBox*>(f.widget)->isChecked() ? 1 : 0;
    case FieldKind::Lookup: {
        const auto* combo = qobject_cast<const ui::DataCombo*>(f.widget);
        const QVariant unlisted = combo->property(kUnlistedProperty);
        // A choice made in the combo goes before the kept key. If the record names key 17 and the
        // list no longer has it, the combo shows no choice and 17 is returned, so an update does
        // not overwrite it with Null.
        if (f.keepsUnlisted && !combo->hasChoice() && unlisted.isValid())
            return unlisted;
        return boundValue(combo);
    }
    case FieldKind::LookupOrZero: {
        const auto* combo = qobject_cast<const ui::DataCombo*>(f.widget);
        const QVariant unlisted = combo->property(kUnlistedProperty);
        if (f.keepsUnlisted && !combo->hasChoice() && unlisted.isValid())
            return unlisted;
        return combo->hasChoice() ? boundValue(combo) : QVariant(qint64(0));
    }
    case FieldKind::ListIndex:
        // A list with nothing chosen has index -1, which is stored as 0, the same as its first
        // item.
        return qMax(0, qobject_cast<const QComboBox*>(f.widget)->currentIndex());
    }
    return {};
}

void FieldTable::setValue(const Field& f, const QVariant& v) {
    // An amount box is set by its own methods whatever the field's kind, matching value(), which
    // asks for it first too.
    if (auto* amount = qobject_cast<ui::AmountBox*>(f.widget)) {
        if (v.isNull())
            amount->clearValue();
        else
            amount->setValue(v.toDouble());
        return;
    }
    switch (f.kind) {
    case FieldKind::Text:
    case FieldKind::CleanText:
    case FieldKind::TrimmedText:
    case FieldKind::JoinedText:
    case FieldKind::UnbrokenText:
        setWidgetText(f.widget, v.isNull() ? QString() : v.toString());
        return;
    case FieldKind::Number:
    case FieldKind::OptionalNumber:
        setWidgetText(f.widget, v.isNull() ? QString() : numberText(v));
        return;
    case FieldKind::Amount:
        setWidgetText(f.widget, v.isNull() ? QString() : amountText(v.toDouble()));
        return;
    case FieldKind::Date:
        // The nullable box can show a Null as empty. A plain box has no empty state, so a Null
        // puts today's date in it.
        if (auto* nullable = qobject_cast<ui::NullableDateBox*>(f.widget))
            nullable->setValue(db::toDate(v));
        else
            qobject_cast<QDateTimeEdit*>(f.widget)->setDate(v.isNull() ? QDate::currentDate()
                                                                       : db::toDate(v));
        return;
    case FieldKind::DateTime:
        qobject_cast<QDateTimeEdit*>(f.widget)->setDateTime(
            v.isNull() ? QDateTime::currentDateTime() : db::toDateTime(v));
        return;
    case FieldKind::Flag:
        // Only a stored 1 ticks the box; Null, 0 and other numbers leave it unticked.
        qobject_cast<QCheckBox*>(f.widget)->setChecked(!v.isNull() && v.toLongLong() == 1);
        return;
    case FieldKind::Lookup:
    case FieldKind::LookupOrZero: {
        auto* combo = qobject_cast<ui::DataCombo*>(f.widget);
        // A text key is looked up exactly as stored. A numeric one goes through numberText(), so a
        // key that the database delivers as the double 12.0 is looked up as "12".
        if (v.isNull())
            combo->clearChoice();
        else
            combo->setBoundText(v.metaType().id() == QMetaType::QString ? v.toString()
                                                                        : numberText(v));
        return;
    }
    case FieldKind::ListIndex: {
        auto* list = qobject_cast<QComboBox*>(f.widget);
        const qint64 i = v.isNull() ? 0 : v.toLongLong();
        // A stored position outside the list falls back to the first item: 7 in a list of three
        // shows item 0. An empty list gets -1, no selection.
        list->setCurrentIndex(i >= 0 && i < list->count() ? static_cast<int>(i)
                                                          : (list->count() > 0 ? 0 : -1));
        return;
    }
    }
}

bool FieldTable::isEmpty(const Field& f) {
    switch (f.kind) {
    case FieldKind::Lookup:
    case FieldKind::LookupOrZero:
        // A stored key the list no longer offers, kept as stored, fills it.
        if (f.keepsUnlisted && f.widget->property(kUnlistedProperty).isValid())
            return false;
        return !qobject_cast<const ui::DataCombo*>(f.widget)->hasChoice();
    case FieldKind::ListIndex:
        return qobject_cast<const QComboBox*>(f.widget)->currentIndex() < 0;
    case FieldKind::Date:
        if (const auto* nullable = qobject_cast<const ui::NullableDateBox*>(f.widget))
            return nullable->isEmpty();
        return false;
    case FieldKind::DateTime:
    case FieldKind::Flag:
        return false;
    default:
        // Blanks and line breaks alone count as empty, even for a Text field that would store them
        // as typed. A typed "0" counts as filled.
        return cleanText(widgetText(f.widget)).isEmpty();
    }
}

void FieldTable::show(const db::RecordSet& record) const {
    for (const Field& f : fields_) {
        // A column the record does not carry leaves its widget untouched, so what was shown before
        // stays there unless clear() ran first.
        if (f.parent || !record.hasField(f.column))
            continue;
        const QVariant v = record.value(f.column);
        // The value must be set before the kept key is decided, because hasChoice() below tells
        // whether the list could offer it. When it could, or there is no key, the property is
        // reset, so the previous record's key does not linger.
        setValue(f, v);
        auto* combo = f.keepsUnlisted ? qobject_cast<ui::DataCombo*>(f.widget) : nullptr;
        if (combo) {
            // A LookupOrZero's 0 is no choice at all: nothing to keep.
            const bool none = v.isNull() || (f.kind == FieldKind::LookupOrZero &&
                                             v.toString().trimmed() == QLatin1String("0"));
            combo->setProperty(kUnlistedProperty, !none && !combo->hasChoice() ? v : QVariant());
        }
    }
}

void forgetUnlistedKey(QWidget* combo) {
    // Setting an invalid value removes a dynamic property, which is what the isValid() tests
    // elsewhere rely on.
    combo->setProperty(kUnlistedProperty, QVariant());
}

bool keepsUnlistedKey(const QWidget* combo) {
    return combo->property(kUnlistedProperty).isValid();
}

QVariant keptUnlistedKey(const QWidget* combo) {
    return combo->property(kUnlistedProperty);
}

qint64 storedKeyOf(const QWidget* widget) {
    const auto* combo = qobject_cast<const ui::DataCombo*>(widget);
    if (!combo)
        return 0;
    // A widget that is no look-up combo, or a null one, has already given 0. Here a combo with
    // neither choice nor kept key also gives 0, as does a kept key that is not a whole number.
    return combo->hasChoice() ? combo->boundId() : keptUnlistedKey(combo).toLongLong();
}

void forgetKeptKeyOnEdit(QWidget* widget, QWidget* parent) {
    auto* combo = qobject_cast<ui::DataCombo*>(widget);
    if (!combo)
        return;
    const auto forget = [combo] { forgetUnlistedKey(combo); };
    // activated and textEdited are sent for the user's actions only, so show() and clear() can set
    // the combo from code without losing the key through these two connections.
    QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), combo, forget);
    // A combo that is not editable has no line edit. The edit is fetched once, so a combo must be
    // made editable before this call for its typing to be noticed.
    if (QLineEdit* edit = combo->lineEdit())
        QObject::connect(edit, &QLineEdit::textEdited, combo, forget);
    if (auto* followed = qobject_cast<ui::DataCombo*>(parent))
        QObject::connect(followed, &ui::DataCombo::choiceChanged, combo, forget);
}

void FieldTable::clear(const QList<QWidget*>& kept) const {
    for (const Field& f : fields_) {
        // A key kept from the record shown is never carried over to another: a new record is
        // offered only what the list holds.
        if (f.kind == FieldKind::Lookup || f.kind == FieldKind::LookupOrZero)
            forgetUnlistedKey(f.widget);
        // Skipped fields keep what they show, but a look-up among them has already lost its kept
        // key above.
        if (f.parent || kept.contains(f.widget))
            continue;
        switch (f.kind) {
        case FieldKind::Flag:
            qobject_cast<QCheckBox*>(f.widget)->setChecked(false);
            break;
        case FieldKind::Lookup:
        case FieldKind::LookupOrZero:
            qobject_cast<ui::DataCombo*>(f.widget)->clearChoice();
            f.widget->setProperty(kUnlistedProperty, QVariant());
            break;
        case FieldKind::ListIndex:
            setValue(f, 0);
            break;
        case FieldKind::Date:
        case FieldKind::DateTime:
            // A Null empties a nullable date box and sets a plain one to today, or to the present
            // time for a date-and-time box.
            setValue(f, QVariant());
            break;
        default:
            // An amount box is emptied through its own method unless the field has a starting
            // text, which is put in as text like that of other boxes.
            if (auto* amount = qobject_cast<ui::AmountBox*>(f.widget);
                amount && f.cleared.isEmpty())
                amount->clearValue();
            else
                setWidgetText(f.widget, f.cleared);
            break;
        }
    }
}

// Show-only, code and parent fields are included, unlike in the update. The map is ordered by
// column name, not by field, and of two fields on one column the later one remains.
QVariantMap FieldTable::values() const {
    QVariantMap out;
    for (const Field& f : fields_)
        out.insert(f.column, value(f));
    return out;
}

void FieldTable::enable(bool enabled) const {
    // Locked, show-only and code fields are disabled even when `enabled` is true. The parent combo
    // is left as it is, in either direction.
    for (const Field& f : fields_)
        if (!f.parent)
            f.widget->setEnabled(enabled && f.entry());
}

bool FieldTable::checkRequired() const {
    for (const Field& f : fields_) {
        // The empty test covers locked and parent fields as well, whereas the limit below concerns
        // only amounts open to entry.
        if (!f.required.isEmpty() && isEmpty(f))
            return refuseSave(f.required, f.widget, f.title, f.icon);
        // A number too large for the ledger is refused before anything is written.
        const auto* amount = qobject_cast<const ui::AmountBox*>(f.widget);
        if (amount && f.entry() && !amount->withinLimit())
            return refuseSave(db::AmountTooLarge(f.caption.isEmpty() ? f.column : f.caption),
                              f.widget, f.title);
    }
    return true;
}

bool FieldTable::checkUnique(db::Connection& c, const QString& table, const QString& keyColumn,
                             qint64 exceptKey, const QString& title) const {
    const Field* repeated = firstRepeated(c, table, keyColumn, exceptKey);
    if (!repeated)
        return true;
    refuseRepeated(*repeated, title);
    return false;
}

const Field* FieldTable::firstRepeated(db::Connection& c, const QString& table,
                                       const QString& keyColumn, qint64 exceptKey) const {
    for (const Field& f : fields_) {
        if (f.unique.isEmpty())
            continue;
        db::Statement q(QStringLiteral("Select Count(*) as RecCount From %1 Where ").arg(table));
        // The key's condition and its value are added first, so the bound values stay in the order
        // of their marks: "Where Id <> ? AND Name = ?" takes the key, then the name. With a key of
        // 0, as for a record not yet stored, the whole table is compared.
        if (exceptKey > 0)
            q.add(keyColumn + QStringLiteral(" <> ? AND "), {exceptKey});
        // A multi-line title's line breaks only lay it out: "A<break>B" repeats "AB".
        const QVariant v =
            f.kind == FieldKind::TrimmedText ? QVariant(cleanText(widgetText(f.widget))) : value(f);
        // A field that stores Null is compared with "= NULL", which SQL never finds true, so any
        // number of records may leave it empty.
        q.add(f.column + QStringLiteral(" = ?"), {v});
        if (c.scalar(q.sql, q.params, 0).toInt() > 0)
            return &f;
    }
    return nullptr;
}

void FieldTable::refuseRepeated(const Field& f, const QString& title) {
    refuseSave(f.unique, f.widget, title);
}

bool FieldTable::hasUniqueOrCode() const {
    return std::any_of(fields_.begin(), fields_.end(),
                       [](const Field& f) { return f.code || !f.unique.isEmpty(); });
}

db::Statement FieldTable::insertStatement(const QString& table, const AuditColumns& audit,
                                          const db::Connection& c,
                                          const QList<ColumnValue>& extra) const {
    QStringList columns;
    QStringList marks;
    db::Statement s;
    // Columns, marks and bound values grow together here and in the two loops below; a column
    // added to one list alone would shift the values after it. A code is taken from its widget
    // like any other value, so its final number must be there before this runs.
    for (const Field& f : fields_) {
        if (!written(f, true))
            continue;
        columns << f.column;
        marks << QStringLiteral("?");
        s.params << value(f);
    }
    for (const ColumnValue& e : extra) {
        columns << e.column;
        marks << QStringLiteral("?");
        s.params << e.value;
    }
    // An audit expression need not be a mark: the server's time is SQL text with no bound value,
    // so its value list is empty and the order of the others holds.
    for (const AuditValue& a : auditValues(audit, true, c)) {
        columns << a.column;
        marks << a.expression;
        s.params += a.values;
    }
    s.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    return s;
}

bool FieldTable::lockedAsIn(const db::RecordSet& record) const {
    for (const Field& f : fields_) {
        if (f.entered || !written(f, false) || f.column.isEmpty() || !record.hasField(f.column))
            continue;
        // Only being Null or not is compared, not the values themselves. A plain date box shown
        // from a Null holds today's date, so it would write a value and the answer is false.
        if (value(f).isNull() != record.isNull(f.column))
            return false;
    }
    return true;
}

db::Statement FieldTable::updateStatement(const QString& table, const QString& keyColumn,
                                          qint64 key, const AuditColumns& audit,
                                          const db::Connection& c,
                                          const QList<ColumnValue>& extra) const {
    QStringList sets;
    db::Statement s;
    // Each writable field is set, changed or not, the parent's included; codes keep their stored
    // number. At least one field, extra or audit column must be there, or SET would have nothing
    // after it.
    for (const Field& f : fields_) {
        if (!written(f, false))
            continue;
        sets << f.column + QStringLiteral(" = ?");
        s.params << value(f);
    }
    for (const ColumnValue& e : extra) {
        sets << e.column + QStringLiteral(" = ?");
        s.params << e.value;
    }
    for (const AuditValue& a : auditValues(audit, false, c)) {
        sets << a.column + QStringLiteral(" = ") + a.expression;
        s.params += a.values;
    }
    s.sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                .arg(table, sets.join(QStringLiteral(", ")), keyColumn);
    // The key is bound last because its mark in WHERE follows all those in SET.
    s.params << key;
    return s;
}

QList<AuditValue> auditValues(const AuditColumns& audit, bool insert, const db::Connection& c) {
    QList<AuditValue> out;
    // Only one set of names is used for a call, so an insert leaves the update columns out of its
    // statement and an update does not touch who inserted the row.
    const QString& user = insert ? audit.insertUser : audit.updateUser;
    const QString& time = insert ? audit.insertTime : audit.updateTime;
    const QString& host = insert ? audit.insertHost : audit.updateHost;
    if (!user.isEmpty())
        out.push_back({user, QStringLiteral("?"), {login::LoginManager::instance().UserCode()}});
    // The workstation's time is bound as a value; otherwise the time is an expression in the
    // engine's own dialect, evaluated by the server when the statement runs.
    if (!time.isEmpty() && audit.workstationTime)
        out.push_back({time, QStringLiteral("?"), {QDateTime::currentDateTime()}});
    else if (!time.isEmpty())
        out.push_back({time, db::Dialect(c).currentDateTime(), {}});
    if (!host.isEmpty())
        out.push_back({host, QStringLiteral("?"), {QSysInfo::machineHostName()}});
    return out;
}

} // namespace frame
