#pragma once

#include <QTableWidget>

namespace ui {

// The grid of the data windows, over QTableWidget, with the row/column access the windows use:
// row 0 is the fixed caption row, data rows count from 1; widths are given in twips (0 hides a
// column); alignment codes are 1 left, 4 centred, 7 right (as the layout lists give them).
class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    // Rows including the caption row (so an empty grid has 1).
    int rows() const { return rowCount() + 1; }
    void setRows(int rows);
    int cols() const { return columnCount(); }
    void setCols(int cols);

    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // Data kept with a cell but not shown (a row's key, say).
    QVariant cellData(int row, int col) const;
    void setCellData(int row, int col, const QVariant& data);

    int colWidth(int col) const; // twips
    void setColWidth(int col, int twips);
    int colAlignment(int col) const { return alignments_.value(col, 1); }
    void setColAlignment(int col, int code);

    // The current data row (1-based; 0 when none) and column.
    int row() const { return currentRow() + 1; }
    void setRow(int row);
    int col() const { return currentColumn(); }
    void setCol(int col);
    // The data row shown at the top of the grid (1-based; 0 when the grid has none), and
    // scrolling a row to the top (as far as the grid can scroll).
    int topRow() const;
    void setTopRow(int row);
    // Scrolls the grid so that the data row is in view.
    void scrollToRow(int row,
                     QAbstractItemView::ScrollHint hint = QAbstractItemView::EnsureVisible);

    // Appends a row from tab-separated texts.
    void addItem(const QString& tabSeparated);
    // Removes one data row (1-based).
    void removeItem(int row);

private:
    QTableWidgetItem* cell(int row, int col);
    Qt::Alignment alignmentOf(int code) const;
    QHash<int, int> alignments_;
    QHash<int, int> widths_;
};

} // namespace ui
