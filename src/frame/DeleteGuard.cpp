/*
 * Answers whether rows of other tables still name a record that is to be deleted, and turns a yes
 * into a text, a message box, a refusal value or an exception. The checks come down to NamedIn,
 * run either for one table and column the caller gives or for each pair TableRelationships lists
 * for the key. They run on the connection handed in, so they can be repeated inside a transaction;
 * CheckReferences takes the current connection and shows the box itself.
 */
#include "frame/DeleteGuard.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/SchemaLoader.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MessageBox.h"

QString ReferencesMessage(db::Connection& c, const QString& tableName, const QString& keyColumn,
                          qint64 keyValue) {
    // Both sides are compared in upper case, so the caller's spelling of the table and the key
    // need not match the stored one. The order by ID fixes the order of the message's lines.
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
        // The line break is added with the text, so a rule whose ErrorMessage is blank still makes
        // the message non-empty. The callers test nothing but isEmpty() to decide whether to
        // refuse.
        if (frame::NamedIn(c, table, column, keyValue))
            message += QStringLiteral("\r\n") + rules.text(QStringLiteral("ErrorMessage"));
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

namespace frame {

QString deleteRefusalTitle() {
    return QStringLiteral("Delete Confirmation");
}

bool NamedIn(db::Connection& c, const QString& table, const QString& column, qint64 key) {
    // One row is enough to refuse: the count stops there.
    return c.scalar(QStringLiteral("SELECT COUNT(*) AS Counter FROM (SELECT 1 AS Named FROM %1 "
                                   "WHERE %2 = ? LIMIT 1) n")
                        .arg(table, column),
                    {key}, 0)
               .toInt() > 0;
}

DeleteGuardResult UsedInRefusal(db::Connection& c, const QString& table, const QString& column,
                                qint64 key, const QString& message) {
    if (!NamedIn(c, table, column, key))
        return std::nullopt;
    return DeleteRefusal{message, deleteRefusalTitle()};
}

DeleteGuardResult ReferencesRefusal(db::Connection& c, const QString& tableName,
                                    const QString& keyColumn, qint64 keyValue) {
    const QString message = ReferencesMessage(c, tableName, keyColumn, keyValue);
    if (message.isEmpty())
        return std::nullopt;
    // Title and notice keep their defaults: the program's title and the critical icon.
    return DeleteRefusal{message};
}

void throwRefusal(const DeleteRefusal& refusal) {
    throw db::SaveRefused(refusal.message, refusal.title, refusal.notice);
}

} // namespace frame
