// The stay-day count as a table of hours, the clock hour cut, the one-day package and a stay
// still to come.
#include "QtPrinters.h"

#include "services/StayDays.h"

#include <gtest/gtest.h>

namespace {

TEST(StayDays, HoursBecomeHalfAndWholeDays) {
    const QDateTime admitted(QDate(2026, 3, 1), QTime(10, 0));
    const std::pair<int, double> table[] = {{0, 0},    {5, 0.5},  {6, 0.5}, {7, 1},  {24, 1},
                                            {25, 1.5}, {30, 1.5}, {31, 2},  {48, 2}, {49, 2.5}};
    for (const auto& [hours, days] : table)
        EXPECT_DOUBLE_EQ(services::StayDayCount(admitted, admitted.addSecs(hours * 3600), 0), days)
            << hours;
    // Both moments are cut to their hour.
    EXPECT_DOUBLE_EQ(services::StayDayCount(QDateTime(QDate(2026, 3, 1), QTime(10, 59)),
                                            QDateTime(QDate(2026, 3, 1), QTime(11, 1)), 0),
                     0.5);
    EXPECT_DOUBLE_EQ(
        services::StayDayCount(admitted, admitted.addSecs(100 * 3600), services::kOneDayPackage),
        1);
    EXPECT_DOUBLE_EQ(services::StayDayCount(admitted.addSecs(5 * 3600), admitted, 0), 0);
    EXPECT_DOUBLE_EQ(services::StayDayCount(QDateTime(), admitted, 0), 0);
}

} // namespace
