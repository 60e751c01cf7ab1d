#include "frame/Navigation.h"

#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"

#include <QScopeGuard>

#include <optional>

namespace {

// What one navigation statement opens: the record `key` names among the rows of the base
// statement, with the counters beside it. `found` says whether the record asked for exists (`key`
// falls back to its nearest neighbour when it does not); `asked` is the key a move that names one
// asks for (none for a step or the newest); `position`, where the move knows it without counting,
// is "WHEN <condition> THEN <position>" over the row `n` of the counts (NavKey, NavCount,
// NavLowest, NavHighest, NavKept, NavFound, NavGone). Each expression takes its own values; `key`
// and `found` may read the row `a` of the ends (NavLowest, NavHighest).
struct Target {
    db::Statement found;
    db::Statement key;
    std::optional<qint64> asked;
    db::Statement position;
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

// The counters come from the key's index, never from the rows of the base read whole. While the
// base stays the one they were counted over, a statement counts only what changed since the last
// one (the rows added above its highest key, the record shown gone) and places the record it opens
// from the one shown before or from the nearer end, whichever the keys say is nearer, in seeks and
// short ranges of the index. A change it cannot account for so (the lowest or the highest row gone
// but for the record shown, a record asked for by its key gone), or a base counted for the first
// time or again (forgetCounts), counts the rows of the base, in the same statement.
void open(NavigationState& s, const Target& t, bool quiet = false) {
    const QString k = key(s);
    const NavigationState::Counted& was = s.counted;
    const bool kept = was.valid && was.base == s.base && was.counters == s.counters();
    const qint64 n = kept ? s.recordCount : 0;
    const qint64 p = kept ? s.position : 0;
    const qint64 c = kept ? s.currentKey : 0;
    const qint64 low = kept ? s.lowestKey : 0;
    const qint64 high = kept ? s.highestKey : 0;

    // The ends, seeks from the ends counted before; which of the lowest, the highest and the
    // record shown are still there, as bits 1, 2 and 4.
    db::Statement q(QStringLiteral("WITH NavAnchor AS MATERIALIZED (SELECT "));
    q.add(ofBase(s, QStringLiteral("MIN(%1)").arg(k), k + QStringLiteral(" >= ?"), {low}))
        .add(QStringLiteral(" AS NavLowest, COALESCE("))
        .add(ofBase(s, QStringLiteral("MAX(%1)").arg(k), k + QStringLiteral(" >= ?"), {high}))
        .add(QStringLiteral(", "))
        .add(ofBase(s, QStringLiteral("MAX(%1)").arg(k)))
        .add(QStringLiteral(") AS NavHighest, COALESCE("))
        .add(ofBase(s,
                    db::Statement(QStringLiteral("SUM(CASE WHEN %1 = ? THEN 1 ELSE 0 END + CASE "
                                                 "WHEN %1 = ? THEN 2 ELSE 0 END + CASE WHEN %1 = ? "
                                                 "THEN 4 ELSE 0 END)")
                                      .arg(k),
                                  {low, high, c}),
                    k + QStringLiteral(" IN (?, ?, ?)"), {low, high, c}))
        .add(QStringLiteral(", 0) AS NavThere), "));
    q.add(QStringLiteral("NavTarget AS MATERIALIZED (SELECT a.*, "))
        .add(t.key)
        .add(QStringLiteral(" AS NavKey, "))
        .add(t.found)
        .add(QStringLiteral(" AS NavFound FROM NavAnchor a), "));
    // Whether the counts kept still hold; the record shown gone; the count.
    const QString same = QStringLiteral("CAST(? AS BIGINT) = CAST(? AS BIGINT)");
    db::Statement holds(QStringLiteral("(? = 1 AND (a.NavThere % 2 = 1 OR %1) AND "
                                       "((a.NavThere / 2) % 2 = 1 OR %1)")
                            .arg(same),
                        {kept ? 1 : 0, low, c, high, c});
    if (t.asked)
        holds.add(QStringLiteral(" AND (a.NavFound = 1 OR %1)").arg(same), {*t.asked, c});
    holds.add(QStringLiteral(")"));
    const db::Statement gone(
        QStringLiteral("CASE WHEN CAST(? AS BIGINT) > 0 AND (a.NavThere / 4) % 2 = 0 THEN 1 ELSE "
                       "0 END"),
        {c});
    q.add(QStringLiteral("NavCounts AS MATERIALIZED (SELECT a.*, CASE WHEN "))
        .add(holds)
        .add(QStringLiteral(" THEN 1 ELSE 0 END AS NavKept, "))
        .add(gone)
        .add(QStringLiteral(" AS NavGone, CASE WHEN "))
        .add(holds)
        .add(QStringLiteral(" THEN CAST(? AS BIGINT) - "), {n})
        .add(gone)
        .add(QStringLiteral(" + "))
        .add(ofBase(s, QStringLiteral("COUNT(*)"), k + QStringLiteral(" > ?"), {high}))
        .add(QStringLiteral(" ELSE "))
        .add(ofBase(s, QStringLiteral("COUNT(*)")))
        .add(QStringLiteral(" END AS NavCount FROM NavTarget a) "));

    // The position: what the move knows, else counted from the record shown before (its own
    // position, less the record itself when it is gone, and the rows between) or from the nearer
    // end, whichever is nearer by the keys.
    if (s.lines)
        q.add(QStringLiteral(", NavRecord AS MATERIALIZED ("));
    q.add(QStringLiteral("SELECT r.*, "));
    for (const QString& shown : s.shown)
        q.add(shown + QStringLiteral(", "));
    q.add(QStringLiteral("n.NavCount, n.NavLowest, n.NavHighest, n.NavFound, CASE WHEN "
                         "n.NavKey IS NULL THEN 0 "))
        .add(t.position)
        .add(QStringLiteral(" WHEN n.NavKept = 1 AND CAST(? AS BIGINT) > 0 AND ABS(n.NavKey - ?) "
                            "<= n.NavKey - n.NavLowest AND ABS(n.NavKey - ?) <= n.NavHighest - "
                            "n.NavKey THEN CAST(? AS BIGINT) - n.NavGone + CASE WHEN n.NavKey < ? "
                            "THEN -1 ELSE 1 END * "),
             {c, c, c, p, c})
        .add(ofBase(s, QStringLiteral("COUNT(*)"),
                    QStringLiteral("%1 > CASE WHEN n.NavKey < ? THEN n.NavKey ELSE ? END AND %1 <= "
                                   "CASE WHEN n.NavKey < ? THEN ? ELSE n.NavKey END")
                        .arg(k),
                    {c, c, c, c}))
        .add(QStringLiteral(" WHEN n.NavKey - n.NavLowest <= n.NavHighest - n.NavKey THEN "))
        .add(ofBase(s, QStringLiteral("COUNT(*)"), k + QStringLiteral(" <= n.NavKey")))
        .add(QStringLiteral(" ELSE n.NavCount - "))
        .add(ofBase(s, QStringLiteral("COUNT(*)"), k + QStringLiteral(" > n.NavKey")))
        .add(QStringLiteral(" END AS NavPosition FROM NavCounts n LEFT JOIN (%1) r ON r.%2 = "
                            "n.NavKey")
                 .arg(s.base.sql, s.keyColumn),
             s.base.params);
    // The record's lines beside it, a row each (one row without any), after a column that tells
    // where they start.
    if (s.lines)
        q.add(QStringLiteral(") SELECT nr.*, 1 AS NavLinesFrom, l.* FROM NavRecord nr LEFT JOIN ("))
            .add(s.lines(QStringLiteral("(SELECT c.NavKey FROM NavCounts c)")))
            .add(QStringLiteral(") l ON 1 = 1 ORDER BY l.NavLine"));

    db::RecordSet rs = db::current().query(q);
    s.recordSet = db::RecordSet();
    s.lineRows = db::RecordSet();
    s.linesOf = 0;
    s.recordCount = s.lowestKey = s.highestKey = s.currentKey = s.position = 0;
    if (s.lines)
        splitLines(rs, s.lineRows);
    // What this move counted, for the next one.
    const auto counted = qScopeGuard([&s] { s.counted = {s.base, s.counters(), true}; });
    if (rs.isEmpty() || rs.integer(QStringLiteral("NavCount")) == 0)
        return;
    s.recordCount = rs.integer(QStringLiteral("NavCount"));
    s.lowestKey = rs.integer(QStringLiteral("NavLowest"));
    s.highestKey = rs.integer(QStringLiteral("NavHighest"));
    if (rs.isNull(s.keyColumn))
        return;
    if (rs.integer(QStringLiteral("NavFound")) == 0 && !quiet)
        ui::msgInformation(QStringLiteral("The Record No Longer Exists."));
    s.currentKey = rs.integer(s.keyColumn);
    s.position = rs.integer(QStringLiteral("NavPosition"));
    s.recordSet = rs;
    if (s.lines)
        s.linesOf = s.currentKey;
}

// The record with `key`, else the nearest lower one, else the nearest higher one. The lowest and
// the highest are placed without counting.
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
    return {found, nearest, wanted,
            db::Statement(QStringLiteral("WHEN n.NavKey = n.NavHighest THEN n.NavCount WHEN "
                                         "n.NavKey = n.NavLowest THEN 1"))};
}

// The nearest key beyond the current one (`op` "<" or ">", `pick` MAX or MIN): one place beyond
// it (its own place when it is gone, for the next one); when every such key has gone meanwhile,
// the record at that end again.
Target step(const NavigationState& s, const char* op, const char* pick, const char* end,
            bool forward) {
    const QString k = key(s);
    // A seek of the index from the current key, which says too whether there is one.
    const db::Statement neighbour =
        ofBase(s, QStringLiteral("%1(%2)").arg(QLatin1String(pick), k),
               k + QLatin1Char(' ') + QLatin1String(op) + QStringLiteral(" ?"), {s.currentKey});
    db::Statement next(QStringLiteral("COALESCE("));
    next.add(neighbour).add(QStringLiteral(", a.%1)").arg(QLatin1String(end)));
    db::Statement found(QStringLiteral("CASE WHEN "));
    found.add(neighbour).add(QStringLiteral(" IS NULL THEN 0 ELSE 1 END"));
    db::Statement position(
        QStringLiteral("WHEN n.NavKept = 1 AND n.NavFound = 1 AND CAST(? AS BIGINT) > 0 THEN "
                       "CAST(? AS BIGINT) %1")
            .arg(forward ? QStringLiteral("+ 1 - n.NavGone") : QStringLiteral("- 1")),
        {s.currentKey, s.position});
    return {found, next, std::nullopt, position};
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
        open(s, {db::Statement(QStringLiteral("1")), db::Statement(QStringLiteral("a.NavHighest")),
                 std::nullopt, db::Statement(QStringLiteral("WHEN 1 = 1 THEN n.NavCount"))});
        return;
    case Move::First:
        open(s, keyOrNearest(s, s.lowestKey));
        return;
    case Move::Last:
        open(s, keyOrNearest(s, s.highestKey));
        return;
    case Move::Next:
        if (!(s.currentKey < s.highestKey)) {
            ui::msgInformation(QStringLiteral("You are at the Last Record..."));
            return;
        }
        open(s, step(s, ">", "MIN", "NavHighest", true));
        return;
    case Move::Previous:
        if (!(s.currentKey > s.lowestKey)) {
            ui::msgInformation(QStringLiteral("You are at the First Record..."));
            return;
        }
        open(s, step(s, "<", "MAX", "NavLowest", false));
        return;
    }
}

void NavigateToKey(NavigationState& s, qint64 key, bool quiet) {
    open(s, keyOrNearest(s, key), quiet);
}

void NavigateToKeyOnly(NavigationState& s, qint64 key) {
    open(s, {db::Statement(QStringLiteral("1")),
             db::Statement(QStringLiteral("CAST(? AS BIGINT)"), {key}),
             std::nullopt,
             {}});
}

Move MoveAfterDelete(qint64 deletedKey, qint64 lowestKey, qint64 highestKey) {
    if (deletedKey > lowestKey)
        return Move::Previous;
    if (deletedKey >= highestKey)
        return Move::Newest;
    return Move::Next;
}
