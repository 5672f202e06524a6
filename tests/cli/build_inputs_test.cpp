#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/user_osc_store.h"
#include "run_cli.h"
#include "tests/catalogue/myosc_file.h"
#include "tests/catalogue/temp_directory.h"

namespace karvon {
namespace {

namespace fs = std::filesystem;
using testing_support::RunCli;
using testing_support::RunShell;
using testing_support::TCurrentDirectoryGuard;
using testing_support::TTempDirectory;
using testing_support::WriteMyosc;

// What a build reads of a run: the file --osc-file names in place of the
// current directory's myosc.cfg, and the depfile naming the output's inputs.
// Every case runs in a fresh folder of its own, with these files in it.
struct TFolder {
    std::vector<float> myoscCfg;    // written to myosc.cfg when not empty
    std::vector<float> boardsCfg;   // written to boards.cfg when not empty
    const char* setup = "";         // shell lines run first, for other files
};

void Make(const TFolder& folder) {
    if (!folder.myoscCfg.empty()) WriteMyosc(UserOscFileName, folder.myoscCfg);
    if (!folder.boardsCfg.empty()) WriteMyosc("boards.cfg", folder.boardsCfg);
    if (*folder.setup) {
        ASSERT_EQ(RunShell(folder.setup).exitCode, 0) << folder.setup;
    }
}

std::optional<std::string> DepfileText(const fs::path& file) {
    if (!fs::exists(file)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

constexpr const char* DepfileHeader = "find --family karvon --osc 16 --target 24 --format c -o pll.h --depfile pll.d";
constexpr const char* Catalogue = "find --family karvon --catalogue --target 24 --count 1 -o rows.txt --depfile rows.d";

struct DepfileCase {
    const char* name;
    TFolder folder;
    const char* arguments;
    int exitCode;
    const char* depfile;  // the file's path
    std::optional<std::string> text;  // nullopt: no depfile is made
};

void PrintTo(const DepfileCase& c, std::ostream* os) { *os << c.name; }

class Depfile : public testing::TestWithParam<DepfileCase> {
protected:
    TTempDirectory dir_;
    TCurrentDirectoryGuard inside_{dir_.Path};
};

TEST_P(Depfile, NamesTheOutputAndEveryFileRead) {
    const DepfileCase& c = GetParam();
    Make(c.folder);
    const auto run = RunCli(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(DepfileText(c.depfile), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Depfile,
    testing::Values(
        // --osc reads no file: the rule has the output alone.
        DepfileCase{"OscillatorTypedReadsNoFile", {{13.5f}, {20.5f}, ""}, DepfileHeader, 0, "pll.d", "pll.h:\n"},
        DepfileCase{"CatalogueReadsMyoscCfg", {{13.5f}, {}, ""}, Catalogue, 0, "rows.d", "rows.txt: myosc.cfg\n"},
        // A file that is not there is not named: Make would stop at it.
        DepfileCase{"CatalogueWithoutMyoscCfg", {}, Catalogue, 0, "rows.d", "rows.txt:\n"},
        DepfileCase{"OscFileInPlaceOfMyoscCfg", {{13.5f}, {20.5f}, ""},
                    "oscillators --family dorna --catalogue --osc-file boards.cfg -o list.txt --depfile list.d", 0,
                    "list.d", "list.txt: boards.cfg\n"},
        // Blanks and '#' escaped with a backslash, '$' doubled, as Make and Ninja read them.
        DepfileCase{"PathsEscaped", {{}, {}, "mkdir 'my boards' && cp /dev/null 'my boards/osc#1$.cfg'"},
                    "find --family karvon --catalogue --target 24 --osc-file 'my boards/osc#1$.cfg' "
                    "-o 'my boards/pll 1.h' --depfile 'my boards/pll 1.d'",
                    0, "my boards/pll 1.d", "my\\ boards/pll\\ 1.h: my\\ boards/osc\\#1$$.cfg\n"},
        // The rule would take the header's place.
        DepfileCase{"SameFileAsOutputRefused", {}, "find --family karvon --osc 16 --target 24 -o pll.h --depfile ./pll.h",
                    2, "pll.h", std::nullopt},
        // A failed run writes neither its output nor its rule.
        DepfileCase{"FailedRunWritesNone", {{13.5f}, {}, ""},
                    "find --family karvon --catalogue --target 23.99999 --tolerance 0 -o rows.txt --depfile rows.d",
                    1, "rows.d", std::nullopt}),
    [](const testing::TestParamInfo<DepfileCase>& info) { return std::string(info.param.name); });

struct OscFileCase {
    const char* name;
    TFolder folder;
    const char* arguments;
    int exitCode;
    std::vector<std::string> errorLines;
    std::size_t lineCount;
    const char* last;  // the start of the last line shown
};

void PrintTo(const OscFileCase& c, std::ostream* os) { *os << c.name; }

class OscFile : public testing::TestWithParam<OscFileCase> {
protected:
    TTempDirectory dir_;
    TCurrentDirectoryGuard inside_{dir_.Path};
};

TEST_P(OscFile, TakesTheUsersOscillatorsFromTheFileNamed) {
    const OscFileCase& c = GetParam();
    Make(c.folder);
    const auto run = RunCli(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.errorLines, c.errorLines);
    ASSERT_EQ(run.lines.size(), c.lineCount);
    if (c.lineCount > 0) {
        EXPECT_TRUE(run.lines.back().starts_with(c.last)) << run.lines.back();
    }
}

constexpr const char* KarvonCatalogue = "oscillators --family karvon --catalogue --osc-file ";

INSTANTIATE_TEST_SUITE_P(
    Cases, OscFile,
    testing::Values(
        // Read as the window reads myosc.cfg; the current directory's is left out.
        OscFileCase{"TwoValuesListedInOrder", {{13.5f}, {20.5f, 3.3f}, ""}, "oscillators --family karvon --catalogue "
                    "--osc-file boards.cfg", 0, {}, 364, "3.3000"},
        OscFileCase{"EmptyFileListsNone", {{13.5f}, {}, ": >boards.cfg"}, "oscillators --family karvon --catalogue "
                    "--osc-file boards.cfg", 0, {}, 362, "50.0000"},
        // Three bytes are no whole record: none is listed, as the window lists none.
        OscFileCase{"PartRecordListsNone", {{}, {}, "printf 'abc' >boards.cfg"}, "oscillators --family karvon "
                    "--catalogue --osc-file boards.cfg", 0, {}, 362, "50.0000"},
        // Only the file's oscillator makes this clock exactly.
        OscFileCase{"FindSweepsIt", {{}, {27.1234f}, ""}, "find --family karvon --catalogue --osc-file boards.cfg "
                    "--target 27.1234 --tolerance 0 --format tsv --quiet", 0, {}, 2, "27.1234\t"},
        // Unlike myosc.cfg, a file named must be there and be a file.
        OscFileCase{"Missing", {}, "oscillators --family karvon --catalogue --osc-file boards.cfg", 2,
                    {"error: --osc-file: boards.cfg: No such file or directory"}, 0, ""},
        OscFileCase{"Folder", {{}, {}, "mkdir boards.cfg"}, "find --family karvon --catalogue --target 24 "
                    "--osc-file boards.cfg", 2, {"error: --osc-file: boards.cfg: not a regular file"}, 0, ""},
        // Not opened: a FIFO without a writer would hold the run up.
        OscFileCase{"Fifo", {{}, {}, "mkfifo boards.cfg"}, "find --family karvon --catalogue --target 24 "
                    "--osc-file boards.cfg", 2, {"error: --osc-file: boards.cfg: not a regular file"}, 0, ""},
        OscFileCase{"WithoutCatalogue", {{}, {13.5f}, ""}, "find --family karvon --target 24 --osc-file boards.cfg",
                    2, {"error: --osc-file: only --catalogue reads it, and it is not given"}, 0, ""},
        OscFileCase{"WithOsc", {{}, {13.5f}, ""}, "find --family karvon --osc 16 --target 24 --osc-file boards.cfg",
                    2, {"error: --osc-file: only --catalogue reads it, and it is not given"}, 0, ""}),
    [](const testing::TestParamInfo<OscFileCase>& info) { return std::string(info.param.name); });

// --add appends to the file named, which it makes when missing; myosc.cfg stays as it was.
TEST(OscFileAdd, AppendsToTheFileNamed) {
    TTempDirectory dir;
    const TCurrentDirectoryGuard inside(dir.Path);
    WriteMyosc(UserOscFileName, {13.5f});
    for (const char* value : {"20.5", "3.3"}) {
        const auto run = RunCli(std::string("oscillators --add ") + value + " --osc-file boards.cfg");
        EXPECT_EQ(run.exitCode, 0) << value;
        ASSERT_EQ(run.errorLines.size(), 1u) << value;
        EXPECT_NE(run.errorLines[0].find("added to boards.cfg"), std::string::npos) << run.errorLines[0];
    }
    EXPECT_EQ(fs::file_size(dir.Path / "boards.cfg"), 8u);
    EXPECT_EQ(fs::file_size(dir.Path / UserOscFileName), 4u);
    // A value the file holds already is refused as the dialog refuses it.
    EXPECT_EQ(RunCli("oscillators --add 20.5 --osc-file boards.cfg").exitCode, 1);
    EXPECT_EQ(fs::file_size(dir.Path / "boards.cfg"), 8u);
}

}  // namespace
}  // namespace karvon
