#include "platform/db/Rounding.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace db {

double roundHalfEven(double value, int decimals) {
    if (!std::isfinite(value))
        return value;
    // The shortest text that reads back as this double is the number as typed; 17 significant
    // digits always round-trip, 15 hide the binary noise of sums such as 0.1 + 0.2.
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    const double decimal = std::strtod(text, nullptr);

    const double scale = std::pow(10.0, decimals);
    const double scaled = decimal * scale;
    const double floorPart = std::floor(scaled);
    const double fraction = scaled - floorPart;
    // A half is a fraction within the binary noise of 0.5 at this magnitude: a few units in
    // the last place of the scaled value, so large whole amounts are not taken for halves.
    const double tolerance = 8 * DBL_EPSILON * std::fmax(1.0, std::fabs(scaled));
    double result;
    if (std::fabs(fraction - 0.5) <= tolerance) {
        result = std::fmod(floorPart, 2.0) == 0.0 ? floorPart : floorPart + 1.0;
    } else {
        result = std::round(scaled);
    }
    result /= scale;
    return result == 0.0 ? 0.0 : result; // no negative zero
}

} // namespace db
