#pragma once

#include "IconPainter.hpp"
#include "ImageSet.hpp"

#include <optional>
#include <string>

namespace assetgen {

// One button picture: a round icon button when `label` is empty, otherwise a capsule with an
// optional icon on its left and the label beside it.
struct ButtonSpec {
    std::string name;
    int width = 0;
    int height = 0;
    Skin skin;
    std::optional<Icon> icon;
    std::string label;
};

// Every button of the game: the atlas frames "ui/btn_*.png" and the exit dialog's "ok.png" and
// "cancel.png" (standalone files).
class ButtonArt {
public:
    void paint(ImageSet& frames, ImageSet& files) const;
    static void paintButton(Canvas& canvas, const ButtonSpec& button);
};

} // namespace assetgen
