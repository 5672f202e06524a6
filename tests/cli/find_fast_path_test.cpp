// find's sweep, which works each oscillator's bus list out only near the
// target, against the sweep that chooses every oscillator whole: the same rows
// (every field, in order), advisories, oscillator values and entry counts, for
// every item of the four oscillator lists, targets across each family's bus
// range and every steering option.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <deque>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_support.h"
#include "core/number_text.h"
#include "core/oscillator_choice.h"
#include "reference/oscillator_lists.h"
#include "session/exact_clock_error.h"
#include "session/find_steering.h"
#include "session/nearest_bus_search.h"
#include "session/value_texts.h"

namespace karvon {

namespace reference {
void PrintTo(const TOscillatorList& list, std::ostream* out) { *out << list.Name; }
}  // namespace reference

namespace {


// One steering of the rows: the options as typed, and a tolerance in ppm.
struct TSteeringCase {
    const char* name;
    TSteeringOptions options;
    const char* tolerance = nullptr;
};

TSteeringCase Steered(const char* name, void (*set)(TSteeringOptions&), const char* tolerance = nullptr) {
    TSteeringCase c{name, {}, tolerance};
    set(c.options);
    return c;
}

std::vector<TSteeringCase> SteeringCases() {
    return {
        Steered("none", [](TSteeringOptions&) {}),
        Steered("prefer low-vco", [](TSteeringOptions& o) { o.Prefer = "low-vco"; }),
        Steered("prefer short-lock", [](TSteeringOptions& o) { o.Prefer = "short-lock"; }),
        Steered("refdv 1", [](TSteeringOptions& o) { o.Refdv = "1"; }),
        Steered("vco-min 50", [](TSteeringOptions& o) { o.VcoMin = "50"; }),
        Steered("vco-max 40", [](TSteeringOptions& o) { o.VcoMax = "40"; }),
        Steered("max-lock-us 300", [](TSteeringOptions& o) { o.MaxLockUs = "300"; }),
        Steered("no-fdiv-warning, prefer short-lock",
                [](TSteeringOptions& o) {
                    o.NoFdivWarning = true;
                    o.Prefer = "short-lock";
                }),
        Steered("tolerance 40", [](TSteeringOptions&) {}, "40"),
    };
}

// The steering as find builds it; the tolerance admits what find's exact error admits.
TRowSteering SteeringOf(const TSteeringCase& c, TMcuFamily family, const std::vector<std::string>& items,
                        const std::string& targetText) {
    if (!c.tolerance) return SteeringOf(c.options, family);
    std::vector<TDecimalRatio> oscs;
    for (const std::string& item : items) oscs.push_back(ExactDecimal(item).Value);
    const TDecimalRatio target = ExactDecimal(targetText).Value;
    const TDecimalRatio tolerance = ExactDecimal(c.tolerance).Value;
    return SteeringOf(c.options, family, [=](std::size_t position, float, const TPllCandidate& setting) {
        return TExactPpm(oscs[position], BusClockRatio(family, setting), target).Within(tolerance);
    });
}

// Every field, numbers as bits.
void ExpectSameSearch(const TNearBusSearch& fast, const TNearBusSearch& plain, const std::string& where) {
    ASSERT_EQ(fast.Rows.size(), plain.Rows.size()) << where;
    for (std::size_t r = 0; r < plain.Rows.size(); ++r) {
        const TNearBus& a = fast.Rows[r];
        const TNearBus& b = plain.Rows[r];
        EXPECT_TRUE(a.TrueErrorPpm == b.TrueErrorPpm) << where << ", row " << r;
        EXPECT_TRUE(a.ErrorPpm == b.ErrorPpm) << where << ", row " << r;
        EXPECT_EQ(a.OscPosition, b.OscPosition) << where << ", row " << r;
        EXPECT_EQ(a.BusIndex, b.BusIndex) << where << ", row " << r;
        EXPECT_EQ(+a.Entry.Synr, +b.Entry.Synr) << where << ", row " << r;
        EXPECT_EQ(+a.Entry.Refdv, +b.Entry.Refdv) << where << ", row " << r;
        EXPECT_EQ(+a.Entry.Postdiv, +b.Entry.Postdiv) << where << ", row " << r;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a.Entry.BusFreq), std::bit_cast<std::uint32_t>(b.Entry.BusFreq))
            << where << ", row " << r;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(a.Key), std::bit_cast<std::uint64_t>(b.Key)) << where << ", row " << r;
    }
    ASSERT_EQ(fast.Choices.size(), plain.Choices.size()) << where;
    for (std::size_t p = 0; p < plain.Choices.size(); ++p) {
        EXPECT_TRUE(std::ranges::equal(fast.Choices[p].Messages(), plain.Choices[p].Messages())) << where << ", osc " << p;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(fast.Fosc[p]), std::bit_cast<std::uint32_t>(plain.Fosc[p])) << where;
    }
    EXPECT_EQ(fast.BusEntries, plain.BusEntries) << where;
}

// Targets over the whole bus range: its ends, whole and odd values, one below it.
std::vector<std::string> RangeTargets(const TFamilyProfile& profile) {
    return {MegahertzText(profile.BusMin), "0.7", "8", "24", "33.333", MegahertzText(profile.BusMax), "0.3"};
}

// Targets placed on one oscillator's own bus list: exact hits, between two
// entries, below its lowest and above its highest entry. Every item of the
// lists gives hundreds of entries.
std::vector<Extended> ListTargets(const TCalculatorState& chosen) {
    const std::int32_t last = chosen.BusCount - 1;
    const auto at = [&](std::int32_t k) { return Widen(chosen.BusTable[k].BusFreq); };
    const std::int32_t middle = last / 2;
    return {at(0), at(middle), at(last), (at(middle) + at(middle + 1)) / Widen(2.0),
            at(0) * Widen(0.999), at(last) * Widen(1.001)};
}

class FindFastPath : public testing::TestWithParam<reference::TOscillatorList> {};

// An oscillator typed with one digit more than the item, 4e-5 MHz above it: 0.8
// to 40 ppm, which the fast sweep's window must take in.
TDecimalRatio TypedBeyondItem(const std::string& item) {
    return ExactDecimal(item + (item.find('.') == std::string::npos ? ".00004" : "4")).Value;
}

// Each item alone, as find --osc sweeps it: the whole choice is made once and
// offered to the plain sweep of every case. Without steering every target,
// with each steering an exact hit and a target between two entries (a steered
// sweep of one oscillator weighs every setting, the plain one as well); the
// item typed with a digit more at those two targets.
TEST_P(FindFastPath, EachItemGivesTheRowsOfItsWholeChoice) {
    const reference::TOscillatorList& list = GetParam();
    auto plainState = std::make_unique<TCalculatorState>();
    auto fastState = std::make_unique<TCalculatorState>();
    cli::SelectFamily(*plainState, list.Family);
    cli::SelectFamily(*fastState, list.Family);
    std::vector<TSteeringCase> steerings = SteeringCases();
    std::erase_if(steerings, [](const TSteeringCase& c) { return c.tolerance != nullptr; });  // needs a target text
    const auto check = [&](const std::string& item, TDecimalRatio osc, const TOscillatorChoice& choice,
                           Extended target, const TSteeringCase& steeringCase, std::size_t count) {
        const std::vector<std::string> items{item};
        const std::vector<TDecimalRatio> oscs{osc};
        const TRowSteering steering = SteeringOf(steeringCase, list.Family, items, "");
        TNearBusSweep plain(list.Family, target, count, steering);
        plain.OfferChosen(*plainState, choice, osc);
        ExpectSameSearch(FindNearestBuses(*fastState, items, target, count, steering, oscs), plain.Finish(),
                         item + " as " + PlainDecimalText(osc) + " at " + FormatFixed(StoreDouble(target), 9, "0.000000000", '.') + " MHz, " +
                             steeringCase.name + ", count " + std::to_string(count));
    };
    for (const std::string& item : list.Items) {
        const TOscillatorChoice choice = ChooseOscillator(*plainState, item);
        ASSERT_GE(plainState->BusCount, 2) << item;
        const std::vector<Extended> listTargets = ListTargets(*plainState);
        std::vector<Extended> targets = listTargets;
        for (const std::string& text : RangeTargets(plainState->ActiveProfile))
            targets.push_back(ParseNumberText(text, '.'));
        const TDecimalRatio own = ExactDecimal(item).Value;
        const TDecimalRatio typed = TypedBeyondItem(item);
        for (const Extended target : targets)
            for (const std::size_t count : {std::size_t{1}, std::size_t{12}})
                check(item, own, choice, target, steerings[0], count);
        for (std::size_t s = 1; s < steerings.size(); ++s)
            for (const Extended target : {listTargets[1], listTargets[3]}) check(item, own, choice, target, steerings[s], 12);
        // 0.7 ppm nearer to the upper of two entries by their 32-bit values
        // (0.35 ppm further apart than their roundings), and nearer to the lower by their clocks.
        const Extended offMiddle = listTargets[3] * Widen(1.0000007);
        for (const Extended target : {listTargets[1], offMiddle}) {
            for (const std::size_t count : {std::size_t{1}, std::size_t{12}})
                check(item, typed, choice, target, steerings[0], count);
            check(item, typed, choice, target, steerings[1], 12);
        }
        if (HasFailure()) return;
    }
}

// The whole list, as find sweeps it: each item's whole choice made once and
// offered to the plain sweep of every case. Without steering every target at
// 10 and 1000 rows; with each steering two targets at 10 rows and one at 1000.
TEST_P(FindFastPath, TheWholeListGivesTheRowsOfWholeChoices) {
    const reference::TOscillatorList& list = GetParam();
    auto state = std::make_unique<TCalculatorState>();
    cli::SelectFamily(*state, list.Family);
    struct TCase {
        std::string name;
        Extended target;
        std::size_t count;
        TRowSteering steering;
    };
    std::vector<TCase> cases;
    const auto add = [&](const std::string& text, const TSteeringCase& steeringCase, std::size_t count) {
        cases.push_back({text + " MHz, " + steeringCase.name + ", count " + std::to_string(count),
                         ParseNumberText(text, '.'), count, SteeringOf(steeringCase, list.Family, list.Items, text)});
    };
    const std::vector<TSteeringCase> steerings = SteeringCases();
    for (const std::string& text : RangeTargets(state->ActiveProfile))
        for (const std::size_t count : {std::size_t{10}, std::size_t{1000}}) add(text, steerings[0], count);
    for (std::size_t s = 1; s < steerings.size(); ++s) {
        add("24", steerings[s], 10);
        add("33.333", steerings[s], 10);
        add("24", steerings[s], 1000);
    }
    std::deque<TNearBusSweep> plain;
    for (const TCase& c : cases) plain.emplace_back(list.Family, c.target, c.count, c.steering);
    for (const std::string& item : list.Items) {
        const TOscillatorChoice choice = ChooseOscillator(*state, item);
        for (TNearBusSweep& sweep : plain) sweep.OfferChosen(*state, choice, ExactDecimal(item).Value);
    }
    for (std::size_t c = 0; c < cases.size(); ++c)
        ExpectSameSearch(FindNearestBuses(*state, list.Items, cases[c].target, cases[c].count, cases[c].steering),
                         plain[c].Finish(), list.Name + ", " + cases[c].name);
}

INSTANTIATE_TEST_SUITE_P(Lists, FindFastPath, testing::ValuesIn(reference::AllOscillatorLists()),
                         [](const testing::TestParamInfo<reference::TOscillatorList>& info) {
                             std::string name;
                             for (const char c : info.param.Name)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

}  // namespace
}  // namespace karvon
