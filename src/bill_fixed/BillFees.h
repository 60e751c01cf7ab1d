#pragma once

#include <QString>
#include <QVariant>

namespace bill_fixed {

// A charge of the stay by the day: the day count times the day rate, in whole units with halves
// going to the even number (2.5 days at 333 is 832). The other consultants' rate is taken as its
// nearest whole number first (`wholeRate`: 150.5 counts 150, 151.5 counts 152). A day count or a
// rate the stay does not hold (NULL) gives 0.
double DayRateCharge(const QVariant& days, const QVariant& rate, bool wholeRate = false);

} // namespace bill_fixed
