#include "platform/db/Statement.h"

namespace db {

Statement& Statement::addWholeDays(const QString& column, const QDate& from, const QDate& to) {
    if (!from.isValid())
        return *this;
    const QDate last = to.isValid() ? to : from;
    return add(QStringLiteral(" AND (%1 >= ? AND %1 < ?)").arg(column), {from, last.addDays(1)});
}

} // namespace db
