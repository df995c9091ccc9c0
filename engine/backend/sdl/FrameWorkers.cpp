/*
 * Hands out job indices from one counter under m_lock, to the caller in run() and to helpers in
 * loop(); jobs themselves run unlocked. run() publishes the job and resets the counters before
 * waking helpers, and returns once m_done reaches m_count. Between runs helpers sleep on m_wake,
 * until the destructor stops and joins them.
 */
#include "engine/backend/sdl/FrameWorkers.hpp"

#include <algorithm>
#include <system_error>

namespace stage::backend::sdl {

FrameWorkers::~FrameWorkers() {
    {
        // Set under the lock, so a helper about to sleep cannot miss the wake.
        const std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads) {
        t.join();
    }
}

void FrameWorkers::run(std::size_t count, const std::function<void(std::size_t)>& job,
                       const std::function<void()>& first) {
    if (count <= 1) {
        if (first) {
            first();
        }
        for (std::size_t i = 0; i < count; ++i) {
            job(i);
        }
        return;
    }
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    if (m_threads.empty() && !m_noThreads) {
        // A reported 0 or 1 gives no helpers, 2 gives one, 8 gives kHelpers.
        const unsigned helpers = std::min(kHelpers, std::max(1u, std::thread::hardware_concurrency()) - 1);
        try {
            for (unsigned i = 0; i < helpers; ++i) {
                m_threads.emplace_back([this] { loop(); });
            }
        } catch (const std::system_error&) {
            // No threads to be had: the calling thread does the jobs alone.
        }
        m_noThreads = m_threads.empty();
    }
#endif
    std::unique_lock<std::mutex> lock(m_lock);
    m_job = &job;
    m_count = count;
    m_next = 0;
    m_done = 0;
    lock.unlock();
    m_wake.notify_all();
    if (first) {
        first();
    }
    lock.lock();
    while (m_next < m_count) {
        const std::size_t i = m_next++;
        lock.unlock();
        job(i);
        lock.lock();
        ++m_done;
    }
    // Every index is taken by now, but helpers may still be using `job`, which the caller owns.
    m_finished.wait(lock, [this] { return m_done == m_count; });
    m_job = nullptr;
    m_count = 0;
}

void FrameWorkers::loop() {
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || (m_job && m_next < m_count); });
        if (m_stop) {
            return;
        }
        const std::size_t i = m_next++;
        const std::function<void(std::size_t)>* job = m_job;
        lock.unlock();
        (*job)(i);
        lock.lock();
        // The caller checks m_done itself before waiting, so only helpers notify.
        if (++m_done == m_count) {
            m_finished.notify_one();
        }
    }
}

} // namespace stage::backend::sdl
