#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>

namespace karvon {

// The load reads at most this many records. A new value is added only while
// the file holds fewer, every record counted, those appended in this run too,
// and no record of 0, a negative value or NaN before it ends the list: see
// AddNewOscillator in catalogue/new_oscillator.h.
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

// What myosc.cfg holds now, records appended in this run included. The list
// ends at the first record that is not greater than zero (0, negative, NaN).
struct TUserOscFileRecords {
    std::size_t Count = 0;          // whole records
    std::size_t ListEnd = 0;        // index of the first record that ends the list; Count when none does
    std::size_t EndingCount = 0;    // records that are not greater than zero
};

// Reads the whole of a regular file. A missing file, or one that is not a
// regular file (whose contents the next start cannot be sure to read alike), holds no records.
TUserOscFileRecords ScanUserOscFile(const std::filesystem::path& file = UserOscFileName);

// Appends one 4-byte little-endian record; never leaves a partial record of its own.
TAppendResult AppendUserOscillator(float value, const std::filesystem::path& file = UserOscFileName);

}  // namespace karvon
