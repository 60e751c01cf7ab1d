#include "frame/NamedMasters.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"

#include <QMap>
#include <QSet>

namespace frame {

QString masterGoneMessage(const QString& noun, const QString& title) {
    return QStringLiteral("The %1 %2 was deleted at another workstation. Choose another %1.")
        .arg(noun, title.trimmed());
}

MasterGone::MasterGone(const NamedMaster& master)
    : db::SaveRefused(masterGoneMessage(master.noun, master.title), QString(), true),
      field_(master.field) {}

void HoldNamedMasters(db::Connection& c, const QList<NamedMaster>& masters) {
    // One statement per table, in the tables' order, so that two saves always take them alike.
    QMap<QString, QList<qint64>> keys;
    QMap<QString, QString> keyColumns;
    for (const NamedMaster& m : masters) {
        const QString table = m.table.toLower();
        keys[table] << m.key;
        keyColumns.insert(table, m.keyColumn);
    }
    QMap<QString, QSet<qint64>> stored;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        const QString& column = keyColumns.value(it.key());
        db::RecordSet rows = db::holdStoredRows(c, it.key(), column, it.value());
        QSet<qint64>& found = stored[it.key()];
        for (rows.moveFirst(); !rows.eof(); rows.moveNext())
            found.insert(rows.integer(column));
    }
    for (const NamedMaster& m : masters)
        if (!stored.value(m.table.toLower()).contains(m.key))
            throw MasterGone(m);
}

} // namespace frame
