/*
 * Turns a list of values into one "|"-joined text and back, and keeps that text in the
 * user-default store. The store calls only wrap encode and decode, which hold no state and work
 * without a live instance.
 */
#include "data/DataCenter.hpp"

#include "core/ServiceSlot.hpp"
#include "engine/base/Log.hpp"
#include "engine/io/UserDefault.hpp"

namespace spotdiff::data {

DataCenter* DataCenter::getInstance() {
    return &core::ServiceSlot<DataCenter>::get("DataCenter::getInstance()");
}

std::string DataCenter::encode(const ValueVector& list) {
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The bar goes before every element but the first, so a list holding one empty text
        // encodes to "" and reads back as no elements.
        if (i > 0) {
            out += '|';
        }
        out += list[i].asString();
    }
    return out;
}

ValueVector DataCenter::decode(std::string_view text) {
    ValueVector out;
    // Without this test the loop would give one empty element for "".
    if (text.empty()) {
        return out;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        // For "a|b" the first pass takes one character from 0, "a"; the second finds no bar and
        // passes npos as the length, which takes the rest, "b".
        out.emplace_back(std::string(text.substr(start, bar == std::string_view::npos ? bar : bar - start)));
        if (bar == std::string_view::npos) {
            return out;
        }
        start = bar + 1;
    }
}

void DataCenter::setValueVectorForKey(const ValueVector& list, std::string_view key) {
    for (const auto& v : list) {
        // This only warns, once per list; the list is stored regardless.
        if (v.getType() == Value::Type::Text && v.asString().find('|') != std::string::npos) {
            stage::log("DataCenter: a text in the list for \"%.*s\" contains \"|\" and will read back split",
                       static_cast<int>(key.size()), key.data());
            break;
        }
    }
    stage::io::UserDefault::getInstance().setStringForKey(key, encode(list));
}

ValueVector DataCenter::getValueVectorForKey(std::string_view key) {
    return decode(stage::io::UserDefault::getInstance().getStringForKey(key));
}

} // namespace spotdiff::data
