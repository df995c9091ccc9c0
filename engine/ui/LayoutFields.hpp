#pragma once

#include "engine/base/Math.hpp"

#include <rapidjson/document.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace stage::ui {

// Typed reads of one layout node's JSON object. A field of the wrong type is logged (with the file,
// the node and the field) and reads as absent. Every field read is remembered, so the fields nobody
// asked for can be logged as unknown at the end. Numbers are clamped to +-1e7 so no input can overflow
// the float geometry.
class LayoutFields {
public:
    LayoutFields(const rapidjson::Value& object, std::string_view fileName, std::string nodeLabel);

    std::optional<std::string> string(const char* key);
    std::optional<bool> boolean(const char* key);
    std::optional<float> number(const char* key);
    // A whole number that fits an int.
    std::optional<int> integer(const char* key);
    // [x, y] of numbers.
    std::optional<Vec2> pair(const char* key);
    // A number s (as [s, s]) or [sx, sy].
    std::optional<Vec2> scale(const char* key);
    // [r, g, b] / [r, g, b, a] of whole numbers 0..255.
    std::optional<Color3B> color3(const char* key);
    std::optional<Color4B> color4(const char* key);
    // The array itself (not copied); null when absent or not an array.
    const rapidjson::Value* array(const char* key);

    // Logs each field of the object that was never read.
    void logUnknownFields() const;
    const std::string& label() const { return m_label; }
    // How log lines name the node, e.g. "\"root/panel/btn_ok\"".
    void setLabel(std::string label) { m_label = std::move(label); }
    std::string_view fileName() const { return m_file; }

private:
    const rapidjson::Value* find(const char* key);
    void wrongType(const char* key, const char* expected) const;
    bool colorChannels(const char* key, int count, int out[4]);

    const rapidjson::Value& m_object;
    std::string_view m_file;
    std::string m_label;
    std::set<std::string, std::less<>> m_read;
};

} // namespace stage::ui
