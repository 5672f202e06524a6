#pragma once

#include <optional>
#include <string>

#include "catalogue/user_osc_store.h"

namespace CLI {
class App;
}

namespace karvon::cli {

class TDepfile;

// --osc-file FILE: the user's own oscillators in FILE (myosc.cfg's format)
// instead of myosc.cfg in the current directory, so that a build reads the
// same list wherever it runs.
void AddOscFileOption(CLI::App& command, std::optional<std::string>& file);

// The file the user's oscillators are read from and added to.
std::filesystem::path UserOscPath(const std::optional<std::string>& file);

// The user's oscillators where --catalogue lists them (none otherwise), read
// as the window reads myosc.cfg and named to the depfile. A file named with
// --osc-file must be a regular file that can be read, and --catalogue given
// (TCliError otherwise); myosc.cfg may be missing, which lists none.
TUserOscStore CatalogueUserOscillators(bool catalogue, const std::optional<std::string>& file, TDepfile& depfile);

}  // namespace karvon::cli
