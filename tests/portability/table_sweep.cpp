// Runs `table --format tsv` for every item of the four oscillator lists of the
// window in one process and prints one hash of all of it, so that builds for
// other processors and systems (slow to start under an emulator) can be
// compared with the native one by a single line. With a file name, also
// writes all the tables there, byte for byte, for a diff.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/crystal_list.h"
#include "catalogue/user_osc_store.h"
#include "cli/command_line.h"
#include "core/calculator_state.h"

namespace {

// FNV-1a, 64 bits: enough to tell two outputs apart, and the same on every platform.
std::uint64_t Hash(const std::string& text, std::uint64_t hash = 0xcbf29ce484222325u) {
    for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3u;
    return hash;
}

// The command line's own output, through a file of its -o option.
std::string TableText(const std::string& family, const std::string& item, const std::string& scratch) {
    std::vector<std::string> words{"karvon-calc-cli", "table", "--family", family, "--osc", item,
                                   "--format", "tsv", "--quiet", "-o", scratch};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    if (karvon::cli::RunCommandLine(static_cast<int>(argv.size()), argv.data()) != 0)
        throw std::runtime_error("table " + family + " " + item + " failed");
    std::ifstream in(scratch, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    std::ofstream copy;
    if (argc > 1) copy.open(argv[1], std::ios::binary);
    // A name of its own, so that two sweeps at once (two builds compared) do not share it.
    const std::string scratch =
        (std::filesystem::temp_directory_path() / ("karvon-table-sweep-" + std::to_string(std::random_device{}()) + ".tsv"))
            .string();
    std::uint64_t hash = Hash("");
    int items = 0;
    for (const karvon::TMcuFamily family : {karvon::mfKarvon, karvon::mfDorna}) {
        for (const bool wholeMegahertz : {true, false}) {
            auto state = std::make_unique<karvon::TCalculatorState>();
            karvon::InstallProfile(*state, karvon::ProfileOf(family));
            state->IntegerOscOnly = wholeMegahertz ? 1 : 0;
            const karvon::TUserOscStore noUserOscillators;
            const std::string name = family == karvon::mfDorna ? "dorna" : "karvon";
            for (const std::string& item : karvon::FillCrystalList(*state, noUserOscillators, '.')) {
                const std::string text = "== " + name + " " + item + "\n" + TableText(name, item, scratch);
                hash = Hash(text, hash);
                if (copy.is_open()) copy << text;
                ++items;
            }
        }
    }
    std::remove(scratch.c_str());
    if (copy.is_open() && !copy.flush()) {
        std::cerr << "error: cannot write " << argv[1] << '\n';
        return 1;
    }
    char line[64];
    std::snprintf(line, sizeof line, "%d items, hash %016llx", items, static_cast<unsigned long long>(hash));
    std::cout << line << '\n';
    return 0;
}
