#include "platform/db/Rounding.h"

#include "platform/db/NumberText.h"

#include <QLocale>

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace db {

namespace {

__extension__ typedef unsigned __int128 Wide;

// 10^0 to 10^22: every power a double holds exactly.
constexpr auto kPowersOf10 = [] {
    std::array<Wide, 23> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

Wide power10(int n) {
    return kPowersOf10[static_cast<size_t>(n)];
}

// `x` / 2^shift, the half going to the even whole number.
Wide shiftedToNearest(Wide x, int shift) {
    const Wide whole = x >> shift;
    const Wide rest = x - (whole << shift);
    const Wide half = Wide(1) << (shift - 1);
    return rest > half || (rest == half && (whole & 1) != 0) ? whole + 1 : whole;
}

} // namespace

std::optional<RoundedDecimal> roundedDecimal(double value, int decimals) {
    if (!std::isfinite(value))
        return std::nullopt;
    if (decimals < 0)
        decimals = 0;
    if (value == 0.0)
        return RoundedDecimal{0, decimals};
    // The value is m * 2^-shift exactly (m of 53 bits). Its fifteen significant digits are the
    // whole number `digits` nearest to value * 10^(14 - exponent), 10^14 <= digits < 10^15, as
    // "%.14e" writes them; the decimal text roundHalfEven reads is those digits (no shorter text
    // reads back as the same double, as no two numbers of fifteen digits share a double).
    const double magnitude = std::fabs(value);
    int binary = 0;
    const double fraction = std::frexp(magnitude, &binary);
    const auto m = static_cast<quint64>(std::ldexp(fraction, 53));
    const int shift = 53 - binary;
    if (shift <= 0 || shift > 100)
        return std::nullopt; // 2^52 and beyond, or far below 1e-8
    int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    Wide digits = 0;
    for (int tries = 0;; ++tries) {
        const int scale = 14 - exponent;
        if (scale < 1 || scale > 22 || tries > 3)
            return std::nullopt;
        digits = shiftedToNearest(Wide(m) * power10(scale), shift);
        if (digits >= power10(15))
            ++exponent;
        else if (digits < power10(14))
            --exponent;
        else
            break;
    }
    // Fifteen digits reaching past the place rounded at: the digits beyond it decide, a half
    // going to the even digit.
    if (exponent > 13 - decimals)
        return std::nullopt;
    const auto fifteen = static_cast<quint64>(digits);
    const auto unit = static_cast<quint64>(power10(14 - exponent - decimals));
    quint64 kept = fifteen / unit;
    const quint64 rest = fifteen - kept * unit;
    if (rest > unit / 2 || (rest == unit / 2 && (kept & 1) != 0))
        ++kept;
    const auto units = static_cast<qint64>(kept);
    return RoundedDecimal{value < 0 && units != 0 ? -units : units, decimals};
}

double roundHalfEven(double value, int decimals) {
    if (const std::optional<RoundedDecimal> r = roundedDecimal(value, decimals)) {
        // A whole number below 2^53 over a power of ten both doubles hold exactly: the division
        // gives the double nearest to the decimal, as reading its text does.
        if (r->units == 0)
            return 0.0;
        return static_cast<double>(r->units) / static_cast<double>(power10(r->decimals));
    }
    return roundHalfEvenAsText(value, decimals);
}

double roundHalfEvenAsText(double value, int decimals) {
    if (!std::isfinite(value))
        return value;
    if (decimals < 0)
        decimals = 0;
    // The number as typed. While fifteen significant digits reach past the place rounded at, they
    // are it: they hide the binary noise of sums (0.105 + 0.1 is 0.205, a half). Beyond that, as
    // for a large amount to its fourth decimal, they would cut digits that count: the number is
    // then the shortest decimal text that reads back as the double, every digit of it.
    double decimal = value;
    char text[400];
    // Written and read in the C locale's form (std::to_chars, std::from_chars), whatever the
    // workstation's: its digits are the number's, the point is a point.
    const std::to_chars_result scientific =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14);
    const std::string_view written14(text, static_cast<std::size_t>(scientific.ptr - text));
    const std::string_view exponentText = written14.substr(written14.find('e') + 1);
    int exponent = 0;
    std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);
    if (exponent <= 13 - decimals) {
        const std::to_chars_result general =
            std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
        decimal =
            numberFromText(std::string_view(text, static_cast<std::size_t>(general.ptr - text)));
    }
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, decimal, std::chars_format::fixed);
    const std::string typed(text, written.ptr);
    const bool negative = !typed.empty() && typed.front() == '-';
    const std::string unsignedText = negative ? typed.substr(1) : typed;
    const std::size_t point = unsignedText.find('.');
    if (point == std::string::npos ||
        unsignedText.size() - point - 1 <= static_cast<std::size_t>(decimals))
        return decimal == 0.0 ? 0.0 : decimal; // no digit beyond the places kept; no negative zero
    // The digits kept, then the first one dropped and the rest: a half goes to the even digit.
    std::string kept = unsignedText.substr(0, point) + unsignedText.substr(point + 1, decimals);
    const char first = unsignedText[point + 1 + decimals];
    const std::string rest = unsignedText.substr(point + 2 + decimals);
    const bool beyondHalf = rest.find_first_not_of('0') != std::string::npos;
    const bool lastOdd = (kept.back() - '0') % 2 == 1;
    if (first > '5' || (first == '5' && (beyondHalf || lastOdd))) {
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9')
            kept[--i] = '0';
        if (i == 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[i - 1];
    }
    const std::size_t wholeDigits = kept.size() - static_cast<std::size_t>(decimals);
    std::string rounded = kept.substr(0, wholeDigits);
    if (decimals > 0)
        rounded += '.' + kept.substr(wholeDigits);
    const double result = numberFromText(rounded);
    if (result == 0.0)
        return 0.0; // no negative zero
    return negative ? -result : result;
}

bool isStorableAmount(double value) {
    return std::isfinite(value) && std::fabs(roundHalfEven(value, 4)) <= kLargestAmount;
}

QString RoundsAwayText(const QString& what, double typed, int decimals) {
    return QStringLiteral("The %1 is %2, which rounds to 0 at the %3 decimals it is kept with: "
                          "type 0 or a larger amount.")
        .arg(what, QString::number(typed, 'f', QLocale::FloatingPointShortest))
        .arg(decimals);
}

QString AmountTooLarge(const QString& what) {
    QString name = what.trimmed();
    while (name.endsWith(QLatin1Char(':')) || name.endsWith(QLatin1Char('*')))
        name = name.chopped(1).trimmed();
    name.remove(QLatin1Char('&'));
    return QStringLiteral("The %1 is too large to be stored.").arg(name);
}

} // namespace db
