#pragma once

#include <filesystem>
#include <string>

#include "catalogue/user_osc_store.h"

namespace karvon {

// The frequencies (MHz) that a user may add, whatever family is active.
inline constexpr int LowestNewOscMhz = 2;
inline constexpr int HighestNewOscMhz = 50;

// Whether value lies in that range; NaN does not.
inline bool InNewOscRange(float value) {
    return value >= static_cast<float>(LowestNewOscMhz) && value <= static_cast<float>(HighestNewOscMhz);
}

enum class TNewOscOutcome {
    Added,
    OutOfRange,
    InStandardTable,
    InUserTable,
    ListFull,         // the file holds UserOscCapacity records or more
    ListEndsBefore,   // a record that ends the list stands before the new one
    SaveFailed,
};

// How a new value is held against the tables. The window's dialog compares the
// 32-bit values, as it always has; the command line compares the items as the
// list shows them, so that nothing is added that would list like an item already
// there (13.00001 beside 13 shows "13.0000" twice).
enum class TNewOscMatch {
    SameValue,
    SameItemText,
};

// The refusals' texts that depend on nothing but the outcome.
std::string OutOfRangeMessage();
inline constexpr const char* InStandardTableMessage = "Frequency allready exists in the list";
inline constexpr const char* InUserTableMessage = "Frequency allready defined";
std::string ListFullMessage();
std::string SaveFailedMessage(const std::string& reason);  // reason: the system's

struct TNewOscResult {
    TNewOscOutcome Outcome = TNewOscOutcome::Added;
    std::string Message;  // what the user is told when the value is refused or not saved; empty when Added
};

// Adds one frequency of the user's own to the file, for the next start; the
// add-oscillator dialog and the command line both go through here.
//
// The checks, in order: the range (NaN and infinities are out of it), the standard table, the values loaded at
// start (loaded; a value added twice in one run passes twice, as the table
// learns nothing until the next start), each table held against the value as
// match says; then the room in the file, and the append.
//
// The room: no value is reported as added that the next start will not list.
// The load reads the first UserOscCapacity records and the list stops at the
// first record that is not greater than zero, so the file is counted as it is
// now, records appended during this run included, and a value is refused
// - when UserOscCapacity records or more are already in the file, and
// - when a record of 0, a negative value or NaN stands before it: such a
//   record ends the list, and neither it nor anything behind it is ever listed.
//   The message says where the list ends and how many records are unusable.
//   Nothing is removed from the file: the user decides what to do with it.
TNewOscResult AddNewOscillator(float value, const TUserOscStore& loaded, TNewOscMatch match,
                               const std::filesystem::path& file = UserOscFileName);

}  // namespace karvon
