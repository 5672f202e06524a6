/*
 * Empties the memo by moving to a new stamp, so that changing the oscillator or separator normally
 * costs no pass over the slots.
 */
#include "settings_memo.h"

#include <algorithm>

#include "bit_cast.h"

namespace karvon {

TSettingsMemo::TSettingsMemo()
    : m_vco(std::make_unique<TVcoSlot[]>(SynrSlots * RefdvSlots)),
      m_clocks(std::make_unique<TClockSlot[]>(RefdvSlots)) {}

void TSettingsMemo::KeepFor(float fosc, char separator) {
    // Comparing bits rather than floats lets an unchanged NaN still match itself.
    const auto foscBits = BitCast<std::uint32_t>(fosc);
    if (m_stamp != 0 && foscBits == m_foscBits && separator == m_separator) return;
    m_foscBits = foscBits;
    m_separator = separator;
    if (++m_stamp == 0) {
        // After 2^32 oscillators a slot's old stamp could come round again.
        std::fill_n(m_vco.get(), SynrSlots * RefdvSlots, TVcoSlot{});
        std::fill_n(m_clocks.get(), RefdvSlots, TClockSlot{});
        m_stamp = 1;
    }
}

}  // namespace karvon
