#include "platform/searchlist/SearchListDialog.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace searchlist {

namespace {

QString cellText(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

} // namespace

SearchListModel::SearchListModel(QObject* parent) : QAbstractTableModel(parent) {}

void SearchListModel::load(db::Connection& connection, const db::Statement& statement,
                           const SearchListConfig& config) {
    beginResetModel();
    fieldIndex_.clear();
    fieldCount_ = 0;
    cells_.clear();
    folded_.clear();
    shown_.clear();
    filter_.clear();
    columns_ = config.columns;
    columnIndex_.clear();
    anywhere_ = config.searchMode == 2;
    int search = -1;
    try {
        connection.forEach(statement, [&](const db::Row& row) {
            if (search < 0) {
                // The first row names the fields; every named one must be among them.
                const auto fieldOf = [&](const QString& name) {
                    const int i = row.fieldIndex(name);
                    if (i < 0)
                        throw db::DbError(QStringLiteral("The search list has no field %1.").arg(name),
                                          statement.sql);
                    return i;
                };
                fieldCount_ = row.fieldCount();
                for (int i = fieldCount_ - 1; i >= 0; --i) // the first of a repeated name wins
                    fieldIndex_.insert(row.fieldName(i).toLower(), i);
                for (const SearchColumn& c : columns_)
                    columnIndex_ << fieldOf(c.field);
                fieldOf(config.returnField);
                search = fieldOf(config.searchField);
            }
            for (int i = 0; i < fieldCount_; ++i)
                cells_.push_back(row.value(i));
            folded_.push_back(cellText(cells_[cells_.size() - fieldCount_ + search]).toCaseFolded());
        });
    } catch (...) {
        fieldCount_ = 0;
        cells_.clear();
        folded_.clear();
        columnIndex_.clear();
        endResetModel();
        throw;
    }
    if (columnIndex_.isEmpty()) // no rows: the columns still show, without cells
        columnIndex_.fill(-1, columns_.size());
    shown_.resize(folded_.size());
    for (int r = 0; r < static_cast<int>(shown_.size()); ++r)
        shown_[r] = r;
    endResetModel();
}

void SearchListModel::setFilter(const QString& text) {
    const QString needle = text.toCaseFolded();
    if (needle == filter_)
        return;
    auto matches = [this, &needle](int r) {
        const QString& s = folded_[r];
        return anywhere_ ? s.contains(needle) : s.startsWith(needle);
    };
    // A text that only grew can only narrow what is shown: look at those rows alone.
    const bool narrowing =
        !filter_.isEmpty() && (anywhere_ ? needle.contains(filter_) : needle.startsWith(filter_));
    beginResetModel();
    if (needle.isEmpty()) {
        shown_.resize(folded_.size());
        for (int r = 0; r < static_cast<int>(folded_.size()); ++r)
            shown_[r] = r;
    } else if (narrowing) {
        std::vector<int> kept;
        kept.reserve(shown_.size());
        for (const int r : shown_)
            if (matches(r))
                kept.push_back(r);
        shown_.swap(kept);
    } else {
        shown_.clear();
        for (int r = 0; r < static_cast<int>(folded_.size()); ++r)
            if (matches(r))
                shown_.push_back(r);
    }
    filter_ = needle;
    endResetModel();
}

QVariant SearchListModel::fieldValue(int row, const QString& field) const {
    if (row < 0 || row >= static_cast<int>(shown_.size()))
        return {};
    const int i = fieldIndex_.value(field.toLower(), -1);
    if (i < 0)
        throw db::DbError(QStringLiteral("The search list has no field %1.").arg(field), QString());
    return cell(shown_[row], i);
}

int SearchListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int SearchListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant SearchListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount() ||
        index.column() >= columnCount())
        return {};
    return cellText(cell(shown_[index.row()], columnIndex_[index.column()]));
}

QVariant SearchListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= columnCount())
        return {};
    return columns_[section].caption;
}

SearchListDialog::SearchListDialog(const SearchListConfig& config, QWidget* parent)
    : QDialog(parent), config_(config) {
    setObjectName(QStringLiteral("SearchList"));
    setWindowTitle(config.caption);
    setFont(config.font);

    txt_Search = ui::make<QLineEdit>(this, "txt_Search");
    txt_Search->setClearButtonEnabled(true);

    model_ = new SearchListModel(this);
    lst_Items = ui::make<QTableView>(this, "lst_Items");
    lst_Items->setModel(model_);
    lst_Items->setSelectionBehavior(QAbstractItemView::SelectRows);
    lst_Items->setSelectionMode(QAbstractItemView::SingleSelection);
    lst_Items->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lst_Items->setAlternatingRowColors(true);
    lst_Items->setWordWrap(false);
    // The typing goes on in the search box; a click in the list only moves the current row.
    lst_Items->setFocusPolicy(Qt::NoFocus);
    lst_Items->verticalHeader()->setVisible(false);
    lst_Items->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lst_Items->verticalHeader()->setDefaultSectionSize(lst_Items->fontMetrics().height() + 8);
    lst_Items->horizontalHeader()->setHighlightSections(false);
    lst_Items->horizontalHeader()->setSectionsClickable(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txt_Search);
    layout->addWidget(lst_Items, 1);

    resize(ui::twipsToPixels(config.widthTwips), ui::twipsToPixels(config.heightTwips));

    connect(txt_Search, &QLineEdit::textChanged, this, &SearchListDialog::setSearchText);
    connect(lst_Items, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { chooseRow(index.row()); });
    txt_Search->installEventFilter(this);
    txt_Search->setFocus();
}

void SearchListDialog::load() {
    QString sql = config_.sql;
    if (!config_.sortField.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + config_.sortField;
    db::Connection* connection = config_.connection ? config_.connection : db::gConnection;
    if (!connection)
        throw db::DbError(QStringLiteral("The search list has no database connection."), sql);
    model_->load(*connection, db::Statement(sql, config_.params), config_);
    for (int c = 0; c < config_.columns.size(); ++c) {
        const int twips = config_.columns.at(c).width;
        lst_Items->setColumnHidden(c, twips <= 0);
        if (twips > 0)
            lst_Items->setColumnWidth(c, ui::twipsToPixels(twips));
    }
    if (!config_.searchText.isEmpty())
        setSearchText(config_.searchText); // filters and makes the first row current
    else
        setCurrentRow(0);
}

void SearchListDialog::setSearchText(const QString& text) {
    if (txt_Search->text() != text) {
        txt_Search->setText(text); // comes back here through textChanged
        return;
    }
    model_->setFilter(text);
    setCurrentRow(0);
}

int SearchListDialog::currentRow() const {
    const QModelIndex i = lst_Items->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void SearchListDialog::setCurrentRow(int row) {
    if (row < 0 || row >= model_->rowCount()) {
        lst_Items->setCurrentIndex(QModelIndex());
        return;
    }
    int column = 0;
    while (column < model_->columnCount() - 1 && lst_Items->isColumnHidden(column))
        ++column;
    const QModelIndex index = model_->index(row, column);
    lst_Items->setCurrentIndex(index);
    lst_Items->scrollTo(index);
}

bool SearchListDialog::chooseRow(int row) {
    if (row < 0 || row >= model_->rowCount())
        return false;
    setCurrentRow(row);
    accept();
    return true;
}

QVariant SearchListDialog::currentValue() const {
    return model_->fieldValue(currentRow(), config_.returnField);
}

void SearchListDialog::chooseCurrent() {
    if (currentRow() >= 0)
        accept();
}

bool SearchListDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txt_Search && event->type() == QEvent::FocusIn) {
        // The text the list started with is the beginning of the search, not a text to replace:
        // what the user types next goes after it (once the box's own focus handling is done).
        QTimer::singleShot(0, txt_Search, [box = txt_Search] {
            box->deselect();
            box->end(false);
        });
    }
    if (watched == txt_Search && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers());
            QCoreApplication::sendEvent(lst_Items, &copy);
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
            chooseCurrent();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace searchlist
