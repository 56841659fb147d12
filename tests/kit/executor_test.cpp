// The executor: every index exactly once, failures carried to the caller after the join, and
// the thread count from the setting, the environment and the cores.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

#include "kit/executor.h"
#include "support/scratch_dir.h"

namespace orv::kit {
namespace {

struct ThreadCountGuard {
    ~ThreadCountGuard() {
        SetThreadCount(0);
        test::SetEnvironment("ORV_THREADS", nullptr);
    }
};

TEST(Executor, CoversEveryIndexOnceForAnyCountAndBlock) {
    ThreadCountGuard guard;
    for (int threads : {1, 2, 7}) {
        SetThreadCount(threads);
        for (auto [count, block] : {std::pair{0, 1}, {1, 1}, {5, 1}, {100, 8}, {101, 1000}, {997, 3}}) {
            std::vector<std::atomic<int>> seen(static_cast<std::size_t>(count));
            ParallelFor(count, block, [&](int begin, int end) {
                EXPECT_LE(begin, end);
                for (int i = begin; i < end; ++i) seen[static_cast<std::size_t>(i)].fetch_add(1);
            });
            for (const auto& s : seen) ASSERT_EQ(s.load(), 1) << threads << " threads, " << count;
        }
    }
}

TEST(Executor, RethrowsAFailureOfAnyBlockAfterJoining) {
    ThreadCountGuard guard;
    SetThreadCount(4);
    // The calling thread's block fails at once while the others are still at work; blocks not yet
    // begun when a failure is known may be skipped.
    std::atomic<int> started{0}, finished{0};
    EXPECT_THROW(ParallelFor(400, 1,
                             [&](int begin, int) {
                                 started.fetch_add(1);
                                 if (begin == 0) throw std::bad_alloc();
                                 std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                 finished.fetch_add(1);
                             }),
                 std::bad_alloc);
    // Every block that began had ended before the failure came back.
    EXPECT_EQ(finished.load(), started.load() - 1);
}

TEST(Executor, TakesItsCountFromTheSettingThenTheEnvironmentThenTheCores) {
    ThreadCountGuard guard;
    SetThreadCount(0);
    const int cores = ThreadCount();
    EXPECT_GE(cores, 1);
    test::SetEnvironment("ORV_THREADS", "3");
    EXPECT_EQ(ThreadCount(), 3);
    for (const char* bad : {"0", "-2", "x", "4x", ""}) {
        test::SetEnvironment("ORV_THREADS", bad);
        EXPECT_EQ(ThreadCount(), cores) << '"' << bad << '"';
    }
    test::SetEnvironment("ORV_THREADS", "100000");
    EXPECT_EQ(ThreadCount(), kMaxThreads);
    SetThreadCount(5);
    EXPECT_EQ(ThreadCount(), 5);
    SetThreadCount(1000);
    EXPECT_EQ(ThreadCount(), kMaxThreads);
}

}  // namespace
}  // namespace orv::kit
