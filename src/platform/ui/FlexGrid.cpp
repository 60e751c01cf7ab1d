/*
 * Gives a QTableWidget a numbering in which row 0 is the horizontal header and data row n is table
 * row n - 1. Writes to data cells go through one lookup that creates the item when it is first
 * needed, while reads create nothing. Column widths and alignment codes are also kept by column
 * number, so they can be read back as given. Columns have to exist before their captions, texts or
 * widths are set, since calls for a column out of range are ignored.
 */
#include "platform/ui/FlexGrid.h"

#include "platform/ui/FormHelpers.h"

#include <QHeaderView>

namespace ui {

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    setAlternatingRowColors(true);
    horizontalHeader()->setStretchLastSection(true);
}

// The count includes the caption: 5 gives four table rows, and both 0 and 1 leave no data rows.
void FlexGrid::setRows(int rows) {
    setRowCount(qMax(0, rows - 1));
}

void FlexGrid::setCols(int cols) {
    setColumnCount(qMax(0, cols));
    for (int c = 0; c < columnCount(); ++c)
        if (!horizontalHeaderItem(c))
            setHorizontalHeaderItem(c, new QTableWidgetItem());
}

// Null for the caption row or a place outside the grid. A new item takes its column's alignment
// here because setColAlignment only reaches items that already exist; the table then owns it.
QTableWidgetItem* FlexGrid::cell(int row, int col) {
    if (col < 0 || col >= columnCount() || row < 1 || row > rowCount())
        return nullptr;
    QTableWidgetItem* it = item(row - 1, col);
    if (!it) {
        it = new QTableWidgetItem();
        it->setTextAlignment(alignmentOf(colAlignment(col)));
        setItem(row - 1, col, it);
    }
    return it;
}

QString FlexGrid::textMatrix(int row, int col) const {
    if (row == 0) {
        const QTableWidgetItem* h = horizontalHeaderItem(col);
        return h ? h->text() : QString();
    }
    const QTableWidgetItem* it = item(row - 1, col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    if (row == 0) {
        if (col < 0 || col >= columnCount())
            return;
        if (!horizontalHeaderItem(col))
            setHorizontalHeaderItem(col, new QTableWidgetItem());
        horizontalHeaderItem(col)->setText(text);
        return;
    }
    if (QTableWidgetItem* it = cell(row, col))
        it->setText(text);
}

QVariant FlexGrid::cellData(int row, int col) const {
    const QTableWidgetItem* it = row >= 1 ? item(row - 1, col) : nullptr;
    return it ? it->data(Qt::UserRole) : QVariant();
}

void FlexGrid::setCellData(int row, int col, const QVariant& data) {
    if (QTableWidgetItem* it = cell(row, col))
        it->setData(Qt::UserRole, data);
}

int FlexGrid::colWidth(int col) const {
    return widths_.value(col, 0);
}

void FlexGrid::setColWidth(int col, int twips) {
    if (col < 0 || col >= columnCount())
        return;
    // The twips are kept as given, so colWidth returns them without the rounding to pixels, and 0
    // for a hidden column set to 0.
    widths_[col] = twips;
    if (twips <= 0) {
        setColumnHidden(col, true);
        return;
    }
    setColumnHidden(col, false);
    setColumnWidth(col, twipsToPixels(twips));
}

Qt::Alignment FlexGrid::alignmentOf(int code) const {
    // The layout codes: 0-2 left, 3-5 centre, 6-8 right (top, middle, bottom); 1, 4, 7 are
    // the vertically centred ones the windows use.
    Qt::Alignment h = Qt::AlignLeft;
    if (code >= 3 && code <= 5)
        h = Qt::AlignHCenter;
    else if (code >= 6 && code <= 8)
        h = Qt::AlignRight;
    // Only the horizontal part of the code counts: 6, 7 and 8 give the same result, and a code
    // outside 0-8 falls to the left.
    return h | Qt::AlignVCenter;
}

void FlexGrid::setColAlignment(int col, int code) {
    // Kept even when the column has no items yet, for cell() to use later.
    alignments_[col] = code;
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* it = item(r, col))
            it->setTextAlignment(alignmentOf(code));
}

void FlexGrid::setRow(int row) {
    if (row >= 1 && row <= rowCount())
        setCurrentCell(row - 1, qMax(0, currentColumn()));
}

int FlexGrid::topRow() const {
    if (rowCount() == 0)
        return 0;
    const int r = rowAt(0);
    // rowAt gives -1 when no row lies at the top edge, and row 1 is then reported.
    return r < 0 ? 1 : r + 1;
}

void FlexGrid::setTopRow(int row) {
    if (row < 1 || row > rowCount())
        return;
    scrollToRow(row, QAbstractItemView::PositionAtTop);
}

void FlexGrid::scrollToRow(int row, QAbstractItemView::ScrollHint hint) {
    if (row < 1 || row > rowCount())
        return;
    // A hidden column (the key) is never scrolled to: take the first one shown.
    int col = 0;
    while (col < columnCount() && isColumnHidden(col))
        ++col;
    if (col >= columnCount())
        return;
    // Rows just added are laid out later: the scroll range must know them first.
    executeDelayedItemsLayout();
    updateGeometries();
    scrollTo(model()->index(row - 1, col), hint);
}

void FlexGrid::setCol(int col) {
    // When no row is current, the first data row becomes current too.
    if (col >= 0 && col < columnCount())
        setCurrentCell(qMax(0, currentRow()), col);
}

void FlexGrid::addItem(const QString& tabSeparated) {
    const QStringList parts = tabSeparated.split(QLatin1Char('\t'));
    // Taken before the grid grows, the old count is the new row's number: with three data rows it
    // is 4. Texts beyond the last column are dropped.
    const int r = rows();
    setRows(r + 1);
    for (int c = 0; c < parts.size() && c < columnCount(); ++c)
        setTextMatrix(r, c, parts.at(c));
}

void FlexGrid::removeItem(int row) {
    if (row >= 1 && row <= rowCount())
        removeRow(row - 1);
}

} // namespace ui
