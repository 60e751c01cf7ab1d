#pragma once

#include <array>

namespace db {

// The program's own names of the twelve months, January first, whatever a locale's data holds:
// every date shown, printed, stored as text or written by a statement names its month so
// ("15-Sep-2026").
inline constexpr std::array<const char*, 12> kMonthNames{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
inline constexpr std::array<const char*, 12> kShortMonthNames{
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

} // namespace db
