#pragma once
// Extended precision in software, for platforms without an x87 unit that
// works at 64-bit precision. A value is held in the x87 layout: sign and a
// 15-bit exponent (bias 16383) in one field, a 64-bit significand with its
// leading bit explicit in the other. Every operation rounds to nearest with
// ties to even and gives the zeros, subnormals, infinities and NaNs (payloads
// included) that the x87 unit gives at 64-bit precision control, so that a
// calculation has the same bits on every platform.
//
// Only the canonical encodings are produced or expected: the leading bit is
// set exactly when the exponent field is not zero.

#include <compare>
#include <cstdint>

namespace karvon {

class TSoftExtended {
public:
    constexpr TSoftExtended() = default;  // +0
    explicit TSoftExtended(float value);
    explicit TSoftExtended(double value);
    explicit TSoftExtended(int value);

    static constexpr TSoftExtended FromBits(std::uint16_t signExponent, std::uint64_t significand) {
        TSoftExtended value;
        value.SignExponent_ = signExponent;
        value.Significand_ = significand;
        return value;
    }
    constexpr std::uint16_t SignExponent() const { return SignExponent_; }
    constexpr std::uint64_t Significand() const { return Significand_; }

    float ToFloat() const;    // nearest, ties to even, with float's subnormals
    double ToDouble() const;  // the same for double

    friend TSoftExtended operator+(TSoftExtended a, TSoftExtended b);
    friend TSoftExtended operator-(TSoftExtended a, TSoftExtended b);
    friend TSoftExtended operator*(TSoftExtended a, TSoftExtended b);
    friend TSoftExtended operator/(TSoftExtended a, TSoftExtended b);
    friend constexpr TSoftExtended operator-(TSoftExtended a) {
        return FromBits(static_cast<std::uint16_t>(a.SignExponent_ ^ 0x8000u), a.Significand_);
    }
    TSoftExtended& operator+=(TSoftExtended b) { return *this = *this + b; }
    TSoftExtended& operator-=(TSoftExtended b) { return *this = *this - b; }
    TSoftExtended& operator*=(TSoftExtended b) { return *this = *this * b; }
    TSoftExtended& operator/=(TSoftExtended b) { return *this = *this / b; }

    // IEEE comparisons: a NaN is unordered with everything, -0 equals +0.
    friend std::partial_ordering operator<=>(TSoftExtended a, TSoftExtended b);
    friend bool operator==(TSoftExtended a, TSoftExtended b) { return (a <=> b) == 0; }

private:
    std::uint16_t SignExponent_ = 0;
    std::uint64_t Significand_ = 0;
};

constexpr TSoftExtended Abs(TSoftExtended value) {
    return TSoftExtended::FromBits(static_cast<std::uint16_t>(value.SignExponent() & 0x7FFFu), value.Significand());
}
constexpr bool IsFinite(TSoftExtended value) { return (value.SignExponent() & 0x7FFFu) != 0x7FFFu; }
constexpr bool IsNaN(TSoftExtended value) {
    return !IsFinite(value) && (value.Significand() << 1) != 0;
}

// The nearest whole number, ties to even; keeps the sign of a zero result.
TSoftExtended RoundToEven(TSoftExtended value);

}  // namespace karvon
