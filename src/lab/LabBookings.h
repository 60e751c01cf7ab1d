#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

namespace db {
class Connection;
}

// What the two lab windows share of a booking: one number series per accounting session (both
// windows number from it, under one lock, `DocumentForm`'s of the bookings table) and the times a
// new booking proposes.

// The bookings' table, which holds the number series.
inline const QString kLabBookingTable = QStringLiteral("data_PatientTestsInfo");

// The highest booking number of the session + 1; with no session (not above 0) the highest of the
// whole table + 1; 1 when there is none.
qint64 GetNextBookingNo(db::Connection& c, qint64 sessionId);

// The sample time a new booking proposes: `now` plus 0.0035 of a day (5 minutes 2.4 seconds),
// to the whole second.
QDateTime ProposedSampleDate(const QDateTime& now);
// The report time a new booking proposes: `now` plus 0.0453 of a day (65 minutes 13.92 seconds),
// to the whole second.
QDateTime ProposedReportDate(const QDateTime& now);
