/*
 * Sends keys and strings through rapidjson's writer, so a quote or newline in a log line comes out
 * escaped and cannot break the one-object-per-line format.
 */
#include "host/desktop/JsonLines.hpp"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>

namespace spotdiff::desktop {

std::string JsonLines::quote(std::string_view text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    return {buffer.GetString(), buffer.GetSize()};
}

void JsonLines::text(std::string_view key, std::string_view value) {
    m_out << '{' << quote(key) << ": " << quote(value) << "}\n" << std::flush;
}

void JsonLines::raw(std::string_view key, std::string_view json) {
    // `json` goes out as it is, so a caller must not pass text containing a newline, which would
    // split the object.
    m_out << '{' << quote(key) << ": " << json << "}\n" << std::flush;
}

void JsonLines::audio(std::string_view kind, std::string_view file) {
    m_out << "{\"audio\": " << quote(kind) << ", \"file\": " << quote(file) << "}\n" << std::flush;
}

} // namespace spotdiff::desktop
