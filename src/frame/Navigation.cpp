#include "frame/Navigation.h"

#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"

namespace {

// What one navigation statement opens: the record `key` names among the rows of the base
// statement (NavBase), with the counters beside it. `found` says whether the record asked for
// exists (`key` falls back to its nearest neighbour when it does not). Each expression takes its
// own values.
struct Target {
    QString found;
    QVariantList foundValues;
    QString key;
    QVariantList keyValues;
};

void open(NavigationState& s, const Target& t, bool quiet = false) {
    const QString K = s.keyColumn;
    db::Statement q(QStringLiteral("WITH NavBase AS (") + s.base.sql + QStringLiteral(") "),
                    s.base.params);
    q.add(QStringLiteral("SELECT r.*, a.NavCount, a.NavLowest, a.NavHighest, %1 AS NavFound, ")
              .arg(t.found),
          t.foundValues);
    q.add(QStringLiteral(
              "(SELECT COUNT(*) FROM NavBase p WHERE p.%1 <= r.%1) AS NavPosition "
              "FROM (SELECT COUNT(*) AS NavCount, MIN(%1) AS NavLowest, MAX(%1) AS NavHighest "
              "FROM NavBase) a LEFT JOIN NavBase r ON r.%1 = %2")
              .arg(K, t.key),
          t.keyValues);
    db::RecordSet rs = db::current().query(q);
    s.recordSet = db::RecordSet();
    s.recordCount = s.lowestKey = s.highestKey = s.currentKey = s.position = 0;
    if (rs.isEmpty() || rs.integer(QStringLiteral("NavCount")) == 0)
        return;
    s.recordCount = rs.integer(QStringLiteral("NavCount"));
    s.lowestKey = rs.integer(QStringLiteral("NavLowest"));
    s.highestKey = rs.integer(QStringLiteral("NavHighest"));
    if (rs.isNull(K))
        return;
    if (rs.integer(QStringLiteral("NavFound")) == 0 && !quiet)
        ui::msgInformation(QStringLiteral("The Record No Longer Exists."));
    s.currentKey = rs.integer(K);
    s.position = rs.integer(QStringLiteral("NavPosition"));
    s.recordSet = rs;
}

// The record with `key`, else the nearest lower one, else the nearest higher one.
Target keyOrNearest(const QString& K, qint64 key) {
    return {QStringLiteral("(SELECT COUNT(*) FROM NavBase f WHERE f.%1 = ?)").arg(K),
            {key},
            QStringLiteral("COALESCE((SELECT MAX(n.%1) FROM NavBase n WHERE n.%1 <= ?), "
                           "(SELECT MIN(n.%1) FROM NavBase n WHERE n.%1 > ?))")
                .arg(K),
            {key, key}};
}

// The nearest key beyond the current one (`op` "<" or ">", `pick` MAX or MIN); when every such
// key has gone meanwhile, the record at that end again.
Target step(const QString& K, const char* op, const char* pick, const char* end, qint64 current) {
    const QString o = QLatin1String(op);
    return {QStringLiteral("(SELECT COUNT(*) FROM NavBase f WHERE f.%1 %2 ?)").arg(K, o),
            {current},
            QStringLiteral("COALESCE((SELECT %3(n.%1) FROM NavBase n WHERE n.%1 %2 ?), a.%4)")
                .arg(K, o, QLatin1String(pick), QLatin1String(end)),
            {current}};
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
    const QString& K = s.keyColumn;
    switch (move) {
    case Move::Newest:
        open(s, {QStringLiteral("1"), {}, QStringLiteral("a.NavHighest"), {}});
        return;
    case Move::First:
        open(s, keyOrNearest(K, s.lowestKey));
        return;
    case Move::Last:
        open(s, keyOrNearest(K, s.highestKey));
        return;
    case Move::Next:
        if (!(s.currentKey < s.highestKey)) {
            ui::msgInformation(QStringLiteral("You are at the Last Record..."));
            return;
        }
        open(s, step(K, ">", "MIN", "NavHighest", s.currentKey));
        return;
    case Move::Previous:
        if (!(s.currentKey > s.lowestKey)) {
            ui::msgInformation(QStringLiteral("You are at the First Record..."));
            return;
        }
        open(s, step(K, "<", "MAX", "NavLowest", s.currentKey));
        return;
    }
}

void NavigateToKey(NavigationState& s, qint64 key, bool quiet) {
    open(s, keyOrNearest(s.keyColumn, key), quiet);
}

void NavigateToKeyOnly(NavigationState& s, qint64 key) {
    open(s, {QStringLiteral("1"), {}, QStringLiteral("?"), {key}});
}

Move MoveAfterDelete(qint64 deletedKey, qint64 lowestKey, qint64 highestKey) {
    if (deletedKey > lowestKey)
        return Move::Previous;
    if (deletedKey >= highestKey)
        return Move::Newest;
    return Move::Next;
}
