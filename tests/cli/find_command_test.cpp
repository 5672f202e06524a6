/*
 * Runs the find command and checks which bus frequencies it lists, in what order, and what it
 * writes to standard error. Most tests run the program in an empty directory, ask for TSV and read
 * the rows by column name; several compare the result with what the oscillators and buses commands
 * or the JSON format give for the same data. The parameterised suites share one pattern, a table
 * of arguments and expected cells. The last suite leaves the program aside and calls the search
 * directly, holding it against a full ranking built in the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "catalogue/crystal_list.h"
#include "catalogue/user_osc_store.h"
#include "cli/cli_support.h"
#include "session/nearest_bus_search.h"
#include "core/number_text.h"
#include "core/oscillator_choice.h"
#include "json_cells.h"
#include "run_cli.h"
#include "tests/catalogue/myosc_file.h"
#include "tests/catalogue/temp_directory.h"

namespace karvon {
namespace {

using testing_support::Cells;
using testing_support::RunCli;
using testing_support::TCurrentDirectoryGuard;
using testing_support::TTempDirectory;

using TRow = std::map<std::string, std::string>;

// Each row maps a column name to its cell, so the tests do not depend on the order of the columns.
std::vector<TRow> Rows(const testing_support::TCliRun& run) { return testing_support::TsvRows(run); }

// Compared with the whole line on standard error, prefix included, so a change in the wording or
// spacing of the message has to be made here too.
const std::string FindRangesNote =
    "note: Please keep the following frequency ranges: LCP-Pierce: 4 - 16MHz FS-Pierce: 2 - 40MHz Ext. "
    "clock: 2 - 50MHz(Karvon), 40MHz(Tolvi)";
const std::string InternalReferenceNote =
    "note: 1MHz valid for Dorna Internal Reference (PEI mode) only! Use 4-16MHz crystal osc. in PEE mode.";

// Every run happens in an empty directory, so that no stray myosc.cfg joins the catalogue.
class FindCommand : public testing::Test {
protected:
    // Has to stay above inside_, which is built from its path. Members are destroyed in reverse
    // order, so the guard ends while the directory object still exists.
    TTempDirectory dir_;
    TCurrentDirectoryGuard inside_{dir_.Path};
};

// Walks the rows and the oscillator list side by side. Each row must be an exact hit, its
// oscillator must come later in the list than the one before, and an oscillator passed over must
// have no exact hit of its own.
TEST_F(FindCommand, ExactHitsComeFirstInListOrderAndRunsRepeat) {
    const std::string arguments = "find --family karvon --target 24 --catalogue --count 12 --format tsv";
    const auto run = RunCli(arguments);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(RunCli(arguments).lines, run.lines);

    const auto rows = Rows(run);
    ASSERT_EQ(rows.size(), 12u);
    const auto list = RunCli("oscillators --family karvon --catalogue").lines;
    // Index in the list just past the oscillator of the last row, or 0 before the first row.
    std::size_t previous = 0;
    for (const TRow& row : rows) {
        EXPECT_EQ(row.at("ppm"), "0.000");
        EXPECT_EQ(row.at("bus"), "24.00000");
        // The bit pattern of 24.0 as a 32-bit float, 1.5 x 2^4. The bus text alone would not do,
        // since the next float up, about 24.000002, also prints as 24.00000.
        EXPECT_EQ(row.at("bits"), "41C00000");
        // An oscillator missing from the list gives list.size(), which the next check catches
        // before the value is used as a bound.
        const auto position = static_cast<std::size_t>(std::find(list.begin(), list.end(), row.at("osc")) - list.begin());
        ASSERT_LT(position, list.size()) << row.at("osc");
        // Because previous is one past the last match, an oscillator that appears in two rows
        // fails here as well as one out of order.
        EXPECT_TRUE(position >= previous) << row.at("osc");
        // Every oscillator the list offers between two rows must lack an exact 24 MHz entry.
        for (std::size_t skipped = previous; skipped < position; ++skipped) {
            // One more run of the program for each oscillator passed over, so the cost of this
            // test grows with the gaps between the rows.
            const auto buses = RunCli("buses --family karvon --osc " + list[skipped] + " --format tsv").lines;
            // The tabs pin the match to whole cells, bus and bits side by side, so a longer number
            // ending in 24.00000 does not count.
            const bool hit = std::any_of(buses.begin(), buses.end(), [](const std::string& line) {
                return line.find("\t24.00000\t41C00000\t") != std::string::npos;
            });
            EXPECT_FALSE(hit) << list[skipped] << " has an exact hit but is not listed";
        }
        previous = position + 1;
    }
}

struct NearestCase {
    const char* name;
    const char* arguments;
    std::vector<std::string> buses;  // the rows' bus column, in order
    // Signed error of the first row, negative when the entry lies below the target: 24.00000
    // against 24.2 is -0.2 / 24.2, or -8264.463 ppm.
    const char* firstPpm;
};

void PrintTo(const NearestCase& c, std::ostream* out) { *out << c.name; }

// The parameter comes through WithParamInterface because FindCommand already derives from
// testing::Test; TestWithParam would bring in a second Test base.
class FindNearestTest : public FindCommand, public testing::WithParamInterface<NearestCase> {};

// Distance decides before list order does. For 24.25 the entries 24.00000 and 24.50000 are equally
// far away, and the one earlier in the list comes first.
TEST_P(FindNearestTest, RowsRunFromTheNearestEntryOutward) {
    const NearestCase& c = GetParam();
    const auto run = RunCli(std::string(c.arguments) + " --format tsv");
    EXPECT_EQ(run.exitCode, 0);
    const auto rows = Rows(run);
    std::vector<std::string> buses;
    for (const TRow& row : rows) buses.push_back(row.at("bus"));
    EXPECT_EQ(buses, c.buses);
    // Stops the test here when there is no row, as rows[0] below needs one.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].at("ppm"), c.firstPpm);
}

// At 16 MHz the bus list runs 24.00000, 24.50000, 24.53333.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindNearestTest,
    testing::Values(
        NearestCase{"NearerToTheLowerEntry", "find --family karvon --osc 16 --target 24.2 --count 2",
                    {"24.00000", "24.50000"}, "-8264.463"},
        NearestCase{"NearerToTheUpperEntry", "find --family karvon --osc 16 --target 24.3 --count 2",
                    {"24.50000", "24.53333"}, "8230.453"},
        NearestCase{"HalfwayTakesTheLowerEntryFirst", "find --family karvon --osc 16 --target 24.25 --count 2",
                    {"24.00000", "24.50000"}, "-10309.278"},
        NearestCase{"CountLimitsTheRows", "find --family karvon --osc 16 --target 24.1 --count 1", {"24.00000"},
                    "-4149.378"}),
    [](const testing::TestParamInfo<NearestCase>& info) { return std::string(info.param.name); });

struct RankCase {
    const char* name;
    const char* arguments;
    // The column that tells the rows apart in this case; the bus frequency may print alike in
    // both.
    const char* column;
    std::vector<std::string> values;  // of the column, in row order
};

void PrintTo(const RankCase& c, std::ostream* out) { *out << c.name; }

class FindRankTest : public FindCommand, public testing::WithParamInterface<RankCase> {};

// Rows of the same exact clock tie on the error, even where their 32-bit values differ. The
// preference for a low VCO then puts 38.46 before 115.38; without a preference the list index
// decides, 5165 before 5166.
TEST_P(FindRankTest, RowsRunByTheClockTheBoardRunsAt) {
    const RankCase& c = GetParam();
    const auto run = RunCli(std::string(c.arguments) + " --format tsv");
    EXPECT_EQ(run.exitCode, 0);
    std::vector<std::string> values;
    for (const TRow& row : Rows(run)) values.push_back(row.at(c.column));
    EXPECT_EQ(values, c.values);
}

// 25 MHz x 5 / 13 is one clock, which the list holds as two 32-bit values a
// bit apart (the 115 MHz VCO's the nearer); 0.019 and 0.021 ppm are the exact
// errors of two catalogue rows whose 32-bit errors rank the other way.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindRankTest,
    testing::Values(
        RankCase{"OneClockTwoBitPatternsTheLowerVcoFirst",
                 "find --family karvon --osc 25 --target 9.615384 --prefer low-vco --count 2", "VCO",
                 {"38.46", "115.38"}},
        RankCase{"OneClockTwoBitPatternsInListOrder", "find --family karvon --osc 25 --target 9.615384 --count 2",
                 "index", {"5165", "5166"}},
        RankCase{"ToleranceRanksByTheExactError",
                 "find --family karvon --target 0.50011573 --catalogue --tolerance 1 --count 2", "exact_ppm",
                 {"0.019", "0.021"}}),
    [](const testing::TestParamInfo<RankCase>& info) { return std::string(info.param.name); });

TEST_F(FindCommand, TenRowsByDefaultWithTheErrorGrowing) {
    // No --count is given, so the number of rows is the command's default.
    const auto rows = Rows(RunCli("find --family karvon --osc 16 --target 40 --format tsv"));
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0].at("bus"), "40.00000");
    for (std::size_t i = 1; i < rows.size(); ++i) {
        // The column is signed and rows from both sides of the target mix, so only magnitudes can
        // be compared.
        const Extended before = Abs(ParseNumberText(rows[i - 1].at("ppm"), '.'));
        const Extended after = Abs(ParseNumberText(rows[i].at("ppm"), '.'));
        EXPECT_LE(before, after) << "row " << i;
        EXPECT_GT(after, Widen(0.0)) << "row " << i << ": only 40.00000 is exact";
    }
}

struct FindToleranceCase {
    const char* name;
    const char* arguments;
    int exitCode;
    std::size_t rows;
    // All of standard error, so a case that succeeds with a note has to list that note as well.
    std::vector<std::string> errorLines;
};

void PrintTo(const FindToleranceCase& c, std::ostream* out) { *out << c.name; }

class FindToleranceTest : public FindCommand, public testing::WithParamInterface<FindToleranceCase> {};

// A refusal is exit status 1 with a message naming the nearest entry, or saying that there is none
// at all.
TEST_P(FindToleranceTest, ShowsOnlyRowsWithinTheToleranceOrRefuses) {
    const FindToleranceCase& c = GetParam();
    const auto run = RunCli(std::string(c.arguments) + " --format tsv");
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(Rows(run).size(), c.rows);
    // Zero rows could also mean a header line alone; a refused search must print nothing whatever
    // on standard output.
    if (c.rows == 0) {
        EXPECT_TRUE(run.lines.empty());
    }
    EXPECT_EQ(run.errorLines, c.errorLines);
}

// At 16 MHz the entry nearest to 24.1 is 24.00000, at -4149.378 ppm. A tolerance of 1 refuses it
// and 5000 accepts it, but the next entry, 24.50000, is more than 16000 ppm away, so a count of 5
// still gives one row. Over the whole Dorna list 32 against 31.99 is 312.598 ppm, just outside
// 300.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindToleranceTest,
    testing::Values(
        FindToleranceCase{"NoEntryWithinIt", "find --family karvon --osc 16 --target 24.1 --tolerance 1", 1, 0,
                          {"error: no bus frequency within 1 ppm of 24.1 MHz; the nearest is 24.00000 MHz from "
                           "oscillator 16.0000 at -4149.378 ppm"}},
        FindToleranceCase{"NoEntryWithinItOverAWholeList", "find --family dorna --target 31.99 --tolerance 300", 1, 0,
                          {"error: no bus frequency within 300 ppm of 31.99 MHz; the nearest is 32.00000 MHz from "
                           "oscillator 1.0000 at 312.598 ppm"}},
        FindToleranceCase{"RowsOutsideAreDropped", "find --family karvon --osc 16 --target 24.1 --tolerance 5000 --count 5",
                          0, 1, {}},
        FindToleranceCase{"ZeroKeepsExactHits", "find --family karvon --target 24 --tolerance 0 --count 3", 0, 3,
                          {FindRangesNote}},
        FindToleranceCase{"OscillatorWithoutBusList", "find --family karvon --osc 1 --target 24", 1, 0,
                          {"error: the oscillators searched give no bus frequency at all"}}),
    [](const testing::TestParamInfo<FindToleranceCase>& info) { return std::string(info.param.name); });

struct FindNotesCase {
    const char* name;
    const char* arguments;
    // The complete standard error in order; an empty list demands that the run says nothing there.
    std::vector<std::string> notes;
};

void PrintTo(const FindNotesCase& c, std::ostream* out) { *out << c.name; }

class FindNotesTest : public FindCommand, public testing::WithParamInterface<FindNotesCase> {};

// The notes follow from the rows shown, not from the oscillators searched, and a note shared by
// several rows appears once.
TEST_P(FindNotesTest, NamesEachAdvisoryOfTheRowsShownOnce) {
    const FindNotesCase& c = GetParam();
    const auto run = RunCli(c.arguments);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errorLines, c.notes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindNotesTest,
    testing::Values(
        // Rows from 2 and 3 MHz both give the ranges message; 17 to 50 MHz give it too but show no row.
        FindNotesCase{"SweepWithTwoRowsOutsideTheRanges", "find --family karvon --target 24", {FindRangesNote}},
        FindNotesCase{"SweepWithoutAdvisories", "find --family dorna --catalogue --target 24.576 --count 3", {}},
        FindNotesCase{"InternalReferenceRow", "find --family dorna --target 24 --count 3", {InternalReferenceNote}},
        FindNotesCase{"OneOscillatorOutsideTheRanges", "find --family karvon --osc 20 --target 24", {FindRangesNote}},
        FindNotesCase{"OneOscillatorWithinTheRanges", "find --family karvon --osc 16 --target 24", {}}),
    [](const testing::TestParamInfo<FindNotesCase>& info) { return std::string(info.param.name); });

// "all", or a count beyond the entries, lists every entry of every oscillator once.
TEST_F(FindCommand, CountAllListsEveryEntry) {
    // Counted independently of find, from one buses run for each oscillator of the list, less the
    // header line of each run.
    std::size_t entries = 0;
    for (const std::string& osc : RunCli("oscillators --family dorna").lines)
        entries += RunCli("buses --family dorna --osc " + osc + " --format tsv").lines.size() - 1;
    const auto all = RunCli("find --family dorna --target 8 --count all --format tsv");
    EXPECT_EQ(all.exitCode, 0);
    // The one extra line is the header of the find output.
    EXPECT_EQ(all.lines.size(), entries + 1);
    // 2147483647 is the largest signed 32-bit value. A count far above the number of entries must
    // behave as "all" does and neither fail nor add anything.
    const auto largest = RunCli("find --family dorna --target 8 --count 2147483647 --format tsv");
    EXPECT_EQ(largest.lines, all.lines);

    // Rows run by the error of the clock itself, which the 32-bit ppm does not always follow.
    const auto rows = Rows(all);
    // Neighbours may be equal, as errors that differ only beyond the printed decimals show the
    // same text.
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_LE(Abs(ParseNumberText(rows[i - 1].at("exact_ppm"), '.')),
                  Abs(ParseNumberText(rows[i].at("exact_ppm"), '.')))
            << "row " << i;
}

// The file is written before the first run, into the directory the program runs in.
TEST_F(FindCommand, CatalogueSweepTakesMyoscCfgAfterTheStandardFrequencies) {
    testing_support::WriteMyosc(dir_.Path / UserOscFileName, {13.3777f});

    // 24.8443 (standard) and 13.3777 (user) give the same 32-bit 26.75540 MHz: the list order decides.
    const auto catalogue = Rows(RunCli("find --family karvon --catalogue --target 26.7554 --count 2 --format tsv"));
    // By arithmetic 13.3777 x 2 and 24.8443 x 14 / 13 are both exactly 26.7554, so the error
    // cannot separate the rows and only the place in the list can. The user's frequency comes
    // second although it is the smaller one.
    ASSERT_EQ(catalogue.size(), 2u);
    EXPECT_EQ(catalogue[0].at("osc"), "24.8443");
    EXPECT_EQ(catalogue[1].at("osc"), "13.3777");
    EXPECT_EQ(catalogue[0].at("bits"), catalogue[1].at("bits"));

    // Without --catalogue the search covers the whole-MHz list, where the user's file must have no
    // effect.
    for (const TRow& row : Rows(RunCli("find --family karvon --target 26.7554 --format tsv")))
        EXPECT_NE(row.at("osc"), "13.3777") << "the whole-MHz list took in myosc.cfg";
}

TEST_F(FindCommand, JsonCarriesTheValuesOfTheTsvRows) {
    // Ends in an open --format option, which each run below completes, so both formats answer the
    // same question.
    const std::string arguments = "find --family karvon --target 2.2 --catalogue --count 4 --format ";
    const auto tsv = Rows(RunCli(arguments + "tsv"));
    std::string jsonText;
    for (const std::string& line : RunCli(arguments + "json").lines) jsonText += line + '\n';
    const auto document = nlohmann::json::parse(jsonText);
    // What the rows are of, then the rows.
    EXPECT_EQ(document.at("family"), "Karvon");
    // Null because no --osc was given; the rows come from many oscillators and each names its own.
    EXPECT_EQ(document.at("oscillator"), nullptr);
    EXPECT_EQ(document.at("catalogue"), true);
    EXPECT_EQ(document.at("target"), 2.2);
    const auto& json = document.at("rows");
    ASSERT_EQ(json.size(), tsv.size());
    // Two empty results would agree with each other and the loop below would check nothing.
    ASSERT_FALSE(tsv.empty());
    for (std::size_t i = 0; i < tsv.size(); ++i) {
        // With equal sizes, finding every TSV column in the JSON row also shows that the JSON row
        // has no further keys.
        ASSERT_EQ(json[i].size(), tsv[i].size());
        for (const auto& [column, text] : tsv[i]) {
            // TSV headings and JSON keys are spelled differently, so a new column needs an entry
            // in JsonKeyOfColumn; at() throws for one that is not there.
            const auto& value = json[i].at(testing_support::JsonKeyOfColumn.at(column));
            EXPECT_TRUE(testing_support::SameValue(value, text)) << column << ": " << value << " " << text;
        }
    }
}

// The sweep keeps only the rows that can still make the list; an exhaustive
// ranking of every entry of every oscillator must agree with it.
struct SweepCase {
    const char* name;
    TMcuFamily family;
    bool catalogue;
    const char* target;  // read as the command reads it
    std::size_t count;
};

void PrintTo(const SweepCase& c, std::ostream* out) { *out << c.name; }

class NearestBusSearchTest : public testing::TestWithParam<SweepCase> {};

// Builds the expected answer the slow way: every entry of every oscillator gets its error, the
// whole list is sorted and cut to the count. The search must return the same rows in the same
// order, including how ties fall.
TEST_P(NearestBusSearchTest, AgreesWithAnExhaustiveRanking) {
    const SweepCase& c = GetParam();
    auto state = std::make_unique<TCalculatorState>();
    cli::SelectFamily(*state, c.family);
    // Set before the list is filled, since the list is made from this state. The flag is the
    // reverse of catalogue: 1 keeps to whole megahertz.
    state->IntegerOscOnly = c.catalogue ? 0 : 1;
    const std::vector<std::string> items = FillCrystalList(*state, TUserOscStore{}, '.');

    const Extended target = ParseNumberText(c.target, '.');
    using TKey = std::tuple<Extended, std::size_t, std::int32_t, float>;
    // Tuples compare from left to right: the size of the error, then the place of the oscillator,
    // then the index of the entry. Place and index together are unique, so the frequency at the
    // end never decides the order and is only carried along for the check below.
    std::vector<TKey> all;
    for (std::size_t position = 0; position < items.size(); ++position) {
        // Has to come before the inner loop, which reads BusCount and BusTable for the oscillator
        // chosen here.
        ChooseOscillator(*state, items[position]);
        const TDecimalRatio osc = ExactDecimal(items[position]).Value;
        for (std::int32_t k = 0; k < state->BusCount; ++k) {
            // Ranked by the clock the entry's dividers make of the item's decimal value.
            const Extended clock = BusClockOf(osc, BusClockRatio(c.family, state->BusTable[k]));
            // Relative error in ppm, kept in extended precision; a rounded value here could create
            // ties that the search does not see.
            const Extended error = (clock - target) / target * Widen(1.0e6);
            all.emplace_back(Abs(error), position, k, state->BusTable[k].BusFreq);
        }
    }
    std::sort(all.begin(), all.end());
    // The minimum keeps resize from growing the list with empty keys when there are fewer entries
    // than the count asks for.
    all.resize(std::min(all.size(), c.count));

    // The state arrives with the last item still chosen from the loop above, so the result must
    // not depend on which oscillator was selected before.
    const TNearBusSearch search = FindNearestBuses(*state, items, target, c.count);
    ASSERT_EQ(search.Rows.size(), all.size());
    // Choices and Fosc hold one element for each item searched, with or without a row in the
    // result, so a row's OscPosition can index them directly.
    ASSERT_EQ(search.Choices.size(), items.size());
    ASSERT_EQ(search.Fosc.size(), items.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        const TNearBus& row = search.Rows[i];
        EXPECT_EQ(row.OscPosition, std::get<1>(all[i])) << "row " << i;
        EXPECT_EQ(row.BusIndex, std::get<2>(all[i])) << "row " << i;
        EXPECT_EQ(row.Entry.BusFreq, std::get<3>(all[i])) << "row " << i;
        // The stored frequency is the item's text rounded to a 32-bit float, unlike the decimal
        // value used for the ranking.
        EXPECT_EQ(search.Fosc[row.OscPosition], StoreFloat(ParseNumberText(items[row.OscPosition], '.'))) << "row " << i;
    }
}

// The counts run from a single row, where one wrong choice shows at once, to 300, where many
// near-equal errors have to be put in order. The target 0.1 tests a search that can find entries
// on one side only.
INSTANTIATE_TEST_SUITE_P(
    Cases, NearestBusSearchTest,
    testing::Values(SweepCase{"KarvonWholeMegahertzExactTarget", mfKarvon, false, "24", 10},
                    SweepCase{"KarvonWholeMegahertzOddTarget", mfKarvon, false, "33.333", 25},
                    SweepCase{"DornaCatalogueOneRow", mfDorna, true, "14.7456", 1},
                    SweepCase{"DornaWholeMegahertzBelowTheBusRange", mfDorna, false, "0.1", 40},
                    SweepCase{"DornaWholeMegahertzManyRows", mfDorna, false, "7.77", 300}),
    [](const testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace karvon
