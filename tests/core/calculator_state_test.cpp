/*
 * Checks that InstallProfile replaces the family profile of a TCalculatorState and nothing else:
 * oscillator, results and bus table stay until the next choice.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/calculator_state.h"
#include "core/oscillator_choice.h"

namespace karvon {
namespace {

TEST(CalculatorState, SwitchingFamiliesBackRestoresTheStartProfile) {
    auto state = std::make_unique<TCalculatorState>();
    InstallProfile(*state, DornaProfile);
    EXPECT_EQ(state->ActiveProfile.Family, mfDorna);
    EXPECT_EQ(state->ActiveProfile.RefDvMax, 15);
    EXPECT_EQ(state->ActiveProfile.OscMax, 16.0f);
    InstallProfile(*state, KarvonProfile);
    EXPECT_EQ(state->ActiveProfile, KarvonProfile);
}

TEST(CalculatorState, InstallProfileKeepsTheLastCalculation) {
    auto state = std::make_unique<TCalculatorState>();
    ChooseOscillator(*state, "16.0000");
    // Set by hand after the choice, so that the checks below compare against known values. The
    // entry is copied before the switch, since a reference would only compare the table with
    // itself.
    state->Fvco = 80.0f;
    state->Fref = 8.0f;
    state->FdivValue = 15;
    const TPllCandidate firstEntry = state->BusTable[0];
    InstallProfile(*state, DornaProfile);
    EXPECT_EQ(state->Fosc, 16.0f);
    EXPECT_EQ(state->Fvco, 80.0f);
    EXPECT_EQ(state->Fref, 8.0f);
    EXPECT_EQ(state->FdivValue, 15);
    EXPECT_EQ(state->BusTable[0], firstEntry);
    EXPECT_EQ(state->IntegerOscOnly, 1);
}

}  // namespace
}  // namespace karvon
