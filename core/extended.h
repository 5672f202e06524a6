#pragma once
// The one place that knows how extended precision is represented.
// Every intermediate of the calculation is carried with a 64-bit significand,
// rounded to nearest with ties to even; results are stored as float or double.

#include <cmath>
#include <limits>

namespace karvon {

using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "the calculation needs a 64-bit significand (x87 extended precision)");

inline Extended Widen(float value) { return static_cast<Extended>(value); }
inline Extended Widen(double value) { return static_cast<Extended>(value); }
inline Extended Widen(int value) { return static_cast<Extended>(value); }

// Round to nearest, ties to even, to the storage widths.
inline float StoreFloat(Extended value) { return static_cast<float>(value); }
inline double StoreDouble(Extended value) { return static_cast<double>(value); }

// Nearest integer, ties to even (the default rounding mode is never changed).
inline Extended RoundToEvenInteger(Extended value) { return std::nearbyint(value); }

// The same for 0 <= value < 2^62, without the library call: at 2^63 the
// significand has no fraction bits left, so adding it rounds to an integer.
inline Extended RoundToEvenIntegerNonNegative(Extended value) {
    constexpr Extended TwoTo63 = 9223372036854775808.0L;
    return (value + TwoTo63) - TwoTo63;
}

}  // namespace karvon
