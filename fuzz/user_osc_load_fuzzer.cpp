// The load of the user's oscillator file from arbitrary bytes of any length.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>

#include "catalogue/user_osc_store.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace karvon;
using fuzzing::Require;
namespace fs = std::filesystem;

constexpr std::size_t RecordSize = 4;

// An anonymous in-memory file, opened by the load through its /proc name:
// nothing is left behind however the fuzzer ends.
int ScratchDescriptor() {
    static const int fd = ::memfd_create("myosc.cfg", MFD_CLOEXEC);
    Require(fd >= 0);
    return fd;
}

const fs::path& ScratchFile() {
    static const fs::path file = [] {
        char number[16];
        const auto written = std::to_chars(std::begin(number), std::end(number), ScratchDescriptor());
        return fs::path("/proc/self/fd") / std::string(number, written.ptr);
    }();
    return file;
}

void WriteScratch(const std::uint8_t* data, std::size_t size) {
    const int fd = ScratchDescriptor();
    Require(::ftruncate(fd, 0) == 0);
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::pwrite(fd, data + written, size - written, static_cast<off_t>(written));
        Require(n > 0);
        written += static_cast<std::size_t>(n);
    }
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
