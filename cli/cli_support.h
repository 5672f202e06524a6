#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/calculator_state.h"

namespace CLI {
class App;
class Option;
}

namespace karvon::cli {

// An error that ends the command with its exit code and one line on standard error.
class TCliError : public std::runtime_error {
public:
    TCliError(const std::string& message, int exitCode) : std::runtime_error(message), ExitCode(exitCode) {}
    int ExitCode;
};

inline constexpr int UsageExitCode = 2;

// --family karvon|dorna, required.
CLI::Option* AddFamilyOption(CLI::App& command, std::string& family);
TMcuFamily FamilyFromName(const std::string& name);
void SelectFamily(TCalculatorState& state, TMcuFamily family);

// An oscillator text as the list would show it: read with ".", stored as a
// 32-bit float and written with four decimals, exactly as the user's pick.
std::string OscillatorItemText(const std::string& text);

// Each message as one "note: " line on standard error, line breaks folded into blanks.
void PrintNotes(std::span<const std::string_view> messages);
void PrintNote(std::string_view message);

// The 8 upper-case hexadecimal digits of a float's bits.
std::string FloatBitsText(float value);

}  // namespace karvon::cli
