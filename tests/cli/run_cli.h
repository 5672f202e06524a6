#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace karvon::testing_support {

struct TCliRun {
    int exitCode = -1;
    std::vector<std::string> lines;        // standard output
    std::vector<std::string> errorLines;   // standard error
};

inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// The tab-separated cells of one TSV line.
inline std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        cells.push_back(line.substr(start, tab - start));
    cells.push_back(line.substr(start));
    return cells;
}

// The TSV rows of a run (header line first), each cell under its column name.
inline std::vector<std::map<std::string, std::string>> TsvRows(const TCliRun& run) {
    std::vector<std::map<std::string, std::string>> rows;
    if (run.lines.empty()) return rows;
    const std::vector<std::string> columns = Cells(run.lines[0]);
    for (std::size_t i = 1; i < run.lines.size(); ++i) {
        const std::vector<std::string> cells = Cells(run.lines[i]);
        std::map<std::string, std::string> row;
        for (std::size_t c = 0; c < columns.size() && c < cells.size(); ++c) row[columns[c]] = cells[c];
        rows.push_back(row);
    }
    return rows;
}

// Runs a shell script (sh) in the current directory, with the directory of
// the real karvon-calc-cli (KARVON_CLI_PATH) first on PATH.
inline TCliRun RunShell(const std::string& script) {
    TCliRun run;
    // Standard error goes to a folder made for this run alone, removed after it.
    std::string folder = (std::filesystem::temp_directory_path() / "karvon-cli-run-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) return run;
    const std::filesystem::path errors = std::filesystem::path(folder) / "stderr";
    const std::filesystem::path directory = std::filesystem::path(KARVON_CLI_PATH).parent_path();
    const std::string command = "PATH='" + directory.string() + "':\"$PATH\"; export PATH; { " + script +
                                "\n} 2>'" + errors.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        std::filesystem::remove_all(folder);
        return run;
    }
    std::string output;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.lines = SplitLines(output);
    std::ifstream errorStream(errors);
    std::stringstream errorText;
    errorText << errorStream.rdbuf();
    run.errorLines = SplitLines(errorText.str());
    std::filesystem::remove_all(folder);
    return run;
}

// Runs the real karvon-calc-cli with these arguments (shell words, redirections allowed).
inline TCliRun RunCli(const std::string& arguments) { return RunShell("karvon-calc-cli " + arguments); }

}  // namespace karvon::testing_support
