/*
 * Decides which file holds the user's oscillators and loads it for the catalogue, refusing a named
 * file that can't be used.
 */
#include "user_osc_file.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <fstream>

#include "cli_support.h"
#include "depfile.h"
#include "output_file.h"

namespace karvon::cli {

void AddOscFileOption(CLI::App& command, std::optional<std::string>& file) {
    command
        .add_option("--osc-file", file,
                    std::string("the user's own oscillators from FILE, in the format of ") + UserOscFileName +
                        ", instead of " + UserOscFileName + " in the current directory")
        ->option_text("FILE");
}

std::filesystem::path UserOscPath(const std::optional<std::string>& file) {
    return file ? std::filesystem::path(*file) : std::filesystem::path(UserOscFileName);
}

TUserOscStore CatalogueUserOscillators(bool catalogue, const std::optional<std::string>& file, TDepfile& depfile) {
    // Without --catalogue the store is empty and the depfile gets no entry.
    if (!catalogue) {
        if (file) throw TCliError("--osc-file: only --catalogue reads it, and it is not given", UsageExitCode);
        return {};
    }
    const std::filesystem::path path = UserOscPath(file);
    // Only a file named by the user is checked; the default path goes straight to loading.
    if (file) {
        std::error_code error;
        // Follows symbolic links, so a link to a regular file passes while a directory is refused.
        const auto status = std::filesystem::status(path, error);
        if (error) throw TCliError("--osc-file: " + *file + ": " + ErrorText(error.value()), UsageExitCode);
        if (status.type() != std::filesystem::file_type::regular)
            throw TCliError("--osc-file: " + *file + ": not a regular file", UsageExitCode);
        // A trial opening, closed at once: a regular file may still deny reading.
        if (!std::ifstream(path, std::ios::binary))
            throw TCliError("--osc-file: " + *file + ": " + ErrorText(errno), UsageExitCode);
    }
    TUserOscStore store;
    LoadUserOscillators(store, path);
    depfile.Read(path);
    return store;
}

}  // namespace karvon::cli
