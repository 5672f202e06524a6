#include "catalogue/new_oscillator.h"

#include <algorithm>
#include <iterator>

#include "catalogue/crystal_list.h"
#include "catalogue/standard_crystals.h"

namespace karvon {

std::string OutOfRangeMessage() {
    return "Frequency out of range (" + std::to_string(LowestNewOscMhz) + ".." + std::to_string(HighestNewOscMhz) +
           "MHz)";
}

std::string ListFullMessage() {
    return "User oscillator list is full (" + std::to_string(UserOscCapacity) + " entries)";
}

std::string SaveFailedMessage(const std::string& reason) {
    return std::string("Cannot save the new frequency to ") + UserOscFileName + ": " + reason;
}

namespace {

std::string ListEndsBeforeMessage(const TUserOscFileRecords& records) {
    return "User oscillator list ends at record " + std::to_string(records.ListEnd + 1) + " of " +
           UserOscFileName + ":\n" + std::to_string(records.EndingCount) + " of its " +
           std::to_string(records.Count) +
           " records are not usable frequencies (0, negative or not a number).\n"
           "A new frequency would never be listed.";
}

// std::find rather than std::ranges::find, which emscripten's libc++ lacks.
template <typename Table>
bool Holds(const Table& table, float value, TNewOscMatch match) {
    if (match == TNewOscMatch::SameValue)
        return std::find(std::begin(table), std::end(table), value) != std::end(table);
    // The separator plays no part: both texts are written with the same one.
    const std::string item = CrystalItemText(value, '.');
    return std::any_of(std::begin(table), std::end(table),
                       [&item](float held) { return CrystalItemText(held, '.') == item; });
}

}  // namespace

TNewOscResult AddNewOscillator(float value, const TUserOscStore& loaded, TNewOscMatch match,
                               const std::filesystem::path& file) {
    // NaN fails too: an imported record reaches here without a number reader before it.
    if (!InNewOscRange(value))
        return {TNewOscOutcome::OutOfRange, OutOfRangeMessage()};
    if (Holds(StandardCrystals, value, match)) return {TNewOscOutcome::InStandardTable, InStandardTableMessage};
    if (Holds(loaded.UserOscTable, value, match)) return {TNewOscOutcome::InUserTable, InUserTableMessage};

    const TUserOscFileRecords records = ScanUserOscFile(file);
    // The new record's index is records.Count; it is listed only before the capacity and the list's end.
    if (records.ListEnd < std::min(records.Count, UserOscCapacity))
        return {TNewOscOutcome::ListEndsBefore, ListEndsBeforeMessage(records)};
    if (records.Count >= UserOscCapacity) return {TNewOscOutcome::ListFull, ListFullMessage()};

    const TAppendResult saved = AppendUserOscillator(value, file);
    if (!saved.Ok) return {TNewOscOutcome::SaveFailed, SaveFailedMessage(saved.Reason)};
    return {};
}

}  // namespace karvon
