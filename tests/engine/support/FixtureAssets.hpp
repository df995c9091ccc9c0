#pragma once

#include "engine/backend/sdl/SdlImageDecoder.hpp"
#include "engine/io/FileUtils.hpp"

#include <string>

namespace stage::test_support {

// Points the live engine's file lookup at a fixture folder of the source tree and installs the real
// decoder.
inline void useFixtureAssets(const std::string& folderBelowSource) {
    stage::io::FileUtils& files = stage::io::FileUtils::getInstance();
    files.setAssetRoot(std::string(SPOTDIFF_SOURCE_DIR) + "/" + folderBelowSource);
    files.setSearchPaths({});
    stage::backend::sdl::SdlImageDecoder::install();
}

} // namespace stage::test_support
