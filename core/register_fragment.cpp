/*
 * Builds a block of C source text for one PLL setting: a comment listing the clocks as shown to
 * the user, then #define lines for the register values. Both public overloads lead to one builder,
 * where a null clocks pointer leaves out the prefix, the target and error lines and the clock
 * macros. Frequencies are worked out from decimal text as integer fractions and rounded once when
 * written, so no floating-point error reaches the macros. Text is appended in output order to a
 * single string.
 */
#include "register_fragment.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace karvon {

namespace {

// The unit brings its own leading space, so a line without one, such as the family's, ends right
// after its value.
void AppendCommentLine(std::string& out, std::string_view label, std::string_view value, std::string_view unit) {
    out += " * ";
    out += label;
    out += value;
    if (!unit.empty()) {
        out += ' ';
        out += unit;
    }
    out += '\n';
}

// One comment line per line of the message, which keeps its line breaks.
void AppendCommentMessage(std::string& out, std::string_view message) {
    // The bound includes message.size(), so an empty message or one ending in a line break still
    // gives a last, empty comment line. When no break is left, end is the size and start moves
    // past it, which ends the loop.
    for (std::size_t start = 0; start <= message.size();) {
        const std::size_t end = std::min(message.find('\n', start), message.size());
        out += " * ";
        out += message.substr(start, end - start);
        out += '\n';
        start = end + 1;
    }
}

// Values start one column after the longest name of the block (but FDIV_OUT_OF_RANGE's).
constexpr std::size_t ValueColumn = sizeof "POSTDIV_VALUE";
// sizeof counts the terminating zero, and that supplies the one column of gap: 16 characters give
// column 17.
constexpr std::size_t ClocksValueColumn = sizeof "MAX_LOCK_TIME_US";

void AppendDefine(std::string& out, std::string_view prefix, std::string_view name, std::string_view value,
                  std::size_t column) {
    out += "#define ";
    out += prefix;
    out += name;
    // SYNR_VALUE has 10 characters, so with column 14 it gets 4 spaces; a name that reaches the
    // column still gets one, or it would run into its value. The prefix is not counted, which
    // keeps the values aligned because every line of a block has the same one.
    out += std::string(name.size() < column ? column - name.size() : 1, ' ');
    out += value;
    out += '\n';
}

// Hertz as a fraction: Numerator / Denominator.
struct THertz {
    // Denominator stays 1 up to six decimals in the MHz text and becomes a power of ten beyond
    // that.
    std::uint64_t Numerator = 0;
    std::uint64_t Denominator = 1;
};

// Numerators stay below this: times SYNR's factor of at most 256 they fit in 64 bits.
constexpr std::uint64_t HertzLimit = std::uint64_t{1} << 56;

// A plain decimal in MHz ("14.3182", "3.579545") in hertz, exactly.
THertz DecimalHertz(std::string_view megahertz) {
    THertz hertz;
    int decimals = -1;  // none until the point
    const auto refuse = [&] {
        throw std::invalid_argument("not a plain decimal of a clock: " + std::string(megahertz));
    };
    for (char c : megahertz) {
        if (c == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        // The limit is tested before the multiplication, so the numerator stays below HertzLimit
        // with the new digit added. A second point also ends here, as it is not a digit.
        if (c < '0' || c > '9' || hertz.Numerator >= HertzLimit / 10) refuse();
        hertz.Numerator = hertz.Numerator * 10 + static_cast<std::uint64_t>(c - '0');
        if (decimals >= 0) ++decimals;
    }
    // Six decimal places turn MHz into Hz: "14.3182" gives 143182 with 4 decimals, and two more
    // tens make 14318200.
    for (int place = std::max(decimals, 0); place < 6; ++place) {
        if (hertz.Numerator >= HertzLimit / 10) refuse();
        hertz.Numerator *= 10;
    }
    // Decimals past the sixth go into the denominator instead of being cut: "14.3181818" becomes
    // 143181818 / 10.
    for (int place = 6; place < decimals; ++place) hertz.Denominator *= 10;
    return hertz;
}

// value x factor / divisor to the nearest whole number, halves up, "UL" so
// that 16-bit targets keep every digit. The callers keep value.Numerator x factor below 2^64.
std::string HertzText(THertz value, std::uint64_t factor = 1, std::uint64_t divisor = 1) {
    const std::uint64_t numerator = value.Numerator * factor;
    const std::uint64_t denominator = value.Denominator * divisor;
    const std::uint64_t remainder = numerator % denominator;
    // Comparing the remainder with what is missing to the denominator avoids doubling it, which
    // could overflow. For 143181818 / 10 the remainder 8 is at least 2, so 14318181 becomes
    // 14318182.
    const std::uint64_t rounded = numerator / denominator + (remainder >= denominator - remainder ? 1 : 0);
    return std::to_string(rounded) + "UL";
}

// "160.67" gives "161UL": the whole microseconds at or above a lock time text.
std::string WholeMicrosecondsAbove(std::string_view text) {
    const std::size_t point = std::min(text.find('.'), text.size());
    std::uint64_t whole = 0;
    for (char c : text.substr(0, point)) whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
    // Only a nonzero digit after the point rounds up, so "160.00" stays 160. Without a point the
    // tail is empty and nothing is added.
    if (text.substr(point).find_first_of("123456789") != std::string_view::npos) ++whole;
    return std::to_string(whole) + "UL";
}

std::string Fragment(TMcuFamily family, std::string_view oscText, std::string_view busText,
                     const TRegisterSettings& settings, const TFragmentClocks* clocks) {
    const std::string_view prefix = clocks ? clocks->Prefix : std::string_view();
    std::string out = "/* PLL clock settings\n";
    // The lambda fixes prefix and column for the whole block, so each macro below gives just its
    // name and value.
    const auto define = [&out, prefix, column = clocks ? ClocksValueColumn : ValueColumn](std::string_view name,
                                                                                          std::string_view value) {
        AppendDefine(out, prefix, name, value, column);
    };
    AppendCommentLine(out, "Family:        ", FamilyName(family), "");
    AppendCommentLine(out, "Oscillator:    ", oscText, "MHz");
    AppendCommentLine(out, "Bus:           ", busText, "MHz");
    if (clocks) {
        AppendCommentLine(out, "Target:        ", clocks->TargetValue, "MHz");
        AppendCommentLine(out, "Error:         ", clocks->ErrorPpb, "ppb");
    }
    AppendCommentLine(out, "VCO:           ", settings.FvcoText, "MHz");
    AppendCommentLine(out, "REFCLK:        ", settings.FrefText, "MHz");
    AppendCommentLine(out, "Max lock time: ", settings.LockTimeText, "us");
    // The warning has to be appended before the closing mark below, as it is part of the comment
    // block.
    if (!settings.FdivWarning.empty()) AppendCommentMessage(out, settings.FdivWarning);
    out += " */\n";

    define("SYNR_VALUE", settings.SynText);
    define("REFDV_VALUE", settings.RefText);
    define("POSTDIV_VALUE", settings.PostText);
    // Without an FDIV value the macro stays undefined, and a comment under the same prefixed name
    // gives the text and the reason.
    if (settings.HasFdiv)
        define("FDIV_VALUE", settings.FdivText);
    else
        out += "/* " + std::string(prefix) + "FDIV_VALUE: " + settings.FdivText + ". " +
               std::string(NvmBelowOneMhzMessage) + " */\n";
    if (!settings.FdivWarning.empty()) define("FDIV_OUT_OF_RANGE", "1");
    if (clocks) {
        // VCO = 2 x osc x (SYNR + 1) / (REFDV + 1); bus = VCO / divisor.
        const TPllCandidate& entry = clocks->Entry;
        // OscValue, when given, replaces the displayed text as the source of the clock macros; the
        // comment block above still shows oscText.
        const THertz osc = DecimalHertz(clocks->OscValue.empty() ? oscText : clocks->OscValue);
        const std::uint64_t divisor = BusDivisor(family, entry.Postdiv);
        define("OSC_CLOCK_HZ", HertzText(osc));
        // The bus clock comes from the oscillator fraction and not from the rounded VCO value, so
        // it is rounded only once. With 16 MHz, Synr 2 and Refdv 1 the VCO is 16000000 x 6 / 2 =
        // 48000000UL, and the bus divisor joins the same denominator.
        define("BUS_CLOCK_HZ", HertzText(osc, 2 * (entry.Synr + 1u), (entry.Refdv + 1u) * divisor));
        define("VCO_CLOCK_HZ", HertzText(osc, 2 * (entry.Synr + 1u), entry.Refdv + 1u));
        define("REFCLK_CLOCK_HZ", HertzText(osc, 1, entry.Refdv + 1u));
        define("MAX_LOCK_TIME_US", WholeMicrosecondsAbove(settings.LockTimeText));
        define("TARGET_CLOCK_HZ", HertzText(DecimalHertz(clocks->TargetValue)));
        // A negative error is put in parentheses so that the macro stays one operand inside a
        // larger expression: "-12" gives (-12L), "12" gives 12L.
        define("CLOCK_ERROR_PPB",
                     clocks->ErrorPpb.starts_with('-') ? "(" + std::string(clocks->ErrorPpb) + "L)"
                                                       : std::string(clocks->ErrorPpb) + "L");
    }
    return out;
}

}  // namespace

std::string RegisterFragment(TMcuFamily family, std::string_view oscText, std::string_view busText,
                             const TRegisterSettings& settings) {
    return Fragment(family, oscText, busText, settings, nullptr);
}

std::string RegisterFragment(TMcuFamily family, std::string_view oscText, std::string_view busText,
                             const TRegisterSettings& settings, const TFragmentClocks& clocks) {
    return Fragment(family, oscText, busText, settings, &clocks);
}

}  // namespace karvon
