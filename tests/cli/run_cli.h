#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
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

// The longest a run may take, many times the slowest run's time (the
// scale is the build's, larger where the tests run slower): a run that hangs
// fails its test, naming its command, instead of stalling the suite.
inline constexpr std::chrono::seconds RunTimeLimit{60 * KARVON_TEST_TIME_SCALE};

// Runs a shell script (sh) in the current directory, with the directory of
// the real karvon-calc-cli (KARVON_CLI_PATH) first on PATH. Past RunTimeLimit
// the test fails and the script ends with everything it started.
inline TCliRun RunShell(const std::string& script) {
    TCliRun run;
    // Standard error goes to a folder made for this run alone, removed after it.
    std::string folder = (std::filesystem::temp_directory_path() / "karvon-cli-run-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) return run;
    const std::filesystem::path errors = std::filesystem::path(folder) / "stderr";
    const std::filesystem::path directory = std::filesystem::path(KARVON_CLI_PATH).parent_path();
    const std::string command = "PATH='" + directory.string() + "':\"$PATH\"; export PATH; { " + script +
                                "\n} 2>'" + errors.string() + "'";
    int channel[2];
    if (::pipe(channel) != 0) {
        std::filesystem::remove_all(folder);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, channel[1]);
    // A process group of its own, which a run past the limit ends whole.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::string shell = "sh", option = "-c", text = command;
    char* const argv[] = {shell.data(), option.data(), text.data(), nullptr};
    pid_t child = -1;
    const int spawned = ::posix_spawn(&child, "/bin/sh", &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(channel[1]);
    if (spawned != 0) {
        ::close(channel[0]);
        std::filesystem::remove_all(folder);
        return run;
    }

    const auto deadline = std::chrono::steady_clock::now() + RunTimeLimit;
    const auto left = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    };
    std::string output;
    std::array<char, 4096> buffer{};
    bool late = false;
    for (;;) {
        if (left().count() <= 0) {
            late = true;
            break;
        }
        pollfd readable{channel[0], POLLIN, 0};
        if (::poll(&readable, 1, static_cast<int>(left().count())) <= 0) continue;
        const ssize_t n = ::read(channel[0], buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        output.append(buffer.data(), static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    pid_t ended = 0;
    // Standard output closed: the script may still be running.
    while (!late && (ended = ::waitpid(child, &status, WNOHANG)) == 0) {
        late = left().count() <= 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (late) {
        ::kill(-child, SIGKILL);
        ::waitpid(child, &status, 0);
        ADD_FAILURE() << "the run did not end within " << RunTimeLimit.count() << " s: " << script;
    }
    run.exitCode = ended == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
