#pragma once

#include "platform/db/RawRows.h"
#include "platform/db/Statement.h"
#include "platform/searchlist/SearchList.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QHash>

#include <vector>

class QLineEdit;
class QTableView;

namespace searchlist {

// The rows of a search list, read once through the engine's own row access into one block of
// UTF-8 text with the offsets of its cells (no QVariant per cell), sorted in memory by the sort
// field, and the ones the typed text lets through. The search field of each row is folded to
// lower case once, at the load, into a second block; every key then costs one pass of a byte
// search over the rows (over the rows still shown when the text only grew) and no query. Only
// the cells of the rows on the screen ever become QStrings.
class SearchListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SearchListModel(QObject* parent = nullptr);

    // Runs the query and takes its rows with the columns to show, sorted by the configuration's
    // sort field (numbers by value before texts, texts without regard to case; ties keep the
    // query's order). Throws db::DbError when the query fails or a named field is missing.
    void load(db::Connection& connection, const db::Statement& statement,
              const SearchListConfig& config);
    // Shows the rows whose search field holds `text` (mode 2: anywhere; else at the start).
    void setFilter(const QString& text);
    const QString& filter() const { return filter_; }

    // A field of the row shown at `row`: a whole number, a fraction or a text as the query gave
    // it; a null value when there is no such row or the cell is empty (NULL).
    QVariant fieldValue(int row, const QString& field) const;
    int totalRows() const { return rows_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Text folded as the search folds it, appended to `out`: ASCII letters to lower case byte by
    // byte, other text by Unicode case folding.
    static void appendFolded(QByteArrayView utf8, QByteArray& out);

private:
    QByteArrayView cellText(int row, int field) const;
    void clear();

    QHash<QString, int> fieldIndex_; // the query's fields by lower-case name
    int fieldCount_ = 0;
    int rows_ = 0;
    QByteArray text_;                   // every cell's text, row after row
    std::vector<quint32> offsets_;      // where each cell starts in text_, and the end
    std::vector<db::RawKind> kinds_;    // each cell's kind
    QByteArray folded_;                 // each row's search field, folded
    std::vector<quint32> foldedStarts_; // where each row's folded text starts, and the end
    QVector<SearchColumn> columns_;
    QVector<int> columnIndex_;
    std::vector<int> order_; // the rows in the order of the sort field
    std::vector<int> shown_; // the rows the filter lets through, in that order
    QByteArray needle_;
    QString filter_;
    bool anywhere_ = true;
};

// The list window: a search box over the list. The focus stays in the search box; Up, Down,
// Page Up and Page Down move the current row, Enter or a double-click chooses it, Esc closes.
class SearchListDialog : public QDialog {
    Q_OBJECT
public:
    SearchListDialog(const SearchListConfig& config, QWidget* parent = nullptr);

    // Runs the query and fills the list with every row, filtered by the configuration's start
    // text; throws db::DbError when the query fails.
    void load();
    // Fills the list with the first rows of the sort field's order alone, as the engine orders
    // them (the whole list when it is short), so that a large list shows at once; the rest is
    // read right after those rows are first painted, and before a typed text filters them (a
    // start text reads the whole list at once). Throws db::DbError when the query fails.
    void loadFirstRows();
    // Every row of the query is in the list.
    bool complete() const { return !partial_; }

    // What a user does: type into the search box, move to a row, choose it.
    void setSearchText(const QString& text);
    int visibleRows() const { return model_->rowCount(); }
    int currentRow() const;
    void setCurrentRow(int row);
    // Chooses the row shown at `row` and closes the list; false when there is no such row.
    bool chooseRow(int row);
    // The return field of the current row; empty when no row is current.
    QVariant currentValue() const;
    QVariant fieldValue(int row, const QString& field) const {
        return model_->fieldValue(row, field);
    }

    const SearchListConfig& config() const { return config_; }
    QLineEdit* searchBox() const { return txt_Search; }
    QTableView* list() const { return lst_Items; }
    SearchListModel* model() const { return model_; }

    // How many rows loadFirstRows reads.
    static constexpr int kFirstRows = 500;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseCurrent();
    void fill(const QString& sql);
    // The first row current, or the start text's rows when there is one.
    void startSearch();
    // The rest of a list of which only the first rows are read: the whole list, with the typed
    // text and the current row's record kept.
    void completeRows();

    SearchListConfig config_;
    QLineEdit* txt_Search = nullptr;
    QTableView* lst_Items = nullptr;
    SearchListModel* model_ = nullptr;
    bool partial_ = false;
    bool completing_ = false;
};

} // namespace searchlist
