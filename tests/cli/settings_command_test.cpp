/*
 * Runs the real command-line program's settings command and compares exit code, standard output
 * and standard error with exact expected text. One listing serves as the reference for several
 * ways of choosing the same entry. A parameterised suite then covers inputs that add messages,
 * where the register listing must stay whole on standard output. Each run is a separate process,
 * so the tests share only constants.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "run_cli.h"

namespace karvon {
namespace {

using testing_support::RunCli;

// The values agree with each other: REFCLK is 16 / (1 + 1) = 8 MHz, VCO is 2 x 8 x (4 + 1) = 80
// MHz, and the bus is half of that.
const std::vector<std::string> Karvon16Bus40 = {
    "Oscillator     16.0000 MHz", "Bus Freq.      40.00000 MHz", "SYNR           0x44",
    "REFDV          0x81",        "POSTDIV        0x00",         "VCO Freq.      80.00 MHz",
    "REFCLK Freq.   8.00 MHz",    "Max Lock time  182.00 us",    "FDIV           0x0F"};

TEST(SettingsCommand, ShowsTheRegisterValuesOfTheChosenBusFrequency) {
    const auto run = RunCli("settings --family karvon --osc 16 --bus 40");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines, Karvon16Bus40);
    EXPECT_TRUE(run.errorLines.empty());
}

TEST(SettingsCommand, FindsTheEntryByItsListTextOrByItsIndex) {
    const auto table = RunCli("table --family karvon --osc 16 --format tsv");
    std::string index;
    // The tabs on both sides match a whole cell, so 140.00000 would not count. The index is the
    // row's first cell.
    for (const auto& line : table.lines)
        if (line.find("\t40.00000\t") != std::string::npos) index = line.substr(0, line.find('\t'));
    ASSERT_FALSE(index.empty());

    // The list's own text, the same number in another notation, and the index must all select one
    // entry.
    for (const std::string& choice : {std::string("--bus 40.00000"), std::string("--bus 4e1"), "--index " + index}) {
        const auto run = RunCli("settings --family karvon --osc 16.0000 " + choice);
        EXPECT_EQ(run.exitCode, 0) << choice;
        EXPECT_EQ(run.lines, Karvon16Bus40) << choice;
    }
}

struct SettingsNotesCase {
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    const char* arguments;
    const char* fdivLine;
    std::vector<std::string> notes;
};

void PrintTo(const SettingsNotesCase& c, std::ostream* out) { *out << c.name; }

class SettingsNotesTest : public testing::TestWithParam<SettingsNotesCase> {};

TEST_P(SettingsNotesTest, AdvisoryMessagesGoToStandardErrorAsNotesOrWarnings) {
    const SettingsNotesCase& c = GetParam();
    const auto run = RunCli(c.arguments);
    EXPECT_EQ(run.exitCode, 0);
    // Stops here on a short listing, since back() on an empty vector is undefined.
    ASSERT_EQ(run.lines.size(), 9u);
    EXPECT_EQ(run.lines.back(), c.fdivLine);
    EXPECT_EQ(run.errorLines, c.notes);
}

const std::string SettingsRangesNote =
    "note: Please keep the following frequency ranges: LCP-Pierce: 4 - 16MHz FS-Pierce: 2 - 40MHz Ext. "
    "clock: 2 - 50MHz(Karvon), 40MHz(Tolvi)";
const std::string NvmNote = "note: NVM Erase/Write operations not possible for fbus < 1Mhz";

// In FdivWarning, 2.2 MHz / (2 + 1) is 0.73 MHz, under the 0.8 limit, while dividing by 2 gives
// 1.1, over 1.05.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsNotesTest,
    testing::Values(
        SettingsNotesCase{"FdivWarning", "settings --family karvon --osc 2.2 --bus 1", "FDIV           0x02",
                          {SettingsRangesNote,
                           "warning: Cannot calculate proper FDIV value to fit into the allowed flash clock range for "
                           "the selected Fosc Specified: (0.8 - 1.05)MHz Calculated: 0.73MHz"}},
        SettingsNotesCase{"BelowOneMhz", "settings --family karvon --osc 16 --bus 0.5", "FDIV           N/A", {NvmNote}},
        SettingsNotesCase{"DornaBelowOneMhz", "settings --family dorna --osc 8 --index 0", "FDIV           N/A", {NvmNote}},
        SettingsNotesCase{"DornaInternalReference", "settings --family dorna --osc 1 --bus 1", "FDIV           0x00",
                          {"note: 1MHz valid for Dorna Internal Reference (PEI mode) only! Use 4-16MHz crystal osc. in PEE mode."}}),
    [](const testing::TestParamInfo<SettingsNotesCase>& info) { return std::string(info.param.name); });

TEST(SettingsCommand, HelpSaysThatBusOrIndexIsRequired) {
    const auto run = RunCli("settings --help");
    EXPECT_EQ(run.exitCode, 0);
    std::string all;
    // Newlines are kept, so a phrase wrapped across two lines would not be found.
    for (const auto& line : run.lines) all += line + "\n";
    EXPECT_NE(all.find("this or --index is required"), std::string::npos) << all;
    EXPECT_NE(all.find("this or --bus is required"), std::string::npos) << all;
}

}  // namespace
}  // namespace karvon
