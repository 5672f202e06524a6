// find's constraints on the settings, its preference among equal errors and
// its exact error figure, through the real command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "catalogue/crystal_list.h"
#include "catalogue/user_osc_store.h"
#include "cli/cli_support.h"
#include "session/nearest_bus_search.h"
#include "core/number_text.h"
#include "core/register_settings.h"
#include "run_cli.h"
#include "tests/catalogue/temp_directory.h"

namespace karvon {
namespace {

using testing_support::RunCli;
using testing_support::TCurrentDirectoryGuard;
using testing_support::TsvRows;
using testing_support::TTempDirectory;
using TRow = std::map<std::string, std::string>;

// Turns a table cell into a number so that bounds compare by value. As text, "156.40" would sort
// before "96.00".
double Number(const std::string& text) { return StoreDouble(ParseNumberText(text, '.')); }

// Every run happens in an empty directory, so that no stray myosc.cfg joins the catalogue.
class FindSteering : public testing::Test {
protected:
    // Must stay declared before inside_, which takes its path from it. Members are built in order
    // of declaration and destroyed in reverse, so the guard is gone before the directory object
    // is.
    TTempDirectory dir_;
    TCurrentDirectoryGuard inside_{dir_.Path};
};

// One command line with what its rows must show. A case can fix cells of the first row, a rule for
// the whole result, or both.
struct SteeringCase {
    const char* name;
    const char* arguments;
    // Compared as text, so a value needs the digits the table prints: "48.00", not "48". Columns
    // left out here are not checked.
    TRow first;                                  // cells the first row must hold
    // Must be set in each case, since calling an empty std::function throws. Cases with nothing to
    // ask of the later rows pass AnyRow.
    std::function<bool(const TRow&)> everyRow;   // what every row must meet
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside the struct. It
// makes a failure show the case's name in place of the struct's bytes.
void PrintTo(const SteeringCase& c, std::ostream* out) { *out << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring a second testing::Test
// base next to the one FindSteering already has.
class FindSteeringTest : public FindSteering, public testing::WithParamInterface<SteeringCase> {};

TEST_P(FindSteeringTest, RowsMeetTheConstraintsAndTheBestSettingLeads) {
    const SteeringCase& c = GetParam();
    // The format is added here, so the cases' own arguments must not choose one; TsvRows needs it
    // to give cells by column name.
    const auto run = RunCli(std::string(c.arguments) + " --format tsv");
    // A failed run stops here and shows its last error line. The check for empty comes first
    // because back() on an empty vector is undefined.
    ASSERT_EQ(run.exitCode, 0) << (run.errorLines.empty() ? "" : run.errorLines.back());
    const auto rows = TsvRows(run);
    // Without this stop, rows[0] would be read from an empty vector, and the rule for the rows
    // would hold for a result that has none.
    ASSERT_FALSE(rows.empty());
    for (const auto& [column, text] : c.first) EXPECT_EQ(rows[0].at(column), text) << column;
    // Looks at the whole result, not only the leader: with --vco-max 50 and --count 5, one row
    // further down at a VCO of 96 fails the case.
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_TRUE(c.everyRow(rows[i])) << "row " << i;
}

// Accepts whatever it is given. The preference cases use it because they check only which row
// comes first.
auto AnyRow = [](const TRow&) { return true; };

// At 16 MHz the bus list's 24 MHz entry is SYNR 2, REFDV 0, POSTDIV 1 (VCO 96);
// SYNR 2, REFDV 1, POSTDIV 0 (VCO 48) makes 24 MHz as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindSteeringTest,
    testing::Values(
        SteeringCase{"RefdvTakesAnotherSettingOfTheExactFrequency",
                     "find --family karvon --osc 16 --target 24 --refdv 1 --count 5",
                     {{"bus", "24.00000"}, {"synr", "2"}, {"refdv", "1"}, {"postdiv", "0"}, {"index", "3589"}},
                     [](const TRow& r) { return r.at("refdv") == "1"; }},
        SteeringCase{"VcoMaxTakesTheLowVcoSetting", "find --family karvon --osc 16 --target 24 --vco-max 50 --count 5",
                     {{"bus", "24.00000"}, {"VCO", "48.00"}, {"ppm", "0.000"}},
                     [](const TRow& r) { return Number(r.at("VCO")) <= 50; }},
        SteeringCase{"VcoMinKeepsTheListEntry", "find --family karvon --osc 16 --target 24 --vco-min 90 --count 5",
                     {{"bus", "24.00000"}, {"VCO", "96.00"}},
                     [](const TRow& r) { return Number(r.at("VCO")) >= 90; }},
        // Dorna makes 8 MHz of a VCO of 32, 48 or 64 MHz.
        SteeringCase{"VcoRangeInside", "find --family dorna --target 8 --vco-min 47 --vco-max 49 --count 20",
                     {{"bus", "8.00000"}, {"VCO", "48.00"}, {"postdiv", "2"}},
                     [](const TRow& r) { return Number(r.at("VCO")) >= 47 && Number(r.at("VCO")) <= 49; }},
        // A bound takes the settings whose VCO equals it, and equal bounds take one VCO.
        SteeringCase{"VcoMinAtTheListEntrysVco", "find --family karvon --osc 16 --target 24 --vco-min 96 --count 5",
                     {{"bus", "24.00000"}, {"VCO", "96.00"}},
                     [](const TRow& r) { return Number(r.at("VCO")) >= 96; }},
        SteeringCase{"VcoMinEqualsVcoMax", "find --family dorna --target 8 --vco-min 48 --vco-max 48 --count 20",
                     {{"bus", "8.00000"}, {"VCO", "48.00"}},
                     [](const TRow& r) { return r.at("VCO") == "48.00"; }},
        SteeringCase{"RefdvAtTheFamilysLargest", "find --family dorna --target 8 --refdv 15 --count 5",
                     {{"refdv", "15"}},
                     [](const TRow& r) { return r.at("refdv") == "15"; }},
        SteeringCase{"MaxLockOverAWholeList", "find --family karvon --target 24 --max-lock-us 170 --count 10",
                     {{"bus", "24.00000"}, {"osc", "16.0000"}},
                     [](const TRow& r) { return Number(r.at("LOCK")) <= 170; }},
        SteeringCase{"MaxLockAtTheShortestLockTime", "find --family karvon --target 20 --max-lock-us 156.4 --count 3",
                     {{"LOCK", "156.40"}, {"REFCLK", "40.00"}},
                     [](const TRow& r) { return r.at("LOCK") == "156.40"; }},
        SteeringCase{"MaxLockAtDornasShortestLockTime",
                     "find --family dorna --osc 32 --target 16 --max-lock-us 158 --count 2",
                     {{"LOCK", "158.00"}, {"REFCLK", "32.00"}},
                     [](const TRow& r) { return r.at("LOCK") == "158.00"; }},
        SteeringCase{"NoFdivWarningSkipsWarningsAndNoFdiv",
                     "find --family karvon --target 2.2 --catalogue --no-fdiv-warning --count 30",
                     {{"bus", "2.20000"}},
                     [](const TRow& r) { return r.at("warning").empty() && r.at("FDIV") != "N/A"; }},
        // Below 1 MHz there is no FDIV: 0.9 MHz is nearer, 1 MHz the nearest with one.
        SteeringCase{"NoFdivWarningSkipsBusesBelowOneMegahertz",
                     "find --family karvon --target 0.9 --no-fdiv-warning --count 5",
                     {{"bus", "1.00000"}},
                     [](const TRow& r) { return r.at("warning").empty() && r.at("FDIV") != "N/A"; }},
        SteeringCase{"PreferLowVcoWithinOneFrequency", "find --family karvon --osc 16 --target 24 --prefer low-vco --count 1",
                     {{"bus", "24.00000"}, {"VCO", "48.00"}, {"synr", "2"}, {"refdv", "1"}}, AnyRow},
        SteeringCase{"PreferTakesAnyCase", "find --family karvon --osc 16 --target 24 --prefer LOW-VCO --count 1",
                     {{"bus", "24.00000"}, {"VCO", "48.00"}, {"synr", "2"}, {"refdv", "1"}}, AnyRow},
        SteeringCase{"PreferShortLockAmongEqualErrors", "find --family karvon --target 24 --prefer short-lock --count 4",
                     {{"osc", "24.0000"}, {"LOCK", "160.67"}}, AnyRow},
        SteeringCase{"PreferListIsTodaysOrder", "find --family karvon --target 24 --prefer LIST --count 4",
                     {{"osc", "2.0000"}, {"synr", "11"}}, AnyRow}),
    [](const testing::TestParamInfo<SteeringCase>& info) { return std::string(info.param.name); });

// Among rows of equal error the preferred measure grows; the rows are those of the default order.
TEST_F(FindSteering, PreferenceOrdersRowsOfEqualError) {
    // A tolerance of 0 by the exact error leaves only rows that hit 24 MHz exactly, and --count
    // all cuts none of them. With the errors all equal, any difference in order between the two
    // runs comes from the preference.
    const auto byList = TsvRows(RunCli("find --family karvon --target 24 --count all --tolerance 0 --format tsv"));
    const auto byLock =
        TsvRows(RunCli("find --family karvon --target 24 --count all --tolerance 0 --prefer short-lock --format tsv"));
    ASSERT_EQ(byLock.size(), byList.size());
    // Guards against an empty proof: with no row or a single one, the loop below would compare
    // nothing and pass.
    ASSERT_GT(byLock.size(), 10u);
    // Starts at 1 because each row is compared with the one before it. Equal lock times may follow
    // each other, hence less-or-equal.
    for (std::size_t i = 1; i < byLock.size(); ++i)
        EXPECT_LE(Number(byLock[i - 1].at("LOCK")), Number(byLock[i].at("LOCK"))) << "row " << i;
    // Only the oscillator column is collected for comparing the two runs. The divider setting is
    // left out, as the preference may pick another setting of the same frequency for an
    // oscillator.
    std::vector<std::string> listOscillators, lockOscillators;
    for (const TRow& row : byList) listOscillators.push_back(row.at("osc"));
    for (const TRow& row : byLock) lockOscillators.push_back(row.at("osc"));
    // Has to come before the sorting below. It shows that the option changed the order at all; if
    // the option were ignored, the comparison of the sorted lists would still pass.
    EXPECT_NE(lockOscillators, listOscillators);
    std::sort(listOscillators.begin(), listOscillators.end());
    std::sort(lockOscillators.begin(), lockOscillators.end());
    // Sorting drops the order but keeps repeats, so equality here means the same oscillators, each
    // the same number of times.
    EXPECT_EQ(lockOscillators, listOscillators);
}

// One command line with its exit code, its first row and its complete error output. In the cases
// below, 0 goes with rows found, 1 with no row that meets the tolerance or the constraints, and 2
// with a number beyond the exact error's reach.
struct ExactCase {
    const char* name;
    const char* arguments;
    int exitCode;
    // Left empty, it means that the run must print no rows at all, not that the rows go unchecked.
    TRow first;
    // The full list in order, compared as a whole. Warnings count too, so a run that succeeds with
    // exit code 0 can still have a line here.
    std::vector<std::string> errorLines;
};

void PrintTo(const ExactCase& c, std::ostream* out) { *out << c.name; }

class FindExactErrorTest : public FindSteering, public testing::WithParamInterface<ExactCase> {};

TEST_P(FindExactErrorTest, ToleranceWeighsTheClockItself) {
    const ExactCase& c = GetParam();
    // The warning about a typed oscillator is expected in the error lines even though --quiet is
    // given.
    const auto run = RunCli(std::string(c.arguments) + " --format tsv --quiet");
    // EXPECT rather than ASSERT, so that a wrong exit code does not hide the error lines that
    // would explain it.
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.errorLines, c.errorLines);
    const auto rows = TsvRows(run);
    // Returns before the checks on the first row, which would otherwise index an empty result.
    if (c.first.empty()) {
        EXPECT_TRUE(rows.empty());
        return;
    }
    ASSERT_FALSE(rows.empty());
    for (const auto& [column, text] : c.first) EXPECT_EQ(rows[0].at(column), text) << column;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindExactErrorTest,
    testing::Values(
        // 2.2 x 11 is 24.2 exactly; the 32-bit 24.2 is 0.032 ppm above it.
        ExactCase{"ExactEntryIsExact", "find --family karvon --osc 2.2 --target 24.2 --tolerance 0", 0,
                  {{"bus", "24.20000"}, {"ppm", "0.032"}, {"exact_ppm", "0.000"}, {"synr", "10"}}, {}},
        // 21.0526 x 19 / 12: the 32-bit value says 8.589 ppm, the clock is 8.500 ppm above.
        ExactCase{"WithinByTheClockNotByTheFloat", "find --family karvon --osc 21.0526 --target 33.333 --tolerance 8.55", 0,
                  {{"bus", "33.33329"}, {"ppm", "8.589"}, {"exact_ppm", "8.500"}}, {}},
        // 21.333 x 25 / 16: the 32-bit value says -5.602 ppm, the clock is -5.625 ppm off.
        ExactCase{"OutsideByTheClockNotByTheFloat", "find --family karvon --osc 21.333 --target 33.333 --tolerance 5.61", 1,
                  {},
                  {"error: no bus frequency within 5.61 ppm of 33.333 MHz; the nearest is 33.33281 MHz from "
                   "oscillator 21.3330 at -5.625 ppm"}},
        // The oscillator as typed, all its digits: 16.00001 is listed as 16.0000.
        ExactCase{"TypedOscillatorDigitsCount", "find --family karvon --osc 16.00001 --target 24 --count 1", 0,
                  {{"osc", "16.0000"}, {"ppm", "0.000"}, {"exact_ppm", "0.625"}},
                  {"warning: --osc 16.00001 MHz selects the list item 16.0000 MHz: the bus list and the dividers are the item's, "
                   "exact_ppm and a fragment's clocks those of 16.00001 MHz"}},
        ExactCase{"TypedOscillatorOutsideTolerance", "find --family karvon --osc 16.00001 --target 24 --tolerance 0.6", 1,
                  {},
                  {"warning: --osc 16.00001 MHz selects the list item 16.0000 MHz: the bus list and the dividers are the item's, "
                   "exact_ppm and a fragment's clocks those of 16.00001 MHz",
                   "error: no bus frequency within 0.6 ppm of 24 MHz; the nearest is 24.00000 MHz from oscillator "
                   "16.0000 at 0.625 ppm"}},
        ExactCase{"ToleranceWithConstraints", "find --family karvon --osc 16 --target 24.1 --tolerance 1 --refdv 3", 1,
                  {},
                  {"error: no bus frequency within 1 ppm of 24.1 MHz; the nearest is 24.00000 MHz from oscillator "
                   "16.0000 at -4149.378 ppm"}},
        ExactCase{"ConstraintsNobodyMeets", "find --family karvon --osc 2.2 --target 24 --no-fdiv-warning", 1, {},
                  {"error: no divider setting of the oscillators searched meets --no-fdiv-warning"}},
        ExactCase{"LockNobodyMeets", "find --family karvon --osc 16 --target 24 --max-lock-us 160 --refdv 0", 1, {},
                  {"error: no divider setting of the oscillators searched meets --max-lock-us 160 --refdv 0"}},
        ExactCase{"TargetBeyondExactReach", "find --family karvon --target 24.20000000000000000001", 2, {},
                  {"error: --target: 24.20000000000000000001 is beyond the exact error's reach (at most 16 "
                   "significant digits, 1e-16 to 1e16)"}},
        ExactCase{"ToleranceBeyondExactReach", "find --family karvon --target 24 --tolerance 1e-17", 2, {},
                  {"error: --tolerance: 1e-17 is beyond the exact error's reach (at most 16 significant digits, "
                   "1e-16 to 1e16)"}},
        ExactCase{"OscillatorBeyondExactReach", "find --family karvon --osc 16.000000000000000001 --target 24", 2, {},
                  {"warning: --osc 16.000000000000000001 MHz selects the list item 16.0000 MHz: the bus list and the "
                   "dividers are the item's, exact_ppm and a fragment's clocks those of 16.000000000000000001 MHz",
                   "error: --osc: 16.000000000000000001 is beyond the exact error's reach (at most 16 significant "
                   "digits, 1e-16 to 1e16)"}}),
    [](const testing::TestParamInfo<ExactCase>& info) { return std::string(info.param.name); });

// The steered sweep against a plain one: every setting the search keeps,
// grouped by bus frequency, the admitted one with the smallest key (the first
// such in the table's order) per frequency, all of them ranked and cut.
struct SteeredSweepCase {
    const char* name;
    TMcuFamily family;
    const char* target;
    // May be larger than the number of rows there are; the whole ranking is then compared.
    std::size_t count;
    int refdv;            // -1: any
    // When false, the key is 0 for each setting, and equal errors fall to the oscillator's
    // position and the bus index.
    bool preferLowVco;
};

void PrintTo(const SteeredSweepCase& c, std::ostream* out) { *out << c.name; }

// Does not build on FindSteering, because it calls the search directly and passes an empty
// TUserOscStore instead of running the command line.
class SteeredSearchTest : public testing::TestWithParam<SteeredSweepCase> {};

// Builds the expected rows the slow way, in three steps: choose each oscillator whole and keep one
// setting per bus frequency, gather these over the whole list, then sort and cut. The search must
// return the same rows in the same order.
TEST_P(SteeredSearchTest, AgreesWithAPlainRankingOfEverySetting) {
    const SteeredSweepCase& c = GetParam();
    auto state = std::make_unique<TCalculatorState>();
    cli::SelectFamily(*state, c.family);
    state->IntegerOscOnly = 1;
    // The order of this list matters: an item's place in it is the OscPosition of its rows and
    // breaks ties between equal errors and keys.
    const std::vector<std::string> items = FillCrystalList(*state, TUserOscStore{}, '.');
    const Extended target = ParseNumberText(c.target, '.');

    // The same object steers both the ranking here and the search below. Either member may stay
    // unset, which is why the loop tests each one before calling it.
    TRowSteering steering;
    // REFDV 0 is a real constraint, so "any" is -1 and the test is for zero or more.
    if (c.refdv >= 0)
        steering.Admits = [&](std::size_t, float, const TPllCandidate& s) { return s.Refdv == c.refdv; };
    // A smaller key wins, so the VCO frequency itself serves as the key for preferring a low VCO.
    if (c.preferLowVco)
        steering.Key = [](float fosc, const TPllCandidate& s) { return double{VcoFrequencyOf(fosc, s)}; };

    using TKey = std::tuple<Extended, double, std::size_t, std::int32_t>;
    // Each entry is a sort key and its setting. The key compares error first, then preference key,
    // then oscillator position, then bus index. Position and index together differ between any two
    // entries, so there are no full ties and the unstable std::sort gives one definite order.
    std::vector<std::pair<TKey, TPllCandidate>> all;
    for (std::size_t position = 0; position < items.size(); ++position) {
        // Called for what it leaves in the state: Fosc, CandidateTable and BusTable are read below
        // as this item's, so nothing from them may be kept by reference into the next round.
        ChooseOscillator(*state, items[position]);
        const TDecimalRatio osc = ExactDecimal(items[position]).Value;
        // By bus frequency: the setting nearest by its clock, then by key.
        std::map<float, std::pair<std::pair<Extended, double>, TPllCandidate>> best;
        // The candidates are read from slot 1 up to and including CandidateCount; slot 0 is not
        // looked at.
        for (std::int32_t slot = 1; slot <= state->CandidateCount; ++slot) {
            const TPllCandidate& s = state->CandidateTable[slot];
            // Settings are refused before they are grouped, so a frequency whose nearest setting
            // is refused can still be represented by another one, and drops out only if none is
            // admitted.
            if (steering.Admits && !steering.Admits(position, state->Fosc, s)) continue;
            const double key = steering.Key ? steering.Key(state->Fosc, s) : 0.0;
            // The clock comes from the item's decimal value and the dividers, not from the 32-bit
            // BusFreq. Settings that share a BusFreq may therefore still differ slightly here,
            // which is why the error is part of the rank within a group.
            const Extended clock = BusClockOf(osc, BusClockRatio(c.family, s));
            // The distance in ppm without its sign, so a clock above the target and one equally
            // far below rank alike. A clock of 23.976 against a target of 24 gives 1000.
            const std::pair<Extended, double> rank{Abs((clock - target) / target * Widen(1.0e6)), key};
            const auto found = best.find(s.BusFreq);
            // Strictly less, so on a full tie the earlier slot stays; less-or-equal would hand the
            // frequency to the last one.
            if (found == best.end() || rank < found->second.first) best[s.BusFreq] = {rank, s};
        }
        for (const auto& [bus, chosen] : best) {
            // The bus index is the first entry of the bus list with this frequency. The scan has
            // no other end, so it relies on each candidate's BusFreq standing in BusTable with
            // exactly the same float value.
            std::int32_t index = 0;
            while (state->BusTable[index].BusFreq != bus) ++index;
            all.push_back({{chosen.first.first, chosen.first.second, position, index}, chosen.second});
        }
    }
    // Compares only the keys, so the settings themselves need no ordering.
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The cut comes after sorting the whole list, so it drops the worst rows. Taking the smaller
    // size keeps resize from padding the list with empty rows when more are asked for than exist.
    all.resize(std::min(all.size(), c.count));

    const TNearBusSearch search = FindNearestBuses(*state, items, target, c.count, steering);
    // Stops on a difference in length, since the loop indexes both lists by the same i.
    ASSERT_EQ(search.Rows.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Elements 2 and 3 of the key are the oscillator's position and the bus index; together
        // they say which frequency of which oscillator the row is.
        EXPECT_EQ(search.Rows[i].OscPosition, std::get<2>(all[i].first)) << "row " << i;
        EXPECT_EQ(search.Rows[i].BusIndex, std::get<3>(all[i].first)) << "row " << i;
        // Several settings can share one position and index, so only this comparison shows that
        // the search picked the right one among them.
        EXPECT_EQ(search.Rows[i].Entry, all[i].second) << "row " << i;
    }
}

// The cases cover a constraint alone, a preference alone, both together, and a count of a million
// for a ranking that is meant to go uncut.
INSTANTIATE_TEST_SUITE_P(
    Cases, SteeredSearchTest,
    testing::Values(SteeredSweepCase{"KarvonRefdvTwo", mfKarvon, "24", 40, 2, false},
                    SteeredSweepCase{"KarvonLowVco", mfKarvon, "33.333", 60, -1, true},
                    SteeredSweepCase{"DornaRefdvOneLowVco", mfDorna, "7.77", 300, 1, true},
                    SteeredSweepCase{"DornaEveryRowLowVco", mfDorna, "16", 1000000, -1, true}),
    [](const testing::TestParamInfo<SteeredSweepCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace karvon
