#pragma once

#include "frame/LineModel.h"
#include "platform/db/Statement.h"

#include <functional>

class QLineEdit;

namespace frame {

// A read-only list of rows a document shows beside its lines (the receipts and the expense
// receipts a bill counts): its columns as a document's lines give theirs, the rows the
// statement reads for the record shown, and a box that shows the running total of one column.
// Every member has its initializer, so a declaration names only what it sets.
struct DetailListSpec {
    const char* name = ""; // the grid's object name, as its member
    QList<LineColumn> columns{};
    // The rows shown with a record: the statement for the record's key, its values bound. None:
    // the list starts empty with every record and the window fills it (a stay's Load).
    std::function<db::Statement(qint64 key)> statement{};
    // The running total of `totalColumn` over the rows (rounded to 2 decimals after every row).
    // A box that is one of the window's fields shows its stored figure with a record; the list's
    // total goes into it when the window fills the list itself.
    QLineEdit* total = nullptr;
    QString totalColumn{};
    // Once the list holds more rows than this (its caption row counted), its newest rows stay in
    // view: row Rows - (newestInView - 1) is the first shown. 0: no rule.
    int newestInView = 0;
};

// The grid of a detail list over a line model of its own: row 0 is the caption row, rows count
// from 1 (textMatrix), its values by column name (lineModel()).
class DetailList : public LineGrid {
    Q_OBJECT
public:
    DetailList(QWidget* parent, DetailListSpec spec);

    const DetailListSpec& spec() const { return spec_; }
    // Shows the rows (each row's columns by name) in place of those shown; with `writeTotal` the
    // total box follows.
    void showRows(db::RecordSet rows, bool writeTotal = true);
    // Appends a row of these columns (lineModel()->blank() filled); the total box follows.
    void append(const Line& row);
    // No rows; the total box emptied.
    void clear();
    // Writes the running total into the total box ("0" for no rows).
    void writeTotal();
    // A column's keys, row by row (the documents a bill links).
    QList<qint64> keys(const QString& column) const;

private:
    void keepNewestInView();
    DetailListSpec spec_;
};

} // namespace frame
