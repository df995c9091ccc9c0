#pragma once

#include "engine/base/Log.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace spotdiff::testing {

// Collects every engine log line while it lives; the stderr sink is back afterwards.
class LogCapture {
public:
    LogCapture() {
        stage::setLogSink([this](std::string_view, std::string_view line) { m_lines.emplace_back(line); });
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture() { stage::setLogSink({}); }

    const std::vector<std::string>& lines() const { return m_lines; }
    // How many lines contain every one of the given fragments.
    template <class... Parts> int count(const Parts&... parts) const {
        int n = 0;
        for (const auto& line : m_lines) {
            if ((... && (line.find(parts) != std::string::npos))) {
                ++n;
            }
        }
        return n;
    }
    void clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
};

} // namespace spotdiff::testing
