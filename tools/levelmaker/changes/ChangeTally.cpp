/*
 * Puts the counts gathered on one photo into words: a summary of what was found, tried and
 * dropped, and advice on which photos to give instead. Both texts rank the drop reasons through
 * one helper, so advice that turns on a reason uses the one the summary lists first. Neither
 * changes the tally.
 */
#include "ChangeTally.hpp"

#include <algorithm>
#include <vector>

namespace levelmaker::changes {
namespace {

constexpr std::size_t kReasonsShown = 3;

std::vector<std::pair<std::string, int>> commonest(const std::map<std::string, int>& dropped) {
    std::vector<std::pair<std::string, int>> reasons(dropped.begin(), dropped.end());
    // Most first; the map's order breaks ties, so the words are the same on every run.
    std::stable_sort(reasons.begin(), reasons.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return reasons;
}

bool startsWith(const std::string& text, const std::string& head) {
    // Searching backwards from position 0 can match only at the very start, so the rest of the
    // text is not scanned.
    return text.rfind(head, 0) == 0;
}

} // namespace

std::string ChangeTally::summary() const {
    std::string text = std::to_string(segments) + " object-like segment" + (segments == 1 ? "" : "s") + ", " +
                       std::to_string(tried) + " edit" + (tried == 1 ? "" : "s") + " tried, " +
                       std::to_string(fair) + " fair";
    if (fair > 0) {
        text += " at " + std::to_string(places) + (places == 1 ? " place" : " places") + " apart";
    }
    if (unproven > 0) {
        text += "; " + std::to_string(unproven) +
                " failed the proof of the whole pair (merged with another change or faded in the JPEG)";
    }
    const auto reasons = commonest(dropped);
    for (std::size_t i = 0; i < reasons.size() && i < kReasonsShown; ++i) {
        text += (i == 0 ? "; dropped as it " : ", ") + reasons[i].first + " (" +
                std::to_string(reasons[i].second) + ")";
    }
    // With reasons counted 40, 30, 9, 5 and 2, the first three are named and the rest become
    // "other faults (7)".
    if (reasons.size() > kReasonsShown) {
        int rest = 0;
        for (std::size_t i = kReasonsShown; i < reasons.size(); ++i) {
            rest += reasons[i].second;
        }
        text += ", other faults (" + std::to_string(rest) + ")";
    }
    return text;
}

std::string ChangeTally::advice() const {
    const std::string best = "photos of several separate objects on plainer ground work best (toys on a "
                             "floor, fruit on a table, boats on calm water)";
    if (segments == 0) {
        return "nothing in it stands out from its surroundings as a separate object small enough to "
               "edit; " +
               best + "; landscapes, skies, water, grass and close-ups of one subject give few";
    }
    // Nine fair edits at 2 places count as crowded (9 >= 4), while 3 at 2 places do not (3 < 4).
    // The fair > 0 test keeps out 0 edits at 0 places, where 0 >= 0 would hold.
    if (fair > 0 && fair >= 2 * places && places < 3) {
        return "its fair edits crowd " + std::to_string(places) + (places == 1 ? " spot" : " spots") +
               " (edits of one object or of objects side by side); " + best + ", spread over the picture";
    }
    const auto reasons = commonest(dropped);
    // Only the start is compared because the ending may vary, for example by kind of vision. Each
    // ending is its own key in the map, so their counts are not added together when ranking.
    if (!reasons.empty() && startsWith(reasons.front().first, "is too faint")) {
        return "its objects differ too little from what lies around them for an edit to be seen "
               "clearly; " +
               best + ", in clear light and of colours apart from their ground";
    }
    if (!reasons.empty()) {
        return "most edits showed on its busy or mixed ground; " + best +
               "; close-ups of one subject, foliage and grass give few";
    }
    return best;
}

} // namespace levelmaker::changes
