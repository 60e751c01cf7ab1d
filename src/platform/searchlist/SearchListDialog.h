#pragma once

#include "platform/db/Statement.h"
#include "platform/searchlist/SearchList.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QHash>

#include <vector>

class QLineEdit;
class QTableView;

namespace searchlist {

// The rows of a search list, read once forward only into one flat table of cells (row after
// row, every field of the query), and the ones the typed text lets through. Filtering runs in
// memory over the search field's text folded to lower case, so every key costs one pass over
// the rows (over the rows still shown when the text only grew) and no query.
class SearchListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SearchListModel(QObject* parent = nullptr);

    // Runs the query and takes its rows with the columns to show. Throws db::DbError when the
    // query fails or a named field is missing.
    void load(db::Connection& connection, const db::Statement& statement,
              const SearchListConfig& config);
    // Shows the rows whose search field holds `text` (mode 2: anywhere; else at the start).
    void setFilter(const QString& text);
    const QString& filter() const { return filter_; }

    // A field of the row shown at `row`; a null value when there is no such row.
    QVariant fieldValue(int row, const QString& field) const;
    int totalRows() const { return static_cast<int>(folded_.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    const QVariant& cell(int row, int field) const {
        return cells_[static_cast<size_t>(row) * fieldCount_ + field];
    }

    QHash<QString, int> fieldIndex_; // the query's fields by lower-case name
    int fieldCount_ = 0;
    std::vector<QVariant> cells_; // totalRows() x fieldCount_, row after row
    QVector<SearchColumn> columns_;
    QVector<int> columnIndex_;
    std::vector<QString> folded_;
    std::vector<int> shown_;
    QString filter_;
    bool anywhere_ = true;
};

// The list window: a search box over the list. The focus stays in the search box; Up, Down,
// Page Up and Page Down move the current row, Enter or a double-click chooses it, Esc closes.
class SearchListDialog : public QDialog {
    Q_OBJECT
public:
    SearchListDialog(const SearchListConfig& config, QWidget* parent = nullptr);

    // Runs the query and fills the list, filtered by the configuration's start text; throws
    // db::DbError when the query fails.
    void load();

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseCurrent();

    SearchListConfig config_;
    QLineEdit* txt_Search = nullptr;
    QTableView* lst_Items = nullptr;
    SearchListModel* model_ = nullptr;
};

} // namespace searchlist
