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

std::string CommandLineFileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string JoinedShown(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    return text;
}

// The lines but the one of a C header that names the command which wrote it.
std::vector<std::string> WithoutCommandLine(std::vector<std::string> lines) {
    std::erase_if(lines, [](const std::string& line) { return line.starts_with(" * karvon-calc-cli "); });
    return lines;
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
        const std::string error = std::string_view(arguments).ends_with("--format json")
                                      ? R"({"error":"cannot write the output: File too large","code":3})"
                                      : "error: cannot write the output: File too large";
        EXPECT_EQ(run.errorLines, (std::vector<std::string>{error, "exit 3"})) << arguments;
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
        EXPECT_EQ(CommandLineFileText(dir_.Path / "out.txt"), JoinedShown(shown.lines)) << arguments;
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
        EXPECT_EQ(CommandLineFileText(dir_.Path / "pll.h"), "earlier\n") << arguments;
        EXPECT_EQ(Files(), std::vector<std::string>{"pll.h"}) << arguments;
    }
}

// A write that fails after the file is made (a file-size limit, with SIGXFSZ
// ignored so that the write returns EFBIG) leaves the earlier file in place.
TEST_F(CommandLine, AWriteThatFailsAfterTheFileIsMadeLeavesTheFileAsItWas) {
    std::ofstream(dir_.Path / "out.txt") << "earlier\n";
    const auto run = RunShell("ulimit -f 1; trap '' XFSZ; karvon-calc-cli table --family karvon --osc 16 -o out.txt");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.errorLines, std::vector<std::string>{"error: cannot write out.txt: File too large"});
    EXPECT_EQ(CommandLineFileText(dir_.Path / "out.txt"), "earlier\n");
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
        EXPECT_EQ(WithoutCommandLine(run.lines), WithoutCommandLine(expected.lines)) << mixed;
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

// Text fits a terminal of 80 columns, whatever the rows; --wide shows every
// column, those of TSV. Neither leaves out a row.
TEST_F(CommandLine, TextFitsEightyColumnsUnlessWide) {
    for (const char* arguments : {"table --family karvon --osc 2.2", "table --family dorna --osc 50",
                                  "find --family karvon --target 0.5 --count all",
                                  "find --family karvon --target 50 --catalogue --count 50"}) {
        const auto text = RunCli(arguments);
        const auto wide = RunCli(std::string(arguments) + " --wide");
        const auto tsv = RunCli(std::string(arguments) + " --format tsv");
        ASSERT_GT(text.lines.size(), 1u) << arguments;
        for (const std::string& line : text.lines) ASSERT_LE(line.size(), 80u) << arguments << ": " << line;
        EXPECT_EQ(text.lines.size(), tsv.lines.size()) << arguments;
        EXPECT_EQ(wide.lines.size(), tsv.lines.size()) << arguments;
        std::istringstream header(wide.lines[0]);
        std::string words;
        for (std::string word; header >> word;) words += (words.empty() ? "" : "\t") + word;
        EXPECT_EQ(words, tsv.lines[0]) << arguments;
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
