#include "exact_clock_error.h"

#include <array>
#include <bit>
#include <numeric>
#include <stdexcept>

namespace karvon {

namespace {

// An unsigned number of 256 bits, four 64-bit limbs, lowest first: just the
// operations the comparisons and the quotient below need.
struct TUint256 {
    std::array<std::uint64_t, 4> Limbs{};
};

TUint256 Widen256(TUint128 value) { return {{value.Low, value.High, 0, 0}}; }

// value x factor; the callers' bounds keep the product below 2^256.
TUint256 Times(TUint256 value, std::uint64_t factor) {
    TUint256 product;
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < value.Limbs.size(); ++i) {
        const TUint128 part = MultiplyWide(value.Limbs[i], factor);
        product.Limbs[i] = part.Low + carry;
        carry = part.High + (product.Limbs[i] < part.Low ? 1 : 0);
    }
    if (carry != 0) throw std::logic_error("exact clock error: product beyond 256 bits");
    return product;
}

bool Less(const TUint256& a, const TUint256& b) {
    for (std::size_t i = a.Limbs.size(); i-- > 0;)
        if (a.Limbs[i] != b.Limbs[i]) return a.Limbs[i] < b.Limbs[i];
    return false;
}

// a - b for a >= b.
TUint256 Minus(const TUint256& a, const TUint256& b) {
    TUint256 difference;
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < a.Limbs.size(); ++i) {
        const std::uint64_t step = a.Limbs[i] - b.Limbs[i];
        difference.Limbs[i] = step - borrow;
        borrow = (a.Limbs[i] < b.Limbs[i] || step < borrow) ? 1 : 0;
    }
    return difference;
}

int BitLength(const TUint256& value) {
    for (std::size_t i = value.Limbs.size(); i-- > 0;)
        if (value.Limbs[i] != 0) return static_cast<int>(64 * i) + 64 - std::countl_zero(value.Limbs[i]);
    return 0;
}

// value << shift for 0 <= shift < 64 whose top bits are clear.
TUint256 ShiftedLeft(const TUint256& value, int shift) {
    if (shift == 0) return value;
    TUint256 shifted;
    for (std::size_t i = value.Limbs.size(); i-- > 0;)
        shifted.Limbs[i] = value.Limbs[i] << shift | (i > 0 ? value.Limbs[i - 1] >> (64 - shift) : 0);
    return shifted;
}

TUint256 HalvedDown(const TUint256& value) {
    TUint256 half;
    for (std::size_t i = 0; i < value.Limbs.size(); ++i)
        half.Limbs[i] = value.Limbs[i] >> 1 | (i + 1 < value.Limbs.size() ? value.Limbs[i + 1] << 63 : 0);
    return half;
}

struct TQuotient {
    std::uint64_t Quotient;
    TUint256 Remainder;
};

// numerator / divisor (divisor > 0) by shifting and subtracting, one step per
// bit of the quotient; throws when the quotient would reach 2^63.
TQuotient Divide(TUint256 numerator, const TUint256& divisor) {
    if (Less(numerator, divisor)) return {0, numerator};
    const int shift = BitLength(numerator) - BitLength(divisor);
    if (shift > 62) throw std::overflow_error("exact clock error: beyond 2^63 thousandths of a ppm");
    TUint256 step = ShiftedLeft(divisor, shift);
    std::uint64_t quotient = 0;
    for (int bit = shift; bit >= 0; --bit) {
        quotient <<= 1;
        if (!Less(numerator, step)) {
            numerator = Minus(numerator, step);
            quotient |= 1;
        }
        step = HalvedDown(step);
    }
    return {quotient, numerator};
}

double ToDouble(TUint128 value) { return static_cast<double>(value.High) * 0x1p64 + static_cast<double>(value.Low); }

// The same quotient, started from a floating-point estimate and corrected
// step by step until the remainder lies in 0 .. divisor - 1, so the result is
// exact whatever the estimate; the estimate is off by at most a few units
// below 2^50, where it is taken, so this is the quick way for the usual values.
TQuotient DivideFromEstimate(const TUint256& numerator, const TUint256& divisor, double estimate) {
    if (!(estimate >= 0 && estimate < 0x1p50)) return Divide(numerator, divisor);
    std::uint64_t quotient = static_cast<std::uint64_t>(estimate);
    TUint256 product = Times(divisor, quotient);
    while (Less(numerator, product)) {
        --quotient;
        product = Minus(product, divisor);
    }
    TUint256 remainder = Minus(numerator, product);
    while (!Less(remainder, divisor)) {
        ++quotient;
        remainder = Minus(remainder, divisor);
    }
    return {quotient, remainder};
}

// A whole number below 2^128: exact below 2^64, else rounded once.
Extended ExtendedOf(TUint128 value) {
    const auto below64 = [](std::uint64_t part) {
        return Widen(static_cast<double>(part >> 32)) * Widen(0x1p32) + Widen(static_cast<double>(part & 0xFFFF'FFFFu));
    };
    if (value.High == 0) return below64(value.Low);
    return below64(value.High) * Widen(0x1p64) + below64(value.Low);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// 10^power for 0 <= power <= 19.
std::uint64_t PowerOfTen(int power) {
    std::uint64_t value = 1;
    while (power-- > 0) value *= 10;
    return value;
}

}  // namespace

TParsedDecimal ExactDecimal(std::string_view text) {
    std::size_t at = 0;
    const auto next = [&] { return at < text.size() ? text[at] : '\0'; };
    while (next() == ' ') ++at;
    bool negative = false;
    if (next() == '+' || next() == '-') negative = text[at++] == '-';

    // The significant digits, without the zeros before the first one; scale
    // counts the decimal places they stand above the units.
    std::string digits;
    std::int64_t scale = 0;
    bool anyMark = false;  // a digit or the point
    for (; IsDigit(next()); ++at, anyMark = true)
        if (!digits.empty() || next() != '0') digits += next();
    if (next() == '.') {
        ++at;
        anyMark = true;
        for (; IsDigit(next()); ++at) {
            --scale;
            if (!digits.empty() || next() != '0') digits += next();
        }
    }
    if (!anyMark) return {};
    std::int64_t exponent = 0;
    if (next() == 'E' || next() == 'e') {
        ++at;
        bool exponentNegative = false;
        if (next() == '+' || next() == '-') exponentNegative = text[at++] == '-';
        // Any exponent beyond a million is beyond the limits; stop counting there.
        for (; IsDigit(next()); ++at)
            if (exponent < 1'000'000) exponent = exponent * 10 + (next() - '0');
        if (exponentNegative) exponent = -exponent;
    }
    while (next() == ' ') ++at;
    if (at != text.size()) return {};

    if (digits.empty()) return {TDecimalStatus::Ok, {0, 1}};
    if (negative) return {TDecimalStatus::Negative, {}};
    // Zeros after the last significant digit raise the scale instead.
    while (digits.back() == '0') {
        digits.pop_back();
        ++scale;
    }
    if (digits.size() > static_cast<std::size_t>(ExactDigits)) return {TDecimalStatus::BeyondLimit, {}};
    std::uint64_t mantissa = 0;
    for (char c : digits) mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');

    // mantissa < 10^16 and each bound check comes before its product.
    const std::int64_t power = scale + exponent;
    std::uint64_t numerator = mantissa;
    std::uint64_t denominator = 1;
    if (power > 0) {
        if (power > ExactDigits || mantissa > ExactLimit / PowerOfTen(static_cast<int>(power)))
            return {TDecimalStatus::BeyondLimit, {}};
        numerator = mantissa * PowerOfTen(static_cast<int>(power));
    } else if (power < 0) {
        if (-power > ExactDigits) return {TDecimalStatus::BeyondLimit, {}};
        denominator = PowerOfTen(static_cast<int>(-power));
    }
    const std::uint64_t common = std::gcd(numerator, denominator);
    return {TDecimalStatus::Ok, {numerator / common, denominator / common}};
}

std::string PlainDecimalText(TDecimalRatio value) {
    // Its denominator divides a power of ten no larger than the decimal's own.
    std::uint64_t scale = 1;
    std::size_t decimals = 0;
    while (scale % value.Denominator != 0) {
        if (decimals == static_cast<std::size_t>(ExactDigits)) throw std::invalid_argument("not a decimal ratio");
        scale *= 10;
        ++decimals;
    }
    std::string digits = std::to_string(value.Numerator * (scale / value.Denominator));
    if (decimals == 0) return digits;
    if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    digits.insert(digits.size() - decimals, ".");
    return digits;
}

TClockRatio BusClockRatio(TMcuFamily family, const TPllCandidate& setting) {
    return {2u * (setting.Synr + 1u),
            (setting.Refdv + 1u) * static_cast<std::uint32_t>(BusDivisor(family, setting.Postdiv))};
}

Extended BusClockOf(TDecimalRatio osc, TClockRatio ratio) {
    const std::uint32_t common = std::gcd(ratio.Multiplier, ratio.Divisor);
    return ExtendedOf(MultiplyWide(osc.Numerator, ratio.Multiplier / common)) /
           ExtendedOf(MultiplyWide(osc.Denominator, ratio.Divisor / common));
}

// With osc = oN / oD and target = tN / tD:
//   ppm / 10^6 = (oN x tD x Multiplier - tN x oD x Divisor) / (tN x oD x Divisor).
// Every factor of the decimals is at most 10^16 and Multiplier and Divisor at
// most 2^20, so both terms stay below 10^32 x 2^20 < 2^127: the difference
// fits in 128 bits. Within multiplies the difference by 10^6 x qD (below
// 2^201) and Text by 10^9 (below 2^157): 256 bits hold both.
TExactPpm::TExactPpm(TDecimalRatio osc, TClockRatio ratio, TDecimalRatio target) {
    constexpr std::uint32_t FactorLimit = 1u << 20;
    const auto withinLimit = [](TDecimalRatio value) {
        return value.Numerator <= ExactLimit && value.Denominator >= 1 && value.Denominator <= ExactLimit;
    };
    if (!withinLimit(osc) || !withinLimit(target) || target.Numerator == 0 || ratio.Multiplier == 0 ||
        ratio.Divisor == 0 || ratio.Multiplier > FactorLimit || ratio.Divisor > FactorLimit)
        throw std::invalid_argument("exact clock error: an operand outside its limits");
    const TUint256 clock = Times(Widen256(MultiplyWide(osc.Numerator, target.Denominator)), ratio.Multiplier);
    const TUint256 wanted = Times(Widen256(MultiplyWide(target.Numerator, osc.Denominator)), ratio.Divisor);
    m_negative = Less(clock, wanted);
    const TUint256 difference = m_negative ? Minus(wanted, clock) : Minus(clock, wanted);
    m_difference = {difference.Limbs[1], difference.Limbs[0]};
    m_target = {wanted.Limbs[1], wanted.Limbs[0]};
}

bool TExactPpm::Within(TDecimalRatio tolerance) const {
    if (tolerance.Numerator > ExactLimit || tolerance.Denominator == 0 || tolerance.Denominator > ExactLimit)
        throw std::invalid_argument("exact clock error: a tolerance outside its limits");
    const TUint256 error = Times(Times(Widen256(m_difference), 1'000'000), tolerance.Denominator);
    const TUint256 allowed = Times(Widen256(m_target), tolerance.Numerator);
    return !Less(allowed, error);
}

std::uint64_t TExactPpm::RoundedPpb() const {
    const TUint256 target = Widen256(m_target);
    const TQuotient thousandths = DivideFromEstimate(Times(Widen256(m_difference), 1'000'000'000), target,
                                                     ToDouble(m_difference) / ToDouble(m_target) * 1e9);
    std::uint64_t rounded = thousandths.Quotient;
    if (!Less(Times(thousandths.Remainder, 2), target)) ++rounded;  // at or past the half: away from zero
    return rounded;
}

std::string TExactPpm::Text() const {
    const std::uint64_t rounded = RoundedPpb();
    std::string fraction = std::to_string(rounded % 1000);
    fraction.insert(0, 3 - fraction.size(), '0');
    return (m_negative && rounded != 0 ? "-" : "") + std::to_string(rounded / 1000) + "." + fraction;
}

std::string TExactPpm::PpbText() const {
    const std::uint64_t rounded = RoundedPpb();
    return (m_negative && rounded != 0 ? "-" : "") + std::to_string(rounded);
}

std::string BusItemErrorPpb(TMcuFamily family, TDecimalRatio osc, const TPllCandidate& setting, std::string_view busText) {
    return TExactPpm(osc, BusClockRatio(family, setting), ExactDecimal(busText).Value).PpbText();
}

}  // namespace karvon
