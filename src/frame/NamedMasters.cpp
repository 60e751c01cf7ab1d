#include "frame/NamedMasters.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Statement.h"
#include "platform/ui/DataCombo.h"

#include <QMap>
#include <QSet>

#include <algorithm>

namespace frame {

std::optional<MasterOf> masterOf(const QWidget* widget) {
    const auto* combo = qobject_cast<const ui::DataCombo*>(widget);
    const LookupField* lookup = combo ? LookupField::of(combo) : nullptr;
    if (!lookup || lookup->source().entry == Lookup::None)
        return std::nullopt;
    const Lookup entry = lookup->source().entry;
    // A session is closed, never deleted, and a save reads its own under the session's lock.
    if (entry == Lookup::Sessions || entry == Lookup::CurrentSessions)
        return std::nullopt;
    const LookupTable t = lookupTable(entry);
    if (t.table.isEmpty() || t.table.startsWith(QLatin1String("vw_"), Qt::CaseInsensitive))
        return std::nullopt;
    return MasterOf{t, lookupNoun(entry)};
}

QString masterGoneMessage(const QString& noun, const QString& title) {
    return QStringLiteral("The %1 %2 was deleted at another workstation. Choose another %1.")
        .arg(noun, title.trimmed());
}

MasterGone::MasterGone(const NamedMaster& master)
    : db::SaveRefused(masterGoneMessage(master.noun, master.title), QString(), true),
      field_(master.field) {}

void HoldNamedMasters(db::Connection& c, const QList<NamedMaster>& masters) {
    // One statement per table, in the tables' order, so that two saves always take them alike.
    QMap<QString, QList<NamedMaster>> byTable;
    for (const NamedMaster& m : masters)
        byTable[m.table.toLower()] << m;
    const bool server = c.inTransaction() && c.engine() == db::Engine::PostgreSQL;
    for (auto it = byTable.cbegin(); it != byTable.cend(); ++it) {
        const QList<NamedMaster>& named = it.value();
        const QString& column = named.first().keyColumn;
        QList<qint64> keys;
        for (const NamedMaster& m : named)
            keys << m.key;
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        QVariantList values;
        for (const qint64 key : keys)
            values << key;
        // Names of the program's own tables and columns, never typed text; the keys bound.
        db::Statement s(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 1").arg(column, it.key()));
        s.addIn(column, values);
        s.add(QStringLiteral(" ORDER BY %1").arg(column));
        if (server)
            s.add(QStringLiteral(" FOR SHARE"));
        // The rows' locks go with the save's next statement, in its round trip; a row found gone
        // refuses the save there, before anything after it counts.
        c.queryLater(s, [named, column](const db::RecordSet& found) {
            QSet<qint64> stored;
            db::RecordSet rows = found;
            for (rows.moveFirst(); !rows.eof(); rows.moveNext())
                stored.insert(rows.integer(column));
            for (const NamedMaster& m : named)
                if (!stored.contains(m.key))
                    throw MasterGone(m);
        });
    }
}

} // namespace frame
