/*
 * Turns two moments into chargeable half and whole days and words the remark that shows them; the
 * one-day package is settled first, so it gives 1 even for invalid moments.
 */
#include "services/StayDays.h"

#include "platform/ui/FormHelpers.h"

namespace services {

namespace {

QDateTime toHour(const QDateTime& t) {
    return QDateTime(t.date(), QTime(t.time().hour(), 0));
}

} // namespace

double StayDayCount(const QDateTime& admitted, const QDateTime& now, qint64 packageId) {
    if (packageId == kOneDayPackage)
        return 1;
    if (!admitted.isValid() || !now.isValid())
        return 0;
    const qint64 hours = toHour(admitted).secsTo(toHour(now)) / 3600;
    if (hours < 1)
        return 0;
    if (hours <= 6)
        return 0.5;
    if (hours <= 24)
        return 1;
    // 30 hours leave a rest of 6 and give 1.5 days; 31 leave 7 and give 2.
    const qint64 rest = hours % 24;
    return static_cast<double>(hours / 24) + (rest == 0 ? 0.0 : rest <= 6 ? 0.5 : 1.0);
}

QString DayChargesRemark(double days, double rate) {
    return ui::plainNumber(days) + QStringLiteral(" Days Charges @ ") + ui::plainNumber(rate) +
           QStringLiteral("/-Day.");
}

} // namespace services
