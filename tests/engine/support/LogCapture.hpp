#pragma once

#include "engine/base/Log.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace stage::test_support {

// Collects engine log lines while alive, so a test can check that bad input was reported.
class LogCapture {
public:
    LogCapture() {
        stage::setLogSink([this](std::string_view, std::string_view line) { m_lines.emplace_back(line); });
    }
    ~LogCapture() { stage::setLogSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    // Lines containing every one of `parts`.
    int count(std::initializer_list<std::string_view> parts) const {
        return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(), [&](const std::string& line) {
            return std::all_of(parts.begin(), parts.end(),
                               [&](std::string_view p) { return line.find(p) != std::string::npos; });
        }));
    }
    void clear() { m_lines.clear(); }

private:
    std::vector<std::string> m_lines;
};

} // namespace stage::test_support
