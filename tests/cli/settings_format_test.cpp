#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cli/header_file.h"
#include "json_cells.h"
#include "packaging/build_info.h"
#include "run_cli.h"
#include "tests/catalogue/temp_directory.h"

namespace karvon {
namespace {

using testing_support::RunCli;
using testing_support::TTempDirectory;

struct TCompileRun {
    int exitCode = -1;
    std::string output;
};

std::string FormatFileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::ofstream out(file, std::ios::binary);
    for (const std::string& line : lines) out << line << '\n';
}

// Checks a C source with the C compiler the project was configured with, within
// the time limit of any run.
TCompileRun CompileC(const std::filesystem::path& source) {
    const auto run = testing_support::RunShell(std::string("'") + KARVON_C_COMPILER +
                                               "' -std=c11 -pedantic -Wall -Wextra -Werror -fsyntax-only -I'" +
                                               source.parent_path().string() + "' '" + source.string() + "' 2>&1");
    TCompileRun compiled{run.exitCode, {}};
    for (const std::string& line : run.lines) compiled.output += line + '\n';
    return compiled;
}

using TDefines = std::vector<std::pair<std::string, std::string>>;

// The text a header defines name as, the blanks before it left out: a value is
// compared as firmware reads it, "(-4149378L)" not "-4149378L". Empty where no
// line defines name.
std::string DefinedText(const std::vector<std::string>& lines, const std::string& name) {
    const std::string start = "#define " + name + " ";
    for (const std::string& line : lines)
        if (line.starts_with(start)) return line.substr(std::min(line.find_first_not_of(' ', start.size()), line.size()));
    return {};
}

// A C file that includes the fragment and fails to compile unless every define holds its value.
std::vector<std::string> CheckSource(const TDefines& defines, bool fdivDefined) {
    std::vector<std::string> lines{"#include \"pll_settings.h\""};
    for (const auto& [name, value] : defines)
        lines.push_back("_Static_assert(" + name + " == " + value + ", \"" + name + "\");");
    if (!fdivDefined) lines.insert(lines.end(), {"#ifdef FDIV_VALUE", "#error FDIV_VALUE below 1 MHz", "#endif"});
    return lines;
}

struct FormatCase {
    const char* name;
    const char* arguments;
    const char* family;
    TDefines defines;                       // FDIV_VALUE last when defined
    bool fdivDefined;
    std::vector<std::string> fragmentLines;  // lines the fragment must hold
    const char* warning;                     // the calculated flash clock of the FDIV warning
};

void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }

class SettingsFormatTest : public testing::TestWithParam<FormatCase> {
protected:
    TTempDirectory dir_;
};

TEST_P(SettingsFormatTest, CFragmentCompilesWithTheRegisterValues) {
    const FormatCase& c = GetParam();
    const auto text = RunCli(std::string(c.arguments));
    const auto fragment = RunCli(std::string(c.arguments) + " --format c");
    ASSERT_EQ(fragment.exitCode, 0);
    EXPECT_EQ(fragment.errorLines, text.errorLines);

    for (const auto& [name, value] : c.defines) EXPECT_EQ(DefinedText(fragment.lines, name), value) << name;
    for (const std::string& line : c.fragmentLines)
        EXPECT_NE(std::find(fragment.lines.begin(), fragment.lines.end(), line), fragment.lines.end()) << line;

    WriteLines(dir_.Path / "pll_settings.h", fragment.lines);
    WriteLines(dir_.Path / "check.c", CheckSource(c.defines, c.fdivDefined));
    const TCompileRun compiled = CompileC(dir_.Path / "check.c");
    EXPECT_EQ(compiled.exitCode, 0) << compiled.output;
}

TEST_P(SettingsFormatTest, JsonCarriesTheValuesOfTheTextOutput) {
    const FormatCase& c = GetParam();
    const auto text = RunCli(std::string(c.arguments));
    const auto run = RunCli(std::string(c.arguments) + " --format json");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errorLines, text.errorLines);
    std::string jsonText;
    for (const std::string& line : run.lines) jsonText += line + '\n';
    const auto json = nlohmann::json::parse(jsonText);

    // Each text line is its label, blanks, the value and maybe a unit.
    const std::vector<std::pair<std::string, std::string>> keyOfLabel{
        {"Oscillator", "osc"}, {"Bus Freq.", "bus"},    {"SYNR", "synr_register"},
        {"REFDV", "refdv_register"},    {"POSTDIV", "postdiv_register"}, {"VCO Freq.", "vco"},
        {"REFCLK Freq.", "refclk"}, {"Max Lock time", "lock_time"}, {"FDIV", "fdiv_register"}};
    ASSERT_EQ(text.lines.size(), keyOfLabel.size());
    for (std::size_t i = 0; i < keyOfLabel.size(); ++i) {
        const auto& [label, key] = keyOfLabel[i];
        ASSERT_TRUE(text.lines[i].starts_with(label + " ")) << text.lines[i];
        const std::size_t start = text.lines[i].find_first_not_of(' ', label.size());
        const std::string value = text.lines[i].substr(start, text.lines[i].find(' ', start) - start);
        EXPECT_TRUE(testing_support::SameValue(json.at(key), value)) << key << ": " << json.at(key) << " " << value;
    }
    for (const auto& [name, value] : c.defines) {
        std::string key = name.substr(0, name.find('_'));
        for (char& ch : key) ch = static_cast<char>(ch - 'A' + 'a');
        EXPECT_TRUE(testing_support::SameValue(json.at(key + "_register"), value)) << name;
    }
    EXPECT_EQ(json.at("family"), c.family);
    EXPECT_TRUE(testing_support::SameValue(json.at("warning"), c.warning)) << json.at("warning");
}

TEST_P(SettingsFormatTest, TextIsTheDefault) {
    const FormatCase& c = GetParam();
    const auto byDefault = RunCli(std::string(c.arguments));
    const auto text = RunCli(std::string(c.arguments) + " --format text");
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_EQ(text.lines, byDefault.lines);
    EXPECT_EQ(text.errorLines, byDefault.errorLines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFormatTest,
    testing::Values(
        FormatCase{"Karvon16Bus40",
                   "settings --family karvon --osc 16 --bus 40",
                   "Karvon",
                   {{"SYNR_VALUE", "0x44"}, {"REFDV_VALUE", "0x81"}, {"POSTDIV_VALUE", "0x00"}, {"FDIV_VALUE", "0x0F"}},
                   true,
                   {" * Family:        Karvon", " * Oscillator:    16.0000 MHz", " * Bus:           40.00000 MHz",
                    " * VCO:           80.00 MHz", " * REFCLK:        8.00 MHz", " * Max lock time: 182.00 us"},
                   ""},
        FormatCase{"KarvonFdivWarning",
                   "settings --family karvon --osc 2.2 --bus 1",
                   "Karvon",
                   {{"SYNR_VALUE", "0x09"}, {"REFDV_VALUE", "0x40"}, {"POSTDIV_VALUE", "0x0B"}, {"FDIV_VALUE", "0x02"}},
                   true,
                   {" * Max lock time: 266.36 us", " * Warning:", " * Specified: (0.8 - 1.05)MHz",
                    " * Calculated: 0.73MHz"},
                   "0.73"},
        FormatCase{"KarvonBelowOneMhz",
                   "settings --family karvon --osc 16 --bus 0.5",
                   "Karvon",
                   {{"SYNR_VALUE", "0x00"}, {"REFDV_VALUE", "0xC0"}, {"POSTDIV_VALUE", "0x10"}},
                   false,
                   {" * Bus:           0.50000 MHz",
                    "/* FDIV_VALUE: N/A. NOTE: NVM Erase/Write operations not possible for fbus < 1Mhz */"},
                   ""},
        FormatCase{"Dorna8Bus32",
                   "settings --family dorna --osc 8 --bus 32",
                   "Dorna",
                   {{"SYNR_VALUE", "0x43"}, {"REFDV_VALUE", "0x80"}, {"POSTDIV_VALUE", "0x00"}, {"FDIV_VALUE", "0x1F"}},
                   true,
                   {" * Family:        Dorna", " * VCO:           64.00 MHz"},
                   ""}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// The compile check above proves something only if a wrong value makes it fail.
TEST(SettingsFormat, CompileCheckRejectsAWrongValue) {
    TTempDirectory dir;
    const auto fragment = RunCli("settings --family karvon --osc 16 --bus 40 --format c");
    WriteLines(dir.Path / "pll_settings.h", fragment.lines);
    WriteLines(dir.Path / "check.c", CheckSource({{"SYNR_VALUE", "0x45"}}, true));
    EXPECT_NE(CompileC(dir.Path / "check.c").exitCode, 0);
}

// A target becomes a header in one step: find's best row, prefixed, written with -o,
// compiles and holds what settings gives for the same entry, and the exact clocks.
TEST(SettingsFormat, FindWritesTheBestRowAsAPrefixedFragment) {
    TTempDirectory dir;
    const testing_support::TCurrentDirectoryGuard inside(dir.Path);
    const auto found = RunCli("find --family karvon --osc 2.2 --target 24.2 --format c --prefix PLL_ -o pll_settings.h");
    ASSERT_EQ(found.exitCode, 0);
    EXPECT_TRUE(found.lines.empty());
    const auto settings = RunCli("settings --family karvon --osc 2.2 --bus 24.2 --format c");
    ASSERT_EQ(settings.exitCode, 0);

    TDefines defines;
    for (const std::string& line : settings.lines) {
        const std::size_t nameEnd = line.find(' ', 8);
        // The include guard is the one define without a value.
        if (!line.starts_with("#define ") || nameEnd == std::string::npos) continue;
        defines.emplace_back("PLL_" + line.substr(8, nameEnd - 8), line.substr(line.find_last_of(' ') + 1));
    }
    // FDIV_OUT_OF_RANGE among them (0.73 MHz flash clock); settings's target is the bus item, 24.2 MHz too.
    ASSERT_EQ(defines.size(), 12u);
    // 2.2 MHz x 2 x (SYNR 10 + 1) / (REFDV 0 + 1) / 2 is 24.2 MHz exactly, though its 32-bit value is not.
    defines.emplace_back("PLL_BUS_CLOCK_HZ", "24200000UL");
    defines.emplace_back("PLL_VCO_CLOCK_HZ", "48400000UL");
    defines.emplace_back("PLL_OSC_CLOCK_HZ", "2200000UL");
    WriteLines(dir.Path / "check.c", CheckSource(defines, true));
    const TCompileRun compiled = CompileC(dir.Path / "check.c");
    EXPECT_EQ(compiled.exitCode, 0) << compiled.output;
}

// The board runs at the oscillator typed: a fragment's clocks come from all its
// digits, while the dividers are those of the list item it selects (3.5796 MHz,
// as the list writes 3.579545 with four decimals), which a warning names.
TEST(SettingsFormat, ClocksComeFromTheOscillatorAsTyped) {
    TTempDirectory dir;
    const testing_support::TCurrentDirectoryGuard inside(dir.Path);
    // SYNR 19, REFDV 2: VCO 2 x 3579545 Hz x 20 / 3, bus half of it, REFCLK a third of the oscillator.
    const TDefines defines{{"PLL_SYNR_VALUE", "0x13"},      {"PLL_REFDV_VALUE", "0x02"},
                           {"PLL_OSC_CLOCK_HZ", "3579545UL"}, {"PLL_BUS_CLOCK_HZ", "23863633UL"},
                           {"PLL_VCO_CLOCK_HZ", "47727267UL"}, {"PLL_REFCLK_CLOCK_HZ", "1193182UL"}};
    const std::string warning =
        "warning: --osc 3.579545 MHz selects the list item 3.5796 MHz: the bus list and the dividers are the "
        "item's, exact_ppm and a fragment's clocks those of 3.579545 MHz";
    for (const char* arguments :
         {"find --family karvon --osc 3.579545 --target 23.8636333 --tolerance 1 --format c --prefix PLL_ --quiet",
          "settings --family karvon --osc 3.579545 --bus 23.864 --format c --prefix PLL_ --quiet"}) {
        const auto run = RunCli(arguments);
        ASSERT_EQ(run.exitCode, 0) << arguments;
        EXPECT_EQ(run.errorLines, std::vector<std::string>{warning}) << arguments;
        WriteLines(dir.Path / "pll_settings.h", run.lines);
        WriteLines(dir.Path / "check.c", CheckSource(defines, true));
        const TCompileRun compiled = CompileC(dir.Path / "check.c");
        EXPECT_EQ(compiled.exitCode, 0) << arguments << "\n" << compiled.output;
    }
    // The same value with other digits is the item itself: no warning.
    EXPECT_TRUE(RunCli("find --family karvon --osc 16.000 --target 24 --format c").errorLines.empty());
}

// A value in any spelling is that value: a header's clocks and the JSON's
// oscillator are written as the program writes a decimal, not as typed.
TEST(SettingsFormat, AnOscillatorInAnySpellingGivesTheSameClocks) {
    for (const std::string osc : {"16", "16.000", "+16", "1.6e1", "016"}) {
        for (const std::string command : {"find --family karvon --target 24", "settings --family karvon --bus 24"}) {
            const auto header = RunCli(command + " --osc " + osc + " --format c");
            ASSERT_EQ(header.exitCode, 0) << command << " --osc " << osc;
            EXPECT_EQ(DefinedText(header.lines, "OSC_CLOCK_HZ"), "16000000UL") << command << " --osc " << osc;
        }
        const auto run = RunCli("find --family karvon --target 24 --format json --osc " + osc);
        ASSERT_EQ(run.exitCode, 0) << osc;
        std::string jsonText;
        for (const std::string& line : run.lines) jsonText += line + '\n';
        EXPECT_EQ(nlohmann::json::parse(jsonText).at("oscillator").dump(), "16") << osc;
    }
}

// Beside the registers a header states the target, the error of the clock
// the board runs at in ppb, REFCLK and the lock time (rounded up: a wait must
// not fall short), each as a number firmware can check at compile time. Its
// include guard lets it be included twice.
TEST(SettingsFormat, HeaderStatesTheTargetTheErrorRefclkAndTheLockTime) {
    TTempDirectory dir;
    const struct {
        const char* arguments;
        TDefines defines;
    } cases[] = {
        // 3579545 Hz x 20 / 3 is 23863633.33 Hz: 1.4 ppb above 23.8636333 MHz.
        {"find --family karvon --osc 3.579545 --target 23.8636333 --tolerance 1 --format c",
         {{"TARGET_CLOCK_HZ", "23863633UL"}, {"CLOCK_ERROR_PPB", "1L"}, {"MAX_LOCK_TIME_US", "365UL"}}},
        // A negative error in parentheses: x-PLL_CLOCK_ERROR_PPB must not read as x--4149378L.
        {"find --family karvon --osc 16 --target 24.1 --format c --prefix PLL_",
         {{"PLL_TARGET_CLOCK_HZ", "24100000UL"}, {"PLL_CLOCK_ERROR_PPB", "(-4149378L)"}}},
        // 4000001 Hz / 2 is 2000000.5 Hz: a half rounds up.
        {"find --family karvon --osc 4.000001 --target 8 --refdv 1 --format c",
         {{"REFCLK_CLOCK_HZ", "2000001UL"}, {"OSC_CLOCK_HZ", "4000001UL"}, {"BUS_CLOCK_HZ", "8000002UL"}}},
        // settings's target is the bus item; 182.00 us stays 182.
        {"settings --family karvon --osc 16 --bus 40 --format c",
         {{"TARGET_CLOCK_HZ", "40000000UL"}, {"CLOCK_ERROR_PPB", "0L"}, {"REFCLK_CLOCK_HZ", "8000000UL"},
          {"MAX_LOCK_TIME_US", "182UL"}}},
        {"settings --family karvon --osc 24 --bus 24 --format c",
         {{"REFCLK_CLOCK_HZ", "24000000UL"}, {"MAX_LOCK_TIME_US", "161UL"}}},
    };
    for (const auto& c : cases) {
        const auto run = RunCli(std::string(c.arguments) + " --quiet");
        ASSERT_EQ(run.exitCode, 0) << c.arguments;
        for (const auto& [name, value] : c.defines) EXPECT_EQ(DefinedText(run.lines, name), value) << c.arguments;
        WriteLines(dir.Path / "pll_settings.h", run.lines);
        // Included again after one of its macros is taken away, the guard keeps it out.
        const std::string& name = c.defines.front().first;
        std::vector<std::string> source = CheckSource(c.defines, true);
        source.insert(source.end(), {"#undef " + name, "#include \"pll_settings.h\"", "#ifdef " + name,
                                     "#error the include guard let the header in twice", "#endif"});
        WriteLines(dir.Path / "check.c", source);
        const TCompileRun compiled = CompileC(dir.Path / "check.c");
        EXPECT_EQ(compiled.exitCode, 0) << c.arguments << "\n" << compiled.output;
    }
}

// The header names the program's version and the command that wrote it, each
// argument quoted as a shell reads it back: run again, that command writes the
// same bytes (no date: an unchanged header keeps its time stamp under -o).
// Where it went is no part of it: -o in any spelling is left out.
TEST(SettingsFormat, HeaderNamesTheCommandThatWritesItAgain) {
    TTempDirectory dir;
    const testing_support::TCurrentDirectoryGuard inside(dir.Path);
    const std::string command = "karvon-calc-cli find --family karvon --osc 16 --target ' 24' --format c --prefix PLL_";
    for (const char* output : {"-o a.h", "--output b.h --depfile b.d", "--output=c.h --depfile=c.d", "-od.h"})
        ASSERT_EQ(RunCli(std::string("find --family karvon ") + output + " --osc 16 --target ' 24' --format c --prefix PLL_")
                      .exitCode,
                  0)
            << output;
    const std::vector<std::string> lines = testing_support::SplitLines(FormatFileText(dir.Path / "a.h"));
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], std::string("/* Written by karvon-calc-cli ") + ProgramVersion + "; run it again rather than edit:");
    EXPECT_EQ(lines[1], " * " + command);
    EXPECT_EQ(lines[2], " */");
    EXPECT_EQ(lines[3], "#ifndef PLL_CLOCK_SETTINGS_H");
    EXPECT_EQ(lines[4], "#define PLL_CLOCK_SETTINGS_H");
    EXPECT_EQ(lines.back(), "#endif /* PLL_CLOCK_SETTINGS_H */");

    ASSERT_EQ(testing_support::RunShell(command + " >again.h").exitCode, 0);
    for (const char* file : {"b.h", "c.h", "d.h", "again.h"}) EXPECT_EQ(FormatFileText(dir.Path / file), FormatFileText(dir.Path / "a.h")) << file;
}

// Quoting that a shell (bash, which reads $'...') turns back into the very
// argument, and that never ends the C comment it stands in.
TEST(SettingsFormat, ArgumentsAreQuotedToReadBackAndStayInTheirComment) {
    TTempDirectory dir;
    const struct {
        std::string argument;
        std::string quoted;
    } cases[] = {
        {"24", "24"},
        {"PLL_", "PLL_"},
        {"out/pll.h", "out/pll.h"},
        {"", "''"},
        {"my pll.h", "'my pll.h'"},
        {"it's", "'it'\\''s'"},
        {"$HOME", "'$HOME'"},
        {"a*/b", "$'a*\\x2fb'"},
        {"two\nlines", "$'two\\x0alines'"},
        {"it's*/\\", "$'it\\x27s*\\x2f\\x5c'"},
        // DEL is a control character too, as a file name may hold one.
        {"my\x7fosc.cfg", "$'my\\x7fosc.cfg'"},
    };
    for (const auto& c : cases) {
        const std::string quoted = cli::ShellQuoted(c.argument);
        EXPECT_EQ(quoted, c.quoted) << c.argument;
        EXPECT_EQ(quoted.find("*/"), std::string::npos) << quoted;
        EXPECT_EQ(quoted.find('\n'), std::string::npos) << quoted;
        WriteLines(dir.Path / "echo.sh", {"printf '%s|\\n' " + quoted});
        const auto echoed = testing_support::RunShell("bash '" + (dir.Path / "echo.sh").string() + "'");
        std::string read;
        for (const std::string& line : echoed.lines) read += (read.empty() ? "" : "\n") + line;
        EXPECT_EQ(read, c.argument + "|") << quoted;
    }
}

// A warning says a result may not do what was asked; --quiet, which drops notes, keeps it.
TEST(SettingsFormat, WarningsReachStandardErrorWhenQuiet) {
    const std::string fdiv =
        "warning: Cannot calculate proper FDIV value to fit into the allowed flash clock range for the selected "
        "Fosc Specified: (0.8 - 1.05)MHz Calculated: 0.73MHz";
    const struct {
        const char* arguments;
        std::vector<std::string> warnings;
    } cases[] = {
        {"settings --family karvon --osc 2.2 --bus 24.2", {fdiv}},
        {"find --family karvon --osc 2.2 --target 24.2 --format c", {fdiv}},
        // A header nobody bounded with --tolerance, far from its target.
        {"find --family karvon --osc 16 --target 24.1 --format c",
         {"warning: the header's bus clock is -4149.378 ppm from the target 24.1 MHz; --tolerance sets the "
          "largest error accepted"}},
        {"find --family karvon --osc 16 --target 24.1 --tolerance 5000 --format c", {}},
        {"find --family karvon --osc 16 --target 24.1", {}},
    };
    for (const auto& c : cases) {
        const auto run = RunCli(std::string(c.arguments) + " --quiet");
        EXPECT_EQ(run.exitCode, 0) << c.arguments;
        EXPECT_EQ(run.errorLines, c.warnings) << c.arguments;
    }
    // The fragment says it too, for firmware to stop on.
    const auto fragment = RunCli("settings --family karvon --osc 2.2 --bus 24.2 --format c");
    const auto marked = std::count(fragment.lines.begin(), fragment.lines.end(), "#define FDIV_OUT_OF_RANGE 1");
    EXPECT_EQ(marked, 1);
    const auto inRange = RunCli("settings --family karvon --osc 16 --bus 40 --format c");
    EXPECT_EQ(std::count(inRange.lines.begin(), inRange.lines.end(), "#define FDIV_OUT_OF_RANGE 1"), 0);
}

// A header holds one row, and the notes are those of that row: none of the
// rows that follow it in find's table, and all of its own.
TEST(SettingsFormat, AHeadersNotesAreThoseOfItsRow) {
    const std::string internalReference =
        "note: 1MHz valid for Dorna Internal Reference (PEI mode) only! Use 4-16MHz crystal osc. in PEE mode.";
    const struct {
        const char* arguments;
        std::vector<std::string> notes;
    } cases[] = {
        // 13 MHz leads; the 1 MHz oscillator's rows follow it in the table.
        {"find --family dorna --target 11.05 --format c", {}},
        {"find --family dorna --osc 1 --target 11 --format c", {internalReference}},
        {"find --family karvon --osc 16 --target 0.5 --format c",
         {"note: NVM Erase/Write operations not possible for fbus < 1Mhz"}},
    };
    for (const auto& c : cases) {
        const auto run = RunCli(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments;
        EXPECT_EQ(run.errorLines, c.notes) << c.arguments;
    }
}

}  // namespace
}  // namespace karvon
