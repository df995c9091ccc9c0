#pragma once

#include "data/Value.hpp"

#include <string>
#include <string_view>

namespace spotdiff::data {

// Stores a list of values under one user-default key as a single text: the text form of each value
// (Value::asString), in order, joined by "|". Reading gives the elements back as text values. A text
// element that itself contains "|" reads back as several elements (logged when stored).
class DataCenter {
public:
    // The live spotdiff::Services' data centre; aborts when none is live.
    static DataCenter* getInstance();

    DataCenter() = default;
    DataCenter(const DataCenter&) = delete;
    DataCenter& operator=(const DataCenter&) = delete;

    // Replaces the key's value with the encoded list; an empty list stores the empty text. One write.
    void setValueVectorForKey(const ValueVector& list, std::string_view key);
    // The decoded list under `key`; an absent key or the empty text gives the empty list.
    ValueVector getValueVectorForKey(std::string_view key);

    // "120.5000000|33.0000000" for the floats 120.5 and 33.
    static std::string encode(const ValueVector& list);
    // Splits at every "|": "a|" gives "a" and "", "|" gives two empty texts, "" gives no elements.
    static ValueVector decode(std::string_view text);
};

} // namespace spotdiff::data
