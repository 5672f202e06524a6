#include "output_sink.h"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <streambuf>
#include <vector>

#include "cli_support.h"
#include "output_file.h"

namespace karvon::cli {

namespace {

// Standard output and the writes, on the system's own interface. Windows
// gets binary mode: the same bytes as everywhere else, no CR before each LF.
#ifdef _WIN32
int StandardOutput() {
    const int fd = ::_fileno(stdout);
    (void)::_setmode(fd, _O_BINARY);
    return fd;
}
long long WriteSome(int fd, const char* data, std::size_t size) {
    return ::_write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}
#else
int StandardOutput() { return STDOUT_FILENO; }
long long WriteSome(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }
#endif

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

TOutputSink::~TOutputSink() = default;

void TOutputSink::WriteToFile(const std::filesystem::path& path) {
    m_file = std::make_unique<TOutputFile>(path);
    m_buffer->SetDescriptor(m_file->Descriptor());
}

std::ostream& TOutputSink::Stream() { return *m_stream; }

void TOutputSink::Finish() {
    const int error = m_buffer->Drain();
    if (error == EPIPE) throw TQuietExit{ClosedPipeExitCode};
    if (m_file) {
        m_file->Commit(error);
        m_file.reset();
    } else if (error != 0) {
        throw TCliError("cannot write the output: " + ErrorText(error), OutputExitCode);
    }
}

}  // namespace karvon::cli
