#pragma once

#include "frame/FieldTable.h"
#include "frame/LookupCatalogue.h"
#include "platform/db/RecordSet.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

namespace frame {

// What a document line's cell holds.
enum class LineKind {
    Text,     // free text (line remarks, a side "Dr" / "Cr", a title as entered)
    Key,      // a record key or code (an account number, a product id), shown as it is
    Lookup,   // a record key shown as its title from the column's look-up list
    Quantity, // a number, shown with the column's decimals (0 by default)
    Amount,   // money: shown with 2 decimals, kept with the 4 it is stored with
    Date,     // a date, shown dd-MMM-yyyy
    DateTime, // a moment, shown as dd-MMM-yyyy hh:mm:ss whether it was entered or read back
};

// A column that shows what a catalogue entry holds for the line's key: the title (or the code)
// of the line's account, product or charge. The document's default load reads it through a join
// of the entry's table on the key column; a key whose row is gone shows empty, unless `required`
// (an inner join), which leaves such a line out altogether.
struct LineShows {
    Lookup entry = Lookup::None;
    QString key{};    // the line table's column holding the entry's key
    QString column{}; // the entry table's column shown; empty: the entry's text
    bool required = false;
};

// The alignment of an alignment code of the descriptions: 1 left, 4 centred, 7 right.
Qt::Alignment alignmentOf(int code);

// One column of a document's lines. Every member has its initializer, so a description names
// only what it sets: {.name = "Quantity", .caption = "Qty", .width = 660, .align = 7,
// .kind = LineKind::Quantity}.
struct LineColumn {
    QString name{};    // the line table's column; a column of the window's own has stored = false
    QString caption{}; // over the column in the grid (and over its entry field by default)
    int width = 0;     // in twips; 0 hides the column
    int align = 1;     // 1 left, 4 centred, 7 right
    LineKind kind = LineKind::Text;
    int decimals = -1;  // -1: the kind's own (amounts 2, quantities 0)
    bool plain = false; // a number shown without trailing zeros ("1.5", "2"), up to its decimals
    bool stored = true; // read from and written to the line table
    // Typed over in the grid itself: a document window's in-grid editor opens on it while
    // entering, with at most `maxLength` characters; a number column takes digits and one point
    // only, or with `anyText` any text (read by its leading number, as a box is).
    bool editable = false;
    int maxLength = 100;
    bool anyText = false;
    // A text stored trimmed and at most `maxLength` characters long, however it was typed or
    // stored before (a result typed with blanks around it).
    bool trimmed = false;
    LineShows shows{}; // a catalogue entry's title or code for the line's key (not stored)
    // The column takes the grid's room over, never narrower than its width (a product's title),
    // where the last column would otherwise; the others keep their widths.
    bool stretches = false;
};

// One line's values by column name, typed (keys as whole numbers, amounts as numbers), as the
// window's hooks read and complete them. A number column may hold a text (a mark of a line
// without a figure, "-", or an amount typed over as text): it shows as it is and reads by its
// leading number, as a box does ("250.5 x" is 250.5, "-" is 0). A name the line has no column for
// is a fault of the window's code and throws std::out_of_range.
class Line {
public:
    QVariant value(const QString& column) const;
    void set(const QString& column, const QVariant& value);
    // The value as a number (0 when empty), a whole-number key (0 when empty) or a text ("" when
    // empty).
    double number(const QString& column) const;
    qint64 key(const QString& column) const;
    QString text(const QString& column) const;
    bool isEmpty(const QString& column) const;

private:
    friend class LineModel;
    Line(QStringList names, QVariantList values)
        : names_(std::move(names)), values_(std::move(values)) {}
    qsizetype index(const QString& column) const;

    QStringList names_;
    QVariantList values_;
};

// Which lines a total counts (the debit lines of a journal voucher); empty: every line.
using LineFilter = std::function<bool(const Line&)>;

// The lines of a document as typed values, addressed by column name, never as display text; the
// grid shows them through the columns' formats and delegates.
class LineModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LineModel(QList<LineColumn> columns, QObject* parent = nullptr);

    const QList<LineColumn>& columns() const { return columns_; }
    // The position of a column (without regard to case); -1 when there is none.
    int column(const QString& name) const;

    int count() const { return static_cast<int>(rows_.size()); }
    // A line of these columns with every value empty, for the window to fill.
    Line blank() const;
    // The same with the named columns set (a line a window works out: a charge slot, an order).
    Line blank(const QList<std::pair<const char*, QVariant>>& values) const;
    // The current row of a record set as a line: the columns by name, those it lacks empty.
    Line fromRow(const db::RecordSet& row) const;
    Line line(int line) const;
    QVariant value(int line, const QString& column) const;
    void setValue(int line, const QString& column, const QVariant& value);
    // Appends a line; its position.
    int append(const Line& line);
    // Removes a line and hands back its values (a line taken back into the entry row).
    Line take(int line);
    // Removes a line (a line deleted).
    void remove(int line) { take(line); }
    void clear();
    // The first line whose column holds the key or code `value`, compared as the look-up combos
    // compare keys; -1 when none does. A document that takes an account or a product once asks it.
    int find(const QString& column, const QVariant& value) const;
    // The running total of a column over the lines `which` counts, in their order, rounded to 2
    // decimals (halves to the even digit) after every line, as the documents add their totals.
    double total(const QString& column, const LineFilter& which = {}) const;
    // The exact sum of a column over the lines `which` counts, in ten-thousandths (the four
    // decimals amounts are stored with): sums that must agree to the last digit stored (a
    // journal's debits and credits).
    qint64 storedSum(const QString& column, const LineFilter& which = {}) const;

    // The titles a Lookup column shows for its keys: the rows' `listField` by `boundColumn`.
    void setLookup(const QString& name, const db::RecordSet& rows, const QString& listField,
                   const QString& boundColumn);
    // The look-up list of a column, as setLookup gave it.
    struct LookupList {
        db::RecordSet rows;
        QString listField;
        QString boundColumn;
    };
    LookupList lookupList(int column) const { return lists_.value(column); }
    // A cell as the grid shows it.
    QString displayText(int line, const QString& column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    friend class LineGrid;
    int columnOf(const QString& name) const; // throws std::out_of_range for a name it lacks
    QVariant cell(int line, int column) const;
    QString cellText(int column, const QVariant& value) const;

    QList<LineColumn> columns_;
    QStringList names_;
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
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
};

// Edits a look-up cell with a combo of the column's look-up list; the key is stored.
class LookupDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    LookupDelegate(const LineModel* model, QObject* parent);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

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
    int rows() const { return model_->count() + 1; }
    // A cell as shown (1-based row, the column's position).
    QString textMatrix(int row, int col) const;
    // The first line row in view (1 for the first line, as rows count with the caption row 0);
    // setting it scrolls as far as the grid can, and keeps to it when the grid is laid out anew
    // (its height or its lines changed) until the user scrolls or the lines are cleared.
    int firstVisibleRow() const;
    void setFirstVisibleRow(int row);
    // Height the grid would take beyond its own, in pixels (the room of a row it stands in for
    // while that row is hidden); what it needs at least stays its own.
    void setExtraHeight(int pixels);
    QSize sizeHint() const override;

Q_SIGNALS:
    // A cell was double-clicked: `row` counts the lines from 0, as QTableWidget does.
    void cellDoubleClicked(int row, int column);
    // A cell was clicked once.
    void cellClicked(int row, int column);

protected:
    void updateGeometries() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The stretching column as wide as its width and the room the others leave.
    void fitStretchedColumn();

    LineModel* model_;
    int wantedFirst_ = 0; // the row setFirstVisibleRow asked for; 0: none
    int extraHeight_ = 0;
    int stretched_ = -1; // the column that takes the room over; -1: the last
    bool fitting_ = false;
};

} // namespace frame
