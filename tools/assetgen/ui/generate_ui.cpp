// Draws every UI image of the game into an asset root: the sprite-frame atlas ui/all_image.{plist,png},
// the standalone pictures in ui/ and the host's advertisement placards in ad/.
#include "AtlasPacker.hpp"
#include "BackgroundArt.hpp"
#include "ButtonArt.hpp"
#include "DialogArt.hpp"
#include "DigitArt.hpp"
#include "EffectArt.hpp"
#include "FrameParts.hpp"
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
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// Packs every frame's parts (see FrameParts) and writes the sheet and its property list. Each part is
// drawn with the texels around it in its image in the packer's padding, so a renderer that filters
// across a part's edge reads what it would read in the whole image.
void writeAtlas(const ImageSet& frames, const fs::path& uiDir) {
    struct Placed {
        std::size_t image;
        ImagePart part;
    };
    std::vector<Placed> placed;
    std::vector<AtlasPacker::Size> sizes;
    for (std::size_t i = 0; i < frames.images().size(); ++i) {
        const NamedImage& image = frames.images()[i];
        const std::vector<ImagePart> parts = FrameParts::of(image.canvas);
        for (std::size_t k = 0; k < parts.size(); ++k) {
            placed.push_back({i, parts[k]});
            sizes.push_back({image.name + "#" + std::to_string(k), parts[k].width, parts[k].height});
        }
    }
    const AtlasLayout packed = AtlasPacker().pack(sizes);
    Canvas sheet(packed.width, packed.height);
    AtlasLayout layout{packed.width, packed.height, {}};
    for (std::size_t i = 0; i < packed.frames.size(); ++i) {
        const AtlasFrame& f = packed.frames[i];
        const NamedImage& image = frames.images()[placed[i].image];
        const ImagePart& part = placed[i].part;
        cairo_set_source_surface(sheet.cr(), image.canvas.surface(), f.x - part.x, f.y - part.y);
        cairo_rectangle(sheet.cr(), f.x - 1, f.y - 1, f.width + 2, f.height + 2);
        cairo_fill(sheet.cr());
        const bool whole = part.width == image.canvas.width() && part.height == image.canvas.height();
        if (whole) {
            layout.frames.push_back(AtlasFrame{image.name, f.x, f.y, f.width, f.height, {}});
            continue;
        }
        if (layout.frames.empty() || layout.frames.back().name != image.name) {
            layout.frames.push_back(
                AtlasFrame{image.name, 0, 0, image.canvas.width(), image.canvas.height(), {}});
        }
        layout.frames.back().pieces.push_back(AtlasPiece{f.x, f.y, f.width, f.height, part.x, part.y});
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
