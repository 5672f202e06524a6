/*
 * Builds the oscillator lists of both families, each from a calculator state of its own so that no
 * setting carries over to the next list.
 */
#include "reference/oscillator_lists.h"

#include <memory>

#include "catalogue/crystal_list.h"
#include "core/calculator_state.h"

namespace karvon::reference {

namespace {

// The state lives on the heap only for this call; the returned list owns its name and items.
TOscillatorList BuildList(TMcuFamily family, bool wholeMegahertz) {
    auto state = std::make_unique<TCalculatorState>();
    InstallProfile(*state, ProfileOf(family));
    state->IntegerOscOnly = wholeMegahertz ? 1 : 0;
    const TUserOscStore noUserOscillators;
    std::string name = std::string(FamilyName(family)) + (wholeMegahertz ? " whole-MHz" : " catalogue");
    return {std::move(name), family, wholeMegahertz, FillCrystalList(*state, noUserOscillators, '.')};
}

}  // namespace

std::vector<TOscillatorList> AllOscillatorLists() {
    return {BuildList(mfKarvon, true), BuildList(mfKarvon, false), BuildList(mfDorna, true),
            BuildList(mfDorna, false)};
}

}  // namespace karvon::reference
