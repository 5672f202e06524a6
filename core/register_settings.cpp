// Plain form: RegisterSettingsOf, which works every entry out from scratch;
// ComputeRegisterSettings keeps what entries share in the state's memo.
#include "register_settings.h"

#include <stdexcept>

#include "decimal_separator.h"
#include "extended.h"
#include "flash_divider.h"
#include "number_text.h"

namespace karvon {

namespace {

// Bits 7 and 6 of SYNR: the VCO frequency range.
std::uint8_t VcoRangeBits(float fvco) {
    // Shared edges go to the lower range, so exactly 48 MHz gives 0x00 and exactly 80 MHz gives
    // 0x40. A frequency outside 32 to 120 MHz also gives 0x00, so these bits alone don't show that
    // the VCO is in range.
    if (fvco >= 32.0f && fvco <= 48.0f) return 0x00;
    if (fvco > 48.0f && fvco <= 80.0f) return 0x40;
    if (fvco > 80.0f && fvco <= 120.0f) return 0xC0;
    return 0x00;
}

// Bits 7 and 6 of REFDV: the reference clock range.
std::uint8_t RefRangeBits(float fref) {
    // Upper edges are inclusive: 2 MHz gives 0x00, 4 MHz gives 0x40. Below 1 MHz the result is
    // 0x00 too.
    if (fref >= 1.0f && fref <= 2.0f) return 0x00;
    if (fref > 2.0f && fref <= 6.0f) return 0x40;
    if (fref > 6.0f && fref <= 12.0f) return 0x80;
    if (fref > 12.0f) return 0xC0;
    return 0x00;
}

std::string ResultText(double value) { return FormatFixed(value, ResultFormat); }

// Of the entry this may use only Refdv, because ComputeRegisterSettings keeps the result per REFDV
// and reuses it for entries that differ in SYNR or POSTDIV.
TReferenceClock ReferenceClockOf(float fosc, const TPllCandidate& entry) {
    TReferenceClock clock;
    clock.Fref = RefClockOf(fosc, entry);
    clock.RangeBits = RefRangeBits(clock.Fref);
    clock.LockTime = MaxLockTimeOf(clock.Fref);
    clock.FrefText = ResultText(clock.Fref);
    clock.LockTimeText = ResultText(clock.LockTime);
    return clock;
}

// Both public routes end here, one with fresh and one with kept clocks, so their results are
// assembled alike.
TRegisterSettings SettingsFrom(TMcuFamily family, float fosc, const TPllCandidate& entry, float fvco,
                               const TReferenceClock& clock) {
    TRegisterSettings settings;
    settings.Fvco = fvco;
    settings.Fref = clock.Fref;
    // The range bits are ORed over the divider: Synr 7 at 64 MHz becomes 0x07 | 0x40 = 0x47.
    settings.Synr = static_cast<std::uint8_t>(entry.Synr | VcoRangeBits(settings.Fvco));
    settings.Refdv = static_cast<std::uint8_t>(entry.Refdv | clock.RangeBits);
    settings.Postdiv = entry.Postdiv;
    settings.LockTime = clock.LockTime;

    settings.SynText = HexByteText(settings.Synr);
    settings.RefText = HexByteText(settings.Refdv);
    settings.PostText = HexByteText(settings.Postdiv);
    settings.FvcoText = ResultText(settings.Fvco);
    settings.FrefText = clock.FrefText;
    settings.LockTimeText = clock.LockTimeText;

    // Below 1 MHz the early return leaves Fdiv at 0 and both warning texts empty.
    settings.HasFdiv = HasFlashDivider(entry.BusFreq);
    if (!settings.HasFdiv) {
        settings.FdivText = "N/A";
        return settings;
    }
    const TFlashDivider fdiv = FlashDividerOf(family, fosc, entry.BusFreq);
    settings.Fdiv = fdiv.Value;
    settings.FdivText = HexByteText(settings.Fdiv);
    if (fdiv.Warning) {
        settings.FdivWarning = FdivWarningMessage(fdiv.FlashClock);
        settings.FlashClockText = ResultText(fdiv.FlashClock);
    }
    return settings;
}

}  // namespace

// Works in extended precision and rounds to float once, at the end. Synr 7 and Refdv 0 at 4 MHz
// give 8 / 1 * 8 = 64 MHz.
float VcoFrequencyOf(float fosc, const TPllCandidate& entry) {
    // Same expression, in the same order, as the search's VCO frequency.
    return StoreFloat((Widen(entry.Synr + 1) / Widen(entry.Refdv + 1)) * (Widen(2.0) * Widen(fosc)));
}

float RefClockOf(float fosc, const TPllCandidate& entry) { return StoreFloat(Widen(fosc) / Widen(entry.Refdv + 1)); }

// A 4 MHz reference gives 256 / 4 + 150 = 214 microseconds.
double MaxLockTimeOf(float fref) { return StoreDouble(Widen(256.0) / Widen(fref) + Widen(150.0)); }

bool HasFlashDivider(float busFreq) { return busFreq >= 1.0f; }

TRegisterSettings RegisterSettingsOf(TMcuFamily family, float fosc, const TPllCandidate& entry) {
    return SettingsFrom(family, fosc, entry, VcoFrequencyOf(fosc, entry), ReferenceClockOf(fosc, entry));
}

TRegisterSettings ComputeRegisterSettings(TCalculatorState& state, std::int32_t busIndex) {
    // The window only offers indices of the bus list; anything else would read a stale or foreign slot.
    if (busIndex < 0 || busIndex >= state.BusCount)
        throw std::out_of_range(BusIndexOutsideMessage(busIndex, state.BusCount));
    const TPllCandidate& entry = state.BusTable[busIndex];
    const float fosc = state.Fosc;
    TSettingsMemo& memo = state.SettingsMemo;
    // This must precede both lookups: it drops values of another oscillator, and on a new memo it
    // moves the stamp off 0, which untouched slots carry and would otherwise pass as known.
    memo.KeepFor(fosc, DecimalSeparator());
    const float fvco = memo.Fvco(entry.Synr, entry.Refdv, [&] { return VcoFrequencyOf(fosc, entry); });
    // The reference points into the memo, so it is good only until the memo changes; SettingsFrom
    // copies what it needs.
    const TReferenceClock& clock = memo.Clock(entry.Refdv, [&] { return ReferenceClockOf(fosc, entry); });
    TRegisterSettings settings = SettingsFrom(state.ActiveProfile.Family, fosc, entry, fvco, clock);
    state.Fvco = settings.Fvco;
    state.Fref = settings.Fref;
    // Below 1 MHz the state keeps the FdivValue of an earlier pick, while Fvco and Fref are
    // already the new ones.
    if (settings.HasFdiv) state.FdivValue = settings.Fdiv;
    return settings;
}

}  // namespace karvon
