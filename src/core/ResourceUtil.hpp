#pragma once

#include <string>
#include <vector>

namespace spotdiff::core {

// The asset folders and shared image names.
class ResourceUtil {
public:
    // Puts "ui", "pic", "level", "ad" and "music" in front of the search paths, each at the front, so
    // lookups try "music", "ad", "level", "pic", "ui", then the asset root.
    static void initLocal();
    // The pictures start-up always shows, in the order it first needs them: the loading screen's,
    // the UI atlas, then the home screen's background, the background layer under every screen
    // and the digit sheets. Decoded ahead while the
    // loading scene runs; any other picture is decoded when it is first drawn.
    static const std::vector<std::string>& startUpImages();

    ResourceUtil() = delete;
};

extern const char* const s_all_image_plist;
extern const char* const s_mark_yes;
extern const char* const s_1;
extern const char* const s_2;
extern const char* const s_3;
extern const char* const s_go;

} // namespace spotdiff::core
