#pragma once

#include "platform/db/Statement.h"
#include "platform/ui/MessageBox.h"

#include <QList>
#include <QString>
#include <QVariant>

class QWidget;

namespace db {
class Connection;
class RecordSet;
} // namespace db

namespace frame {

// How a field's widget holds its column's value.
enum class FieldKind {
    Text,         // a text box (or a plain list's text), stored as typed
    CleanText,    // the same, trimmed and with every line break removed
    TrimmedText,  // the same, trimmed, its line breaks kept; a unique one is compared without them
    JoinedText,   // the same, trimmed, every line break becoming one blank (addresses, remarks)
    UnbrokenText, // as typed, not trimmed, each line break removed (a bank voucher's remarks)
    Number,       // a numeric box, stored as a number (0 when empty)
    OptionalNumber, // a numeric box, stored as a number; NULL when empty or 0 (an optional account)
    Amount,         // a numeric box of money, shown with 2 decimals (4 when stored so)
    Date,           // a date box; a nullable one stores NULL when empty
    DateTime,       // a date-and-time box
    Flag,           // a check box, stored 1 / 0
    Lookup,         // a look-up combo, stored as its bound value, NULL without a choice
    LookupOrZero,   // the same, stored as 0 without a choice (an optional shift or panel company)
    ListIndex,      // a fixed list, stored as the position chosen (0 when none)
};

// One entry field of a data window: the column it shows and writes, its widget and kind, and the
// refusals of the save check. Listed once, the field is shown, cleared, enabled, checked and
// written by the window's pattern. A window declares its fields (frame::FieldSpec,
// FieldDeclaration.h), which makes these; a field listed by hand names what sets it apart through
// its makers (locked, shown, code, parentOf), never through flags.
struct Field {
    Field(QString column, QWidget* widget, FieldKind kind = FieldKind::CleanText,
          QString required = {}, QString unique = {},
          QString title = QStringLiteral("Save Validation"))
        : column(std::move(column)), widget(widget), kind(kind), required(std::move(required)),
          unique(std::move(unique)), title(std::move(title)) {}

    // A field shown, cleared and written back as shown, but never open to entry (a flag that only
    // delivered data changes): a new record stores its cleared value, an update the value shown.
    static Field locked(QString column, QWidget* widget, FieldKind kind = FieldKind::Flag) {
        Field f(std::move(column), widget, kind);
        f.entered = false;
        return f;
    }
    // A field shown and cleared, never entered or written (a value the database keeps itself,
    // the session of a document shown).
    static Field shown(QString column, QWidget* widget, FieldKind kind) {
        Field f(std::move(column), widget, kind);
        f.showOnly = true;
        return f;
    }
    // A numeric code (see `code`), refused when empty with `required`.
    static Field numberCode(QString column, QWidget* widget, FieldKind kind = FieldKind::Number,
                            QString required = {}) {
        Field f(std::move(column), widget, kind, std::move(required));
        f.code = true;
        return f;
    }
    // A look-up listed by hand that keeps a stored key its list no longer offers (see
    // `keepsUnlisted`; the window connects keepUnlistedKeys for the clerk's edits).
    static Field keepingLookup(QString column, QWidget* combo, FieldKind kind = FieldKind::Lookup) {
        Field f(std::move(column), combo, kind);
        f.keepsUnlisted = true;
        return f;
    }
    // The parent filter combo of a master window (see `parent`), as a look-up.
    static Field parentOf(QString column, QWidget* combo, QString required = {},
                          QString title = QStringLiteral("Save Validation")) {
        Field f(std::move(column), combo, FieldKind::Lookup, std::move(required), {},
                std::move(title));
        f.parent = true;
        return f;
    }

    QString column;
    QWidget* widget = nullptr;
    FieldKind kind = FieldKind::CleanText;
    // The refusal when the field is empty (a combo: without a choice); empty: optional.
    QString required;
    // The refusal when another record holds the same value; empty: the value may repeat.
    QString unique;
    // The title of the `required` refusal.
    QString title = QStringLiteral("Save Validation");
    // The icon of the `required` refusal.
    ui::MessageIcon icon = ui::MessageIcon::Information;
    // Shown and cleared, never entered or written (a flag the database keeps itself).
    bool showOnly = false;
    // A numeric code: shown, never entered, the highest code of the table + 1 on New (a
    // proposal), taken again and written by the insert only.
    bool code = false;
    // The parent a master window's list is filtered by (its parent filter combo): checked and
    // written like any field, but never shown, cleared or entered through the field table, since
    // the list chosen decides it.
    bool parent = false;
    // False for a locked field (see locked()).
    bool entered = true;
    // The text a cleared box starts with (a new party's city); empty: none.
    QString cleared;
    // A look-up whose stored key the list no longer offers (a discontinued room, doctor, account)
    // keeps it while the combo shows none: an update of an old record writes back what it named.
    // The clerk's own edit of the combo, a parent's change and a clear forget it.
    bool keepsUnlisted = false;
    // The caption an amount beyond its box's limit is refused by ("The Gross is too large to be
    // stored."); the field's own caption where it was declared.
    QString caption;

    // Open to entry while entering: neither locked, show-only, a code nor the parent.
    bool entry() const { return entered && !showOnly && !code && !parent; }
};

// A column an insert writes besides the fields (a document's number and session).
struct ColumnValue {
    QString column;
    QVariant value;
};

// The audit columns a window's table keeps: who wrote a row, when and on which workstation, on
// insert and on update. Empty names are not written.
struct AuditColumns {
    QString insertUser;
    QString insertTime;
    QString insertHost;
    QString updateUser;
    QString updateTime;
    QString updateHost;
    // The times as the workstation's clock shows them, bound as values, instead of the server's.
    bool workstationTime = false;
};

// The entry fields of a window, in the window's order (the order of the save check).
class FieldTable {
public:
    FieldTable() = default;
    explicit FieldTable(QList<Field> fields) : fields_(std::move(fields)) {}
    void append(const QList<Field>& fields) { fields_ += fields; }

    const QList<Field>& fields() const { return fields_; }
    bool isEmpty() const { return fields_.isEmpty(); }
    // The same fields with `widget`'s stored as `kind` (a text one save cleans and another keeps).
    FieldTable storing(const QWidget* widget, FieldKind kind) const;
    // The field of a widget; nullptr when the table has none.
    const Field* fieldOf(const QWidget* widget) const;

    // Each field from its column of the record: a Null text gives an empty box, a Null key
    // leaves its combo without a choice, a Null date a nullable box empty.
    void show(const db::RecordSet& record) const;
    // Clears every field but those in `kept` (boxes whose value a window carries over); a text
    // box with a `cleared` text starts with it.
    void clear(const QList<QWidget*>& kept = {}) const;
    // Every field's column and the value it stores, as a save binds it.
    QVariantMap values() const;
    // Whether every locked field (never entered, written back as shown) would write NULL where
    // `record` holds NULL in its column, and a value where it holds one: a record shown and left
    // as shown then needs nothing written back (a NULL flag shown unticked is written as 0).
    bool lockedAsIn(const db::RecordSet& record) const;
    // Enables the fields that are entered (never a show-only, locked or code field).
    void enable(bool enabled) const;

    // The first field left empty that must not be: its message under its title, the focus on
    // it (when enabled); false. True when every required field is filled and every amount box
    // holds what it may ("The Gross is too large to be stored.").
    bool checkRequired() const;
    // The first unique field whose value another record of `table` holds (every record but
    // `exceptKey` when it is above 0): its message under `title`, the focus; false.
    bool checkUnique(db::Connection& c, const QString& table, const QString& keyColumn,
                     qint64 exceptKey, const QString& title) const;
    // The first unique field whose value another record holds, without a message; nullptr when
    // none does.
    const Field* firstRepeated(db::Connection& c, const QString& table, const QString& keyColumn,
                               qint64 exceptKey) const;
    // The refusal of a repeated value: its message under `title`, the focus on the field.
    static void refuseRepeated(const Field& field, const QString& title);
    // Whether any field is unique or a code: values a save must check or take under a lock.
    bool hasUniqueOrCode() const;

    // The value a field stores, as it is bound.
    static QVariant value(const Field& field);
    // Puts a stored value into a field's widget.
    static void setValue(const Field& field, const QVariant& value);
    // Whether a field holds nothing (empty text, no choice, empty date).
    static bool isEmpty(const Field& field);

    // INSERT INTO table (written columns, `extra`, audit columns) VALUES (...), the codes
    // included.
    db::Statement insertStatement(const QString& table, const AuditColumns& audit,
                                  const db::Connection& c,
                                  const QList<ColumnValue>& extra = {}) const;
    // UPDATE table SET written columns, `extra`, audit columns WHERE key = ?.
    db::Statement updateStatement(const QString& table, const QString& keyColumn, qint64 key,
                                  const AuditColumns& audit, const db::Connection& c,
                                  const QList<ColumnValue>& extra = {}) const;

private:
    QList<Field> fields_;
};

// The audit columns and their values (the user's code, the server's time, this workstation's
// name) for an insert or an update, as "column = value" pieces: the column names, and for each
// an SQL expression with its bound values.
struct AuditValue {
    QString column;
    QString expression; // "?" or the engine's current time
    QVariantList values;
};
QList<AuditValue> auditValues(const AuditColumns& audit, bool insert, const db::Connection& c);

// A look-up combo's kept stored key (Field::keepsUnlisted) forgotten: the clerk changed the combo,
// or its parent, or the record shown went.
void forgetUnlistedKey(QWidget* combo);
// Whether the combo keeps a stored key its list does not offer.
bool keepsUnlistedKey(const QWidget* combo);
// The stored key the combo keeps while its list does not offer it; invalid when none.
QVariant keptUnlistedKey(const QWidget* combo);
// The key a look-up combo stores as a whole number: its choice, else the stored key it keeps,
// else 0.
qint64 storedKeyOf(const QWidget* combo);
// A combo whose field keeps a stored key its list does not offer forgets it once the clerk edits
// the combo (types in it, picks from its list) or the parent it follows (`parent`) changes.
void forgetKeptKeyOnEdit(QWidget* combo, QWidget* parent = nullptr);

// Cleaned typed text: trimmed, every line break removed.
QString cleanText(const QString& text);
// Typed text on one line: trimmed, every line break (CR LF, LF or CR) becoming one blank.
QString joinedText(const QString& text);

// The lock a save takes inside its transaction before it counts the unique values of `table`
// and takes its next codes: a second workstation saving into the table waits here until the
// first has committed, then sees what the first stored. (On SQLite the write transaction already
// holds the whole database.)
void LockUniqueValuesAndCodes(db::Connection& c, const QString& table);

} // namespace frame
