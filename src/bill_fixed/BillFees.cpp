/*
 * Turns a stay's day count and day rate into a whole-number charge.
 */
#include "bill_fixed/BillFees.h"

#include "platform/db/Rounding.h"

namespace bill_fixed {

double DayRateCharge(const QVariant& days, const QVariant& rate, bool wholeRate) {
    if (!days.isValid() || days.isNull() || !rate.isValid() || rate.isNull())
        return 0;
    // The order matters: 3 days at 150.5 give 450 with the rate rounded first, but 452 (from
    // 451.5) without.
    const double perDay = wholeRate ? db::roundWhole(rate.toDouble()) : rate.toDouble();
    return db::roundWhole(days.toDouble() * perDay);
}

} // namespace bill_fixed
