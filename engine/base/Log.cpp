/*
 * Turns printf-style arguments into a string and passes log lines to the installed sink, or to
 * stderr when there is none. Both logging calls run vformat and then emit, which strips trailing
 * line ends and holds one lock while writing; format stops after vformat.
 */
#include "engine/base/Log.hpp"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace stage {
namespace {

LogSink& sink() {
    static LogSink s;
    return s;
}

std::string vformat(const char* fmt, va_list args) {
    // Measuring uses up the list it reads, so it works on a copy and leaves args for the second
    // pass.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    // Negative is a formatting error, zero an empty result.
    if (n <= 0) {
        return {};
    }
    // Room for the terminator: "abc" measures 3 and needs 4 bytes.
    std::vector<char> buf(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, args);
    return std::string(buf.data(), static_cast<std::size_t>(n));
}

void emit(const char* tag, std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    // Pictures decode on worker threads too: one line at a time reaches the sink, whole.
    // Recursive, should a sink log itself.
    static std::recursive_mutex s_lock;
    const std::lock_guard<std::recursive_mutex> lock(s_lock);
    if (sink()) {
        sink()(tag, line);
    } else {
        std::fprintf(stderr, "[%s] %s\n", tag, line.c_str());
    }
}

} // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = vformat(fmt, args);
    va_end(args);
    emit("stage", std::move(line));
}

void logTagged(const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = vformat(fmt, args);
    va_end(args);
    emit(tag, std::move(line));
}

void setLogSink(LogSink s) {
    sink() = std::move(s);
}

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string s = vformat(fmt, args);
    va_end(args);
    return s;
}

} // namespace stage
