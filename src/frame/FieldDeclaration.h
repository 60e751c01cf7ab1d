#pragma once

#include "frame/FieldTable.h"
#include "frame/FormLayout.h"
#include "frame/LookupCatalogue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class QWidget;

namespace ui {
class DataCombo;
}

namespace frame {

// The control a declared field is made as.
enum class Input {
    Line,         // a one-line text box (QLineEdit) of `length` characters
    Memo,         // a box of a few lines that Enter leaves (ui::MemoBox), `lines` high
    Remarks,      // a box of several lines with its scroll bar always shown, `lines` high
    Whole,        // a one-line box of whole numbers (the number keys only, no point)
    Number,       // a one-line box of numbers (the number keys and one point)
    Amount,       // a box of money that owns its value (ui::AmountBox), `decimals` shown
    Date,         // ui::DateBox
    OptionalDate, // ui::NullableDateBox: a date that may be left empty
    DateTime,     // ui::DateTimeBox
    Time,         // a time of day (QDateTimeEdit showing "hh:mm"), stored with the date it holds
    Lookup,       // a look-up combo (ui::DataCombo) over `lookup`, an entry of the catalogue
    List,         // a list of fixed `items` (QComboBox); with `editable` a name box
    Check,        // a check box (QCheckBox), `caption` its own text
};

// How a declared field takes part in the record.
enum class Role {
    Entered,  // shown, cleared, entered, checked and written
    Locked,   // shown and written back as shown, never entered (a flag only delivered data sets)
    ShowOnly, // shown and cleared, never entered or written (a value the database keeps itself)
    Code,   // a numeric code: shown, never entered, the table's highest + 1 on New, taken again by
            // the insert
    Parent, // a master window's parent filter combo: chooses what is listed, written with a new
            // record
    // A figure the window works out (a total): shown, never entered or written; without a column
    // too, the pattern keeps it disabled and clears it with the record.
    Computed,
};

// Where a declared field stands in the declared rows (DataForm::declaredRows): by default on a
// row of its own after the rows before it, its caption to its left. Every member has its
// initializer, so a place names only what it sets: {.beside = true}, {.row = 1, .group = 1}.
struct Place {
    int row = -1;        // the row within its group; -1: the row after the last one of the group
    bool beside = false; // on the row of the field declared just before it in its group
    int group = 0;       // the column of groups it stands in: 0, or 1 for a second column beside it
    int span = 1;        // the columns it takes
    bool above = false;  // its caption over it instead of to its left
    bool strip =
        false; // with the strip fields beside it, side by side in the field column (check boxes)
    bool elsewhere =
        false; // the window places it itself (in rows of its own, through cell()), or not at all
};

// The parent a look-up follows: the declared combo by name, the column its key narrows by.
struct Follows {
    const char* parent = nullptr;
    QString column{};
    bool clearedRefills = true;
};

// A typed handle a window keeps for a field its own code touches: `.into = &txt_Title` puts
// the field's control into the member once it is made (a control of another type is a fault of
// the window's code and throws std::logic_error).
class Into {
public:
    Into() = default;
    template <typename T>
    Into(T** handle) // NOLINT: a member's address stands for the handle
        : take_([handle](QWidget* w) {
              *handle = qobject_cast<T*>(w);
              return *handle != nullptr;
          }) {}
    bool take(QWidget* w) const { return !take_ || take_(w); }

private:
    std::function<bool(QWidget*)> take_;
};

// The line column a field of a document's line-entry row feeds (as frame::LineEntry says):
// `kept` stays for the next line, a `marksBusy` field holding a value keeps a line from being
// taken back. An empty column: the field feeds no line.
struct FeedsLine {
    QString column{};
    bool kept = false;
    bool marksBusy = true;
};

// One field of a window, declared once: the control it is made as, its object name (the name
// a test and the window find it by), its length, the column it binds, its caption and cell,
// its refusals and how it is stored. The window's pattern makes the control, places it, shows,
// clears, enables, checks and writes it. Every member has its initializer, so a declaration
// names only what it sets, in this order:
//
//     {.input = Input::Line, .name = "txt_Name", .length = 50, .column = "RoomTitle",
//      .caption = "Room Title :", .required = " Please Enter The Charges Title ",
//      .unique = "Charges Title Already Exists"}
struct FieldSpec {
    Input input = Input::Line;
    const char* name = "";
    Into into{};
    int length = 0;    // the characters a text box takes; 0: no limit of its own
    QString column{};  // the column it shows and writes; empty: a control of the window's own
    QString caption{}; // the caption beside it (a check box: its own text)
    const char* label =
        nullptr; // the caption label's object name, where the window or a test reads it
    Place cell{};
    const char* enterTo =
        nullptr;              // Enter in it goes to this control (by name) instead of the next stop
    bool saveOnEnter = false; // the final field: Enter goes to New (Save, Update)
    QString required{};       // the refusal when it is empty (a combo: without a choice)
    QString unique{};         // the refusal when another record holds its value
    QString title = QStringLiteral("Save Validation"); // the title of the `required` refusal
    std::optional<FieldKind> save{}; // how it is stored; by default the input's own (text cleaned)
    Role role = Role::Entered;
    bool kept = false;     // New carries its value over from the record shown
    QString cleared{};     // the text a cleared box starts with (a new party's city); empty: none
    LookupSource lookup{}; // Lookup: its rows
    LookupField::Start start = LookupField::Start::Default;
    // Lookup: a stored key the list no longer offers (a discontinued room, doctor or account)
    // shows as none and is written back as stored while the combo still shows none, so that an
    // update of an old record keeps every master it named whether the clerk touched other boxes
    // or none; the clerk's own edit of the combo, a change of the parent it follows and New
    // forget it. Discontinued means not offered for new records, never taken from old ones.
    // false: an update stores what the combo shows.
    bool keepsUnlisted = true;
    // Lookup: it may be left without a choice, so Enter moves on from it while it is blank (F1
    // still opens its list); a look-up stored as 0 without a choice always may.
    bool optional = false;
    Follows follows{};     // Lookup: F1 (or Enter without a choice) opens its source's search list
    QStringList items{};   // List: its entries
    bool editable = false; // List: text may be typed (a name box)
    int lines = 0;         // Memo, Remarks: the lines it shows; 0: its own height
    int decimals = 2;      // Amount: the decimals shown and taken; -1: the number as it is
    bool fixed = false;    // Amount: exactly `decimals` decimals shown ("750.50")
    FeedsLine line{};      // a line-entry field: the line column it feeds
    ui::MessageIcon icon = ui::MessageIcon::Information; // the icon of the `required` refusal
};

// The shift a document is entered in: a look-up of the shifts bound to ShiftID that New carries
// over from the record shown, stored as 0 while none is chosen.
FieldSpec KeptShiftField(Into into = {}, const QString& caption = {}, Place cell = {});

// The fields a window declared, their controls, rows and cells.
class DeclaredFields {
public:
    // Makes the controls of `specs` in `window` and binds their look-ups; answers the field
    // table's entries for them (the window's own controls, without a column, have none).
    QList<Field> declare(QWidget* window, const QList<FieldSpec>& specs);

    bool isEmpty() const { return declared_.isEmpty(); }
    // The control declared under `name`; nullptr when none is.
    QWidget* widget(const QString& name) const;
    // A declared field as a cell of a description: its caption (or label), span, Enter rule.
    Cell cell(const QString& name) const;
    // The rows of the declared fields that are not placed elsewhere.
    QList<Row> rows() const;
    // The controls New carries over.
    QList<QWidget*> kept() const;
    // The computed figures declared without a column, which the field table does not hold (each
    // cleared to its `cleared` text).
    QList<Field> computed() const;
    // The fields that feed a line column, in the order declared.
    QList<std::pair<QWidget*, FeedsLine>> lineFeeds() const;

private:
    struct Declared {
        FieldSpec spec;
        QWidget* widget = nullptr;
        int row = 0;
    };
    Cell cellOf(const Declared& d, bool alone) const;
    QWidget* make(QWidget* window, const FieldSpec& spec) const;

    QWidget* window_ = nullptr;
    QList<Declared> declared_;
};

} // namespace frame
