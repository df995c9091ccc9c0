#pragma once

#include <map>
#include <string>

namespace spotdiff::desktop {

// Keeps a level pack's progress with its levels' pictures, not their numbers. The pack's store holds,
// for every level n, "pack_level_content_<n>": the content hash of the pictures level n showed when
// last played. When the pack changes (levels added, removed or reordered), the progress of each level
// (its stars, finish flag and found positions) moves to the level that now shows the same pictures;
// a level with new pictures starts afresh. Levels that show the same pictures are matched in level
// order, each keeping its own progress. A store without such keys (a pack played before they
// existed) keeps its progress by number and gets them.
class PackProgress {
public:
    static constexpr const char* kContentKey = "pack_level_content_";

    // `contentByLevel`: level number to the content hash of its two pictures. Writes into the open
    // store in one batch. Returns how many levels' progress moved.
    static int follow(const std::map<int, std::string>& contentByLevel);

    PackProgress() = delete;
};

} // namespace spotdiff::desktop
