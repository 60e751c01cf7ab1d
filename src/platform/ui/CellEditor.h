#pragma once

#include <QList>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemView;

namespace ui {

// The in-place editor of a grid's text and amount cells: a key press on an editable cell (and,
// where asked, a click) opens a box over the cell holding its text, all of it selected; the key
// that opened it is not typed. Enter and Right store the cell and move on to the next editable
// cell of the row (then the first of the next row), Left back, Down and Up to the same column of
// the next or previous row; moving past the first or the last cell stores and signals leftGrid.
// Esc closes the box without storing and leaves the focus on the grid; losing the focus any other
// way, or the grid scrolling, closes it without storing. An amount cell takes digits and one
// decimal point only, so what it shows is what is stored; a text below 0 would read as "0".
class CellEditor : public QStyledItemDelegate {
    Q_OBJECT
public:
    struct Column {
        int column = 0;
        int maxLength = 100;
        bool number = false;
        // Where the box puts its text: centred unless the column says otherwise (an amount to
        // the right, remarks to the left).
        Qt::Alignment align = Qt::AlignCenter;
    };
    // Installs itself on `view` for each column given, in their order of moving.
    CellEditor(QAbstractItemView* view, QList<Column> columns);

    // Editing is open only while this answers true (a data window's entry mode); default: always.
    void setEnabledWhen(std::function<bool()> open) { open_ = std::move(open); }
    // A click on an editable cell opens the box too.
    void setOpenOnClick(bool on) { openOnClick_ = on; }
    // Number cells take the plain text of the number typed ("12.5"; an empty box an empty cell),
    // for a grid whose cells hold texts (a FlexGrid).
    void setStoresPlainText(bool on) { plainText_ = on; }
    // Esc closes the box without storing and signals escaped (the window's own Esc: its Cancel)
    // instead of leaving the focus on the grid.
    void setEscapeLeavesGrid(bool on) { escapeLeaves_ = on; }
    // The focus going from the box to one of these (an Update button clicked) keeps what the box
    // held for storeOpen; any other way the box closes, its text is dropped.
    void setKeepsTextFor(QList<QWidget*> takers) { takers_ = std::move(takers); }
    // A move by Enter or an arrow makes the next cell the current one and leaves the focus on
    // the grid, the box not opened there (the next key or click opens it).
    void setOpensOnMove(bool on) { opensOnMove_ = on; }
    // A number box refuses a text put in it that is no number (pasted), keeping what it held.
    void setRefusesForeignText(bool on) { refusesForeign_ = on; }
    // The box is hidden the moment it loses the focus, not only once it has closed.
    void setHidesOnFocusOut(bool on) { hidesOnFocusOut_ = on; }
    // Stores the box still open, or the text it held when the focus went to a taker, as Enter
    // would (without moving on); false when there was nothing to store.
    bool storeOpen();
    // Opens the box over the cell, when editing is open and the cell is an editable one.
    bool openAt(const QModelIndex& index);
    bool isOpen() const { return editing_.isValid(); }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

Q_SIGNALS:
    // A cell was stored (the window recomputes its totals).
    void stored(const QModelIndex& index);
    // A move went past the first or the last editable cell.
    void leftGrid();
    // Esc in the box, with setEscapeLeavesGrid.
    void escaped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Move { Next, Previous, Down, Up };
    const Column* columnOf(int column) const;
    void store(QWidget* editor);
    void close();
    void move(const QModelIndex& from, Move move);

    QAbstractItemView* view_;
    // Kept from the start: the filter still sees the viewport's events while the view is being
    // destroyed, when the view can no longer be asked for it.
    QWidget* viewport_;
    QList<Column> columns_;
    std::function<bool()> open_;
    bool openOnClick_ = false;
    bool plainText_ = false;
    bool escapeLeaves_ = false;
    bool opensOnMove_ = true;
    bool refusesForeign_ = false;
    bool hidesOnFocusOut_ = false;
    QList<QWidget*> takers_;
    QPersistentModelIndex editing_;
    // The text the box held when the focus went to a taker, and its cell.
    QPersistentModelIndex pendingAt_;
    QString pendingText_;
};

} // namespace ui
