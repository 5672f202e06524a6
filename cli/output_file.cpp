#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "cli_support.h"

namespace karvon::cli {

namespace fs = std::filesystem;

namespace {

// The file calls, on the system's own interface. Windows gets wide paths,
// binary mode (the same bytes as everywhere else, no CR before each LF) and
// a rename that replaces the target, as POSIX's does.
#ifdef _WIN32
int SyncFile(int fd) { return ::_commit(fd); }
int CloseFile(int fd) { return ::_close(fd); }
// A new file of its own beside path (its name in temporary); -1 and errno on failure.
int CreateBeside(const fs::path& path, fs::path& temporary) {
    for (int attempt = 0; attempt < 26; ++attempt) {
        std::wstring name = path.native() + L".XXXXXX";
        if (const errno_t failure = ::_wmktemp_s(name.data(), name.size() + 1); failure != 0) {
            errno = failure;
            return -1;
        }
        const int fd = ::_wopen(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                                _S_IREAD | _S_IWRITE);
        if (fd >= 0 || errno != EEXIST) {
            temporary = name;
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}
// Windows keeps a file's permissions in its folder's; nothing to carry over.
void KeepAttributes(int, const fs::path&) {}
std::string MoveIntoPlace(const fs::path& from, const fs::path& to) {
    std::error_code failure;
    fs::rename(from, to, failure);
    return failure ? failure.message() : std::string();
}
void KeepOnSignal() {}
#else
int SyncFile(int fd) { return ::fsync(fd); }
int CloseFile(int fd) { return ::close(fd); }
// The bits a new file's mode leaves out.
mode_t CreationMask() {
#ifdef __EMSCRIPTEN__
    // Its umask is a stand-in that masks everything, not node's; the usual one then.
    return 022;
#else
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
#endif
}
// The replacement gets the owner, group and mode of the file it replaces; a
// user who may not give a file away keeps at least the group where a member of it.
void KeepAttributes(int fd, const fs::path& target) {
    struct stat old {};
    if (::stat(target.c_str(), &old) != 0) return;
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    // After the owner: a change of owner clears the set-id bits.
    (void)::fchmod(fd, old.st_mode & 07777);
}
std::string MoveIntoPlace(const fs::path& from, const fs::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? std::string() : ErrorText(errno);
}

// The temporary a signal removes: the handler may only read a plain buffer.
std::array<char, 4096> signalTemporary{};
volatile sig_atomic_t signalTemporarySet = 0;
constexpr int CleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void RemoveTemporaryAndEnd(int signal) {
    if (signalTemporarySet) ::unlink(signalTemporary.data());
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void InstallSignalCleanup() {
    for (int signal : CleanedSignals) {
        struct sigaction previous {};
        // A signal the caller ignores (nohup) stays ignored.
        if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = RemoveTemporaryAndEnd;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

// A new file of its own beside path (its name in temporary), which the
// cleaned signals remove from the moment it exists; -1 and errno on failure.
int CreateBeside(const fs::path& path, fs::path& temporary) {
    std::string pattern = path.string() + ".XXXXXX";
    if (pattern.size() >= signalTemporary.size()) {
        errno = ENAMETOOLONG;
        return -1;
    }
    InstallSignalCleanup();
    sigset_t cleaned, previous;
    sigemptyset(&cleaned);
    for (int signal : CleanedSignals) sigaddset(&cleaned, signal);
    // Held while the file is made and named for the handler: none comes between.
    ::sigprocmask(SIG_BLOCK, &cleaned, &previous);
    const int fd = ::mkstemp(pattern.data());
    const int error = errno;
    if (fd >= 0) {
        std::memcpy(signalTemporary.data(), pattern.c_str(), pattern.size() + 1);
        signalTemporarySet = 1;
    }
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    if (fd < 0) return fd;
    // mkstemp makes the file private; the result gets the mode any new file would.
    (void)::fchmod(fd, 0666 & ~CreationMask());
    temporary = pattern;
    return fd;
}

void KeepOnSignal() { signalTemporarySet = 0; }
#endif

void RemoveFile(const fs::path& file) {
    std::error_code ignored;
    fs::remove(file, ignored);
}

// Whether two files hold the same bytes; false where either cannot be read.
bool SameBytes(const fs::path& a, const fs::path& b) {
    std::error_code failure;
    const auto size = fs::file_size(a, failure);
    if (failure || size != fs::file_size(b, failure) || failure) return false;
    std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
    std::array<char, 1 << 16> one{}, two{};
    while (first && second) {
        first.read(one.data(), one.size());
        second.read(two.data(), two.size());
        if (first.gcount() != second.gcount() ||
            std::memcmp(one.data(), two.data(), static_cast<std::size_t>(first.gcount())) != 0)
            return false;
    }
    return !first.bad() && !second.bad() && first.eof() && second.eof();
}

// Where the text of path really goes: every symlink followed, however dangling.
fs::path FollowLinks(fs::path path) {
    constexpr int MostLinks = 40;  // as the kernel's ELOOP limit
    for (int links = 0; links < MostLinks; ++links) {
        std::error_code failure;
        if (!fs::is_symlink(fs::symlink_status(path, failure))) return path;
        const fs::path to = fs::read_symlink(path, failure);
        if (failure) return path;
        path = to.is_absolute() ? to : path.parent_path() / to;
    }
    throw std::system_error(ELOOP, std::generic_category());
}

// What a path is, for a refusal: "a directory", "a FIFO".
std::string KindText(fs::file_type type) {
    switch (type) {
    case fs::file_type::directory: return "a directory";
    case fs::file_type::fifo: return "a FIFO";
    case fs::file_type::block:
    case fs::file_type::character: return "a device";
    case fs::file_type::socket: return "a socket";
    default: return "not a file";
    }
}

}  // namespace

std::string ErrorText(int error) {
#ifdef _WIN32
    return std::generic_category().message(error);
#else
    return std::system_category().message(error);
#endif
}

TOutputFile::TOutputFile(const fs::path& path) : m_named(path) {
    try {
        m_target = FollowLinks(path);
    } catch (const std::system_error& e) {
        Fail(ErrorText(e.code().value()));
    }
    std::error_code failure;
    const fs::file_status status = fs::status(m_target, failure);
    m_existed = fs::exists(status);
    if (m_existed && !fs::is_regular_file(status))
        Fail(KindText(status.type()) + ", and only a regular file is replaced");
    const fs::path folder = m_target.has_parent_path() ? m_target.parent_path() : fs::path(".");
    if (!fs::exists(folder, failure) && !failure) Fail("its folder " + folder.string() + " does not exist");
    m_fd = CreateBeside(m_target, m_temporary);
    if (m_fd < 0) Fail("no file can be made in its folder " + folder.string() + " (" + ErrorText(errno) + ")");
    if (m_existed) KeepAttributes(m_fd, m_target);
}

TOutputFile::~TOutputFile() {
    if (m_temporary.empty()) return;
    if (m_fd >= 0) CloseFile(m_fd);
    RemoveFile(m_temporary);
    KeepOnSignal();
}

void TOutputFile::Fail(const std::string& reason) const {
    throw TCliError("cannot write " + m_named.string() + ": " + reason, OutputExitCode);
}

void TOutputFile::Commit(int writeError) {
    int error = writeError;
    if (error == 0 && SyncFile(m_fd) != 0 && errno != EINVAL) error = errno;
    if (CloseFile(m_fd) != 0 && error == 0) error = errno;
    m_fd = -1;
    std::string reason = error != 0 ? ErrorText(error) : std::string();
    const bool unchanged = reason.empty() && m_existed && SameBytes(m_temporary, m_target);
    if (reason.empty() && !unchanged) reason = MoveIntoPlace(m_temporary, m_target);
    if (unchanged || !reason.empty()) RemoveFile(m_temporary);
    m_temporary.clear();
    KeepOnSignal();
    if (!reason.empty()) Fail(reason);
}

}  // namespace karvon::cli
