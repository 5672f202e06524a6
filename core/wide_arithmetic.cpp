#include "wide_arithmetic.h"

namespace karvon {

namespace {

constexpr std::uint64_t LowHalf = 0xFFFFFFFFu;

}  // namespace

TUint128 MultiplyWidePortable(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a0 = a & LowHalf, a1 = a >> 32;
    const std::uint64_t b0 = b & LowHalf, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    // The middle column with the carry out of the low one; at most 3 x (2^32 - 1).
    const std::uint64_t middle = (p00 >> 32) + (p01 & LowHalf) + (p10 & LowHalf);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & LowHalf)};
}

// Long division in base 2^32 with two quotient digits, each estimated from the
// divisor's top digit and corrected by at most two (the divisor is normalized).
TDivision DivideWidePortable(TUint128 numerator, std::uint64_t divisor) {
    const std::uint64_t d1 = divisor >> 32, d0 = divisor & LowHalf;
    const std::uint64_t n1 = numerator.Low >> 32, n0 = numerator.Low & LowHalf;

    const auto digit = [&](std::uint64_t top, std::uint64_t next) {
        // top < divisor: one base-2^32 digit of (top * 2^32 + next) / divisor.
        std::uint64_t q = top / d1;
        std::uint64_t r = top - q * d1;
        while (q > LowHalf || q * d0 > ((r << 32) | next)) {
            --q;
            r += d1;
            if (r > LowHalf) break;
        }
        return q;
    };

    const std::uint64_t q1 = digit(numerator.High, n1);
    const std::uint64_t partial = ((numerator.High << 32) | n1) - q1 * divisor;  // below divisor
    const std::uint64_t q0 = digit(partial, n0);
    const std::uint64_t remainder = ((partial << 32) | n0) - q0 * divisor;
    return {(q1 << 32) | q0, remainder};
}

}  // namespace karvon
