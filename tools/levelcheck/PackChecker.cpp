#include "PackChecker.hpp"

#include <filesystem>
#include <fstream>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <sstream>

namespace levelcheck {
namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads pack.json into the report; false (with the fault in report.errors) when it is unusable.
bool readPackFile(const fs::path& path, PackReport& report) {
    bool ok = false;
    const std::string text = readText(path, ok);
    if (!ok) {
        report.errors.push_back("cannot open " + path.string());
        return false;
    }
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError()) {
        report.errors.push_back(path.string() + ": parse error at offset " +
                                std::to_string(doc.GetErrorOffset()) + ": " +
                                rapidjson::GetParseError_En(doc.GetParseError()));
        return false;
    }
    const auto title = doc.IsObject() ? doc.FindMember("title") : rapidjson::Value::ConstMemberIterator();
    const auto levels = doc.IsObject() ? doc.FindMember("levels") : rapidjson::Value::ConstMemberIterator();
    if (!doc.IsObject() || title == doc.MemberEnd() || !title->value.IsString() ||
        title->value.GetStringLength() == 0 || levels == doc.MemberEnd() || !levels->value.IsArray()) {
        report.errors.push_back(path.string() +
                                ": expected an object with a \"title\" text and a \"levels\" list");
        return false;
    }
    report.title = title->value.GetString();
    report.levels = static_cast<int>(levels->value.Size());
    return true;
}

std::string levelName(const LevelEntry& e) {
    return "level " + std::to_string(e.level) + " pic " + std::to_string(e.picId);
}

} // namespace

PackReport PackChecker::run() const {
    PackReport report;
    const fs::path root(m_root);
    if (!readPackFile(root / kPackFile, report)) {
        return report;
    }
    std::vector<LevelEntry> levels;
    try {
        levels = LevelTable::load((root / "level" / "LevelPos.json").string());
    } catch (const std::exception& e) {
        report.errors.emplace_back(e.what());
        return report;
    }
    const int count = static_cast<int>(levels.size());
    if (count < 1 || count > kMaxLevels) {
        report.errors.push_back("level table has " + std::to_string(count) + " records, expected 1 to 60");
    }
    if (count != report.levels) {
        report.errors.push_back("pack.json lists " + std::to_string(report.levels) +
                                " levels but the level table has " + std::to_string(count));
    }
    std::vector<int> seen(kMaxLevels + 1, 0);
    for (int i = 0; i < count; ++i) {
        const LevelEntry& e = levels[static_cast<std::size_t>(i)];
        if (e.level != i + 1) {
            report.errors.push_back("record " + std::to_string(i + 1) + " is level " +
                                    std::to_string(e.level) + ", expected level " + std::to_string(i + 1));
        }
        if (e.picId < 1 || e.picId > kMaxLevels) {
            report.errors.push_back(levelName(e) + ": picture id outside 1..60");
            continue;
        }
        if (++seen[static_cast<std::size_t>(e.picId)] == 2) {
            report.errors.push_back(levelName(e) + ": picture id " + std::to_string(e.picId) +
                                    " is used by another level");
        }
        LevelChecker::checkLevel(e, m_root, 1, report, true);
    }
    return report;
}

} // namespace levelcheck
