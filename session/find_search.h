#pragma once
// What a search for the bus frequencies nearest to a target decides, for every
// caller: which oscillator items it sweeps, which targets it takes and which
// notes it shows. The sweep itself is FindNearestBuses.

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/user_osc_store.h"
#include "core/calculator_state.h"
#include "core/extended.h"
#include "nearest_bus_search.h"

namespace karvon {

// The oscillator items of the family in force, in list order: the whole-MHz
// list, or the catalogue with the user's frequencies. An item text listed twice
// (the catalogue has one) would only repeat the rows of its first listing, so
// it is swept once. Sets the state's whole-MHz filter accordingly.
std::vector<std::string> FindOscillatorItems(TCalculatorState& state, bool catalogue, const TUserOscStore& user);

// The target that the field called name gives: a number within the family's
// bus range, since no entry outside it could come near. TRefusal otherwise.
Extended FindTarget(std::string_view name, const std::string& text, const TFamilyProfile& profile);

// Each advisory message once, for the oscillators of the rows found only (a
// sweep chooses hundreds of oscillators and most of their messages concern no
// row), each followed by the family's range note where the oscillator has one.
std::vector<std::string_view> FindNotes(const TNearBusSearch& search, TMcuFamily family);

// The family's note for an oscillator outside its recommended range, where
// the calculation itself gives none; empty otherwise.
std::string_view FamilyRangeNote(TMcuFamily family, float fosc);

}  // namespace karvon
