/*
 * Thin wrappers over the core's number parser and formatter that always pass '.' and turn a parse
 * failure into a TRefusal.
 */
#include "value_texts.h"

#include "core/number_text.h"
#include "refusal.h"

namespace karvon {

Extended NamedNumber(std::string_view name, const std::string& text) {
    try {
        return ParseNumberText(text, '.');
    } catch (const EConvertError&) {
        throw TRefusal(std::string(name) + ": '" + text + "' is not a number");
    }
}

std::string MegahertzText(float value) {
    std::string text = FormatFixed(value, 5, "0.00000", '.');
    // A finite value's text has a '.', where trimming stops at the latest: 50.00000 becomes 50.
    // and then 50, its own zero kept.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string PpmText(Extended errorPpm) { return FormatFixed(StoreDouble(errorPpm), 3, "0.000", '.'); }

std::string ErrorBoxText(std::string message) {
    // Compared as unsigned bytes: any character beyond ASCII sorts after "." as well.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
    return message;
}

}  // namespace karvon
