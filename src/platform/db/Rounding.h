#pragma once

#include <QString>
#include <QtGlobal>

#include <cmath>
#include <optional>

namespace db {

// Rounds to `decimals` places with halves going to the even digit, reading the value as the
// decimal number it was typed as (2.345 -> 2.34, 2.355 -> 2.36, 12.5 -> 12, 13.5 -> 14), so the
// binary representation of a double does not decide which way a half goes: fifteen significant
// digits while they reach past the place rounded at (the binary noise of a sum hidden), else the
// shortest decimal that reads back as the double, all its digits (922337203685477.4 stays itself
// to 4 places). The decimal number is rounded digit by digit.
double roundHalfEven(double value, int decimals);

// A value rounded as roundHalfEven rounds it, as the whole number of units of its last place kept
// (`units` / 10^decimals, negative for a negative value, never a negative zero). Worked out in
// whole numbers, without a text of the value, for every value whose fifteen significant digits
// reach past the place rounded at and which is not smaller than 1e-8; empty otherwise (a value
// of fifteen digits and more before the place, a very small one, one not finite), where
// roundHalfEven reads the value as text.
struct RoundedDecimal {
    qint64 units = 0;
    int decimals = 0;
};
std::optional<RoundedDecimal> roundedDecimal(double value, int decimals);
// roundHalfEven through the text of the value alone, for every value: what roundedDecimal gives
// where it reaches.
double roundHalfEvenAsText(double value, int decimals);

// Amounts: 2 decimals, halves to the even digit.
inline double roundAmount(double value) {
    return roundHalfEven(value, 2);
}
// Whole units, halves to the even digit.
inline double roundWhole(double value) {
    return roundHalfEven(value, 0);
}

// The largest amount the system stores, either way: what the ledger's totals hold in whole
// ten-thousandths (the largest 64-bit whole number, 922,337,203,685,477.5807) as far as an
// amount, a double, carries it to the ten-thousandth: 922,337,203,685,477.5 (the next double,
// ...477.625, lies beyond). One limit for every amount column of every document and voucher on
// both engines: the windows refuse a larger amount, and so does every write (AmountTooLarge).
inline constexpr double kLargestAmount = 922337203685477.5;
// Whether an amount, taken to the 4 decimals it is stored with, is a finite number within
// kLargestAmount either way.
bool isStorableAmount(double value);
// Whether a typed amount other than 0 rounds to 0 at the `decimals` places it is stored with
// (0.00004 at 4): a window refuses it in words rather than store 0 for it.
inline bool roundsAway(double typed, int decimals) {
    return typed != 0 && roundHalfEven(typed, decimals) == 0;
}
// The refusal of such an amount, naming the box (or what holds it) and the places kept.
QString RoundsAwayText(const QString& what, double typed, int decimals);
// Whether two figures are the same at the 4 decimals the database stores them with: what a save
// compares between what a window showed and what is stored now.
inline bool sameStoredFigure(double a, double b) {
    return std::fabs(a - b) < 0.00005;
}
// The refusal of an amount beyond kLargestAmount, naming the box (by its caption, its colon,
// asterisk and mnemonic left out) or the value refused: "The Amount is too large to be stored."
QString AmountTooLarge(const QString& what);

} // namespace db
