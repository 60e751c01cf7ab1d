/*
 * Keeps a list grid and the shown record of a data window in step, in both directions. Picking a
 * grid row passes the key in its column 0 to ShowKey, and when DataForm's layer hooks report a
 * load or a shown record, the row holding navigation().currentKey is selected. gridGuard_ stops
 * one direction from setting off the other. Grid rows are counted with the heading as row 0, so
 * records start at row 1 and rows() is 1 for an empty list.
 */
#include "frame/MasterDataForm.h"

#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidgetItem>
#include <QVBoxLayout>

MasterDataForm::MasterDataForm(const Options& options, QWidget* parent)
    : DataForm(options, parent) {
    const Options::Master& m = this->options().master;
    grd_List = new ui::FlexGrid(this);
    grd_List->setObjectName(m.gridName);
    grd_List->setWordWrap(true);
    // Without this option only a click opens a record. With it, arrow keys and setRow do too, and
    // the click that follows a row change normally finds its key already shown and does nothing.
    if (m.rowChangeShowsRecord)
        connect(grd_List, &QTableWidget::currentCellChanged, this, [this] { onGridRowChanged(); });
    connect(grd_List, &QTableWidget::cellClicked, this, [this] { onGridRowChanged(); });
    // SetGridColumns takes one flat list, three values to a column: two columns give six entries.
    QVariantList grid;
    for (const ListColumn& c : m.list)
        grid << c.caption << c.width << c.align;
    ui::SetGridColumns(grd_List, grid);
    // A list beside the fields has what they leave, little on a 1024-pixel screen, where its wide
    // last column (a title) scrolls: its heading stands at its start, read whole where the
    // column begins, not centred in the part off the list.
    if (m.listBeside && grd_List->columnCount() > 0)
        if (QTableWidgetItem* h = grd_List->horizontalHeaderItem(grd_List->columnCount() - 1))
            h->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grd_List->horizontalHeader()->setMinimumHeight(
        qRound(grd_List->horizontalHeader()->sizeHint().height() * 1.2));
}

frame::SlotParts MasterDataForm::layerSlot(frame::Slot slot) {
    if (slot == frame::Slot::List)
        return {grd_List, QString(), nullptr, {grd_List}};
    return DataForm::layerSlot(slot);
}

QList<QWidget*> MasterDataForm::layerArrange(QWidget* entry, const QList<frame::Slot>& placed) {
    // The fields over the buttons, and the list below them or beside them.
    auto* outer = new QVBoxLayout(this);
    if (!description().heading.isEmpty())
        outer->addWidget(frame::makeCaptionLabel(this, description().heading));
    const bool beside = options().master.listBeside;
    auto* fields = new QVBoxLayout();
    // With the list below, body is the fields layout itself, so the grid added to body lands under
    // the entry and whatever arrangeTail put there.
    QBoxLayout* body = beside ? static_cast<QBoxLayout*>(new QHBoxLayout()) : fields;
    if (beside) {
        body->addLayout(fields);
        outer->addLayout(body, 1);
    } else {
        outer->addLayout(fields, 1);
    }
    // Beside the list the entry takes the spare height; above it the entry gets no stretch, which
    // leaves the height to the grid.
    fields->addWidget(entry, beside ? 1 : 0);
    QList<QWidget*> tail = arrangeTail(fields, placed);
    // A description that placed the List slot already has the grid in the entry, so it is neither
    // added again nor returned in the tail.
    if (!placed.contains(frame::Slot::List)) {
        body->addWidget(grd_List, 1);
        tail << grd_List;
    }
    outer->addWidget(stb_Message);
    return tail;
}

QWidget* MasterDataForm::listControl() const {
    return grd_List;
}

void MasterDataForm::setParentFilter(ui::DataCombo* combo) {
    parentFilter_ = combo;
    // Any change of the parent while browsing (picked, typed or set by the window once loaded)
    // shows that parent's records from its newest one; leaving it with no choice changes nothing.
    connect(combo, &ui::DataCombo::choiceChanged, this, [this] {
        // The loaded() test keeps choices made while the window is still being set up from reading
        // records too early.
        if (FormMode() == ModeBrowse && loaded() && parentFilter_->hasChoice())
            reloadRecords();
    });
}

db::Statement MasterDataForm::baseStatement() const {
    db::Statement s = DataForm::baseStatement();
    if (parentFilter_ && !options().master.parentColumn.isEmpty()) {
        // Only the result of GetWhereClause matters here: a base ending in "WHERE X = 1" is
        // continued with " And P = ?", one without an outer WHERE gets " WHERE P = ?".
        QString where;
        // No parent chosen binds NULL, which no record's parent equals.
        s.add((GetWhereClause(s.sql, where) ? QStringLiteral(" And ") : QStringLiteral(" WHERE ")) +
                  options().master.parentColumn + QStringLiteral(" = ?"),
              {parentFilter_->hasChoice() ? QVariant(parentFilter_->boundId())
                                          : QVariant(QMetaType(QMetaType::LongLong))});
    }
    return s;
}

db::Statement MasterDataForm::listStatement() const {
    QStringList columns;
    // A list column with no database column still selects NULL, because fillList matches values to
    // grid columns by position.
    for (const ListColumn& c : std::as_const(options().master.list))
        columns << (c.column.isEmpty() ? QStringLiteral("NULL") : c.column);
    // The base becomes a derived table, so list columns and order must use the names it returns.
    // Its values are the only ones bound, hence passed on unchanged.
    const db::Statement base = baseStatement();
    return db::Statement(QStringLiteral("SELECT %1 FROM (%2) ListBase ORDER BY %3")
                             .arg(columns.join(QStringLiteral(", ")), base.sql,
                                  options().master.listOrder.isEmpty()
                                      ? options().keyColumn
                                      : options().master.listOrder),
                         base.params);
}

void MasterDataForm::layerFields(int state) {
    if (state == FieldsClear)
        return;
    // The grid is locked outside browsing, so no other record can be picked during an entry.
    grd_List->setEnabled(state == FieldsBrowse);
    if (parentFilter_)
        parentFilter_->setEnabled(state == FieldsBrowse);
}

void MasterDataForm::layerBrowsing() {
    fillList();
    selectCurrentListRow();
}

void MasterDataForm::layerRecordShown() {
    selectCurrentListRow();
}

void MasterDataForm::layerOpened() {
    if (options().master.landOnLastListRow)
        showLastListRow();
}

void MasterDataForm::showLastListRow() {
    // gridGuard_ stays clear here, unlike in selectListRow, so the row change can reach
    // onGridRowChanged.
    if (grd_List->rows() > 1)
        grd_List->setRow(grd_List->rows() - 1); // a row change: shows that row's record
}

void MasterDataForm::layerSaved(bool adding) {
    const Options::Master& m = options().master;
    const bool land = adding ? m.landOnLastListRow || m.landAfterSave : m.landAfterUpdate;
    // Landing opens the last row's record, while the other branch moves only the highlight and
    // leaves the shown record alone.
    if (land)
        showLastListRow();
    else if (!adding && options().master.lastListRowAfterUpdate)
        selectListRow(grd_List->rows() - 1);
    const Options::Master::Scroll& rule = m.saveScroll;
    const int row = grd_List->row();
    // With beyond 10 and back 5, row 30 under top row 15 is 15 rows down, so the top row becomes
    // 25. A beyond of 0 turns this off.
    if ((adding || m.landAfterUpdate) && rule.beyond > 0 && row >= 1 &&
        row - grd_List->topRow() > rule.beyond)
        grd_List->setTopRow(row - rule.back);
}

QWidget* MasterDataForm::layerCancelFocus() const {
    return parentFilter_;
}

void MasterDataForm::fillList() {
    // Refilling changes the current cell; unblocked signals would open records halfway through.
    const QSignalBlocker block(grd_List);
    grd_List->setRows(1);
    db::RecordSet rows = db::current().query(listStatement());
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const int r = grd_List->rows();
        grd_List->setRows(r + 1);
        for (int c = 0; c < options().master.list.size() && c < grd_List->cols(); ++c) {
            // Read by position, so an overriding listStatement must return its columns in the
            // order of the list columns.
            const QVariant v = rows.value(c);
            QString text;
            if (v.isNull())
                text = QString();
            else if (options().master.list[c].kind == frame::FieldKind::Date)
                text = ui::formatDate(db::toDate(v));
            else if (options().master.list[c].kind == frame::FieldKind::Number)
                text =
                    QString::number(v.toDouble(), 'g', 15); // "1.5" on both engines, never "1.5000"
            else
                text = v.toString();
            grd_List->setTextMatrix(r, c, text);
        }
    }
    // A tail of 5 with 20 records (rows() is 21) puts row 16 on top, leaving rows 16 to 20 in
    // view.
    if (options().master.listTail > 0 && grd_List->rows() > options().master.listTail + 1)
        grd_List->setTopRow(grd_List->rows() - options().master.listTail);
}

void MasterDataForm::selectListRow(int row) {
    // Callers may pass rows() - 1 unchecked: for an empty list that is 0, the heading, and is
    // ignored.
    if (row < 1 || row >= grd_List->rows())
        return;
    gridGuard_ = true;
    grd_List->setRow(row);
    // selectRow is Qt's own and counts from 0 without the heading, so record row 3 is its row 2.
    grd_List->selectRow(row - 1);
    grd_List->scrollToRow(row);
    gridGuard_ = false;
}

void MasterDataForm::selectCurrentListRow() {
    // The list row of the record shown (the newest one after a load); none when the list leaves
    // the record out (a discontinued one, say).
    for (int r = 1; r < grd_List->rows(); ++r) {
        if (grd_List->textMatrix(r, 0).toLongLong() == navigation().currentKey) {
            selectListRow(r);
            return;
        }
    }
    gridGuard_ = true;
    // Clearing the current cell as well as the selection makes a later pick of the same row count
    // as a change.
    grd_List->setCurrentCell(-1, -1);
    grd_List->clearSelection();
    gridGuard_ = false;
}

void MasterDataForm::onGridRowChanged() {
    if (gridGuard_ || FormMode() != ModeBrowse || grd_List->rows() <= 1 || grd_List->row() < 1)
        return;
    const qint64 key = grd_List->textMatrix(grd_List->row(), 0).toLongLong();
    // Key 0 means the cell holds no usable number; the key already shown needs no second read.
    if (key == 0 || key == navigation().currentKey)
        return;
    // Row changes that ShowKey causes in the grid must not start another ShowKey.
    gridGuard_ = true;
    ShowKey(key);
    gridGuard_ = false;
}
