#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "pll_candidate.h"

namespace karvon {

// Slots Lo..Hi of a table, both included.
struct TSlotRange {
    std::int32_t Lo;
    std::int32_t Hi;
};

using TRangeSorter = void (*)(TPllCandidate* table, std::int32_t lo, std::int32_t hi);

// A second thread that sorts some disjoint ranges of a table while the caller
// sorts the others, so that a large table uses two cores. It sleeps between
// jobs and takes one job at a time.
class TSortHelper {
public:
    static constexpr int MaxRanges = 32;

    TSortHelper();
    ~TSortHelper();
    TSortHelper(const TSortHelper&) = delete;
    TSortHelper& operator=(const TSortHelper&) = delete;

    // Hands the ranges to the helper thread; false, with nothing started,
    // while another caller's job is still open. At most MaxRanges ranges.
    bool Start(TPllCandidate* table, const TSlotRange* ranges, int count, TRangeSorter sorter);
    // Waits until the started job is done.
    void Finish();

private:
    void Run();

    std::mutex Mutex;
    std::condition_variable Changed;
    bool Open = false;     // a job was started and not yet finished
    bool Pending = false;  // the helper has not taken it yet
    bool Done = false;
    bool Quit = false;
    TPllCandidate* Table = nullptr;
    std::array<TSlotRange, MaxRanges> Ranges{};
    int RangeCount = 0;
    TRangeSorter Sorter = nullptr;
    std::thread Thread;  // last: it starts once everything it uses is there
};

// The process's one helper, or null where no thread could be started.
TSortHelper* SharedSortHelper();

}  // namespace karvon
