#pragma once

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"

#include <QString>
#include <QStringList>

// The rooms a backup test keeps and compares: a delivered table of every schema version, since a
// backup holds the delivered schema and nothing else.
namespace testsupport {

inline void addRoom(db::Connection& c, const QString& title, double amount) {
    c.execute(QStringLiteral("INSERT INTO gen_RoomInfo (RoomTitle, DefaultRate) VALUES (?, ?)"),
              {title, amount});
}

// "title=rate" of every room, in the order they were added.
inline QStringList roomRows(db::Connection& c) {
    QStringList out;
    db::RecordSet rs =
        c.query(QStringLiteral("SELECT RoomTitle, DefaultRate FROM gen_RoomInfo ORDER BY RoomID"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out << QStringLiteral("%1=%2").arg(rs.text("RoomTitle")).arg(rs.number("DefaultRate"));
    return out;
}

} // namespace testsupport
