/*
 * Converts a stored value to text, integer, float or boolean, whichever of the four kinds it
 * holds. Each conversion switches on getType(), which is the variant's index, so the enumerators
 * of Type must stay in the order of the variant's alternatives; otherwise std::get would throw.
 * Text is parsed by the local helpers, which give zero instead of reporting an error.
 */
#include "data/Value.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace spotdiff::data {

namespace {

constexpr auto kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr auto kIntMax = std::numeric_limits<std::int32_t>::max();

int clampToInt(double d) {
    // NaN compares false with both limits and would otherwise reach the cast, which is undefined
    // for it.
    if (std::isnan(d)) {
        return 0;
    }
    // The limits are tested before the cast because converting an out-of-range double to int is
    // undefined. Both are exact in double; 3e9 gives 2147483647.
    if (d <= static_cast<double>(kIntMin)) {
        return kIntMin;
    }
    if (d >= static_cast<double>(kIntMax)) {
        return kIntMax;
    }
    return static_cast<int>(d);
}

std::string_view skipSpace(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    return s;
}

int textToInt(std::string_view s) {
    s = skipSpace(s);
    bool negative = false;
    // One sign at most is consumed, so "+-5" stops at the second sign and gives 0.
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Accumulate in 64 bits and stop growing once past the 32-bit range, so long digit runs saturate.
    std::int64_t magnitude = 0;
    for (char c : s) {
        if (c < '0' || c > '9') {
            break;
        }
        magnitude = std::min<std::int64_t>(magnitude * 10 + (c - '0'), std::int64_t{kIntMax} + 1);
    }
    const std::int64_t v = negative ? -magnitude : magnitude;
    // The magnitude may reach 2147483648, one above the positive limit, so that "-2147483648"
    // survives intact; without the minus sign the same digits are cut to 2147483647 here.
    return static_cast<int>(std::clamp<std::int64_t>(v, kIntMin, kIntMax));
}

float textToFloat(std::string_view s) {
    s = skipSpace(s);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
    }
    // strtof rather than from_chars: some standard libraries the game is built with lack the float
    // overloads. The game never changes the C locale, so the decimal point is ".".
    const std::string text(s);
    // strtof sets errno on a range error but does not clear it, so an older ERANGE would spoil a
    // good result.
    errno = 0;
    char* end = nullptr;
    const float out = std::strtof(text.c_str(), &end);
    // An unmoved end pointer means no number was read. Out-of-range text such as "1e50" also gives
    // 0, not infinity.
    return end == text.c_str() || errno == ERANGE ? 0.f : out;
}

} // namespace

std::string Value::asString() const {
    switch (getType()) {
    case Type::Integer:
        return std::to_string(std::get<std::int32_t>(m_value));
    case Type::Float: {
        // Fixed notation of a float can need 39 integer digits plus sign, point and seven decimals.
        char buf[64];
        const int n = std::snprintf(buf, sizeof buf, "%.7f", static_cast<double>(std::get<float>(m_value)));
        return n > 0 && static_cast<std::size_t>(n) < sizeof buf
                   ? std::string(buf, static_cast<std::size_t>(n))
                   : std::string();
    }
    case Type::Boolean:
        return std::get<bool>(m_value) ? "true" : "false";
    case Type::Text:
        return std::get<std::string>(m_value);
    }
    return {};
}

int Value::asInt() const {
    switch (getType()) {
    case Type::Integer:
        return std::get<std::int32_t>(m_value);
    case Type::Float:
        return clampToInt(std::get<float>(m_value));
    case Type::Boolean:
        return std::get<bool>(m_value) ? 1 : 0;
    case Type::Text:
        return textToInt(std::get<std::string>(m_value));
    }
    return 0;
}

float Value::asFloat() const {
    switch (getType()) {
    case Type::Integer:
        // Integers beyond 24 bits may round: 16777217 becomes 16777216.
        return static_cast<float>(std::get<std::int32_t>(m_value));
    case Type::Float:
        return std::get<float>(m_value);
    case Type::Boolean:
        return std::get<bool>(m_value) ? 1.f : 0.f;
    case Type::Text:
        return textToFloat(std::get<std::string>(m_value));
    }
    return 0.f;
}

bool Value::asBool() const {
    switch (getType()) {
    case Type::Integer:
        return std::get<std::int32_t>(m_value) != 0;
    case Type::Float:
        return std::get<float>(m_value) != 0.f;
    case Type::Boolean:
        return std::get<bool>(m_value);
    case Type::Text: {
        const auto& t = std::get<std::string>(m_value);
        // The match is exact, so "0.0" and "False" both count as true.
        return !(t.empty() || t == "0" || t == "false");
    }
    }
    return false;
}

} // namespace spotdiff::data
