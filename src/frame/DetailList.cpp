/*
 * Fills a read-only grid from a record set or row by row, and keeps its scroll position and its
 * total box in step with the rows. The total is worked out again from the line model after a
 * change, unless the caller of showRows declines it because the box shows a stored figure.
 */
#include "frame/DetailList.h"

#include "frame/FieldTable.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/FormHelpers.h"

#include <QHeaderView>
#include <QLineEdit>

namespace frame {

// The base class is built before spec_, so the columns are read from `spec` before it is moved
// away.
DetailList::DetailList(QWidget* parent, DetailListSpec spec)
    : LineGrid(new LineModel(spec.columns), parent), spec_(std::move(spec)) {
    setObjectName(QString::fromLatin1(spec_.name));
    // The captions a little taller than a row, their words wrapped.
    horizontalHeader()->setDefaultAlignment(horizontalHeader()->defaultAlignment() |
                                            Qt::Alignment(Qt::TextWordWrap));
    horizontalHeader()->setFixedHeight(qRound(horizontalHeader()->sizeHint().height() * 1.3));
}

void DetailList::showRows(db::RecordSet rows, bool writeTotal) {
    LineModel* m = lineModel();
    m->clear();
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        m->append(m->fromRow(rows));
    keepNewestInView();
    if (writeTotal)
        this->writeTotal();
}

void DetailList::append(const Line& row) {
    lineModel()->append(row);
    keepNewestInView();
    writeTotal();
}

void DetailList::clear() {
    lineModel()->clear();
    if (spec_.total)
        spec_.total->clear();
}

void DetailList::writeTotal() {
    if (!spec_.total || spec_.totalColumn.isEmpty())
        return;
    FieldTable::setValue(Field(spec_.totalColumn, spec_.total, FieldKind::Number),
                         lineModel()->total(spec_.totalColumn));
}

QList<qint64> DetailList::keys(const QString& column) const {
    QList<qint64> out;
    for (int r = 0; r < lineModel()->count(); ++r)
        out << lineModel()->line(r).key(column);
    return out;
}

void DetailList::keepNewestInView() {
    // With newestInView 8 and 12 rows, the first row shown is 12 - 7 = 5, so rows 5 to 11 stand
    // below the caption row.
    if (spec_.newestInView > 0 && rows() > spec_.newestInView)
        setFirstVisibleRow(rows() - (spec_.newestInView - 1));
}

} // namespace frame
