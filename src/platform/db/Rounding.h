#pragma once

namespace db {

// Rounds to `decimals` places with halves going to the even digit, reading the value as the
// decimal number it was typed as (2.345 -> 2.34, 2.355 -> 2.36, 12.5 -> 12, 13.5 -> 14), so the
// binary representation of a double does not decide which way a half goes.
double roundHalfEven(double value, int decimals);

// Amounts: 2 decimals, halves to the even digit.
inline double roundAmount(double value) { return roundHalfEven(value, 2); }
// Whole units, halves to the even digit.
inline double roundWhole(double value) { return roundHalfEven(value, 0); }

} // namespace db
