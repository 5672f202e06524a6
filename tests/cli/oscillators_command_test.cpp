#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/user_osc_store.h"
#include "cli/cli_support.h"
#include "run_cli.h"
#include "tests/catalogue/temp_directory.h"

namespace karvon {
namespace {

using testing_support::RunCli;
using testing_support::TCurrentDirectoryGuard;
using testing_support::TTempDirectory;

struct OscillatorsCase {
    const char* name;
    const char* arguments;
    std::vector<float> myoscCfg;  // written to myosc.cfg in the current directory when not empty
    int exitCode;
    std::size_t lineCount;
    const char* first;
    const char* last;
};

void PrintTo(const OscillatorsCase& c, std::ostream* os) { *os << c.name; }

class OscillatorsCommandTest : public testing::TestWithParam<OscillatorsCase> {
protected:
    TTempDirectory dir_;
};

TEST_P(OscillatorsCommandTest, PrintsTheWindowsListOneTextPerLine) {
    const OscillatorsCase& c = GetParam();
    for (float value : c.myoscCfg) ASSERT_TRUE(AppendUserOscillator(value, dir_.Path / UserOscFileName).Ok);

    const TCurrentDirectoryGuard inside(dir_.Path);
    const auto run = RunCli(c.arguments);

    EXPECT_EQ(run.exitCode, c.exitCode);
    ASSERT_EQ(run.lines.size(), c.lineCount);
    if (c.lineCount == 0) return;
    EXPECT_EQ(run.lines.front(), c.first);
    EXPECT_EQ(run.lines.back(), c.last);
    // Every line must read back as the same oscillator in the commands that take --osc.
    for (const std::string& line : run.lines) EXPECT_EQ(cli::OscillatorItemText("--osc", line), line);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, OscillatorsCommandTest,
    testing::Values(
        OscillatorsCase{"DornaCatalogueWithoutMyoscCfg", "oscillators --family dorna --catalogue", {}, 0, 103,
                        "1.0000", "16.0000"},
        OscillatorsCase{"KarvonWholeMegahertz", "oscillators --family karvon", {}, 0, 49, "2.0000", "50.0000"},
        OscillatorsCase{"KarvonCatalogueReadsMyoscCfg", "oscillators --family karvon --catalogue",
                        {20.5f, 3.3f}, 0, 364, "2.0000", "3.3000"},
        OscillatorsCase{"WholeMegahertzIgnoresMyoscCfg", "oscillators --family dorna", {10.5f}, 0, 14, "1.0000",
                        "16.0000"},
        OscillatorsCase{"UnknownFamilyIsAUsageError", "oscillators --family other", {}, 2, 0, "", ""}),
    [](const testing::TestParamInfo<OscillatorsCase>& info) { return std::string(info.param.name); });

// --add goes through the dialog's checks and messages; a refusal is exit code 1 and writes nothing.
TEST(OscillatorsCommand, AddTakesTheDialogsChecksInOrder) {
    TTempDirectory dir;
    const TCurrentDirectoryGuard inside(dir.Path);
    struct TStep {
        const char* add;
        int exitCode;
        const char* error;  // empty: accepted
        std::uintmax_t fileSize;
    };
    const TStep steps[] = {
        {"13.7", 0, "", 4},
        {"13.7", 1, "error: Frequency allready defined", 4},
        {"60", 1, "error: Frequency out of range (2..50MHz)", 4},
        {"1.99", 1, "error: Frequency out of range (2..50MHz)", 4},
        {"12", 1, "error: Frequency allready exists in the list", 4},
        {"50", 1, "error: Frequency allready exists in the list", 4},
        {"31", 0, "", 8},
        {"abc", 2, "error: --add: 'abc' is not a number", 8},
        // It has no output: an output file would only be made empty.
        {"14 -o out.txt", 2, "error: -o: --add writes myosc.cfg only and has no output for a file", 8},
    };
    for (const TStep& step : steps) {
        const auto run = RunCli(std::string("oscillators --add ") + step.add);
        EXPECT_EQ(run.exitCode, step.exitCode) << step.add;
        if (*step.error) {
            EXPECT_EQ(run.errorLines, std::vector<std::string>{step.error}) << step.add;
        }
        EXPECT_EQ(std::filesystem::file_size(dir.Path / UserOscFileName), step.fileSize) << step.add;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path / "out.txt"));
    const auto list = RunCli("oscillators --family karvon --catalogue");
    ASSERT_GE(list.lines.size(), 2u);
    EXPECT_EQ(list.lines[list.lines.size() - 2], "13.7000");
    EXPECT_EQ(list.lines.back(), "31.0000");
}

TEST(OscillatorsCommand, AddRefusesAFullFile) {
    TTempDirectory dir;
    const TCurrentDirectoryGuard inside(dir.Path);
    for (int k = 0; k < static_cast<int>(UserOscCapacity); ++k)
        ASSERT_TRUE(AppendUserOscillator(20.0f + 0.01f * static_cast<float>(k), dir.Path / UserOscFileName).Ok);
    const auto run = RunCli("oscillators --add 13.7");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errorLines, std::vector<std::string>{"error: User oscillator list is full (100 entries)"});
    EXPECT_EQ(std::filesystem::file_size(dir.Path / UserOscFileName), 4 * UserOscCapacity);
}

}  // namespace
}  // namespace karvon
