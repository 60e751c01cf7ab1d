/*
 * Reads a query's whole result into one shared block of cells and serves typed values from it
 * through a movable cursor, with a lighter reader over the live query beside it. load() or
 * fromRows() fills the block, the move functions and find() set the position, and the typed
 * getters go through value(), which checks field and position before touching a cell. Copies share
 * the block but not the position, and load() swaps in a new block rather than changing the old
 * one.
 */
#include "platform/db/RecordSet.h"

#include "platform/db/Connection.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace db {

namespace {

// Equality as find() needs it, where cell and sought value may differ in type. Null equals only
// null, so it matches neither 0 nor an empty text.
bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    const int ta = a.metaType().id();
    const int tb = b.metaType().id();
    const bool aText = ta == QMetaType::QString;
    const bool bText = tb == QMetaType::QString;
    if (aText && bText)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    // The sought value's type decides: a cell holding the text "2024-03-05 14:30:00" matches the
    // date 2024-03-05, its time being dropped.
    if (b.metaType().id() == QMetaType::QDate)
        return toDate(a) == b.toDate();
    bool okA = false;
    bool okB = false;
    const double na = a.toDouble(&okA);
    const double nb = b.toDouble(&okB);
    // A cell holding the text "10" matches the number 10, and the tolerance lets 0.1 + 0.2 match
    // 0.3. Two texts were settled above, so "1" and "1.0" differ.
    if (okA && okB)
        return qAbs(na - nb) < 1e-9;
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
}

} // namespace

QDate toDate(const QVariant& v) {
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    // The first ten characters are the date part of an ISO date-time; text that does not parse
    // gives an invalid date.
    return QDate::fromString(s.left(10), Qt::ISODate);
}

QDateTime toDateTime(const QVariant& v) {
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    QString s = v.toString().trimmed();
    // Puts the ISO separator where a stored text has a space, so "2024-03-05 14:30:00" is parsed
    // as "2024-03-05T14:30:00".
    if (s.size() > 10 && s.at(10) == QLatin1Char(' '))
        s[10] = QLatin1Char('T');
    QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid() && s.size() == 10)
        dt = QDateTime(QDate::fromString(s, Qt::ISODate), QTime(0, 0));
    return dt;
}

void RecordSet::load(Connection& connection, const QString& sql, const QVariantList& params) {
    connection_ = &connection;
    sql_ = sql;
    params_ = params;
    // Filled apart and assigned to rows_ at the end, so clones keep the block they hold and an
    // exception while reading leaves the previous rows in place.
    auto rows = std::make_shared<Rows>();
    Connection::Run r = connection.run(sql, params);
    QSqlQuery& q = r.query();
    const QSqlRecord rec = q.record();
    rows->columns = rec.count();
    for (int i = 0; i < rec.count(); ++i) {
        rows->names << rec.fieldName(i);
        const QString key = rec.fieldName(i).toLower();
        // When a join yields the same name twice, the first column keeps it; the later one can
        // still be read by position.
        if (!rows->index.contains(key))
            rows->index.insert(key, i);
    }
    while (q.next()) {
        for (int i = 0; i < rows->columns; ++i)
            rows->cells.push_back(q.value(i));
        ++rows->count;
    }
    connection.rowsEnded(r, sql);
    rows->cells.squeeze();
    rows_ = std::move(rows);
    position_ = 0;
}

RecordSet RecordSet::fromRows(const QStringList& names, QVector<QVariant> cells) {
    auto rows = std::make_shared<Rows>();
    rows->names = names;
    rows->columns = static_cast<int>(names.size());
    for (int i = 0; i < rows->columns; ++i) {
        const QString key = names.at(i).toLower();
        if (!rows->index.contains(key))
            rows->index.insert(key, i);
    }
    // Whole rows alone count: 7 cells under 3 names make 2 rows, the last cell staying out of
    // reach. Without names the count is 0, which avoids dividing by zero.
    rows->count = rows->columns > 0 ? static_cast<int>(cells.size()) / rows->columns : 0;
    rows->cells = std::move(cells);
    RecordSet rs;
    rs.rows_ = std::move(rows);
    return rs;
}

QString RecordSet::fieldName(int index) const {
    if (!rows_ || index < 0 || index >= rows_->names.size())
        return {};
    return rows_->names.at(index);
}

int RecordSet::fieldIndex(const QString& name) const {
    if (!rows_)
        return -1;
    return rows_->index.value(name.toLower(), -1);
}

void RecordSet::moveFirst() {
    position_ = 0;
}

void RecordSet::moveLast() {
    position_ = recordCount() - 1;
}

// Stops one past the last row, so repeated calls at EOF change nothing and one movePrevious()
// returns to the last row.
void RecordSet::moveNext() {
    if (position_ < recordCount())
        ++position_;
}

void RecordSet::movePrevious() {
    if (position_ >= 0)
        --position_;
}

bool RecordSet::moveTo(int index) {
    if (index < 0 || index >= recordCount())
        return false;
    position_ = index;
    return true;
}

bool RecordSet::find(const QString& field, const QVariant& value, bool fromStart) {
    const int col = fieldIndex(field);
    if (col < 0)
        throw DbError(QStringLiteral("The record set has no field %1.").arg(field), sql_);
    // The current row is searched too, so finding the next match takes a moveNext() first. At BOF
    // the position is -1 and the search begins at row 0.
    int start = fromStart ? 0 : qMax(position_, 0);
    for (int i = start; i < recordCount(); ++i) {
        if (sameValue(rows_->at(i, col), value)) {
            position_ = i;
            return true;
        }
    }
    position_ = recordCount();
    return false;
}

// Gives the row's number; Rows::at turns it into a cell offset. Once it returns, rows_ is known to
// be set, as without rows bof() is true.
int RecordSet::currentRow() const {
    if (bof() || eof())
        throw DbError(QStringLiteral("Either BOF or EOF is true: there is no current record."),
                      sql_);
    return position_;
}

QVariant RecordSet::value(int index) const {
    const int row = currentRow();
    if (index < 0 || index >= rows_->columns)
        throw DbError(QStringLiteral("The record set has no field number %1.").arg(index), sql_);
    return rows_->at(row, index);
}

QVariant RecordSet::value(const QString& field) const {
    const int col = fieldIndex(field);
    // Checked ahead of the cursor, so a wrong name is reported as such even at EOF.
    if (col < 0)
        throw DbError(QStringLiteral("The record set has no field %1.").arg(field), sql_);
    return rows_->at(currentRow(), col);
}

namespace {

QString textOf(const QVariant& v) {
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    return v.toString();
}

qint64 integerOf(const QVariant& v) {
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (ok)
        return n;
    // Reached by text such as "2.5", which is no whole number and rounds to 3; null or unreadable
    // text ends as 0.
    return qRound64(v.toDouble());
}

} // namespace

QString RecordSet::text(const QString& field) const {
    return textOf(value(field));
}

double RecordSet::number(const QString& field) const {
    return value(field).toDouble();
}

qint64 RecordSet::integer(const QString& field) const {
    return integerOf(value(field));
}

QDate RecordSet::date(const QString& field) const {
    return toDate(value(field));
}

QDateTime RecordSet::dateTime(const QString& field) const {
    return toDateTime(value(field));
}

RecordSet RecordSet::clone() const {
    // Connection, statement and parameters are copied as well, so the clone can requery without
    // disturbing the rows of the original.
    RecordSet copy(*this);
    copy.position_ = 0;
    return copy;
}

void RecordSet::requery() {
    if (!connection_)
        throw DbError(QStringLiteral("The record set was never opened."), sql_);
    // The connection is held by plain pointer and not owned, so it must still exist here.
    load(*connection_, sql_, params_);
}

// Names are indexed once, while values are fetched from the query at each call; the query must
// therefore outlive this object.
Row::Row(QSqlQuery& query) : q_(&query) {
    const QSqlRecord rec = query.record();
    for (int i = 0; i < rec.count(); ++i) {
        names_ << rec.fieldName(i);
        const QString key = rec.fieldName(i).toLower();
        if (!index_.contains(key))
            index_.insert(key, i);
    }
}

QVariant Row::value(int index) const {
    if (index < 0 || index >= fieldCount())
        throw DbError(QStringLiteral("The row has no field number %1.").arg(index),
                      q_->lastQuery());
    return q_->value(index);
}

QVariant Row::value(const QString& field) const {
    const int col = fieldIndex(field);
    if (col < 0)
        throw DbError(QStringLiteral("The row has no field %1.").arg(field), q_->lastQuery());
    return q_->value(col);
}

QString Row::text(const QString& field) const {
    return textOf(value(field));
}

qint64 Row::integer(const QString& field) const {
    return integerOf(value(field));
}

} // namespace db
