// The software extended type against the x87 unit's 80-bit type, bit for
// bit: every operation over 10 million operands drawn as bit patterns, and the
// expressions of the calculation over their whole input ranges.
//
// These tests catch a wrong rounding: the target soft_extended_fault_tests
// builds them against a copy of the type compiled with
// KARVON_SOFT_EXTENDED_PLANTED_FAULT, which rounds ties away from zero instead
// of to even, and ctest requires that build to report failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "core/extended.h"
#include "core/soft_extended.h"

namespace karvon {
namespace {

#ifndef KARVON_OPERANDS_PER_OPERATION
#define KARVON_OPERANDS_PER_OPERATION 10000000
#endif
constexpr int OperandsPerOperation = KARVON_OPERANDS_PER_OPERATION;

// Windows starts threads at 53-bit precision: no reference there.
#if defined(KARVON_HAS_X87_TYPE) && !defined(_WIN32)

using Soft = TSoftExtended;

std::string Hex(Soft value) {
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%016llx", value.SignExponent(),
                  static_cast<unsigned long long>(value.Significand()));
    return text;
}

bool SameBits(Soft a, Soft b) { return a.SignExponent() == b.SignExponent() && a.Significand() == b.Significand(); }

// Canonical extended values weighted towards the cases that break arithmetic:
// ties and carries (significands with long runs of ones or zeros, or few bits),
// subnormals, the ends of the exponent range, infinities and NaN payloads.
class TOperandSource {
public:
    explicit TOperandSource(std::uint64_t seed) : Random_(seed) {}

    std::uint64_t Bits() { return Random_(); }
    int Below(int n) { return static_cast<int>(Random_() % static_cast<std::uint64_t>(n)); }

    std::uint64_t Significand() {
        const std::uint64_t r = Random_();
        switch (Below(6)) {
            case 0: return r;
            case 1: return r & ~((std::uint64_t{1} << (1 + Below(63))) - 1);  // few bits: exact products, ties
            case 2: return r | ((std::uint64_t{1} << (1 + Below(63))) - 1);   // a run of ones: carries
            case 3: return ~std::uint64_t{0};
            case 4: return 0;
            default: return (r & ~((std::uint64_t{1} << (1 + Below(62))) - 1)) | (std::uint64_t{1} << Below(62));
        }
    }

    int ExponentField() {
        switch (Below(8)) {
            case 0: return 1 + Below(0x7FFE);            // anywhere
            case 1: return Below(80);                     // subnormal results, 0 itself
            case 2: return 0x7FFE - Below(80);            // overflow
            case 3: return 0x7FFF;                        // infinity or NaN
            case 4: return 0;                             // zero or subnormal
            default: return 16383 - 100 + Below(200);     // everyday magnitudes
        }
    }

    Soft Make(int field, std::uint64_t significand, bool negative) {
        field &= 0x7FFF;
        if (field == 0) significand &= ~(std::uint64_t{1} << 63);
        else significand |= std::uint64_t{1} << 63;
        if (field == 0x7FFF && Below(4) == 0) significand = std::uint64_t{1} << 63;  // infinity
        return Soft::FromBits(static_cast<std::uint16_t>(field | (negative ? 0x8000 : 0)), significand);
    }

    Soft Value() { return Make(ExponentField(), Significand(), (Random_() & 1) != 0); }

    // A second operand near the first in exponent (alignment, cancellation) or anywhere.
    Soft Partner(Soft first) {
        const int field = first.SignExponent() & 0x7FFF;
        switch (Below(4)) {
            case 0: return Make(std::clamp(field - 70 + Below(140), 0, 0x7FFF), Significand(), (Random_() & 1) != 0);
            case 1: return Make(field, first.Significand() ^ (Random_() >> Below(64)), (Random_() & 1) != 0);
            default: return Value();
        }
    }

private:
    std::mt19937_64 Random_;
};

struct TMismatches {
    long Count = 0;
    std::string First;

    void Note(const std::string& what) {
        if (Count++ < 5) First += what + "\n";
    }
};

#define EXPECT_NO_MISMATCH(m) EXPECT_EQ((m).Count, 0) << (m).First

using BinarySoft = std::function<Soft(Soft, Soft)>;
using BinaryX87 = std::function<X87Extended(X87Extended, X87Extended)>;

struct TBinaryCase {
    const char* Name;
    BinarySoft SoftOp;
    BinaryX87 X87Op;
};

class SoftExtendedArithmetic : public testing::TestWithParam<TBinaryCase> {};

TEST_P(SoftExtendedArithmetic, EqualsTheX87UnitBitForBit) {
    const TBinaryCase& c = GetParam();
    TOperandSource source(0x5EED0000u + static_cast<std::uint64_t>(c.Name[0]));
    TMismatches m;
    for (int i = 0; i < OperandsPerOperation; ++i) {
        const Soft a = source.Value();
        const Soft b = source.Partner(a);
        const Soft expected = FromX87(c.X87Op(ToX87(a), ToX87(b)));
        const Soft actual = c.SoftOp(a, b);
        if (!SameBits(actual, expected))
            m.Note(Hex(a) + " " + c.Name + " " + Hex(b) + ": " + Hex(actual) + ", x87 " + Hex(expected));
    }
    EXPECT_NO_MISMATCH(m);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, SoftExtendedArithmetic,
    testing::Values(TBinaryCase{"Add", std::plus<Soft>(), std::plus<X87Extended>()},
                    TBinaryCase{"Subtract", std::minus<Soft>(), std::minus<X87Extended>()},
                    TBinaryCase{"Multiply", std::multiplies<Soft>(), std::multiplies<X87Extended>()},
                    TBinaryCase{"Divide", std::divides<Soft>(), std::divides<X87Extended>()}),
    [](const testing::TestParamInfo<TBinaryCase>& info) { return std::string(info.param.Name); });

TEST(SoftExtended, ComparisonsEqualTheX87Unit) {
    TOperandSource source(0xC0FFEE);
    TMismatches m;
    for (int i = 0; i < OperandsPerOperation; ++i) {
        Soft a = source.Value();
        Soft b = source.Partner(a);
        // Equal operands too: the value itself, and zeros of either sign.
        if (source.Below(8) == 0) b = a;
        if (source.Below(8) == 0) {
            a = Soft::FromBits(source.Below(2) ? 0x8000 : 0, 0);
            b = Soft::FromBits(source.Below(2) ? 0x8000 : 0, 0);
        }
        const X87Extended x = ToX87(a), y = ToX87(b);
        const int expected = (x < y) | (x <= y) << 1 | (x > y) << 2 | (x >= y) << 3 | (x == y) << 4 | (x != y) << 5;
        const int actual = (a < b) | (a <= b) << 1 | (a > b) << 2 | (a >= b) << 3 | (a == b) << 4 | (a != b) << 5;
        if (actual != expected)
            m.Note(Hex(a) + " vs " + Hex(b) + ": " + std::to_string(actual) + ", x87 " + std::to_string(expected));
    }
    EXPECT_NO_MISMATCH(m);
}

TEST(SoftExtended, SignOperationsRoundingAndFinitenessEqualTheX87Unit) {
    TOperandSource source(0xAB5);
    TMismatches m;
    for (int i = 0; i < OperandsPerOperation; ++i) {
        Soft a = source.Value();
        // Half of them near the integers, where rounding decides between neighbours.
        if (source.Below(2) == 0) a = source.Make(16383 - 2 + source.Below(68), source.Significand(), source.Below(2));
        const X87Extended x = ToX87(a);
        if (!SameBits(-a, FromX87(-x))) m.Note("negate " + Hex(a) + ": " + Hex(-a));
        if (!SameBits(Abs(a), FromX87(std::fabs(x)))) m.Note("abs " + Hex(a) + ": " + Hex(Abs(a)));
        if (IsFinite(a) != static_cast<bool>(std::isfinite(x))) m.Note("finite " + Hex(a));
        if (IsNaN(a) != static_cast<bool>(std::isnan(x))) m.Note("nan " + Hex(a));
        const Soft rounded = FromX87(std::nearbyint(x));
        if (!SameBits(RoundToEven(a), rounded)) m.Note("round " + Hex(a) + ": " + Hex(RoundToEven(a)) + ", x87 " + Hex(rounded));
    }
    EXPECT_NO_MISMATCH(m);
}

TEST(SoftExtended, NarrowingToFloatAndDoubleEqualsTheX87Unit) {
    TOperandSource source(0xF10A7);
    TMismatches m;
    for (int i = 0; i < OperandsPerOperation; ++i) {
        Soft a = source.Value();
        // Most of them at the edges of the double and float ranges: subnormal, overflow, ties.
        const int edges[] = {16383 - 1022, 16383 - 1074, 16383 + 1023, 16383 - 126, 16383 - 149, 16383 + 127, 16383};
        if (source.Below(4) != 0)
            a = source.Make(edges[source.Below(7)] - 3 + source.Below(6), source.Significand(), source.Below(2));
        const X87Extended x = ToX87(a);
        const double d = a.ToDouble(), dx = static_cast<double>(x);
        const float f = a.ToFloat(), fx = static_cast<float>(x);
        if (std::memcmp(&d, &dx, sizeof d) != 0) m.Note("double " + Hex(a));
        if (std::memcmp(&f, &fx, sizeof f) != 0) m.Note("float " + Hex(a));
    }
    EXPECT_NO_MISMATCH(m);
}

TEST(SoftExtended, WideningFromFloatDoubleAndIntEqualsTheX87Unit) {
    TOperandSource source(0x3D3D);
    TMismatches m;
    for (int i = 0; i < OperandsPerOperation; ++i) {
        // Bit patterns with every exponent field equally likely, subnormals and NaNs included.
        std::uint64_t bits = source.Bits();
        const int which = source.Below(3);
        if (which == 0) bits = (bits & ~(std::uint64_t{0x7FF} << 52)) | std::uint64_t(source.Below(0x800)) << 52;
        double d;
        std::memcpy(&d, &bits, sizeof d);
        auto fbits = static_cast<std::uint32_t>(bits >> 17);
        if (which == 1) fbits = (fbits & ~(0xFFu << 23)) | static_cast<std::uint32_t>(source.Below(0x100)) << 23;
        float f;
        std::memcpy(&f, &fbits, sizeof f);
        const int n = static_cast<int>(static_cast<std::uint32_t>(bits)) >> source.Below(32);
        if (!SameBits(Soft(d), FromX87(static_cast<X87Extended>(d)))) m.Note("from double " + std::to_string(d));
        if (!SameBits(Soft(f), FromX87(static_cast<X87Extended>(f)))) m.Note("from float " + std::to_string(f));
        if (!SameBits(Soft(n), FromX87(static_cast<X87Extended>(n)))) m.Note("from int " + std::to_string(n));
    }
    EXPECT_NO_MISMATCH(m);
}

// The NaN rules spelled out, for the reader; the sweeps above cover them too.
TEST(SoftExtended, NaNsFollowTheX87Rules) {
    const Soft quietSmall = Soft::FromBits(0x7FFF, 0xC000000000000001u);
    const Soft quietLarge = Soft::FromBits(0xFFFF, 0xC0000000000000FFu);
    const Soft signaling = Soft::FromBits(0x7FFF, 0x8000000000000F00u);
    const Soft one(1);
    const Soft infinity = Soft::FromBits(0x7FFF, 0x8000000000000000u);
    struct TCase {
        const char* What;
        Soft Actual;
        Soft Expected;
    } cases[] = {
        {"larger significand wins", quietSmall + quietLarge, quietLarge},
        {"quiet before signaling", signaling * quietSmall, quietSmall},
        {"signaling comes out quiet", signaling - one, Soft::FromBits(0x7FFF, 0xC000000000000F00u)},
        {"inf - inf is the indefinite NaN", infinity - infinity, Soft::FromBits(0xFFFF, 0xC000000000000000u)},
        {"0 / 0 is the indefinite NaN", Soft(0) / Soft(0), Soft::FromBits(0xFFFF, 0xC000000000000000u)},
    };
    for (const TCase& c : cases) {
        EXPECT_TRUE(SameBits(c.Actual, c.Expected)) << c.What << ": " << Hex(c.Actual);
        EXPECT_TRUE(SameBits(c.Expected, FromX87(ToX87(c.Actual)))) << c.What;
    }
}

// Each expression of the calculation, written once for both types.
template <class E> E W(float v) { return E(v); }
template <class E> E W(double v) { return E(v); }
template <class E> E W(int v) { return E(v); }
template <> X87Extended W<X87Extended>(float v) { return v; }
template <> X87Extended W<X87Extended>(double v) { return v; }
template <> X87Extended W<X87Extended>(int v) { return v; }
float ToFloatOf(Soft v) { return v.ToFloat(); }
float ToFloatOf(X87Extended v) { return static_cast<float>(v); }
double ToDoubleOf(Soft v) { return v.ToDouble(); }
double ToDoubleOf(X87Extended v) { return static_cast<double>(v); }
Soft RoundOf(Soft v) { return RoundToEven(v); }
X87Extended RoundOf(X87Extended v) { return std::nearbyint(v); }

template <class E>
float Vco(int s, int r, float fosc) { return ToFloatOf(W<E>(s + 1) / W<E>(r + 1) * (W<E>(2.0) * W<E>(fosc))); }
template <class E>
float Ref(int r, float fosc) { return ToFloatOf(W<E>(fosc) / W<E>(r + 1)); }
template <class E>
float InternalVco(int s, float fosc) { return ToFloatOf(W<E>(2.0) * W<E>(fosc) * W<E>(s + 1)); }
template <class E>
float Bus(float vco, int divisor) { return ToFloatOf(W<E>(vco) / W<E>(divisor)); }
template <class E>
float HalfVco(float vco) { return ToFloatOf(W<E>(vco) * W<E>(0.5)); }
template <class E>
double LockTime(float fref) { return ToDoubleOf(W<E>(256.0) / W<E>(fref) + W<E>(150.0)); }
template <class E>
double RoundedToStep(double value, double step) { return ToDoubleOf(RoundOf(W<E>(value) / W<E>(step)) * W<E>(step)); }
template <class E>
double ErrorPpm(float bus, double target) {
    return ToDoubleOf((W<E>(bus) - W<E>(target)) / W<E>(target) * W<E>(1.0e6));
}
// Digits accumulated, then scaled by a power of ten formed by squaring.
template <class E>
E PowerOfTen(int k) {
    E result = W<E>(1), factor = W<E>(10);
    for (; k > 0; k >>= 1) {
        if (k & 1) result = result * factor;
        factor = factor * factor;
    }
    return result;
}
template <class E>
E Parsed(const std::string& digits, int power) {
    E value = W<E>(0);
    for (char c : digits) value = value * W<E>(10) + W<E>(c - '0');
    return power >= 0 ? value * PowerOfTen<E>(power) : value / PowerOfTen<E>(-power);
}

TEST(SoftExtended, CalculationExpressionsEqualTheX87Unit) {
    std::mt19937_64 random(0xCA1C);
    std::uniform_real_distribution<float> fosc(0.001f, 200.0f);
    TMismatches m;
    // The message is made only for a mismatch: made for each of the millions of
    // checks, it took a quarter of the test's time, and more under ASan.
    const auto check = [&m](bool same, const char* what) {
        if (!same) m.Note(what);
    };
    for (int i = 0; i < 8000; ++i) {
        const float f = i < 4000 ? fosc(random) : static_cast<float>(i - 4000) * 0.0001f + 0.5f;
        for (int s = 0; s <= 127; ++s) {
            for (int r = 0; r <= 63; r += 1 + (i & 7)) check(Vco<Soft>(s, r, f) == Vco<X87Extended>(s, r, f), "vco");
            check(InternalVco<Soft>(s, f) == InternalVco<X87Extended>(s, f), "internal vco");
        }
        for (int r = 0; r <= 63; ++r) {
            check(Ref<Soft>(r, f) == Ref<X87Extended>(r, f), "ref");
            check(LockTime<Soft>(f / static_cast<float>(r + 1)) == LockTime<X87Extended>(f / static_cast<float>(r + 1)),
                  "lock time");
        }
        for (int divisor = 2; divisor <= 1024; divisor += 2) check(Bus<Soft>(f, divisor) == Bus<X87Extended>(f, divisor), "bus");
        check(HalfVco<Soft>(f) == HalfVco<X87Extended>(f), "half vco");
        const double target = static_cast<double>(fosc(random));
        check(ErrorPpm<Soft>(f, target) == ErrorPpm<X87Extended>(f, target), "ppm");
    }
    const double steps[] = {1.0, 0.1, 0.01, 0.001, 0.0001, 0.00001, 0.000001, 0.0000001, 0.00000001, 0.000000001};
    std::uniform_real_distribution<double> value(0.0, 1e6);
    for (int i = 0; i < 2000000; ++i) {
        // Half of them on exact halves of a step, where the step's own error decides.
        const double step = steps[i % 10];
        const double v = i % 2 == 0 ? value(random) : (std::floor(value(random) / step) + 0.5) * step;
        if (RoundedToStep<Soft>(v, step) != RoundedToStep<X87Extended>(v, step)) m.Note("round " + std::to_string(v));
    }
    for (int i = 0; i < 200000; ++i) {
        std::string digits(1 + random() % 30, '0');
        for (char& c : digits) c = static_cast<char>('0' + random() % 10);
        const int power = static_cast<int>(random() % 9900) - 4950;
        if (!SameBits(Parsed<Soft>(digits, power), FromX87(Parsed<X87Extended>(digits, power))))
            m.Note(digits + "e" + std::to_string(power));
    }
    EXPECT_NO_MISMATCH(m);
}

#else

TEST(SoftExtended, NeedsTheX87UnitToCompareWith) { GTEST_SKIP() << "no x87 unit here to compare with"; }

#endif

}  // namespace
}  // namespace karvon
