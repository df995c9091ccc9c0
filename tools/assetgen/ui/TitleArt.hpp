#pragma once

#include "ImageSet.hpp"
#include "Palette.hpp"

#include <string>
#include <vector>

namespace assetgen {

// Words as pictures: ribbon titles for panels ("ui/title_*.png"), short captions
// ("ui/caption_*.png"), short paragraphs ("ui/text_*.png") and the home logo ("ui/logo.png").
class TitleArt {
public:
    void paint(ImageSet& frames) const;

private:
    static void ribbonTitle(Canvas& canvas, const std::string& text, const Skin& skin);
    static void caption(Canvas& canvas, const std::string& text, const Rgba& fill);
    static void paragraph(Canvas& canvas, const std::vector<std::string>& lines);
    static void logo(Canvas& canvas);
};

} // namespace assetgen
