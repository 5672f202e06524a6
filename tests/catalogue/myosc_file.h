#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace karvon::testing_support {

using TBytes = std::vector<unsigned char>;

// The bytes of a myosc.cfg holding these values, written here independently of
// the store: one IEEE 754 single-precision record of 4 bytes per value,
// little-endian, oldest first.
inline TBytes MyoscRecords(const std::vector<float>& values) {
    TBytes bytes;
    for (float value : values) {
        const auto bits = std::bit_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<unsigned char>(bits >> shift));
    }
    return bytes;
}

// The values of the whole records in these bytes.
inline std::vector<float> MyoscValues(const TBytes& bytes) {
    std::vector<float> values;
    for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        std::uint32_t bits = 0;
        for (std::size_t k = 0; k < 4; ++k) bits |= std::uint32_t{bytes[at + k]} << (8 * k);
        values.push_back(std::bit_cast<float>(bits));
    }
    return values;
}

inline TBytes ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const TBytes& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A myosc.cfg of these values, then tornBytes bytes of a record cut short.
inline void WriteMyosc(const std::filesystem::path& file, const std::vector<float>& values, std::size_t tornBytes = 0) {
    TBytes bytes = MyoscRecords(values);
    bytes.insert(bytes.end(), tornBytes, 0x41);
    WriteBytes(file, bytes);
}

}  // namespace karvon::testing_support
