/*
 * Works out a booking's next number from the highest one stored, and its proposed times as
 * fractions of a day. The number is read, not reserved, so callers must hold their common lock
 * from here until the insert.
 */
#include "lab/LabBookings.h"

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

namespace {

constexpr qint64 kMsecsPerDay = 86400000;

// Cuts the milliseconds off without rounding, so 10:06:13.920 becomes 10:06:13.
QDateTime toTheSecond(const QDateTime& t) {
    const QTime time = t.time();
    return QDateTime(t.date(), QTime(time.hour(), time.minute(), time.second()));
}

} // namespace

qint64 GetNextBookingNo(db::Connection& c, qint64 sessionId) {
    db::Statement s(QStringLiteral("SELECT MAX(PatientTestVNo) FROM ") + kLabBookingTable);
    if (sessionId > 0)
        s.add(QStringLiteral(" WHERE SessionID = ?"), {sessionId});
    const QVariant max = c.scalar(s.sql, s.params);
    // MAX over no rows is null, not 0, and starts the series at 1.
    return max.isNull() ? 1 : max.toLongLong() + 1;
}

QDateTime ProposedSampleDate(const QDateTime& now) {
    return toTheSecond(now.addMSecs(qRound64(0.0035 * kMsecsPerDay)));
}

QDateTime ProposedReportDate(const QDateTime& now) {
    return toTheSecond(now.addMSecs(qRound64(0.0453 * kMsecsPerDay)));
}
