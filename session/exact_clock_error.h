#pragma once
// The error of the clock itself: the bus clock that a setting's dividers make
// of the oscillator's decimal value, against the decimal target, in whole
// numbers. The 32-bit bus frequency's error (the ppm column) is off by the
// float's rounding; this one is what the board runs at.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/extended.h"
#include "core/family_profile.h"
#include "core/pll_candidate.h"
#include "core/wide_arithmetic.h"

namespace karvon {

// A decimal as Numerator / Denominator in lowest terms.
struct TDecimalRatio {
    std::uint64_t Numerator = 0;
    std::uint64_t Denominator = 1;

    bool operator==(const TDecimalRatio&) const = default;
};

// The decimals taken: at most ExactDigits significant digits, and numerator
// and denominator (before reduction) at most ExactLimit, so 1e-16 to 1e16.
// The bound keeps every product of TExactPpm within 256 bits (see there).
inline constexpr int ExactDigits = 16;
inline constexpr std::uint64_t ExactLimit = 10'000'000'000'000'000;  // 10^16 < 2^54

enum class TDecimalStatus { Ok, NotANumber, Negative, BeyondLimit };

struct TParsedDecimal {
    TDecimalStatus Status = TDecimalStatus::NotANumber;
    TDecimalRatio Value;
};

// Reads a text the way ParseNumberText reads it with "." (blanks around it,
// a sign, digits with one point, an exponent after E or e whose digits may
// be missing), but exactly. Zeros before or after the digits cost nothing:
// "24.2000000000000000000" is 121/5.
TParsedDecimal ExactDecimal(std::string_view text);

// A decimal ratio as ExactDecimal gives one, written back as a plain decimal:
// digits with a point only where a fraction remains ("3.579545", "16").
std::string PlainDecimalText(TDecimalRatio value);

// The bus clock of a setting is the oscillator times Multiplier / Divisor:
// 2 x (SYNR + 1) / ((REFDV + 1) x the family's bus divisor), as the search
// forms it (VCO = 2 x osc x (SYNR + 1) / (REFDV + 1), bus = VCO / divisor).
struct TClockRatio {
    std::uint32_t Multiplier = 1;
    std::uint32_t Divisor = 1;
};
TClockRatio BusClockRatio(TMcuFamily family, const TPllCandidate& setting);

// The bus clock in MHz that ratio makes of osc, as one rounded division of
// osc.Numerator x Multiplier by osc.Denominator x Divisor, the ratio taken in
// lowest terms: every setting of one clock of one oscillator gives the same
// bits, and so does any other oscillator whose product is that of the same
// whole numbers. What find ranks its rows by.
Extended BusClockOf(TDecimalRatio osc, TClockRatio ratio);

// (osc x ratio - target) / target x 10^6, held exactly as a signed fraction.
class TExactPpm {
public:
    // osc and target within the limits above, target above zero; Multiplier
    // and Divisor from 1 to 2^20. Throws std::invalid_argument otherwise.
    TExactPpm(TDecimalRatio osc, TClockRatio ratio, TDecimalRatio target);

    bool IsZero() const { return m_difference == TUint128{}; }
    bool IsNegative() const { return m_negative && !IsZero(); }

    // |ppm| <= tolerance, compared exactly; tolerance within the limits above.
    bool Within(TDecimalRatio tolerance) const;

    // Three decimals, rounded to nearest with halves away from zero; a value
    // that rounds to zero has no sign ("-0.000" reads as a fault, and as
    // JSON's -0.0 it is one), so 0.000 is within 0.0005 ppm either way.
    // Throws std::overflow_error beyond 2^63 thousandths, far outside any bus range.
    std::string Text() const;

    // The same to the nearest part per billion, a whole number: "-5625" where Text gives "-5.625".
    std::string PpbText() const;

private:
    std::uint64_t RoundedPpb() const;  // |ppm| in thousandths, rounded as Text says

    TUint128 m_difference;  // |osc x ratio - target| x common denominator
    TUint128 m_target;      // target x the same denominator
    bool m_negative = false;
};

// A C fragment of one bus pick takes its bus list item as the target: the
// error in ppb of the clock the setting makes of osc against that item.
std::string BusItemErrorPpb(TMcuFamily family, TDecimalRatio osc, const TPllCandidate& setting, std::string_view busText);

}  // namespace karvon
