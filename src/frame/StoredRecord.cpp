/*
 * Turns field values into comparable text and uses it to tell whether rows read earlier still
 * match the database. storedText is the base: sameStoredRow compares two current rows with it
 * column by column, while storedRows joins it into one line per row, which sameKeptRows then looks
 * up. takeStoredRow locks, compares and throws on a difference, so its caller must call it before
 * writing.
 */
#include "frame/StoredRecord.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QSet>

namespace frame {

QString storedText(const QVariant& value) {
    // The control character keeps NULL apart from an empty string, whose text is empty.
    if (!value.isValid() || value.isNull())
        return QStringLiteral("\x01");
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Seventeen digits tell any two different doubles apart; with the default six, 1234567.1
        // and 1234567.2 would both read 1.23457e+06.
        return QString::number(value.toDouble(), 'g', 17);
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::ISODateWithMs);
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray().toHex());
    default:
        return value.toString();
    }
}

bool sameStoredRow(const db::RecordSet& shown, const db::RecordSet& stored) {
    if (shown.isEmpty() || stored.isEmpty())
        return shown.isEmpty() == stored.isEmpty();
    for (int i = 0; i < stored.fieldCount(); ++i) {
        const QString name = stored.fieldName(i);
        if (shown.hasField(name) && storedText(shown.value(name)) != storedText(stored.value(i)))
            return false;
    }
    return true;
}

QStringList storedRows(db::RecordSet rows, const QStringList& columns) {
    QStringList out;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        QStringList values;
        for (const QString& column : columns)
            values << storedText(rows.value(column));
        // The separator keeps column borders visible: "ab", "c" and "a", "bc" give different
        // lines.
        out << values.join(QChar(0x1f));
    }
    out.sort();
    return out;
}

bool sameKeptRows(const QStringList& shown, const QStringList& stored) {
    const QSet<QString> storedNow(stored.cbegin(), stored.cend());
    for (const QString& row : shown)
        if (!storedNow.contains(row))
            return false;
    return true;
}

db::RecordSet takeStoredRow(db::Connection& c, const QString& table, const QString& keyColumn,
                            qint64 key, const db::RecordSet& shown, bool deleting) {
    db::RecordSet stored = db::lockStoredRow(c, table, keyColumn, key);
    if (stored.isEmpty())
        throw db::RecordGone();
    if (!sameStoredRow(shown, stored))
        throw db::RecordChanged(deleting);
    return stored;
}

} // namespace frame
