#include "platform/searchlist/SearchListDialog.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace searchlist {

namespace {

int compareBytes(QByteArrayView a, QByteArrayView b) {
    const int c =
        std::memcmp(a.data(), b.data(), static_cast<size_t>(std::min(a.size(), b.size())));
    if (c != 0)
        return c;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

} // namespace

SearchListModel::SearchListModel(QObject* parent) : QAbstractTableModel(parent) {}

void SearchListModel::appendFolded(QByteArrayView utf8, QByteArray& out) {
    const qsizetype start = out.size();
    out.append(utf8.data(), utf8.size());
    char* c = out.data() + start;
    char* const end = out.data() + out.size();
    for (; c != end; ++c) {
        if (static_cast<unsigned char>(*c) >= 0x80) {
            out.truncate(start);
            out += QString::fromUtf8(utf8.data(), utf8.size()).toCaseFolded().toUtf8();
            return;
        }
        if (*c >= 'A' && *c <= 'Z')
            *c = static_cast<char>(*c - 'A' + 'a');
    }
}

SearchListRows SearchListRows::read(db::Connection& connection, const db::Statement& statement,
                                    const SearchListConfig& config, const std::atomic<bool>* stop) {
    SearchListRows d;
    int search = -1;
    int sort = -1;
    db::readRaw(connection, statement, [&](const db::RawRow& row) {
        if (stop && *stop)
            throw db::DbError(QStringLiteral("The search list was closed while it read its rows."),
                              statement.sql);
        if (search < 0) {
            // The first row names the fields; every named one must be among them.
            d.fieldCount = row.fieldCount();
            for (int i = d.fieldCount - 1; i >= 0; --i) // the first of a repeated name wins
                d.fieldIndex.insert(row.fieldName(i).toLower(), i);
            const auto fieldOf = [&](const QString& name) {
                const int i = d.fieldIndex.value(name.toLower(), -1);
                if (i < 0)
                    throw db::DbError(QStringLiteral("The search list has no field %1.").arg(name),
                                      statement.sql);
                return i;
            };
            for (const SearchColumn& c : config.columns)
                d.columnIndex << fieldOf(c.field);
            fieldOf(config.returnField);
            search = fieldOf(config.searchField);
            if (!config.sortField.isEmpty())
                sort = fieldOf(config.sortField);
            d.offsets.push_back(0);
            d.foldedStarts.push_back(0);
        }
        for (int i = 0; i < d.fieldCount; ++i) {
            d.kinds.push_back(row.kind(i));
            row.appendDisplay(i, d.text);
            d.offsets.push_back(static_cast<quint32>(d.text.size()));
        }
        SearchListModel::appendFolded(d.cellText(d.rows, search), d.folded);
        d.folded.append('\0'); // no typed text holds it: a match never spans two rows
        d.foldedStarts.push_back(static_cast<quint32>(d.folded.size()));
        ++d.rows;
    });
    if (d.columnIndex.isEmpty()) // no rows: the columns still show, without cells
        d.columnIndex.fill(-1, config.columns.size());

    // The order of the sort field, worked out once: each distinct text of the field gets its rank
    // among the others (folded, then as written), and the rows are ordered by kind, number or rank
    // and their place in the query, all whole numbers to compare.
    d.order.resize(static_cast<size_t>(d.rows));
    for (int r = 0; r < d.rows; ++r)
        d.order[static_cast<size_t>(r)] = r;
    if (sort >= 0 && d.rows > 0) {
        struct Key {
            quint8 kind; // 0 empty, 1 number, 2 text
            double number;
            quint32 rank;
        };
        std::vector<Key> keys(static_cast<size_t>(d.rows));
        QHash<QByteArrayView, quint32> distinct;
        std::vector<QByteArrayView> texts;
        for (int r = 0; r < d.rows; ++r) {
            Key& k = keys[static_cast<size_t>(r)];
            k = {0, 0, 0};
            const db::RawKind kind = d.kinds[static_cast<size_t>(r) * d.fieldCount + sort];
            if (kind == db::RawKind::Integer || kind == db::RawKind::Real) {
                k.kind = 1;
                k.number = d.cellText(r, sort).toDouble();
            } else if (kind == db::RawKind::Text) {
                k.kind = 2;
                const QByteArrayView t = d.cellText(r, sort);
                const auto found = distinct.constFind(t);
                if (found != distinct.cend()) {
                    k.rank = *found;
                } else {
                    k.rank = static_cast<quint32>(texts.size());
                    distinct.insert(t, k.rank);
                    texts.push_back(t);
                }
            }
        }
        // The distinct texts in order, folded first; their positions become the ranks.
        QByteArray folded;
        std::vector<quint32> starts{0};
        for (const QByteArrayView t : texts) {
            SearchListModel::appendFolded(t, folded);
            starts.push_back(static_cast<quint32>(folded.size()));
        }
        std::vector<quint32> byText(texts.size());
        for (quint32 i = 0; i < byText.size(); ++i)
            byText[i] = i;
        std::sort(byText.begin(), byText.end(), [&](quint32 a, quint32 b) {
            const QByteArrayView fa(folded.constData() + starts[a], starts[a + 1] - starts[a]);
            const QByteArrayView fb(folded.constData() + starts[b], starts[b + 1] - starts[b]);
            if (const int c = compareBytes(fa, fb); c != 0)
                return c < 0;
            return compareBytes(texts[a], texts[b]) < 0;
        });
        std::vector<quint32> rankOf(texts.size());
        for (quint32 i = 0; i < byText.size(); ++i)
            rankOf[byText[i]] = i;
        for (Key& k : keys)
            if (k.kind == 2)
                k.rank = rankOf[k.rank];
        std::stable_sort(d.order.begin(), d.order.end(), [&](int a, int b) {
            const Key& ka = keys[static_cast<size_t>(a)];
            const Key& kb = keys[static_cast<size_t>(b)];
            if (ka.kind != kb.kind)
                return ka.kind < kb.kind;
            return ka.kind == 1 ? ka.number < kb.number : ka.rank < kb.rank;
        });
    }
    return d;
}

void SearchListModel::load(db::Connection& connection, const db::Statement& statement,
                           const SearchListConfig& config) {
    SearchListRows rows;
    try {
        rows = SearchListRows::read(connection, statement, config);
    } catch (...) {
        adopt(SearchListRows{}, config);
        throw;
    }
    adopt(std::move(rows), config);
}

void SearchListModel::adopt(SearchListRows rows, const SearchListConfig& config) {
    beginResetModel();
    d_ = std::move(rows);
    columns_ = config.columns;
    anywhere_ = config.searchMode == 2;
    if (d_.columnIndex.isEmpty())
        d_.columnIndex.fill(-1, columns_.size());
    shown_ = d_.order;
    narrowed_.clear();
    needle_.clear();
    filter_.clear();
    endResetModel();
}

bool SearchListModel::holds(int row, const QByteArray& needle) const {
    const size_t start = d_.foldedStarts[static_cast<size_t>(row)];
    const size_t length = d_.foldedStarts[static_cast<size_t>(row) + 1] - start - 1; // its '\0'
    const size_t n = static_cast<size_t>(needle.size());
    if (!anywhere_)
        return length >= n &&
               std::memcmp(d_.folded.constData() + start, needle.constData(), n) == 0;
    return memmem(d_.folded.constData() + start, length, needle.constData(), n) != nullptr;
}

bool SearchListModel::narrows(const QByteArray& wider, const QByteArray& needle) const {
    return anywhere_ ? needle.contains(wider) : needle.startsWith(wider);
}

std::vector<int> SearchListModel::rowsHolding(const QByteArray& needle) const {
    std::vector<int> kept;
    // A text that only grew from one shown before can only narrow what it showed: those rows
    // alone are looked at, in their order.
    for (auto it = narrowed_.rbegin(); it != narrowed_.rend(); ++it) {
        if (!narrows(it->first, needle))
            continue;
        for (const int r : it->second)
            if (holds(r, needle))
                kept.push_back(r);
        return kept;
    }
    // Anywhere: one search through the folded texts of every row at once; at the start, one
    // comparison per row.
    std::vector<char> hit(static_cast<size_t>(d_.rows), 0);
    const size_t length = static_cast<size_t>(needle.size());
    if (!anywhere_) {
        for (int r = 0; r < d_.rows; ++r)
            hit[static_cast<size_t>(r)] = holds(r, needle);
    } else {
        const char* base = d_.folded.constData();
        const size_t total = static_cast<size_t>(d_.folded.size());
        size_t from = 0;
        while (from < total) {
            const void* found = memmem(base + from, total - from, needle.constData(), length);
            if (!found)
                break;
            const auto at = static_cast<quint32>(static_cast<const char*>(found) - base);
            const auto row = std::upper_bound(d_.foldedStarts.begin(), d_.foldedStarts.end(), at) -
                             d_.foldedStarts.begin() - 1;
            hit[static_cast<size_t>(row)] = 1;
            from = d_.foldedStarts[static_cast<size_t>(row) + 1];
        }
    }
    kept.reserve(static_cast<size_t>(d_.rows));
    for (const int r : d_.order)
        if (hit[static_cast<size_t>(r)])
            kept.push_back(r);
    return kept;
}

void SearchListModel::setFilter(const QString& text) {
    QByteArray needle;
    appendFolded(text.toUtf8(), needle);
    if (needle == needle_ && filter_ == text)
        return;
    // The rows of the texts typed on the way to this one are kept while each grew from the one
    // before: taking a character back shows their rows again, and a text that grows looks only
    // at the rows it grew from.
    while (!narrowed_.empty() && !narrows(narrowed_.back().first, needle))
        narrowed_.pop_back();
    if (!needle_.isEmpty() && narrows(needle_, needle) && needle_ != needle)
        narrowed_.emplace_back(needle_, shown_);
    std::vector<int> rows;
    if (needle.isEmpty()) {
        narrowed_.clear();
        rows = d_.order;
    } else if (needle == needle_) {
        rows = shown_; // the same text in other letters' case
    } else if (!narrowed_.empty() && narrowed_.back().first == needle) {
        rows = std::move(narrowed_.back().second);
        narrowed_.pop_back();
    } else {
        rows = rowsHolding(needle);
    }
    beginResetModel();
    shown_.swap(rows);
    needle_ = needle;
    filter_ = text;
    endResetModel();
}

QVariant SearchListModel::fieldValue(int row, const QString& field) const {
    if (row < 0 || row >= static_cast<int>(shown_.size()))
        return {};
    const int i = d_.fieldIndex.value(field.toLower(), -1);
    if (i < 0)
        throw db::DbError(QStringLiteral("The search list has no field %1.").arg(field), QString());
    const int r = shown_[row];
    const QByteArrayView t = d_.cellText(r, i);
    switch (d_.kinds[static_cast<size_t>(r) * d_.fieldCount + i]) {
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
        index.column() >= columnCount() || d_.columnIndex[index.column()] < 0)
        return {};
    const QByteArrayView t = d_.cellText(shown_[index.row()], d_.columnIndex[index.column()]);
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
    lst_Items->viewport()->installEventFilter(this);
    txt_Search->setFocus();
}

void SearchListDialog::fill(const QString& sql) {
    model_->load(connectionFor(), db::Statement(sql, config_.params), config_);
    for (int c = 0; c < config_.columns.size(); ++c) {
        const int twips = config_.columns.at(c).width;
        lst_Items->setColumnHidden(c, twips <= 0);
        if (twips > 0)
            lst_Items->setColumnWidth(c, ui::twipsToPixels(twips));
    }
}

void SearchListDialog::startSearch() {
    if (!config_.searchText.isEmpty())
        setSearchText(config_.searchText); // filters and makes the first row current
    else
        setCurrentRow(0);
    // The entry the box suggested is the row current, so that Enter chooses what the box showed.
    const QString wanted = config_.startChoice.trimmed();
    if (wanted.isEmpty() || config_.searchField.isEmpty())
        return;
    int startsWith = -1;
    for (int r = 0; r < model_->rowCount(); ++r) {
        const QString field = model_->fieldValue(r, config_.searchField).toString().trimmed();
        if (field.compare(wanted, Qt::CaseInsensitive) == 0) {
            setCurrentRow(r);
            return;
        }
        if (startsWith < 0 && field.startsWith(wanted, Qt::CaseInsensitive))
            startsWith = r;
    }
    if (startsWith >= 0)
        setCurrentRow(startsWith);
}

void SearchListDialog::load() {
    // Sorted in memory by the model: walking an index for ORDER BY costs more than the sort.
    fill(config_.sql);
    partial_ = false;
    startSearch();
}

void SearchListDialog::loadFirstRows() {
    // A start text filters the whole list at once.
    if (config_.sortField.isEmpty() || !config_.searchText.isEmpty()) {
        load();
        return;
    }
    // The first rows by the sort field's index, where the engine has one: a few rows, not all.
    fill(config_.sql +
         QStringLiteral(" ORDER BY %1 LIMIT %2").arg(config_.sortField).arg(kFirstRows));
    partial_ = model_->totalRows() >= kFirstRows;
    startSearch();
    if (partial_)
        readTheRest();
}

SearchListDialog::~SearchListDialog() {
    stopReading_ = true;
    if (reader_.joinable())
        reader_.join();
}

void SearchListDialog::readTheRest() {
    db::Connection& connection = connectionFor();
    // Inside a transaction only this connection sees what it wrote, and a database in memory is
    // this connection's alone: then the rest is read here, once the first rows are painted.
    const db::ConnectionSettings settings = connection.settings();
    if (connection.inTransaction() || (settings.engine == db::Engine::SQLite &&
                                       (settings.database.isEmpty() ||
                                        settings.database.startsWith(QLatin1String(":memory:"))))) {
        readHere_ = true;
        return;
    }
    reader_ =
        std::thread([this, settings, timeout = connection.commandTimeout(),
                     statement = db::Statement(config_.sql, config_.params), config = config_] {
            SearchListRows rows;
            QString error;
            bool opened = false;
            {
                db::Connection own;
                // Taken with the opening: no statement of its own.
                own.setCommandTimeout(timeout);
                if (own.open(settings)) {
                    opened = true;
                    try {
                        rows = SearchListRows::read(own, statement, config, &stopReading_);
                    } catch (const db::DbError& e) {
                        error = e.message();
                    }
                }
            }
            if (stopReading_)
                return;
            // Back on the window's own thread; dropped when the window is gone by then.
            QMetaObject::invokeMethod(
                this,
                [this, opened, error, rows = std::move(rows)]() mutable {
                    if (!opened)
                        readHereNow(); // no second connection
                    else if (!error.isEmpty())
                        failRest(error);
                    else
                        completeRows(std::move(rows));
                },
                Qt::QueuedConnection);
        });
}

void SearchListDialog::readHereNow() {
    try {
        completeRows(SearchListRows::read(connectionFor(),
                                          db::Statement(config_.sql, config_.params), config_));
    } catch (const db::DbError& e) {
        failRest(e.message());
    }
}

void SearchListDialog::failRest(const QString& message) {
    // The first rows stay; the list is what it can be.
    partial_ = false;
    ui::msgCritical(message);
}

db::Connection& SearchListDialog::connectionFor() const {
    db::Connection* connection = config_.connection ? config_.connection : db::gConnection;
    if (!connection)
        throw db::DbError(QStringLiteral("The search list has no database connection."),
                          config_.sql);
    return *connection;
}

void SearchListDialog::completeRows(SearchListRows rows) {
    if (!partial_)
        return;
    const QVariant current = currentValue();
    model_->adopt(std::move(rows), config_);
    partial_ = false;
    model_->setFilter(txt_Search->text());
    int row = 0;
    for (int r = 0; !current.isNull() && r < model_->rowCount(); ++r)
        if (model_->fieldValue(r, config_.returnField) == current) {
            row = r;
            break;
        }
    setCurrentRow(row);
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
    // The first rows are being painted: a rest that cannot be read elsewhere is read right after.
    if (watched == lst_Items->viewport() && event->type() == QEvent::Paint && partial_ &&
        readHere_) {
        readHere_ = false;
        QTimer::singleShot(0, this, [this] { readHereNow(); });
    }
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
