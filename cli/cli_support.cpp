/*
 * Holds what the subcommands share: option definitions with their checks, the step from a typed
 * oscillator to a calculator state, the exit code texts, and the notes and warnings on standard
 * error. A typed frequency first passes OscillatorItemText, which refuses it or returns the list
 * item; ChosenOscillator then builds the state from that item. Notes obey one process-wide switch,
 * so it has to be set before the first of them is printed; warnings ignore it.
 */
#include "cli_support.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <iostream>

#include "catalogue/crystal_list.h"
#include "core/number_text.h"
#include "output_sink.h"
#include "session/exact_clock_error.h"
#include "core/oscillator_choice.h"
#include "session/find_search.h"

namespace karvon::cli {

namespace {

// Shared by the whole process and on until SetNotesShown changes it, which TCommandContext::Begin
// does from --quiet.
bool notesShown = true;

// The lowest and highest oscillator any list of the window offers, beside Dorna's internal reference.
float LowestListedOscillator() { return std::min(KarvonProfile.OscMin, DornaProfile.OscMin); }
float HighestListedOscillator() { return std::max(KarvonProfile.OscMax, DornaProfile.OscMax); }

// The internal reference must match exactly, as a float; everything else has to lie in the range
// spanning both families, ends included. NaN fails every comparison and is refused.
bool ListableOscillator(float value) {
    return value == DornaInternalReference ||
           (LowestListedOscillator() <= value && value <= HighestListedOscillator());
}

}  // namespace

// Only the typed value is lowered before the comparison, so names must be given in lower case. The
// check does not rewrite the value: the option keeps the user's spelling, and whoever reads it
// later has to ignore case too.
CLI::Option* TakeOneOf(CLI::Option* option, const std::vector<std::string>& names) {
    std::string list;
    std::string typeName = "TEXT:{";
    for (const std::string& name : names) {
        // For karvon and dorna, list becomes "karvon, dorna" and typeName "TEXT:{karvon,dorna"
        // until the closing brace is added below.
        list += (list.empty() ? "" : ", ") + name;
        typeName += (typeName.back() == '{' ? "" : ",") + name;
    }
    return option
        ->check(
            [names, list](const std::string& value) -> std::string {
                const std::string lower = LowerCase(value);
                for (const std::string& name : names)
                    if (lower == name) return {};
                return "'" + value + "' is not one of " + list;
            },
            "")
        ->type_name(typeName + "}");
}

CLI::Option* AddFamilyOption(CLI::App& command, std::string& family) {
    const auto named = [](TMcuFamily member) {
        return std::string(FamilyKey(member)) + " (" + std::string(FamilyMembers(member)) + ")";
    };
    return TakeOneOf(
        command.add_option("--family", family, "MCU family: " + named(mfKarvon) + " or " + named(mfDorna) + ", any case")
            ->required(),
        {std::string(FamilyKey(mfKarvon)), std::string(FamilyKey(mfDorna))});
}

void SelectFamily(TCalculatorState& state, TMcuFamily family) {
    InstallProfile(state, ProfileOf(family));
}

// Typing 14.31818 gives the item "14.3182", which is returned with a warning if that value is
// listable, because the two decimals differ. Typing 16 gives "16.0000", an equal decimal, and no
// warning.
std::string OscillatorItemText(std::string_view option, const std::string& text) {
    const float value = StoreFloat(NamedNumber(option, text));
    // The item text rounds to four decimals; the value read back from it is the one used.
    const std::string item = std::isfinite(value) ? FormatFixed(value, OscillatorItemFormat, '.') : std::string();
    // A value that is not finite has left item empty and is refused before any parsing. The range
    // is tested on the value read back from the item, not on the typed one, since the item is what
    // the calculation uses.
    if (item.empty() || !ListableOscillator(StoreFloat(ParseNumberText(item, '.'))))
        throw TCliError(std::string(option) + ": " + text + " MHz is in no oscillator list (" +
                            MegahertzText(DornaInternalReference) + " MHz, or " +
                            MegahertzText(LowestListedOscillator()) + " to " +
                            MegahertzText(HighestListedOscillator()) + " MHz)",
                        UsageExitCode);
    // Compares exact decimals rather than floats: two texts can round to the same float and still
    // differ.
    const TParsedDecimal typed = ExactDecimal(text);
    if (!(typed.Status == TDecimalStatus::Ok && typed.Value == ExactDecimal(item).Value))
        PrintWarning(std::string(option) + " " + text + " MHz selects the list item " + item +
                     " MHz: the bus list and the dividers are the item's, exact_ppm and a fragment's clocks those of " +
                     text + " MHz");
    return item;
}

CLI::Option* AddPrefixOption(CLI::App& command, std::string& prefix) {
    return command
        .add_option("--prefix", prefix, "put NAME before every macro name of --format c, e.g. PLL_ for PLL_SYNR_VALUE")
        ->option_text("NAME")
        ->check(
            [](const std::string& text) -> std::string {
                // Plain ASCII ranges, so the locale cannot let other letters through.
                const auto letter = [](char c) { return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
                const auto digit = [](char c) { return c >= '0' && c <= '9'; };
                if (text.empty() || !letter(text[0])) return "a prefix must begin with a letter or _";
                for (char c : text)
                    if (!letter(c) && !digit(c)) return "a prefix holds letters, digits and _ only";
                return {};
            },
            "C identifier");
}

CLI::Option* AddOscOption(CLI::App& command, std::string& osc) {
    return command.add_option("--osc", osc, "oscillator frequency in MHz, e.g. 16 or 14.3182")
        ->type_name("MHZ")
        ->required();
}

// The family's profile goes in before the oscillator is chosen, and the range note comes last
// because it reads the Fosc of the finished state. The caller owns the state.
std::unique_ptr<TCalculatorState> ChosenOscillator(TMcuFamily family, const std::string& oscItem) {
    auto state = std::make_unique<TCalculatorState>();
    SelectFamily(*state, family);
    const TOscillatorChoice choice = ChooseOscillator(*state, oscItem);
    PrintNotes(choice.Messages());
    if (const auto note = FamilyRangeNote(family, state->Fosc); !note.empty()) PrintNote(note);
    return state;
}

std::span<const TExitCodeMeaning> ExitCodeMeanings() {
    // Static, because the returned span points into it after the call.
    static constexpr TExitCodeMeaning Meanings[] = {
        {0, "the command did what was asked"},
        {NoMatchExitCode,
         "the command line is right, but nothing answers it: no bus frequency within find --tolerance or meeting "
         "find's constraints, a --bus not in the bus list or an --index past its end, an oscillator that "
         "oscillators --add refuses"},
        {UsageExitCode,
         "the command line is wrong: an unknown command or option, a missing or malformed value, a value outside "
         "the option's range"},
        {OutputExitCode,
         "the output could not be written, for example to a full disk or into a folder that does not exist; the file "
         "of -o keeps what it held, and one that is not a regular file (a device, FIFO or directory) is refused and "
         "left as it is"},
        {ClosedPipeExitCode, "the reader of standard output closed it early, as head does; no message is written"},
    };
    return Meanings;
}

// Describes what ReportError in cli/command_line.cpp prints; change the two together.
const std::string_view FailureReport =
    "Every other failure writes one error: line on standard error, or with --format json one JSON object on one "
    "line, {\"error\": the message, \"code\": the exit code}.";

void SetNotesShown(bool shown) { notesShown = shown; }

// "NOTE:\nA  b\n" becomes "A b": the marker goes, blanks before the first character are skipped, a
// run of blanks shrinks to one, and the last blank is removed at the end. A message of blanks
// alone gives an empty line.
std::string FoldedLines(std::string_view message) {
    for (std::string_view marker : {"NOTE:", "Warning:"})
        if (message.starts_with(marker)) message.remove_prefix(marker.size());
    std::string line;
    for (char c : message) {
        // Only newline and space count as blanks; a tab is kept as it is.
        const bool blank = c == '\n' || c == ' ';
        if (!blank)
            line += c;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    if (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

void PrintNote(std::string_view message) {
    if (notesShown) std::cerr << "note: " << FoldedLines(message) << '\n';
}

void PrintWarning(std::string_view message) { std::cerr << "warning: " << FoldedLines(message) << '\n'; }

void PrintNotes(std::span<const std::string_view> messages) {
    for (std::string_view message : messages) PrintNote(message);
}

}  // namespace karvon::cli
