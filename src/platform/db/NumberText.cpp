#include "platform/db/NumberText.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace db {

namespace {

// Whether a number out of a double's range lies above it (rather than below its smallest): the
// place of its first significant digit, counted from the point, moved by its exponent.
bool beyondLargest(std::string_view digits) {
    long place = 0;
    bool significant = false;
    bool fraction = false;
    std::size_t i = 0;
    for (; i < digits.size(); ++i) {
        const char c = digits[i];
        if (c == '.') {
            fraction = true;
        } else if (c >= '0' && c <= '9') {
            if (!fraction && (significant || c != '0')) {
                significant = true;
                ++place;
            } else if (fraction && !significant) {
                if (c != '0')
                    significant = true;
                else
                    --place;
            }
        } else {
            break;
        }
    }
    long exponent = 0;
    if (i < digits.size() && (digits[i] == 'e' || digits[i] == 'E')) {
        std::string_view rest = digits.substr(i + 1);
        if (!rest.empty() && rest.front() == '+')
            rest.remove_prefix(1);
        std::from_chars(rest.data(), rest.data() + rest.size(), exponent);
    }
    return place + exponent > 0;
}

} // namespace

double numberFromText(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    std::string_view unsignedText = text;
    if (!unsignedText.empty() && (unsignedText.front() == '-' || unsignedText.front() == '+'))
        unsignedText.remove_prefix(1);
    if (!unsignedText.empty() && (unsignedText.front() == '-' || unsignedText.front() == '+'))
        return 0.0; // a second sign: no number
    double d = 0;
    const auto [at, failed] =
        std::from_chars(unsignedText.data(), unsignedText.data() + unsignedText.size(), d);
    if (failed == std::errc::result_out_of_range) {
        const double limit =
            beyondLargest(unsignedText) ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -limit : limit;
    }
    if (failed != std::errc())
        return 0.0;
    (void)at; // a number followed by more text is the number it begins with
    return negative ? -d : d;
}

} // namespace db
