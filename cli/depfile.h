#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace karvon::cli {

// --depfile FILE: a Make-style rule naming the -o file and every file the run
// read, for a build (Make's include, Ninja's and CMake's DEPFILE) to run the
// command again when one of them changes. It is written like -o, only when
// the command succeeds and only when its text differs.
class TDepfile {
public:
    std::optional<std::string> File;  // --depfile

    // The run reads this file; only a file that is there is named, as a build
    // cannot depend on one that is not.
    void Read(const std::filesystem::path& input);

    // Checks the options before the command writes anything: a depfile needs an -o file.
    void Begin(const std::optional<std::string>& output);

    // Writes the depfile, after the output is in place. Throws TCliError.
    void Finish() const;

private:
    std::optional<std::string> m_target;
    std::vector<std::string> m_inputs;
};

void AddDepfileOption(CLI::App& command, TDepfile& depfile);

}  // namespace karvon::cli
