#include "platform/db/Statement.h"

#include <QStringList>

namespace db {

Statement& Statement::addWholeDays(const QString& column, const QDate& from, const QDate& to) {
    if (!from.isValid())
        return *this;
    const QDate last = to.isValid() ? to : from;
    return add(QStringLiteral(" AND (%1 >= ? AND %1 < ?)").arg(column), {from, last.addDays(1)});
}

Statement& Statement::addIn(const QString& column, const QVariantList& values) {
    if (values.isEmpty())
        return add(QStringLiteral(" AND 1 = 0"));
    QStringList marks;
    for (qsizetype i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    return add(QStringLiteral(" AND %1 IN (%2)").arg(column, marks.join(QStringLiteral(", "))),
               values);
}

} // namespace db
