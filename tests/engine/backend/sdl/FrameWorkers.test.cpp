/*
 * Runs batches of numbered jobs through FrameWorkers and checks who ran them and when. run() hands
 * the indices 0 to count - 1 to the job function on several threads and returns once all have
 * finished; an optional second function is the calling thread's own work, done before that thread
 * takes jobs. Jobs record what they see in atomics or under a mutex, and the totals are read after
 * run() returns.
 */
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
    // One pool serves all the counts in turn, so this also covers reuse after an empty batch.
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
            // The guard's block ends before seen() is called below, because seen() locks the same
            // mutex and std::mutex cannot be locked twice by one thread.
            const std::lock_guard<std::mutex> guard(lock);
            threads.insert(std::this_thread::get_id());
        }
        // The first job waits for another thread to take one (a loaded machine may wake it late).
        for (int waited = 0; i == 0 && seen() < 2 && waited < 5000; ++waited) {
            // At most 5000 waits of a millisecond, so a helper that never comes fails the check
            // below instead of hanging the test.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    EXPECT_GT(threads.size(), 1u);
}

TEST(FrameWorkers, RunTheCallingThreadsOwnWorkFirstWhileTheHelpersStartOnTheJobs) {
    const bool helpers = std::thread::hardware_concurrency() >= 2;
    FrameWorkers workers;
    for (std::size_t count : {0u, 1u, 2u, 7u}) {
        SCOPED_TRACE(count);
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<bool> firstDone{false};
        std::atomic<int> callerJobsBefore{0};
        std::atomic<int> helperJobsBeside{0};
        std::atomic<int> jobs{0};
        // A plain int is enough, as the function that raises it must run on the calling thread.
        int firstRuns = 0;
        workers.run(
            count,
            [&](std::size_t) {
                // While the flag is unset the calling thread's work is still going on, so a job
                // seen here either ran beside it on a helper or wrongly came first on the caller.
                if (!firstDone) {
                    ++(std::this_thread::get_id() == caller ? callerJobsBefore : helperJobsBeside);
                }
                ++jobs;
            },
            [&] {
                ++firstRuns;
                EXPECT_EQ(std::this_thread::get_id(), caller);
                // Waits for a helper to take a job (a loaded machine may wake one late).
                for (int waited = 0; helpers && count >= 2 && helperJobsBeside == 0 && waited < 5000;
                     ++waited) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                // Set last, so that jobs the calling thread takes afterwards are not counted as
                // early.
                firstDone = true;
            });
        EXPECT_EQ(firstRuns, 1);
        EXPECT_EQ(jobs.load(), static_cast<int>(count));
        EXPECT_EQ(callerJobsBefore.load(), 0) << "the calling thread took a job before its own work";
        if (helpers && count >= 2) {
            EXPECT_GT(helperJobsBeside.load(), 0) << "no helper ran a job beside the calling thread's work";
        }
    }
}

} // namespace
