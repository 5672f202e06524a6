#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "run_cli.h"
#include "tests/catalogue/temp_directory.h"

namespace karvon {
namespace {

namespace fs = std::filesystem;
using testing_support::RunCli;
using testing_support::TCurrentDirectoryGuard;
using testing_support::TTempDirectory;

constexpr const char* OutputHeader = "settings --family karvon --osc 16 --bus 40 --format c";
constexpr const char* OtherHeader = "settings --family karvon --osc 16 --bus 24 --format c";

// Every run happens in a fresh folder of its own; every file a test makes is in it.
class OutputFile : public testing::Test {
protected:
    TTempDirectory dir_;
    TCurrentDirectoryGuard inside_{dir_.Path};

    std::vector<std::string> Files(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

std::string OutputFileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Shown(const std::string& arguments) {
    std::string text;
    for (const std::string& line : RunCli(arguments).lines) text += line + '\n';
    return text;
}

struct stat StatusOf(const fs::path& file) {
    struct stat status {};
    EXPECT_EQ(::lstat(file.c_str(), &status), 0) << file;
    return status;
}

TEST_F(OutputFile, ASymlinkStaysALinkAndItsTargetGetsTheText) {
    fs::create_directory("include");
    std::ofstream("include/pll.h") << "earlier\n";
    fs::create_symlink("include/pll.h", "pll.h");
    // A link to a file not made yet is followed too.
    fs::create_symlink("include/new.h", "new.h");

    for (const char* link : {"pll.h", "new.h"}) {
        const auto run = RunCli(std::string(OutputHeader) + " -o " + link);
        EXPECT_EQ(run.exitCode, 0) << link;
        EXPECT_TRUE(fs::is_symlink(link)) << link;
        EXPECT_EQ(OutputFileText(fs::path("include") / link), Shown(OutputHeader)) << link;
    }
    EXPECT_EQ(Files("."), (std::vector<std::string>{"include", "new.h", "pll.h"}));
    EXPECT_EQ(Files("include"), (std::vector<std::string>{"new.h", "pll.h"}));
}

// Something to refuse, made in the test's folder; false where this user may not make it.
using TMaker = bool (*)(const char* path);

bool MakeFifo(const char* path) { return ::mkfifo(path, 0644) == 0; }
bool MakeDirectory(const char* path) { return ::mkdir(path, 0755) == 0; }
bool MakeSocket(const char* path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}
// A node of the null device's numbers: a write to it, were one to slip through, goes nowhere.
bool MakeDevice(const char* path) { return ::mknod(path, S_IFCHR | 0666, makedev(1, 3)) == 0; }

TEST_F(OutputFile, AnythingButARegularFileIsRefusedAndLeftAsItWas) {
    const struct {
        const char* name;
        TMaker make;
        const char* kind;
    } cases[] = {
        {"fifo", MakeFifo, "a FIFO"},
        {"folder", MakeDirectory, "a directory"},
        {"socket", MakeSocket, "a socket"},
        {"device", MakeDevice, "a device"},
    };
    for (const auto& c : cases) {
        if (!c.make(c.name)) {
            EXPECT_STREQ(c.name, "device") << std::strerror(errno);  // only a device needs a privilege
            continue;
        }
        const struct stat before = StatusOf(c.name);
        for (const std::string& path : {std::string(c.name), std::string("link-") + c.name}) {
            if (path != c.name) fs::create_symlink(c.name, path);
            const auto run = RunCli(std::string(OutputHeader) + " -o " + path);
            EXPECT_EQ(run.exitCode, 3) << path;
            EXPECT_TRUE(run.lines.empty()) << path;
            EXPECT_EQ(run.errorLines, std::vector<std::string>{"error: cannot write " + path + ": " + c.kind +
                                                               ", and only a regular file is replaced"});
            const struct stat after = StatusOf(c.name);
            EXPECT_EQ(after.st_mode, before.st_mode) << path;
            EXPECT_EQ(after.st_ino, before.st_ino) << path;
            EXPECT_EQ(after.st_rdev, before.st_rdev) << path;
        }
        fs::remove(std::string("link-") + c.name);
        fs::remove(c.name);
        EXPECT_TRUE(Files(".").empty()) << c.name;
    }
}

// The set-group-ID bit as well as the permissions.
TEST_F(OutputFile, AReplacementKeepsModeAndGroup) {
    for (const mode_t mode : {mode_t{0640}, mode_t{02664}}) {
        fs::remove("pll.h");
        std::ofstream("pll.h") << "earlier\n";
        // Another group where this user may give one (root may): the daemon group's number.
        const gid_t group = ::chown("pll.h", static_cast<uid_t>(-1), 1) == 0 ? 1 : ::getgid();
        // After the group: a change of group may clear the set-group-ID bit.
        ASSERT_EQ(::chmod("pll.h", mode), 0);
        const struct stat before = StatusOf("pll.h");
        ASSERT_EQ(before.st_mode & 07777, mode);

        const auto run = RunCli(std::string(OutputHeader) + " -o pll.h");
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(OutputFileText("pll.h"), Shown(OutputHeader));
        const struct stat after = StatusOf("pll.h");
        EXPECT_NE(after.st_ino, before.st_ino);  // replaced, not written over
        EXPECT_EQ(after.st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(after.st_gid, group);
        EXPECT_EQ(after.st_uid, before.st_uid);
    }
}

TEST_F(OutputFile, TheSameTextLeavesTheFileUntouched) {
    ASSERT_EQ(RunCli(std::string(OutputHeader) + " -o pll.h").exitCode, 0);
    const auto earlier = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time("pll.h", earlier);
    const struct stat before = StatusOf("pll.h");

    EXPECT_EQ(RunCli(std::string(OutputHeader) + " -o pll.h").exitCode, 0);
    EXPECT_EQ(fs::last_write_time("pll.h"), earlier);
    EXPECT_EQ(StatusOf("pll.h").st_ino, before.st_ino);
    EXPECT_EQ(Files("."), std::vector<std::string>{"pll.h"});

    EXPECT_EQ(RunCli(std::string(OtherHeader) + " -o pll.h").exitCode, 0);
    EXPECT_NE(fs::last_write_time("pll.h"), earlier);
    EXPECT_EQ(OutputFileText("pll.h"), Shown(OtherHeader));
}

// The temporary of a run, once it exists; empty if the run ended first.
std::string TemporaryOf(pid_t child, const std::string& prefix) {
    for (;;) {
        for (const auto& entry : fs::directory_iterator("."))
            if (const std::string name = entry.path().filename().string(); name.starts_with(prefix)) return name;
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) return {};
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

// A run long enough to be stopped while it writes rows.tsv: count rows of find
// over the whole catalogue. With hangupIgnored it starts as nohup starts a
// program: sh passes its ignored SIGHUP on to it.
pid_t StartLongRun(const char* count, bool hangupIgnored) {
    std::vector<std::string> words{KARVON_CLI_PATH, "find",  "--family", "karvon",   "--catalogue",
                                   "--target",      "24",    "--count",  count,      "--format",
                                   "tsv",           "--quiet", "-o",     "rows.tsv"};
    if (hangupIgnored) words.insert(words.begin(), {"/bin/sh", "-c", "trap '' HUP; exec \"$@\"", "sh"});
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    return ::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? child : -1;
}

// A long run is stopped while its temporary is being written.
TEST_F(OutputFile, ASignalRemovesTheTemporary) {
    std::ofstream("rows.tsv") << "earlier\n";
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        bool caught = false;
        // The run may end before the signal comes; a few tries catch one in the middle.
        for (int attempt = 0; attempt < 20 && !caught; ++attempt) {
            const pid_t child = StartLongRun("all", false);
            ASSERT_GT(child, 0);
            const std::string temporary = TemporaryOf(child, "rows.tsv.");
            if (temporary.empty()) continue;
            ::kill(child, signal);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            if (!WIFSIGNALED(status)) continue;  // the signal came after the run's end
            caught = true;
            EXPECT_EQ(WTERMSIG(status), signal);
            EXPECT_EQ(Files("."), std::vector<std::string>{"rows.tsv"}) << strsignal(signal);
            EXPECT_EQ(OutputFileText("rows.tsv"), "earlier\n") << strsignal(signal);
        }
        EXPECT_TRUE(caught) << "no run was still writing when " << strsignal(signal) << " came";
    }
}

// A hangup the caller ignores (nohup) stays ignored: the run goes on and writes its file.
TEST_F(OutputFile, AnIgnoredHangupLetsTheRunFinish) {
    std::ofstream("rows.tsv") << "earlier\n";
    bool signalled = false;
    // The run may end before its temporary shows; a few tries catch it writing.
    for (int attempt = 0; attempt < 20 && !signalled; ++attempt) {
        // Rows enough to take a while, few enough to wait for.
        const pid_t child = StartLongRun("100000", true);
        ASSERT_GT(child, 0);
        if (TemporaryOf(child, "rows.tsv.").empty()) continue;  // it ended first
        signalled = true;
        ::kill(child, SIGHUP);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << strsignal(WTERMSIG(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_TRUE(signalled) << "no run was still writing when SIGHUP came";
    EXPECT_EQ(Files("."), std::vector<std::string>{"rows.tsv"});
    EXPECT_EQ(testing_support::SplitLines(OutputFileText("rows.tsv")).size(), 100001u);
}

}  // namespace
}  // namespace karvon
