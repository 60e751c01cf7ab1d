#pragma once

#include "frame/FieldTable.h"
#include "platform/db/RecordSet.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStyledItemDelegate>
#include <QTableView>

namespace frame {

// What a document line's cell holds.
enum class LineKind {
    Text,     // free text (line remarks)
    Key,      // a record key (an account number, a product id), shown as it is
    Lookup,   // a record key shown as its title from the column's look-up list
    Quantity, // a number, shown with the column's decimals (0 by default)
    Amount,   // money: shown with 2 decimals, kept with the 4 it is stored with
};

// One column of a document's lines: its name (the line table's column, unless it is not stored),
// caption, width in twips (0 hides it), alignment code (1 left, 4 centred, 7 right), kind,
// whether the grid edits it, and the line-entry field that feeds it.
struct LineColumn {
    LineColumn(QString name, QString caption, int width = 0, int align = 1, LineKind kind = LineKind::Text,
               bool editable = false, QWidget* entry = nullptr, bool stored = true, int decimals = -1)
        : name(std::move(name)), caption(std::move(caption)), width(width), align(align), kind(kind),
          editable(editable), entry(entry), stored(stored), decimals(decimals) {}
    QString name;
    QString caption;
    int width = 0;
    int align = 1;
    LineKind kind = LineKind::Text;
    bool editable = false;
    QWidget* entry = nullptr;
    bool stored = true;
    int decimals = -1; // -1: the kind's own (amounts 2, quantities 0)
};

// The lines of a document as typed values (keys as whole numbers, amounts as numbers), never as
// display text; the grid shows them through the columns' formats and delegates.
class LineModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LineModel(QList<LineColumn> columns, QObject* parent = nullptr);

    const QList<LineColumn>& columns() const { return columns_; }
    // The column of a name (without regard to case); -1 when there is none.
    int column(const QString& name) const;

    int lines() const { return static_cast<int>(rows_.size()); }
    QVariant value(int line, int column) const;
    QVariant value(int line, const QString& name) const { return value(line, column(name)); }
    void setValue(int line, int column, const QVariant& value);
    // Appends a line (values by column, missing ones empty); its index.
    int append(QVariantList values);
    // Removes a line and hands back its values.
    QVariantList take(int line);
    void clear();
    // The sum of a column over every line, as stored (no display rounding).
    double sum(const QString& name) const;

    // The titles a Lookup column shows for its keys: the rows' `listField` by `boundColumn`.
    void setLookup(const QString& name, const db::RecordSet& rows, const QString& listField,
                   const QString& boundColumn);
    QString lookupText(int column, const QVariant& key) const;
    // The look-up list of a column, as setLookup gave it.
    struct LookupList {
        db::RecordSet rows;
        QString listField;
        QString boundColumn;
    };
    LookupList lookupList(int column) const { return lists_.value(column); }
    // A cell as the grid shows it.
    QString displayText(int column, const QVariant& value) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<LineColumn> columns_;
    QVector<QVariantList> rows_;
    QHash<int, QHash<QString, QString>> lookups_; // column -> key text -> title
    QHash<int, LookupList> lists_;
};

// Edits an amount or quantity cell as a number: what is typed is stored as a number, never as
// the text shown.
class NumberDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

// Edits a look-up cell with a combo of the column's look-up list; the key is stored.
class LookupDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    LookupDelegate(const LineModel* model, QObject* parent);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    const LineModel* model_;
};

// The line grid of a document window over its line model, with the row access the windows use:
// row 0 is the caption row, lines count from 1.
class LineGrid : public QTableView {
    Q_OBJECT
public:
    explicit LineGrid(LineModel* model, QWidget* parent = nullptr);

    LineModel* lineModel() const { return model_; }
    // Rows including the caption row (so a grid without lines has 1).
    int rows() const { return model_->lines() + 1; }
    // A cell as shown (1-based row).
    QString textMatrix(int row, int col) const;

Q_SIGNALS:
    // A cell was double-clicked: `row` counts the lines from 0, as QTableWidget does.
    void cellDoubleClicked(int row, int column);

private:
    LineModel* model_;
};

} // namespace frame
