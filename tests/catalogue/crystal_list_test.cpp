/*
 * Checks the texts that FillCrystalList gives for two family profiles, in whole-megahertz and in
 * catalogue mode, with and without user values. The fixture's List() installs profile and mode
 * before each fill, and SetUserValues() writes the user table directly, so no file takes part.
 * Expected lists come from generated texts or from the list of another call, with literal texts
 * checked at chosen positions. The parameterized fixtures derive from the common one, so each case
 * starts with its own state and user table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/crystal_list.h"
#include "core/decimal_separator.h"

namespace karvon {
namespace {

using TItems = std::vector<std::string>;

class CrystalListTest : public testing::Test {
protected:
    // Installs the profile and the mode anew on each call, so one test can compare several
    // families; the user table stays as it was between calls.
    TItems List(const TFamilyProfile& profile, bool integerOnly) {
        InstallProfile(*state_, profile);
        state_->IntegerOscOnly = integerOnly ? 1 : 0;
        return FillCrystalList(*state_, user_, '.');
    }

    void SetUserValues(const std::vector<float>& values) {
        // A zero slot ends the scan, so clearing the table first keeps values of an earlier call
        // from being listed after the new ones.
        user_.UserOscTable.fill(0.0f);
        std::copy(values.begin(), values.end(), user_.UserOscTable.begin());
    }

    std::unique_ptr<TCalculatorState> state_ = std::make_unique<TCalculatorState>();
    TUserOscStore user_;
};

// Both ends are included: 4 to 16 gives 13 texts, which together with 1.0000 make Dorna's 14.
TItems WholeMegahertzTexts(int from, int to) {
    TItems texts;
    for (int n = from; n <= to; ++n) texts.push_back(std::to_string(n) + ".0000");
    return texts;
}

TEST_F(CrystalListTest, WholeMegahertzListsEveryWholeNumberOfTheRange) {
    EXPECT_EQ(List(KarvonProfile, true), WholeMegahertzTexts(2, 50));

    // Dorna takes 1 MHz and then 4 to 16, so 2 and 3 must be absent.
    TItems dorna{"1.0000"};
    const TItems fourToSixteen = WholeMegahertzTexts(4, 16);
    dorna.insert(dorna.end(), fourToSixteen.begin(), fourToSixteen.end());
    EXPECT_EQ(List(DornaProfile, true), dorna);
}

struct ListCase {
    const char* name;
    const TFamilyProfile* profile;
    bool integerOnly;
    std::size_t count;
    const char* first;
    const char* last;
    TItems userTail;  // what user values 20.5 then 3.3 add at the end
};

// GoogleTest finds this by argument-dependent lookup and names the case in a failure instead of
// dumping the struct's bytes.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class CrystalListModeTest : public CrystalListTest, public testing::WithParamInterface<ListCase> {};

TEST_P(CrystalListModeTest, ListsTheFamilysRangeAndUserValuesOnlyInTheCatalogue) {
    const ListCase& c = GetParam();
    const TItems standard = List(*c.profile, c.integerOnly);
    // Must stop the test on a mismatch, because front() and back() are undefined on an empty list.
    ASSERT_EQ(standard.size(), c.count);
    EXPECT_EQ(standard.front(), c.first);
    EXPECT_EQ(standard.back(), c.last);

    // The smaller 3.3 comes second, which shows that user values are appended and not sorted in.
    // Both lie outside Dorna's 4 to 16.
    SetUserValues({20.5f, 3.3f});
    TItems expected = standard;
    expected.insert(expected.end(), c.userTail.begin(), c.userTail.end());
    EXPECT_EQ(List(*c.profile, c.integerOnly), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CrystalListModeTest,
    testing::Values(ListCase{"KarvonWholeMegahertz", &KarvonProfile, true, 49, "2.0000", "50.0000", {}},
                    ListCase{"DornaWholeMegahertz", &DornaProfile, true, 14, "1.0000", "16.0000", {}},
                    ListCase{"KarvonCatalogue", &KarvonProfile, false, 362, "2.0000", "50.0000",
                             {"20.5000", "3.3000"}},
                    ListCase{"DornaCatalogue", &DornaProfile, false, 103, "1.0000", "16.0000", {}}),
    [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST_F(CrystalListTest, KarvonCatalogueKeepsTheTableOrderAndRepeatedTexts) {
    const TItems items = List(KarvonProfile, false);
    ASSERT_EQ(items.size(), 362u);
    // Positions count from 0. Sorting the list would move 14.9110 before 14.9105 and 19.9885
    // before 19.9000; removing duplicates would drop the second 29.8210.
    const std::pair<std::size_t, const char*> expected[] = {
        {1, "2.2000"},    {75, "14.3182"},  {85, "14.9110"},  {86, "14.9105"},  {161, "19.9885"},
        {162, "19.9000"}, {164, "20.0880"}, {165, "20.0166"}, {270, "29.8210"}, {271, "29.8210"}};
    for (const auto& [position, text] : expected) EXPECT_EQ(items[position], text) << "item " << position;
    EXPECT_EQ(std::count(items.begin(), items.end(), "29.8210"), 2);
}

TEST_F(CrystalListTest, DornaCatalogueHoldsTheStandardValuesFromFourToSixteen) {
    const TItems karvon = List(KarvonProfile, false);
    const TItems dorna = List(DornaProfile, false);
    ASSERT_EQ(dorna.size(), 103u);
    EXPECT_EQ(dorna[0], "1.0000");
    // Karvon's items 5 to 106, 102 texts, must equal all that follows Dorna's own 1.0000. The
    // four-iterator form also fails when the lengths differ.
    EXPECT_TRUE(std::equal(dorna.begin() + 1, dorna.end(), karvon.begin() + 5, karvon.begin() + 107));
    for (const char* outside : {"3.6864", "16.2140"})
        EXPECT_EQ(std::find(dorna.begin(), dorna.end(), outside), dorna.end()) << outside;
}

struct UserScanCase {
    const char* name;
    std::vector<float> user;
    TItems listed;
};

void PrintTo(const UserScanCase& c, std::ostream* os) { *os << c.name; }

class CrystalListUserScanTest : public CrystalListTest, public testing::WithParamInterface<UserScanCase> {};

TEST_P(CrystalListUserScanTest, KarvonCatalogueEndsWithTheListedUserValues) {
    const UserScanCase& c = GetParam();
    SetUserValues(c.user);
    const TItems items = List(KarvonProfile, false);
    // Stops the test before begin() + 362 could pass the end of a shorter list.
    ASSERT_EQ(items.size(), 362 + c.listed.size());
    EXPECT_EQ(TItems(items.begin() + 362, items.end()), c.listed);
}

std::vector<float> HundredInRange() {
    std::vector<float> values;
    // Steps of a quarter are exact in a float and run from 2.5 to 27.25, inside Karvon's range, so
    // none of the hundred is skipped.
    for (int i = 0; i < 100; ++i) values.push_back(2.5f + 0.25f * static_cast<float>(i));
    return values;
}

TItems HundredInRangeTexts() {
    TItems texts;
    for (int i = 0; i < 100; ++i) {
        // Whole hundredths keep float formatting out of the expected texts: i = 1 gives 275 and
        // 2.7500, i = 2 gives 300, whose cents "0" are padded to make 3.0000.
        const int hundredths = 250 + 25 * i;
        const std::string cents = std::to_string(hundredths % 100);
        texts.push_back(std::to_string(hundredths / 100) + "." + (cents.size() < 2 ? "0" : "") + cents + "00");
    }
    return texts;
}

// Zero, negative and NaN values stop the scan, so the 10.5 behind them is missing. Values merely
// out of range, infinity included, are passed over and the 10.5 behind them is still listed.
INSTANTIATE_TEST_SUITE_P(
    UserTables, CrystalListUserScanTest,
    testing::Values(
        UserScanCase{"AddedOrderKeptEvenWhenSmaller", {20.5f, 3.3f}, {"20.5000", "3.3000"}},
        UserScanCase{"ZeroSlotEndsTheScan", {12.5f, 0.0f, 10.5f}, {"12.5000"}},
        UserScanCase{"NegativeValueEndsTheScan", {-1.0f, 10.5f}, {}},
        UserScanCase{"NanEndsTheScan", {std::numeric_limits<float>::quiet_NaN(), 10.5f}, {}},
        UserScanCase{"OutOfRangeValuesAreSkipped",
                     {60.0f, 1.5f, std::numeric_limits<float>::infinity(), 10.5f},
                     {"10.5000"}},
        UserScanCase{"BoundsIncludedAndDuplicatesKept", {2.0f, 50.0f, 50.0f}, {"2.0000", "50.0000", "50.0000"}},
        UserScanCase{"RoundedLikeStandardItems", {29.821009f}, {"29.8210"}},
        UserScanCase{"AllHundredSlotsListed", HundredInRange(), HundredInRangeTexts()}),
    [](const testing::TestParamInfo<UserScanCase>& info) { return std::string(info.param.name); });

TEST_F(CrystalListTest, TextsUseTheCurrentDecimalSeparator) {
    InstallProfile(*state_, DornaProfile);
    state_->IntegerOscOnly = 0;
    const TItems withComma = FillCrystalList(*state_, user_, ',');
    EXPECT_EQ(withComma[0], "1,0000");
    EXPECT_EQ(withComma[4], "4,9990");

    // The setting outlasts this test, so '.' is set again for the tests that follow.
    SetDecimalSeparator(',');
    const TItems current = FillCrystalList(*state_, user_);
    SetDecimalSeparator('.');
    EXPECT_EQ(current, withComma);
}

}  // namespace
}  // namespace karvon
