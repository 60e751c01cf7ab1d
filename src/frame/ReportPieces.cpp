#include "frame/ReportPieces.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"

#include <algorithm>

namespace frame {

QVariantList FirstKeysByTitle(db::Connection& connection, db::Statement byTitle, qsizetype count,
                              const std::function<db::Statement(const QVariant& title)>& ties,
                              const std::optional<db::Statement>& alongside,
                              db::RecordSet* alongsideRows) {
    // One key more than the piece holds: none more, and the first piece would be the report.
    byTitle.add(QStringLiteral(" LIMIT ?"), {count + 1});
    QList<db::Statement> reads = {byTitle};
    if (alongside)
        reads << *alongside;
    QList<db::RecordSet> read = connection.queryEach(reads);
    if (alongside && alongsideRows)
        *alongsideRows = read.at(1);
    QVariantList keys;
    QVariant lastTitle;
    bool more = false;
    for (db::RecordSet rs = read.first(); !rs.eof(); rs.moveNext()) {
        if (keys.size() == count) {
            more = true;
            break;
        }
        keys << rs.value(0);
        lastTitle = rs.value(1);
    }
    if (!more || lastTitle.isNull())
        return {};
    const db::Statement same = ties(lastTitle);
    for (db::RecordSet rs = connection.query(same.sql, same.params); !rs.eof(); rs.moveNext())
        if (!keys.contains(rs.value(0)))
            keys << rs.value(0);
    return keys;
}

QVector<std::pair<QDate, QDate>> PeriodInDoublingDays(const QDate& from, const QDate& to) {
    if (!from.isValid() || !to.isValid() || to <= from)
        return {};
    QVector<std::pair<QDate, QDate>> pieces;
    qint64 days = 1;
    for (QDate start = from; start <= to; days *= 2) {
        const QDate end = std::min(to, start.addDays(days - 1));
        pieces.push_back({start, end});
        start = end.addDays(1);
    }
    return pieces;
}

QDate PeriodEnd(const QDate& from, const QDate& to) {
    return from.isValid() && to.isValid() && to < from ? from : to;
}

QString AddressNote(const QString& note) {
    const QString shown = note.trimmed();
    // An empty text, never a null one: bound as a parameter a null string is NULL, and the
    // address joined to it would print as nothing.
    return shown.isEmpty() ? QStringLiteral("") : QStringLiteral(" # [") + shown + QLatin1Char(']');
}

} // namespace frame
