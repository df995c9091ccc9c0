/*
 * Checks a level pack from its outer shape inward: the folder's entries, pack.json, the level
 * table, the picture files, and last the pictures themselves. File contents are held in the
 * report, and the hash and the picture checks both use those bytes, so what was hashed is what was
 * checked. Faults in the table's records and the picture files are gathered together, but any of
 * them ends the run before the hash, geometry and picture checks. A caller that recognises the
 * hash can spare the pack the picture checks.
 */
#include "PackChecker.hpp"

#include "rules/BoundedFile.hpp"
#include "rules/ContentHash.hpp"

#include <filesystem>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace levelcheck {
namespace {

namespace fs = std::filesystem;

// Reads pack.json into the report; false (with the fault in report.errors) when it is unusable.
bool readPackFile(const fs::path& path, PackReport& report) {
    std::string fault;
    // Read straight into the report's file map, because the hash later covers pack.json's raw
    // bytes along with the other files.
    std::string& text = report.files[PackChecker::kPackFile];
    if (!spotdiff::rules::BoundedFile::read(path.string(), PackChecker::kMaxPackFileBytes, text, fault,
                                            spotdiff::rules::BoundedFile::Links::Refuse)) {
        report.errors.push_back(fault);
        return false;
    }
    rapidjson::Document doc;
    // Iterative: a deeply nested pack.json must not exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError()) {
        report.errors.push_back(path.string() + ": parse error at offset " +
                                std::to_string(doc.GetErrorOffset()) + ": " +
                                rapidjson::GetParseError_En(doc.GetParseError()));
        return false;
    }
    const auto title = doc.IsObject() ? doc.FindMember("title") : rapidjson::Value::ConstMemberIterator();
    const auto levels = doc.IsObject() ? doc.FindMember("levels") : rapidjson::Value::ConstMemberIterator();
    // The order matters: when the document is no object both iterators are placeholders, and the
    // first test ends the condition before they are compared or dereferenced.
    if (!doc.IsObject() || title == doc.MemberEnd() || !title->value.IsString() ||
        title->value.GetStringLength() == 0 || levels == doc.MemberEnd() || !levels->value.IsArray()) {
        report.errors.push_back(path.string() +
                                ": expected an object with a \"title\" text and a \"levels\" list");
        return false;
    }
    // The id is optional: when absent, report.id keeps its initial value, but a malformed one
    // makes the pack unusable.
    if (const auto id = doc.FindMember("id"); id != doc.MemberEnd()) {
        const bool hex =
            id->value.IsString() && id->value.GetStringLength() == 16 &&
            std::string(id->value.GetString()).find_first_not_of("0123456789abcdef") == std::string::npos;
        if (!hex) {
            report.errors.push_back(path.string() + ": \"id\" is not 16 lowercase hexadecimal digits");
            return false;
        }
        report.id = id->value.GetString();
    }
    report.title = title->value.GetString();
    report.levels = static_cast<int>(levels->value.Size());
    return true;
}

// A pack is its folder with pack.json and the real folders level/ and pic/, nothing else: no file of
// it may stand in for a game file, and no folder of it may lead out of it.
bool checkLayout(const fs::path& root, PackReport& report) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        report.errors.push_back(root.string() + " is not a folder");
        return false;
    }
    fs::directory_iterator it(root, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // symlink_status looks at the entry itself, so a link named level or pic is refused even
        // when it leads to a real folder.
        const auto type = it->symlink_status(ec).type();
        const bool folder = name == "level" || name == "pic";
        if (name == PackChecker::kPackFile ? type == fs::file_type::regular
                                           : folder && type == fs::file_type::directory) {
            continue;
        }
        report.errors.push_back(root.string() + " holds " + name +
                                (folder || name == PackChecker::kPackFile
                                     ? ", which is not a plain " + std::string(folder ? "folder" : "file")
                                     : "") +
                                "; a pack holds only pack.json, level/ and pic/");
    }
    if (ec) {
        report.errors.push_back("cannot list " + root.string() + ": " + ec.message());
    }
    // Missing entries are not noticed here; they come up when run tries to read the files.
    return report.errors.empty();
}

std::string levelName(const LevelEntry& e) {
    return "level " + std::to_string(e.level) + " pic " + std::to_string(e.picId);
}

} // namespace

PackReport PackChecker::run(const std::function<bool(const std::string&)>& proven) const {
    PackReport report;
    const fs::path root(m_root);
    if (!checkLayout(root, report) || !readPackFile(root / kPackFile, report)) {
        return report;
    }
    // Returns a pointer into report.files, which stays valid as more files are added because map
    // nodes do not move; null means the fault is already in the report.
    const auto readFile = [&](const std::string& name, std::size_t cap) -> const std::string* {
        std::string bytes;
        std::string fault;
        if (!spotdiff::rules::BoundedFile::read((root / name).string(), cap, bytes, fault,
                                                spotdiff::rules::BoundedFile::Links::Refuse)) {
            report.errors.push_back(fault);
            return nullptr;
        }
        return &(report.files[name] = std::move(bytes));
    };
    const std::string tableName = std::string("level/") + spotdiff::rules::LevelTable::kFileName;
    const std::string* tableText = readFile(tableName, spotdiff::rules::LevelTable::kMaxBytes);
    if (!tableText) {
        return report;
    }
    auto table = LevelTable::read(*tableText);
    if (!table.ok()) {
        report.errors.push_back(table.faults.front());
        return report;
    }
    // toProve points into this vector, so it must stay unchanged until the last loop ends.
    const std::vector<LevelEntry> levels = std::move(table.levels);
    const int count = static_cast<int>(levels.size());
    if (count < 1 || count > kMaxLevels) {
        report.errors.push_back("level table has " + std::to_string(count) + " records, expected 1 to 60");
    }
    if (count != report.levels) {
        report.errors.push_back("pack.json lists " + std::to_string(report.levels) +
                                " levels but the level table has " + std::to_string(count));
    }
    // Indexed directly by picture id, hence one extra slot for the unused 0; the range test below
    // must come before the lookup.
    std::vector<int> seen(kMaxLevels + 1, 0);
    std::vector<const LevelEntry*> toProve;
    for (int i = 0; i < count && i < kMaxLevels; ++i) {
        const LevelEntry& e = levels[static_cast<std::size_t>(i)];
        if (e.level != i + 1) {
            report.errors.push_back("record " + std::to_string(i + 1) + " is level " +
                                    std::to_string(e.level) + ", expected level " + std::to_string(i + 1));
        }
        if (e.picId < 1 || e.picId > kMaxLevels) {
            report.errors.push_back(levelName(e) + ": picture id outside 1..60");
            continue;
        }
        // Comparing with 2 reports a repeated id once, at its second use, however many records
        // share it.
        if (++seen[static_cast<std::size_t>(e.picId)] == 2) {
            report.errors.push_back(levelName(e) + ": picture id " + std::to_string(e.picId) +
                                    " is used by another level");
            continue;
        }
        const std::string base = "pic/1-" + std::to_string(e.picId);
        const std::string* top = readFile(base + ".jpg", JpegImage::kMaxFileBytes);
        const std::string* bottom = readFile(base + "a.jpg", JpegImage::kMaxFileBytes);
        if (!top || !bottom) {
            continue;
        }
        report.pictures[e.level] = {base + ".jpg", base + "a.jpg"};
        toProve.push_back(&e);
    }
    // Past this point levels run 1, 2, 3 and so on with distinct picture ids and their bytes
    // loaded, so the lookups by level and by name below find existing entries.
    if (!report.ok()) {
        return report;
    }
    report.hash = contentHash(report.files);
    // An empty function counts as not proven, so the pictures are then checked in full.
    report.proven = proven && proven(report.hash);
    for (const LevelEntry* e : toProve) {
        const auto& [top, bottom] = report.pictures[e->level];
        if (report.proven) {
            // Geometry needs only the table, not the pictures, so it is checked even for a
            // recognised pack; a pack's level may have as few as 1 position.
            LevelChecker::checkGeometry(*e, report.errors, 1);
        } else {
            LevelChecker::checkLevelBytes(*e, report.files[top], report.files[bottom], (root / top).string(),
                                          (root / bottom).string(), 1, report, true);
        }
    }
    return report;
}

std::string PackChecker::contentHash(const std::map<std::string, std::string>& files) {
    spotdiff::rules::ContentHash hash;
    // The map iterates in name order, so the hash does not depend on the order of reading. Names
    // are hashed too, which ties each file's bytes to its place in the pack.
    for (const auto& [name, bytes] : files) {
        hash.addField(name);
        hash.addField(bytes);
    }
    return hash.hex();
}

} // namespace levelcheck
