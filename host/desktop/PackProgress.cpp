/*
 * Carries saved progress over to new level numbers by matching content hashes. One pass over the
 * store collects each level's old hash and its progress entries in memory. The old keys are then
 * deleted, the entries are written back under the number that now shows the same content, and the
 * hash keys are replaced. Old and new keys share the same names, so all reading has to finish
 * before the first delete.
 */
#include "host/desktop/PackProgress.hpp"

#include "engine/base/Log.hpp"
#include "engine/io/UserDefault.hpp"

#include <cstdlib>
#include <vector>

namespace spotdiff::desktop {

namespace {

using stage::io::UserDefault;

// The keys that hold one level's progress, each followed by the level number.
constexpr const char* kLevelPrefixes[] = {"user_data_level_stars_", "user_data_level_finish_",
                                          "user_pos_found_x_", "user_pos_found_y_"};

// The level number after `prefix` in `key`, or 0.
int levelOf(const std::string& key, const std::string& prefix) {
    // With the prefix "user_pos_found_x_", the key "user_pos_found_x_12" gives 12, while the bare
    // prefix or "user_pos_found_x_1a" gives 0. At most six digits are taken, which keeps atoi
    // within the range of int. Callers treat 0 as no match, so levels count from 1.
    if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0 ||
        key.find_first_not_of("0123456789", prefix.size()) != std::string::npos ||
        key.size() - prefix.size() > 6) {
        return 0;
    }
    return std::atoi(key.c_str() + prefix.size());
}

// An entry carries its value as text, so it goes back through the setter of its own type and keeps
// that type under the new key.
void put(UserDefault& store, const std::string& key, const UserDefault::Entry& e) {
    switch (e.type) {
    case UserDefault::Type::Integer:
        store.setIntegerForKey(key, std::atoi(e.value.c_str()));
        break;
    case UserDefault::Type::Boolean:
        store.setBoolForKey(key, e.value == "true");
        break;
    case UserDefault::Type::Text:
        store.setStringForKey(key, e.value);
        break;
    }
}

} // namespace

int PackProgress::follow(const std::map<int, std::string>& contentByLevel) {
    UserDefault& store = UserDefault::getInstance();
    // What the store knows: the pictures each level showed, and each level's progress entries.
    // Levels of one content in level order: copies of a pair are matched first to first.
    std::map<std::string, std::vector<int>> levelsByContent;
    std::map<int, std::string> contentKeys;
    std::map<int, std::vector<std::pair<std::string, UserDefault::Entry>>> progress;
    for (const UserDefault::Entry& e : store.getAllEntries()) {
        if (const int level = levelOf(e.key, kContentKey); level > 0) {
            contentKeys.emplace(level, e.value);
            continue;
        }
        for (const char* prefix : kLevelPrefixes) {
            if (const int level = levelOf(e.key, prefix); level > 0) {
                progress[level].emplace_back(prefix, e);
            }
        }
    }
    for (const auto& [level, content] : contentKeys) {
        levelsByContent[content].push_back(level);
    }
    // How many earlier levels of each content are already handed out. If content A was at levels 2
    // and 5 and is now at 1, 2 and 3, level 1 takes the progress of 2, level 2 takes that of 5,
    // and level 3 finds both taken and gets none.
    std::map<std::string, std::size_t> taken;
    const UserDefault::Batch batch;
    int moved = 0;
    if (!contentKeys.empty()) {
        // Every old entry goes before any is written back. When levels 1 and 2 swap places, a
        // later delete would wipe what was just stored under the same key.
        for (const auto& [level, entries] : progress) {
            for (const auto& [prefix, e] : entries) {
                store.deleteValueForKey(e.key);
            }
        }
        for (const auto& [level, content] : contentByLevel) {
            const auto from = levelsByContent.find(content);
            if (from == levelsByContent.end() || taken[content] == from->second.size()) {
                continue;
            }
            const int earlier = from->second[taken[content]++];
            moved += earlier != level ? 1 : 0;
            for (const auto& [prefix, e] : progress[earlier]) {
                put(store, prefix + std::to_string(level), e);
            }
        }
        // Covers levels the pack no longer has, whose hash would otherwise be matched again on the
        // next run.
        for (const auto& [level, content] : contentKeys) {
            store.deleteValueForKey(kContentKey + std::to_string(level));
        }
    }
    for (const auto& [level, content] : contentByLevel) {
        store.setStringForKey(kContentKey + std::to_string(level), content);
    }
    if (moved > 0) {
        stage::log("level pack: the progress of %d level(s) follows their pictures to new level numbers",
                   moved);
    }
    return moved;
}

} // namespace spotdiff::desktop
