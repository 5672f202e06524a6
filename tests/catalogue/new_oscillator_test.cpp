// The add step: its texts, the range, the two ways of holding a value against
// the tables, and the room in myosc.cfg (a value is reported as added only when
// the next start will list it).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "catalogue/crystal_list.h"
#include "catalogue/new_oscillator.h"
#include "tests/catalogue/myosc_file.h"
#include "tests/catalogue/temp_directory.h"

namespace karvon {
namespace {

namespace fs = std::filesystem;
using testing_support::TTempDirectory;
using testing_support::WriteMyosc;

constexpr float NewOscNan = std::numeric_limits<float>::quiet_NaN();

const std::string Full = ListFullMessage();

std::vector<float> NewOscRamp(std::size_t count, float first = 20.0f) {
    std::vector<float> values;
    for (std::size_t i = 0; i < count; ++i) values.push_back(first + 0.125f * static_cast<float>(i));
    return values;
}

std::vector<float> With(std::vector<float> values, std::size_t at, float value) {
    values[at] = value;
    return values;
}

// The Karvon catalogue list after a restart: the user's values follow the 362 standard ones.
std::vector<std::string> UserItemsAfterRestart(const fs::path& file) {
    TUserOscStore store;
    LoadUserOscillators(store, file);
    TCalculatorState state;
    state.IntegerOscOnly = 0;
    std::vector<std::string> items = FillCrystalList(state, store, '.');
    return {items.begin() + 362, items.end()};
}

struct RoomCase {
    const char* name;
    std::vector<float> records;
    std::size_t tornBytes;
    TNewOscOutcome outcome;
    std::string message;
};

void PrintTo(const RoomCase& c, std::ostream* os) { *os << c.name; }

class NewOscRoomTest : public testing::TestWithParam<RoomCase> {
protected:
    fs::path File() const { return dir_.Path / UserOscFileName; }
    TTempDirectory dir_;
};

TEST_P(NewOscRoomTest, AddsOnlyWhatTheNextStartLists) {
    const RoomCase& c = GetParam();
    WriteMyosc(File(), c.records, c.tornBytes);
    TUserOscStore loaded;
    LoadUserOscillators(loaded, File());
    const auto before = UserItemsAfterRestart(File());

    const TNewOscResult result = AddNewOscillator(13.7f, loaded, TNewOscMatch::SameValue, File());

    EXPECT_EQ(result.Outcome, c.outcome);
    EXPECT_EQ(result.Message, c.message);
    const auto after = UserItemsAfterRestart(File());
    if (c.outcome == TNewOscOutcome::Added) {
        ASSERT_EQ(after.size(), before.size() + 1);
        EXPECT_EQ(after.back(), "13.7000");
    } else {
        EXPECT_EQ(after, before);
        EXPECT_EQ(fs::file_size(File()), c.records.size() * 4 + c.tornBytes);
    }
}

const std::string Ends400Zeros =
    "User oscillator list ends at record 1 of myosc.cfg:\n100 of its 100 records are not usable frequencies "
    "(0, negative or not a number).\nA new frequency would never be listed.";

std::string EndsAt(int record, int unusable, int records) {
    return "User oscillator list ends at record " + std::to_string(record) + " of myosc.cfg:\n" +
           std::to_string(unusable) + " of its " + std::to_string(records) +
           " records are not usable frequencies (0, negative or not a number).\n"
           "A new frequency would never be listed.";
}

INSTANTIATE_TEST_SUITE_P(
    Files, NewOscRoomTest,
    testing::Values(
        RoomCase{"NoRecords", {}, 0, TNewOscOutcome::Added, ""},
        RoomCase{"NinetyNine", NewOscRamp(99), 0, TNewOscOutcome::Added, ""},
        RoomCase{"NinetyNineAndTornBytes", NewOscRamp(99), 3, TNewOscOutcome::Added, ""},
        RoomCase{"Hundred", NewOscRamp(100), 0, TNewOscOutcome::ListFull, Full},
        RoomCase{"HundredFifty", NewOscRamp(150), 0, TNewOscOutcome::ListFull, Full},
        // A value no family lists still takes its slot, but ends nothing.
        RoomCase{"PositiveValuesOutsideEveryRange", {60.0f, 1.5f, std::numeric_limits<float>::infinity()}, 0,
                 TNewOscOutcome::Added, ""},
        RoomCase{"FourHundredZeroBytes", std::vector<float>(100, 0.0f), 0, TNewOscOutcome::ListEndsBefore,
                 Ends400Zeros},
        RoomCase{"ZeroBetweenValues", {20.5f, 0.0f, 3.3f}, 0, TNewOscOutcome::ListEndsBefore, EndsAt(2, 1, 3)},
        RoomCase{"NegativeZero", {20.5f, -0.0f}, 0, TNewOscOutcome::ListEndsBefore, EndsAt(2, 1, 2)},
        RoomCase{"NegativeAndNan", {-4.0f, 20.5f, NewOscNan}, 0, TNewOscOutcome::ListEndsBefore, EndsAt(1, 2, 3)},
        RoomCase{"ZeroAtTheLastLoadedRecord", With(NewOscRamp(100), 99, 0.0f), 0, TNewOscOutcome::ListEndsBefore,
                 EndsAt(100, 1, 100)},
        // Beyond the loaded records a zero changes nothing: the list is full before it.
        RoomCase{"ZeroBeyondTheLoadedRecords", With(NewOscRamp(101), 100, 0.0f), 0, TNewOscOutcome::ListFull, Full}),
    [](const testing::TestParamInfo<RoomCase>& info) { return std::string(info.param.name); });

// The texts every front-end tells, as the window has always written them.
TEST(NewOscTexts, AreTheWindowsOwn) {
    EXPECT_EQ(OutOfRangeMessage(), "Frequency out of range (2..50MHz)");
    EXPECT_STREQ(InStandardTableMessage, "Frequency allready exists in the list");
    EXPECT_STREQ(InUserTableMessage, "Frequency allready defined");
    EXPECT_EQ(ListFullMessage(), "User oscillator list is full (100 entries)");
    EXPECT_EQ(SaveFailedMessage("Is a directory"), "Cannot save the new frequency to myosc.cfg: Is a directory");
}

struct MatchCase {
    const char* name;
    float value;
    std::vector<float> loaded;
    TNewOscOutcome sameValue;
    TNewOscOutcome sameItemText;
};

void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

class NewOscMatchTest : public testing::TestWithParam<MatchCase> {};

// Each check under both rules: a refused value leaves the file as it was, an accepted one adds its record.
TEST_P(NewOscMatchTest, RefusesWhatTheRuleHoldsAlreadyListed) {
    const MatchCase& c = GetParam();
    for (const auto& [match, outcome] : {std::pair{TNewOscMatch::SameValue, c.sameValue},
                                         std::pair{TNewOscMatch::SameItemText, c.sameItemText}}) {
        SCOPED_TRACE(match == TNewOscMatch::SameValue ? "same value" : "same item text");
        TTempDirectory dir;
        const fs::path file = dir.Path / UserOscFileName;
        WriteMyosc(file, c.loaded);
        TUserOscStore loaded;
        LoadUserOscillators(loaded, file);

        const TNewOscResult result = AddNewOscillator(c.value, loaded, match, file);

        EXPECT_EQ(result.Outcome, outcome);
        const std::string expected = outcome == TNewOscOutcome::OutOfRange        ? OutOfRangeMessage()
                                     : outcome == TNewOscOutcome::InStandardTable ? InStandardTableMessage
                                     : outcome == TNewOscOutcome::InUserTable     ? InUserTableMessage
                                                                                  : "";
        EXPECT_EQ(result.Message, expected);
        EXPECT_EQ(fs::file_size(file), 4 * (c.loaded.size() + (outcome == TNewOscOutcome::Added ? 1 : 0)));
    }
}

constexpr TNewOscOutcome Added = TNewOscOutcome::Added;
constexpr TNewOscOutcome OutOfRange = TNewOscOutcome::OutOfRange;
constexpr TNewOscOutcome InStandard = TNewOscOutcome::InStandardTable;
constexpr TNewOscOutcome InUser = TNewOscOutcome::InUserTable;

INSTANTIATE_TEST_SUITE_P(
    Values, NewOscMatchTest,
    testing::Values(
        // The range takes its own ends, which go on to the standard table; the floats beyond them are out.
        MatchCase{"BelowTwo", std::nextafter(2.0f, 0.0f), {}, OutOfRange, OutOfRange},
        MatchCase{"Two", 2.0f, {}, InStandard, InStandard},
        MatchCase{"Fifty", 50.0f, {}, InStandard, InStandard},
        MatchCase{"AboveFifty", std::nextafter(50.0f, 100.0f), {}, OutOfRange, OutOfRange},
        // The range comes first, even where the item would read like a standard one.
        MatchCase{"ListsAsTwoButBelowIt", 1.99999f, {}, OutOfRange, OutOfRange},
        MatchCase{"Standard", 14.31818f, {}, InStandard, InStandard},
        MatchCase{"ListsLikeAStandardOne", 14.3182f, {}, Added, InStandard},  // 14.31818 lists as 14.3182
        MatchCase{"Loaded", 13.0f, {20.5f, 13.0f}, InUser, InUser},
        MatchCase{"ListsLikeALoadedOne", 13.00001f, {20.5f, 13.0f}, Added, InUser},
        MatchCase{"TheNextItemText", 13.0001f, {13.0f}, Added, Added},
        MatchCase{"New", 31.0f, {13.0f}, Added, Added}),
    [](const testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

// Every caller goes through this range check, the page's import of raw records
// among them, so values no number reader would give are refused here too.
TEST(NewOscRange, RefusesZeroAndNonFiniteValues) {
    TTempDirectory dir;
    const fs::path file = dir.Path / UserOscFileName;
    for (float value : {0.0f, NewOscNan, -NewOscNan, std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity()}) {
        for (TNewOscMatch match : {TNewOscMatch::SameValue, TNewOscMatch::SameItemText})
            EXPECT_EQ(AddNewOscillator(value, TUserOscStore{}, match, file).Outcome, TNewOscOutcome::OutOfRange)
                << value;
    }
    EXPECT_FALSE(fs::exists(file));
}

// A file that cannot take the record: the system's reason, and nothing reported as added.
TEST(NewOscSave, TellsWhyTheFileTookNothing) {
    TTempDirectory dir;
    const fs::path file = dir.Path / UserOscFileName;
    fs::create_directory(file);
    const TNewOscResult result = AddNewOscillator(13.0f, TUserOscStore{}, TNewOscMatch::SameValue, file);
    EXPECT_EQ(result.Outcome, TNewOscOutcome::SaveFailed);
    EXPECT_EQ(result.Message, SaveFailedMessage(std::system_category().message(EISDIR)));
}

// The table loaded at start learns nothing, so the room is counted in the file itself.
TEST(NewOscRoom, CountsTheRecordsAppendedInThisRun) {
    TTempDirectory dir;
    const fs::path file = dir.Path / UserOscFileName;
    WriteMyosc(file, NewOscRamp(98));
    TUserOscStore loaded;
    LoadUserOscillators(loaded, file);

    std::vector<TNewOscOutcome> outcomes;
    for (float value : {13.7f, 13.9f, 14.1f})
        outcomes.push_back(AddNewOscillator(value, loaded, TNewOscMatch::SameValue, file).Outcome);

    EXPECT_EQ(outcomes,
              (std::vector{TNewOscOutcome::Added, TNewOscOutcome::Added, TNewOscOutcome::ListFull}));
    EXPECT_EQ(fs::file_size(file), 400u);
    const auto listed = UserItemsAfterRestart(file);
    ASSERT_EQ(listed.size(), 100u);
    EXPECT_EQ(listed[98], "13.7000");
    EXPECT_EQ(listed[99], "13.9000");
}

TEST(NewOscRoom, ScanCountsWholeRecordsOfTheWholeFile) {
    TTempDirectory dir;
    const fs::path file = dir.Path / UserOscFileName;
    EXPECT_EQ(ScanUserOscFile(file).Count, 0u);  // missing
    // More than one read's worth, so that the records of every read are counted.
    WriteMyosc(file, With(With(NewOscRamp(2500), 7, NewOscNan), 2400, 0.0f), 2);
    const TUserOscFileRecords records = ScanUserOscFile(file);
    EXPECT_EQ(records.Count, 2500u);
    EXPECT_EQ(records.ListEnd, 7u);
    EXPECT_EQ(records.EndingCount, 2u);
    ASSERT_EQ(::mkfifo((dir.Path / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(ScanUserOscFile(dir.Path / "fifo").Count, 0u);  // returns at once, without a writer
}

}  // namespace
}  // namespace karvon
