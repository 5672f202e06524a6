/*
 * Judges a typed frequency without storing it: the text is parsed and rounded to a float, then put
 * through a chain of checks in which the first failure picks the message. The caller supplies the
 * values already held and acts on the verdict.
 */
#include "web/new_osc_checks.h"

#include <algorithm>

#include "catalogue/standard_crystals.h"
#include "catalogue/user_osc_store.h"
#include "core/number_text.h"

namespace karvon::web {

namespace {

// Both limits are themselves accepted.
constexpr float LowestNewFrequency = 2.0f;
constexpr float HighestNewFrequency = 50.0f;

constexpr const char* OutOfRangeMessage = "Frequency out of range (2..50MHz)";
constexpr const char* StandardFrequencyMessage = "Frequency allready exists in the list";
constexpr const char* UserFrequencyMessage = "Frequency allready defined";
constexpr const char* FullListMessage = "User oscillator list is full (100 entries)";
constexpr const char* AddedMessage =
    "New crystal freq. has been added to the end of list.\nRestart the application, please!";

// As the window's error box: a full stop after a message that ends in a letter or digit.
std::string ErrorBoxText(std::string message) {
    if (!message.empty() && message.back() > '.') message += '.';
    return message;
}

// Exact equality works here because the value has already been rounded to float, like the table
// entries.
bool Holds(std::span<const float> table, float value) { return std::find(table.begin(), table.end(), value) != table.end(); }

}  // namespace

TNewOscVerdict CheckNewOscillatorText(std::string_view editText, std::span<const float> held, char separator) {
    TNewOscVerdict verdict;
    try {
        // An empty edit counts as 0, so it ends as out of range and not as a parse error.
        verdict.Value = StoreFloat(ParseNumberText(editText.empty() ? std::string_view("0") : editText, separator));
    } catch (const EConvertError& error) {
        verdict.Error = ErrorBoxText(error.what());
        return verdict;
    }
    const float value = verdict.Value;
    // The capacity check comes last, so a duplicate is reported as such even when the list is
    // full.
    if (value < LowestNewFrequency || value > HighestNewFrequency)
        verdict.Message = OutOfRangeMessage;
    else if (Holds(StandardCrystals, value))
        verdict.Message = StandardFrequencyMessage;
    else if (Holds(held, value))
        verdict.Message = UserFrequencyMessage;
    else if (held.size() >= UserOscCapacity)
        verdict.Message = FullListMessage;
    else {
        verdict.Message = AddedMessage;
        verdict.Added = true;
    }
    return verdict;
}

}  // namespace karvon::web
