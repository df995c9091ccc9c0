#pragma once

#include "engine/base/Ref.hpp"
#include "engine/render/SpriteFrame.hpp"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace stage {
class Engine;
}

namespace stage::render {

// Named sprite frames, mostly from atlas property lists (docs/atlas-format.md). A frame name is used
// as it stands ("pic/star.png" is a name, not a path). Frames hold their sheet's texture, so an
// atlas's texture stays in the TextureCache while its frames are loaded.
class SpriteFrameCache {
public:
    // The live stage::Engine's sprite frames.
    static SpriteFrameCache& getInstance();

    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // Loads every good frame of atlas `plistName` (found through io::FileUtils); a frame of the same
    // name from an earlier file is replaced. Bad frames are logged and skipped. False, with a log line
    // naming the file, when the file or its texture cannot be loaded; loading a file again is a no-op.
    bool addSpriteFramesWithFile(std::string_view plistName);
    bool isSpriteFramesWithFileLoaded(std::string_view plistName) const;
    // Removes the frames that `plistName` added (and that no later file replaced).
    void removeSpriteFramesFromFile(std::string_view plistName);

    void addSpriteFrame(RefPtr<SpriteFrame> frame, const std::string& name);
    void removeSpriteFrameByName(std::string_view name);
    void removeSpriteFrames();
    // Null when no frame has that name.
    RefPtr<SpriteFrame> getSpriteFrameByName(std::string_view name) const;

    // How layouts and widgets name a picture: the frame of that name if there is one, else a frame over
    // the whole image file of that name (loaded through the TextureCache). Null, after a log line
    // naming it, when neither exists.
    RefPtr<SpriteFrame> findFrameOrImage(std::string_view name);

private:
    friend class stage::Engine;
    SpriteFrameCache() = default;

    std::map<std::string, RefPtr<SpriteFrame>, std::less<>> m_frames;
    // Atlas file name -> the frames it added (the pointer only identifies the frame, it does not own it).
    std::map<std::string, std::vector<std::pair<std::string, const SpriteFrame*>>, std::less<>> m_files;
};

} // namespace stage::render
