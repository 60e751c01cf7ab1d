#pragma once

#include <string_view>

namespace db {

// Numbers as text, always in the one form the servers, the program's files and its boxes write
// them: a point before the fraction, no grouping ("1500.75", "-1e+20", "NaN", "Infinity").
// Never read or written through the C library's locale, which the workstation's language sets
// (Qt makes it the system's at start): under de_DE.UTF-8 or tr_TR.UTF-8 strtod stops at the
// point and printf writes a comma.

// The double nearest to the number `text` holds whole ("12.5" is 12.5); a number too large for a
// double is an infinity of its sign, one too small 0; NaN and the infinities as PostgreSQL writes
// them. A text that is no number whole gives the number it begins with, or 0.
double numberFromText(std::string_view text);

} // namespace db
