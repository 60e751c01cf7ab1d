#include "bill_fixed/BillFees.h"

#include "platform/db/Rounding.h"

namespace bill_fixed {

double DayRateCharge(const QVariant& days, const QVariant& rate, bool wholeRate) {
    if (!days.isValid() || days.isNull() || !rate.isValid() || rate.isNull())
        return 0;
    const double perDay = wholeRate ? db::roundWhole(rate.toDouble()) : rate.toDouble();
    return db::roundWhole(days.toDouble() * perDay);
}

QString BillAmountText(double value) {
    // -0 reads as "0"
    return QString::number(value == 0 ? 0.0 : value, 'g', 15);
}

} // namespace bill_fixed
