#include "soft_extended.h"

#include <bit>
#include <cstring>
#include <utility>

#include "wide_arithmetic.h"

namespace karvon {

namespace {

constexpr int Bias = 16383;
constexpr std::uint16_t ExponentMask = 0x7FFF;
constexpr std::uint16_t SignBit = 0x8000;
constexpr std::uint64_t LeadingBit = std::uint64_t{1} << 63;
constexpr std::uint64_t QuietBit = std::uint64_t{1} << 62;

// The x87 "indefinite" NaN, the result of an invalid operation on non-NaNs.
constexpr TSoftExtended Indefinite = TSoftExtended::FromBits(0xFFFF, LeadingBit | QuietBit);

bool IsNegative(TSoftExtended x) { return (x.SignExponent() & SignBit) != 0; }
int ExponentField(TSoftExtended x) { return x.SignExponent() & ExponentMask; }
bool IsZero(TSoftExtended x) { return ExponentField(x) == 0 && x.Significand() == 0; }
bool IsInfinity(TSoftExtended x) { return ExponentField(x) == ExponentMask && (x.Significand() << 1) == 0; }

std::uint16_t SignField(bool negative) { return negative ? SignBit : 0; }
TSoftExtended Zero(bool negative) { return TSoftExtended::FromBits(SignField(negative), 0); }
TSoftExtended Infinity(bool negative) {
    return TSoftExtended::FromBits(static_cast<std::uint16_t>(SignField(negative) | ExponentMask), LeadingBit);
}
TSoftExtended Quieted(TSoftExtended nan) { return TSoftExtended::FromBits(nan.SignExponent(), nan.Significand() | QuietBit); }

// The NaN the x87 unit returns for an operation with NaN operands: a quiet one
// before a signaling one, else the larger significand; quieted either way.
TSoftExtended PropagateNaN(TSoftExtended a, TSoftExtended b) {
    if (!IsNaN(a)) return Quieted(b);
    if (!IsNaN(b)) return Quieted(a);
    const bool quietA = (a.Significand() & QuietBit) != 0;
    const bool quietB = (b.Significand() & QuietBit) != 0;
    if (quietA != quietB) return quietA ? a : b;
    if (a.Significand() != b.Significand()) return Quieted(a.Significand() > b.Significand() ? a : b);
    return Quieted(IsNegative(a) ? b : a);  // equal significands: the positive one
}

// A finite nonzero value as Significand x 2^(Exponent - 63), leading bit set.
struct TUnpacked {
    bool Negative;
    int Exponent;
    std::uint64_t Significand;
};

TUnpacked Unpack(TSoftExtended x) {
    const int field = ExponentField(x);
    if (field != 0) return {IsNegative(x), field - Bias, x.Significand()};
    const int shift = std::countl_zero(x.Significand());  // a subnormal
    return {IsNegative(x), 1 - Bias - shift, x.Significand() << shift};
}

// value >> shift, shift >= 1, with every bit shifted out ORed into bit 0: a
// sticky bit far below the rounding position that keeps "more than half" and
// "exactly half" apart.
TUint128 ShiftRightSticky(TUint128 value, int shift) {
    if (shift >= 128) return {0, (value.High | value.Low) != 0 ? 1u : 0u};
    const TUint128 kept = ShiftRight(value, shift);
    const bool lost = shift >= 64 ? (value.Low != 0 || (shift > 64 && (value.High << (128 - shift)) != 0))
                                  : (value.Low << (64 - shift)) != 0;
    return {kept.High, kept.Low | (lost ? 1u : 0u)};
}

// Whether a remainder of `rest` out of a unit of 2^64 rounds a kept value
// with the given last bit up: above half, or exactly half onto an even value.
bool RoundsUp(std::uint64_t rest, bool lastBitOdd) {
#ifdef KARVON_SOFT_EXTENDED_PLANTED_FAULT
    // Test builds only: ties away from zero, to show that the tests see it.
    (void)lastBitOdd;
    return rest >= LeadingBit;
#else
    return rest > LeadingBit || (rest == LeadingBit && lastBitOdd);
#endif
}

// Rounds (sig.High : sig.Low) x 2^(exponent - 127), sig.High's leading bit
// set, to 64 bits: subnormal below the normal range, infinite above it.
TSoftExtended RoundPack(bool negative, int exponent, TUint128 sig) {
    int field = exponent + Bias;
    if (field >= ExponentMask) return Infinity(negative);
    if (field <= 0) {
        sig = ShiftRightSticky(sig, 1 - field);
        field = 0;
    }
    std::uint64_t kept = sig.High;
    if (RoundsUp(sig.Low, (kept & 1) != 0)) {
        ++kept;
        if (kept == 0) {  // carried out of the top: 2^64 is 2^63 one exponent up
            kept = LeadingBit;
            if (++field == ExponentMask) return Infinity(negative);
        } else if (field == 0 && (kept & LeadingBit) != 0) {
            field = 1;  // a subnormal rounded up to the smallest normal value
        }
    }
    if (kept == 0) return Zero(negative);
    return TSoftExtended::FromBits(static_cast<std::uint16_t>(SignField(negative) | field), kept);
}

TSoftExtended PackExact(bool negative, int exponent, std::uint64_t significand) {
    const int shift = std::countl_zero(significand);
    return RoundPack(negative, exponent - shift, {significand << shift, 0});
}

TSoftExtended AddSigned(TSoftExtended a, TSoftExtended b, bool negateB) {
    if (IsNaN(a) || IsNaN(b)) return PropagateNaN(a, b);
    const bool negativeA = IsNegative(a);
    const bool negativeB = IsNegative(b) != negateB;
    if (IsInfinity(a) || IsInfinity(b)) {
        if (IsInfinity(a) && IsInfinity(b) && negativeA != negativeB) return Indefinite;
        return Infinity(IsInfinity(a) ? negativeA : negativeB);
    }
    if (IsZero(a) && IsZero(b)) return Zero(negativeA && negativeB);
    if (IsZero(b)) return a;
    if (IsZero(a)) return negateB ? -b : b;

    TUnpacked x = Unpack(a);
    TUnpacked y = Unpack(b);
    y.Negative = negativeB;
    if (x.Exponent < y.Exponent || (x.Exponent == y.Exponent && x.Significand < y.Significand)) std::swap(x, y);
    const TUint128 big{x.Significand, 0};
    const int distance = x.Exponent - y.Exponent;
    const TUint128 small = distance == 0 ? TUint128{y.Significand, 0} : ShiftRightSticky({y.Significand, 0}, distance);

    if (x.Negative == y.Negative) {
        // big's low word is 0: the low words never carry, the high ones exactly when their sum wraps.
        const std::uint64_t low = small.Low;
        const std::uint64_t high = big.High + small.High;
        const bool carryOut = high < big.High;
        if (!carryOut) return RoundPack(x.Negative, x.Exponent, {high, low});
        const TUint128 halved = ShiftRightSticky({high, low}, 1);
        return RoundPack(x.Negative, x.Exponent + 1, {halved.High | LeadingBit, halved.Low});
    }
    const std::uint64_t low = big.Low - small.Low;
    const std::uint64_t high = big.High - small.High - (big.Low < small.Low ? 1 : 0);
    if (high == 0 && low == 0) return Zero(false);  // exact cancellation is +0 when rounding to nearest
    const int shift = high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(low);
    TUint128 normalized;
    if (shift == 0) normalized = {high, low};
    else if (shift < 64) normalized = {high << shift | low >> (64 - shift), low << shift};
    else normalized = {low << (shift - 64), 0};
    return RoundPack(x.Negative, x.Exponent - shift, normalized);
}

// A double or float as sign, exponent and fraction fields.
template <int FractionBits, int ExponentBits>
struct TNarrowFormat {
    static constexpr int MaxField = (1 << ExponentBits) - 1;
    static constexpr int FormatBias = (1 << (ExponentBits - 1)) - 1;
    static constexpr int MinNormalExponent = 1 - FormatBias;
};

// 2^-shift x significand rounded to nearest, ties to even, shift >= 1.
std::uint64_t RoundShifted(std::uint64_t significand, int shift) {
    if (shift > 64) return 0;  // below a quarter of a unit
    const std::uint64_t kept = shift == 64 ? 0 : significand >> shift;
    const std::uint64_t rest = shift == 64 ? significand : significand << (64 - shift);
    return kept + (RoundsUp(rest, (kept & 1) != 0) ? 1 : 0);
}

template <int FractionBits, int ExponentBits>
std::uint64_t NarrowBits(TSoftExtended x) {
    using F = TNarrowFormat<FractionBits, ExponentBits>;
    const std::uint64_t sign = IsNegative(x) ? std::uint64_t{1} << (FractionBits + ExponentBits) : 0;
    const std::uint64_t infinity = sign | std::uint64_t{F::MaxField} << FractionBits;
    if (!IsFinite(x)) {
        if (!IsNaN(x)) return infinity;
        // The top fraction bits, quiet.
        return infinity | std::uint64_t{1} << (FractionBits - 1) | (x.Significand() << 1) >> (64 - FractionBits);
    }
    if (IsZero(x)) return sign;
    const TUnpacked u = Unpack(x);
    if (u.Exponent >= F::MinNormalExponent) {
        std::uint64_t kept = RoundShifted(u.Significand, 63 - FractionBits);
        int exponent = u.Exponent;
        if (kept >> (FractionBits + 1) != 0) {  // rounded up to the next power of two
            kept >>= 1;
            ++exponent;
        }
        if (exponent + F::FormatBias >= F::MaxField) return infinity;
        const std::uint64_t fraction = kept & ((std::uint64_t{1} << FractionBits) - 1);
        return sign | std::uint64_t(exponent + F::FormatBias) << FractionBits | fraction;
    }
    // Subnormal: counted in units of the smallest subnormal. A carry into the
    // exponent field gives the smallest normal value, as it should.
    const int shift = 63 - FractionBits + (F::MinNormalExponent - u.Exponent);
    return sign | RoundShifted(u.Significand, shift);
}

template <int FractionBits, int ExponentBits>
TSoftExtended WidenBits(std::uint64_t bits) {
    using F = TNarrowFormat<FractionBits, ExponentBits>;
    const bool negative = (bits >> (FractionBits + ExponentBits)) != 0;
    const int field = static_cast<int>((bits >> FractionBits) & F::MaxField);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << FractionBits) - 1);
    if (field == F::MaxField) {
        if (fraction == 0) return Infinity(negative);
        // A NaN keeps its payload at the top and comes out quiet, as on loading.
        return TSoftExtended::FromBits(static_cast<std::uint16_t>(SignField(negative) | ExponentMask),
                                       LeadingBit | QuietBit | fraction << (63 - FractionBits));
    }
    if (field == 0) {
        if (fraction == 0) return Zero(negative);
        return PackExact(negative, F::MinNormalExponent - FractionBits + 63, fraction);
    }
    return TSoftExtended::FromBits(static_cast<std::uint16_t>(SignField(negative) | (field - F::FormatBias + Bias)),
                                   LeadingBit | fraction << (63 - FractionBits));
}

}  // namespace

TSoftExtended::TSoftExtended(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    *this = WidenBits<23, 8>(bits);
}

TSoftExtended::TSoftExtended(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    *this = WidenBits<52, 11>(bits);
}

TSoftExtended::TSoftExtended(int value) {
    const bool negative = value < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(value))
                                             : static_cast<std::uint64_t>(value);
    *this = magnitude == 0 ? Zero(false) : PackExact(negative, 63, magnitude);
}

float TSoftExtended::ToFloat() const {
    const auto bits = static_cast<std::uint32_t>(NarrowBits<23, 8>(*this));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double TSoftExtended::ToDouble() const {
    const std::uint64_t bits = NarrowBits<52, 11>(*this);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TSoftExtended operator+(TSoftExtended a, TSoftExtended b) { return AddSigned(a, b, false); }
TSoftExtended operator-(TSoftExtended a, TSoftExtended b) { return AddSigned(a, b, true); }

TSoftExtended operator*(TSoftExtended a, TSoftExtended b) {
    if (IsNaN(a) || IsNaN(b)) return PropagateNaN(a, b);
    const bool negative = IsNegative(a) != IsNegative(b);
    if (IsInfinity(a) || IsInfinity(b)) return IsZero(a) || IsZero(b) ? Indefinite : Infinity(negative);
    if (IsZero(a) || IsZero(b)) return Zero(negative);
    const TUnpacked x = Unpack(a);
    const TUnpacked y = Unpack(b);
    const TUint128 product = MultiplyWide(x.Significand, y.Significand);  // 2^126 <= product < 2^128
    if ((product.High & LeadingBit) != 0) return RoundPack(negative, x.Exponent + y.Exponent + 1, product);
    return RoundPack(negative, x.Exponent + y.Exponent,
                     {product.High << 1 | product.Low >> 63, product.Low << 1});
}

TSoftExtended operator/(TSoftExtended a, TSoftExtended b) {
    if (IsNaN(a) || IsNaN(b)) return PropagateNaN(a, b);
    const bool negative = IsNegative(a) != IsNegative(b);
    if (IsInfinity(a)) return IsInfinity(b) ? Indefinite : Infinity(negative);
    if (IsInfinity(b)) return Zero(negative);
    if (IsZero(b)) return IsZero(a) ? Indefinite : Infinity(negative);
    if (IsZero(a)) return Zero(negative);
    const TUnpacked x = Unpack(a);
    const TUnpacked y = Unpack(b);
    // 64 quotient bits with the leading one on top, then 64 more and a sticky bit.
    const bool below = x.Significand < y.Significand;
    const TUint128 numerator = below ? TUint128{x.Significand, 0} : TUint128{x.Significand >> 1, x.Significand << 63};
    const TDivision high = DivideWide(numerator, y.Significand);
    const TDivision low = DivideWide({high.Remainder, 0}, y.Significand);
    const int exponent = x.Exponent - y.Exponent - (below ? 1 : 0);
    return RoundPack(negative, exponent, {high.Quotient, low.Quotient | (low.Remainder != 0 ? 1u : 0u)});
}

std::partial_ordering operator<=>(TSoftExtended a, TSoftExtended b) {
    if (IsNaN(a) || IsNaN(b)) return std::partial_ordering::unordered;
    if (IsZero(a) && IsZero(b)) return std::partial_ordering::equivalent;
    if (IsNegative(a) != IsNegative(b)) return IsNegative(a) ? std::partial_ordering::less : std::partial_ordering::greater;
    // Canonical encodings order by exponent field, then significand.
    const TUint128 magnitudeA{static_cast<std::uint64_t>(ExponentField(a)), a.Significand()};
    const TUint128 magnitudeB{static_cast<std::uint64_t>(ExponentField(b)), b.Significand()};
    if (magnitudeA == magnitudeB) return std::partial_ordering::equivalent;
    const bool smaller = magnitudeA < magnitudeB;
    return smaller != IsNegative(a) ? std::partial_ordering::less : std::partial_ordering::greater;
}

TSoftExtended RoundToEven(TSoftExtended value) {
    if (IsNaN(value)) return Quieted(value);
    if (!IsFinite(value) || IsZero(value)) return value;
    const TUnpacked u = Unpack(value);
    if (u.Exponent >= 63) return value;  // no fraction bits
    const std::uint64_t whole = RoundShifted(u.Significand, 63 - u.Exponent);
    return whole == 0 ? Zero(u.Negative) : PackExact(u.Negative, 63, whole);
}

}  // namespace karvon
