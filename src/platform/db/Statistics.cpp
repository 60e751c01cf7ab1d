#include "platform/db/Statistics.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"

namespace db {

void analyseIfNeverAnalysed(Connection& c) {
    if (c.engine() != Engine::SQLite)
        return;
    try {
        // A file without tables of its own (one being made) has nothing to analyse yet.
        const db::RecordSet tables = c.query(QStringLiteral(
            "SELECT SUM(CASE WHEN name = 'sqlite_stat1' THEN 1 ELSE 0 END) AS Statistics, "
            "SUM(CASE WHEN name NOT LIKE 'sqlite%' THEN 1 ELSE 0 END) AS Own FROM sqlite_master "
            "WHERE type = 'table'"));
        if (tables.integer(QStringLiteral("Statistics")) == 0 &&
            tables.integer(QStringLiteral("Own")) > 0)
            c.execute(QStringLiteral("ANALYZE"));
    } catch (const DbError&) {
        // A file that cannot be written now keeps working without them.
    }
}

void optimiseBeforeClose(Connection& c) {
    if (c.engine() != Engine::SQLite || !c.isOpen() || c.inTransaction())
        return;
    try {
        c.execute(QStringLiteral("PRAGMA busy_timeout = 0"));
        c.execute(QStringLiteral("PRAGMA optimize"));
    } catch (const DbError&) {
        // Busy or read-only: the statistics stay as they are until the next close.
    }
}

} // namespace db
