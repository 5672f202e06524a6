/*
 * Runs batches of range sorts on one long-lived thread beside the caller. Start publishes a job
 * under the mutex, Run sorts with the mutex released, and Finish waits for Done. Each successful
 * Start needs a Finish before another is accepted.
 */
#include "sort_helper.h"

#include <algorithm>
#include <memory>
#include <system_error>

namespace karvon {

// Run may begin before the constructor returns, so the members it uses must be initialized ahead
// of Thread.
TSortHelper::TSortHelper() : Thread([this] { Run(); }) {}

TSortHelper::~TSortHelper() {
    {
        std::lock_guard lock(Mutex);
        Quit = true;
    }
    Changed.notify_all();
    Thread.join();
}

bool TSortHelper::Start(TPllCandidate* table, const TSlotRange* ranges, int count, TRangeSorter sorter) {
    {
        std::lock_guard lock(Mutex);
        if (Open || count > MaxRanges) return false;
        Open = true;
        Pending = true;
        Done = false;
        Table = table;
        std::copy_n(ranges, count, Ranges.begin());
        RangeCount = count;
        Sorter = sorter;
    }
    Changed.notify_all();
    return true;
}

void TSortHelper::Finish() {
    std::unique_lock lock(Mutex);
    Changed.wait(lock, [this] { return Done; });
    Open = false;
}

void TSortHelper::Run() {
    std::unique_lock lock(Mutex);
    for (;;) {
        Changed.wait(lock, [this] { return Pending || Quit; });
        if (Quit) return;
        Pending = false;
        // The job fields are read unlocked from here; Open makes Start refuse to overwrite them
        // meanwhile.
        lock.unlock();
        for (int k = 0; k < RangeCount; ++k) Sorter(Table, Ranges[static_cast<std::size_t>(k)].Lo, Ranges[static_cast<std::size_t>(k)].Hi);
        lock.lock();
        Done = true;
        Changed.notify_all();
    }
}

// The attempt is made once, so a null result stays null for later callers.
TSortHelper* SharedSortHelper() {
    static const std::unique_ptr<TSortHelper> helper = []() -> std::unique_ptr<TSortHelper> {
        try {
            return std::make_unique<TSortHelper>();
        } catch (const std::system_error&) {
            return nullptr;  // no thread to be had: every sort runs on its caller alone
        }
    }();
    return helper.get();
}

}  // namespace karvon
