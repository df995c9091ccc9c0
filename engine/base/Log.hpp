#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace stage {

// printf-style engine log. Lines are UTF-8 and go to the current sink (stderr by default,
// tagged "stage"). A trailing newline in the text is dropped so each call is one line. Any thread
// may log: lines reach the sink one at a time.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Same, with an explicit tag (the phone platform's log tag).
void logTagged(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

using LogSink = std::function<void(std::string_view tag, std::string_view line)>;
// Replaces the sink; an empty function restores the stderr sink. Hosts install theirs here.
void setLogSink(LogSink sink);

// Formats like printf into a std::string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

} // namespace stage
