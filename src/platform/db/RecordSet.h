#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <memory>

namespace db {

class Connection;

// Where the rows of a forward-only read come from, one at a time.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int fieldCount() const = 0;
    virtual QString fieldName(int index) const = 0;
    // The current row's value.
    virtual QVariant value(int index) const = 0;
};

// The same read a row after another: next() moves to the first row, then on, false after the
// last.
class RowCursor : public RowSource {
public:
    virtual bool next() = 0;
};

// The current row of a forward-only read (Connection::forEach): fields by position or by name
// without regard to case, valid only while the read is at that row.
class Row {
public:
    explicit Row(const RowSource& source);
    int fieldCount() const { return static_cast<int>(names_.size()); }
    QString fieldName(int index) const { return names_.value(index); }
    // -1 when the row has no such field.
    int fieldIndex(const QString& name) const { return index_.value(name.toLower(), -1); }
    QVariant value(int index) const;
    QVariant value(const QString& field) const;
    QString text(const QString& field) const;
    double number(const QString& field) const { return value(field).toDouble(); }
    qint64 integer(const QString& field) const;

private:
    const RowSource* source_;
    QStringList names_;
    QHash<QString, int> index_;
};

// The rows of one query, fully read into memory: an exact row count, a cursor that moves
// first / next / previous / last with BOF and EOF, find, clones that share the rows but keep
// their own cursor, and re-query. Fields are found by name without regard to case (PostgreSQL
// folds unquoted aliases to lower case).
class RecordSet {
public:
    RecordSet() = default;
    // Rows computed rather than read: the fields named `names`, `cells` holding every cell row
    // after row. Such a record set has no statement, so it cannot re-query.
    static RecordSet fromRows(const QStringList& names, QVector<QVariant> cells);

    int recordCount() const { return rows_ ? rows_->count : 0; }
    bool isEmpty() const { return recordCount() == 0; }
    int fieldCount() const { return rows_ ? static_cast<int>(rows_->names.size()) : 0; }
    QString fieldName(int index) const;
    // -1 when the record set has no such field.
    int fieldIndex(const QString& name) const;
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    // BOF: before the first row; EOF: after the last. An empty set is both.
    bool bof() const { return position_ < 0 || recordCount() == 0; }
    bool eof() const { return position_ >= recordCount(); }
    int position() const { return position_; }
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // Moves to the row at `index` (0-based); false, and no move, when there is none.
    bool moveTo(int index);

    // Searches from the current row forward (wrapping to the start when `fromStart`) for the
    // first row whose field equals `value` (texts without regard to case); stays on it and
    // returns true, or moves to EOF and returns false.
    bool find(const QString& field, const QVariant& value, bool fromStart = false);

    // Values of the current row. A missing field or a cursor at BOF/EOF throws DbError.
    QVariant value(const QString& field) const;
    QVariant value(int index) const;
    bool isNull(const QString& field) const { return value(field).isNull(); }
    QString text(const QString& field) const;
    double number(const QString& field) const;
    qint64 integer(const QString& field) const;
    // A flag is set when it is 1; an empty value counts as 0.
    bool flag(const QString& field) const { return integer(field) == 1; }
    QDate date(const QString& field) const;
    QDateTime dateTime(const QString& field) const;

    // A second cursor over the same rows, at the first row.
    RecordSet clone() const;
    // Runs the query again on its connection and moves to the first row.
    void requery();

    // The original statement, for re-query and for error reports.
    const QString& sql() const { return sql_; }

private:
    friend class Connection;
    // Every cell of every row in one vector, row after row.
    struct Rows {
        QStringList names;
        QHash<QString, int> index; // lower-case name -> column
        QVector<QVariant> cells;
        int columns = 0;
        int count = 0;
        const QVariant& at(int row, int column) const { return cells.at(row * columns + column); }
    };
    void load(Connection& connection, const QString& sql, const QVariantList& params);
    // The rows of a statement's run (Connection::Run), read whole.
    void take(RowCursor& rows);
    // The current row's first cell; throws at BOF / EOF.
    int currentRow() const;

    std::shared_ptr<Rows> rows_;
    int position_ = 0;
    Connection* connection_ = nullptr;
    QString sql_;
    QVariantList params_;
};

// Reads a date or date-time that an engine gave back: PostgreSQL gives QDate/QDateTime,
// SQLite the ISO text it stored.
QDate toDate(const QVariant& v);
QDateTime toDateTime(const QVariant& v);

} // namespace db
