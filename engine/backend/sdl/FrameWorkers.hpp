#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace stage::backend::sdl {

// A few threads that help one frame with work that splits into independent jobs (decoding the
// pictures it shows first, making scaled copies). The calling thread takes jobs too and waits only
// for jobs under way, never for a helper to wake: on a busy machine a frame is no slower than doing
// the jobs alone. Helpers start at the first run that has more than one job (none in a build without
// threads, or when the system gives none); they stop with the object. Not for use from two threads
// at once.
class FrameWorkers {
public:
    // Helpers besides the calling thread.
    static constexpr unsigned kHelpers = 3;

    FrameWorkers() = default;
    FrameWorkers(const FrameWorkers&) = delete;
    FrameWorkers& operator=(const FrameWorkers&) = delete;
    ~FrameWorkers();

    // Runs job(0) .. job(count - 1), in any order and on any of the threads; returns once all are done.
    // `first`, when given, runs on the calling thread once the helpers have been woken, before it
    // takes any job (work only the calling thread may do, such as the renderer's, done while the
    // helpers start on the jobs).
    void run(std::size_t count, const std::function<void(std::size_t)>& job,
             const std::function<void()>& first = {});

private:
    void loop();

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    const std::function<void(std::size_t)>* m_job = nullptr;
    std::size_t m_count = 0;
    std::size_t m_next = 0;
    std::size_t m_done = 0;
    bool m_stop = false;
    bool m_noThreads = false;
    std::vector<std::thread> m_threads;
};

} // namespace stage::backend::sdl
