/*
 * Reads the level table from JSON into one entry per record, keeping file order. Loading takes in
 * the whole file and hands the text to the parser, which throws at the first fault, so a caller
 * gets a complete table or none. Numbering, ranges and spacing are not judged here.
 */
#include "LevelTable.hpp"

#include <fstream>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <sstream>
#include <stdexcept>

namespace levelcheck {

std::vector<LevelEntry> LevelTable::parse(const std::string& json) {
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError()) {
        throw std::runtime_error("level table: parse error at offset " +
                                 std::to_string(doc.GetErrorOffset()) + ": " +
                                 rapidjson::GetParseError_En(doc.GetParseError()));
    }
    if (!doc.IsArray()) {
        throw std::runtime_error("level table: the top-level value is not an array");
    }
    std::vector<LevelEntry> out;
    for (rapidjson::SizeType i = 0; i < doc.Size(); ++i) {
        const std::string where = "level table: record " + std::to_string(i + 1);
        const auto& rec = doc[i];
        if (!rec.IsObject()) {
            throw std::runtime_error(where + " is not an object");
        }
        // Shared by all keys of a record. IsInt also turns away 3.0, quoted numbers and values
        // beyond the int range.
        auto integer = [&](const std::string& key) {
            const auto it = rec.FindMember(key.c_str());
            if (it == rec.MemberEnd() || !it->value.IsInt()) {
                throw std::runtime_error(where + ": \"" + key + "\" is missing or not an integer");
            }
            return it->value.GetInt();
        };
        LevelEntry entry;
        entry.level = integer("level");
        entry.picId = integer("pic_id");
        for (int slot = 1; slot <= 8; ++slot) {
            const std::string n = std::to_string(slot);
            const int x = integer("pos" + n + "_x");
            const int y = integer("pos" + n + "_y");
            // Tested after both keys are read, so an empty slot still needs an integer y. With
            // only slots 1, 2 and 4 filled, the list has three entries and the last keeps slot 4.
            if (x != 1000) {
                entry.positions.push_back({slot, x, y});
            }
        }
        out.push_back(std::move(entry));
    }
    return out;
}

std::vector<LevelEntry> LevelTable::load(const std::string& path) {
    // Binary mode keeps the bytes unchanged, so a reported parse offset matches the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

} // namespace levelcheck
