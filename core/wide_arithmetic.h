#pragma once
// 64 x 64 -> 128-bit multiply and 128 / 64-bit divide on unsigned integers.
// The portable forms use 32-bit halves only and build with every compiler;
// where the compiler has a 128-bit integer type the fast forms use it.

#include <cstdint>

namespace karvon {

struct TUint128 {
    std::uint64_t High = 0;
    std::uint64_t Low = 0;

    friend bool operator==(TUint128, TUint128) = default;
};

struct TDivision {
    std::uint64_t Quotient;
    std::uint64_t Remainder;
};

TUint128 MultiplyWidePortable(std::uint64_t a, std::uint64_t b);

// numerator / divisor for numerator.High < divisor and divisor >= 2^63, so
// that the quotient fits in 64 bits.
TDivision DivideWidePortable(TUint128 numerator, std::uint64_t divisor);

#if defined(__SIZEOF_INT128__)
inline TUint128 MultiplyWide(std::uint64_t a, std::uint64_t b) {
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
}

inline TDivision DivideWide(TUint128 numerator, std::uint64_t divisor) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    // One divide instruction; the library call for a 128-bit quotient cannot
    // know that this one fits in 64 bits.
    std::uint64_t quotient;
    std::uint64_t remainder;
    __asm__("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(numerator.Low), "d"(numerator.High), "rm"(divisor));
    return {quotient, remainder};
#else
    const unsigned __int128 n = static_cast<unsigned __int128>(numerator.High) << 64 | numerator.Low;
    return {static_cast<std::uint64_t>(n / divisor), static_cast<std::uint64_t>(n % divisor)};
#endif
}
#else
inline TUint128 MultiplyWide(std::uint64_t a, std::uint64_t b) { return MultiplyWidePortable(a, b); }
inline TDivision DivideWide(TUint128 numerator, std::uint64_t divisor) {
    return DivideWidePortable(numerator, divisor);
}
#endif

// value >> shift for 0 <= shift < 128.
inline TUint128 ShiftRight(TUint128 value, int shift) {
    if (shift == 0) return value;
    if (shift >= 64) return {0, value.High >> (shift - 64)};
    return {value.High >> shift, value.Low >> shift | value.High << (64 - shift)};
}

inline bool operator<(TUint128 a, TUint128 b) { return a.High != b.High ? a.High < b.High : a.Low < b.Low; }

}  // namespace karvon
