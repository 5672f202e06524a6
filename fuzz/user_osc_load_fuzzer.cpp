// The load of the user's oscillator file from arbitrary bytes of any length.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "catalogue/user_osc_store.h"

namespace {

using namespace karvon;
namespace fs = std::filesystem;

constexpr std::size_t RecordSize = 4;

void Require(bool condition) {
    if (!condition) std::abort();
}

// One scratch file per process, in memory where the system offers it.
const fs::path& ScratchFile() {
    static const fs::path file = [] {
        const fs::path directory = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string name = (directory / "karvon-fuzz-myosc-XXXXXX").string();
        const int fd = ::mkstemp(name.data());
        Require(fd >= 0);
        ::close(fd);
        return fs::path(name);
    }();
    return file;
}

struct TScratchRemover {
    ~TScratchRemover() { ::unlink(ScratchFile().c_str()); }
} scratchRemover;

void WriteScratch(const std::uint8_t* data, std::size_t size) {
    const int fd = ::open(ScratchFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Require(fd >= 0);
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        Require(n > 0);
        written += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

std::uint32_t RecordBits(const std::uint8_t* record) {
    return std::uint32_t{record[0]} | std::uint32_t{record[1]} << 8 | std::uint32_t{record[2]} << 16 |
           std::uint32_t{record[3]} << 24;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteScratch(data, size);

    TUserOscStore store;
    store.UserOscTable.fill(-1.0f);  // stale values that the load must clear
    LoadUserOscillators(store, ScratchFile());

    const std::size_t expected = std::min(size / RecordSize, UserOscCapacity);
    Require(store.LoadedCount == static_cast<int>(expected));
    for (std::size_t slot = 0; slot < UserOscCapacity; ++slot) {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(store.UserOscTable[slot]);
        Require(bits == (slot < expected ? RecordBits(data + slot * RecordSize) : 0u));
    }
    return 0;
}
