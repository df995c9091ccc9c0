#pragma once

#include <ostream>
#include <string_view>

namespace spotdiff::desktop {

// Writes the automation driver's output: one JSON object per line, flushed at once so a reader on
// the other end of a pipe sees each event as it happens.
class JsonLines {
public:
    explicit JsonLines(std::ostream& out) : m_out(out) {}

    // {"<key>": "<text>"}
    void text(std::string_view key, std::string_view text);
    // {"<key>": <json>} where `json` is already valid JSON.
    void raw(std::string_view key, std::string_view json);
    // {"audio": "<kind>", "file": "<file>"}
    void audio(std::string_view kind, std::string_view file);

    // The JSON string literal of `text`, quotes included.
    static std::string quote(std::string_view text);

private:
    std::ostream& m_out;
};

} // namespace spotdiff::desktop
