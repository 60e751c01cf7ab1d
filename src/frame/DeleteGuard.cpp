#include "frame/DeleteGuard.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/SchemaLoader.h"
#include "platform/ui/MessageBox.h"

QString ReferencesMessage(db::Connection& c, const QString& tableName, const QString& keyColumn,
                          qint64 keyValue) {
    db::RecordSet rules =
        c.query(QStringLiteral("SELECT * FROM TableRelationships WHERE UPPER(TableName) = ? AND "
                               "UPPER(PrimaryKey) = ? ORDER BY ID"),
                {tableName.toUpper(), keyColumn.toUpper()});
    QString message;
    for (rules.moveFirst(); !rules.eof(); rules.moveNext()) {
        const QString table = rules.text(QStringLiteral("ForeignTableName")).trimmed();
        const QString column = rules.text(QStringLiteral("ForeignKey")).trimmed();
        // The names come from the database's own rows, but they become SQL text: only plain
        // identifiers of an existing table and column may.
        if (!db::isPlainIdentifier(table) || !db::isPlainIdentifier(column))
            throw db::DbError(QStringLiteral("TableRelationships names an invalid table or column "
                                             "(%1.%2).")
                                  .arg(table, column),
                              QString());
        const int count = c.scalar(QStringLiteral("SELECT COUNT(*) AS Counter FROM %1 WHERE %2 = ?")
                                       .arg(table, column),
                                   {keyValue}, 0)
                              .toInt();
        if (count > 0) {
            message += QStringLiteral("\r\n") + rules.text(QStringLiteral("ErrorMessage"));
        }
    }
    return message;
}

bool CheckReferences(const QString& tableName, const QString& keyColumn, qint64 keyValue) {
    const QString message = ReferencesMessage(db::current(), tableName, keyColumn, keyValue);
    if (message.isEmpty())
        return false;
    ui::msgCritical(message);
    return true;
}
