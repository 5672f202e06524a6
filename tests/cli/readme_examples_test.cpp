#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "run_cli.h"
#include "tests/catalogue/temp_directory.h"

namespace karvon {
namespace {

using testing_support::RunShell;
using testing_support::TCurrentDirectoryGuard;
using testing_support::TTempDirectory;

// One "$ command" of the README with the lines shown after it.
struct TExample {
    std::string Command;
    std::vector<std::string> Output;  // standard output; "..." stands for any number of lines
    std::vector<std::string> Errors;  // the note: and error: lines
};

// Every example in the README's code blocks that runs karvon-calc-cli.
std::vector<TExample> ReadmeExamples() {
    std::ifstream readme(KARVON_README_PATH);
    std::vector<TExample> examples;
    bool inBlock = false;
    bool inExample = false;  // within a block, after a "$ karvon-calc-cli" line
    for (std::string line; std::getline(readme, line);) {
        if (line.starts_with("```")) {
            inBlock = !inBlock;
            inExample = false;
            continue;
        }
        if (!inBlock) continue;
        if (line.starts_with("$ ")) {
            inExample = line.starts_with("$ karvon-calc-cli ");
            if (inExample) examples.push_back({line.substr(2), {}, {}});
        } else if (inExample) {
            if (line.starts_with("note: ") || line.starts_with("error: "))
                examples.back().Errors.push_back(line);
            else
                examples.back().Output.push_back(line);
        }
    }
    return examples;
}

// Whether lines match the pattern, whose "..." lines stand for any run of lines.
bool Matches(const std::vector<std::string>& pattern, std::size_t p, const std::vector<std::string>& lines,
             std::size_t l) {
    if (p == pattern.size()) return l == lines.size();
    if (pattern[p] == "...") {
        for (std::size_t skip = l; skip <= lines.size(); ++skip)
            if (Matches(pattern, p + 1, lines, skip)) return true;
        return false;
    }
    return l < lines.size() && lines[l] == pattern[p] && Matches(pattern, p + 1, lines, l + 1);
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST(ReadmeExamples, EveryExampleShowsWhatTheProgramWrites) {
    const std::vector<TExample> examples = ReadmeExamples();
    ASSERT_GE(examples.size(), 8u) << "the README's command-line examples were not found";
    for (const TExample& example : examples) {
        // Each example runs where no myosc.cfg or earlier output lies, as on a fresh checkout.
        TTempDirectory dir;
        const TCurrentDirectoryGuard inside(dir.Path);
        const auto run = RunShell(example.Command);
        EXPECT_TRUE(Matches(example.Output, 0, run.lines, 0))
            << example.Command << "\nREADME:\n" << Joined(example.Output) << "program:\n" << Joined(run.lines);
        EXPECT_EQ(run.errorLines, example.Errors) << example.Command;
    }
}

// The wildcard is what lets the README shorten long lists; it must not match too much.
TEST(ReadmeExamples, EllipsisStandsForAnyRunOfLinesOnly) {
    const std::vector<std::string> lines{"a", "b", "c", "d"};
    EXPECT_TRUE(Matches({"a", "...", "d"}, 0, lines, 0));
    EXPECT_TRUE(Matches({"a", "b", "...", "c", "d"}, 0, lines, 0));
    EXPECT_TRUE(Matches({"..."}, 0, lines, 0));
    EXPECT_FALSE(Matches({"a", "...", "c"}, 0, lines, 0));
    EXPECT_FALSE(Matches({"a", "c", "..."}, 0, lines, 0));
    EXPECT_FALSE(Matches({"a", "b", "c"}, 0, lines, 0));
}

}  // namespace
}  // namespace karvon
