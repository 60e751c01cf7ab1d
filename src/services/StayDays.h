#pragma once

#include <QDateTime>
#include <QString>

namespace services {

// The package a stay with which counts as exactly one day, however long it lasts.
inline constexpr qint64 kOneDayPackage = 3;

// The days a stay is charged for, from its admission to `now`: the whole clock hours between
// the two moments, each cut to its hour (10:59 to 11:01 is one hour), as half and whole days:
// 1 to 6 hours half a day, 7 to 24 one day, beyond that the whole days plus half a day for a
// rest of 1 to 6 hours and a day for 7 to 23. No hours, or an admission still to come, is 0;
// the one-day package is always 1. The stay windows and the grid bill count days so.
double StayDayCount(const QDateTime& admitted, const QDateTime& now, qint64 packageId);

// The remark of a charge by the day: "2.5 Days Charges @ 300/-Day.", the figures as plain numbers.
QString DayChargesRemark(double days, double rate);

} // namespace services
