#include "platform/db/Rounding.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace db {

double roundHalfEven(double value, int decimals) {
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
    std::snprintf(text, sizeof text, "%.14e", value);
    const int exponent = std::atoi(std::strchr(text, 'e') + 1);
    if (exponent <= 13 - decimals) {
        std::snprintf(text, sizeof text, "%.15g", value);
        decimal = std::strtod(text, nullptr);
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
    const double result = std::strtod(rounded.c_str(), nullptr);
    if (result == 0.0)
        return 0.0; // no negative zero
    return negative ? -result : result;
}

bool isStorableAmount(double value) {
    return std::isfinite(value) && std::fabs(roundHalfEven(value, 4)) <= kLargestAmount;
}

QString AmountTooLarge(const QString& what) {
    QString name = what.trimmed();
    while (name.endsWith(QLatin1Char(':')) || name.endsWith(QLatin1Char('*')))
        name = name.chopped(1).trimmed();
    name.remove(QLatin1Char('&'));
    return QStringLiteral("The %1 is too large to be stored.").arg(name);
}

} // namespace db
