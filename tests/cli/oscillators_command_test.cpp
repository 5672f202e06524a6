#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "catalogue/user_osc_store.h"
#include "cli/cli_support.h"
#include "tests/catalogue/temp_directory.h"

namespace karvon {
namespace {

using testing_support::TCurrentDirectoryGuard;
using testing_support::TTempDirectory;

struct TRun {
    int exitCode = -1;
    std::vector<std::string> lines;
};

// Runs the real program in the current directory and collects its standard output by lines.
TRun RunCli(const std::string& arguments) {
    TRun run;
    const std::string command = std::string("'") + KARVON_CLI_PATH + "' " + arguments + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::string output;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    for (std::size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
        run.lines.push_back(output.substr(start, end - start));
    return run;
}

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
    const TRun run = RunCli(c.arguments);

    EXPECT_EQ(run.exitCode, c.exitCode);
    ASSERT_EQ(run.lines.size(), c.lineCount);
    if (c.lineCount == 0) return;
    EXPECT_EQ(run.lines.front(), c.first);
    EXPECT_EQ(run.lines.back(), c.last);
    // Every line must read back as the same oscillator in the commands that take --osc.
    for (const std::string& line : run.lines) EXPECT_EQ(cli::OscillatorItemText(line), line);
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

}  // namespace
}  // namespace karvon
