// Draws the web page's icons into ASSET_ROOT/web (the web build copies them next to the page).
//
//   spotdiff_web_icons ASSET_ROOT
#include "ImageSet.hpp"
#include "WebIconArt.hpp"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>

int main(int argc, char** argv) {
    // A help request is answered before the arguments are counted and exits with 0; a wrong count
    // exits with 2, a failure while drawing or writing with 1.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs("usage: spotdiff_web_icons ASSET_ROOT\n"
                       "Draws the web page's icons into the asset root.\n",
                       stdout);
            return 0;
        }
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: spotdiff_web_icons ASSET_ROOT\n");
        return 2;
    }
    try {
        assetgen::ImageSet files;
        // All icons are painted into memory before the first is written, so an exception during
        // painting leaves the files already in the folder as they were. The image names serve
        // directly as file names.
        assetgen::WebIconArt().paint(files);
        const std::filesystem::path dir = std::filesystem::path(argv[1]) / "web";
        for (const auto& image : files.images()) {
            image.canvas.writePng(dir / image.name);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "spotdiff_web_icons: %s\n", e.what());
        return 1;
    }
    return 0;
}
