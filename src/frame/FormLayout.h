#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <type_traits>

class QGridLayout;
class QLabel;
class QTabWidget;
class QWidget;

namespace frame {

// What a data window's pattern owns and a window's description places by name: the number box
// with Go, the session, the date, the business unit, the print style list and Auto Print, the
// button row, a document's line-entry row and line grid, a master window's list.
enum class Slot {
    Number,
    Session,
    Date,
    BusinessUnit,
    PrintStyle,
    AutoPrint,
    Buttons,
    LineEntry,
    Lines,
    List
};

// Where the focus goes: a control, or one chosen at the moment (a box ticked or not decides).
// Empty: the pattern's default.
class FocusTarget {
public:
    FocusTarget() = default;
    FocusTarget(QWidget* control); // NOLINT: a control stands for itself
    template <typename F>
    requires std::is_invocable_r_v<QWidget*, F> FocusTarget(F choose)
        : choose_(std::move(choose)) {} // NOLINT: a rule stands for its choice
    QWidget* control() const { return choose_ ? choose_() : nullptr; }
    explicit operator bool() const { return static_cast<bool>(choose_); }

private:
    std::function<QWidget*()> choose_;
};

// One cell of a row of the entry area: a field with its caption (to its left, or above it), a
// caption alone, a stretch of space (which then takes the room over), a group of rows of its own
// (in a frame or a titled box when it has a name or a title), tab pages of rows of their own or a
// slot of the pattern's. The caption is the field's buddy, so its mnemonic ("&Receipt No.#")
// reaches the field. A cell spans columns of the row's grid; the last cell of a row reaches to
// the row's end.
class Cell {
public:
    enum class Kind { Field, Caption, Space, Group, Slot, Tabs };
    using Row = QList<Cell>;

    Cell(QWidget* field); // NOLINT: a field without a caption
    Cell(const QString& caption, QWidget* field);
    Cell(const char* caption, QWidget* field) : Cell(QString::fromUtf8(caption), field) {}
    Cell(QLabel* caption, QWidget* field);
    Cell(frame::Slot slot); // NOLINT: a slot under its default caption
    Cell(const QString& caption, frame::Slot slot);
    Cell(const char* caption, frame::Slot slot) : Cell(QString::fromUtf8(caption), slot) {}

    static Cell text(const QString& caption);
    static Cell label(QLabel* caption);
    static Cell space();
    static Cell group(QList<Row> rows, const QString& title = QString());
    // Tab pages in the window's tab widget, each a page of rows of its own under its caption
    // (`Cell::page`); the pages' cells take the tab order after the tab widget, page by page. A
    // slot stands on a page as anywhere else (a document's line-entry row and lines).
    static Cell tabs(QTabWidget* tabs, QList<Cell> pages);
    // One page of `tabs`: its caption on the tab, its rows; `named` names the page's widget.
    static Cell page(const QString& caption, QList<Row> rows);

    // The caption of a group (to its left, or above it with above()).
    Cell& caption(const QString& text);
    // Columns taken (the caption's column not counted).
    Cell& span(int columns);
    // The caption over the field instead of to its left.
    Cell& above();
    // The caption label's name (a label a test or the window reads), or the group's frame name.
    Cell& named(const char* name);
    // Enter in the field goes to `target` (when enabled, else nowhere) instead of the next stop.
    Cell& enterTo(FocusTarget target);
    // The final field: Enter in it goes to New (Save or Update while entering).
    Cell& saveOnEnter();
    // A group whose rows (and the rows of the groups in it) stand one pixel apart, each caption
    // right over its field: a window of many rows that must fit a laptop screen's height.
    Cell& tight();

    Kind kind() const { return kind_; }

private:
    friend class FormBuilder;
    Cell() = default;
    Kind kind_ = Kind::Field;
    QWidget* widget_ = nullptr;
    QString caption_;
    QLabel* label_ = nullptr;
    bool captioned_ = false; // a slot without a caption given takes its default
    frame::Slot slot_ = frame::Slot::Number;
    int span_ = 1;
    bool above_ = false;
    QString name_;
    QList<Row> rows_; // a group's rows; the tabs' pages, as one row
    QString title_;   // a group's title, a page's caption
    QTabWidget* tabs_ = nullptr;
    FocusTarget enter_;
    bool saveOnEnter_ = false;
    bool tight_ = false;
};
using Row = Cell::Row;

// Where the focus goes after each step of a window; an empty target keeps the pattern's default.
// (Every member has its initializer, so a description names only the ones it sets.)
struct Focus {
    FocusTarget activation{};  // every activation; default: New when enabled
    FocusTarget afterNew{};    // default: the first entry field in the tab order
    FocusTarget afterEdit{};   // default: the first entry field in the tab order
    FocusTarget afterSave{};   // default: New
    FocusTarget afterUpdate{}; // default: as after Save
    FocusTarget afterCancel{}; // default: New (a master window's parent filter)
    FocusTarget afterGo{};     // a document found by its number; default: New
    // The activation's focus also while a record is entered or edited (New then reads Save or
    // Update); by default an entry under way keeps its field.
    bool activationWhileEntering = false;
};

// A data window's description of its entry area, given once: the heading over it, its rows of
// cells in the order of the tab order (which Enter follows), the slots it hides, the exceptions
// to the tab order, and where the focus goes after each step. The pattern builds the Qt layout
// from it and puts each slot the description leaves out in its usual place.
struct Layout {
    QString heading{}; // lbl_Caption over the entry area; empty: none
    QList<Row> rows{};
    // A document's line-entry row (the LineEntry slot): its cells in tab order, each caption over
    // its field ({"Acc. No.", txt_AccountNo}, {lbl_Balance} ...), Add and Clear after them.
    // Empty: the line-entry fields under their columns' captions.
    Row lineEntry{};
    QString frameName{}; // the entry area's frame; empty: the pattern's
    QList<frame::Slot> hidden{};
    // `controls` come right after `after` in the tab order, in their order (a session box the
    // tab order takes last although it stands at the top).
    struct TabAfter {
        QWidget* after;
        QList<QWidget*> controls;
    };
    QList<TabAfter> tabAfter{};
    Focus focus{};
    bool hides(frame::Slot slot) const { return hidden.contains(slot); }
};

// What the pattern gives for a slot: the widget placed (its own small row where it is several
// controls), its caption and the control the caption names, and its controls in tab order.
struct SlotParts {
    QWidget* widget = nullptr;
    QString caption;
    QWidget* buddy = nullptr;
    QList<QWidget*> stops;
};

// Builds the grid of a description's rows; the tab order follows the cells as placed.
class FormBuilder {
public:
    using SlotSource = std::function<SlotParts(frame::Slot)>;
    FormBuilder(QWidget* window, SlotSource source) : window_(window), slots_(std::move(source)) {}

    // Whether the rows (groups included) place the slot.
    static bool places(const QList<Row>& rows, frame::Slot slot);
    // Fills `grid` with the rows.
    void build(QGridLayout* grid, const QList<Row>& rows);
    // The controls placed, in tab order, and the slots placed.
    const QList<QWidget*>& order() const { return order_; }
    const QList<frame::Slot>& placed() const { return placed_; }
    // The Enter rules of the cells: field, target (nullptr target: the New button).
    struct EnterRule {
        QWidget* field;
        FocusTarget target;
        bool save;
    };
    const QList<EnterRule>& enterRules() const { return enter_; }

private:
    bool captionLeft(const Cell& c) const;
    int width(const Cell& c) const;
    QWidget* groupWidget(const Cell& c);
    QWidget* tabsWidget(const Cell& c);
    int tight_ = 0; // the tight groups being built around the current one
    QLabel* captionOf(const Cell& c, QWidget* buddy, const QString& fallback);
    void addStops(QWidget* w);

    QWidget* window_;
    SlotSource slots_;
    QList<QWidget*> order_;
    QList<frame::Slot> placed_;
    QList<EnterRule> enter_;
};

// A document's standard header rows: the session and the business unit in the first row, the
// date and the number in the second (with `dateBeforeUnit` the session and the date over the
// business unit and the number), each slot with its caption; the window's cells `first` end the
// first row, its rows `between` stand between the two and `after` below them.
struct StandardHeader {
    struct Captions {
        QString session = QStringLiteral("Session :");
        QString unit = QStringLiteral("Business Unit :");
        QString date = QStringLiteral("Date :");
        QString number = QStringLiteral("V.No :");
    } captions{};
    bool dateBeforeUnit = false;
    Row first{};
    QList<Row> between{};
    QList<Row> after{};
};
QList<Row> standardHeader(const StandardHeader& header);

// The tab order of `order` with the description's exceptions applied.
QList<QWidget*> withTabExceptions(QList<QWidget*> order, const QList<Layout::TabAfter>& exceptions);
// Chains the controls in this tab order after `start` (their window): controls that take no focus
// are left out.
void chainTabOrder(QWidget* start, const QList<QWidget*>& order);

} // namespace frame
