// Writes `table --format tsv` for every item of the four oscillator lists of the
// window in one process and prints one hash of all of it, so that builds for
// other processors and systems (slow to start under an emulator) can be
// compared with the native one by a single line. With a file name, also
// writes all the tables there, byte for byte, for a diff.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "catalogue/crystal_list.h"
#include "catalogue/user_osc_store.h"
#include "cli/cli_support.h"
#include "cli/commands.h"
#include "core/calculator_state.h"

namespace {

// FNV-1a, 64 bits: enough to tell two outputs apart, and the same on every platform.
std::uint64_t Hash(const std::string& text, std::uint64_t hash = 0xcbf29ce484222325u) {
    for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3u;
    return hash;
}

std::string TableText(const std::string& family, const std::string& item) {
    CLI::App app;
    karvon::cli::AddTableCommand(app);
    // The table from standard output; the family's notes on standard error are not compared.
    std::ostringstream out, notes;
    std::streambuf* const console = std::cout.rdbuf(out.rdbuf());
    std::streambuf* const errors = std::cerr.rdbuf(notes.rdbuf());
    const auto restore = [&] {
        std::cout.rdbuf(console);
        std::cerr.rdbuf(errors);
    };
    try {
        app.parse("table --family " + family + " --osc " + item + " --format tsv", false);
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    std::ofstream copy;
    if (argc > 1) copy.open(argv[1], std::ios::binary);
    std::uint64_t hash = Hash("");
    int items = 0;
    for (const karvon::TMcuFamily family : {karvon::mfKarvon, karvon::mfDorna}) {
        for (const bool wholeMegahertz : {true, false}) {
            auto state = std::make_unique<karvon::TCalculatorState>();
            karvon::InstallProfile(*state, family == karvon::mfDorna ? karvon::DornaProfile : karvon::KarvonProfile);
            state->IntegerOscOnly = wholeMegahertz ? 1 : 0;
            const karvon::TUserOscStore noUserOscillators;
            const std::string name = family == karvon::mfDorna ? "dorna" : "karvon";
            for (const std::string& item : karvon::FillCrystalList(*state, noUserOscillators, '.')) {
                const std::string text = "== " + name + " " + item + "\n" + TableText(name, item);
                hash = Hash(text, hash);
                if (copy.is_open()) copy << text;
                ++items;
            }
        }
    }
    if (copy.is_open() && !copy.flush()) {
        std::cerr << "error: cannot write " << argv[1] << '\n';
        return 1;
    }
    char line[64];
    std::snprintf(line, sizeof line, "%d items, hash %016llx", items, static_cast<unsigned long long>(hash));
    std::cout << line << '\n';
    return 0;
}
