#pragma once

// Floating-point std::from_chars and std::to_chars for the standard library of Debian's emscripten
// (libc++ 14), which has only the integer ones. The web build force-includes this header into the
// sources that need them, and only when a probe at configure time finds them missing; it is never
// seen by a standard library that has them.
//
// Both follow the standard's contract for what those sources use: from_chars with the general format
// (no leading space or '+', no hexadecimal, the value left alone on failure) and to_chars with a
// format and a precision. Conversions go through the C library in the "C" locale the runtime keeps.

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace std {

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    const char* p = first;
    if (p != last && *p == '-') {
        ++p;
    }
    const bool digitOrPoint = p != last && ((*p >= '0' && *p <= '9') || *p == '.');
    const bool word = p != last && (*p == 'i' || *p == 'I' || *p == 'n' || *p == 'N');
    const bool hex = last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
    if ((!digitOrPoint && !word) || hex) {
        return {first, errc::invalid_argument};
    }
    const string text(first, last);
    char* end = nullptr;
    errno = 0;
    const float parsed = strtof(text.c_str(), &end);
    if (end == text.c_str()) {
        return {first, errc::invalid_argument};
    }
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) {
        return {stop, errc::result_out_of_range};
    }
    value = parsed;
    return {stop, errc()};
}

inline to_chars_result to_chars(char* first, char* last, float value, chars_format format, int precision) {
    const char* spec = format == chars_format::fixed        ? "%.*f"
                       : format == chars_format::scientific ? "%.*e"
                       : format == chars_format::hex        ? "%.*a"
                                                            : "%.*g";
    const int n = snprintf(first, static_cast<size_t>(last - first), spec, precision, static_cast<double>(value));
    if (n < 0 || n >= last - first) {
        return {last, errc::value_too_large};
    }
    return {first + n, errc()};
}

} // namespace std
