#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "core/calculator_state.h"
#include "core/oscillator_choice.h"
#include "reference/plain_choice.h"

namespace karvon::testing_support {

// The two forms every choice test runs over: the fast one the program takes,
// and the plain one of reference/, which the results must not depend on.
struct TChoiceForm {
    const char* Name;
    void (*FillTables)(TCalculatorState& state, bool peiMode);
};
inline constexpr TChoiceForm ChoiceForms[] = {{"Fast", nullptr}, {"Plain", reference::FillTablesPlain}};
inline void PrintTo(const TChoiceForm& form, std::ostream* out) { *out << form.Name; }

// Test names: the form's, or the form's and the case's (a table of cases over both forms).
inline std::string FormName(const testing::TestParamInfo<TChoiceForm>& info) { return info.param.Name; }
template <typename Case>
std::string FormAndCaseName(const testing::TestParamInfo<std::tuple<TChoiceForm, Case>>& info) {
    return std::string(std::get<0>(info.param).Name) + "_" + std::get<1>(info.param).name;
}

// A fresh calculator of the given form with a family installed and one oscillator item chosen.
inline std::unique_ptr<TCalculatorState> StateAfterChoice(const TChoiceForm& form, TMcuFamily family,
                                                          const std::string& item,
                                                          TOscillatorChoice* choice = nullptr) {
    auto state = std::make_unique<TCalculatorState>();
    state->FillTables = form.FillTables;
    InstallProfile(*state, ProfileOf(family));
    const TOscillatorChoice made = ChooseOscillator(*state, item);
    if (choice) *choice = made;
    return state;
}

}  // namespace karvon::testing_support
