/*
 * Runs the table command through RunCli and checks what it prints: tsv rows against fixed texts,
 * the warning column over a whole run, and JSON and wide text against the tsv of the same
 * oscillator. The tsv lines serve as the yardstick, with Cells splitting a line into its columns.
 * The last test leaves the command out and calls cli::DecimalCell directly.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/output_table.h"
#include "json_cells.h"
#include "run_cli.h"

namespace karvon {
namespace {

using testing_support::Cells;
using testing_support::RunCli;

constexpr const char* TableHeader =
    "index\tbus\tbits\tsynr\trefdv\tpostdiv\tSYNR\tREFDV\tPOSTDIV\tVCO\tREFCLK\tLOCK\tFDIV\twarning";

// The row of a bus item, without its index.
std::string RowWithoutIndex(const std::vector<std::string>& lines, const std::string& busItem) {
    for (const auto& line : lines) {
        const auto tab = line.find('\t');
        // The tab after the item makes the whole cell match, not just its beginning. The first
        // matching line wins, as neighbouring entries can print the same text. A missing item
        // yields a message that no expected row equals, so the comparison fails readably.
        if (tab != std::string::npos && line.compare(tab + 1, busItem.size() + 1, busItem + "\t") == 0)
            return line.substr(tab + 1);
    }
    return "no row for " + busItem;
}

struct TableCase {
    const char* name;
    const char* arguments;
    // Counts the header too: 3748 entries print as 3749 lines.
    std::size_t lines;
    const char* busItem;
    const char* row;  // the bus item's row after its index
    std::size_t notes;
};

void PrintTo(const TableCase& c, std::ostream* out) { *out << c.name; }

class TableCommandTest : public testing::TestWithParam<TableCase> {};

TEST_P(TableCommandTest, PrintsTheResultsOfEveryBusEntry) {
    const TableCase& c = GetParam();
    const auto run = RunCli(c.arguments);
    EXPECT_EQ(run.exitCode, 0);
    // Has to end the test on a mismatch, because lines[0] is read next and an empty output has
    // none.
    ASSERT_EQ(run.lines.size(), c.lines);
    EXPECT_EQ(run.lines[0], TableHeader);
    EXPECT_EQ(RowWithoutIndex(run.lines, c.busItem), c.row);
    EXPECT_EQ(run.errorLines.size(), c.notes);
}

// The rows can be checked by hand. For 40.00000, REFCLK is 16 / (1 + 1) = 8, VCO is 2 * 8 * (4 +
// 1) = 80, and POSTDIV 0 halves it to 40; 42200000 is 40.0f as hexadecimal float bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableCommandTest,
    testing::Values(
        TableCase{"Karvon16Bus40", "table --family karvon --osc 16 --format tsv", 3749, "40.00000",
                  "40.00000\t42200000\t4\t1\t0\t0x44\t0x81\t0x00\t80.00\t8.00\t182.00\t0x0F\t", 0},
        TableCase{"Karvon16BelowOneMhz", "table --family karvon --osc 16 --format tsv", 3749, "0.50000",
                  "0.50000\t3F000000\t0\t0\t16\t0x00\t0xC0\t0x10\t32.00\t16.00\t166.00\tN/A\t", 0},
        TableCase{"Karvon2_2WarningColumn", "table --family karvon --osc 2.2 --format tsv", 818, "1.00000",
                  "1.00000\t3F800000\t9\t0\t11\t0x09\t0x40\t0x0B\t44.00\t2.20\t266.36\t0x02\t0.73", 1},
        TableCase{"Dorna8Bus32", "table --family dorna --osc 8 --format tsv", 1089, "32.00000",
                  "32.00000\t42000000\t3\t0\t0\t0x43\t0x80\t0x00\t64.00\t8.00\t182.00\t0x1F\t", 0}),
    [](const testing::TestParamInfo<TableCase>& info) { return std::string(info.param.name); });

TEST(TableCommand, WarningColumnHoldsTheFlashClockOfEveryEntryWithAnFdiv) {
    const auto run = RunCli("table --family karvon --osc 2.2 --format tsv");
    ASSERT_GT(run.lines.size(), 2u);
    int warned = 0;
    for (std::size_t k = 1; k < run.lines.size(); ++k) {
        const auto cells = Cells(run.lines[k]);
        // A row without a warning ends in a tab, and the empty cell behind it still counts as the
        // fourteenth.
        ASSERT_EQ(cells.size(), 14u) << run.lines[k];
        if (cells[12] == "N/A") {
            EXPECT_EQ(cells[13], "") << run.lines[k];
        } else {
            EXPECT_EQ(cells[12], "0x02") << run.lines[k];
            EXPECT_EQ(cells[13], "0.73") << run.lines[k];
            ++warned;
        }
    }
    // Without this the test would also pass if each row showed N/A.
    EXPECT_GT(warned, 0);
}

TEST(TableCommand, JsonAndTextCarryTheSameEntries) {
    const auto tsv = RunCli("table --family karvon --osc 2.2 --format tsv");
    const auto json = RunCli("table --family karvon --osc 2.2 --format json");
    const auto text = RunCli("table --family karvon --osc 2.2 --wide");
    ASSERT_EQ(json.exitCode, 0);
    ASSERT_EQ(text.exitCode, 0);
    ASSERT_GT(tsv.lines.size(), 1u);

    std::string all;
    for (const auto& line : json.lines) all += line + "\n";
    const auto document = nlohmann::json::parse(all);
    EXPECT_EQ(document.at("family"), "Karvon");
    // Compared as a double, so a 32-bit 2.2f widened on output would fail.
    EXPECT_EQ(document.at("oscillator"), 2.2);
    const auto& rows = document.at("rows");
    ASSERT_EQ(rows.size(), tsv.lines.size() - 1);
    const auto columns = Cells(TableHeader);
    const auto lastTsv = Cells(tsv.lines.back());
    const auto& last = rows.back();
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const auto& value = last.at(testing_support::JsonKeyOfColumn.at(columns[c]));
        EXPECT_TRUE(testing_support::SameValue(value, lastTsv[c])) << columns[c] << ": " << value << " " << lastTsv[c];
    }

    ASSERT_EQ(text.lines.size(), tsv.lines.size());
    // Splitting at blanks loses empty cells, so this comparison needs a last row with its warning
    // filled in, which oscillator 2.2 gives.
    std::vector<std::string> words;
    std::istringstream lastText(text.lines.back());
    for (std::string word; lastText >> word;) words.push_back(word);
    EXPECT_EQ(words, Cells(tsv.lines.back()));
}

// A decimal cell is a JSON number written as its text is; text that JSON does
// not read as a number (".5" for 0.5) is a fault of the writer, not null.
TEST(TableCommand, ADecimalCellIsItsNumberInJson) {
    const std::pair<const char*, cli::TJson> numbers[] = {
        {"40.00000", 40.0}, {"16", 16}, {"-4149.378", -4149.378}, {"0.625", 0.625}};
    for (const auto& [text, value] : numbers) {
        const cli::TJson json = cli::DecimalCell(text).JsonValue();
        EXPECT_EQ(json, value) << text;
        // JSON equality treats 16 and 16.0 as the same number, so the integer kind is checked
        // separately.
        EXPECT_EQ(json.is_number_integer(), value.is_number_integer()) << text;
    }
    // The quoted 16 and null are valid JSON but not numbers, so parsing alone is not enough to
    // accept a text.
    for (const char* text : {".5", "", "N/A", "16.", "+16", "0x44", "\"16\"", "null"})
        EXPECT_THROW(cli::DecimalCell(text).JsonValue(), std::logic_error) << text;
}

}  // namespace
}  // namespace karvon
