#pragma once

#include <array>
#include <atomic>
#include <concepts>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

namespace karvon {

// Indices Lo..Hi, both included.
struct TIndexRange {
    std::int32_t Lo;
    std::int32_t Hi;
};

// A non-owning reference to work on an index range: any callable taking
// (lo, hi). It refers to a named callable, which must outlive the job.
class TRangeWork {
public:
    template <typename TWork>
        requires std::invocable<TWork&, std::int32_t, std::int32_t> &&
                 (!std::same_as<std::remove_cv_t<TWork>, TRangeWork>)
    TRangeWork(TWork& work)  // NOLINT: implicit, as a function reference
        : Object(const_cast<void*>(static_cast<const void*>(std::addressof(work)))),
          Call([](void* object, std::int32_t lo, std::int32_t hi) { (*static_cast<TWork*>(object))(lo, hi); }) {}
    template <typename TWork>
        requires(!std::is_lvalue_reference_v<TWork> && !std::same_as<std::remove_cvref_t<TWork>, TRangeWork>)
    TRangeWork(TWork&&) = delete;  // a temporary would be gone before the helper works on it
    TRangeWork() = default;        // refers to nothing; never called

    void operator()(std::int32_t lo, std::int32_t hi) const { Call(Object, lo, hi); }

private:
    void* Object = nullptr;
    void (*Call)(void* object, std::int32_t lo, std::int32_t hi) = nullptr;
};

// A second thread that shares a job split into disjoint index ranges with
// its caller, so that a large table uses two cores. Ranges handed over go to a
// queue that the helper and, once it has handed all, the caller both work
// off, largest first; one job at a time.
//
// States, all changed with Mutex held:
//  - idle: no job open (JobOpen false), queue empty, helper not working;
//  - open: JobOpen, Work set; the caller hands ranges (QueuedCount grows);
//    the helper takes the largest (HelperWorking while it runs one);
//  - closing: WorkAndClose works off the queue on the caller, then waits
//    until HelperWorking is false, and returns to idle.
// Invariants: WorkQueued == (QueuedCount > 0) and HelperBusy == HelperWorking
// whenever Mutex is free; the atomics are written only with Mutex held, next
// to the fields they mirror, and read without it only to decide when to stop
// spinning, after which the fields are read again under Mutex.
// Why spin: waking from the condition variable takes longer than the gaps
// between the jobs of one choice (sort, then runs, then texts), so each side
// spins for a short time on the atomic before it sleeps on Changed.
class THelperThread {
public:
    static constexpr int MaxQueued = 64;

    THelperThread();
    ~THelperThread();
    THelperThread(const THelperThread&) = delete;
    THelperThread& operator=(const THelperThread&) = delete;

    // Opens a job; false while another caller's job is open.
    bool Open(TRangeWork work);
    // Queues a range of the open job; false when the queue is full, and the
    // caller works that range itself.
    bool Hand(TIndexRange range);
    // Works the queued ranges on the calling thread too, waits until the
    // helper has finished its last one, and closes the job. Returns the first
    // exception that left the work on either thread.
    std::exception_ptr WorkAndClose() noexcept;

private:
    void Run();
    bool TakeLargest(TIndexRange& range);  // with Mutex held

    std::mutex Mutex;
    std::condition_variable Changed;
    std::atomic<bool> WorkQueued = false;
    std::atomic<bool> HelperBusy = false;
    bool JobOpen = false;
    bool HelperWorking = false;
    bool Quit = false;
    std::exception_ptr HelperFailure;
    TRangeWork Work;
    std::array<TIndexRange, MaxQueued> Queue{};
    int QueuedCount = 0;
    std::thread Thread;  // last: it starts once everything it uses is there
};

// The process's one helper, or null on a single core or where no thread could be started.
THelperThread* SharedHelperThread();

// One job on the shared helper, when it is worth sharing and the helper is
// free; otherwise every range is worked on the calling thread. The job is
// closed, waiting for the helper, when this goes out of scope, so the helper
// never works on after an exception has left the caller.
class THelperJob {
public:
    THelperJob(TRangeWork work, bool worthSharing);
    ~THelperJob();
    THelperJob(const THelperJob&) = delete;
    THelperJob& operator=(const THelperJob&) = delete;

    bool Shared() const { return Helper != nullptr; }
    // To the helper's queue, or worked here at once.
    void Hand(TIndexRange range);
    // Works off what is left, waits for the helper and rethrows a failure of either thread.
    void Finish();

private:
    TRangeWork Work;
    THelperThread* Helper = nullptr;
};

// Runs first() on the caller and second() on the helper when worth sharing
// and the helper is free, else both on the caller; returns once both are
// done and rethrows a failure of either. The two must touch disjoint data.
template <typename TFirst, typename TSecond>
void RunBoth(TFirst&& first, TSecond&& second, bool worthSharing) {
    const auto both = [&first, &second](std::int32_t lo, std::int32_t) {
        if (lo == 0)
            first();
        else
            second();
    };
    THelperJob job(both, worthSharing);
    job.Hand({1, 1});
    both(0, 0);
    job.Finish();
}

}  // namespace karvon
