#pragma once

#include "engine/backend/sdl/SdlImageDecoder.hpp"
#include "engine/io/FileUtils.hpp"
#include "engine/render/SpriteFrameCache.hpp"
#include "engine/render/TextureCache.hpp"

#include <string>

namespace stage::test_support {

// Points the file lookup at a fixture folder of the source tree, installs the real decoder and empties
// the texture and frame caches, so each test starts from the same engine state.
inline void useFixtureAssets(const std::string& folderBelowSource) {
    stage::io::FileUtils& files = stage::io::FileUtils::getInstance();
    files.setAssetRoot(std::string(SPOTDIFF_SOURCE_DIR) + "/" + folderBelowSource);
    files.setSearchPaths({});
    stage::backend::sdl::SdlImageDecoder::install();
    stage::render::SpriteFrameCache::getInstance().removeSpriteFrames();
    stage::render::TextureCache::getInstance().removeAllTextures();
}

} // namespace stage::test_support
