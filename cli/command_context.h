#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "depfile.h"
#include "output_sink.h"

namespace CLI {
class App;
}

namespace karvon::cli {

// What every command shares: where its output goes and whether notes are shown.
struct TCommandContext {
    TOutputSink Output;
    std::optional<std::string> OutputFile;  // -o
    bool Quiet = false;                     // --quiet
    TDepfile Depfile;                       // --depfile
    std::vector<std::string> Arguments;     // the command line after the program's name, for a header to name

    // Applies -o and --quiet; a command calls it before its first note or line.
    std::ostream& Begin();
};

// -o FILE, --depfile and --quiet, for a command that writes output.
void AddOutputOptions(CLI::App& command, TCommandContext& context);

}  // namespace karvon::cli
