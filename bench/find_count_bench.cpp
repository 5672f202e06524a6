// The whole find command, from its command line to the written rows, with few
// and with a million rows: the kept rows are bounded by a partial selection,
// so the large count should cost about the small one plus writing its rows.
// Standard output goes to /dev/null while the command runs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace karvon {
namespace {

// Standard output on /dev/null for the lifetime of the object.
class TDiscardedOutput {
public:
    TDiscardedOutput() {
        std::cout.flush();
        std::fflush(stdout);
        m_saved = ::dup(STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
    }
    ~TDiscardedOutput() {
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
    }
    TDiscardedOutput(const TDiscardedOutput&) = delete;
    TDiscardedOutput& operator=(const TDiscardedOutput&) = delete;

private:
    int m_saved = -1;
};

void FindCommand(benchmark::State& run, const char* count, const char* format) {
    std::vector<std::string> words{"karvon-calc-cli", "find",    "--family", "karvon", "--target", "24",
                                   "--catalogue",     "--count", count,      "--format", format,  "--quiet"};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    for (auto _ : run) {
        int exitCode = 0;
        {
            const TDiscardedOutput discarded;
            exitCode = cli::RunCommandLine(static_cast<int>(argv.size()), argv.data());
        }
        if (exitCode != 0) run.SkipWithError("find failed");
    }
}

BENCHMARK_CAPTURE(FindCommand, Count10Tsv, "10", "tsv")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK_CAPTURE(FindCommand, Count1000000Tsv, "1000000", "tsv")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK_CAPTURE(FindCommand, CountAllTsv, "all", "tsv")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace karvon
