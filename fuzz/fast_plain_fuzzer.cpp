// The fast oscillator choice against the plain one, for arbitrary oscillator
// values and limits: both must leave the same tables, bit for bit, and the
// same bus list texts. Byte 0: bit 0 the family (Dorna when set), bit 1 take
// the limits from the input; bytes 1-4 the oscillator value, little-endian;
// with bit 1, then eight limits of four bytes each (OscMin to RefMax) and
// RefDvMax (at most 15, so that the plain tie-break passes stay quick).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/bus_list_text.h"
#include "core/calculator_state.h"
#include "core/oscillator_choice.h"
#include "reference/plain_choice.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace karvon;
using fuzzing::FloatAt;
using fuzzing::Require;

constexpr std::size_t HeaderSize = 5;
constexpr std::size_t LimitsSize = 8 * 4 + 1;

TFamilyProfile ProfileFrom(const std::uint8_t* data, std::size_t size) {
    const auto family = (data[0] & 1) != 0 ? mfDorna : mfKarvon;
    TFamilyProfile profile = ProfileOf(family);
    if ((data[0] & 2) == 0 || size < HeaderSize + LimitsSize) return profile;
    const std::uint8_t* limits = data + HeaderSize;
    float* fields[] = {&profile.OscMin, &profile.OscMax, &profile.BusMin, &profile.BusMax,
                       &profile.VcoMin, &profile.VcoMax, &profile.RefMin, &profile.RefMax};
    for (std::size_t k = 0; k < std::size(fields); ++k) *fields[k] = FloatAt(limits + 4 * k);
    profile.RefDvMax = static_cast<std::uint8_t>(limits[32] & 15);
    return profile;
}

// Byte for byte: padding is zero in both, and -0.0 and 0.0 must not pass as equal.
bool SameTable(const TSlotTable& a, const TSlotTable& b) {
    return std::memcmp(a.get(), b.get(), sizeof(TPllCandidate) * TableCapacity) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::HoldToOneCore();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < HeaderSize) return 0;
    // Kept from input to input, as in the window: nothing of a choice may survive the next.
    static const auto fast = std::make_unique<TCalculatorState>();
    static const auto plain = std::make_unique<TCalculatorState>();

    const TFamilyProfile profile = ProfileFrom(data, size);
    InstallProfile(*fast, profile);
    InstallProfile(*plain, profile);
    const float fosc = FloatAt(data + 1);

    const TOscillatorChoice fastChoice = ChooseOscillatorValue(*fast, fosc);
    const TOscillatorChoice plainChoice = reference::ChooseOscillatorValue(*plain, fosc);

    Require(fastChoice.MessageCount == plainChoice.MessageCount);
    for (int m = 0; m < fastChoice.MessageCount; ++m) Require(fastChoice.MessageSlots[m] == plainChoice.MessageSlots[m]);
    Require(fast->CandidateCount == plain->CandidateCount && fast->BusCount == plain->BusCount);
    Require(SameTable(fast->CandidateTable, plain->CandidateTable));
    Require(SameTable(fast->BusTable, plain->BusTable));
    Require(BusListTexts(*fast) == reference::BusListTexts(*plain));
    return 0;
}
