/*
 * Pins the contents of the StandardCrystals table, so that a changed, lost or moved entry shows as
 * a failure. The table ends in a zero that is no crystal, and the checks of order and distinctness
 * stop before it. Values are compared exactly, without a tolerance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <set>
#include <vector>

#include "catalogue/standard_crystals.h"

namespace karvon {
namespace {

// Index of the closing zero, and so also the number of real values before it.
constexpr std::size_t ClosingSlot = StandardCrystalSlots - 1;

TEST(StandardCrystalsTest, HoldsDifferentPositiveValuesAndClosesWithZero) {
    EXPECT_EQ(StandardCrystals[ClosingSlot], 0.0f);
    // A set drops repeats and sorts: its size proves the values differ, and its two ends are the
    // smallest and the largest.
    const std::set<float> distinct(StandardCrystals.begin(), StandardCrystals.begin() + ClosingSlot);
    EXPECT_EQ(distinct.size(), ClosingSlot);
    EXPECT_EQ(*distinct.begin(), 2.0f);
    EXPECT_EQ(*distinct.rbegin(), 50.0f);
}

// Catches a transposed or mistyped literal: the order only breaks where the catalogue itself is unsorted.
TEST(StandardCrystalsTest, RisesExceptAtTheThreeUnsortedPlaces) {
    std::vector<std::size_t> falls;
    // Starts at 1 because each value is compared with the one before it. The closing zero is left
    // out, since it would count as one more fall.
    for (std::size_t slot = 1; slot < ClosingSlot; ++slot)
        if (!(StandardCrystals[slot] > StandardCrystals[slot - 1])) falls.push_back(slot);
    EXPECT_EQ(falls, (std::vector<std::size_t>{86, 162, 165}));
}

TEST(StandardCrystalsTest, HoldsEveryWholeMegahertzButSeven) {
    std::vector<int> missing;
    for (int n = 2; n <= 50; ++n)
        if (std::find(StandardCrystals.begin(), StandardCrystals.end(), static_cast<float>(n)) == StandardCrystals.end())
            missing.push_back(n);
    EXPECT_EQ(missing, (std::vector<int>{3, 13, 31, 43, 46, 47, 49}));
}

TEST(StandardCrystalsTest, HoldsTheDornaRangeBetweenSlots5And106) {
    EXPECT_EQ(StandardCrystals[5], 4.0f);
    EXPECT_EQ(StandardCrystals[106], 16.0f);
    // Slots 5 to 106 with both ends are 106 - 5 + 1 = 102 values.
    const auto inRange = std::count_if(StandardCrystals.begin(), StandardCrystals.end(),
                                       [](float v) { return v >= 4.0f && v <= 16.0f; });
    EXPECT_EQ(inRange, 102);
}

// Bit patterns of the nearest single-precision values, worked out independently of the compiler.
TEST(StandardCrystalsTest, SlotsHoldTheNearestSinglePrecisionValues) {
    struct Slot {
        std::size_t index;
        std::uint32_t bits;
    };
    // The last two entries lie 5 units in the last place apart (0x68 and 0x6D), so dropping the
    // final digits of 29.821009 would show.
    const Slot slots[] = {{1, 0x400CCCCD},    // 2.2
                          {75, 0x41651744},   // 14.31818
                          {165, 0x41A0220F},  // 20.01663
                          {226, 0x41C45D16},  // 24.545452
                          {270, 0x41EE9168},  // 29.821
                          {271, 0x41EE916D}}; // 29.821009
    for (const Slot& slot : slots)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(StandardCrystals[slot.index]), slot.bits) << "slot " << slot.index;
}

}  // namespace
}  // namespace karvon
