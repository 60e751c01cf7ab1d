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
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace searchlist {

namespace {

// How a row's sort field sorts: empty cells first, then numbers by value, then texts by their
// folded form; `prefix` holds a number, or the first eight bytes of the folded text for a quick
// first comparison.
struct SortKey {
    int row;
    quint8 kind; // 0 empty, 1 number, 2 text
    double number;
    quint64 prefix;
};

quint64 bigEndianPrefix(QByteArrayView text) {
    quint64 p = 0;
    for (int i = 0; i < 8; ++i)
        p = (p << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    return p;
}

int compareBytes(QByteArrayView a, QByteArrayView b) {
    const int c = std::memcmp(a.data(), b.data(), static_cast<size_t>(std::min(a.size(), b.size())));
    if (c != 0)
        return c;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

} // namespace

SearchListModel::SearchListModel(QObject* parent) : QAbstractTableModel(parent) {}

QByteArray SearchListModel::fold(QByteArrayView utf8) {
    QByteArray out(utf8.data(), utf8.size());
    for (char& c : out) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return QString::fromUtf8(utf8.data(), utf8.size()).toCaseFolded().toUtf8();
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

void SearchListModel::clear() {
    fieldIndex_.clear();
    fieldCount_ = 0;
    rows_ = 0;
    text_.clear();
    offsets_.clear();
    kinds_.clear();
    folded_.clear();
    foldedStarts_.clear();
    columnIndex_.clear();
    order_.clear();
    shown_.clear();
    needle_.clear();
    filter_.clear();
}

QByteArrayView SearchListModel::cellText(int row, int field) const {
    const size_t cell = static_cast<size_t>(row) * fieldCount_ + field;
    return QByteArrayView(text_.constData() + offsets_[cell], offsets_[cell + 1] - offsets_[cell]);
}

void SearchListModel::load(db::Connection& connection, const db::Statement& statement,
                           const SearchListConfig& config) {
    beginResetModel();
    clear();
    columns_ = config.columns;
    anywhere_ = config.searchMode == 2;
    int search = -1;
    int sort = -1;
    try {
        db::readRaw(connection, statement, [&](const db::RawRow& row) {
            if (search < 0) {
                // The first row names the fields; every named one must be among them.
                fieldCount_ = row.fieldCount();
                for (int i = fieldCount_ - 1; i >= 0; --i) // the first of a repeated name wins
                    fieldIndex_.insert(row.fieldName(i).toLower(), i);
                const auto fieldOf = [&](const QString& name) {
                    const int i = fieldIndex_.value(name.toLower(), -1);
                    if (i < 0)
                        throw db::DbError(QStringLiteral("The search list has no field %1.").arg(name),
                                          statement.sql);
                    return i;
                };
                for (const SearchColumn& c : columns_)
                    columnIndex_ << fieldOf(c.field);
                fieldOf(config.returnField);
                search = fieldOf(config.searchField);
                if (!config.sortField.isEmpty())
                    sort = fieldOf(config.sortField);
                offsets_.push_back(0);
                foldedStarts_.push_back(0);
            }
            for (int i = 0; i < fieldCount_; ++i) {
                kinds_.push_back(row.kind(i));
                row.appendDisplay(i, text_);
                offsets_.push_back(static_cast<quint32>(text_.size()));
            }
            folded_ += fold(cellText(rows_, search));
            foldedStarts_.push_back(static_cast<quint32>(folded_.size()));
            ++rows_;
        });
    } catch (...) {
        clear();
        endResetModel();
        throw;
    }
    if (columnIndex_.isEmpty()) // no rows: the columns still show, without cells
        columnIndex_.fill(-1, columns_.size());

    // The order of the sort field, worked out once.
    std::vector<SortKey> keys(static_cast<size_t>(rows_));
    QByteArray sortFolded;
    std::vector<quint32> sortStarts;
    const bool sortBySearch = sort == search;
    if (sort >= 0 && !sortBySearch) {
        sortStarts.reserve(static_cast<size_t>(rows_) + 1);
        sortStarts.push_back(0);
        for (int r = 0; r < rows_; ++r) {
            sortFolded += fold(cellText(r, sort));
            sortStarts.push_back(static_cast<quint32>(sortFolded.size()));
        }
    }
    const auto sortText = [&](int r) {
        if (sortBySearch)
            return QByteArrayView(folded_.constData() + foldedStarts_[r], foldedStarts_[r + 1] - foldedStarts_[r]);
        return QByteArrayView(sortFolded.constData() + sortStarts[r], sortStarts[r + 1] - sortStarts[r]);
    };
    for (int r = 0; r < rows_; ++r) {
        SortKey& k = keys[static_cast<size_t>(r)];
        k.row = r;
        k.kind = 0;
        k.number = 0;
        k.prefix = 0;
        if (sort < 0)
            continue;
        const db::RawKind kind = kinds_[static_cast<size_t>(r) * fieldCount_ + sort];
        if (kind == db::RawKind::Integer || kind == db::RawKind::Real) {
            k.kind = 1;
            k.number = cellText(r, sort).toDouble();
        } else if (kind == db::RawKind::Text) {
            k.kind = 2;
            k.prefix = bigEndianPrefix(sortText(r));
        }
    }
    if (sort >= 0) {
        std::sort(keys.begin(), keys.end(), [&](const SortKey& a, const SortKey& b) {
            if (a.kind != b.kind)
                return a.kind < b.kind;
            if (a.kind == 1 && a.number != b.number)
                return a.number < b.number;
            if (a.kind == 2) {
                if (a.prefix != b.prefix)
                    return a.prefix < b.prefix;
                if (const int c = compareBytes(sortText(a.row), sortText(b.row)); c != 0)
                    return c < 0;
                if (const int c = compareBytes(cellText(a.row, sort), cellText(b.row, sort)); c != 0)
                    return c < 0;
            }
            return a.row < b.row;
        });
    }
    order_.resize(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        order_[i] = keys[i].row;
    shown_ = order_;
    endResetModel();
}

void SearchListModel::setFilter(const QString& text) {
    const QByteArray needle = fold(text.toUtf8());
    if (needle == needle_ && filter_ == text)
        return;
    auto matches = [this, &needle](int r) {
        const char* s = folded_.constData() + foldedStarts_[r];
        const size_t length = foldedStarts_[r + 1] - foldedStarts_[r];
        if (static_cast<size_t>(needle.size()) > length)
            return false;
        if (!anywhere_)
            return std::memcmp(s, needle.constData(), static_cast<size_t>(needle.size())) == 0;
        return memmem(s, length, needle.constData(), static_cast<size_t>(needle.size())) != nullptr;
    };
    // A text that only grew can only narrow what is shown: look at those rows alone.
    const bool narrowing = !needle_.isEmpty() && (anywhere_ ? needle.contains(needle_) : needle.startsWith(needle_));
    beginResetModel();
    if (needle.isEmpty()) {
        shown_ = order_;
    } else if (narrowing) {
        std::vector<int> kept;
        kept.reserve(shown_.size());
        for (const int r : shown_)
            if (matches(r))
                kept.push_back(r);
        shown_.swap(kept);
    } else {
        shown_.clear();
        for (const int r : order_)
            if (matches(r))
                shown_.push_back(r);
    }
    needle_ = needle;
    filter_ = text;
    endResetModel();
}

QVariant SearchListModel::fieldValue(int row, const QString& field) const {
    if (row < 0 || row >= static_cast<int>(shown_.size()))
        return {};
    const int i = fieldIndex_.value(field.toLower(), -1);
    if (i < 0)
        throw db::DbError(QStringLiteral("The search list has no field %1.").arg(field), QString());
    const int r = shown_[row];
    const QByteArrayView t = cellText(r, i);
    switch (kinds_[static_cast<size_t>(r) * fieldCount_ + i]) {
    case db::RawKind::Null:
        return {};
    case db::RawKind::Integer:
        return t.toLongLong();
    case db::RawKind::Real:
        return t.toDouble();
    case db::RawKind::Text:
        break;
    }
    return QString::fromUtf8(t.data(), t.size());
}

int SearchListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int SearchListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant SearchListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount() ||
        index.column() >= columnCount() || columnIndex_[index.column()] < 0)
        return {};
    const QByteArrayView t = cellText(shown_[index.row()], columnIndex_[index.column()]);
    return QString::fromUtf8(t.data(), t.size());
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
    // Sorted in memory by the model: walking an index for ORDER BY costs more than the sort.
    const QString sql = config_.sql;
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
