#pragma once

#include "platform/db/RawRows.h"
#include "platform/db/Statement.h"
#include "platform/searchlist/SearchList.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QHash>

#include <atomic>
#include <thread>
#include <vector>

class QLineEdit;
class QTableView;

namespace searchlist {

// The rows of a search list, read once through the engine's own row access into one block of
// UTF-8 text with the offsets of its cells (no QVariant per cell), sorted by the sort field, and
// the search field of each row folded to lower case once, into a second block. Plain data: a
// list may be read on a thread and a connection of its own while the window answers its keys.
struct SearchListRows {
    // Runs the query and takes its rows with the columns to show, sorted by the configuration's
    // sort field (numbers by value before texts, texts without regard to case; ties keep the
    // query's order). Throws db::DbError when the query fails or a named field is missing, and
    // stops, throwing db::DbError too, once `stop` is set.
    static SearchListRows read(db::Connection& connection, const db::Statement& statement,
                               const SearchListConfig& config,
                               const std::atomic<bool>* stop = nullptr);

    QByteArrayView cellText(int row, int field) const {
        const size_t cell = static_cast<size_t>(row) * fieldCount + field;
        return QByteArrayView(text.constData() + offsets[cell], offsets[cell + 1] - offsets[cell]);
    }

    QHash<QString, int> fieldIndex; // the query's fields by lower-case name
    int fieldCount = 0;
    int rows = 0;
    QByteArray text;                   // every cell's text, row after row
    std::vector<quint32> offsets;      // where each cell starts in text, and the end
    std::vector<db::RawKind> kinds;    // each cell's kind
    QByteArray folded;                 // each row's search field, folded
    std::vector<quint32> foldedStarts; // where each row's folded text starts, and the end
    QVector<int> columnIndex;          // the field of each column shown
    std::vector<int> order;            // the rows in the order of the sort field
};

// The rows of a search list and the ones the typed text lets through: every key costs one pass
// of a byte search over the rows (over the rows still shown when the text only grew) and no
// query. Only the cells of the rows on the screen ever become QStrings.
class SearchListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SearchListModel(QObject* parent = nullptr);

    // Reads the rows (SearchListRows::read) and shows them all.
    void load(db::Connection& connection, const db::Statement& statement,
              const SearchListConfig& config);
    // Shows rows read elsewhere, all of them, with the configuration's columns.
    void adopt(SearchListRows rows, const SearchListConfig& config);
    // Shows the rows whose search field holds `text` (mode 2: anywhere; else at the start).
    void setFilter(const QString& text);
    const QString& filter() const { return filter_; }

    // A field of the row shown at `row`: a whole number, a fraction or a text as the query gave
    // it; a null value when there is no such row or the cell is empty (NULL).
    QVariant fieldValue(int row, const QString& field) const;
    int totalRows() const { return d_.rows; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Text folded as the search folds it, appended to `out`: ASCII letters to lower case byte by
    // byte, other text by Unicode case folding.
    static void appendFolded(QByteArrayView utf8, QByteArray& out);

private:
    // Whether the folded search field of row `row` holds `needle` (at its start, or anywhere).
    bool holds(int row, const QByteArray& needle) const;
    // Whether every row that holds `needle` holds `wider` too: the text grew from it.
    bool narrows(const QByteArray& wider, const QByteArray& needle) const;
    // The rows that hold `needle`, in the order of the sort field.
    std::vector<int> rowsHolding(const QByteArray& needle) const;

    SearchListRows d_;
    QVector<SearchColumn> columns_;
    std::vector<int> shown_; // the rows the filter lets through, in the order of the sort field
    // The folded texts typed before the one shown, each grown from the one before it, with the
    // rows each let through.
    std::vector<std::pair<QByteArray, std::vector<int>>> narrowed_;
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
    // read meanwhile on a connection of its own, on a thread of its own, and takes their place
    // when it is there, with the typed text and the chosen record kept: a key typed before
    // filters the rows there are, at once (a start text reads the whole list at once). Throws
    // db::DbError when the query fails.
    void loadFirstRows();
    // Every row of the query is in the list.
    bool complete() const { return !partial_; }
    ~SearchListDialog() override;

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
    db::Connection& connectionFor() const;
    // The rest of a list of which only the first rows are read: read on a connection and a
    // thread of its own, or here once the first rows are painted when this connection's view of
    // the rows is its own (inside a transaction, a database in memory).
    void readTheRest();
    void readHereNow();
    // The rest could not be read: the message, and the list stays as it is.
    void failRest(const QString& message);
    // The whole list in place of the first rows, with the typed text and the current row's
    // record kept.
    void completeRows(SearchListRows rows);

    SearchListConfig config_;
    QLineEdit* txt_Search = nullptr;
    QTableView* lst_Items = nullptr;
    SearchListModel* model_ = nullptr;
    bool partial_ = false;
    bool readHere_ = false;
    std::atomic<bool> stopReading_{false};
    std::thread reader_;
};

} // namespace searchlist
