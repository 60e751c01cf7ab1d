#include "platform/db/SqliteIndexAgreement.h"

#include "platform/db/SqliteFile.h"
#include "platform/db/WorkstationRights.h"

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <future>
#include <string>
#include <utility>
#include <vector>

// Whether the indexes of an SQLite file may be taken as they stand rather than built again from
// its rows: each index read on its own, entry by entry in its b-tree's order, as the rows of a
// table of this connection alone that shares the index's pages (the engine's imposter table:
// written into no schema and read only here), and each table read once, working out for every
// row the entry each of its indexes ought to hold. An entry is summed up as a hash keyed afresh
// for each call, and the sums added over every entry, so that a file made to agree on its sums
// would have to know the key.
namespace db {

namespace {

struct HashKey {
    std::uint64_t k0;
    std::uint64_t k1;
};

inline std::uint64_t rotl(std::uint64_t x, int b) {
    return (x << b) | (x >> (64 - b));
}

// SipHash-2-4 of `data`, keyed by `key`.
std::uint64_t sipHash(const HashKey& key, const unsigned char* data, std::size_t size) {
    std::uint64_t v0 = 0x736f6d6570736575ULL ^ key.k0;
    std::uint64_t v1 = 0x646f72616e646f6dULL ^ key.k1;
    std::uint64_t v2 = 0x6c7967656e657261ULL ^ key.k0;
    std::uint64_t v3 = 0x7465646279746573ULL ^ key.k1;
    const auto round = [&] {
        v0 += v1;
        v1 = rotl(v1, 13);
        v1 ^= v0;
        v0 = rotl(v0, 32);
        v2 += v3;
        v3 = rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = rotl(v1, 17);
        v1 ^= v2;
        v2 = rotl(v2, 32);
    };
    const std::size_t whole = size - size % 8;
    for (std::size_t i = 0; i < whole; i += 8) {
        std::uint64_t m = 0;
        for (int b = 7; b >= 0; --b)
            m = (m << 8) | data[i + static_cast<std::size_t>(b)];
        v3 ^= m;
        round();
        round();
        v0 ^= m;
    }
    std::uint64_t last = static_cast<std::uint64_t>(size) << 56;
    for (std::size_t i = whole; i < size; ++i)
        last |= static_cast<std::uint64_t>(data[i]) << (8 * (i - whole));
    v3 ^= last;
    round();
    round();
    v0 ^= last;
    v2 ^= 0xff;
    for (int i = 0; i < 4; ++i)
        round();
    return v0 ^ v1 ^ v2 ^ v3;
}

// A real number that equals a whole number of 64 bits, as the engine stores one in a column of
// numbers: that number.
bool asWholeNumber(double r, sqlite3_int64* whole) {
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
        return false;
    const auto i = static_cast<sqlite3_int64>(r);
    if (static_cast<double>(i) != r || i == INT64_MIN || i == INT64_MAX)
        return false;
    *whole = i;
    return true;
}

// The entries of an index and the rows of its table summed up alike: the values as the engine
// compares them (a whole real number as the integer it equals), each one after the other.
class EntryHash {
public:
    explicit EntryHash(const HashKey& key) : key_(key) {}
    void clear() { bytes_.clear(); }
    void add(sqlite3_value* v) {
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            bytes_.push_back('N');
            break;
        case SQLITE_INTEGER:
            addInteger(sqlite3_value_int64(v));
            break;
        case SQLITE_FLOAT: {
            const double r = sqlite3_value_double(v);
            sqlite3_int64 whole = 0;
            if (asWholeNumber(r, &whole)) {
                addInteger(whole);
            } else {
                bytes_.push_back('R');
                addRaw(&r, sizeof r);
            }
            break;
        }
        case SQLITE_TEXT:
            addBytes('T', sqlite3_value_text(v), sqlite3_value_bytes(v));
            break;
        default:
            addBytes('B', sqlite3_value_blob(v), sqlite3_value_bytes(v));
            break;
        }
    }
    std::uint64_t hash() const {
        return sipHash(key_, reinterpret_cast<const unsigned char*>(bytes_.data()), bytes_.size());
    }

private:
    void addInteger(sqlite3_int64 i) {
        bytes_.push_back('I');
        addRaw(&i, sizeof i);
    }
    void addBytes(char kind, const void* data, int size) {
        bytes_.push_back(kind);
        const auto length = static_cast<std::uint32_t>(size);
        addRaw(&length, sizeof length);
        if (size > 0)
            addRaw(data, static_cast<std::size_t>(size));
    }
    void addRaw(const void* data, std::size_t size) {
        const auto* from = static_cast<const char*>(data);
        bytes_.append(from, size);
    }
    HashKey key_;
    std::string bytes_;
};

enum class Collation { Binary, NoCase, RTrim };

// A value kept from one entry of an index for the comparison with the next.
struct HeldValue {
    int type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0;
    std::string bytes;
    void hold(sqlite3_value* v) {
        type = sqlite3_value_type(v);
        if (type == SQLITE_INTEGER)
            integer = sqlite3_value_int64(v);
        else if (type == SQLITE_FLOAT)
            real = sqlite3_value_double(v);
        else if (type != SQLITE_NULL)
            bytes.assign(static_cast<const char*>(
                             type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(v))
                                                 : sqlite3_value_blob(v)),
                         static_cast<std::size_t>(sqlite3_value_bytes(v)));
    }
};

int sign(sqlite3_int64 d) {
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

// An integer against a real number, as the engine orders them.
int integerAgainstReal(sqlite3_int64 i, double r) {
    if (r < -9223372036854775808.0)
        return 1;
    if (r >= 9223372036854775808.0)
        return -1;
    const auto y = static_cast<sqlite3_int64>(r);
    if (i != y)
        return i < y ? -1 : 1;
    const auto s = static_cast<double>(i);
    return s < r ? -1 : (s > r ? 1 : 0);
}

int textOrder(const char* a, std::size_t na, const char* b, std::size_t nb, Collation c) {
    if (c == Collation::RTrim) {
        while (na > 0 && a[na - 1] == ' ')
            --na;
        while (nb > 0 && b[nb - 1] == ' ')
            --nb;
    }
    const std::size_t n = std::min(na, nb);
    int r = 0;
    if (n > 0)
        r = c == Collation::NoCase ? sqlite3_strnicmp(a, b, static_cast<int>(n))
                                   : std::memcmp(a, b, n);
    return r != 0 ? (r < 0 ? -1 : 1) : sign(static_cast<sqlite3_int64>(na) - nb);
}

// How the held value stands against `v` in the engine's order under the collation `c`.
int order(const HeldValue& held, sqlite3_value* v, Collation c) {
    const int type = sqlite3_value_type(v);
    const auto rank = [](int t) {
        return t == SQLITE_NULL
                   ? 0
                   : (t == SQLITE_INTEGER || t == SQLITE_FLOAT ? 1 : (t == SQLITE_TEXT ? 2 : 3));
    };
    if (rank(held.type) != rank(type))
        return rank(held.type) < rank(type) ? -1 : 1;
    switch (rank(type)) {
    case 0:
        return 0;
    case 1:
        if (held.type == SQLITE_INTEGER && type == SQLITE_INTEGER) {
            const sqlite3_int64 i = sqlite3_value_int64(v);
            return held.integer < i ? -1 : (held.integer > i ? 1 : 0);
        }
        if (held.type == SQLITE_FLOAT && type == SQLITE_FLOAT) {
            const double r = sqlite3_value_double(v);
            return held.real < r ? -1 : (held.real > r ? 1 : 0);
        }
        if (held.type == SQLITE_INTEGER)
            return integerAgainstReal(held.integer, sqlite3_value_double(v));
        return -integerAgainstReal(sqlite3_value_int64(v), held.real);
    case 2:
        return textOrder(held.bytes.data(), held.bytes.size(),
                         reinterpret_cast<const char*>(sqlite3_value_text(v)),
                         static_cast<std::size_t>(sqlite3_value_bytes(v)), c);
    default:
        return textOrder(held.bytes.data(), held.bytes.size(),
                         static_cast<const char*>(sqlite3_value_blob(v)),
                         static_cast<std::size_t>(sqlite3_value_bytes(v)), Collation::Binary);
    }
}

enum class Affinity { Blob, Text, Numeric, Integer, Real };

// The affinity a declared column type gives, by the engine's rules.
Affinity affinityOf(const QString& declared) {
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("INT")))
        return Affinity::Integer;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) ||
        t.contains(QLatin1String("TEXT")))
        return Affinity::Text;
    if (t.isEmpty() || t.contains(QLatin1String("BLOB")))
        return Affinity::Blob;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) ||
        t.contains(QLatin1String("DOUB")))
        return Affinity::Real;
    return Affinity::Numeric;
}

// Whether a statement storing `v` in a column of the affinity `a` would have kept it as it is.
bool keptAsStored(Affinity a, sqlite3_value* v) {
    const int type = sqlite3_value_type(v);
    switch (a) {
    case Affinity::Blob:
        return true;
    case Affinity::Text:
        return type != SQLITE_INTEGER && type != SQLITE_FLOAT;
    case Affinity::Numeric:
    case Affinity::Integer:
    case Affinity::Real:
        break;
    }
    if (type == SQLITE_FLOAT && a != Affinity::Real) {
        sqlite3_int64 whole = 0;
        return !asWholeNumber(sqlite3_value_double(v), &whole);
    }
    if (type != SQLITE_TEXT)
        return true;
    sqlite3_value* copy = sqlite3_value_dup(v);
    if (!copy)
        return false;
    const int numeric = sqlite3_value_numeric_type(copy);
    sqlite3_value_free(copy);
    return numeric != SQLITE_INTEGER && numeric != SQLITE_FLOAT;
}

// One value of an index's entries: where a row of its table gives it (a column, the row number, or
// an expression of the index's definition), and how the index orders it.
struct EntryValue {
    int column = -1; // of the table; -1 the row number, -2 the expression
    QString expression;
    Collation collation = Collation::Binary;
    bool descending = false;
    bool key = true; // false: the row number that ends the entry
};

struct IndexPlan {
    QString name;
    QString table;
    int rootPage = 0;
    bool unique = false;
    QString condition; // of a partial index
    int tableAt = 0;   // of the plan's tables
    QList<EntryValue> values;
};

struct TablePlan {
    QString name;
    qint64 rows = 0; // as the statistics have it, for the order of the work
    int rootPage = 0;
    // The lowest and highest row numbers, for the pieces a large table is read in.
    bool numbered = false;
    sqlite3_int64 lowest = 0;
    sqlite3_int64 highest = 0;
    QStringList columns;
    QList<Affinity> affinities;
    QList<int> indexes;
    // A table without row numbers: its rows are the entries of its primary key's b-tree, kept in
    // the order of `key` (the table's columns) and each key once.
    bool withoutRowid = false;
    QList<EntryValue> key;
};

// The terms of an index's column list and its condition, from its definition: false when it
// cannot be read so.
bool splitIndexDefinition(const QString& sql, QStringList* terms, QString* condition) {
    int depth = 0;
    QChar quote;
    qsizetype open = -1;
    qsizetype close = -1;
    qsizetype termStart = -1;
    for (qsizetype i = 0; i < sql.size() && close < 0; ++i) {
        const QChar ch = sql.at(i);
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
            continue;
        }
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('`')) {
            quote = ch;
        } else if (ch == QLatin1Char('[')) {
            quote = QLatin1Char(']');
        } else if (ch == QLatin1Char('(')) {
            if (depth++ == 0) {
                open = i;
                termStart = i + 1;
            }
        } else if (ch == QLatin1Char(')')) {
            if (--depth == 0) {
                close = i;
                terms->append(sql.mid(termStart, i - termStart).trimmed());
            }
        } else if (ch == QLatin1Char(',') && depth == 1) {
            terms->append(sql.mid(termStart, i - termStart).trimmed());
            termStart = i + 1;
        }
    }
    if (open < 0 || close < 0)
        return false;
    static const QRegularExpression order(QStringLiteral("\\s+(ASC|DESC)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression collate(QStringLiteral("\\s+COLLATE\\s+\\S+$"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (QString& term : *terms) {
        term.remove(order);
        term.remove(collate);
        if (term.isEmpty())
            return false;
    }
    const QString rest = sql.mid(close + 1).trimmed();
    static const QRegularExpression where(QStringLiteral("^WHERE\\s+(.+)$"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    if (rest.isEmpty())
        return true;
    const QRegularExpressionMatch m = where.match(rest);
    if (!m.hasMatch())
        return false;
    *condition = m.captured(1).trimmed();
    return true;
}

// The collation of an index's value by its name; false for one this judge does not know.
bool collationNamed(const QString& name, Collation* c) {
    const QString upper = name.toUpper();
    if (upper == QLatin1String("NOCASE"))
        *c = Collation::NoCase;
    else if (upper == QLatin1String("RTRIM"))
        *c = Collation::RTrim;
    else if (upper == QLatin1String("BINARY"))
        *c = Collation::Binary;
    else
        return false;
    return true;
}

// What each table and index of the file is, read from its schema: why it cannot be judged, or
// empty.
QString planOf(sqlite3* handle, const QSet<QString>& passOver, QList<TablePlan>* tables,
               QList<IndexPlan>* indexes) {
    SqliteStatement list(handle, QStringLiteral("SELECT name, rootpage FROM sqlite_master WHERE "
                                                "type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                                                "ESCAPE '\\' ORDER BY name"));
    while (list.step()) {
        TablePlan t;
        t.name = list.text(0);
        if (passOver.contains(t.name.toLower()))
            continue;
        t.rootPage = sqlite3_column_int(list.get(), 1);
        SqliteStatement info(handle, QStringLiteral("SELECT name, type, hidden FROM "
                                                    "pragma_table_xinfo(?) ORDER BY cid"));
        sqlite3_bind_text(info.get(), 1, t.name.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        while (info.step()) {
            // A column the engine works out is not where its row's values are.
            if (sqlite3_column_int(info.get(), 2) != 0)
                return QStringLiteral("its table %1 has a column the engine works out").arg(t.name);
            t.columns << info.text(0);
            t.affinities << affinityOf(info.text(1));
        }
        SqliteStatement own(handle, QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE "
                                                   "origin = 'pk' AND name NOT IN (SELECT name "
                                                   "FROM sqlite_master WHERE type = 'index')"));
        sqlite3_bind_text(own.get(), 1, t.name.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        if (own.step()) {
            t.withoutRowid = true;
            SqliteStatement key(handle, QStringLiteral("SELECT cid, \"desc\", coll FROM "
                                                       "pragma_index_xinfo(?) WHERE \"key\" = 1 "
                                                       "ORDER BY seqno"));
            sqlite3_bind_text(key.get(), 1, own.text(0).toUtf8().constData(), -1, SQLITE_TRANSIENT);
            while (key.step()) {
                EntryValue v;
                v.column = sqlite3_column_int(key.get(), 0);
                v.descending = sqlite3_column_int(key.get(), 1) != 0;
                if (v.column < 0 || v.column >= t.columns.size() ||
                    !collationNamed(key.text(2), &v.collation))
                    return QStringLiteral("the key of its table %1 cannot be read").arg(t.name);
                t.key.append(v);
            }
            if (t.key.isEmpty())
                return QStringLiteral("the key of its table %1 cannot be read").arg(t.name);
        }
        tables->append(t);
    }
    SqliteStatement measured(handle, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE "
                                                    "type = 'table' AND name = 'sqlite_stat1'"));
    if (measured.step() && sqlite3_column_int(measured.get(), 0) > 0) {
        SqliteStatement stat(handle, QStringLiteral("SELECT tbl, MAX(CAST(stat AS INTEGER)) FROM "
                                                    "sqlite_stat1 GROUP BY tbl"));
        while (stat.step())
            for (TablePlan& t : *tables)
                if (t.name == stat.text(0))
                    t.rows = sqlite3_column_int64(stat.get(), 1);
    }
    for (TablePlan& t : *tables) {
        if (t.withoutRowid)
            continue;
        SqliteStatement ends(handle, QStringLiteral("SELECT MIN(rowid), MAX(rowid) FROM main.%1")
                                         .arg(delimitedIdentifier(t.name)));
        if (ends.step() && sqlite3_column_type(ends.get(), 0) == SQLITE_INTEGER) {
            t.numbered = true;
            t.lowest = sqlite3_column_int64(ends.get(), 0);
            t.highest = sqlite3_column_int64(ends.get(), 1);
        }
    }
    // Each index by the table the engine builds it on (the schema's own column naming a table
    // is not read by the engine), every one of them.
    SqliteStatement all(handle, QStringLiteral("SELECT m.name, t.name, m.rootpage, m.sql, "
                                               "l.\"unique\" FROM sqlite_master t JOIN "
                                               "pragma_index_list(t.name) l JOIN sqlite_master m "
                                               "ON m.type = 'index' AND m.name = l.name WHERE "
                                               "t.type = 'table' ORDER BY m.name"));
    qsizetype passedOver = 0;
    while (all.step()) {
        IndexPlan index;
        index.name = all.text(0);
        // Those of a table passed over with it, the engine's own for its keys among them.
        if (passOver.contains(index.name.toLower()) || passOver.contains(all.text(1).toLower())) {
            ++passedOver;
            continue;
        }
        index.table = all.text(1);
        index.rootPage = sqlite3_column_int(all.get(), 2);
        index.unique = sqlite3_column_int(all.get(), 4) != 0;
        const auto table = std::find_if(tables->begin(), tables->end(),
                                        [&](const TablePlan& t) { return t.name == index.table; });
        if (table == tables->end())
            return QStringLiteral("its index %1 is of no table of its own").arg(index.name);
        QStringList terms;
        if (sqlite3_column_type(all.get(), 3) != SQLITE_NULL &&
            !splitIndexDefinition(all.text(3), &terms, &index.condition))
            return QStringLiteral("the definition of its index %1 cannot be read").arg(index.name);
        SqliteStatement info(handle, QStringLiteral("SELECT cid, \"desc\", coll, \"key\" FROM "
                                                    "pragma_index_xinfo(?) ORDER BY seqno"));
        sqlite3_bind_text(info.get(), 1, index.name.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        int keys = 0;
        while (info.step()) {
            EntryValue v;
            v.column = sqlite3_column_int(info.get(), 0);
            v.descending = sqlite3_column_int(info.get(), 1) != 0;
            v.key = sqlite3_column_int(info.get(), 3) != 0;
            if (!collationNamed(info.text(2), &v.collation))
                return QStringLiteral("its index %1 orders by the collation %2")
                    .arg(index.name, info.text(2));
            if (v.key) {
                if (v.column == -2) {
                    if (keys >= terms.size())
                        return QStringLiteral("the definition of its index %1 cannot be read")
                            .arg(index.name);
                    v.expression = terms.at(keys);
                }
                ++keys;
            } else if (table->withoutRowid ? v.column < 0 : v.column != -1) {
                // An entry ends by its row's number, or, without one, by the row's key.
                return QStringLiteral("its index %1 ends otherwise than by its row's key")
                    .arg(index.name);
            }
            if (v.column >= table->columns.size())
                return QStringLiteral("its index %1 names no column of its table").arg(index.name);
            index.values.append(v);
        }
        if ((!terms.isEmpty() && keys != terms.size()) || index.values.isEmpty() ||
            (!table->withoutRowid && index.values.last().key) || !index.values.first().key)
            return QStringLiteral("the definition of its index %1 cannot be read").arg(index.name);
        index.tableAt = static_cast<int>(table - tables->begin());
        table->indexes.append(static_cast<int>(indexes->size()));
        indexes->append(index);
    }
    SqliteStatement counted(handle, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE "
                                                   "type = 'index'"));
    if (!counted.step() || sqlite3_column_int64(counted.get(), 0) != indexes->size() + passedOver)
        return QStringLiteral("it holds an index of no table of its own");
    return {};
}

// What each index's entries and its table's rows summed up to.
struct Sums {
    std::uint64_t count = 0;
    std::uint64_t sum = 0;
};

// The same, added to by the readers of a table's pieces side by side.
struct SharedSums {
    std::atomic<std::uint64_t> count{0};
    std::atomic<std::uint64_t> sum{0};
    void add(const Sums& s) {
        count.fetch_add(s.count, std::memory_order_relaxed);
        sum.fetch_add(s.sum, std::memory_order_relaxed);
    }
};

// What one reader reads at a time: a table, or the rows of a large one between two row numbers,
// or an index.
struct Work {
    int table = -1;
    int index = -1;
    bool piece = false;
    sqlite3_int64 from = 0;
    sqlite3_int64 to = 0;
    qint64 rows = 0;
};

// The rows a table's piece holds at most, as the statistics or its row numbers tell.
constexpr qint64 kRowsPerPiece = 200000;

class Judge {
public:
    Judge(const QString& path, QList<TablePlan> tables, QList<IndexPlan> indexes)
        : path_(path), tables_(std::move(tables)), indexes_(std::move(indexes)),
          fromTables_(static_cast<std::size_t>(indexes_.size())),
          fromIndexes_(static_cast<std::size_t>(indexes_.size())) {
        QRandomGenerator* random = QRandomGenerator::system();
        key_ = {random->generate64(), random->generate64()};
        absent_ = QStringLiteral("none-%1").arg(random->generate64(), 16, 16, QLatin1Char('0'));
        // A large table in pieces of its row numbers, and the largest work first, so that the
        // readers end at about the same time.
        for (qsizetype t = 0; t < tables_.size(); ++t) {
            const TablePlan& table = tables_.at(t);
            // From the lowest row number to the highest, whatever they are.
            const std::uint64_t width = static_cast<std::uint64_t>(table.highest) -
                                        static_cast<std::uint64_t>(table.lowest);
            const qint64 rows =
                table.rows > 0
                    ? table.rows
                    : static_cast<qint64>(std::min<std::uint64_t>(width, INT64_MAX - 1)) + 1;
            const std::uint64_t pieces =
                table.numbered
                    ? static_cast<std::uint64_t>(std::clamp<qint64>(rows / kRowsPerPiece, 1, 8))
                    : 1;
            if (pieces == 1) {
                work_.push_back({static_cast<int>(t), -1, false, 0, 0, rows});
                continue;
            }
            const std::uint64_t step = width / pieces + 1;
            for (std::uint64_t i = 0; i < pieces && i * step <= width; ++i) {
                const std::uint64_t first = i * step;
                const std::uint64_t last =
                    i + 1 == pieces ? width : std::min(width, first + step - 1);
                work_.push_back(
                    {static_cast<int>(t), -1, true,
                     static_cast<sqlite3_int64>(static_cast<std::uint64_t>(table.lowest) + first),
                     static_cast<sqlite3_int64>(static_cast<std::uint64_t>(table.lowest) + last),
                     rows / static_cast<qint64>(pieces)});
            }
        }
        for (qsizetype i = 0; i < indexes_.size(); ++i)
            work_.push_back(
                {-1, static_cast<int>(i), false, 0, 0, tables_.at(indexes_.at(i).tableAt).rows});
        std::stable_sort(work_.begin(), work_.end(),
                         [](const Work& a, const Work& b) { return a.rows > b.rows; });
    }

    QString run(int readers) {
        std::vector<std::future<QString>> running;
        for (int r = 0; r < std::max(readers, 1); ++r)
            running.push_back(std::async(std::launch::async, [this] { return read(); }));
        QString why;
        for (std::future<QString>& one : running) {
            const QString found = one.get();
            if (why.isEmpty())
                why = found;
        }
        if (!why.isEmpty())
            return why;
        for (qsizetype i = 0; i < indexes_.size(); ++i) {
            const SharedSums& t = fromTables_.at(static_cast<std::size_t>(i));
            const Sums& x = fromIndexes_.at(static_cast<std::size_t>(i));
            if (t.count.load() != x.count || t.sum.load() != x.sum)
                return QStringLiteral("its index %1 does not agree with the rows of its table %2")
                    .arg(indexes_.at(i).name, indexes_.at(i).table);
        }
        return {};
    }

private:
    QString read() {
        const ReadOnlySqlite file(path_);
        if (!file.handle())
            return file.error();
        // The tables made over the file's b-trees on this connection.
        QSet<QString> made;
        try {
            for (;;) {
                if (stop_.load())
                    return {};
                const std::size_t next = next_.fetch_add(1);
                if (next >= work_.size())
                    return {};
                const Work& work = work_.at(next);
                const QString why = work.table >= 0 ? readTable(file.handle(), work, made)
                                                    : readIndex(file.handle(), work.index, made);
                if (!why.isEmpty()) {
                    stop_.store(true);
                    return why;
                }
            }
        } catch (const DbError& e) {
            stop_.store(true);
            return QStringLiteral("it cannot be read (%1)").arg(e.message());
        }
    }

    // Every row of the table, its values judged by their columns' types, and the entry each
    // index of the table ought to hold for it added to that index's sums.
    QString readTable(sqlite3* handle, const Work& work, QSet<QString>& made) {
        const TablePlan& table = tables_.at(work.table);
        QStringList select{table.withoutRowid ? QStringLiteral("NULL") : QStringLiteral("rowid")};
        for (const QString& c : table.columns)
            select << delimitedIdentifier(c);
        struct Placed {
            int index;
            QList<int> at; // of the select list, each value of the entry
            int condition = -1;
        };
        QList<Placed> placed;
        for (const int i : table.indexes) {
            const IndexPlan& index = indexes_.at(i);
            Placed p{i, {}};
            for (const EntryValue& v : index.values) {
                if (v.column >= 0) {
                    p.at << v.column + 1;
                } else if (v.column == -1) {
                    p.at << 0;
                } else {
                    p.at << static_cast<int>(select.size());
                    select << QStringLiteral("(%1)").arg(v.expression);
                }
            }
            if (!index.condition.isEmpty()) {
                p.condition = static_cast<int>(select.size());
                select << QStringLiteral("CASE WHEN (%1) THEN 1 ELSE 0 END").arg(index.condition);
            }
            placed << p;
        }
        SqliteStatement rows(handle, QStringLiteral("SELECT %1 FROM main.%2 NOT INDEXED%3")
                                         .arg(select.join(QStringLiteral(", ")),
                                              delimitedIdentifier(table.name), piece(work)));
        sqlite3_stmt* st = rows.get();
        bindPiece(st, work);
        std::vector<Sums> sums(static_cast<std::size_t>(placed.size()));
        EntryHash entry(key_);
        const int columns = static_cast<int>(table.columns.size());
        // Of a table without row numbers, its rows come in the order of its key's b-tree.
        std::vector<HeldValue> before(static_cast<std::size_t>(table.key.size()));
        bool first = true;
        while (rows.step()) {
            if (stop_.load())
                return {};
            if (table.withoutRowid) {
                int against = 0;
                for (qsizetype k = 0; k < table.key.size() && against == 0 && !first; ++k) {
                    const EntryValue& v = table.key.at(k);
                    const int o = order(before.at(static_cast<std::size_t>(k)),
                                        sqlite3_column_value(st, v.column + 1), v.collation);
                    against = v.descending ? -o : o;
                }
                if (!first && against >= 0)
                    return QStringLiteral("its table %1 does not hold its rows in the order of "
                                          "its key, or holds a key twice")
                        .arg(table.name);
                first = false;
                for (qsizetype k = 0; k < table.key.size(); ++k)
                    before.at(static_cast<std::size_t>(k))
                        .hold(sqlite3_column_value(st, table.key.at(k).column + 1));
            }
            for (int c = 0; c < columns; ++c)
                if (!keptAsStored(table.affinities.at(c), sqlite3_column_value(st, c + 1)))
                    return QStringLiteral("its table %1 holds a value its column %2 would not "
                                          "keep so")
                        .arg(table.name, table.columns.at(c));
            for (qsizetype p = 0; p < placed.size(); ++p) {
                const Placed& one = placed.at(p);
                if (one.condition >= 0 && sqlite3_column_int(st, one.condition) == 0)
                    continue;
                entry.clear();
                for (const int at : one.at)
                    entry.add(sqlite3_column_value(st, at));
                Sums& s = sums.at(static_cast<std::size_t>(p));
                ++s.count;
                s.sum += entry.hash();
            }
        }
        for (qsizetype p = 0; p < placed.size(); ++p)
            fromTables_.at(static_cast<std::size_t>(placed.at(p).index))
                .add(sums.at(static_cast<std::size_t>(p)));
        return readBeyond(handle, work, made);
    }

    // The condition of a table's piece, its row numbers bound by bindPiece.
    static QString piece(const Work& work) {
        return work.piece ? QStringLiteral(" WHERE rowid BETWEEN ?1 AND ?2") : QString();
    }
    static void bindPiece(sqlite3_stmt* st, const Work& work) {
        if (!work.piece)
            return;
        sqlite3_bind_int64(st, 1, work.from);
        sqlite3_bind_int64(st, 2, work.to);
    }

    // Every entry of the index in the order of its b-tree: each after the one before by the
    // index's own order, a unique index's key never twice (a key with an empty value aside), all
    // added to its sums.
    QString readIndex(sqlite3* handle, qsizetype which, QSet<QString>& made) {
        const IndexPlan& index = indexes_.at(which);
        const QString name = QStringLiteral("medivane_entries_%1").arg(which);
        QStringList columns;
        for (qsizetype i = 0; i < index.values.size(); ++i)
            columns << QStringLiteral("v%1").arg(i);
        const QString list = columns.join(QStringLiteral(", "));
        if (!overPages(handle, made, name, index.rootPage,
                       QStringLiteral("CREATE TABLE %1 (%2, beyond DEFAULT '%3', PRIMARY KEY "
                                      "(%2)) WITHOUT ROWID")
                           .arg(name, list, absent_)))
            return QStringLiteral("the entries of its index %1 cannot be read (%2)")
                .arg(index.name, QString::fromUtf8(sqlite3_errmsg(handle)));
        SqliteStatement entries(handle,
                                QStringLiteral("SELECT %1, beyond FROM %2").arg(list, name));
        sqlite3_stmt* st = entries.get();
        const int width = static_cast<int>(index.values.size());
        const QByteArray absent = absent_.toUtf8();
        std::vector<HeldValue> before(static_cast<std::size_t>(width));
        bool first = true;
        Sums sums;
        EntryHash entry(key_);
        const QString outOfOrder =
            QStringLiteral("its index %1 does not hold its entries in order").arg(index.name);
        while (entries.step()) {
            if (stop_.load())
                return {};
            // An entry ends where the index's values do: the engine takes its last value for the
            // row it names.
            if (sqlite3_column_type(st, width) != SQLITE_TEXT ||
                sqlite3_column_bytes(st, width) != absent.size() ||
                std::memcmp(sqlite3_column_text(st, width), absent.constData(),
                            static_cast<std::size_t>(absent.size())) != 0)
                return QStringLiteral("its index %1 holds more in an entry than its values")
                    .arg(index.name);
            if (!first) {
                int against = 0;
                bool keyEqual = true;
                bool keyEmpty = false;
                for (int c = 0; c < width && against == 0; ++c) {
                    const EntryValue& v = index.values.at(c);
                    sqlite3_value* value = sqlite3_column_value(st, c);
                    const int o = order(before.at(static_cast<std::size_t>(c)), value, v.collation);
                    against = v.descending ? -o : o;
                    if (v.key) {
                        keyEmpty = keyEmpty || sqlite3_value_type(value) == SQLITE_NULL;
                        keyEqual = keyEqual && o == 0;
                    }
                }
                if (against >= 0)
                    return outOfOrder;
                if (index.unique && keyEqual && !keyEmpty)
                    return QStringLiteral("its unique index %1 holds a key twice").arg(index.name);
            }
            first = false;
            entry.clear();
            for (int c = 0; c < width; ++c) {
                sqlite3_value* value = sqlite3_column_value(st, c);
                before.at(static_cast<std::size_t>(c)).hold(value);
                entry.add(value);
            }
            ++sums.count;
            sums.sum += entry.hash();
        }
        fromIndexes_.at(static_cast<std::size_t>(which)) = sums;
        return {};
    }

    // A table `name` of this connection alone made by `create` over the b-tree at `rootPage` of
    // the file, which it reads as its rows (written into no schema), unless `made` (those made on
    // the connection) holds it already; false when it cannot be made.
    static bool overPages(sqlite3* handle, QSet<QString>& made, const QString& name, int rootPage,
                          const QString& create) {
        if (made.contains(name))
            return true;
        made.insert(name);
        // The schema read first, so that the table made next stands beside it.
        sqlite3_exec(handle, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
        sqlite3_test_control(SQLITE_TESTCTRL_IMPOSTER, handle, "main", 1, rootPage);
        const int rc = sqlite3_exec(handle, create.toUtf8().constData(), nullptr, nullptr, nullptr);
        sqlite3_test_control(SQLITE_TESTCTRL_IMPOSTER, handle, "main", 0, 0);
        return rc == SQLITE_OK;
    }

    // Whether a row of the table's b-tree holds a value past its columns, which a column added
    // later would show; read as the rows of a table of as many columns and one more, whose value
    // where a row ends is a text the file cannot foresee.
    QString readBeyond(sqlite3* handle, const Work& work, QSet<QString>& made) {
        const TablePlan& table = tables_.at(work.table);
        const QString name = QStringLiteral("medivane_rows_%1").arg(table.rootPage);
        QStringList columns;
        for (qsizetype i = 0; i < table.columns.size(); ++i)
            columns << QStringLiteral("c%1").arg(i);
        QString create = QStringLiteral("CREATE TABLE %1 (%2, beyond DEFAULT '%3'")
                             .arg(name, columns.join(QStringLiteral(", ")), absent_);
        if (table.withoutRowid) {
            // The key's values come first in a row of its b-tree.
            create += QStringLiteral(", PRIMARY KEY (%1)) WITHOUT ROWID")
                          .arg(columns.mid(0, table.key.size()).join(QStringLiteral(", ")));
        } else {
            create += QLatin1Char(')');
        }
        if (!overPages(handle, made, name, table.rootPage, create))
            return QStringLiteral("the rows of its table %1 cannot be read (%2)")
                .arg(table.name, QString::fromUtf8(sqlite3_errmsg(handle)));
        SqliteStatement beyond(
            handle,
            QStringLiteral("SELECT COUNT(*) FROM %1%2 %3 beyond IS "
                           "NOT '%4'")
                .arg(name, piece(work),
                     work.piece ? QStringLiteral("AND") : QStringLiteral("WHERE"), absent_));
        bindPiece(beyond.get(), work);
        if (!beyond.step() || sqlite3_column_int64(beyond.get(), 0) != 0)
            return QStringLiteral("its table %1 holds more in a row than its columns")
                .arg(table.name);
        return {};
    }

    const QString path_;
    const QList<TablePlan> tables_;
    const QList<IndexPlan> indexes_;
    HashKey key_{};
    QString absent_;
    std::vector<Work> work_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> stop_{false};
    std::vector<SharedSums> fromTables_;
    std::vector<Sums> fromIndexes_;
};

} // namespace

QString sqliteIndexDisagreement(const QString& path, int readers, const QSet<QString>& passOver) {
    QList<TablePlan> tables;
    QList<IndexPlan> indexes;
    {
        const ReadOnlySqlite file(path);
        if (!file.handle())
            return file.error();
        try {
            if (const QString why = planOf(file.handle(), passOver, &tables, &indexes);
                !why.isEmpty())
                return why;
        } catch (const DbError& e) {
            return QStringLiteral("it cannot be read (%1)").arg(e.message());
        }
    }
    return Judge(path, std::move(tables), std::move(indexes)).run(readers);
}

} // namespace db
