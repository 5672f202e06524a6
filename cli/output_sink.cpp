#include "output_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <streambuf>
#include <system_error>
#include <vector>

#include "cli_support.h"

namespace karvon::cli {

namespace {

std::string Reason(int error) { return std::system_category().message(error); }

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
            const ssize_t n = ::write(m_fd, data, size);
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
    : m_buffer(std::make_unique<TBuffer>(STDOUT_FILENO)), m_stream(std::make_unique<std::ostream>(m_buffer.get())) {}

TOutputSink::~TOutputSink() {
    if (!m_temporary.empty()) {
        ::close(m_buffer->Descriptor());
        ::unlink(m_temporary.c_str());
    }
}

void TOutputSink::WriteToFile(const std::filesystem::path& path) {
    std::string pattern = path.string() + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) throw TCliError("cannot write " + path.string() + ": " + Reason(errno), OutputExitCode);
    // mkstemp makes the file private; the result gets the mode any new file would.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    (void)::fchmod(fd, 0666 & ~mask);
    m_target = path;
    m_temporary = pattern;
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
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(m_temporary.c_str(), m_target.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
        throw TCliError("cannot write " + m_target.string() + ": " + Reason(error), OutputExitCode);
    }
    m_temporary.clear();
}

}  // namespace karvon::cli
