#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace karvon {

// What an entry's register settings take from the oscillator and the dividers
// alone: the VCO frequency of a SYNR/REFDV pair, and the reference clock of a
// REFDV with its range bits, lock time and texts. A bus list of thousands of
// entries has at most 64 REFDV values and a few thousand pairs, so working
// these out once per oscillator spares most of the divisions, which the
// software extended type does slowly. The memo only keeps what its caller
// computes; it holds for one oscillator and one decimal separator.
struct TReferenceClock {
    float Fref = 0.0f;
    std::uint8_t RangeBits = 0;  // bits 7 and 6 of REFDV
    double LockTime = 0.0;       // microseconds
    std::string FrefText, LockTimeText;
};

class TSettingsMemo {
public:
    TSettingsMemo();

    // Forgets what was kept for another oscillator or separator.
    void KeepFor(float fosc, char separator);

    // The kept value, from compute() the first time. Dividers beyond the
    // registers' low bits (only a made-up profile has them) are computed every time.
    template <typename TCompute>
    float Fvco(int synr, int refdv, TCompute compute) {
        if (synr < 0 || synr >= SynrSlots || refdv < 0 || refdv >= RefdvSlots) return compute();
        TVcoSlot& slot = m_vco[static_cast<std::size_t>(synr * RefdvSlots + refdv)];
        if (slot.Stamp != m_stamp) slot = {m_stamp, compute()};
        return slot.Fvco;
    }
    template <typename TCompute>
    const TReferenceClock& Clock(int refdv, TCompute compute) {
        if (refdv < 0 || refdv >= RefdvSlots) return m_unkept = compute();
        TClockSlot& slot = m_clocks[static_cast<std::size_t>(refdv)];
        if (slot.Stamp != m_stamp) slot = {m_stamp, compute()};
        return slot.Clock;
    }

private:
    static constexpr int SynrSlots = 128;  // SYNR's seven low bits
    static constexpr int RefdvSlots = 64;  // REFDV's six low bits
    struct TVcoSlot {
        std::uint32_t Stamp = 0;
        float Fvco = 0.0f;
    };
    struct TClockSlot {
        std::uint32_t Stamp = 0;
        TReferenceClock Clock;
    };

    std::uint32_t m_foscBits = 0;
    char m_separator = '\0';
    std::uint32_t m_stamp = 0;  // slots of another stamp are not known; 0 before the first KeepFor
    std::unique_ptr<TVcoSlot[]> m_vco;
    std::unique_ptr<TClockSlot[]> m_clocks;
    TReferenceClock m_unkept;
};

}  // namespace karvon
