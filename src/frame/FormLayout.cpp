/*
 * Turns a window's rows of cells into nested Qt grids and, in the same pass, collects the controls
 * in tab order, the slots placed and the Enter rules. A cell is a plain description; its labels,
 * frames and pages are created when build() reaches it. build() calls itself for a group's rows
 * and, through tabsWidget(), for a page's, so nested controls enter the shared lists where their
 * cell stands, and those lists are complete when the outermost call returns. withTabExceptions()
 * rearranges such a list of controls, and chainTabOrder() hands one to Qt.
 */
#include "frame/FormLayout.h"

#include "platform/ui/FormHelpers.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace frame {

FocusTarget::FocusTarget(QWidget* control) {
    // A null control leaves choose_ empty, so the target counts as not given and the default
    // applies, whereas a rule that returns null still counts as given.
    if (control)
        choose_ = [control] { return control; };
}

Cell::Cell(QWidget* field) : widget_(field) {}

// The caption counts as given even when its text is empty: no label is made then, but a caption to
// the left still keeps its column, so the field lines up with captioned ones above and below.
Cell::Cell(const QString& caption, QWidget* field)
    : widget_(field), caption_(caption), captioned_(true) {}

Cell::Cell(QLabel* caption, QWidget* field) : widget_(field), label_(caption), captioned_(true) {}

Cell::Cell(frame::Slot slot) : kind_(Kind::Slot), slot_(slot) {}

Cell::Cell(const QString& caption, frame::Slot slot)
    : kind_(Kind::Slot), caption_(caption), captioned_(true), slot_(slot) {}

Cell Cell::text(const QString& caption) {
    Cell c;
    c.kind_ = Kind::Caption;
    c.caption_ = caption;
    c.captioned_ = true;
    return c;
}

Cell Cell::label(QLabel* caption) {
    Cell c;
    c.kind_ = Kind::Caption;
    c.label_ = caption;
    c.captioned_ = true;
    return c;
}

Cell Cell::space() {
    Cell c;
    c.kind_ = Kind::Space;
    return c;
}

Cell Cell::group(QList<Row> rows, const QString& title) {
    Cell c;
    c.kind_ = Kind::Group;
    c.rows_ = std::move(rows);
    c.title_ = title;
    return c;
}

// The pages are stored as the one row of rows_, which is why tabsWidget() and places() read them
// with value(0).
Cell Cell::tabs(QTabWidget* tabs, QList<Cell> pages) {
    Cell c;
    c.kind_ = Kind::Tabs;
    c.tabs_ = tabs;
    c.widget_ = tabs;
    c.rows_ = {std::move(pages)};
    return c;
}

Cell Cell::page(const QString& caption, QList<Row> rows) {
    Cell c = group(std::move(rows));
    c.title_ = caption;
    return c;
}

Cell& Cell::caption(const QString& text) {
    caption_ = text;
    captioned_ = true;
    return *this;
}

Cell& Cell::span(int columns) {
    span_ = std::max(1, columns);
    return *this;
}

Cell& Cell::above() {
    above_ = true;
    return *this;
}

Cell& Cell::tight() {
    tight_ = true;
    return *this;
}

Cell& Cell::named(const char* name) {
    name_ = QString::fromLatin1(name);
    return *this;
}

Cell& Cell::enterTo(FocusTarget target) {
    enter_ = std::move(target);
    return *this;
}

Cell& Cell::saveOnEnter() {
    saveOnEnter_ = true;
    return *this;
}

// ---- building -----------------------------------------------------------------------------------

bool FormBuilder::captionLeft(const Cell& c) const {
    if (c.above_)
        return false;
    if (c.kind_ == Cell::Kind::Field || c.kind_ == Cell::Kind::Group || c.kind_ == Cell::Kind::Tabs)
        return c.captioned_;
    // The source can be asked here for the width and again when the cell is placed, so it has to
    // return the same parts for a slot each time instead of making new controls.
    if (c.kind_ == Cell::Kind::Slot)
        return c.captioned_ || !slots_(c.slot_).caption.isEmpty();
    return false;
}

int FormBuilder::width(const Cell& c) const {
    // A field with span 2 and a caption to its left takes 3 columns, with the caption above it 2.
    return c.span_ + (captionLeft(c) ? 1 : 0);
}

void FormBuilder::addStops(QWidget* w) {
    // The first mention of a control fixes its place in the tab order; null and later mentions are
    // ignored.
    if (w && !order_.contains(w))
        order_ << w;
}

QLabel* FormBuilder::captionOf(const Cell& c, QWidget* buddy, const QString& fallback) {
    QLabel* label = c.label_;
    const QString text = c.captioned_ ? c.caption_ : fallback;
    if (!label) {
        if (text.isEmpty())
            return nullptr;
        label = new QLabel(text, window_);
    }
    if (!c.name_.isEmpty() && c.kind_ != Cell::Kind::Group)
        label->setObjectName(c.name_);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

QWidget* FormBuilder::groupWidget(const Cell& c) {
    QWidget* box = nullptr;
    if (!c.title_.isEmpty())
        box = new QGroupBox(c.title_, window_);
    else if (!c.name_.isEmpty()) {
        auto* frame = new QFrame(window_);
        frame->setFrameShape(QFrame::StyledPanel);
        box = frame;
    }
    if (box && !c.name_.isEmpty())
        box->setObjectName(c.name_);
    return box;
}

QWidget* FormBuilder::tabsWidget(const Cell& c) {
    // Each page a widget of its own holding the page's rows; the tab widget takes the stops
    // before them.
    QTabWidget* tabs = c.tabs_;
    addStops(tabs);
    for (const Cell& p : c.rows_.value(0)) {
        auto* page = new QWidget(tabs);
        if (!p.name_.isEmpty())
            page->setObjectName(p.name_);
        auto* inner = new QGridLayout(page);
        build(inner, p.rows_);
        // A list on the page (the lines, a detail list) takes the page's height over; otherwise
        // the rows stand at its top.
        bool stretched = false;
        for (int i = 0; i < inner->count(); ++i) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            inner->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
            if (qobject_cast<QAbstractItemView*>(inner->itemAt(i)->widget())) {
                inner->setRowStretch(row, 1);
                stretched = true;
            }
        }
        // rowCount() is one past the last row, so the stretch falls on an empty row that pushes
        // the others up.
        if (!stretched)
            inner->setRowStretch(inner->rowCount(), 1);
        tabs->addTab(page, p.title_);
    }
    return tabs;
}

// Counts the columns of the widest row first, then places the cells row by row while noting what
// each column holds, and sets the stretches from those notes last. Two captioned fields in one row
// make 4 columns.
void FormBuilder::build(QGridLayout* grid, const QList<Row>& rows) {
    int columns = 1;
    for (const Row& row : rows) {
        int w = 0;
        for (const Cell& c : row)
            w += width(c);
        columns = std::max(columns, w);
    }
    // A column whose cells are fields takes the room over; one of captions to the left keeps its
    // width.
    QList<int> captionColumn(columns, 0);
    QList<int> fieldColumn(columns, 0);
    QList<int> spaceColumn(columns, 0);
    int gridRow = 0;
    for (const Row& row : rows) {
        // One caption above makes the whole row two grid rows high; the fields and the captions to
        // the left share the lower one, so they stay level.
        const bool twoLines = std::any_of(row.begin(), row.end(), [](const Cell& c) {
            return c.above_ && c.captioned_ && c.kind_ != Cell::Kind::Caption &&
                   c.kind_ != Cell::Kind::Space;
        });
        const int fieldRow = twoLines ? gridRow + 1 : gridRow;
        int col = 0;
        for (qsizetype i = 0; i < row.size(); ++i) {
            const Cell& c = row[i];
            int span = c.span_;
            // The last cell reaches to the end of the row.
            if (i == row.size() - 1)
                span = std::max(span, columns - col - (width(c) - c.span_));
            QWidget* field = c.widget_;
            QString fallback;
            QWidget* buddy = field;
            QList<QWidget*> stops{field};
            if (c.kind_ == Cell::Kind::Slot) {
                const SlotParts parts = slots_(c.slot_);
                // A slot without a widget takes no column and stays out of placed(); the next cell
                // starts where it would have stood.
                if (!parts.widget)
                    continue;
                placed_ << c.slot_;
                field = parts.widget;
                fallback = parts.caption;
                buddy = parts.buddy ? parts.buddy : parts.widget;
                stops = parts.stops.isEmpty() ? QList<QWidget*>{parts.widget} : parts.stops;
            }
            switch (c.kind_) {
            case Cell::Kind::Field:
            case Cell::Kind::Slot: {
                QLabel* label = captionOf(c, buddy, fallback);
                // Boxes of their own width (a date, a check box) keep it in a wide cell.
                Qt::Alignment align;
                if (qobject_cast<QAbstractSpinBox*>(field) || qobject_cast<QAbstractButton*>(field))
                    align = Qt::AlignLeft | Qt::AlignVCenter;
                if (label && c.above_) {
                    grid->addWidget(label, gridRow, col, 1, span);
                    grid->addWidget(field, fieldRow, col, 1, span, align);
                    for (int k = col; k < col + span && k < columns; ++k)
                        ++fieldColumn[k];
                    col += span;
                } else if (label || captionLeft(c)) {
                    if (label)
                        grid->addWidget(label, fieldRow, col);
                    ++captionColumn[col];
                    grid->addWidget(field, fieldRow, col + 1, 1, span, align);
                    for (int k = col + 1; k < col + 1 + span && k < columns; ++k)
                        ++fieldColumn[k];
                    col += span + 1;
                } else {
                    grid->addWidget(field, fieldRow, col, 1, span, align);
                    for (int k = col; k < col + span && k < columns; ++k)
                        ++fieldColumn[k];
                    col += span;
                }
                for (QWidget* s : std::as_const(stops))
                    addStops(s);
                // A slot's cell has no widget_, so its rule goes to the control the caption names.
                if (c.enter_ || c.saveOnEnter_)
                    enter_ << EnterRule{c.widget_ ? c.widget_ : buddy, c.enter_, c.saveOnEnter_};
                break;
            }
            case Cell::Kind::Caption:
                if (QLabel* label = captionOf(c, nullptr, QString()))
                    grid->addWidget(label, fieldRow, col, 1, span);
                col += span;
                break;
            case Cell::Kind::Space:
                for (int k = col; k < col + span && k < columns; ++k)
                    ++spaceColumn[k];
                col += span;
                break;
            case Cell::Kind::Tabs:
                grid->addWidget(tabsWidget(c), fieldRow, col, 1, span);
                for (int k = col; k < col + span && k < columns; ++k)
                    ++fieldColumn[k];
                col += span;
                break;
            case Cell::Kind::Group: {
                if (c.captioned_) {
                    QLabel* label = captionOf(c, nullptr, QString());
                    if (c.above_) {
                        if (label)
                            grid->addWidget(label, gridRow, col, 1, span);
                    } else {
                        if (label)
                            grid->addWidget(label, fieldRow, col);
                        ++captionColumn[col];
                        ++col;
                    }
                }
                // A group stands at the top of its cell, however tall the row is.
                auto* inner = new QGridLayout();
                if (QWidget* box = groupWidget(c)) {
                    box->setLayout(inner);
                    grid->addWidget(box, fieldRow, col, 1, span, Qt::AlignTop);
                } else {
                    // Without a frame the layout's own margins would set these fields in from the
                    // rows around them.
                    inner->setContentsMargins(0, 0, 0, 0);
                    grid->addLayout(inner, fieldRow, col, 1, span, Qt::AlignTop);
                }
                // A counter, not a flag: a tight group inside another takes it from 1 to 2 and
                // back to 1, so later groups in the outer one stay tight, and plain groups within
                // inherit the spacing.
                if (c.tight_)
                    ++tight_;
                if (tight_ > 0) {
                    // Only the rows close up: the fields of a row keep the style's room between
                    // them.
                    QStyle* style = window_->style();
                    int across =
                        style->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, window_);
                    // A style answers -1 when its gap depends on the kinds of control; the gap
                    // between two default ones is asked for then, and max() below catches a
                    // negative answer to that as well.
                    if (across < 0)
                        across =
                            style->layoutSpacing(QSizePolicy::DefaultType, QSizePolicy::DefaultType,
                                                 Qt::Horizontal, nullptr, window_);
                    inner->setHorizontalSpacing(std::max(across, 0));
                    inner->setVerticalSpacing(1);
                }
                build(inner, c.rows_);
                if (c.tight_)
                    --tight_;
                for (int k = col; k < col + span && k < columns; ++k)
                    ++fieldColumn[k];
                col += span;
                break;
            }
            }
        }
        gridRow += twoLines ? 2 : 1;
    }
    // A space takes the room over where there is one; otherwise the columns of fields do.
    const bool spaced =
        std::any_of(spaceColumn.begin(), spaceColumn.end(), [](int n) { return n > 0; });
    // In a 4-column grid with two captioned fields over a lone one, columns 1 and 3 stretch;
    // column 2 does not, since it holds a caption in the first row although the lone field also
    // crosses it.
    for (int k = 0; k < columns; ++k)
        grid->setColumnStretch(k, spaced ? (spaceColumn[k] > 0 ? 1 : 0)
                                         : (fieldColumn[k] > 0 && captionColumn[k] == 0 ? 1 : 0));
}

// Reads the description without creating anything, so it can be asked before build(). It goes down
// into groups and tab pages, and it is true even for a slot the source has no widget for, which
// placed() leaves out.
bool FormBuilder::places(const QList<Row>& rows, frame::Slot slot) {
    for (const Row& row : rows)
        for (const Cell& c : row)
            if ((c.kind_ == Cell::Kind::Slot && c.slot_ == slot) ||
                (c.kind_ == Cell::Kind::Group && places(c.rows_, slot)))
                return true;
            else if (c.kind_ == Cell::Kind::Tabs)
                for (const Cell& page : c.rows_.value(0))
                    if (places(page.rows_, slot))
                        return true;
    return false;
}

QList<QWidget*> withTabExceptions(QList<QWidget*> order,
                                  const QList<Layout::TabAfter>& exceptions) {
    for (const Layout::TabAfter& e : exceptions) {
        // Taken out before the place of `after` is looked up, because a removal ahead of it shifts
        // the index. With A B C D and A to follow C, the list becomes B C D, C is at 1 and A goes
        // in at 2: B C A D. Later exceptions work on the result of earlier ones.
        for (QWidget* w : e.controls)
            order.removeAll(w);
        qsizetype at = order.indexOf(e.after);
        if (at < 0)
            continue;
        for (QWidget* w : e.controls)
            if (w)
                order.insert(++at, w);
    }
    order.removeAll(nullptr);
    return order;
}

void chainTabOrder(QWidget* start, const QList<QWidget*>& order) {
    // Qt moves a control reliably only to just after one already in place: the chain is laid
    // from `start` (a tab stop only meanwhile) forward.
    const Qt::FocusPolicy policy = start->focusPolicy();
    // setTabOrder() does nothing when either control has the NoFocus policy, as a plain window has
    // by default, so the first link would be lost without this; the old policy is put back at the
    // end.
    start->setFocusPolicy(Qt::TabFocus);
    QWidget* previous = start;
    for (QWidget* w : order) {
        if (!w || w->focusPolicy() == Qt::NoFocus)
            continue;
        QWidget::setTabOrder(previous, w);
        // A tab widget's pages follow its tab bar: the next control comes right after the bar,
        // not after whatever of the pages the chain held before.
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            previous = tabs->tabBar();
        else
            previous = w;
    }
    start->setFocusPolicy(policy);
}

QList<Row> standardHeader(const StandardHeader& header) {
    const StandardHeader::Captions& c = header.captions;
    Row first{{c.session, Slot::Session}};
    Row second;
    if (header.dateBeforeUnit) {
        first << Cell(c.date, Slot::Date);
        second << Cell(c.unit, Slot::BusinessUnit);
    } else {
        first << Cell(c.unit, Slot::BusinessUnit);
        second << Cell(c.date, Slot::Date);
    }
    second << Cell(c.number, Slot::Number);
    // The braces make each row one element of a list of rows, so + joins rows there, while first +
    // header.first joins cells within a row. One row in between and none after give three rows.
    return QList<Row>{first + header.first} + header.between + QList<Row>{second} + header.after;
}

} // namespace frame
