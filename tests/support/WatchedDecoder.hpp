#pragma once

#include "engine/backend/sdl/SdlImageDecoder.hpp"
#include "engine/render/ImageDecoder.hpp"

#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace spotdiff::testing {

// The real decoder, noting the thread of each decode, so a test can tell a decode made ahead on a
// worker from one made at the first draw.
class WatchedDecoder final : public stage::render::ImageDecoder {
public:
    std::optional<stage::render::DecodedImage> decode(std::span<const std::uint8_t> bytes,
                                                      std::string& error) const override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_threads.push_back(std::this_thread::get_id());
        }
        return m_real.decode(bytes, error);
    }
    void endThread() const override { m_real.endThread(); }
    // The thread of every decode so far, in the order they began.
    std::vector<std::thread::id> threads() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_threads;
    }

private:
    stage::backend::sdl::SdlImageDecoder m_real;
    mutable std::mutex m_mutex;
    mutable std::vector<std::thread::id> m_threads;
};

} // namespace spotdiff::testing
