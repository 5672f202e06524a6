#pragma once
// Numbers as the user types and reads them outside the window's lists: with
// ".", whatever the system's separator.

#include <string>
#include <string_view>

#include "core/extended.h"

namespace karvon {

// The number a named field's text gives; TRefusal naming the field when the text is none.
Extended NamedNumber(std::string_view name, const std::string& text);

// A frequency in MHz as short as it reads: 0.5, 16, 14.3182.
std::string MegahertzText(float value);

// Three decimals tell apart neighbouring 32-bit values, which lie 0.06 to 0.12 ppm apart.
std::string PpmText(Extended errorPpm);

// An error's message as the error box shows it: a full stop added after a
// message whose last character sorts after ".".
std::string ErrorBoxText(std::string message);

}  // namespace karvon
