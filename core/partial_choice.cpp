// Plain form: ChooseOscillatorValue in oscillator_choice.cpp, taken instead
// when the state's tables are filled by other forms than the fast ones.

#include "partial_choice.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include "bit_cast.h"
#include "bus_table.h"
#include "candidate_search.h"
#include "candidate_sort.h"
#include "oscillator_choice.h"

namespace karvon {

namespace {

// Ascending order of positive floats, NaN aside, is ascending order of their
// bits; three stable passes of 11 bits each sort 32-bit keys. A pass whose
// digit is the same in every key changes nothing and is left out.
void SortKeys(std::vector<std::uint32_t>& keys, std::vector<std::uint32_t>& scratch) {
    constexpr int DigitBits = 11;
    constexpr int Digits = 3;
    constexpr std::uint32_t Buckets = 1u << DigitBits;
    const std::size_t count = keys.size();
    if (count < 2) return;
    std::array<std::array<std::uint32_t, Buckets>, Digits> starts{};
    for (const std::uint32_t key : keys)
        for (int d = 0; d < Digits; ++d) ++starts[d][(key >> (d * DigitBits)) & (Buckets - 1)];
    scratch.resize(count);
    std::uint32_t* from = keys.data();
    std::uint32_t* to = scratch.data();
    for (int d = 0; d < Digits; ++d) {
        std::array<std::uint32_t, Buckets>& start = starts[d];
        if (start[(from[0] >> (d * DigitBits)) & (Buckets - 1)] == count) continue;
        std::uint32_t placed = 0;
        for (std::uint32_t& bucket : start) placed += std::exchange(bucket, placed);
        for (std::size_t k = 0; k < count; ++k) to[start[(from[k] >> (d * DigitBits)) & (Buckets - 1)]++] = from[k];
        std::swap(from, to);
    }
    if (from != keys.data()) std::copy(from, from + count, keys.data());
}

}  // namespace

void TPartialChoice::Choose(float fosc) {
    m_settled = false;
    // Ordering frequencies by their bits, and the zero slot staying first,
    // hold for positive bus frequencies only; otherwise, and when the tables
    // are filled by other forms than the fast ones, the whole choice.
    m_whole = m_state.FillTables != nullptr || !(m_state.ActiveProfile.BusMin > 0.0f);
    if (m_whole) {
        ChooseOscillatorValue(m_state, fosc);
        TakeWholeChoice();
        return;
    }
    m_state.Fosc = fosc;
    const std::int32_t earlierCandidates = m_state.CandidateCount;
    const std::int32_t earlierBuses = m_state.BusCount;
    m_state.BusCount = 0;
    SearchCandidatesOnly();
    ZeroSlotsLeftFrom(m_state, earlierCandidates, earlierBuses);
    m_frequencies.clear();
    m_runStarts.assign(1, 1);
    m_firstListed = 0;
    m_entries = 0;
    m_first = 0;
    m_last = -1;
}

void TPartialChoice::SearchCandidatesOnly() {
    m_state.CandidateCount = 0;
    SearchCandidates(m_state, UsesInternalReference(m_state.Fosc));
}

// The sorted range will hold the zero slot at slot 0 and then the candidates
// by frequency, so the run of a frequency starts at 1 + the number of
// candidates below it; sortedKeys are those from `below` candidates on.
void TPartialChoice::ListSortedKeys(std::int32_t below) {
    const std::size_t keys = m_keys.size();
    m_frequencies.resize(keys);
    m_runStarts.resize(keys + 1);
    std::size_t listed = 0;
    for (std::size_t k = 0; k < keys; ++k) {
        if (k > 0 && m_keys[k] == m_keys[k - 1]) continue;
        m_frequencies[listed] = BitCast<float>(m_keys[k]);
        m_runStarts[listed] = below + static_cast<std::int32_t>(k) + 1;
        ++listed;
    }
    m_frequencies.resize(listed);
    m_runStarts[listed] = below + static_cast<std::int32_t>(keys) + 1;
    m_runStarts.resize(listed + 1);
}

void TPartialChoice::ListAll() {
    if (m_whole) return;
    const TPllCandidate* table = m_state.CandidateTable.get();
    const auto slots = static_cast<std::size_t>(m_state.CandidateCount);
    m_keys.resize(slots);
    for (std::size_t k = 0; k < slots; ++k) m_keys[k] = BitCast<std::uint32_t>(table[k].BusFreq);
    SortKeys(m_keys, m_scratch);
    ListSortedKeys(0);
    m_firstListed = 0;
    m_entries = static_cast<std::int32_t>(m_frequencies.size());
}

// Each frequency goes into the set once: the first time, it counts as an
// entry, and as one below low where it is. The set has at least twice as many
// places as there are candidates, so a search for a place stays short.
void TPartialChoice::ListWithin(float low, float high) {
    if (m_whole) return;
    const TPllCandidate* table = m_state.CandidateTable.get();
    const auto slots = static_cast<std::size_t>(m_state.CandidateCount);
    int placeBits = 10;
    while ((std::size_t{1} << placeBits) < 2 * slots) ++placeBits;
    if (m_places.size() < (std::size_t{1} << placeBits)) m_places.assign(std::size_t{1} << placeBits, 0);
    while ((std::size_t{1} << placeBits) < m_places.size()) ++placeBits;
    const std::uint32_t mask = static_cast<std::uint32_t>(m_places.size() - 1);
    std::uint32_t* places = m_places.data();
    m_keys.clear();
    m_taken.clear();
    std::int32_t below = 0;
    std::int32_t entriesBelow = 0;
    for (std::size_t k = 0; k < slots; ++k) {
        const float frequency = table[k].BusFreq;
        const std::uint32_t key = BitCast<std::uint32_t>(frequency);
        const bool isBelow = frequency < low;
        below += isBelow ? 1 : 0;
        if (!isBelow && !(frequency > high)) m_keys.push_back(key);
        std::uint32_t place = (key * 0x9E3779B1u) >> (32 - placeBits);
        while (places[place] != 0 && places[place] != key) place = (place + 1) & mask;
        if (places[place] == 0) {
            places[place] = key;
            m_taken.push_back(place);
            entriesBelow += isBelow ? 1 : 0;
        }
    }
    m_entries = static_cast<std::int32_t>(m_taken.size());
    for (const std::uint32_t place : m_taken) places[place] = 0;
    std::sort(m_keys.begin(), m_keys.end());
    ListSortedKeys(below);
    m_firstListed = entriesBelow;
}

// The runs as the reduction reads them: an entry wherever a slot's frequency
// differs from the one before it, from slot 1 on.
void TPartialChoice::TakeWholeChoice() {
    const TPllCandidate* table = m_state.CandidateTable.get();
    m_frequencies.clear();
    m_runStarts.clear();
    for (std::int32_t slot = 1; slot <= m_state.CandidateCount; ++slot) {
        if (!(table[slot].BusFreq != table[slot - 1].BusFreq)) continue;
        m_frequencies.push_back(table[slot].BusFreq);
        m_runStarts.push_back(slot);
    }
    m_runStarts.push_back(m_state.CandidateCount + 1);
    m_firstListed = 0;
    m_entries = static_cast<std::int32_t>(m_frequencies.size());
    m_first = 0;
    m_last = static_cast<std::int32_t>(m_frequencies.size()) - 1;
}

void TPartialChoice::Settle(std::int32_t first, std::int32_t last) {
    if (m_whole) return;
    if (first < 0 || last >= static_cast<std::int32_t>(m_frequencies.size()))
        throw std::out_of_range("bus entries to settle beyond the bus list");
    m_first = first;
    m_last = last;
    if (first > last) return;
    // A second stretch starts again from the search's order, which the sort's placement depends on.
    if (m_settled) SearchCandidatesOnly();
    m_settled = true;
    TPllCandidate* table = m_state.CandidateTable.get();
#ifdef KARVON_PARTIAL_CHOICE_PLANTED_FAULT
    // Test builds only: settings of one frequency kept in search order instead
    // of where the quicksort leaves them, to show that the tests see it.
    std::stable_sort(table, table + m_state.CandidateCount + 1,
                     [](const TPllCandidate& a, const TPllCandidate& b) { return a.BusFreq < b.BusFreq; });
#else
    SortCandidatesWithin(table, 0, m_state.CandidateCount, m_frequencies[static_cast<std::size_t>(first)],
                         m_frequencies[static_cast<std::size_t>(last)]);
#endif
    for (std::int32_t k = first; k <= last; ++k)
        OrderRunBySynr(table + m_runStarts[static_cast<std::size_t>(k)],
                       m_runStarts[static_cast<std::size_t>(k) + 1] - m_runStarts[static_cast<std::size_t>(k)]);
}

std::span<const TPllCandidate> TPartialChoice::SettingsOf(std::int32_t position) const {
    if (position < m_first || position > m_last) throw std::out_of_range("a bus entry outside the stretch settled");
    const std::int32_t start = m_runStarts[static_cast<std::size_t>(position)];
    return {m_state.CandidateTable.get() + start,
            static_cast<std::size_t>(m_runStarts[static_cast<std::size_t>(position) + 1] - start)};
}

}  // namespace karvon
