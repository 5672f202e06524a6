#pragma once
// A double in scientific notation with a given number of decimals, exactly
// rounded: std::to_chars where the standard library has it for floating point.
// Emscripten's libc++ 13 lacks it; its C library formats exactly, and no
// front-end there changes the C locale, so the point stays a point.

#include <charconv>
#include <cstdio>
#include <string_view>

namespace karvon {

// "d.ddd…e±xx" for a finite value, written into buffer.
inline std::string_view ScientificText(char (&buffer)[64], double value, int decimals) {
#if defined(__cpp_lib_to_chars)
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, decimals);
    return {buffer, static_cast<std::size_t>(result.ptr - buffer)};
#else
    const int length = std::snprintf(buffer, sizeof buffer, "%.*e", decimals, value);
    return {buffer, static_cast<std::size_t>(length)};
#endif
}

}  // namespace karvon
