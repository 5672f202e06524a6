#pragma once

#include <memory>
#include <string>

#include "core/calculator_state.h"
#include "core/oscillator_choice.h"

namespace karvon::testing_support {

// A fresh calculator with a family installed and one oscillator item chosen.
inline std::unique_ptr<TCalculatorState> StateAfterChoice(TMcuFamily family, const std::string& item,
                                                          TOscillatorChoice* choice = nullptr) {
    auto state = std::make_unique<TCalculatorState>();
    InstallProfile(*state, ProfileOf(family));
    const TOscillatorChoice made = ChooseOscillator(*state, item);
    if (choice) *choice = made;
    return state;
}

}  // namespace karvon::testing_support
