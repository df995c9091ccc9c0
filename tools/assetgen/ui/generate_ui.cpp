// Draws every UI image of the game into an asset root: the sprite-frame atlas ui/all_image.{plist,png},
// the standalone pictures in ui/ and the host's advertisement placards in ad/.
#include "AtlasPacker.hpp"
#include "BackgroundArt.hpp"
#include "ButtonArt.hpp"
#include "DialogArt.hpp"
#include "DigitArt.hpp"
#include "EffectArt.hpp"
#include "ImageSet.hpp"
#include "LoadingArt.hpp"
#include "PanelArt.hpp"
#include "PlistWriter.hpp"
#include "TitleArt.hpp"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

void writeAtlas(const ImageSet& frames, const fs::path& uiDir) {
    std::vector<AtlasPacker::Size> sizes;
    for (const auto& image : frames.images()) {
        sizes.push_back({image.name, image.canvas.width(), image.canvas.height()});
    }
    const AtlasLayout layout = AtlasPacker().pack(sizes);
    Canvas sheet(layout.width, layout.height);
    for (std::size_t i = 0; i < layout.frames.size(); ++i) {
        const AtlasFrame& f = layout.frames[i];
        cairo_set_source_surface(sheet.cr(), frames.images()[i].canvas.surface(), f.x, f.y);
        cairo_rectangle(sheet.cr(), f.x, f.y, f.width, f.height);
        cairo_fill(sheet.cr());
    }
    sheet.writePng(uiDir / "all_image.png");
    PlistWriter::write(uiDir / "all_image.plist", layout, "all_image.png");
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs("usage: spotdiff_ui_images ASSET_ROOT\n"
                       "Draws every UI image of the game (the sprite atlas, the standalone pictures, the "
                       "placards).\n",
                       stdout);
            return 0;
        }
    }
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " ASSET_ROOT\n";
        return 2;
    }
    try {
        const fs::path root = argv[1];
        ImageSet frames;
        ImageSet files;
        ButtonArt().paint(frames, files);
        EffectArt().paint(frames, files);
        PanelArt().paint(frames);
        TitleArt().paint(frames);
        DigitArt().paint(files);
        LoadingArt().paint(files);
        BackgroundArt().paint(files);
        DialogArt().paint(files);

        writeAtlas(frames, root / "ui");
        for (const auto& image : files.images()) {
            // Names with a folder ("ad/...") go below the root; bare names are UI pictures.
            const bool hasFolder = image.name.find('/') != std::string::npos;
            image.canvas.writePng(hasFolder ? root / image.name : root / "ui" / image.name);
        }
    } catch (const std::exception& e) {
        std::cerr << "ui images: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
