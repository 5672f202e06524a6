#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "run_cli.h"
#include "tests/catalogue/temp_directory.h"

namespace karvon {
namespace {

using testing_support::RunCli;
using testing_support::TCliRun;
using testing_support::RunShell;
using testing_support::TCurrentDirectoryGuard;
using testing_support::TTempDirectory;

// Every run happens in an empty directory: no stray myosc.cfg, and files written land there.
class CommandLine : public testing::Test {
protected:
    TTempDirectory dir_;
    TCurrentDirectoryGuard inside_{dir_.Path};

    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.Path))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    return text;
}

// One command of each kind, none of which gives a note.
const char* const EveryCommand[] = {
    "oscillators --family karvon",
    "buses --family karvon --osc 16",
    "table --family dorna --osc 8 --format json",
    "settings --family karvon --osc 16 --bus 40 --format c",
    "find --family karvon --osc 16 --target 24 --format tsv",
};

// Standard output on a file that takes no byte (a file-size limit of 0 with
// SIGXFSZ ignored makes every write fail, as a full disk does). The error and
// the exit status come back through a pipe, which the limit does not touch.
TCliRun RunOnFullOutput(const std::string& arguments) {
    return RunShell("( ulimit -f 0; trap '' XFSZ; karvon-calc-cli " + arguments +
                    " >full.txt; echo \"exit $?\" >&2 ) 2>&1 | cat >&2");
}

TEST_F(CommandLine, AFailedWriteOfStandardOutputIsAnErrorForEveryCommand) {
    for (const char* arguments : EveryCommand) {
        const auto run = RunOnFullOutput(arguments);
        EXPECT_EQ(run.errorLines, (std::vector<std::string>{"error: cannot write the output: File too large", "exit 3"}))
            << arguments;
    }
}

TEST_F(CommandLine, HelpOnAFailedWriteIsAnErrorToo) {
    const auto run = RunOnFullOutput("find --help");
    ASSERT_EQ(run.errorLines.size(), 2u);
    EXPECT_EQ(run.errorLines[1], "exit 3");
}

// A reader that stops early wanted no more: no message, whether SIGPIPE kills the
// process or is ignored and the write fails with EPIPE.
TEST_F(CommandLine, AClosedPipeStaysQuiet) {
    for (const char* signalSetting : {"", "trap '' PIPE; "}) {
        const auto run = RunShell(std::string(signalSetting) +
                                  "{ karvon-calc-cli table --family karvon --osc 16; echo \"exit $?\" >&2; } | head -n 1");
        EXPECT_EQ(run.lines.size(), 1u) << signalSetting;
        EXPECT_EQ(run.errorLines, std::vector<std::string>{"exit 141"}) << signalSetting;
    }
}

TEST_F(CommandLine, OutputFileHoldsWhatStandardOutputWouldShow) {
    for (const char* arguments : EveryCommand) {
        const auto shown = RunCli(arguments);
        const auto written = RunCli(std::string(arguments) + " -o out.txt");
        EXPECT_EQ(written.exitCode, 0) << arguments;
        EXPECT_TRUE(written.lines.empty()) << arguments;
        EXPECT_EQ(FileText(dir_.Path / "out.txt"), Joined(shown.lines)) << arguments;
        EXPECT_EQ(Files(), std::vector<std::string>{"out.txt"}) << arguments;
    }
}

TEST_F(CommandLine, AFailedRunLeavesTheOutputFileAsItWas) {
    std::ofstream(dir_.Path / "pll.h") << "earlier\n";
    const char* const failing[] = {
        "find --family karvon --osc 16 --target 24.1 --tolerance 1 --format c -o pll.h",
        "settings --family karvon --osc 16 --bus 41.3 --format c -o pll.h",
        "settings --family karvon --osc 16 --bus 40 --format c -o pll.h --index 3",
    };
    for (const char* arguments : failing) {
        const auto run = RunCli(arguments);
        EXPECT_NE(run.exitCode, 0) << arguments;
        EXPECT_EQ(run.errorLines.size(), 1u) << arguments;
        EXPECT_EQ(FileText(dir_.Path / "pll.h"), "earlier\n") << arguments;
        EXPECT_EQ(Files(), std::vector<std::string>{"pll.h"}) << arguments;
    }
}

TEST_F(CommandLine, AnOutputFileThatCannotBeMadeIsNamed) {
    const auto run = RunCli("buses --family karvon --osc 16 -o missing/buses.txt");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.errorLines,
              std::vector<std::string>{"error: cannot write missing/buses.txt: its folder missing does not exist"});
}

// A write that fails after the file is made (a file-size limit, with SIGXFSZ
// ignored so that the write returns EFBIG) leaves the earlier file in place.
TEST_F(CommandLine, AWriteThatFailsAfterTheFileIsMadeLeavesTheFileAsItWas) {
    std::ofstream(dir_.Path / "out.txt") << "earlier\n";
    const auto run = RunShell("ulimit -f 1; trap '' XFSZ; karvon-calc-cli table --family karvon --osc 16 -o out.txt");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.errorLines, std::vector<std::string>{"error: cannot write out.txt: File too large"});
    EXPECT_EQ(FileText(dir_.Path / "out.txt"), "earlier\n");
    EXPECT_EQ(Files(), std::vector<std::string>{"out.txt"});
}

// A new output file gets the mode the umask gives any new file, not the
// temporary file's private one.
TEST_F(CommandLine, ANewOutputFileTakesTheModeOfTheUmask) {
    const struct {
        const char* umask;
        std::filesystem::perms mode;
    } cases[] = {{"022", std::filesystem::perms(0644)}, {"002", std::filesystem::perms(0664)},
                 {"077", std::filesystem::perms(0600)}};
    for (const auto& c : cases) {
        std::filesystem::remove(dir_.Path / "out.txt");
        const auto run = RunShell(std::string("umask ") + c.umask + "; karvon-calc-cli buses --family karvon --osc 16 -o out.txt");
        ASSERT_EQ(run.exitCode, 0) << c.umask;
        EXPECT_EQ(std::filesystem::status(dir_.Path / "out.txt").permissions(), c.mode) << c.umask;
    }
}

struct RefusalCase {
    const char* name;
    const char* arguments;
    const char* error;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class CommandLineRefusalTest : public CommandLine, public testing::WithParamInterface<RefusalCase> {};

TEST_P(CommandLineRefusalTest, ExitsWithTwoAndNamesWhatWasTyped) {
    const RefusalCase& c = GetParam();
    const auto run = RunCli(c.arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.lines.empty());
    EXPECT_EQ(run.errorLines, std::vector<std::string>{c.error});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineRefusalTest,
    testing::Values(
        // Values no oscillator list of the window could hold, infinite as a float or not.
        RefusalCase{"OscInfiniteAsExtendedToo", "buses --family karvon --osc 1e999",
                    "error: --osc: 1e999 MHz is in no oscillator list (1 MHz, or 2 to 50 MHz)"},
        RefusalCase{"OscInfiniteAsAFloat", "table --family dorna --osc 1e39",
                    "error: --osc: 1e39 MHz is in no oscillator list (1 MHz, or 2 to 50 MHz)"},
        RefusalCase{"OscNegativeInfiniteAsAFloat", "settings --family karvon --osc -1e39 --index 0",
                    "error: --osc: -1e39 MHz is in no oscillator list (1 MHz, or 2 to 50 MHz)"},
        RefusalCase{"OscFarAbove", "buses --family karvon --osc 1e9",
                    "error: --osc: 1e9 MHz is in no oscillator list (1 MHz, or 2 to 50 MHz)"},
        RefusalCase{"OscNegative", "buses --family karvon --osc -1",
                    "error: --osc: -1 MHz is in no oscillator list (1 MHz, or 2 to 50 MHz)"},
        RefusalCase{"OscBetweenTheReferenceAndTheLists", "find --family dorna --osc 1.5 --target 8",
                    "error: --osc: 1.5 MHz is in no oscillator list (1 MHz, or 2 to 50 MHz)"},
        RefusalCase{"OscJustAboveFiftyAsItsItemReads", "buses --family karvon --osc 50.0001",
                    "error: --osc: 50.0001 MHz is in no oscillator list (1 MHz, or 2 to 50 MHz)"},
        // Targets outside the family's bus range.
        RefusalCase{"TargetAboveKarvon", "find --family karvon --target 100",
                    "error: --target: 100 MHz is outside the Karvon bus range, 0.5 to 50 MHz"},
        RefusalCase{"TargetAboveDorna", "find --family dorna --target 33",
                    "error: --target: 33 MHz is outside the Dorna bus range, 0.5 to 32 MHz"},
        RefusalCase{"TargetTiny", "find --family karvon --target 1e-30",
                    "error: --target: 1e-30 MHz is outside the Karvon bus range, 0.5 to 50 MHz"},
        RefusalCase{"TargetInfinite", "find --family karvon --target 1e999",
                    "error: --target: 1e999 MHz is outside the Karvon bus range, 0.5 to 50 MHz"},
        // Number errors name the option.
        RefusalCase{"OscNotANumber", "buses --family karvon --osc abc", "error: --osc: 'abc' is not a number"},
        RefusalCase{"TargetNotANumber", "find --family karvon --target 24MHz",
                    "error: --target: '24MHz' is not a number"},
        // Unknown names come with the nearest valid one.
        RefusalCase{"CommandSlip", "buss --family karvon --osc 16", "error: unknown command 'buss'; did you mean buses?"},
        RefusalCase{"CommandFarOff", "frobnicate", "error: unknown command 'frobnicate'"},
        RefusalCase{"OptionSlip", "find --family karvon --target 24 --tolerence 3",
                    "error: unknown option --tolerence of find; did you mean --tolerance?"},
        RefusalCase{"OptionOfAnotherCommand", "buses --family karvon --osc 16 --index 3",
                    "error: unknown option --index of buses"},
        RefusalCase{"OptionSlipWithValue", "settings --family karvon --osc 16 --indx=3",
                    "error: unknown option --indx of settings; did you mean --index?"},
        // What the parser refuses, in the program's words, naming the option.
        RefusalCase{"NoCommand", "", "error: a command is required: buses, oscillators, table, settings, find"},
        RefusalCase{"RequiredOptionMissing", "buses --family karvon", "error: buses: --osc is required"},
        RefusalCase{"ValueMissing", "find --family karvon --target", "error: find: --target needs a value (MHZ)"},
        RefusalCase{"OptionsThatExcludeEachOther", "find --family karvon --target 24 --osc 16 --catalogue",
                    "error: find: --osc and --catalogue exclude each other"},
        RefusalCase{"OptionTwice", "find --family karvon --target 24 --osc 16 --osc 12",
                    "error: find: --osc is given more than once"},
        RefusalCase{"IndexNotAWholeNumber", "settings --family karvon --osc 16 --index x",
                    "error: settings: --index: 'x' is not a whole number"},
        RefusalCase{"ArgumentNotExpected", "find --family karvon --target 24 extra",
                    "error: find: unexpected argument 'extra'"},
        RefusalCase{"FamilyUnknown", "find --family x --target 24", "error: --family: 'x' is not one of karvon, dorna"},
        RefusalCase{"FormatUnknown", "find --family karvon --target 24 --format xml",
                    "error: --format: 'xml' is not one of text, tsv, json, c"},
        RefusalCase{"PreferenceUnknown", "find --family karvon --target 24 --prefer fast",
                    "error: --prefer: 'fast' is not one of list, low-vco, short-lock"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(CommandLine, FormatFamilyAndCountAllTakeAnyCase) {
    const std::pair<const char*, const char*> pairs[] = {
        {"buses --family karvon --osc 16 --format tsv", "buses --family KARVON --osc 16 --format TSV"},
        {"table --family dorna --osc 8 --format json", "table --family Dorna --osc 8 --format Json"},
        {"settings --family karvon --osc 16 --bus 40 --format c", "settings --family kArVoN --osc 16 --bus 40 --format C"},
        {"find --family karvon --target 24 --format text", "find --family KARVON --target 24 --format TEXT"},
        {"find --family dorna --osc 8 --target 24 --count all", "find --family dorna --osc 8 --target 24 --count ALL"},
    };
    for (const auto& [lower, mixed] : pairs) {
        const auto expected = RunCli(lower);
        const auto run = RunCli(mixed);
        EXPECT_EQ(run.exitCode, 0) << mixed;
        EXPECT_EQ(run.lines, expected.lines) << mixed;
        EXPECT_FALSE(run.lines.empty()) << mixed;
    }
}

// An oscillator the window lists only for the other family keeps its table and gets the family's note.
TEST_F(CommandLine, DornaOutsideItsOscillatorRangeGetsItsNote) {
    const std::string note =
        "note: Dorna: use a 4-16MHz crystal osc. in PEE mode, or the 1MHz Internal Reference in PEI mode.";
    for (const char* arguments : {"buses --family dorna --osc 17 --format tsv", "buses --family dorna --osc 2",
                                  "table --family dorna --osc 50"}) {
        const auto run = RunCli(arguments);
        EXPECT_EQ(run.exitCode, 0) << arguments;
        EXPECT_GT(run.lines.size(), 100u) << arguments;
        EXPECT_EQ(run.errorLines, std::vector<std::string>{note}) << arguments;
    }
    const auto rows = RunCli("find --family dorna --osc 17 --target 24 --count 2");
    EXPECT_EQ(rows.exitCode, 0);
    EXPECT_EQ(rows.errorLines, std::vector<std::string>{note});
    for (const char* inRange : {"buses --family dorna --osc 4", "buses --family dorna --osc 16", "buses --family dorna --osc 1"})
        for (const std::string& line : RunCli(inRange).errorLines) EXPECT_EQ(line.find("Dorna: use"), std::string::npos) << inRange;
}

// --quiet drops the notes and keeps the warnings: a warning says the result may not do what was asked.
TEST_F(CommandLine, NotesAndWarningsAreOneLineEachWithoutDoubledMarkersOrBlanks) {
    const char* const noted[] = {"buses --family karvon --osc 1", "table --family karvon --osc 2.2",
                                 "settings --family karvon --osc 2.2 --bus 1", "settings --family dorna --osc 8 --index 0",
                                 "find --family dorna --target 24 --count 3"};
    for (const char* arguments : noted) {
        const auto run = RunCli(arguments);
        ASSERT_FALSE(run.errorLines.empty()) << arguments;
        std::vector<std::string> warnings;
        for (const std::string& line : run.errorLines) {
            if (line.starts_with("warning: ")) warnings.push_back(line);
            EXPECT_TRUE(line.starts_with("note: ") || line.starts_with("warning: ")) << line;
            EXPECT_FALSE(line.starts_with("note: NOTE")) << line;
            EXPECT_FALSE(line.starts_with("warning: Warning")) << line;
            EXPECT_EQ(line.find("  "), std::string::npos) << line;
            EXPECT_FALSE(line.ends_with(" ")) << line;
        }
        const auto quiet = RunCli(std::string(arguments) + " --quiet");
        EXPECT_EQ(quiet.errorLines, warnings) << arguments;
        EXPECT_EQ(quiet.lines, run.lines) << arguments;
    }
}

TEST_F(CommandLine, TextRowsCarryNoTrailingBlanks) {
    for (const char* arguments : {"table --family karvon --osc 2.2", "find --family karvon --target 33.333 --count 5",
                                  "buses --family dorna --osc 8", "settings --family karvon --osc 16 --bus 0.5"}) {
        const auto run = RunCli(arguments);
        ASSERT_GT(run.lines.size(), 1u) << arguments;
        for (const std::string& line : run.lines) EXPECT_FALSE(line.ends_with(" ")) << arguments << ": '" << line << "'";
    }
}

}  // namespace
}  // namespace karvon
