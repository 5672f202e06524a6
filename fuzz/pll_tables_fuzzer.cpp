// The oscillator list and the bus table for arbitrary 32-bit oscillator values.
// Byte 0: bit 0 the family (Dorna when set), bit 1 the whole-MHz filter, bit 2
// choose a list item instead of the raw value; bytes 1-4 the oscillator value,
// little-endian; byte 5 the list item; the rest fills the user table.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/crystal_list.h"
#include "catalogue/standard_crystals.h"
#include "catalogue/user_osc_store.h"
#include "core/calculator_state.h"
#include "core/extended.h"
#include "core/number_text.h"
#include "core/oscillator_choice.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace karvon;
using fuzzing::FloatAt;
using fuzzing::Require;

constexpr std::size_t HeaderSize = 6;
constexpr std::size_t ListCapacity = 1 + StandardCrystalSlots + UserOscCapacity;

TUserOscStore UserTable(const std::uint8_t* data, std::size_t size) {
    TUserOscStore store;
    for (std::size_t slot = 0; slot < UserOscCapacity && (slot + 1) * 4 <= size; ++slot) {
        store.UserOscTable[slot] = FloatAt(data + slot * 4);
        store.LoadedCount = static_cast<int>(slot + 1);
    }
    return store;
}

// Every item reads back as a frequency of the family's range, or Dorna's 1 MHz first.
void CheckCrystalList(const std::vector<std::string>& items, const TFamilyProfile& profile) {
    Require(items.size() <= ListCapacity);
    for (std::size_t k = 0; k < items.size(); ++k) {
        const float value = StoreFloat(ParseNumberText(items[k], '.'));
        const bool internalReference = profile.Family == mfDorna && k == 0 && value == 1.0f;
        Require(internalReference || (value >= profile.OscMin && value <= profile.OscMax));
    }
}

void CheckBusTable(const TCalculatorState& state) {
    const TFamilyProfile& profile = state.ActiveProfile;
    Require(state.CandidateCount >= 0 && state.CandidateCount < TableCapacity);
    Require(state.BusCount >= 0 && state.BusCount <= state.CandidateCount);
    for (std::int32_t k = 0; k < state.BusCount; ++k) {
        const TPllCandidate& entry = state.BusTable[k];
        Require(entry.BusFreq >= profile.BusMin && entry.BusFreq <= profile.BusMax);
        Require(entry.Synr <= SynrMax && entry.Refdv <= profile.RefDvMax && entry.Postdiv <= profile.PostDivMax);
        if (k > 0) Require(state.BusTable[k - 1].BusFreq < entry.BusFreq);
    }
    // The slots after the written ones stay zero, which the next choice relies on.
    if (state.BusCount < TableCapacity) Require(state.BusTable[state.BusCount] == ZeroSlot);
    if (state.CandidateCount + 1 < TableCapacity) Require(state.CandidateTable[state.CandidateCount + 1] == ZeroSlot);
    Require(state.CandidateTable[0] == ZeroSlot);  // the sort puts the zero slot first
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::HoldToOneCore();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < HeaderSize) return 0;
    static TCalculatorState state;

    InstallProfile(state, ProfileOf((data[0] & 1) != 0 ? mfDorna : mfKarvon));
    state.IntegerOscOnly = (data[0] & 2) != 0 ? 1 : 0;
    const float fosc = FloatAt(data + 1);
    const TUserOscStore user = UserTable(data + HeaderSize, size - HeaderSize);

    const std::vector<std::string> items = FillCrystalList(state, user, '.');
    CheckCrystalList(items, state.ActiveProfile);

    TOscillatorChoice choice;
    if ((data[0] & 4) != 0 && !items.empty()) {
        const std::string& item = items[data[5] % items.size()];
        choice = ChooseOscillator(state, item);
        Require(state.Fosc == StoreFloat(ParseNumberText(item, '.')));
    } else {
        choice = ChooseOscillatorValue(state, fosc);
    }
    Require(choice.MessageCount >= 0 && choice.MessageCount <= 2);
    CheckBusTable(state);
    return 0;
}
