#include "catalogue/user_osc_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <array>
#include <cerrno>
#include <cstdint>
#include <system_error>

#include "core/bit_cast.h"

namespace karvon {

namespace {

constexpr std::size_t RecordSize = 4;
using TRecordBytes = std::array<unsigned char, RecordSize>;

// The file is little-endian whatever the host's byte order.
float DecodeRecord(const unsigned char* bytes) {
    const std::uint32_t bits = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                               std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
    return BitCast<float>(bits);
}

TRecordBytes EncodeRecord(float value) {
    const auto bits = BitCast<std::uint32_t>(value);
    return {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
            static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
}

// The file calls, on the system's own interface: wide paths and binary mode on
// Windows, where there are no FIFOs to guard against.
#ifdef _WIN32
using TFileSize = long long;
int OpenForReading(const std::filesystem::path& file) { return ::_wopen(file.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT); }
int OpenForAppending(const std::filesystem::path& file) {
    return ::_wopen(file.c_str(), _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}
long long ReadSome(int fd, unsigned char* buffer, std::size_t size) { return ::_read(fd, buffer, static_cast<unsigned>(size)); }
long long WriteSome(int fd, const unsigned char* buffer, std::size_t size) {
    return ::_write(fd, buffer, static_cast<unsigned>(size));
}
int CloseFile(int fd) { return ::_close(fd); }
// The size of a regular file, or -1 for anything else; errno on failure.
int SizeOf(int fd, TFileSize& size) {
    struct _stat64 file {};
    if (::_fstat64(fd, &file) != 0) return errno;
    size = (file.st_mode & _S_IFMT) == _S_IFREG ? file.st_size : -1;
    return 0;
}
int Truncate(int fd, TFileSize size) { return ::_chsize_s(fd, size); }
#else
using TFileSize = off_t;
// Non-blocking, so that a FIFO in the file's place cannot hold up the start.
int OpenForReading(const std::filesystem::path& file) { return ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }
int OpenForAppending(const std::filesystem::path& file) {
    return ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
}
long long ReadSome(int fd, unsigned char* buffer, std::size_t size) { return ::read(fd, buffer, size); }
long long WriteSome(int fd, const unsigned char* buffer, std::size_t size) { return ::write(fd, buffer, size); }
int CloseFile(int fd) { return ::close(fd); }
int SizeOf(int fd, TFileSize& size) {
    struct stat file {};
    if (::fstat(fd, &file) != 0) return errno;
    size = S_ISREG(file.st_mode) ? file.st_size : -1;
    return 0;
}
int Truncate(int fd, TFileSize size) { return ::ftruncate(fd, size) == 0 ? 0 : errno; }
#endif

// errno values; the same texts as the system's on POSIX, the C library's on Windows.
std::string SystemReason(int error) { return std::generic_category().message(error); }

// Reads until the buffer is full, the end of the file or any error; returns the bytes read.
std::size_t ReadUpTo(int fd, unsigned char* buffer, std::size_t size) {
    std::size_t filled = 0;
    while (filled < size) {
        const long long n = ReadSome(fd, buffer + filled, size - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        filled += static_cast<std::size_t>(n);
    }
    return filled;
}

// Bytes after the last whole record are no value; an append behind them would
// put every later record out of line, so they are dropped first.
int DropTornTail(int fd) {
    TFileSize size = 0;
    if (const int error = SizeOf(fd, size); error != 0) return error;
    const TFileSize torn = size < 0 ? 0 : size % static_cast<TFileSize>(RecordSize);
    return torn == 0 ? 0 : Truncate(fd, size - torn);
}

// Writes all bytes; on failure returns the error and undoes a partial write.
int WriteRecord(int fd, const TRecordBytes& record) {
    TFileSize before = 0;
    if (const int error = SizeOf(fd, before); error != 0) return error;
    std::size_t written = 0;
    while (written < record.size()) {
        const long long n = WriteSome(fd, record.data() + written, record.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            if (written > 0 && before >= 0) (void)Truncate(fd, before);
            return error;
        }
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

TUserOscStore& UserOscillators() {
    static TUserOscStore store;
    return store;
}

void LoadUserOscillators(TUserOscStore& store, const std::filesystem::path& file) {
    store.UserOscTable.fill(0.0f);
    store.LoadedCount = 0;

    const int fd = OpenForReading(file);
    if (fd < 0) return;
    std::array<unsigned char, UserOscCapacity * RecordSize> bytes{};
    const std::size_t records = ReadUpTo(fd, bytes.data(), bytes.size()) / RecordSize;
    CloseFile(fd);

    for (std::size_t slot = 0; slot < records; ++slot)
        store.UserOscTable[slot] = DecodeRecord(bytes.data() + slot * RecordSize);
    store.LoadedCount = static_cast<int>(records);
}

TUserOscFileRecords ScanUserOscFile(const std::filesystem::path& file) {
    TUserOscFileRecords found;
    const int fd = OpenForReading(file);
    if (fd < 0) return found;
    TFileSize size = 0;
    if (SizeOf(fd, size) != 0 || size < 0) {
        CloseFile(fd);
        return found;
    }
    std::array<unsigned char, 1024 * RecordSize> bytes{};
    for (;;) {
        const std::size_t records = ReadUpTo(fd, bytes.data(), bytes.size()) / RecordSize;
        for (std::size_t i = 0; i < records; ++i, ++found.Count) {
            if (DecodeRecord(bytes.data() + i * RecordSize) > 0.0f) continue;
            if (found.EndingCount++ == 0) found.ListEnd = found.Count;
        }
        if (records * RecordSize < bytes.size()) break;
    }
    CloseFile(fd);
    if (found.EndingCount == 0) found.ListEnd = found.Count;
    return found;
}

TAppendResult AppendUserOscillator(float value, const std::filesystem::path& file) {
    const int fd = OpenForAppending(file);
    if (fd < 0) return {false, SystemReason(errno)};

    int writeError = DropTornTail(fd);
    if (writeError == 0) writeError = WriteRecord(fd, EncodeRecord(value));
    const int closeError = CloseFile(fd) == 0 ? 0 : errno;
    if (writeError != 0) return {false, SystemReason(writeError)};
    if (closeError != 0) return {false, SystemReason(closeError)};
    return {true, {}};
}

}  // namespace karvon
