/*
 * Runs the buses command through RunCli and checks its exit code, its output lines and its notes
 * on the error stream. The parameterized cases pin the TSV table by line count, first and last
 * row. The single tests cover rounding of the oscillator, folding of messages, the JSON and text
 * forms and the help.
 */
#include <gtest/gtest.h>

#include <string>

#include "run_cli.h"

namespace karvon {
namespace {

using testing_support::RunCli;

struct BusesCase {
    const char* name;
    const char* arguments;
    // Counts the header as well: 3749 lines are the header and rows 0 to 3747. Zero leaves the
    // count unchecked.
    std::size_t lines;
    // Null leaves this row unchecked, and the same holds for lastLine.
    const char* secondLine;
    const char* lastLine;
    // Checked in every case, so 0 means that the error stream must be empty.
    std::size_t notes;
};

class BusesCommandTest : public testing::TestWithParam<BusesCase> {};

TEST_P(BusesCommandTest, PrintsOneTsvLinePerBusEntry) {
    const BusesCase& c = GetParam();
    const auto run = RunCli(c.arguments);
    EXPECT_EQ(run.exitCode, 0);
    if (c.lines) {
        ASSERT_EQ(run.lines.size(), c.lines);
    }
    // Stops the test before lines[1] is read when there is no row under the header.
    ASSERT_GE(run.lines.size(), 2u);
    EXPECT_EQ(run.lines[0], "index\tbus\tbits\tsynr\trefdv\tpostdiv");
    if (c.secondLine) {
        EXPECT_EQ(run.lines[1], c.secondLine);
    }
    if (c.lastLine) {
        EXPECT_EQ(run.lines.back(), c.lastLine);
    }
    EXPECT_EQ(run.errorLines.size(), c.notes);
    // Searching backwards from position 0 can match only at the start of the line.
    for (const auto& line : run.errorLines) EXPECT_EQ(line.rfind("note: ", 0), 0u) << line;
}

// The bits column is the bus frequency as a single-precision pattern: 0.5 is 3F000000 and 50.0 is
// 42480000.
INSTANTIATE_TEST_SUITE_P(
    Cases, BusesCommandTest,
    testing::Values(
        BusesCase{"Karvon16", "buses --family karvon --osc 16 --format tsv", 3749, "0\t0.50000\t3F000000\t0\t0\t16",
                  "3747\t50.00000\t42480000\t24\t7\t0", 0},
        BusesCase{"Karvon6_354", "buses --family karvon --osc 6.354 --format tsv", 1633, nullptr, nullptr, 0},
        BusesCase{"DornaInternalReference", "buses --family dorna --osc 1 --format tsv", 450,
                  "0\t0.50000\t3F000000\t15\t0\t31", "448\t32.00000\t42000000\t31\t0\t0", 1},
        BusesCase{"KarvonUpperCaseFamily", "buses --family Karvon --osc 4 --format tsv", 1258,
                  "0\t0.50000\t3F000000\t3\t0\t16", "1256\t50.00000\t42480000\t24\t1\t0", 0},
        BusesCase{"KarvonOutsideCrystalRange", "buses --family karvon --osc 3.6864 --format tsv", 0, nullptr, nullptr, 1}),
    [](const testing::TestParamInfo<BusesCase>& info) { return std::string(info.param.name); });

TEST(BusesCommand, ComputesWithTheFourDecimalItemText) {
    const auto exact = RunCli("buses --family karvon --osc 14.31818 --format tsv");
    // 14.31818 rounded to four decimals is 14.3182, so both runs must print the same rows.
    const auto item = RunCli("buses --family karvon --osc 14.3182 --format tsv");
    EXPECT_EQ(exact.exitCode, 0);
    // Keeps the comparison below from passing on two outputs without rows.
    EXPECT_GT(exact.lines.size(), 1u);
    EXPECT_EQ(exact.lines, item.lines);
}

TEST(BusesCommand, FoldsMessageLineBreaksIntoBlanks) {
    const auto run = RunCli("buses --family karvon --osc 1 --format tsv");
    ASSERT_EQ(run.errorLines.size(), 2u);
    EXPECT_EQ(run.errorLines[0],
              "note: 1MHz valid for Dorna Internal Reference (PEI mode) only! Use 4-16MHz crystal osc. in PEE mode.");
    EXPECT_EQ(run.errorLines[1],
              "note: Please keep the following frequency ranges: LCP-Pierce: 4 - 16MHz FS-Pierce: 2 - 40MHz Ext. clock: 2 "
              "- 50MHz(Karvon), 40MHz(Tolvi)");
    // Only the header is left: this oscillator gives no rows for this family, yet for Dorna the
    // same value gives 449.
    EXPECT_EQ(run.lines.size(), 1u);
}

TEST(BusesCommand, JsonAndTextCarryTheSameEntries) {
    const auto json = RunCli("buses --family dorna --osc 8 --format json");
    EXPECT_EQ(json.exitCode, 0);
    std::string all;
    // The lines are joined without breaks, so the indentation of each stays in the text as the two
    // blanks expected below.
    for (const auto& line : json.lines) all += line;
    EXPECT_TRUE(all.starts_with(R"({  "family": "Dorna",  "oscillator": 8.0,  "rows": [)")) << all.substr(0, 80);
    EXPECT_NE(all.find("\"bus\": 32.0,"), std::string::npos) << "the bus frequency as a number";
    EXPECT_NE(all.find("\"bits\": \"42000000\""), std::string::npos);

    const auto text = RunCli("buses --family dorna --osc 8");
    ASSERT_EQ(text.lines.size(), 1089u);
    EXPECT_NE(text.lines.back().find("32.00000"), std::string::npos);
}

TEST(BusesCommand, HelpDescribesEveryOption) {
    const auto run = RunCli("buses --help");
    EXPECT_EQ(run.exitCode, 0);
    std::string all;
    for (const auto& line : run.lines) all += line + "\n";
    for (const char* option : {"--family", "--osc", "--format"}) EXPECT_NE(all.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace karvon
