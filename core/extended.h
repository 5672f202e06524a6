#pragma once
// The one place that knows how extended precision is represented.
// Every intermediate of the calculation is carried with a 64-bit significand,
// rounded to nearest with ties to even; results are stored as float or double.
//
// Two forms give the same bits: the x87 unit's `long double`, where it has a
// 64-bit significand and every thread starts at 64-bit precision control, and
// TSoftExtended everywhere else. The build picks one (KARVON_EXTENDED):
// KARVON_EXTENDED_X87 or KARVON_EXTENDED_SOFT, or neither for the automatic
// choice below. Windows starts its threads at 53-bit precision, so it gets
// the software form automatically.

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "soft_extended.h"

#if defined(KARVON_EXTENDED_X87) && defined(KARVON_EXTENDED_SOFT)
#error "KARVON_EXTENDED_X87 and KARVON_EXTENDED_SOFT exclude each other"
#endif
#if !defined(KARVON_EXTENDED_X87) && !defined(KARVON_EXTENDED_SOFT)
#if (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32) && LDBL_MANT_DIG == 64
#define KARVON_EXTENDED_X87 1
#else
#define KARVON_EXTENDED_SOFT 1
#endif
#endif
#if defined(KARVON_EXTENDED_X87) && (defined(_WIN32) || LDBL_MANT_DIG != 64)
#error "x87 extended precision needs a 64-bit long double significand and 64-bit precision control on every thread"
#endif

namespace karvon {

#if defined(KARVON_EXTENDED_X87)

using Extended = long double;
inline constexpr bool ExtendedInSoftware = false;

inline Extended Widen(float value) { return static_cast<Extended>(value); }
inline Extended Widen(double value) { return static_cast<Extended>(value); }
inline Extended Widen(int value) { return static_cast<Extended>(value); }

// Round to nearest, ties to even, to the storage widths.
inline float StoreFloat(Extended value) { return static_cast<float>(value); }
inline double StoreDouble(Extended value) { return static_cast<double>(value); }

inline bool IsFinite(Extended value) { return std::isfinite(value); }
inline Extended Abs(Extended value) { return std::fabs(value); }

// Nearest integer, ties to even, whatever the current rounding mode: the
// whole part and the rest are exact, the step to the neighbour as well.
inline Extended RoundToEvenInteger(Extended value) {
    const Extended whole = std::trunc(value);
    const Extended rest = std::fabs(value - whole);
    const Extended half = whole * 0.5L;
    const bool odd = std::trunc(half) != half;
    if (rest > 0.5L || (rest == 0.5L && odd)) return whole + (value < 0 ? -1.0L : 1.0L);
    return whole;
}

// The same for 0 <= value < 2^62, without the library call: at 2^63 the
// significand has no fraction bits left, so adding it rounds to an integer.
inline Extended RoundToEvenIntegerNonNegative(Extended value) {
    constexpr Extended TwoTo63 = 9223372036854775808.0L;
    return (value + TwoTo63) - TwoTo63;
}

#else

using Extended = TSoftExtended;
inline constexpr bool ExtendedInSoftware = true;

inline Extended Widen(float value) { return Extended(value); }
inline Extended Widen(double value) { return Extended(value); }
inline Extended Widen(int value) { return Extended(value); }

inline float StoreFloat(Extended value) { return value.ToFloat(); }
inline double StoreDouble(Extended value) { return value.ToDouble(); }

// Abs and IsFinite come with the type.

inline Extended RoundToEvenInteger(Extended value) { return RoundToEven(value); }
inline Extended RoundToEvenIntegerNonNegative(Extended value) { return RoundToEven(value); }

#endif

inline Extended ExtendedInfinity() { return Widen(std::numeric_limits<double>::infinity()); }

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
// The x87 unit's own type, where the processor has one: what the software type
// is checked against. Both have the same 80-bit layout.
#define KARVON_HAS_X87_TYPE 1
using X87Extended = long double;

inline X87Extended ToX87(TSoftExtended value) {
    X87Extended result = 0;
    const std::uint64_t significand = value.Significand();
    const std::uint16_t signExponent = value.SignExponent();
    std::memcpy(&result, &significand, 8);
    std::memcpy(reinterpret_cast<char*>(&result) + 8, &signExponent, 2);
    return result;
}
inline X87Extended ToX87(X87Extended value) { return value; }

inline TSoftExtended FromX87(X87Extended value) {
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, &value, 8);
    std::memcpy(&signExponent, reinterpret_cast<const char*>(&value) + 8, 2);
    return TSoftExtended::FromBits(signExponent, significand);
}
#endif

}  // namespace karvon
