/*
 * Reads typed values out of one JSON object and keeps a record of the keys asked for. The public
 * readers go through find, which notes the key, then check the type; a mismatch is logged by
 * wrongType and comes back as an empty result, just like an absent field. logUnknownFields
 * compares the object's members with that record, so it has to run after the last read.
 */
#include "engine/ui/LayoutFields.hpp"

#include "engine/base/Log.hpp"

#include <algorithm>
#include <cmath>

namespace stage::ui {
namespace {

// Exactly representable as a float, so the limit itself survives the conversion.
constexpr double kLimit = 1e7;

// Clamps while still a double, because a value such as 1e300 does not fit a float; it comes out as
// 1e7.
float clampedFloat(double v) {
    return static_cast<float>(std::clamp(v, -kLimit, kLimit));
}

} // namespace

// The object and the file name are referenced, not copied, so both must outlive this reader. The
// value must be a JSON object, since find looks up members in it.
LayoutFields::LayoutFields(const rapidjson::Value& object, std::string_view fileName, std::string nodeLabel)
    : m_object(object), m_file(fileName), m_label(std::move(nodeLabel)) {
}

const rapidjson::Value* LayoutFields::find(const char* key) {
    // Noted before the lookup and the type check, so a field of the wrong type is logged once by
    // wrongType and not again as unknown.
    m_read.insert(key);
    auto it = m_object.FindMember(key);
    return it == m_object.MemberEnd() ? nullptr : &it->value;
}

void LayoutFields::wrongType(const char* key, const char* expected) const {
    log("layout %.*s: node %s: field \"%s\" should be %s, skipped", static_cast<int>(m_file.size()),
        m_file.data(), m_label.c_str(), key, expected);
}

std::optional<std::string> LayoutFields::string(const char* key) {
    const rapidjson::Value* v = find(key);
    if (!v) {
        return std::nullopt;
    }
    if (!v->IsString()) {
        wrongType(key, "a string");
        return std::nullopt;
    }
    // Built with the explicit length, so a zero character inside the JSON string does not cut it
    // short.
    return std::string(v->GetString(), v->GetStringLength());
}

std::optional<bool> LayoutFields::boolean(const char* key) {
    const rapidjson::Value* v = find(key);
    if (!v) {
        return std::nullopt;
    }
    if (!v->IsBool()) {
        wrongType(key, "true or false");
        return std::nullopt;
    }
    return v->GetBool();
}

std::optional<float> LayoutFields::number(const char* key) {
    const rapidjson::Value* v = find(key);
    if (!v) {
        return std::nullopt;
    }
    if (!v->IsNumber()) {
        wrongType(key, "a number");
        return std::nullopt;
    }
    return clampedFloat(v->GetDouble());
}

std::optional<int> LayoutFields::integer(const char* key) {
    const rapidjson::Value* v = find(key);
    if (!v) {
        return std::nullopt;
    }
    // IsInt fails for numbers written with a fraction, even 3.0, and for those beyond int such as
    // 3000000000.
    if (!v->IsInt()) {
        wrongType(key, "a whole number");
        return std::nullopt;
    }
    return v->GetInt();
}

std::optional<Vec2> LayoutFields::pair(const char* key) {
    const rapidjson::Value* v = find(key);
    if (!v) {
        return std::nullopt;
    }
    if (!v->IsArray() || v->Size() != 2 || !(*v)[0].IsNumber() || !(*v)[1].IsNumber()) {
        wrongType(key, "[x, y] of numbers");
        return std::nullopt;
    }
    return Vec2{clampedFloat((*v)[0].GetDouble()), clampedFloat((*v)[1].GetDouble())};
}

std::optional<Vec2> LayoutFields::scale(const char* key) {
    const rapidjson::Value* v = find(key);
    if (!v) {
        return std::nullopt;
    }
    if (v->IsNumber()) {
        const float s = clampedFloat(v->GetDouble());
        return Vec2{s, s};
    }
    m_read.erase(key);
    // Whatever is not a single number is left to pair, which checks the array form and logs a
    // mismatch.
    if (std::optional<Vec2> p = pair(key)) {
        return p;
    }
    return std::nullopt;
}

// Stops at the first bad channel, so out may be partly filled when the result is false: [255, 0,
// 300] writes two entries and then fails. Callers must use out only on true, and count must not
// exceed 4.
bool LayoutFields::colorChannels(const char* key, int count, int out[4]) {
    const rapidjson::Value* v = find(key);
    if (!v) {
        return false;
    }
    // The length must match exactly, so a four-channel array is refused where three are expected.
    bool ok = v->IsArray() && v->Size() == static_cast<rapidjson::SizeType>(count);
    for (int i = 0; ok && i < count; ++i) {
        const rapidjson::Value& c = (*v)[static_cast<rapidjson::SizeType>(i)];
        ok = c.IsInt() && c.GetInt() >= 0 && c.GetInt() <= 255;
        if (ok) {
            out[i] = c.GetInt();
        }
    }
    if (!ok) {
        wrongType(key, count == 3 ? "[r, g, b] of 0..255" : "[r, g, b, a] of 0..255");
    }
    return ok;
}

std::optional<Color3B> LayoutFields::color3(const char* key) {
    int c[4] = {};
    if (!colorChannels(key, 3, c)) {
        return std::nullopt;
    }
    return Color3B{static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
                   static_cast<std::uint8_t>(c[2])};
}

std::optional<Color4B> LayoutFields::color4(const char* key) {
    int c[4] = {};
    if (!colorChannels(key, 4, c)) {
        return std::nullopt;
    }
    return Color4B{static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]),
                   static_cast<std::uint8_t>(c[2]), static_cast<std::uint8_t>(c[3])};
}

const rapidjson::Value* LayoutFields::array(const char* key) {
    const rapidjson::Value* v = find(key);
    if (!v) {
        return nullptr;
    }
    if (!v->IsArray()) {
        wrongType(key, "an array");
        return nullptr;
    }
    return v;
}

void LayoutFields::logUnknownFields() const {
    for (auto it = m_object.MemberBegin(); it != m_object.MemberEnd(); ++it) {
        const std::string_view key(it->name.GetString(), it->name.GetStringLength());
        if (m_read.find(key) == m_read.end()) {
            log("layout %.*s: node %s: unknown field \"%.*s\" skipped", static_cast<int>(m_file.size()),
                m_file.data(), m_label.c_str(), static_cast<int>(key.size()), key.data());
        }
    }
}

} // namespace stage::ui
