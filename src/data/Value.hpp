#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace spotdiff::data {

// One element of a stored value list: an integer (32-bit signed), a float, a boolean or text.
// Default-constructed it is the empty text.
class Value {
public:
    enum class Type { Integer, Float, Boolean, Text };

    Value() = default;
    Value(int v) : m_value(std::int32_t{v}) {}
    Value(float v) : m_value(v) {}
    // Kept as a float: value lists hold single-precision numbers.
    Value(double v) : m_value(static_cast<float>(v)) {}
    Value(bool v) : m_value(v) {}
    Value(std::string v) : m_value(std::move(v)) {}
    Value(const char* v) : m_value(std::string(v ? v : "")) {}

    Type getType() const { return static_cast<Type>(m_value.index()); }

    // Text form used by the value-list encoding: an integer in decimal, a float in fixed notation with
    // exactly seven decimals ("120.5000000"), "true"/"false", text unchanged. Independent of the locale.
    std::string asString() const;
    // Text converts like atoi: the leading integer part ("120.5000000" gives 120, "-33.0000000" gives
    // -33), 0 when there is none, saturated at the 32-bit range. Floats truncate toward zero (NaN gives 0).
    int asInt() const;
    // Text converts its leading number (0 when there is none).
    float asFloat() const;
    // Text is false when empty, "0" or "false"; numbers when zero.
    bool asBool() const;

    bool operator==(const Value&) const = default;

private:
    std::variant<std::int32_t, float, bool, std::string> m_value{std::string()};
};

using ValueVector = std::vector<Value>;

} // namespace spotdiff::data
