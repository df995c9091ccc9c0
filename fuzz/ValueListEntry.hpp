#pragma once

#include "FuzzSupport.hpp"
#include "data/DataCenter.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace spotdiff::fuzzing {

// Reads typed values off the front of the input; past the end every read gives zeros.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool done() const { return m_pos >= m_size; }
    std::uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    template <class T> T raw() {
        unsigned char bytes[sizeof(T)] = {};
        for (unsigned char& b : bytes) {
            b = byte();
        }
        T out;
        std::memcpy(&out, bytes, sizeof(T));
        return out;
    }
    std::string text(std::size_t length) {
        length = std::min(length, m_size - std::min(m_pos, m_size));
        std::string out(reinterpret_cast<const char*>(m_data + m_pos), length);
        m_pos += length;
        return out;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// The list the input describes: per element a type byte, then 4 bytes of integer or float, one byte
// of boolean, or a length byte and that many bytes of text.
inline data::ValueVector readValueList(const std::uint8_t* data, std::size_t size) {
    ByteReader in(data, size);
    data::ValueVector list;
    while (!in.done() && list.size() < 64) {
        switch (in.byte() % 4) {
        case 0:
            list.emplace_back(static_cast<int>(in.raw<std::int32_t>()));
            break;
        case 1:
            list.emplace_back(in.raw<float>());
            break;
        case 2:
            list.emplace_back(in.byte() % 2 == 1);
            break;
        default:
            list.emplace_back(in.text(in.byte()));
            break;
        }
    }
    return list;
}

} // namespace spotdiff::fuzzing

// Two round trips of the value-list encoding. The input as stored text: decoding splits it at every
// "|" (one element more than separators, none for the empty text) and encoding the elements gives the
// text back. The input as a typed list: encoding then decoding gives each value's text form back, and
// reading a decoded element as a number gives what the value itself gives (the integer part of a
// float, the float itself once it is 1 or more in size).
inline int fuzzValueList(const std::uint8_t* data, std::size_t size) {
    using namespace spotdiff::fuzzing;
    using spotdiff::data::DataCenter;
    using spotdiff::data::Value;
    using spotdiff::data::ValueVector;

    const std::string_view stored = asText(data, size);
    const ValueVector decoded = DataCenter::decode(stored);
    const auto separators = static_cast<std::size_t>(std::count(stored.begin(), stored.end(), '|'));
    require(decoded.size() == (stored.empty() ? 0 : separators + 1), "one element more than separators");
    for (const Value& element : decoded) {
        require(element.getType() == Value::Type::Text, "decoded elements are text");
        require(element.asString().find('|') == std::string::npos, "no element keeps a separator");
        (void)element.asInt();
        (void)element.asFloat();
    }
    require(DataCenter::encode(decoded) == stored, "encoding the decoded elements gives the text back");

    const ValueVector list = readValueList(data, size);
    const std::string encoded = DataCenter::encode(list);
    const ValueVector back = DataCenter::decode(encoded);
    const bool splits = std::any_of(
        list.begin(), list.end(), [](const Value& v) { return v.asString().find('|') != std::string::npos; });
    if (splits || encoded.empty()) {
        return 0;
    }
    require(back.size() == list.size(), "a list without separators in its texts keeps its length");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Value& original = list[i];
        require(back[i].asString() == original.asString(), "elements read back as their text form");
        switch (original.getType()) {
        case Value::Type::Integer:
            require(back[i].asInt() == original.asInt(), "an integer reads back as itself");
            break;
        case Value::Type::Boolean:
            require(back[i].asBool() == original.asBool(), "a boolean reads back as itself");
            break;
        case Value::Type::Float:
            if (std::isfinite(original.asFloat())) {
                require(back[i].asInt() == original.asInt(), "a float reads back as its integer part");
                if (std::fabs(original.asFloat()) >= 1.f) {
                    require(back[i].asFloat() == original.asFloat(),
                            "seven decimals keep a float of 1 or more");
                }
            }
            break;
        case Value::Type::Text:
            break;
        }
    }
    return 0;
}
