#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/helper_thread.h"

namespace karvon {
namespace {

// Marks every index it is given, and counts how often each one is marked.
struct TMarking {
    std::vector<std::atomic<int>> Marks;
    std::int32_t FailAt = -1;  // this index throws instead

    explicit TMarking(std::size_t count) : Marks(count) {}

    void operator()(std::int32_t lo, std::int32_t hi) {
        for (std::int32_t k = lo; k <= hi; ++k) {
            if (k == FailAt) throw std::runtime_error("failed at " + std::to_string(k));
            ++Marks[static_cast<std::size_t>(k)];
        }
    }
};

// Where the process may use one core only, there is no helper to share with.
class HelperJob : public testing::Test {
protected:
    void SetUp() override {
        if (SharedHelperThread() == nullptr) GTEST_SKIP() << "one usable core: no helper thread";
    }
};

void ExpectEachMarkedOnce(const TMarking& marking) {
    for (std::size_t k = 0; k < marking.Marks.size(); ++k) ASSERT_EQ(marking.Marks[k], 1) << "index " << k;
}

TEST_F(HelperJob, WorksEveryHandedRangeOnceAlsoBeyondAFullQueue) {
    TMarking marking(1000);
    THelperJob job(marking, true);
    ASSERT_TRUE(job.Shared());
    for (std::int32_t lo = 0; lo < 1000; lo += 10) job.Hand({lo, lo + 9});  // 100 ranges, the queue holds 64
    job.Finish();
    ExpectEachMarkedOnce(marking);
}

TEST(HelperJobAlone, NotWorthSharingWorksEverythingOnTheCaller) {
    TMarking marking(50);
    THelperJob job(marking, false);
    EXPECT_FALSE(job.Shared());
    job.Hand({0, 24});
    job.Hand({25, 49});
    job.Finish();
    ExpectEachMarkedOnce(marking);
}

TEST_F(HelperJob, ASecondJobWhileOneIsOpenRunsOnItsCaller) {
    TMarking first(100);
    TMarking second(100);
    THelperJob open(first, true);
    ASSERT_TRUE(open.Shared());
    std::thread other([&second] {
        THelperJob job(second, true);
        EXPECT_FALSE(job.Shared());
        job.Hand({0, 99});
        job.Finish();
    });
    other.join();
    open.Hand({0, 99});
    open.Finish();
    ExpectEachMarkedOnce(first);
    ExpectEachMarkedOnce(second);
}

TEST_F(HelperJob, FinishPassesOnAFailureOfEitherThreadAfterAllOtherWork) {
    for (std::int32_t failAt : {5, 995}) {
        TMarking marking(1000);
        marking.FailAt = failAt;
        THelperJob job(marking, true);
        ASSERT_TRUE(job.Shared());
        for (std::int32_t lo = 0; lo < 1000; lo += 100) job.Hand({lo, lo + 99});
        EXPECT_THROW(job.Finish(), std::runtime_error) << "failing at " << failAt;
        // Every other range was still worked, and the helper is free again.
        for (std::int32_t k = 0; k < 1000; ++k) {
            if (k / 100 != failAt / 100) {
                ASSERT_EQ(marking.Marks[static_cast<std::size_t>(k)], 1) << "index " << k;
            }
        }
        THelperJob next(marking, true);
        EXPECT_TRUE(next.Shared());
    }
}

TEST_F(HelperJob, LeavingTheScopeEarlyWaitsForTheHelper) {
    TMarking marking(100000);
    {
        THelperJob job(marking, true);
        for (std::int32_t lo = 0; lo < 100000; lo += 1000) job.Hand({lo, lo + 999});
    }  // as when an exception leaves the caller: no Finish
    ExpectEachMarkedOnce(marking);
    THelperJob next(marking, true);
    EXPECT_TRUE(next.Shared());
}

// RunBoth: the caller takes the first task, the helper (when free and worth it)
// the second, at the same time; the first here waits until the second has begun.
TEST_F(HelperJob, RunBothRunsTheSecondTaskOnTheHelperAtTheSameTime) {
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> secondStarted = false;
    std::thread::id secondOn;
    bool sawSecondStart = false;
    RunBoth(
        [&] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!secondStarted && std::chrono::steady_clock::now() < end) std::this_thread::yield();
            sawSecondStart = secondStarted;
        },
        [&] {
            secondOn = std::this_thread::get_id();
            secondStarted = true;
        },
        true);
    EXPECT_TRUE(sawSecondStart);
    EXPECT_NE(secondOn, caller);
}

TEST(RunBothAlone, NotWorthSharingRunsBothOnTheCaller) {
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    RunBoth([&] { ranOn.push_back(std::this_thread::get_id()); }, [&] { ranOn.push_back(std::this_thread::get_id()); },
            false);
    EXPECT_EQ(ranOn, (std::vector<std::thread::id>{caller, caller}));
}

// Whichever task fails, RunBoth returns only once the other is done, and passes the failure on.
TEST(RunBothFailure, WaitsForTheOtherTaskAndRethrows) {
    for (const bool firstFails : {true, false}) {
        std::atomic<bool> otherDone = false;
        const auto fail = [] { throw std::runtime_error("task failed"); };
        const auto slow = [&otherDone] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            otherDone = true;
        };
        if (firstFails)
            EXPECT_THROW(RunBoth(fail, slow, true), std::runtime_error);
        else
            EXPECT_THROW(RunBoth(slow, fail, true), std::runtime_error);
        EXPECT_TRUE(otherDone) << (firstFails ? "first" : "second") << " task failed";
    }
}

}  // namespace
}  // namespace karvon
