/*
 * Keeps a document's lines as rows of typed values and shows and edits them in a table view. A
 * column's position is the shared index into its description, its name, each row's values and the
 * look-up maps, so names are resolved to a position first, without regard to case. A Line is a
 * detached copy: changing one leaves the model as it was until it is appended. What the grid shows
 * goes through cellText(), while edits come back from the delegates through setData(), both
 * working on the same stored values.
 */
#include "frame/LineModel.h"

#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/DateText.h"
#include "platform/ui/FormHelpers.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include <stdexcept>

namespace frame {

namespace {

// A key as text: a whole number without a fraction.
QString keyText(const QVariant& v) {
    // Makes keys of different types comparable: the number 7 and the text "007" both give "7",
    // while "A12" is no whole number and stays as it is.
    if (v.isNull())
        return {};
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? QString::number(n) : v.toString();
}

// A cell's value as a number: a text (typed over, a mark) by its leading number.
double numberOf(const QVariant& v) {
    // QVariant's own conversion gives 0 for a text with anything after its number, so texts are
    // read separately.
    if (v.typeId() == QMetaType::QString)
        return ui::leadingNumber(v.toString());
    return v.toDouble();
}

int decimalsOf(const LineColumn& c) {
    // Zero counts as set here, so an Amount column with decimals 0 shows whole numbers.
    if (c.decimals >= 0)
        return c.decimals;
    return c.kind == LineKind::Amount ? 2 : 0;
}

} // namespace

Qt::Alignment alignmentOf(int code) {
    switch (code) {
    case 4:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case 7:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// ---- a line
// --------------------------------------------------------------------------------------

qsizetype Line::index(const QString& column) const {
    // The position found here is valid for values_ too, as both lists follow the model's column
    // order.
    for (qsizetype i = 0; i < names_.size(); ++i)
        if (names_[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    throw std::out_of_range("The document's lines have no column " + column.toStdString());
}

QVariant Line::value(const QString& column) const {
    return values_.value(index(column));
}

void Line::set(const QString& column, const QVariant& value) {
    values_[index(column)] = value;
}

double Line::number(const QString& column) const {
    return numberOf(value(column));
}

qint64 Line::key(const QString& column) const {
    // A text that is no whole number also gives 0, so a caller can't tell it from an empty key.
    return value(column).toLongLong();
}

QString Line::text(const QString& column) const {
    const QVariant v = value(column);
    return v.isNull() ? QString() : keyText(v);
}

bool Line::isEmpty(const QString& column) const {
    const QVariant v = value(column);
    // A zero or a text of blanks is not empty; only a null value or a text of no length is.
    return v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty());
}

// ---- the model ----------------------------------------------------------------------------------

LineModel::LineModel(QList<LineColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {
    // Reads the member, since the parameter has been moved from. Lines get their names from this
    // list, so it must keep the order of columns_.
    for (const LineColumn& c : std::as_const(columns_))
        names_ << c.name;
}

int LineModel::column(const QString& name) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// For callers that name a column which has to exist; column() is the variant that answers -1
// instead of throwing.
int LineModel::columnOf(const QString& name) const {
    const int c = column(name);
    if (c < 0)
        throw std::out_of_range("The document's lines have no column " + name.toStdString());
    return c;
}

Line LineModel::blank() const {
    QVariantList values;
    // The added values are invalid QVariants, which read as null and so as empty cells.
    values.resize(columns_.size());
    return Line(names_, values);
}

Line LineModel::blank(const QList<std::pair<const char*, QVariant>>& values) const {
    Line l = blank();
    for (const auto& [name, value] : values)
        l.set(QString::fromLatin1(name), value);
    return l;
}

Line LineModel::fromRow(const db::RecordSet& row) const {
    Line l = blank();
    // Every column whose name the record set has is filled, whatever its `stored` flag says.
    for (int c = 0; c < columns_.size(); ++c)
        if (row.hasField(columns_[c].name))
            l.values_[c] = row.value(columns_[c].name);
    return l;
}

Line LineModel::line(int line) const {
    // A position out of range gives a blank line rather than an error, so callers can't tell it
    // from an existing line with no values.
    if (line < 0 || line >= count())
        return blank();
    return Line(names_, rows_[line]);
}

QVariant LineModel::cell(int line, int column) const {
    if (line < 0 || line >= count() || column < 0 || column >= columns_.size())
        return {};
    return rows_[line].value(column);
}

QVariant LineModel::value(int line, const QString& column) const {
    return cell(line, columnOf(column));
}

void LineModel::setValue(int line, const QString& column, const QVariant& value) {
    // The name is resolved before the line is checked, so an unknown column throws even when the
    // line doesn't exist and the call would otherwise do nothing.
    const int c = columnOf(column);
    if (line < 0 || line >= count())
        return;
    rows_[line][c] = value;
    Q_EMIT dataChanged(index(line, c), index(line, c));
}

int LineModel::append(const Line& line) {
    QVariantList values = line.values_;
    // Values are taken by position, not by name. The resize gives every row one value per column,
    // which setValue() and setData() rely on when they index into a row.
    values.resize(columns_.size());
    // The new line's position is the count before the insertion. The change to rows_ must stand
    // between the begin and end calls, or attached views lose track of their rows.
    beginInsertRows({}, count(), count());
    rows_.push_back(std::move(values));
    endInsertRows();
    return count() - 1;
}

Line LineModel::take(int line) {
    if (line < 0 || line >= count())
        return blank();
    beginRemoveRows({}, line, line);
    QVariantList values = rows_.takeAt(line);
    endRemoveRows();
    return Line(names_, values);
}

void LineModel::clear() {
    // An empty model sends no reset, so a grid keeps the scroll position it was asked for until
    // lines are really cleared.
    if (rows_.isEmpty())
        return;
    beginResetModel();
    rows_.clear();
    endResetModel();
}

int LineModel::find(const QString& column, const QVariant& value) const {
    const int c = columnOf(column);
    // Empty cells are skipped so that they never match, not even a search for an empty value. The
    // value sought is first brought to key text, so 7 and "007" look for the same key.
    for (int r = 0; r < count(); ++r)
        if (!rows_[r].value(c).isNull() && ui::sameBoundValue(rows_[r].value(c), keyText(value)))
            return r;
    return -1;
}

double LineModel::total(const QString& column, const LineFilter& which) const {
    const int c = columnOf(column);
    double total = 0;
    for (int r = 0; r < count(); ++r)
        if (!which || which(line(r)))
            total = db::roundHalfEven(total + numberOf(rows_[r].value(c)), 2);
    return total;
}

qint64 LineModel::storedSum(const QString& column, const LineFilter& which) const {
    const int c = columnOf(column);
    qint64 sum = 0;
    for (int r = 0; r < count(); ++r)
        if (!which || which(line(r)))
            sum += qint64(std::llround(numberOf(rows_[r].value(c)) * 10000));
    return sum;
}

void LineModel::setLookup(const QString& name, const db::RecordSet& rows, const QString& listField,
                          const QString& boundColumn) {
    // Keeps the list twice: as a map from key text to title for showing cells, and as rows for the
    // combo that edits them. Calling it again replaces both.
    const int c = columnOf(name);
    QHash<QString, QString>& titles = lookups_[c];
    titles.clear();
    lists_[c] = {rows.clone(), listField, boundColumn};
    // The walk moves the current row, so it is done on a separate clone and not on the one kept
    // for the combos. If two rows have the same key, the later title wins.
    db::RecordSet r = rows.clone();
    for (r.moveFirst(); !r.eof(); r.moveNext())
        titles.insert(keyText(r.value(boundColumn)), r.text(listField));
    // Lines already present may show titles from the former list, so the whole column is announced
    // as changed. Without lines there is no valid index to announce.
    if (count() > 0)
        Q_EMIT dataChanged(index(0, c), index(count() - 1, c));
}

QString LineModel::displayText(int line, const QString& column) const {
    const int c = columnOf(column);
    return cellText(c, cell(line, c));
}

QString LineModel::cellText(int column, const QVariant& v) const {
    // An empty value shows as empty text for every kind, so the cases below need not check for
    // null.
    if (v.isNull() || column < 0 || column >= columns_.size())
        return {};
    const LineColumn& c = columns_[column];
    switch (c.kind) {
    case LineKind::Key:
        return keyText(v);
    case LineKind::Lookup:
        // A key without a title in the list shows empty, not as the bare key, and so does a column
        // that was given no list.
        return lookups_.value(column).value(keyText(v));
    case LineKind::Quantity:
    case LineKind::Amount: {
        // A mark where a line has no figure (a "-") shows as it is and counts as 0.
        if (v.typeId() == QMetaType::QString) {
            // The whole text must read as a number here. "250.5" is formatted like a stored
            // number, but "250.5 x" shows as typed although the totals count it as 250.5.
            bool isNumber = false;
            v.toString().toDouble(&isNumber);
            if (!isNumber)
                return v.toString();
        }
        // The C locale writes a point whatever the user's settings, and the trimming below looks
        // for that point.
        QString t = QLocale::c().toString(db::roundHalfEven(v.toDouble(), decimalsOf(c)), 'f',
                                          decimalsOf(c));
        // With two decimals "1.50" becomes "1.5" and "2.00" becomes "2". The test for a point
        // protects whole numbers: without it "100" would be cut to "1".
        if (c.plain && t.contains(QLatin1Char('.'))) {
            while (t.endsWith(QLatin1Char('0')))
                t.chop(1);
            if (t.endsWith(QLatin1Char('.')))
                t.chop(1);
        }
        return t;
    }
    case LineKind::Date: {
        // A text that reads as no date (one the window wrote as shown) shows as it is.
        const QDate d = db::toDate(v);
        return d.isValid() ? ui::formatDate(d) : v.toString();
    }
    case LineKind::DateTime: {
        // A moment read back comes as the engine gives it (a text on one, a date and time on the
        // other); one entered as the window wrote it. Either shows in the program's format.
        const QDateTime t = db::toDateTime(v);
        return t.isValid() ? ui::formatDateTime(t, QStringLiteral("dd-MMM-yyyy hh:mm:ss"))
                           : v.toString();
    }
    case LineKind::Text:
        break;
    }
    return v.toString();
}

int LineModel::rowCount(const QModelIndex& parent) const {
    // A table has no rows beneath a cell, so a valid parent gives 0, as Qt expects of table
    // models.
    return parent.isValid() ? 0 : count();
}

int LineModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant LineModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const QVariant v = cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.column(), v);
    case Qt::EditRole:
        // Editors get the typed value, not the formatted text, so digits hidden by the display
        // survive being opened for editing.
        return v;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignmentOf(columns_[index.column()].align));
    default:
        return {};
    }
}

bool LineModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || index.row() >= count() ||
        index.column() >= columns_.size())
        return false;
    // The value is stored just as given, without conversion to the column's kind; the delegates
    // are what turn typed text into numbers and keys.
    rows_[index.row()][index.column()] = value;
    Q_EMIT dataChanged(index, index);
    return true;
}

QVariant LineModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return columns_[section].caption;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignmentOf(columns_[section].align));
    return {};
}

Qt::ItemFlags LineModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // This is what limits editing to single columns, since the grid's edit triggers apply to the
    // view as a whole.
    if (index.isValid() && columns_[index.column()].editable)
        f |= Qt::ItemIsEditable;
    return f;
}

// ---- delegates ----------------------------------------------------------------------------------

QWidget* NumberDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                      const QModelIndex&) const {
    auto* box = new QLineEdit(parent);
    box->setProperty("numeric", true);
    box->setAlignment(Qt::AlignRight);
    return box;
}

void NumberDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QVariant v = index.data(Qt::EditRole);
    // Fifteen significant digits show all stored decimals, 12.3456 and not 12.35, yet hide binary
    // noise such as 0.30000000000000004.
    static_cast<QLineEdit*>(editor)->setText(v.isNull() ? QString()
                                                        : QString::number(v.toDouble(), 'g', 15));
}

void NumberDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const {
    const QString text = static_cast<QLineEdit*>(editor)->text().trimmed();
    bool ok = false;
    const double v = text.toDouble(&ok);
    // Input that isn't a number as a whole, an empty box included, clears the cell; it doesn't
    // store 0.
    model->setData(index, ok ? QVariant(v) : QVariant(), Qt::EditRole);
}

LookupDelegate::LookupDelegate(const LineModel* model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

QWidget* LookupDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                      const QModelIndex& index) const {
    auto* combo = new ui::DataCombo(parent);
    // The list is fetched anew for each editor, so a later setLookup() takes effect the next time
    // a cell is opened.
    const LineModel::LookupList list = model_->lookupList(index.column());
    combo->setRowSource(list.rows, list.listField, list.boundColumn);
    return combo;
}

void LookupDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* combo = static_cast<ui::DataCombo*>(editor);
    // The key goes in as the same text form that the title map uses, whichever type the cell
    // holds.
    combo->setBoundText(keyText(index.data(Qt::EditRole)));
}

void LookupDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const {
    auto* combo = static_cast<ui::DataCombo*>(editor);
    // Without a choice the cell becomes empty instead of holding a key of 0.
    model->setData(index, combo->hasChoice() ? QVariant(combo->boundId()) : QVariant(),
                   Qt::EditRole);
}

// ---- grid ---------------------------------------------------------------------------------------

LineGrid::LineGrid(LineModel* model, QWidget* parent) : QTableView(parent), model_(model) {
    // The grid becomes the model's owner and deletes it with itself, so a model must not be shared
    // with a grid that may outlive this one.
    model->setParent(this);
    setModel(model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setWordWrap(true);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setStretchLastSection(true);
    // Editing starts switched off and is enabled below once any column is editable.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QList<LineColumn>& columns = model->columns();
    for (int c = 0; c < columns.size(); ++c) {
        // A hidden column keeps its position, so column numbers mean the same in the grid and in
        // the model.
        if (columns[c].width <= 0)
            setColumnHidden(c, true);
        else
            setColumnWidth(c, ui::twipsToPixels(columns[c].width));
        if (columns[c].kind == LineKind::Amount || columns[c].kind == LineKind::Quantity)
            setItemDelegateForColumn(c, new NumberDelegate(this));
        else if (columns[c].kind == LineKind::Lookup)
            setItemDelegateForColumn(c, new LookupDelegate(model, this));
        if (columns[c].editable)
            setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
        // Only the first visible column marked as stretching is used; later ones keep their
        // widths.
        if (columns[c].stretches && columns[c].width > 0 && stretched_ < 0)
            stretched_ = c;
    }
    // Otherwise the header would widen the last column as well and compete with
    // fitStretchedColumn() for the same room.
    if (stretched_ >= 0)
        horizontalHeader()->setStretchLastSection(false);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        Q_EMIT cellDoubleClicked(index.row(), index.column());
    });
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { Q_EMIT cellClicked(index.row(), index.column()); });
    // One step of the scroll bar is one line, so the first visible row is the scroll position.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // This signal comes from actions on the scroll bar and not from setValue(), so restoring the
    // position in updateGeometries() doesn't cancel the request.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { wantedFirst_ = 0; });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { wantedFirst_ = 0; });
}

int LineGrid::firstVisibleRow() const {
    return verticalScrollBar()->value() + 1;
}

void LineGrid::setFirstVisibleRow(int row) {
    // The request is kept even if the grid can't scroll that far yet. If row 50 is asked for while
    // only 20 can be reached, the bar stops there and the next layout tries again.
    wantedFirst_ = std::max(1, row);
    updateGeometries();
}

void LineGrid::updateGeometries() {
    // The base class has to set the scroll bar's range first, since setValue() is clamped to the
    // range in force.
    QTableView::updateGeometries();
    if (wantedFirst_ > 0)
        verticalScrollBar()->setValue(wantedFirst_ - 1);
    // The room left changes with the scroll bar shown or gone.
    fitStretchedColumn();
}

void LineGrid::setExtraHeight(int pixels) {
    if (pixels == extraHeight_)
        return;
    extraHeight_ = pixels;
    // Tells the surrounding layout that the size hint changed; updateGeometries(), despite its
    // similar name, arranges the grid's own parts.
    updateGeometry();
}

QSize LineGrid::sizeHint() const {
    QSize hint = QTableView::sizeHint();
    hint.rheight() += extraHeight_;
    return hint;
}

void LineGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    fitStretchedColumn();
}

void LineGrid::fitStretchedColumn() {
    // Setting a column width can make the view lay itself out again and call back into this
    // method; the flag stops that recursion, and the guard resets it on return.
    if (stretched_ < 0 || fitting_)
        return;
    const QScopedValueRollback<bool> guard(fitting_, true);
    int others = 0;
    for (int c = 0; c < model_->columnCount(); ++c)
        if (c != stretched_ && !isColumnHidden(c))
            others += columnWidth(c);
    const int least = ui::twipsToPixels(model_->columns()[stretched_].width);
    // With a viewport of 600 pixels and 450 taken by the others, the column gets 150. If its own
    // width is 200 it stays at 200 and the grid scrolls sideways.
    setColumnWidth(stretched_, std::max(least, viewport()->width() - others));
}

QString LineGrid::textMatrix(int row, int col) const {
    return model_->cellText(col, model_->cell(row - 1, col));
}

} // namespace frame
