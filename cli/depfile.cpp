/*
 * Collects the files a run reads and writes them as one Make-style rule. Begin checks the options
 * and remembers the target, Read gathers inputs, and Finish writes the rule through an output sink
 * of its own once the command's output is done.
 */
#include "depfile.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "cli_support.h"
#include "output_sink.h"

namespace karvon::cli {

namespace {

// A path as Make and Ninja read it in a rule: "a b.cfg" is "a\ b.cfg", '#' and '$' escaped too.
std::string DepfilePath(const std::string& path) {
    std::string text;
    for (char c : path) {
        if (c == '$')
            text += '$';
        else if (c == ' ' || c == '#')
            text += '\\';
        text += c;
    }
    return text;
}

// Whether two names reach one file, made or not, through symlinks and "." alike.
bool SamePlace(const std::filesystem::path& one, const std::filesystem::path& other) {
    std::error_code oneError;
    std::error_code otherError;
    const auto onePath = std::filesystem::weakly_canonical(std::filesystem::absolute(one), oneError);
    const auto otherPath = std::filesystem::weakly_canonical(std::filesystem::absolute(other), otherError);
    // Paths that cannot be resolved count as different.
    return !oneError && !otherError && onePath == otherPath;
}

}  // namespace

void TDepfile::Read(const std::filesystem::path& input) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(input, error)) return;
    // Inputs keep the order of their first reading. Duplicates are found by spelling, so two
    // spellings of one file are both listed.
    if (std::find(m_inputs.begin(), m_inputs.end(), input.string()) == m_inputs.end())
        m_inputs.push_back(input.string());
}

void TDepfile::Begin(const std::optional<std::string>& output) {
    if (!File) return;
    if (!output) throw TCliError("--depfile: names the -o file's inputs, and there is no -o FILE", UsageExitCode);
    // The rule would take the output's place.
    if (SamePlace(*File, *output))
        throw TCliError("--depfile: " + *File + " is the -o file itself", UsageExitCode);
    // Finish writes only when this is set, so a run that never reached Begin, such as one for
    // --help, leaves no depfile.
    m_target = output;
}

void TDepfile::Finish() const {
    if (!File || !m_target) return;
    TOutputSink sink;
    sink.WriteToFile(*File);
    std::ostream& out = sink.Stream();
    // With -o out.txt and one input myosc.cfg the line is "out.txt: myosc.cfg".
    out << DepfilePath(*m_target) << ':';
    for (const std::string& input : m_inputs) out << ' ' << DepfilePath(input);
    out << '\n';
    sink.Finish();
}

void AddDepfileOption(CLI::App& command, TDepfile& depfile) {
    command.add_option("--depfile", depfile.File,
                       "also write FILE, a Make-style rule naming the -o file and every file the run read "
                       "(for Make's include or Ninja's and CMake's DEPFILE)")
        ->option_text("FILE");
}

}  // namespace karvon::cli
