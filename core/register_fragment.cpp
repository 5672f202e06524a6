#include "register_fragment.h"

#include <algorithm>
#include <cstdint>
#include <string>


namespace karvon {

namespace {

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
    for (std::size_t start = 0; start <= message.size();) {
        const std::size_t end = std::min(message.find('\n', start), message.size());
        out += " * ";
        out += message.substr(start, end - start);
        out += '\n';
        start = end + 1;
    }
}

// Values start one column after the longest name of the block.
constexpr std::size_t ValueColumn = sizeof "POSTDIV_VALUE";

void AppendDefine(std::string& out, std::string_view prefix, std::string_view name, std::string_view value) {
    out += "#define ";
    out += prefix;
    out += name;
    out += std::string(ValueColumn - name.size(), ' ');
    out += value;
    out += '\n';
}

// An oscillator item text ("14.3182", four decimals) in hertz: its digits times 100.
std::uint64_t ItemHertz(std::string_view oscText) {
    std::uint64_t digits = 0;
    for (char c : oscText)
        if (c >= '0' && c <= '9') digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    return digits * 100;
}

// numerator / denominator to the nearest whole number, "UL" so that 16-bit targets keep every digit.
std::string HertzText(std::uint64_t numerator, std::uint64_t denominator) {
    return std::to_string((2 * numerator + denominator) / (2 * denominator)) + "UL";
}

std::string Fragment(TMcuFamily family, std::string_view oscText, std::string_view busText,
                     const TRegisterSettings& settings, const TFragmentClocks* clocks) {
    const std::string_view prefix = clocks ? clocks->Prefix : std::string_view();
    std::string out = "/* PLL clock settings\n";
    AppendCommentLine(out, "Family:        ", FamilyName(family), "");
    AppendCommentLine(out, "Oscillator:    ", oscText, "MHz");
    AppendCommentLine(out, "Bus:           ", busText, "MHz");
    AppendCommentLine(out, "VCO:           ", settings.FvcoText, "MHz");
    AppendCommentLine(out, "REFCLK:        ", settings.FrefText, "MHz");
    AppendCommentLine(out, "Max lock time: ", settings.LockTimeText, "us");
    if (!settings.FdivWarning.empty()) AppendCommentMessage(out, settings.FdivWarning);
    out += " */\n";

    AppendDefine(out, prefix, "SYNR_VALUE", settings.SynText);
    AppendDefine(out, prefix, "REFDV_VALUE", settings.RefText);
    AppendDefine(out, prefix, "POSTDIV_VALUE", settings.PostText);
    if (settings.HasFdiv)
        AppendDefine(out, prefix, "FDIV_VALUE", settings.FdivText);
    else
        out += "/* " + std::string(prefix) + "FDIV_VALUE: " + settings.FdivText + ". " +
               std::string(NvmBelowOneMhzMessage) + " */\n";
    if (clocks) {
        // VCO = 2 x osc x (SYNR + 1) / (REFDV + 1); bus = VCO / divisor. At most 2^34: no overflow.
        const TPllCandidate& entry = clocks->Entry;
        const std::uint64_t osc = ItemHertz(oscText);
        const std::uint64_t vco = 2 * osc * (entry.Synr + 1u);
        AppendDefine(out, prefix, "OSC_CLOCK_HZ", HertzText(osc, 1));
        AppendDefine(out, prefix, "BUS_CLOCK_HZ", HertzText(vco, (entry.Refdv + 1u) * static_cast<std::uint64_t>(BusDivisor(family, entry.Postdiv))));
        AppendDefine(out, prefix, "VCO_CLOCK_HZ", HertzText(vco, entry.Refdv + 1u));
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
