/*
 * Appends SQL conditions that each start with AND, so they need a condition before them; values
 * are bound to ? markers, while column names go straight into the text.
 */
#include "platform/db/Statement.h"

#include <QStringList>

namespace db {

Statement& Statement::addWholeDays(const QString& column, const QDate& from, const QDate& to) {
    if (!from.isValid())
        return *this;
    // Without a valid end, the range is one day. The exclusive bound keeps times on the last day:
    // 3 to 5 May becomes >= 3 May and < 6 May.
    const QDate last = to.isValid() ? to : from;
    return add(QStringLiteral(" AND (%1 >= ? AND %1 < ?)").arg(column), {from, last.addDays(1)});
}

namespace {

QString placeholders(qsizetype count) {
    return QStringList(count, QStringLiteral("?")).join(QStringLiteral(", "));
}

} // namespace

Statement& Statement::addIn(const QString& column, const QVariantList& values) {
    // Belonging to an empty set is false for every row, so this matches nothing instead of
    // dropping the filter.
    if (values.isEmpty())
        return add(QStringLiteral(" AND 1 = 0"));
    return add(QStringLiteral(" AND %1 IN (%2)").arg(column, placeholders(values.size())), values);
}

Statement& Statement::addNotIn(const QString& column, const QVariantList& values) {
    if (values.isEmpty())
        return *this;
    return add(QStringLiteral(" AND %1 NOT IN (%2)").arg(column, placeholders(values.size())),
               values);
}

Statement& Statement::addNotInOrNull(const QString& column, const QVariantList& values) {
    if (values.isEmpty())
        return *this;
    // NULL NOT IN (1, 2) is unknown, not true, so rows with NULL need their own test to be kept.
    return add(QStringLiteral(" AND (%1 IS NULL OR %1 NOT IN (%2))")
                   .arg(column, placeholders(values.size())),
               values);
}

} // namespace db
