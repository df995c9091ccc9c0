#include "engine/backend/sdl/FrameWorkers.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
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
    auto seen = [&] {
        const std::lock_guard<std::mutex> guard(lock);
        return threads.size();
    };
    workers.run(16, [&](std::size_t i) {
        {
            const std::lock_guard<std::mutex> guard(lock);
            threads.insert(std::this_thread::get_id());
        }
        // The first job waits for another thread to take one (a loaded machine may wake it late).
        for (int waited = 0; i == 0 && seen() < 2 && waited < 5000; ++waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    EXPECT_GT(threads.size(), 1u);
}

} // namespace
