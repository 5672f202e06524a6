/*
 * Reads the text of --osc twice, once as the list item that selects the dividers and once as the
 * exact decimal typed.
 */
#include "typed_oscillator.h"

#include "cli_support.h"

namespace karvon::cli {

TDecimalRatio ExactDecimalOf(std::string_view option, const std::string& text) {
    const TParsedDecimal parsed = ExactDecimal(text);
    if (parsed.Status != TDecimalStatus::Ok)
        throw TCliError(std::string(option) + ": " + text + " is beyond the exact error's reach (at most " +
                            std::to_string(ExactDigits) + " significant digits, 1e-" + std::to_string(ExactDigits) +
                            " to 1e" + std::to_string(ExactDigits) + ")",
                        UsageExitCode);
    return parsed.Value;
}

TTypedOscillator TypedOscillator(const std::string& text) {
    TTypedOscillator osc;
    // Runs first, so a value no list holds is refused before the exact reading.
    osc.Item = OscillatorItemText("--osc", text);
    osc.Exact = ExactDecimalOf("--osc", text);
    // Written from the parsed value, not copied from the text.
    osc.ExactText = PlainDecimalText(osc.Exact);
    return osc;
}

}  // namespace karvon::cli
