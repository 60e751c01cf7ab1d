/*
 * Edits grid cells in place: openAt lays a line edit over a cell as a persistent editor, and one
 * event filter on the view, its viewport and the box turns keys, clicks and focus changes into
 * opening, storing, moving or closing. Enter or an arrow stores through setModelData, closes the
 * box, signals, and then moves. A valid editing_ means that a box is open, so it is set and
 * cleared around the view's own calls. When the focus goes to a taker, pendingAt_ and pendingText_
 * outlive the box until storeOpen uses them or a scroll, a new opening or another focus loss drops
 * them.
 */
#include "platform/ui/CellEditor.h"

#include "platform/ui/FormHelpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>

namespace ui {

CellEditor::CellEditor(QAbstractItemView* view, QList<Column> columns)
    : QStyledItemDelegate(view), view_(view), viewport_(view->viewport()),
      columns_(std::move(columns)) {
    for (const Column& c : std::as_const(columns_))
        view_->setItemDelegateForColumn(c.column, this);
    // The view must open no editor by itself: editing_ would not know of it, and the filter would
    // ignore its keys.
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->installEventFilter(this);
    viewport_->installEventFilter(this);
    // A scroll moves the cells away from the box: it closes without storing.
    const auto scrolled = [this] {
        pendingAt_ = QPersistentModelIndex();
        if (editing_.isValid())
            close();
    };
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
}

// The pointer leads into columns_; null means that the column is not editable.
const CellEditor::Column* CellEditor::columnOf(int column) const {
    for (const Column& c : columns_)
        if (c.column == column)
            return &c;
    return nullptr;
}

bool CellEditor::openAt(const QModelIndex& index) {
    if (!index.isValid() || !columnOf(index.column()) || (open_ && !open_()))
        return false;
    if (editing_.isValid())
        close();
    pendingAt_ = QPersistentModelIndex();
    // Scrolled into view first: a scroll closes an open box.
    view_->setCurrentIndex(index);
    view_->scrollTo(index);
    editing_ = index;
    view_->openPersistentEditor(index);
    if (QWidget* editor = view_->indexWidget(index)) {
        editor->setFocus();
        return true;
    }
    // A cell left recorded here without a box would make isOpen true and keep later keys from
    // opening one.
    editing_ = QPersistentModelIndex();
    return false;
}

QWidget* CellEditor::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                  const QModelIndex& index) const {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("txt_Grid"));
    const Column* c = columnOf(index.column());
    box->setAlignment(c ? c->align : Qt::Alignment(Qt::AlignCenter));
    box->setMaxLength(c ? c->maxLength : 100);
    if (c && c->number)
        NumericKeyFilter(box);
    // A negative value has no place in these cells.
    const bool refuses = c && c->number && refusesForeign_;
    // Both corrections call setText, which runs this again with a text that passes, so it ends
    // there: "-5" becomes "0"; "12a" after "12" goes back to "12". The pattern lets through an
    // empty text, "12." and ".5", since a number being typed passes through them.
    connect(box, &QLineEdit::textChanged, box, [box, refuses](const QString& text) {
        static const QRegularExpression number(QStringLiteral("^[0-9]*\\.?[0-9]*$"));
        if (leadingNumber(text) < 0)
            box->setText(QStringLiteral("0"));
        else if (refuses && !number.match(text).hasMatch())
            box->setText(box->property("acceptedText").toString());
        else
            box->setProperty("acceptedText", text);
    });
    // The cast is needed because the base class declares createEditor const, while a filter must
    // be a non-const object.
    box->installEventFilter(const_cast<CellEditor*>(this));
    return box;
}

void CellEditor::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* box = static_cast<QLineEdit*>(editor);
    // The box starts from the text displayed, so Enter on an untouched cell stores what the cell
    // shows.
    box->setText(index.data(Qt::DisplayRole).toString());
    box->selectAll();
}

void CellEditor::setModelData(QWidget* editor, QAbstractItemModel* model,
                              const QModelIndex& index) const {
    const QString text = static_cast<QLineEdit*>(editor)->text();
    const Column* c = columnOf(index.column());
    if (c && c->number && plainText_)
        model->setData(index,
                       text.trimmed().isEmpty() ? QString() : plainNumber(leadingNumber(text)),
                       Qt::EditRole);
    else if (c && c->number)
        model->setData(index, leadingNumber(text), Qt::EditRole);
    else
        model->setData(index, text, Qt::EditRole);
}

void CellEditor::store(QWidget* editor) {
    // Copied because close clears editing_. The signal comes last: its listeners find the model
    // written and the box closed.
    const QModelIndex index = editing_;
    setModelData(editor, view_->model(), index);
    close();
    Q_EMIT stored(index);
}

bool CellEditor::storeOpen() {
    if (editing_.isValid()) {
        if (QWidget* box = view_->indexWidget(editing_)) {
            store(box);
            return true;
        }
    }
    const QModelIndex at = pendingAt_;
    // Cleared before storing, so a listener of stored that calls storeOpen again does not write
    // this text twice.
    pendingAt_ = QPersistentModelIndex();
    if (!at.isValid())
        return false;
    // A throwaway box lets setModelData convert the kept text by the same rules as an open one.
    QLineEdit box;
    box.setText(pendingText_);
    setModelData(&box, view_->model(), at);
    Q_EMIT stored(at);
    return true;
}

void CellEditor::close() {
    const QPersistentModelIndex index = editing_;
    // Cleared first, so that a focus loss caused by the closing is ignored by the filter and
    // leaves the pending text alone.
    editing_ = QPersistentModelIndex();
    if (index.isValid())
        view_->closePersistentEditor(index);
}

void CellEditor::move(const QModelIndex& from, Move move) {
    QAbstractItemModel* model = view_->model();
    int row = from.row();
    int at = -1;
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].column == from.column())
            at = i;
    // Next and Previous follow the order of columns_, not the grid's. With columns 2, 4 and 5,
    // Next from column 5 of row 3 goes to column 2 of row 4, and Previous from column 2 of row 3
    // to column 5 of row 2.
    switch (move) {
    case Move::Next:
        if (++at >= columns_.size()) {
            at = 0;
            ++row;
        }
        break;
    case Move::Previous:
        if (--at < 0) {
            at = static_cast<int>(columns_.size()) - 1;
            --row;
        }
        break;
    case Move::Down:
        ++row;
        break;
    case Move::Up:
        --row;
        break;
    }
    // The rows are counted after the store, so a row that a listener of stored appended can be
    // moved into.
    if (row < 0 || row >= model->rowCount()) {
        Q_EMIT leftGrid();
        return;
    }
    if (!opensOnMove_) {
        view_->setCurrentIndex(model->index(row, columns_[at].column));
        view_->setFocus();
        return;
    }
    openAt(model->index(row, columns_[at].column));
}

bool CellEditor::eventFilter(QObject* watched, QEvent* event) {
    const bool onView = watched == view_ || watched == viewport_;
    if (onView) {
        if (event->type() == QEvent::KeyPress && !editing_.isValid()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Moving the current row with the keys stays the grid's own.
            static const QList<int> moves{Qt::Key_Up,      Qt::Key_Down,   Qt::Key_Left,
                                          Qt::Key_Right,   Qt::Key_PageUp, Qt::Key_PageDown,
                                          Qt::Key_Home,    Qt::Key_End,    Qt::Key_Tab,
                                          Qt::Key_Backtab, Qt::Key_Escape};
            if (watched == view_ && !moves.contains(key->key()) &&
                key->modifiers() == Qt::NoModifier && openAt(view_->currentIndex()))
                return true; // the key that opened the box is not typed
        }
        if (event->type() == QEvent::MouseButtonRelease && openOnClick_ && watched == viewport_) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QModelIndex index = view_->indexAt(mouse->position().toPoint());
            // Delayed until the view has handled the click itself. A click beside the cells gives
            // an invalid index, which openAt refuses.
            QTimer::singleShot(0, this,
                               [this, index = QPersistentModelIndex(index)] { openAt(index); });
        }
        return false;
    }
    auto* editor = qobject_cast<QLineEdit*>(watched);
    if (!editor)
        return QStyledItemDelegate::eventFilter(watched, event);
    // The box stores only by the keys below: the item view's own commit on leaving it is not
    // this editor's (a box closed by Esc would be stored as it closes).
    if (!editing_.isValid())
        return false;
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Taken before store empties editing_, as move starts from it.
        const QModelIndex at = editing_;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Right:
            store(editor);
            move(at, Move::Next);
            return true;
        case Qt::Key_Left:
            store(editor);
            move(at, Move::Previous);
            return true;
        case Qt::Key_Down:
            store(editor);
            move(at, Move::Down);
            return true;
        case Qt::Key_Up:
            store(editor);
            move(at, Move::Up);
            return true;
        case Qt::Key_Escape:
            close();
            if (escapeLeaves_) {
                Q_EMIT escaped();
                return true;
            }
            view_->setFocus();
            return true;
        // Tab comes here too: kept from the base delegate, it is a plain focus change and stores
        // nothing.
        default:
            return false;
        }
    }
    if (event->type() == QEvent::FocusOut) {
        // Qt has already switched to the new focus widget here; null means that no widget of the
        // application has the focus.
        QWidget* next = QApplication::focusWidget();
        pendingAt_ = QPersistentModelIndex();
        if (next && takers_.contains(next)) {
            pendingAt_ = editing_;
            pendingText_ = editor->text();
        }
        if (hidesOnFocusOut_)
            editor->hide();
        // Hidden without storing; closed once the focus has gone, never under its own event.
        QTimer::singleShot(0, this, [this, index = QPersistentModelIndex(editing_)] {
            // By now another cell may be open, or the box may have the focus back; neither is to
            // be closed.
            QWidget* box =
                editing_.isValid() && editing_ == index ? view_->indexWidget(index) : nullptr;
            if (box && !box->hasFocus())
                close();
        });
        return false;
    }
    return false;
}

} // namespace ui
