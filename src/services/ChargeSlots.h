#pragma once

#include <QString>

#include <optional>

namespace services {

// Charge types 1 to 30 are the fixed slots of the bill and stay services windows: each window
// gives each of these ids its own meaning, so they are delivered with the database, never
// deleted, and every free service item has an id above them.
inline constexpr qint64 kFixedChargeSlots = 30;
inline bool IsFixedChargeSlot(qint64 chargesID) {
    return chargesID >= 1 && chargesID <= kFixedChargeSlots;
}

// A charge type's item filter as it is stored: whole numbers joined by commas, every blank and
// line break dropped (" 12 , 15 " is "12,15"), or the empty text. Anything else (a stray
// character, a fraction, a sign, an empty place between commas) has no stored form: nullopt.
std::optional<QString> CleanChargesIDString(const QString& typed);

} // namespace services
