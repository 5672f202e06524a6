#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>

namespace karvon {

// Indices Lo..Hi, both included.
struct TIndexRange {
    std::int32_t Lo;
    std::int32_t Hi;
};

// A second thread that shares a job split into disjoint index ranges with
// its caller, so that a large table uses two cores. Ranges handed over go to a
// queue that the helper and, once it has handed all, the caller both work
// off, largest first. Between jobs the helper spins a little, then sleeps;
// one job at a time.
class THelperThread {
public:
    using TRangeWork = void (*)(void* context, std::int32_t lo, std::int32_t hi);
    static constexpr int MaxQueued = 64;

    THelperThread();
    ~THelperThread();
    THelperThread(const THelperThread&) = delete;
    THelperThread& operator=(const THelperThread&) = delete;

    // Opens a job; false while another caller's job is open.
    bool Open(TRangeWork work, void* context);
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
    // Read without the mutex while a thread spins before it sleeps: waking
    // from the condition variable takes longer than the gaps between the
    // jobs of one choice. Written with the mutex held, with the fields below.
    std::atomic<bool> WorkQueued = false;
    std::atomic<bool> HelperBusy = false;
    bool JobOpen = false;
    bool HelperWorking = false;
    bool Quit = false;
    std::exception_ptr HelperFailure;
    TRangeWork Work = nullptr;
    void* Context = nullptr;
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
    THelperJob(THelperThread::TRangeWork work, void* context, bool worthSharing);
    ~THelperJob();
    THelperJob(const THelperJob&) = delete;
    THelperJob& operator=(const THelperJob&) = delete;

    bool Shared() const { return Helper != nullptr; }
    // To the helper's queue, or worked here at once.
    void Hand(TIndexRange range);
    // Works off what is left, waits for the helper and rethrows a failure of either thread.
    void Finish();

private:
    THelperThread::TRangeWork Work;
    void* Context;
    THelperThread* Helper = nullptr;
};

}  // namespace karvon
