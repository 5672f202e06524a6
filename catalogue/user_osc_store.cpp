#include "catalogue/user_osc_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <system_error>

namespace karvon {

namespace {

constexpr std::size_t RecordSize = 4;
using TRecordBytes = std::array<unsigned char, RecordSize>;

// The file is little-endian whatever the host's byte order.
float DecodeRecord(const unsigned char* bytes) {
    const std::uint32_t bits = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                               std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
    return std::bit_cast<float>(bits);
}

TRecordBytes EncodeRecord(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
            static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
}

std::string SystemReason(int error) { return std::system_category().message(error); }

// Reads until the buffer is full, the end of the file or any error; returns the bytes read.
std::size_t ReadUpTo(int fd, unsigned char* buffer, std::size_t size) {
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t n = ::read(fd, buffer + filled, size - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        filled += static_cast<std::size_t>(n);
    }
    return filled;
}

// Bytes after the last whole record are no value; an append behind them would
// put every later record out of line, so they are dropped first.
int DropTornTail(int fd) {
    struct stat file {};
    if (::fstat(fd, &file) != 0) return errno;
    const off_t torn = file.st_size % static_cast<off_t>(RecordSize);
    if (!S_ISREG(file.st_mode) || torn == 0) return 0;
    return ::ftruncate(fd, file.st_size - torn) == 0 ? 0 : errno;
}

// Writes all bytes; on failure returns the error and undoes a partial write.
int WriteRecord(int fd, const TRecordBytes& record) {
    struct stat before {};
    if (::fstat(fd, &before) != 0) return errno;
    std::size_t written = 0;
    while (written < record.size()) {
        const ssize_t n = ::write(fd, record.data() + written, record.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            if (written > 0 && S_ISREG(before.st_mode)) (void)::ftruncate(fd, before.st_size);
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

    // Non-blocking, so that a FIFO in the file's place cannot hold up the start.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    std::array<unsigned char, UserOscCapacity * RecordSize> bytes{};
    const std::size_t records = ReadUpTo(fd, bytes.data(), bytes.size()) / RecordSize;
    ::close(fd);

    for (std::size_t slot = 0; slot < records; ++slot)
        store.UserOscTable[slot] = DecodeRecord(bytes.data() + slot * RecordSize);
    store.LoadedCount = static_cast<int>(records);
}

TUserOscFileRecords ScanUserOscFile(const std::filesystem::path& file) {
    TUserOscFileRecords found;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return found;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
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
    ::close(fd);
    if (found.EndingCount == 0) found.ListEnd = found.Count;
    return found;
}

TAppendResult AppendUserOscillator(float value, const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return {false, SystemReason(errno)};

    int writeError = DropTornTail(fd);
    if (writeError == 0) writeError = WriteRecord(fd, EncodeRecord(value));
    const int closeError = ::close(fd) == 0 ? 0 : errno;
    if (writeError != 0) return {false, SystemReason(writeError)};
    if (closeError != 0) return {false, SystemReason(closeError)};
    return {true, {}};
}

}  // namespace karvon
