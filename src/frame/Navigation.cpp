#include "frame/Navigation.h"

#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"

namespace {

// What one navigation statement opens: the record `key` names among the rows of the base
// statement, with the counters beside it. `key` may read the row `a` of the ends (NavLowest,
// NavHighest, and NavThere: whether the record shown is still there); `found` says whether the
// record asked for exists (`key` falls back to a neighbour when it does not). A step (`step`)
// that finds no record beyond the one shown, which is still there, is at its end: it says so and
// changes nothing.
struct Target {
    db::Statement found;
    db::Statement key;
    // A step's words at its end; empty for any other move.
    QString atEnd{};
};

// "(SELECT <what> FROM (<base>) b [WHERE <condition>])" with the condition's values.
db::Statement ofBase(const NavigationState& s, const db::Statement& what,
                     const QString& condition = {}, const QVariantList& values = {}) {
    db::Statement q(QStringLiteral("(SELECT "));
    q.add(what).add(QStringLiteral(" FROM (%1) b").arg(s.base.sql), s.base.params);
    if (!condition.isEmpty())
        q.add(QStringLiteral(" WHERE ") + condition, values);
    return q.add(QStringLiteral(")"));
}

// The most rows a move that leaves its count to follow counts at once.
constexpr int kCountedAtOnce = 1000;

QString key(const NavigationState& s) {
    return QStringLiteral("b.") + s.keyColumn;
}

// The rows of a move that read the record's lines with it: the record (the columns before
// NavLinesFrom, of the first row) into `rows`, its lines (the columns after it, of every row that
// holds a line) into `lines`.
void splitLines(db::RecordSet& rows, db::RecordSet& lines) {
    const int from = rows.fieldIndex(QStringLiteral("NavLinesFrom"));
    if (from < 0)
        return;
    QStringList recordNames;
    QStringList lineNames;
    for (int i = 0; i < rows.fieldCount(); ++i)
        (i < from ? recordNames : lineNames) << rows.fieldName(i);
    lineNames.removeFirst(); // NavLinesFrom itself
    QVector<QVariant> record;
    QVector<QVariant> lineCells;
    const int order = rows.fieldIndex(QStringLiteral("NavLine"));
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        if (record.isEmpty())
            for (int i = 0; i < from; ++i)
                record << rows.value(i);
        if (order < 0 || rows.isNull(QStringLiteral("NavLine")))
            continue;
        for (int i = from + 1; i < rows.fieldCount(); ++i)
            lineCells << rows.value(i);
    }
    lines = db::RecordSet::fromRows(lineNames, std::move(lineCells));
    rows = record.isEmpty() ? db::RecordSet() : db::RecordSet::fromRows(recordNames, record);
}

// Opens the record of the move in one statement: the ends and the record shown read afresh (seeks
// of the key's index), and the counters counted over the rows of the base as they are now, in one
// pass (the rows, and those up to the record opened), so that every counter shown is true then,
// whatever other workstations added or deleted since the move before. A base of more rows than
// kCountedAtOnce is counted afterwards, beside the move (PendingCount), so that no move waits for
// a count of every row.
void open(NavigationState& s, const Target& t, bool quiet = false) {
    const QString k = key(s);
    db::Statement q(QStringLiteral("WITH NavAnchor AS MATERIALIZED (SELECT "));
    q.add(ofBase(s, QStringLiteral("MIN(%1)").arg(k)))
        .add(QStringLiteral(" AS NavLowest, "))
        .add(ofBase(s, QStringLiteral("MAX(%1)").arg(k)))
        .add(QStringLiteral(" AS NavHighest, "))
        .add(ofBase(s, QStringLiteral("COUNT(*)"), k + QStringLiteral(" = ?"), {s.currentKey}))
        .add(QStringLiteral(" AS NavThere), "));
    q.add(QStringLiteral("NavTarget AS MATERIALIZED (SELECT a.*, "))
        .add(t.key)
        .add(QStringLiteral(" AS NavKey, "))
        .add(t.found)
        .add(QStringLiteral(" AS NavFound FROM NavAnchor a), "));
    // Up to one row more than kCountedAtOnce are counted, which tells a few rows (counted whole)
    // from many.
    q.add(QStringLiteral("NavTally AS MATERIALIZED (SELECT COUNT(*) AS NavCount, COALESCE(SUM(CASE "
                         "WHEN b.%1 <= (SELECT t.NavKey FROM NavTarget t) THEN 1 ELSE 0 END), 0) "
                         "AS NavPosition FROM (SELECT a.%1 FROM (")
              .arg(s.keyColumn))
        .add(s.base)
        .add(QStringLiteral(") a LIMIT %1) b)").arg(kCountedAtOnce + 1));
    if (s.lines)
        q.add(QStringLiteral(", NavRecord AS MATERIALIZED ("));
    q.add(QStringLiteral(" SELECT r.*, "));
    for (const QString& shown : s.shown)
        q.add(shown + QStringLiteral(", "));
    q.add(QStringLiteral("t.NavLowest, t.NavHighest, t.NavThere, t.NavFound, c.NavCount, CASE WHEN "
                         "t.NavKey IS NULL THEN 0 ELSE c.NavPosition END AS NavPosition FROM "
                         "NavTarget t CROSS JOIN NavTally c LEFT JOIN (%1) r ON r.%2 = t.NavKey")
              .arg(s.base.sql, s.keyColumn),
          s.base.params);
    // The record's lines beside it, a row each (one row without any), after a column that tells
    // where they start.
    if (s.lines)
        q.add(QStringLiteral(") SELECT nr.*, 1 AS NavLinesFrom, l.* FROM NavRecord nr LEFT JOIN ("))
            .add(s.lines(QStringLiteral("(SELECT t.NavKey FROM NavTarget t)")))
            .add(QStringLiteral(") l ON 1 = 1 ORDER BY l.NavLine"));

    db::RecordSet rs = db::current().query(q);
    db::RecordSet lineRows;
    if (s.lines)
        splitLines(rs, lineRows);
    // A step at its end: nothing beyond the record shown, which is still there and stays, read
    // afresh with the counters.
    const bool atEnd = !t.atEnd.isEmpty() && !rs.isEmpty() &&
                       rs.integer(QStringLiteral("NavFound")) == 0 &&
                       rs.integer(QStringLiteral("NavThere")) > 0;
    if (atEnd)
        ui::msgInformation(t.atEnd);
    s.recordSet = db::RecordSet();
    s.lineRows = db::RecordSet();
    s.linesOf = 0;
    s.recordCount = s.lowestKey = s.highestKey = s.currentKey = s.position = 0;
    s.countPending = false;
    if (rs.isEmpty() || rs.isNull(QStringLiteral("NavLowest")))
        return;
    const bool counted = rs.integer(QStringLiteral("NavCount")) <= kCountedAtOnce;
    s.countPending = !counted;
    s.recordCount = counted ? rs.integer(QStringLiteral("NavCount")) : 0;
    s.lowestKey = rs.integer(QStringLiteral("NavLowest"));
    s.highestKey = rs.integer(QStringLiteral("NavHighest"));
    if (rs.isNull(s.keyColumn))
        return;
    if (rs.integer(QStringLiteral("NavFound")) == 0 && !quiet && !atEnd)
        ui::msgInformation(QStringLiteral("The Record No Longer Exists."));
    s.currentKey = rs.integer(s.keyColumn);
    s.position = counted ? rs.integer(QStringLiteral("NavPosition")) : 0;
    s.recordSet = rs;
    s.lineRows = lineRows;
    if (s.lines)
        s.linesOf = s.currentKey;
}

// The record with `key`, else the nearest lower one, else the nearest higher one.
Target keyOrNearest(const NavigationState& s, qint64 wanted) {
    const QString k = key(s);
    db::Statement nearest(QStringLiteral("COALESCE("));
    nearest.add(ofBase(s, QStringLiteral("MAX(%1)").arg(k), k + QStringLiteral(" <= ?"), {wanted}))
        .add(QStringLiteral(", "))
        .add(ofBase(s, QStringLiteral("MIN(%1)").arg(k), k + QStringLiteral(" > ?"), {wanted}))
        .add(QStringLiteral(")"));
    db::Statement found(QStringLiteral("CASE WHEN "));
    found.add(ofBase(s, QStringLiteral("MAX(%1)").arg(k), k + QStringLiteral(" = ?"), {wanted}))
        .add(QStringLiteral(" IS NULL THEN 0 ELSE 1 END"));
    return {found, nearest};
}

// The nearest key beyond the current one (`op` "<" or ">", `pick` MAX or MIN); when there is none
// the record at that end (`end`), and the move is a step at its end while the record shown is
// still there.
Target step(const NavigationState& s, const char* op, const char* pick, const char* end,
            const QString& atEnd) {
    const QString k = key(s);
    // A seek of the index from the current key, which says too whether there is one.
    const db::Statement neighbour =
        ofBase(s, QStringLiteral("%1(%2)").arg(QLatin1String(pick), k),
               k + QLatin1Char(' ') + QLatin1String(op) + QStringLiteral(" ?"), {s.currentKey});
    db::Statement next(QStringLiteral("COALESCE("));
    next.add(neighbour).add(QStringLiteral(", a.%1)").arg(QLatin1String(end)));
    db::Statement found(QStringLiteral("CASE WHEN "));
    found.add(neighbour).add(QStringLiteral(" IS NULL THEN 0 ELSE 1 END"));
    return {found, next, atEnd};
}

// The record at an end as it is now.
Target endRecord(const char* end) {
    return {db::Statement(QStringLiteral("1")),
            db::Statement(QStringLiteral("a.") + QLatin1String(end))};
}

} // namespace

bool GetWhereClause(const QString& statement, QString& whereText) {
    const QString upper = statement.toUpper();
    for (qsizetype i = upper.indexOf(QLatin1String(" WHERE ")); i >= 0;
         i = upper.indexOf(QLatin1String(" WHERE "), i + 1)) {
        const QStringView rest = QStringView(statement).mid(i);
        if (rest.count(QLatin1Char('(')) == rest.count(QLatin1Char(')'))) {
            whereText = statement.mid(i);
            return true;
        }
    }
    return false;
}

void NavigateRecords(NavigationState& s, Move move) {
    switch (move) {
    case Move::Newest:
    case Move::Last:
        open(s, endRecord("NavHighest"));
        return;
    case Move::First:
        open(s, endRecord("NavLowest"));
        return;
    case Move::Next:
        open(s, step(s, ">", "MIN", "NavHighest", QStringLiteral("You are at the Last Record...")));
        return;
    case Move::Previous:
        open(s, step(s, "<", "MAX", "NavLowest", QStringLiteral("You are at the First Record...")));
        return;
    }
}

void NavigateToKey(NavigationState& s, qint64 key, bool quiet) {
    open(s, keyOrNearest(s, key), quiet);
}

void NavigateToKeyOnly(NavigationState& s, qint64 key) {
    open(s, {db::Statement(QStringLiteral("1")),
             db::Statement(QStringLiteral("CAST(? AS BIGINT)"), {key})});
}

db::Statement PendingCount(const NavigationState& s) {
    db::Statement q(QStringLiteral("SELECT COUNT(*) AS NavCount, COALESCE(SUM(CASE WHEN %1 <= ? "
                                   "THEN 1 ELSE 0 END), 0) AS NavPosition FROM (")
                        .arg(key(s)),
                    {s.currentKey});
    return q.add(s.base).add(QStringLiteral(") b"));
}

bool TakeCount(NavigationState& s, const db::Statement& base, qint64 key, qint64 count,
               qint64 position) {
    if (!s.countPending || !(s.base == base) || s.currentKey != key)
        return false;
    s.countPending = false;
    s.recordCount = count;
    s.position = key == 0 ? 0 : position;
    return true;
}

Move MoveAfterDelete(qint64 deletedKey, qint64 lowestKey, qint64 highestKey) {
    if (deletedKey > lowestKey)
        return Move::Previous;
    if (deletedKey >= highestKey)
        return Move::Newest;
    return Move::Next;
}
