#include "cli_support.h"

#include <CLI/CLI.hpp>
#include <bit>
#include <cstdint>
#include <iostream>

#include "core/extended.h"
#include "core/number_text.h"

namespace karvon::cli {

CLI::Option* AddFamilyOption(CLI::App& command, std::string& family) {
    return command.add_option("--family", family, "MCU family: karvon (Lumara, Tolvi) or dorna (Quessa)")
        ->required()
        ->check(CLI::IsMember({"karvon", "dorna"}, CLI::ignore_case));
}

TMcuFamily FamilyFromName(const std::string& name) {
    std::string lower;
    for (char c : name) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == "karvon") return mfKarvon;
    if (lower == "dorna") return mfDorna;
    throw TCliError("unknown family '" + name + "' (use karvon or dorna)", UsageExitCode);
}

void SelectFamily(TCalculatorState& state, TMcuFamily family) {
    InstallProfile(state, ProfileOf(family));
}

std::string OscillatorItemText(const std::string& text) {
    const float value = StoreFloat(ParseNumberText(text, '.'));
    return FormatFixed(value, OscillatorItemFormat, '.');
}

void PrintNote(std::string_view message) {
    std::string line(message);
    for (char& c : line)
        if (c == '\n') c = ' ';
    std::cerr << "note: " << line << '\n';
}

void PrintNotes(std::span<const std::string_view> messages) {
    for (std::string_view message : messages) PrintNote(message);
}

std::string FloatBitsText(float value) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    const auto bits = std::bit_cast<std::uint32_t>(value);
    std::string text(8, '0');
    for (int i = 0; i < 8; ++i) text[static_cast<std::size_t>(i)] = Digits[(bits >> (28 - 4 * i)) & 0xF];
    return text;
}

}  // namespace karvon::cli
