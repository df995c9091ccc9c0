#include "engine/backend/sdl/FrameWorkers.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

namespace {

using stage::backend::sdl::FrameWorkers;

TEST(FrameWorkers, RunsEveryJobOnceAndReturnsWhenAllAreDone) {
    FrameWorkers workers;
    for (std::size_t count : {0u, 1u, 2u, 7u, 40u}) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int>> runs(count);
        std::atomic<int> finished{0};
        workers.run(count, [&](std::size_t i) {
            // Slow enough that the helpers take some of the jobs.
            std::this_thread::sleep_for(std::chrono::milliseconds(i % 3));
            ++runs[i];
            ++finished;
        });
        EXPECT_EQ(finished.load(), static_cast<int>(count));
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_EQ(runs[i].load(), 1) << i;
        }
    }
}

TEST(FrameWorkers, ShareTheJobsOutAmongThreads) {
    if (std::thread::hardware_concurrency() < 2) {
        GTEST_SKIP() << "one core";
    }
    FrameWorkers workers;
    std::mutex lock;
    std::set<std::thread::id> threads;
    workers.run(16, [&](std::size_t) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const std::lock_guard<std::mutex> guard(lock);
        threads.insert(std::this_thread::get_id());
    });
    EXPECT_GT(threads.size(), 1u);
}

} // namespace
