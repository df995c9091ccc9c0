#pragma once

#include "FuzzSupport.hpp"
#include "engine/Engine.hpp"
#include "engine/io/FileUtils.hpp"
#include "engine/render/AtlasReader.hpp"
#include "engine/render/SpriteFrameCache.hpp"
#include "engine/render/TextureCache.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace spotdiff::fuzzing {

// An asset root holding the fuzzed "fuzz.plist" and a "sheet.png" whose 256 x 256 texture is already
// in the texture cache, so atlases naming it load their frames without an image decoder.
class AtlasWorld {
public:
    static constexpr int kSheetSide = 256;
    static constexpr const char* kPlist = "fuzz.plist";
    static constexpr const char* kSheet = "sheet.png";

    AtlasWorld() : m_folder("atlas") {
        m_folder.write(kSheet, "texture kept in the cache");
        m_sheet = stage::render::Texture::create(
            kSheetSide, kSheetSide, std::vector<std::uint8_t>(std::size_t{kSheetSide} * kSheetSide * 4, 255),
            kSheet);
    }

    // Points the file utility at this root and makes sure the sheet is cached.
    void enter() {
        stage::io::FileUtils& files = stage::io::FileUtils::getInstance();
        files.setAssetRoot(m_folder.path().string());
        files.setSearchPaths({});
        stage::render::TextureCache::getInstance().addTexture(files.fullPathForFilename(kSheet), m_sheet);
    }
    const TempFolder& folder() const { return m_folder; }
    const stage::render::Texture* sheet() const { return m_sheet.get(); }

private:
    TempFolder m_folder;
    stage::RefPtr<stage::render::Texture> m_sheet;
};

} // namespace spotdiff::fuzzing

// Loads arbitrary bytes as an atlas property list, read from memory and through the sprite-frame
// cache. The reader keeps only frames with a name and a positive rectangle at non-negative texels (a
// frame in pieces: its size at the origin, each piece a positive rectangle inside it);
// an atlas on the cached sheet loads, the last frame of each name that fits the sheet is the one the
// cache holds, and removing the file's frames leaves none of them behind.
inline int fuzzAtlas(const std::uint8_t* data, std::size_t size) {
    using namespace spotdiff::fuzzing;
    namespace render = stage::render;
    static AtlasWorld world;
    // Each input on a fresh engine, so none sees what an earlier one left in the caches.
    const stage::Engine engine;
    world.enter();
    render::SpriteFrameCache& cache = render::SpriteFrameCache::getInstance();

    const std::string_view text = asText(data, size);
    const std::optional<render::AtlasDocument> doc = render::AtlasReader::parse(text, AtlasWorld::kPlist);
    // What each name's cached frame must be: the rectangle and the pieces of the last frame of that
    // name that fits the sheet.
    struct Expected {
        stage::Rect rect;
        std::vector<render::FramePiece> pieces;
    };
    std::map<std::string, std::optional<Expected>> expected;
    if (doc) {
        require(!doc->textureName.empty(), "a parsed atlas names its texture");
        const float side = static_cast<float>(AtlasWorld::kSheetSide);
        const auto onSheet = [side](const stage::Rect& r) { return r.maxX() <= side && r.maxY() <= side; };
        for (const render::AtlasDocument::Frame& frame : doc->frames) {
            require(!frame.name.empty(), "parsed frames have names");
            require(frame.rect.size.width > 0.f && frame.rect.size.height > 0.f,
                    "parsed frames are not empty");
            require(frame.rect.minX() >= 0.f && frame.rect.minY() >= 0.f, "parsed frames start on the sheet");
            // A frame in pieces holds only its size: its pieces must lie on the sheet, the whole may be
            // larger than it.
            bool fits = !frame.pieces.empty() || onSheet(frame.rect);
            for (const render::FramePiece& piece : frame.pieces) {
                require(piece.rect.size.width > 0.f && piece.rect.size.height > 0.f &&
                            piece.rect.minX() >= 0.f && piece.rect.minY() >= 0.f,
                        "parsed pieces are rectangles on the sheet");
                require(piece.offset.x >= 0.f && piece.offset.y >= 0.f &&
                            piece.offset.x + piece.rect.size.width <= frame.rect.size.width &&
                            piece.offset.y + piece.rect.size.height <= frame.rect.size.height,
                        "parsed pieces lie inside their frame");
                fits = fits && onSheet(piece.rect);
            }
            require(frame.pieces.empty() || frame.rect.origin == stage::Vec2{},
                    "a frame in pieces has its size at the origin");
            auto& slot = expected[frame.name];
            if (fits) {
                slot = Expected{frame.rect, frame.pieces};
            }
        }
    }

    world.folder().write(AtlasWorld::kPlist, text);
    const bool loaded = cache.addSpriteFramesWithFile(AtlasWorld::kPlist);
    require(loaded == cache.isSpriteFramesWithFileLoaded(AtlasWorld::kPlist), "a loaded file is known");
    if (!doc) {
        require(!loaded, "a file the reader rejects does not load");
        return 0;
    }
    if (doc->textureName == AtlasWorld::kSheet) {
        require(loaded, "an atlas on an existing sheet loads");
        for (const auto& [name, want] : expected) {
            const stage::RefPtr<render::SpriteFrame> frame = cache.getSpriteFrameByName(name);
            require(static_cast<bool>(frame) == want.has_value(),
                    "a frame is cached when one of its name fits");
            if (frame) {
                require(frame->getRect() == want->rect && frame->getPieces() == want->pieces,
                        "the last fitting frame of a name wins");
                const render::Texture* shown = frame->getTexture();
                require((want->pieces.empty() ? shown : shown->fromPieces()) == world.sheet(),
                        "frames show the atlas's sheet");
            }
        }
        require(cache.addSpriteFramesWithFile(AtlasWorld::kPlist), "loading a file again is a no-op");
    }
    cache.removeSpriteFramesFromFile(AtlasWorld::kPlist);
    require(!cache.isSpriteFramesWithFileLoaded(AtlasWorld::kPlist), "a removed file is forgotten");
    for (const auto& entry : expected) {
        require(!cache.getSpriteFrameByName(entry.first), "removing a file removes its frames");
    }
    return 0;
}
