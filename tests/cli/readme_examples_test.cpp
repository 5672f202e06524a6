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

// One "$ command" of the documentation with the lines shown after it.
struct TExample {
    std::string Command;
    std::vector<std::string> Output;  // standard output; "..." stands for any number of lines
    std::vector<std::string> Errors;  // the note: and error: lines, and errors as JSON
};

// Every example in the code blocks of one documentation file that runs karvon-calc-cli.
void AppendExamples(const char* path, std::vector<TExample>& examples) {
    std::ifstream file(path);
    if (!file) ADD_FAILURE() << path << " cannot be read";
    bool inBlock = false;
    bool inExample = false;  // within a block, after a "$ karvon-calc-cli" line
    for (std::string line; std::getline(file, line);) {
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
            if (line.starts_with("note: ") || line.starts_with("error: ") || line.starts_with("{\"error\":"))
                examples.back().Errors.push_back(line);
            else
                examples.back().Output.push_back(line);
        }
    }
}

// The examples of the README and of the command-line manual.
std::vector<TExample> DocumentedExamples() {
    std::vector<TExample> examples;
    AppendExamples(KARVON_README_PATH, examples);
    AppendExamples(KARVON_CLI_MANUAL_PATH, examples);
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

std::string JoinedExampleLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST(ReadmeExamples, EveryExampleShowsWhatTheProgramWrites) {
    const std::vector<TExample> examples = DocumentedExamples();
    ASSERT_GE(examples.size(), 12u) << "the documented command-line examples were not found";
    for (const TExample& example : examples) {
        // Each example runs where no myosc.cfg or earlier output lies, as on a fresh checkout.
        TTempDirectory dir;
        const TCurrentDirectoryGuard inside(dir.Path);
        const auto run = RunShell(example.Command);
        EXPECT_TRUE(Matches(example.Output, 0, run.lines, 0))
            << example.Command << "\ndocumented:\n" << JoinedExampleLines(example.Output) << "program:\n" << JoinedExampleLines(run.lines);
        EXPECT_EQ(run.errorLines, example.Errors) << example.Command;
    }
}

// The wildcard is what lets the documentation shorten long lists; it must not match too much.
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
