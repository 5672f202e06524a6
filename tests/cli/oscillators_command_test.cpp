#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/new_oscillator.h"
#include "catalogue/user_osc_store.h"
#include "cli/cli_support.h"
#include "run_cli.h"
#include "tests/catalogue/myosc_file.h"
#include "tests/catalogue/temp_directory.h"

namespace karvon {
namespace {

using testing_support::RunCli;
using testing_support::TCurrentDirectoryGuard;
using testing_support::TTempDirectory;
using testing_support::WriteMyosc;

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
    if (!c.myoscCfg.empty()) WriteMyosc(dir_.Path / UserOscFileName, c.myoscCfg);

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

// --add forwards the add step's outcomes, holding a value against the tables by
// its item text; a refusal is exit code 1 and writes nothing, an addition says
// which families' catalogue lists it.
TEST(OscillatorsCommand, AddForwardsEachOutcome) {
    TTempDirectory dir;
    const TCurrentDirectoryGuard inside(dir.Path);
    const std::string error = "error: ";
    struct TStep {
        const char* add;
        int exitCode;
        std::string told;
        std::uintmax_t fileSize;
    };
    const TStep steps[] = {
        {"13.7", 0, "note: 13.7000 MHz added to myosc.cfg; --catalogue lists it for karvon and dorna from now on", 4},
        {"31", 0, "note: 31.0000 MHz added to myosc.cfg; --catalogue lists it for karvon from now on", 8},
        {"60", 1, error + OutOfRangeMessage(), 8},
        {"14.3182", 1, error + InStandardTableMessage, 8},  // lists as 14.31818 does
        {"13.70001", 1, error + InUserTableMessage, 8},     // lists as 13.7 does
        {"abc", 2, "error: --add: 'abc' is not a number", 8},
        // It has no output: an output file would only be made empty.
        {"14 -o out.txt", 2, "error: -o: --add writes myosc.cfg only and has no output for a file", 8},
    };
    for (const TStep& step : steps) {
        // Each run loads the file afresh, with what the steps before it added.
        const auto run = RunCli(std::string("oscillators --add ") + step.add);
        EXPECT_EQ(run.exitCode, step.exitCode) << step.add;
        EXPECT_EQ(run.errorLines, std::vector<std::string>{step.told}) << step.add;
        EXPECT_EQ(std::filesystem::file_size(dir.Path / UserOscFileName), step.fileSize) << step.add;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path / "out.txt"));
    const auto list = RunCli("oscillators --family karvon --catalogue");
    ASSERT_GE(list.lines.size(), 2u);
    EXPECT_EQ(list.lines[list.lines.size() - 2], "13.7000");
    EXPECT_EQ(list.lines.back(), "31.0000");
}

// What myosc.cfg holds; a folder, which cannot be read, as such.
std::string Held(const std::filesystem::path& file) {
    if (std::filesystem::is_directory(file)) return "a folder";
    const testing_support::TBytes bytes = testing_support::ReadBytes(file);
    return {bytes.begin(), bytes.end()};
}

struct TFileCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;  // makes myosc.cfg
    int exitCode;
};

// The file's own refusals: its folded message, exit code 1, or 3 where the file takes no record; nothing written.
TEST(OscillatorsCommand, AddForwardsTheFilesRefusals) {
    const TFileCase cases[] = {
        {"full", [](const auto& file) { WriteMyosc(file, std::vector<float>(UserOscCapacity, 20.0f)); },
         cli::NoMatchExitCode},
        {"list ended by a zero", [](const auto& file) { WriteMyosc(file, {20.5f, 0.0f}); }, cli::NoMatchExitCode},
        {"a folder", [](const auto& file) { std::filesystem::create_directory(file); }, cli::OutputExitCode},
    };
    for (const TFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTempDirectory dir;
        const std::filesystem::path file = dir.Path / UserOscFileName;
        const TCurrentDirectoryGuard inside(dir.Path);
        // What the add step tells for this file, from a copy of it that it may write to.
        TTempDirectory copy;
        c.make(copy.Path / UserOscFileName);
        TUserOscStore loaded;
        LoadUserOscillators(loaded, copy.Path / UserOscFileName);
        const TNewOscResult expected =
            AddNewOscillator(13.7f, loaded, TNewOscMatch::SameItemText, copy.Path / UserOscFileName);
        ASSERT_NE(expected.Outcome, TNewOscOutcome::Added);

        c.make(file);
        const auto run = RunCli("oscillators --add 13.7");

        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.errorLines, std::vector<std::string>{"error: " + cli::FoldedLines(expected.Message)});
        EXPECT_EQ(Held(file), Held(copy.Path / UserOscFileName));
    }
}

}  // namespace
}  // namespace karvon
