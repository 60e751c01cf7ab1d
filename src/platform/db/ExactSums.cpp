#include "platform/db/ExactSums.h"

#include "platform/db/NumberText.h"
#include "platform/db/Rounding.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace db {

namespace {

__extension__ typedef __int128 Units;
__extension__ typedef unsigned __int128 UnsignedUnits;

enum class SumKind { Sum, Total, Average };

constexpr SumKind kSum = SumKind::Sum;
constexpr SumKind kTotal = SumKind::Total;
constexpr SumKind kAverage = SumKind::Average;

// What an aggregate has seen so far. SQLite's aggregate memory is zeroed at the first value and
// aligned for 8 bytes only, so it is copied in and out, never used where it lies.
struct ExactTotal {
    Units units;              // every finite value, in whole ten-thousandths
    Units whole;              // the integer values as they are
    sqlite3_int64 values;     // values that are not Null
    sqlite3_int64 fractional; // values that are not integers
    sqlite3_int64 notFinite;  // values that are not finite numbers
    double notFiniteSum;      // their binary sum
};

// A double taken to the four decimals stored, in whole ten-thousandths. A value within a
// thousandth of a ten-thousandth of a whole number of them is that number (every amount the
// windows store, read back); any other value is rounded as the ledger rounds an amount.
Units tenThousandthsOf(double value) {
    if (std::fabs(value) < 1e10) {
        const double scaled = value * 10000.0;
        const double nearest = std::nearbyint(scaled);
        if (std::fabs(scaled - nearest) < 1e-3)
            return static_cast<Units>(static_cast<long long>(nearest));
    }
    if (const std::optional<RoundedDecimal> r = roundedDecimal(value, 4))
        return static_cast<Units>(r->units);
    return static_cast<Units>(
        std::roundl(static_cast<long double>(roundHalfEvenAsText(value, 4)) * 10000.0L));
}

// The double nearest to `units` ten-thousandths: below 2^53 both the units and 10000 are exact
// doubles, whose quotient IEEE division rounds correctly; beyond, the decimal's text read back.
double amountOf(Units units) {
    const Units exact = Units(1) << 53;
    if (units > -exact && units < exact)
        return static_cast<double>(static_cast<long long>(units)) / 10000.0;
    const bool negative = units < 0;
    auto magnitude = static_cast<UnsignedUnits>(negative ? -units : units);
    char text[64];
    char* p = text + sizeof text;
    *--p = '\0';
    for (int place = 0; place < 4 || magnitude != 0; ++place) {
        if (place == 4)
            *--p = '.';
        *--p = static_cast<char>('0' + static_cast<int>(magnitude % 10));
        magnitude /= 10;
    }
    if (negative)
        *--p = '-';
    return numberFromText(p);
}

SumKind kindOf(sqlite3_context* context) {
    return *static_cast<const SumKind*>(sqlite3_user_data(context));
}

void addTo(ExactTotal* t, sqlite3_value* value, int type, int sign);

void add(sqlite3_context* context, sqlite3_value* value, int sign) {
    const int type = sqlite3_value_numeric_type(value);
    if (type == SQLITE_NULL)
        return;
    void* kept = sqlite3_aggregate_context(context, sizeof(ExactTotal));
    if (!kept) {
        sqlite3_result_error_nomem(context);
        return;
    }
    ExactTotal total;
    std::memcpy(&total, kept, sizeof total);
    addTo(&total, value, type, sign);
    std::memcpy(kept, &total, sizeof total);
}

void addTo(ExactTotal* t, sqlite3_value* value, int type, int sign) {
    t->values += sign;
    if (type == SQLITE_INTEGER) {
        const Units i = sqlite3_value_int64(value);
        t->whole += sign * i;
        t->units += sign * i * 10000;
        return;
    }
    // A text or a blob counts as the number SQLite reads from it, as its own sum counts it.
    t->fractional += sign;
    const double x = sqlite3_value_double(value);
    if (!std::isfinite(x)) {
        t->notFinite += sign;
        t->notFiniteSum += sign * x;
        return;
    }
    t->units += sign * tenThousandthsOf(x);
}

void step(sqlite3_context* context, int, sqlite3_value** values) {
    add(context, values[0], 1);
}

void inverse(sqlite3_context* context, int, sqlite3_value** values) {
    add(context, values[0], -1);
}

void result(sqlite3_context* context) {
    const SumKind kind = kindOf(context);
    const void* kept = sqlite3_aggregate_context(context, 0);
    ExactTotal total{};
    if (kept)
        std::memcpy(&total, kept, sizeof total);
    const ExactTotal* t = &total;
    if (t->values == 0) {
        if (kind == SumKind::Total)
            sqlite3_result_double(context, 0.0);
        else
            sqlite3_result_null(context);
        return;
    }
    if (t->notFinite > 0) {
        sqlite3_result_double(context, t->notFiniteSum + amountOf(t->units));
        return;
    }
    switch (kind) {
    case SumKind::Sum:
        if (t->fractional == 0) {
            if (t->whole > std::numeric_limits<sqlite3_int64>::max() ||
                t->whole < std::numeric_limits<sqlite3_int64>::min()) {
                sqlite3_result_error(context, "integer overflow", -1);
                return;
            }
            sqlite3_result_int64(context, static_cast<sqlite3_int64>(t->whole));
            return;
        }
        sqlite3_result_double(context, amountOf(t->units));
        return;
    case SumKind::Total:
        sqlite3_result_double(context, amountOf(t->units));
        return;
    case SumKind::Average: {
        // An average that is a whole number of ten-thousandths is exact; another is as near as
        // the extended precision takes it.
        const Units count = t->values;
        if (t->units % count == 0) {
            sqlite3_result_double(context, amountOf(t->units / count));
            return;
        }
        sqlite3_result_double(context,
                              static_cast<double>(static_cast<long double>(t->units) /
                                                  static_cast<long double>(count) / 10000.0L));
        return;
    }
    }
}

} // namespace

bool RegisterExactSums(sqlite3* handle) {
    if (!handle)
        return false;
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    const struct {
        const char* name;
        const SumKind* kind;
    } functions[] = {{"sum", &kSum}, {"total", &kTotal}, {"avg", &kAverage}};
    for (const auto& f : functions) {
        if (sqlite3_create_window_function(handle, f.name, 1, flags, const_cast<SumKind*>(f.kind),
                                           step, result, result, inverse, nullptr) != SQLITE_OK)
            return false;
    }
    return true;
}

} // namespace db
