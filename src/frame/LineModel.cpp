#include "frame/LineModel.h"

#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>

namespace frame {

namespace {

// A key as text: a whole number without a fraction.
QString keyText(const QVariant& v) {
    if (v.isNull())
        return {};
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? QString::number(n) : v.toString();
}

int decimalsOf(const LineColumn& c) {
    if (c.decimals >= 0)
        return c.decimals;
    return c.kind == LineKind::Amount ? 2 : 0;
}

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

} // namespace

LineModel::LineModel(QList<LineColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {}

int LineModel::column(const QString& name) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant LineModel::value(int line, int column) const {
    if (line < 0 || line >= lines() || column < 0 || column >= columns_.size())
        return {};
    return rows_[line].value(column);
}

void LineModel::setValue(int line, int column, const QVariant& value) {
    if (line < 0 || line >= lines() || column < 0 || column >= columns_.size())
        return;
    rows_[line][column] = value;
    Q_EMIT dataChanged(index(line, column), index(line, column));
}

int LineModel::append(QVariantList values) {
    while (values.size() < columns_.size())
        values << QVariant();
    values = values.mid(0, columns_.size());
    beginInsertRows({}, lines(), lines());
    rows_.push_back(std::move(values));
    endInsertRows();
    return lines() - 1;
}

QVariantList LineModel::take(int line) {
    if (line < 0 || line >= lines())
        return {};
    beginRemoveRows({}, line, line);
    QVariantList values = rows_.takeAt(line);
    endRemoveRows();
    return values;
}

void LineModel::clear() {
    if (rows_.isEmpty())
        return;
    beginResetModel();
    rows_.clear();
    endResetModel();
}

double LineModel::sum(const QString& name) const {
    const int c = column(name);
    double total = 0;
    for (int r = 0; r < lines(); ++r)
        total += value(r, c).toDouble();
    return total;
}

void LineModel::setLookup(const QString& name, const db::RecordSet& rows, const QString& listField,
                          const QString& boundColumn) {
    const int c = column(name);
    QHash<QString, QString>& titles = lookups_[c];
    titles.clear();
    lists_[c] = {rows.clone(), listField, boundColumn};
    db::RecordSet r = rows.clone();
    for (r.moveFirst(); !r.eof(); r.moveNext())
        titles.insert(keyText(r.value(boundColumn)), r.text(listField));
    if (lines() > 0)
        Q_EMIT dataChanged(index(0, c), index(lines() - 1, c));
}

QString LineModel::lookupText(int column, const QVariant& key) const {
    return lookups_.value(column).value(keyText(key));
}

QString LineModel::displayText(int column, const QVariant& v) const {
    if (v.isNull() || column < 0 || column >= columns_.size())
        return {};
    const LineColumn& c = columns_[column];
    switch (c.kind) {
    case LineKind::Key:
        return keyText(v);
    case LineKind::Lookup:
        return lookupText(column, v);
    case LineKind::Quantity:
    case LineKind::Amount:
        return QLocale::c().toString(db::roundHalfEven(v.toDouble(), decimalsOf(c)), 'f', decimalsOf(c));
    case LineKind::Text:
        break;
    }
    return v.toString();
}

int LineModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : lines(); }

int LineModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant LineModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const QVariant v = value(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.column(), v);
    case Qt::EditRole:
        return v;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignmentOf(columns_[index.column()].align));
    default:
        return {};
    }
}

bool LineModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    setValue(index.row(), index.column(), value);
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
    if (index.isValid() && columns_[index.column()].editable)
        f |= Qt::ItemIsEditable;
    return f;
}

// ---- delegates ----------------------------------------------------------------------------------

QWidget* NumberDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    auto* box = new QLineEdit(parent);
    box->setProperty("numeric", true);
    box->setAlignment(Qt::AlignRight);
    return box;
}

void NumberDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QVariant v = index.data(Qt::EditRole);
    static_cast<QLineEdit*>(editor)->setText(v.isNull() ? QString() : QString::number(v.toDouble(), 'g', 15));
}

void NumberDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    const QString text = static_cast<QLineEdit*>(editor)->text().trimmed();
    bool ok = false;
    const double v = text.toDouble(&ok);
    model->setData(index, ok ? QVariant(v) : QVariant(), Qt::EditRole);
}

LookupDelegate::LookupDelegate(const LineModel* model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

QWidget* LookupDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    auto* combo = new ui::DataCombo(parent);
    const LineModel::LookupList list = model_->lookupList(index.column());
    combo->setRowSource(list.rows, list.listField, list.boundColumn);
    return combo;
}

void LookupDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* combo = static_cast<ui::DataCombo*>(editor);
    combo->setBoundText(keyText(index.data(Qt::EditRole)));
}

void LookupDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* combo = static_cast<ui::DataCombo*>(editor);
    model->setData(index, combo->hasChoice() ? QVariant(combo->boundId()) : QVariant(), Qt::EditRole);
}

// ---- grid ---------------------------------------------------------------------------------------

LineGrid::LineGrid(LineModel* model, QWidget* parent) : QTableView(parent), model_(model) {
    model->setParent(this);
    setModel(model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setWordWrap(true);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setStretchLastSection(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QList<LineColumn>& columns = model->columns();
    for (int c = 0; c < columns.size(); ++c) {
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
    }
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { Q_EMIT cellDoubleClicked(index.row(), index.column()); });
}

QString LineGrid::textMatrix(int row, int col) const {
    return model_->displayText(col, model_->value(row - 1, col));
}

} // namespace frame
