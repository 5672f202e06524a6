// The portable 128-bit multiply and divide against the compiler's 128-bit integers.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "core/wide_arithmetic.h"

namespace karvon {
namespace {

#if defined(__SIZEOF_INT128__)

using Wide = unsigned __int128;

Wide AsWide(TUint128 v) { return Wide{v.High} << 64 | v.Low; }

// Operands with long runs of ones and zeros, where a carry or a digit
// correction goes wrong first, and the extremes.
std::uint64_t Operand(std::mt19937_64& random) {
    const std::uint64_t r = random();
    switch (random() % 5) {
        case 0: return r >> (random() % 64);
        case 1: return r | ((std::uint64_t{1} << (random() % 64)) - 1);
        case 2: return r & ~((std::uint64_t{1} << (random() % 64)) - 1);
        case 3: return random() % 2 ? ~std::uint64_t{0} : 0;
        default: return r;
    }
}

TEST(WideArithmetic, PortableMultiplyEqualsTheWideType) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 2000000; ++i) {
        const std::uint64_t a = Operand(random), b = Operand(random);
        ASSERT_TRUE(AsWide(MultiplyWidePortable(a, b)) == Wide{a} * b) << a << " x " << b;
        ASSERT_TRUE(MultiplyWide(a, b) == MultiplyWidePortable(a, b)) << a << " x " << b;
    }
}

// Beside the random operands, every pair of the words where a carry or a
// borrow runs through every column: all ones, all-ones halves, single bits.
constexpr std::uint64_t EdgeWords[] = {0,
                                       1,
                                       0xFFFFFFFFu,
                                       std::uint64_t{1} << 32,
                                       0xFFFFFFFF00000000u,
                                       0x7FFFFFFFFFFFFFFFu,
                                       std::uint64_t{1} << 63,
                                       0x80000000FFFFFFFFu,
                                       0xFFFFFFFE00000001u,
                                       ~std::uint64_t{0}};

TEST(WideArithmetic, PortableFormsEqualTheWideTypeForEdgeWords) {
    for (const std::uint64_t a : EdgeWords)
        for (const std::uint64_t b : EdgeWords) {
            EXPECT_TRUE(AsWide(MultiplyWidePortable(a, b)) == Wide{a} * b) << a << " x " << b;
            const std::uint64_t divisor = a | std::uint64_t{1} << 63;
            for (const std::uint64_t high : {std::uint64_t{0}, b % divisor, divisor - 1}) {
                const TUint128 numerator{high, b};
                const TDivision portable = DivideWidePortable(numerator, divisor);
                EXPECT_EQ(portable.Quotient, static_cast<std::uint64_t>(AsWide(numerator) / divisor))
                    << high << " " << b << " / " << divisor;
                EXPECT_EQ(portable.Remainder, static_cast<std::uint64_t>(AsWide(numerator) % divisor))
                    << high << " " << b << " / " << divisor;
            }
        }
}

TEST(WideArithmetic, PortableDivideEqualsTheWideType) {
    std::mt19937_64 random(11);
    for (int i = 0; i < 2000000; ++i) {
        const std::uint64_t divisor = Operand(random) | std::uint64_t{1} << 63;
        // The high half up to divisor - 1, the largest that keeps the quotient in 64 bits.
        const std::uint64_t high = i % 4 == 0 ? divisor - 1 : Operand(random) % divisor;
        const TUint128 numerator{high, Operand(random)};
        const TDivision portable = DivideWidePortable(numerator, divisor);
        ASSERT_EQ(portable.Quotient, static_cast<std::uint64_t>(AsWide(numerator) / divisor)) << high << " " << divisor;
        ASSERT_EQ(portable.Remainder, static_cast<std::uint64_t>(AsWide(numerator) % divisor)) << high << " " << divisor;
        const TDivision fast = DivideWide(numerator, divisor);
        ASSERT_EQ(fast.Quotient, portable.Quotient);
        ASSERT_EQ(fast.Remainder, portable.Remainder);
    }
}

#else

TEST(WideArithmetic, NeedsA128BitTypeToCompareWith) { GTEST_SKIP() << "no 128-bit integers here"; }

#endif

}  // namespace
}  // namespace karvon
