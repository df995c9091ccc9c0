/*
 * Supplies the shared picture names and registers the asset folders, so that files can be asked
 * for by bare name.
 */
#include "core/ResourceUtil.hpp"

#include "engine/io/FileUtils.hpp"

namespace spotdiff::core {

const char* const s_all_image_plist = "all_image.plist";
const char* const s_mark_yes = "pic/image_yes.png";
const char* const s_1 = "pic/1.png";
const char* const s_2 = "pic/2.png";
const char* const s_3 = "pic/3.png";
const char* const s_go = "pic/GO.png";

const std::vector<std::string>& ResourceUtil::startUpImages() {
    static const std::vector<std::string> names = {"Loading.png",   "Loading1.png", "Loading2.png",
                                                   "all_image.png", "home_bg.png",  "game_bg.png",
                                                   "num_big.png",   "num_small.png"};
    return names;
}

void ResourceUtil::initLocal() {
    auto& files = stage::io::FileUtils::getInstance();
    // The order matters: each folder goes ahead of those added before it, so a name present in
    // both "ui" and "music" resolves to the one in "music".
    for (const char* folder : {"ui", "pic", "level", "ad", "music"}) {
        files.addSearchPath(folder, true);
    }
}

} // namespace spotdiff::core
