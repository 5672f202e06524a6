// Plain form: BusListTexts in reference/plain_choice.cpp.

#include "bus_list_text.h"

#include <algorithm>
#include <cstdint>

#include "decimal_separator.h"
#include "fast_fixed_text.h"
#include "family_profile.h"
#include "helper_thread.h"
#include "number_text.h"

namespace karvon {

namespace {

constexpr int BusRounding = BusItemFormat.Rounding;
constexpr int BusDecimals = BusItemFormat.Written();
static_assert(BusDecimals >= 1 && BusDecimals <= 6 && (BusDecimals == BusRounding || BusDecimals == BusRounding - 1),
              "the fast writer handles the bus item format only as FastWrittenUnits allows");
// The writer's one or two integer digits: every bus frequency lies below 100 MHz.
static_assert(std::max(KarvonProfile.BusMax, DornaProfile.BusMax) < 100.0f,
              "a bus frequency of 100 MHz or more would always take the 18-digit conversion");

// Below this many entries, handing half of the texts to the helper costs more than it saves.
constexpr std::int32_t SharedTextEntries = 2048;

void WriteTexts(const TPllCandidate* entries, std::string* texts, char separator, std::int32_t first,
                std::int32_t last) {
    for (std::int32_t k = first; k <= last; ++k) {
        const float busFreq = entries[k].BusFreq;
        std::string& text = texts[k];
        if (!WriteBusListText(busFreq, separator, text)) text = FormatFixed(busFreq, BusItemFormat, separator);
    }
}

}  // namespace

std::string BusListText(float busFreq) { return FormatFixed(busFreq, BusItemFormat); }

bool WriteBusListText(float value, char separator, std::string& text) {
    constexpr double Step = RoundingSteps[BusRounding];
    constexpr std::uint64_t Scale = PowersOfTen[BusDecimals];
    std::uint64_t units;
    if (!FastWrittenUnits(value, Step, BusRounding, BusDecimals, units)) return false;
    const std::uint64_t whole = units / Scale;
    if (whole >= 100) return false;
    // One or two integer digits, written without a branch: the count follows no pattern.
    const bool twoDigits = whole >= 10;
    const auto tens = static_cast<char>('0' + whole / 10);
    const auto ones = static_cast<char>('0' + whole % 10);
    const std::size_t wholeDigits = twoDigits ? 2 : 1;
    text.resize(wholeDigits + 1 + BusDecimals);
    char* out = text.data();
    out[0] = twoDigits ? tens : ones;
    out[wholeDigits - 1] = ones;
    out[wholeDigits] = separator;
    WriteDigits(out + wholeDigits + 1 + BusDecimals, static_cast<std::uint32_t>(units % Scale), BusDecimals);
    return true;
}

void FillBusListTexts(const TCalculatorState& state, std::vector<std::string>& texts) {
    const std::int32_t count = state.BusCount;
    texts.resize(static_cast<std::size_t>(count));
    const TPllCandidate* entries = state.BusTable.get();
    std::string* out = texts.data();
    const char separator = DecimalSeparator();
    // Each text is a string of its own, so the two halves can be written at once.
    const std::int32_t half = count / 2;
    RunBoth([&] { WriteTexts(entries, out, separator, 0, half - 1); },
            [&] { WriteTexts(entries, out, separator, half, count - 1); }, count >= SharedTextEntries);
}

std::vector<std::string> BusListTexts(const TCalculatorState& state) {
    std::vector<std::string> texts;
    FillBusListTexts(state, texts);
    return texts;
}

}  // namespace karvon
