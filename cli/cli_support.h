#pragma once

#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/calculator_state.h"
#include "core/extended.h"
#include "session/family_names.h"
#include "session/value_texts.h"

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

inline constexpr int NoMatchExitCode = 1;
inline constexpr int UsageExitCode = 2;
inline constexpr int OutputExitCode = 3;  // a file could not be written

// Every exit code the program ends with and what it means, for --help and the manual page.
struct TExitCodeMeaning {
    int Code;
    std::string_view Meaning;
};
std::span<const TExitCodeMeaning> ExitCodeMeanings();

// How a failure is reported, for --help and the manual page.
extern const std::string_view FailureReport;

// Takes only one of names, in any case; a refusal names them ("'x' is not one
// of karvon, dorna", after the option's name). --help shows the names as
// "TEXT:{karvon,dorna}", the form the manual page's generator reads a choice from.
CLI::Option* TakeOneOf(CLI::Option* option, const std::vector<std::string>& names);

// --family karvon|dorna, required, in any case.
CLI::Option* AddFamilyOption(CLI::App& command, std::string& family);
void SelectFamily(TCalculatorState& state, TMcuFamily family);

// An oscillator text as the list would show it: read with ".", stored as a
// 32-bit float and written with four decimals, exactly as the user's pick.
// A value that no oscillator list of the window could hold is a usage error;
// one that the item does not hold exactly gets a warning naming the item.
std::string OscillatorItemText(std::string_view option, const std::string& text);

// --prefix NAME for the macro names of a C fragment; only a C identifier start is taken.
CLI::Option* AddPrefixOption(CLI::App& command, std::string& prefix);

// --osc MHZ, required.
CLI::Option* AddOscOption(CLI::App& command, std::string& osc);

// A state of the family with the oscillator item chosen, its notes printed.
std::unique_ptr<TCalculatorState> ChosenOscillator(TMcuFamily family, const std::string& oscItem);

// A message of several lines as one: its lines joined by single blanks, a
// leading "NOTE:" or "Warning:" dropped (the line says "note:" or "warning:" already).
std::string FoldedLines(std::string_view message);

// Each message as one "note: " line on standard error, folded, unless notes are off.
void SetNotesShown(bool shown);
void PrintNotes(std::span<const std::string_view> messages);
void PrintNote(std::string_view message);

// The message as one "warning: " line on standard error, folded, always: a
// warning says the result may not do what was asked (--quiet drops notes only).
void PrintWarning(std::string_view message);

}  // namespace karvon::cli
