#pragma once
// What the fuzz targets share: the failure they report, how they read a float
// from the input, and holding the process to one core.
#include <sched.h>

#include <bit>
#include <cstdint>
#include <cstdlib>

namespace karvon::fuzzing {

// A broken expectation is a crash to libFuzzer, which keeps the input.
inline void Require(bool condition) {
    if (!condition) std::abort();
}

// Four input bytes, little-endian, as a float of any bit pattern.
inline float FloatAt(const std::uint8_t* bytes) {
    const std::uint32_t bits = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                               std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
    return std::bit_cast<float>(bits);
}

// The fuzzer's comparison tracing writes tables that all threads share, so a
// helper thread sharing a choice made every run about five times slower. Held
// to one core, the process gets no helper; the shared paths have their own
// tests, also under ThreadSanitizer.
inline void HoldToOneCore() {
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed)) continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        sched_setaffinity(0, sizeof one, &one);
        return;
    }
}

}  // namespace karvon::fuzzing
