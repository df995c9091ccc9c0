#pragma once

#include <string>

namespace spotdiff::desktop {

// Plays a level pack in place of the built-in levels. The pack is read once and proven by the same
// checker as `levelcheck --pack` (file rules, table, pictures and every level's differences); a pack
// whose content hash was proven before skips the pixel checks. When it passes, the bytes read are laid
// over the asset root in memory, so its level table and pictures replace the built-in ones for the
// whole run, and the store moves to a folder of the pack's own (by its id), so its progress stays
// apart from the built-in levels' and follows each level's pictures (PackProgress).
// Call before the game first uses the store.
class PackSetup {
public:
    // `dataDir` is the built-in store's folder ("" for the platform default). True when the pack is in
    // use; false after one log line naming the pack and its first fault, with nothing changed.
    static bool apply(const std::string& packDir, const std::string& dataDir);
    // <data dir>/packs/<title, letters and digits only>-<16 hex digits of the table's hash>: a pack
    // made again from changed pictures starts afresh, the same pack moved elsewhere keeps its progress.
    static std::string storeFolderFor(const std::string& dataDir, const std::string& title,
                                      const std::string& tableText);
    // <data dir>/packs/<title, letters and digits only>-id-<pack id>: the folder of a pack with an id,
    // the same through every remake, apart from every other pack with the same title.
    static std::string storeFolderForId(const std::string& dataDir, const std::string& title,
                                        const std::string& id);
};

} // namespace spotdiff::desktop
