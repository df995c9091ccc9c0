/*
 * Builds a level pack in a staging folder beside the target and moves it into place by renames.
 * begin() has to run first: it vets the target, settles the pack id and creates the staging
 * folder, which the caller then fills through staging(). commit() moves the result over, using the
 * file list begin() took from the earlier pack to clear leftovers. abandon() drops the staging
 * folder instead, and the destructor calls it, so leaving without a commit cleans up.
 */
#include "PackWriter.hpp"

#include "PackChecker.hpp"
#include "rules/BoundedFile.hpp"
#include "rules/LevelTable.hpp"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <unistd.h>

namespace levelmaker {
namespace {

namespace fs = std::filesystem;

// Two 32-bit draws, each padded to eight hex digits (0x2a gives 0000002a), fill exactly kIdLength
// characters, so the result passes isPackId().
std::string newId() {
    std::random_device random;
    char hex[PackWriter::kIdLength + 1];
    std::snprintf(hex, sizeof hex, "%08x%08x", static_cast<unsigned>(random()),
                  static_cast<unsigned>(random()));
    return hex;
}

// The files an earlier pack's pack.json lists, and its id; false when `packFile` is not one the maker
// wrote.
bool readEarlier(const fs::path& packFile, std::vector<fs::path>& files, std::string& id) {
    std::string text;
    std::string fault;
    if (!spotdiff::rules::BoundedFile::read(packFile.string(), levelcheck::PackChecker::kMaxPackFileBytes,
                                            text, fault, spotdiff::rules::BoundedFile::Links::Refuse)) {
        return false;
    }
    rapidjson::Document doc;
    // The iterative parser keeps deeply nested JSON from using up the call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("title") || !doc["title"].IsString() ||
        !doc.HasMember("levels") || !doc["levels"].IsArray()) {
        return false;
    }
    const auto& levels = doc["levels"];
    files = {levelcheck::PackChecker::kPackFile, fs::path("level") / spotdiff::rules::LevelTable::kFileName};
    // Paths are built from the index, not from text in the JSON, so pack.json cannot name other
    // files for commit() to remove. Three levels give 2 + 3 x 2 = 8 paths.
    for (rapidjson::SizeType i = 0; i < levels.Size(); ++i) {
        // The maker numbers levels 1..N and gives level n the pictures of id n.
        if (!levels[i].IsObject() || !levels[i].HasMember("level") || !levels[i]["level"].IsInt() ||
            levels[i]["level"].GetInt() != static_cast<int>(i) + 1) {
            return false;
        }
        const std::string n = std::to_string(i + 1);
        files.push_back(fs::path("pic") / ("1-" + n + ".jpg"));
        files.push_back(fs::path("pic") / ("1-" + n + "a.jpg"));
    }
    // A missing or non-text id still counts as an earlier pack; begin() then draws a new id.
    const auto it = doc.FindMember("id");
    id = it != doc.MemberEnd() && it->value.IsString() ? it->value.GetString() : "";
    return true;
}

} // namespace

PackWriter::~PackWriter() {
    abandon();
}

bool PackWriter::isPackId(const std::string& text) {
    return text.size() == kIdLength && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

bool PackWriter::begin(const fs::path& target, std::string& why) {
    m_target = target;
    std::error_code ec;
    // symlink_status does not follow links, so a target that is itself a link to a folder is
    // refused below.
    const auto status = fs::symlink_status(target, ec);
    std::string earlierId;
    if (fs::exists(status)) {
        if (!fs::is_directory(status)) {
            why = target.string() + " is not a folder; choose another output folder";
            return false;
        }
        // An empty folder skips readEarlier(), which leaves m_earlier empty.
        if (!fs::is_empty(target, ec) &&
            !readEarlier(target / levelcheck::PackChecker::kPackFile, m_earlier, earlierId)) {
            why = target.string() + " is neither empty nor a level pack; choose another output folder";
            return false;
        }
        // Files are removed and written inside level/ and pic/: a link there would lead out of the pack.
        for (const char* folder : {"level", "pic"}) {
            const auto inner = fs::symlink_status(target / folder, ec);
            if (fs::exists(inner) && !fs::is_directory(inner)) {
                why = (target / folder).string() +
                      " is not a plain folder; a pack's level/ and pic/ may not be links or files";
                return false;
            }
        }
    }
    m_id = isPackId(earlierId) ? earlierId : newId();
    // A trailing slash leaves the path without a file name, hence the step to the parent:
    // /data/one/ and /data/one both give /data/.one.making-<pid>. Staging beside the target lets
    // commit() rename instead of copy.
    const fs::path absolute = fs::absolute(target, ec).lexically_normal();
    const std::string name =
        (absolute.has_filename() ? absolute : absolute.parent_path()).filename().string();
    m_staging = (absolute.has_filename() ? absolute : absolute.parent_path()).parent_path() /
                ("." + name + ".making-" + std::to_string(::getpid()));
    fs::remove_all(m_staging, ec);
    fs::create_directories(m_staging / "pic", ec);
    fs::create_directories(m_staging / "level", ec);
    if (ec) {
        why = "cannot create " + m_staging.string() + ": " + ec.message();
        m_staging.clear();
        return false;
    }
    return true;
}

bool PackWriter::commit(std::string& why) {
    std::error_code ec;
    auto fail = [&](const std::string& what) {
        why = what + ": " + ec.message();
        abandon();
        return false;
    };
    // With nothing to preserve, the whole staging folder becomes the target in one rename. The
    // empty folder is removed first to free the name.
    if (!fs::exists(m_target, ec) || fs::is_empty(m_target, ec)) {
        fs::remove(m_target, ec);
        fs::create_directories(m_target.parent_path().empty() ? fs::path(".") : m_target.parent_path(), ec);
        fs::rename(m_staging, m_target, ec);
        if (ec) {
            return fail("cannot move the new pack to " + m_target.string());
        }
        m_committed = true;
        return true;
    }
    // The new files go in over their earlier namesakes, then the earlier files the new pack lacks are
    // removed, and pack.json is replaced last: whenever the run stops, the folder keeps a pack.json, so
    // it is still a pack the maker can make again.
    std::vector<fs::path> files;
    // Besides pack.json, only the entries of level/ and pic/ are carried over here; anything else
    // in staging is deleted with it.
    for (const char* folder : {"level", "pic"}) {
        fs::create_directories(m_target / folder, ec);
        for (const auto& entry : fs::directory_iterator(m_staging / folder, ec)) {
            files.push_back(fs::path(folder) / entry.path().filename());
        }
    }
    for (const fs::path& file : files) {
        fs::rename(m_staging / file, m_target / file, ec);
        if (ec) {
            return fail("cannot move " + file.string() + " into " + m_target.string());
        }
    }
    // Going from five levels to three removes the pictures of levels 4 and 5. pack.json is skipped
    // because it must stay until its replacement is renamed over it.
    for (const fs::path& file : m_earlier) {
        if (file != levelcheck::PackChecker::kPackFile &&
            std::find(files.begin(), files.end(), file) == files.end()) {
            fs::remove(m_target / file, ec);
        }
    }
    const fs::path packFile = levelcheck::PackChecker::kPackFile;
    fs::rename(m_staging / packFile, m_target / packFile, ec);
    if (ec) {
        return fail("cannot move " + packFile.string() + " into " + m_target.string());
    }
    m_committed = true;
    fs::remove_all(m_staging, ec);
    return true;
}

void PackWriter::abandon() {
    if (!m_committed && !m_staging.empty()) {
        std::error_code ec;
        fs::remove_all(m_staging, ec);
    }
    // Clearing the path makes a second call, such as the destructor's, do nothing.
    m_staging.clear();
}

} // namespace levelmaker
