/*
 * Registers merge rules with the user-default store, one per key prefix, that combine the file's
 * finds with those kept in memory. A rule gets the key and a reader for each side and returns the
 * text to store. Each rule rebuilds the same union from both coordinate lists, whichever key it
 * was called for, so the x list, the y list and the star count agree without sharing state.
 */
#include "data/FindsMerge.hpp"

#include "data/DataCenter.hpp"
#include "engine/io/UserDefault.hpp"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace spotdiff::data {

namespace {

using stage::io::UserDefault;

constexpr const char* kFoundX = "user_pos_found_x_";
constexpr const char* kFoundY = "user_pos_found_y_";
constexpr const char* kStars = "user_data_level_stars_";

using Pairs = std::vector<std::pair<int, int>>;

// Pairs the two lists by index and drops the surplus of the longer one: three xs and two ys give
// two pairs. An absent key counts as an empty list.
Pairs pairsOf(const UserDefault::TextReader& read, const std::string& level) {
    const ValueVector xs = DataCenter::decode(read(kFoundX + level).value_or(""));
    const ValueVector ys = DataCenter::decode(read(kFoundY + level).value_or(""));
    Pairs out;
    for (std::size_t i = 0; i < std::min(xs.size(), ys.size()); ++i) {
        out.emplace_back(xs[i].asInt(), ys[i].asInt());
    }
    return out;
}

// The file's finds, then memory's that the file lacks.
Pairs united(const UserDefault::TextReader& file, const UserDefault::TextReader& kept, const std::string& level) {
    Pairs all = pairsOf(file, level);
    for (const auto& p : pairsOf(kept, level)) {
        // The search includes pairs already added, so one repeated in memory's list goes in once.
        // File (1,2), (3,4) with memory (3,4), (5,6) gives (1,2), (3,4), (5,6).
        if (std::find(all.begin(), all.end(), p) == all.end()) {
            all.push_back(p);
        }
    }
    return all;
}

} // namespace

void FindsMerge::install() {
    const auto lists = [](std::string_view key, const UserDefault::TextReader& file, const UserDefault::TextReader& kept) {
        const bool isX = key.starts_with(kFoundX);
        // Cutting by the x prefix also serves y keys because both prefixes have the same length;
        // they must stay equally long.
        const std::string level(key.substr(std::string_view(kFoundX).size()));
        ValueVector out;
        for (const auto& [x, y] : united(file, kept, level)) {
            // Stored as floats of whole numbers, as a find writes them.
            out.emplace_back(static_cast<float>(isX ? x : y));
        }
        return DataCenter::encode(out);
    };
    UserDefault::setMergeRule(kFoundX, lists);
    UserDefault::setMergeRule(kFoundY, lists);
    UserDefault::setMergeRule(kStars, [](std::string_view key, const UserDefault::TextReader& file,
                                         const UserDefault::TextReader& kept) {
        const std::string level(key.substr(std::string_view(kStars).size()));
        const std::optional<std::string> stars = kept(key);
        // An absent count is 0. The larger number wins: memory's 4 stars stay 4 even if the union
        // holds 3 finds.
        const long long keptStars = stars ? std::strtoll(stars->c_str(), nullptr, 10) : 0;
        // The stars light the finds: as many as the united lists hold.
        return std::to_string(std::max(keptStars, static_cast<long long>(united(file, kept, level).size())));
    });
}

} // namespace spotdiff::data
