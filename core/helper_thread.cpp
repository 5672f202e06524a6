/*
 * Shares a job's index ranges between the calling thread and one long-lived helper thread. A
 * THelperJob opens the job, hands over ranges and finishes; ranges the helper cannot accept run on
 * the caller at once. Run and WorkAndClose both drain the same queue under Mutex, releasing it
 * while they work on a range. The job closes only when the queue is empty and the helper is idle,
 * because the work refers to a callable that the caller owns.
 */
#include "helper_thread.h"

#include <emmintrin.h>
#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <chrono>
#include <memory>
#include <system_error>
#include <utility>

namespace karvon {

namespace {

// How long a thread spins for the other before it sleeps.
constexpr std::chrono::microseconds SpinTime{200};

template <typename TDone>
void SpinUntil(TDone done) {
    const auto end = std::chrono::steady_clock::now() + SpinTime;
    for (;;) {
        // The clock is read once per 64 polls, so a spin can slightly overrun SpinTime.
        for (int k = 0; k < 64; ++k) {
            if (done()) return;
            _mm_pause();
        }
        if (std::chrono::steady_clock::now() >= end) return;
    }
}

// Cores this process may run on: fewer than the machine has where its
// affinity is limited, as in a container given one core.
unsigned UsableCores() {
#ifdef __linux__
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) return static_cast<unsigned>(CPU_COUNT(&cores));
#endif
    // This may return 0 when the count is unknown, which SharedHelperThread treats like a single
    // core.
    return std::thread::hardware_concurrency();
}

}  // namespace

THelperThread::THelperThread() : Thread([this] { Run(); }) {}

THelperThread::~THelperThread() {
    {
        // Setting Quit under Mutex keeps the helper from missing the notification between testing
        // its condition and going to sleep.
        std::lock_guard lock(Mutex);
        Quit = true;
    }
    Changed.notify_all();
    Thread.join();
}

bool THelperThread::Open(TRangeWork work) {
    std::lock_guard lock(Mutex);
    if (JobOpen) return false;
    JobOpen = true;
    Work = work;
    return true;
}

bool THelperThread::Hand(TIndexRange range) {
    {
        std::lock_guard lock(Mutex);
        if (QueuedCount == MaxQueued) return false;
        Queue[static_cast<std::size_t>(QueuedCount++)] = range;
        WorkQueued = true;
    }
    Changed.notify_all();
    return true;
}

bool THelperThread::TakeLargest(TIndexRange& range) {
    if (QueuedCount == 0) return false;
    const auto largest = std::max_element(Queue.begin(), Queue.begin() + QueuedCount, [](TIndexRange a, TIndexRange b) {
        return a.Hi - a.Lo < b.Hi - b.Lo;
    });
    // The last entry fills the gap, so queue order is not kept: from 0..9, 10..39, 40..44 the
    // middle one is taken and 40..44 moves to its place.
    range = *largest;
    *largest = Queue[static_cast<std::size_t>(--QueuedCount)];
    WorkQueued = QueuedCount > 0;
    return true;
}

std::exception_ptr THelperThread::WorkAndClose() noexcept {
    std::unique_lock lock(Mutex);
    std::exception_ptr failure;
    TIndexRange range;
    while (TakeLargest(range)) {
        lock.unlock();
        try {
            Work(range.Lo, range.Hi);
        } catch (...) {
            // A failure does not stop the loop; the remaining ranges still run, and later
            // exceptions from this thread are dropped.
            if (!failure) failure = std::current_exception();
        }
        lock.lock();
    }
    if (HelperWorking) {
        // The helper needs Mutex to report that it is done, so spinning with it held would only
        // run out the time.
        lock.unlock();
        SpinUntil([this] { return !HelperBusy.load(std::memory_order_relaxed); });
        lock.lock();
    }
    Changed.wait(lock, [this] { return !HelperWorking; });
    // The caller's own exception wins over the helper's, which is cleared so that it cannot
    // surface in the next job.
    if (!failure) failure = HelperFailure;
    HelperFailure = nullptr;
    JobOpen = false;
    return failure;
}

void THelperThread::Run() {
    std::unique_lock lock(Mutex);
    for (;;) {
        if (QueuedCount == 0 && !Quit) {
            lock.unlock();
            SpinUntil([this] { return WorkQueued.load(std::memory_order_relaxed); });
            lock.lock();
        }
        Changed.wait(lock, [this] { return QueuedCount > 0 || Quit; });
        if (Quit) return;
        TIndexRange range;
        TakeLargest(range);
        // Set under the same lock that removed the range, so a caller that finds the queue empty
        // still sees this range in progress.
        HelperWorking = true;
        HelperBusy = true;
        lock.unlock();
        std::exception_ptr failure;
        try {
            Work(range.Lo, range.Hi);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        if (failure && !HelperFailure) HelperFailure = failure;
        HelperWorking = false;
        HelperBusy = false;
        Changed.notify_all();
    }
}

THelperThread* SharedHelperThread() {
    // Initialised once, even with concurrent first calls; a null result is kept too, so thread
    // creation is not retried.
    static const std::unique_ptr<THelperThread> helper = []() -> std::unique_ptr<THelperThread> {
        if (UsableCores() < 2) return nullptr;  // one core: a helper would only take turns with its caller
        try {
            return std::make_unique<THelperThread>();
        } catch (const std::system_error&) {
            return nullptr;  // no thread to be had: every job runs on its caller alone
        }
    }();
    return helper.get();
}

THelperJob::THelperJob(TRangeWork work, bool worthSharing) : Work(work) {
    THelperThread* helper = worthSharing ? SharedHelperThread() : nullptr;
    if (helper != nullptr && helper->Open(work)) Helper = helper;
}

THelperJob::~THelperJob() {
    // The returned failure is dropped, since a destructor may run while another exception unwinds.
    if (Helper != nullptr) Helper->WorkAndClose();
}

void THelperJob::Hand(TIndexRange range) {
    if (Helper == nullptr || !Helper->Hand(range)) Work(range.Lo, range.Hi);
}

void THelperJob::Finish() {
    if (Helper == nullptr) return;
    // Helper is cleared before any rethrow, so the destructor does not close a second time, by
    // when another caller's job could be open.
    const std::exception_ptr failure = std::exchange(Helper, nullptr)->WorkAndClose();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace karvon
