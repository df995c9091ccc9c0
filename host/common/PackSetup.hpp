#pragma once

#include <string>

namespace spotdiff::desktop {

// Plays a level pack in place of the built-in levels. The pack is proven first by the same checker
// as `levelcheck --pack` (table, pictures and every level's differences); when it passes, its folder
// is laid over the asset root, so its level table and pictures replace the built-in ones, and the
// store moves to a folder of the pack's own, so its progress stays apart from the built-in levels'.
// Call before the store is first opened.
class PackSetup {
public:
    // `dataDir` is the built-in store's folder ("" for the platform default). True when the pack is in
    // use; false after one log line naming the pack and its first fault, with nothing changed.
    static bool apply(const std::string& packDir, const std::string& dataDir);
    // <data dir>/packs/<title, letters and digits only>-<16 hex digits of the table's hash>: a pack
    // made again from changed pictures starts afresh, the same pack moved elsewhere keeps its progress.
    static std::string storeFolderFor(const std::string& dataDir, const std::string& title,
                                      const std::string& tableText);
};

} // namespace spotdiff::desktop
