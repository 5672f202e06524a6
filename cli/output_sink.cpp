#include "output_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <streambuf>
#include <system_error>
#include <vector>

#include "cli_support.h"

namespace karvon::cli {

namespace {

// The file calls, on the system's own interface. Windows gets wide paths,
// binary mode (the same bytes as everywhere else, no CR before each LF) and
// a rename that replaces the target, as POSIX's does.
#ifdef _WIN32
// errno values, with the C library's texts.
std::string Reason(int error) { return std::generic_category().message(error); }
int StandardOutput() {
    const int fd = ::_fileno(stdout);
    (void)::_setmode(fd, _O_BINARY);
    return fd;
}
long long WriteSome(int fd, const char* data, std::size_t size) {
    return ::_write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}
int SyncFile(int fd) { return ::_commit(fd); }
int CloseFile(int fd) { return ::_close(fd); }
// A new file of its own beside path (its name in temporary); -1 and errno on failure.
int CreateBeside(const std::filesystem::path& path, std::filesystem::path& temporary) {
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
// The reason it failed, or empty.
std::string MoveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code failure;
    std::filesystem::rename(from, to, failure);
    return failure ? failure.message() : std::string();
}
#else
std::string Reason(int error) { return std::system_category().message(error); }
int StandardOutput() { return STDOUT_FILENO; }
long long WriteSome(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }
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
int CreateBeside(const std::filesystem::path& path, std::filesystem::path& temporary) {
    std::string pattern = path.string() + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return fd;
    // mkstemp makes the file private; the result gets the mode any new file would.
    (void)::fchmod(fd, 0666 & ~CreationMask());
    temporary = pattern;
    return fd;
}
std::string MoveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? std::string() : Reason(errno);
}
#endif

void RemoveFile(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

}  // namespace

// A buffer over a file descriptor that keeps the first write error and drops
// everything after it, so the command runs to its end and Finish reports it.
class TOutputSink::TBuffer : public std::streambuf {
public:
    explicit TBuffer(int fd) : m_fd(fd), m_room(1 << 16) { Reset(); }

    void SetDescriptor(int fd) { m_fd = fd; }
    int Descriptor() const { return m_fd; }
    int Error() const { return m_error; }

    // Writes what is buffered; returns the first error of the whole run, 0 if none.
    int Drain() {
        WriteOut(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        Reset();
        return m_error;
    }

protected:
    int_type overflow(int_type c) override {
        Drain();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    int sync() override {
        Drain();
        return 0;
    }

private:
    void Reset() { setp(m_room.data(), m_room.data() + m_room.size()); }

    void WriteOut(const char* data, std::size_t size) {
        while (size > 0 && m_error == 0) {
            const long long n = WriteSome(m_fd, data, size);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                m_error = n < 0 ? errno : ENOSPC;
                return;
            }
            data += n;
            size -= static_cast<std::size_t>(n);
        }
    }

    int m_fd;
    int m_error = 0;
    std::vector<char> m_room;
};

TOutputSink::TOutputSink()
    : m_buffer(std::make_unique<TBuffer>(StandardOutput())), m_stream(std::make_unique<std::ostream>(m_buffer.get())) {}

TOutputSink::~TOutputSink() {
    if (!m_temporary.empty()) {
        CloseFile(m_buffer->Descriptor());
        RemoveFile(m_temporary);
    }
}

void TOutputSink::WriteToFile(const std::filesystem::path& path) {
    std::filesystem::path temporary;
    const int fd = CreateBeside(path, temporary);
    if (fd < 0) throw TCliError("cannot write " + path.string() + ": " + Reason(errno), OutputExitCode);
    m_target = path;
    m_temporary = temporary;
    m_buffer->SetDescriptor(fd);
}

std::ostream& TOutputSink::Stream() { return *m_stream; }

void TOutputSink::Finish() {
    int error = m_buffer->Drain();
    if (error == EPIPE) throw TQuietExit{ClosedPipeExitCode};
    if (m_temporary.empty()) {
        if (error != 0) throw TCliError("cannot write the output: " + Reason(error), OutputExitCode);
        return;
    }
    const int fd = m_buffer->Descriptor();
    if (error == 0 && SyncFile(fd) != 0 && errno != EINVAL) error = errno;
    if (CloseFile(fd) != 0 && error == 0) error = errno;
    const std::string reason = error != 0 ? Reason(error) : MoveIntoPlace(m_temporary, m_target);
    if (!reason.empty()) {
        RemoveFile(m_temporary);
        m_temporary.clear();
        throw TCliError("cannot write " + m_target.string() + ": " + reason, OutputExitCode);
    }
    m_temporary.clear();
}

}  // namespace karvon::cli
