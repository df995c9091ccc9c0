#include "data/LevelData.hpp"

#include "engine/base/Log.hpp"
#include "engine/io/FileUtils.hpp"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <optional>
#include <string>

namespace spotdiff::data {

namespace {

constexpr int kEmptyPair = 1000;

// The integer under `key`, or nothing (after logging why) when it is absent or not a 32-bit integer.
std::optional<int> readInt(const rapidjson::Value& object, const char* key, std::size_t index) {
    const auto it = object.FindMember(key);
    if (it == object.MemberEnd()) {
        stage::log("LevelData: level table element %zu has no \"%s\"; element skipped", index, key);
        return std::nullopt;
    }
    // IsInt() is false for fractions (3.0 included), numbers beyond 32 bits and every non-number.
    if (!it->value.IsInt()) {
        stage::log("LevelData: level table element %zu: \"%s\" is not a 32-bit integer; element skipped",
                   index, key);
        return std::nullopt;
    }
    return it->value.GetInt();
}

} // namespace

LevelData* LevelData::getInstance() {
    static LevelData* instance = [] {
        auto* data = new LevelData();
        data->init();
        return data;
    }();
    return instance;
}

bool LevelData::init() {
    return true;
}

std::size_t LevelData::parseJsonFile() {
    return parseJsonString(stage::io::FileUtils::getInstance().getStringFromFile(kFileName));
}

std::size_t LevelData::parseJsonString(std::string_view json) {
    // Editors may save UTF-8 with a byte-order mark; the reader itself does not skip it.
    if (json.starts_with("\xEF\xBB\xBF")) {
        json.remove_prefix(3);
    }
    rapidjson::Document doc;
    // Iterative parsing keeps its nesting on the heap, so a deeply nested text cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError()) {
        stage::log("GetParseError %s\n", rapidjson::GetParseError_En(doc.GetParseError()));
    }
    if (!doc.IsArray()) {
        if (!doc.HasParseError()) {
            stage::log("LevelData: the level table is not an array; no levels loaded");
        }
        return 0;
    }
    std::size_t added = 0;
    for (rapidjson::SizeType i = 0; i < doc.Size(); ++i) {
        const rapidjson::Value& element = doc[i];
        if (!element.IsObject()) {
            stage::log("LevelData: level table element %u is not an object; element skipped", i);
            continue;
        }
        const auto level = readInt(element, "level", i);
        const auto picId = level ? readInt(element, "pic_id", i) : std::nullopt;
        if (!picId) {
            continue;
        }
        std::vector<stage::Vec2> positions;
        bool good = true;
        for (int pair = 1; pair <= 8 && good; ++pair) {
            const std::string xKey = "pos" + std::to_string(pair) + "_x";
            const auto x = readInt(element, xKey.c_str(), i);
            if (!x) {
                good = false;
            } else if (*x != kEmptyPair) {
                const std::string yKey = "pos" + std::to_string(pair) + "_y";
                const auto y = readInt(element, yKey.c_str(), i);
                good = y.has_value();
                if (good) {
                    positions.emplace_back(static_cast<float>(*x), static_cast<float>(*y));
                }
            }
        }
        if (!good) {
            continue;
        }
        if (auto record = LevelLis::create(*level, *picId, std::move(positions))) {
            m_levels.push_back(std::move(record));
            ++added;
        }
    }
    return added;
}

} // namespace spotdiff::data
