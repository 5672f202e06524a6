#pragma once
// Plain form: ChooseOscillatorValue in oscillator_choice.cpp, the whole choice,
// whose bus list this gives in part.

#include <cstdint>
#include <span>
#include <vector>

#include "calculator_state.h"
#include "pll_candidate.h"

namespace karvon {

// One oscillator's bus list as the whole choice builds it, worked out only as
// far as a caller asks: every distinct bus frequency at once, which gives the
// index of any entry, but the entry of a frequency and the order of its other
// settings only within the stretch of entries last settled. A search for the
// few entries near a frequency so skips most of the sort and the tie-break.
//
// It works in the given state's CandidateTable: after Choose the state holds
// Fosc, the candidates (in search order, or partly sorted once settled) and an
// empty BusTable, both tables zero past what they hold.
class TPartialChoice {
public:
    explicit TPartialChoice(TCalculatorState& state) : m_state(state) {}

    // Searches the candidates of fosc under the profile in force. Then one of
    // the two listings below says which frequencies Frequencies() holds.
    void Choose(float fosc);

    // Lists every distinct bus frequency: the whole bus list.
    void ListAll();
    // Lists only the distinct bus frequencies within low..high, and counts the
    // others, which costs one pass over the candidates instead of a sort.
    void ListWithin(float low, float high);

    // The frequencies listed, ascending: bus list entries FirstListed() on.
    std::span<const float> Frequencies() const { return m_frequencies; }
    std::int32_t FirstListed() const { return m_firstListed; }
    // The length of the whole bus list.
    std::int32_t Entries() const { return m_entries; }

    // Puts the settings of listed frequencies first..last (positions in
    // Frequencies()) in the order the bus list takes them, exactly as the
    // whole choice leaves them. first > last settles none.
    void Settle(std::int32_t first, std::int32_t last);

    // The settings of the listed frequency at position, the entry itself
    // first, the others in the order the bus list would take them; only for a
    // position of the stretch settled last.
    std::span<const TPllCandidate> SettingsOf(std::int32_t position) const;

private:
    void SearchCandidatesOnly();
    void ListSortedKeys(std::int32_t below);
    void TakeWholeChoice();

    TCalculatorState& m_state;
    bool m_whole = false;    // the whole choice was made: everything is settled
    bool m_settled = false;  // the table is no longer in search order
    std::int32_t m_first = 0;
    std::int32_t m_last = -1;
    std::int32_t m_firstListed = 0;
    std::int32_t m_entries = 0;
    std::vector<float> m_frequencies;
    // By listed position: the first slot of its run in the sorted range; one more at the end.
    std::vector<std::int32_t> m_runStarts;
    std::vector<std::uint32_t> m_keys;     // frequencies as bits, then sorted
    std::vector<std::uint32_t> m_scratch;  // the radix sort's other half
    std::vector<std::uint32_t> m_places;   // an open-addressed set of frequencies as bits; 0 is free
    std::vector<std::uint32_t> m_taken;    // the places taken, to free them again
};

}  // namespace karvon
