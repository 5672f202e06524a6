// Every command line the program refuses, in one table: what it exits with and
// the exact text of both outputs. Each run happens in an empty folder, which a
// refusal leaves empty: no output file, no myosc.cfg.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "run_cli.h"
#include "tests/catalogue/temp_directory.h"

namespace karvon {
namespace {

using testing_support::RunCli;
using testing_support::TCurrentDirectoryGuard;
using testing_support::TTempDirectory;

using TLines = std::vector<std::string>;

struct TRefusal {
    const char* name;
    const char* arguments;
    int exitCode;
    TLines out;  // standard output
    TLines err;  // standard error
};

void PrintTo(const TRefusal& c, std::ostream* out) { *out << c.name; }

class Refusal : public testing::TestWithParam<TRefusal> {
protected:
    TTempDirectory dir_;
    TCurrentDirectoryGuard inside_{dir_.Path};
};

TEST_P(Refusal, ExitCodeAndBothOutputsAreExactlyThese) {
    const TRefusal& c = GetParam();
    const auto run = RunCli(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.lines, c.out);
    EXPECT_EQ(run.errorLines, c.err);
    EXPECT_TRUE(std::filesystem::is_empty(dir_.Path));
}

// "error: " and the message.
TLines Error(const char* message) { return {std::string("error: ") + message}; }

constexpr int NoMatch = 1;  // the command line is right but nothing answers it
constexpr int Usage = 2;    // the command line is wrong
constexpr int Output = 3;   // the output cannot be written

const char* const OscNotListed = "MHz is in no oscillator list (1 MHz, or 2 to 50 MHz)";

std::string OscRefused(const char* typed) { return std::string("--osc: ") + typed + " " + OscNotListed; }

INSTANTIATE_TEST_SUITE_P(
    Table, Refusal,
    testing::Values(
        // Values no oscillator list of the window could hold, infinite as a float or not.
        TRefusal{"OscInfiniteAsExtendedToo", "buses --family karvon --osc 1e999", Usage, {},
                 Error(OscRefused("1e999").c_str())},
        TRefusal{"OscInfiniteAsAFloat", "table --family dorna --osc 1e39", Usage, {}, Error(OscRefused("1e39").c_str())},
        TRefusal{"OscNegativeInfiniteAsAFloat", "settings --family karvon --osc -1e39 --index 0", Usage, {},
                 Error(OscRefused("-1e39").c_str())},
        TRefusal{"OscFarAbove", "buses --family karvon --osc 1e9", Usage, {}, Error(OscRefused("1e9").c_str())},
        TRefusal{"OscNegative", "buses --family karvon --osc -1", Usage, {}, Error(OscRefused("-1").c_str())},
        TRefusal{"OscBetweenTheReferenceAndTheLists", "find --family dorna --osc 1.5 --target 8", Usage, {},
                 Error(OscRefused("1.5").c_str())},
        TRefusal{"OscJustAboveFiftyAsItsItemReads", "buses --family karvon --osc 50.0001", Usage, {},
                 Error(OscRefused("50.0001").c_str())},
        TRefusal{"OscNotANumber", "buses --family karvon --osc abc", Usage, {}, Error("--osc: 'abc' is not a number")},
        TRefusal{"OscTwoPoints", "buses --family karvon --osc 1.2.3", Usage, {},
                 Error("--osc: '1.2.3' is not a number")},
        // Targets outside the family's bus range, or no number.
        TRefusal{"TargetAboveKarvon", "find --family karvon --target 100", Usage, {},
                 Error("--target: 100 MHz is outside the Karvon bus range, 0.5 to 50 MHz")},
        TRefusal{"TargetAboveDorna", "find --family dorna --target 33", Usage, {},
                 Error("--target: 33 MHz is outside the Dorna bus range, 0.5 to 32 MHz")},
        TRefusal{"TargetTiny", "find --family karvon --target 1e-30", Usage, {},
                 Error("--target: 1e-30 MHz is outside the Karvon bus range, 0.5 to 50 MHz")},
        TRefusal{"TargetInfinite", "find --family karvon --target 1e999", Usage, {},
                 Error("--target: 1e999 MHz is outside the Karvon bus range, 0.5 to 50 MHz")},
        TRefusal{"TargetZero", "find --family karvon --target 0", Usage, {},
                 Error("--target: 0 MHz is outside the Karvon bus range, 0.5 to 50 MHz")},
        TRefusal{"TargetNegative", "find --family karvon --target -24", Usage, {},
                 Error("--target: -24 MHz is outside the Karvon bus range, 0.5 to 50 MHz")},
        TRefusal{"TargetNotANumber", "find --family karvon --target 24MHz", Usage, {},
                 Error("--target: '24MHz' is not a number")},
        TRefusal{"TargetUnreadable", "find --family karvon --target 2x4", Usage, {},
                 Error("--target: '2x4' is not a number")},
        // find's own options.
        TRefusal{"ToleranceNegative", "find --family karvon --target 24 --tolerance -1", Usage, {},
                 Error("--tolerance: -1 ppm is negative")},
        TRefusal{"ToleranceUnreadable", "find --family karvon --target 24 --tolerance 1,5", Usage, {},
                 Error("--tolerance: '1,5' is not a number")},
        TRefusal{"CountZero", "find --family karvon --target 24 --count 0", Usage, {},
                 Error("--count: '0' is not a number of rows: a whole number from 1, or all")},
        TRefusal{"CountNotWhole", "find --family karvon --target 24 --count 2.5", Usage, {},
                 Error("--count: '2.5' is not a number of rows: a whole number from 1, or all")},
        TRefusal{"CountBeyondAnInt", "find --family karvon --target 24 --count 99999999999999999999", Usage, {},
                 Error("--count: '99999999999999999999' is not a number of rows: a whole number from 1, or all")},
        // 2^64 + 1, which a 64-bit count would wrap round to 1.
        TRefusal{"CountBeyondSixtyFourBits", "find --family karvon --target 24 --count 18446744073709551617", Usage, {},
                 Error("--count: '18446744073709551617' is not a number of rows: a whole number from 1, or all")},
        TRefusal{"CountAWord", "find --family dorna --target 8 --count every", Usage, {},
                 Error("--count: 'every' is not a number of rows: a whole number from 1, or all")},
        // The steering options: a value outside the family's range names the range.
        TRefusal{"VcoMinBelowTheFamily", "find --family karvon --target 24 --vco-min 20", Usage, {},
                 Error("--vco-min: 20 MHz is outside the Karvon VCO range, 32 to 120 MHz")},
        TRefusal{"VcoMaxAboveTheFamily", "find --family dorna --target 24 --vco-max 70", Usage, {},
                 Error("--vco-max: 70 MHz is outside the Dorna VCO range, 32 to 64 MHz")},
        TRefusal{"VcoMinAboveVcoMax", "find --family karvon --target 24 --vco-min 100 --vco-max 80", Usage, {},
                 Error("--vco-min 100 MHz is above --vco-max 80 MHz")},
        TRefusal{"VcoUnreadable", "find --family karvon --target 24 --vco-max fast", Usage, {},
                 Error("--vco-max: 'fast' is not a number")},
        TRefusal{"RefdvAboveTheFamily", "find --family dorna --target 24 --refdv 16", Usage, {},
                 Error("--refdv: 16 is outside the Dorna REFDV range, 0 to 15")},
        TRefusal{"RefdvNegative", "find --family karvon --target 24 --refdv -1", Usage, {},
                 Error("--refdv: -1 is outside the Karvon REFDV range, 0 to 63")},
        TRefusal{"RefdvNotWhole", "find --family karvon --target 24 --refdv 1.5", Usage, {},
                 Error("--refdv: '1.5' is not a whole number")},
        TRefusal{"LockBelowTheShortest", "find --family karvon --target 24 --max-lock-us 156.39", Usage, {},
                 Error("--max-lock-us: 156.39 us is below the shortest Karvon lock time, 156.40 us (reference clock "
                       "40 MHz)")},
        // Dorna's 64 MHz VCO keeps REFCLK to 32 MHz, short of its 40 MHz limit.
        TRefusal{"LockBelowWhatDornaReaches", "find --family dorna --target 24 --max-lock-us 157.99", Usage, {},
                 Error("--max-lock-us: 157.99 us is below the shortest Dorna lock time, 158.00 us (reference clock "
                       "32 MHz)")},
        // settings: --bus or --index, one of them; a bus or a place not in the list is a miss like find's.
        TRefusal{"BusUnreadable", "settings --family karvon --osc 16 --bus 4O", Usage, {},
                 Error("--bus: '4O' is not a number")},
        TRefusal{"IndexNegative", "settings --family karvon --osc 16 --index -1", Usage, {},
                 Error("--index: -1 is not a position (from 0)")},
        TRefusal{"NeitherBusNorIndex", "settings --family karvon --osc 16", Usage, {},
                 Error("settings needs --bus or --index")},
        TRefusal{"BusAndIndexTogether", "settings --family karvon --osc 16 --bus 40 --index 3", Usage, {},
                 Error("settings: --bus and --index exclude each other")},
        TRefusal{"IndexPastTheEnd", "settings --family karvon --osc 16 --index 3748", NoMatch, {},
                 Error("--index: 3748 is past the bus list of this oscillator (3748 entries, from index 0)")},
        TRefusal{"IndexBeyondAnyList", "settings --family karvon --osc 16 --index 99999999999", NoMatch, {},
                 Error("--index: 99999999999 is past the bus list of this oscillator (3748 entries, from index 0)")},
        TRefusal{"BusBetweenTwoEntries", "settings --family karvon --osc 16 --bus 41.3", NoMatch, {},
                 Error("--bus: 41.3 MHz is not in the bus list of this oscillator; the nearest are 41.14286 (index "
                       "3704) and 41.33333 (index 3705)")},
        TRefusal{"BusAboveTheFamilyLimit", "settings --family dorna --osc 8 --bus 40", NoMatch, {},
                 Error("--bus: 40 MHz is not in the bus list of this oscillator; the nearest is 32.00000 (index 1087)")},
        TRefusal{"BusBelowTheList", "settings --family karvon --osc 16 --bus 0.1", NoMatch, {},
                 Error("--bus: 0.1 MHz is not in the bus list of this oscillator; the nearest is 0.50000 (index 0)")},
        TRefusal{"BusInfiniteAsAFloatQuotedAsTyped", "settings --family karvon --osc 16 --bus 1e999", NoMatch, {},
                 Error("--bus: 1e999 MHz is not in the bus list of this oscillator; the nearest is 50.00000 (index "
                       "3747)")},
        TRefusal{"BusNegativeInfiniteAsAFloat", "settings --family karvon --osc 16 --bus -1e39", NoMatch, {},
                 Error("--bus: -1e39 MHz is not in the bus list of this oscillator; the nearest is 0.50000 (index 0)")},
        // Unknown names come with the nearest valid one.
        TRefusal{"CommandSlip", "buss --family karvon --osc 16", Usage, {},
                 Error("unknown command 'buss'; did you mean buses?")},
        TRefusal{"CommandFarOff", "frobnicate", Usage, {}, Error("unknown command 'frobnicate'")},
        TRefusal{"OptionSlip", "find --family karvon --target 24 --tolerence 3", Usage, {},
                 Error("unknown option --tolerence of find; did you mean --tolerance?")},
        // Two letters swapped are two edits: still a slip.
        TRefusal{"OptionSlipTwoEditsAway", "find --family karvon --target 24 --fromat tsv", Usage, {},
                 Error("unknown option --fromat of find; did you mean --format?")},
        TRefusal{"OptionOfAnotherCommand", "buses --family karvon --osc 16 --index 3", Usage, {},
                 Error("unknown option --index of buses")},
        TRefusal{"OptionSlipWithValue", "settings --family karvon --osc 16 --indx=3", Usage, {},
                 Error("unknown option --indx of settings; did you mean --index?")},
        // What the parser refuses, in the program's words, naming the option.
        TRefusal{"NoCommand", "", Usage, {}, Error("a command is required: buses, oscillators, table, settings, find")},
        TRefusal{"OscMissing", "buses --family karvon", Usage, {}, Error("buses: --osc is required")},
        TRefusal{"FamilyMissing", "buses --osc 16", Usage, {}, Error("buses: --family is required")},
        TRefusal{"TargetMissing", "find --family karvon", Usage, {}, Error("find: --target is required")},
        TRefusal{"ValueMissing", "find --family karvon --target", Usage, {}, Error("find: --target needs a value (MHZ)")},
        TRefusal{"ValueMissingNamedAsHelpNamesIt", "find --family karvon --target 24 --refdv", Usage, {},
                 Error("find: --refdv needs a value (N)")},
        TRefusal{"ValueMissingNamesTheChoices", "find --family karvon --target 24 --format", Usage, {},
                 Error("find: --format needs a value (text|tsv|json|c)")},
        TRefusal{"FileMissing", "buses --family karvon --osc 16 -o", Usage, {}, Error("buses: -o needs a value (FILE)")},
        TRefusal{"OptionsThatExcludeEachOther", "find --family karvon --target 24 --osc 16 --catalogue", Usage, {},
                 Error("find: --osc and --catalogue exclude each other")},
        TRefusal{"OptionTwice", "find --family karvon --target 24 --osc 16 --osc 12", Usage, {},
                 Error("find: --osc is given more than once")},
        TRefusal{"IndexNotAWholeNumber", "settings --family karvon --osc 16 --index x", Usage, {},
                 Error("settings: --index: 'x' is not a whole number")},
        TRefusal{"ArgumentNotExpected", "find --family karvon --target 24 extra", Usage, {},
                 Error("find: unexpected argument 'extra'")},
        TRefusal{"FamilyUnknown", "find --family x --target 24", Usage, {},
                 Error("--family: 'x' is not one of karvon, dorna")},
        TRefusal{"FamilyOfASubFamily", "buses --family tolvi --osc 16", Usage, {},
                 Error("--family: 'tolvi' is not one of karvon, dorna")},
        TRefusal{"FormatUnknown", "find --family karvon --target 24 --format xml", Usage, {},
                 Error("--format: 'xml' is not one of text, tsv, json, c")},
        TRefusal{"FormatUnknownToBuses", "buses --family karvon --osc 16 --format xml", Usage, {},
                 Error("--format: 'xml' is not one of text, tsv, json")},
        TRefusal{"FormatUnknownToSettings", "settings --family karvon --osc 16 --bus 40 --format tsv", Usage, {},
                 Error("--format: 'tsv' is not one of text, c, json")},
        // A prefix must start a C identifier.
        TRefusal{"PrefixStartingWithADigit", "settings --family karvon --osc 16 --bus 40 --format c --prefix 1X_", Usage,
                 {}, Error("--prefix: a prefix must begin with a letter or _")},
        TRefusal{"PrefixWithAHyphen", "settings --family karvon --osc 16 --bus 40 --format c --prefix PLL-", Usage, {},
                 Error("--prefix: a prefix holds letters, digits and _ only")},
        TRefusal{"PrefixWithASemicolon", "settings --family karvon --osc 16 --bus 40 --format c --prefix 'A;B'", Usage,
                 {}, Error("--prefix: a prefix holds letters, digits and _ only")},
        TRefusal{"PreferenceUnknown", "find --family karvon --target 24 --prefer fast", Usage, {},
                 Error("--prefer: 'fast' is not one of list, low-vco, short-lock")},
        // The rule names an output; without one there is nothing to write.
        TRefusal{"DepfileWithoutAnOutputFile", "find --family karvon --osc 16 --target 24 --depfile pll.d", Usage, {},
                 Error("--depfile: names the -o file's inputs, and there is no -o FILE")},
        TRefusal{"OutputIntoAMissingFolder", "buses --family karvon --osc 16 -o missing/buses.txt", Output, {},
                 Error("cannot write missing/buses.txt: its folder missing does not exist")},
        // With --format json the error is a JSON object on standard error, with the same exit code.
        TRefusal{"JsonMiss", "settings --family karvon --osc 16 --index 3748 --format json", NoMatch, {},
                 {R"j({"error":"--index: 3748 is past the bus list of this oscillator (3748 entries, from index 0)","code":1})j"}},
        TRefusal{"JsonUsage", "find --family karvon --target 24 --count 0 --format=JSON", Usage, {},
                 {R"j({"error":"--count: '0' is not a number of rows: a whole number from 1, or all","code":2})j"}},
        TRefusal{"JsonRefusedByTheParser", "table --format json --family karvon", Usage, {},
                 {R"j({"error":"table: --osc is required","code":2})j"}},
        TRefusal{"JsonOutput", "table --family karvon --osc 16 --format json -o missing/table.json", Output, {},
                 {R"j({"error":"cannot write missing/table.json: its folder missing does not exist","code":3})j"}}),
    [](const testing::TestParamInfo<TRefusal>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace karvon
