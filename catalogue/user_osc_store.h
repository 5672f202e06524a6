#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>

namespace karvon {

inline constexpr std::size_t UserOscCapacity = 100;
inline constexpr const char* UserOscFileName = "myosc.cfg";

// The user's own oscillator frequencies (MHz) as loaded at start; 0.0 marks a free slot.
struct TUserOscStore {
    std::array<float, UserOscCapacity> UserOscTable{};
    int LoadedCount = 0;  // whole records loaded, at most UserOscCapacity
};

TUserOscStore& UserOscillators();  // the program's instance

// Reads up to the first 100 whole records; a missing or unreadable file gives an empty table.
void LoadUserOscillators(TUserOscStore& store, const std::filesystem::path& file = UserOscFileName);

struct TAppendResult {
    bool Ok = false;
    std::string Reason;  // the system's reason when not Ok
};

// Appends one 4-byte little-endian record; never leaves a partial record of its own.
TAppendResult AppendUserOscillator(float value, const std::filesystem::path& file = UserOscFileName);

}  // namespace karvon
