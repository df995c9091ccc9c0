#include "ButtonArt.hpp"

#include <vector>

namespace assetgen {

namespace pal = palette;

void ButtonArt::paintButton(Canvas& canvas, const ButtonSpec& button) {
    const UiPainter p(canvas.cr());
    const IconPainter icons(p);
    const double w = button.width;
    const double h = button.height;
    // The bottom lip takes a few pixels; content is centred on the face above it.
    const double faceCy = (h - h * 0.09) / 2 + 1;
    // An empty label selects the round form. Its radius comes from the width alone, so such
    // buttons need equal width and height to fill their canvas.
    if (button.label.empty()) {
        p.disc(w / 2, h / 2, w / 2 - 1, button.skin, 5);
        if (button.icon) {
            icons.draw(*button.icon, w / 2, faceCy, w * 0.62);
        }
        return;
    }
    p.capsule(1, 1, w - 2, h - 2, h * 0.36, button.skin, 5);
    // Without an icon both text margins are 0.3 h, which centres the label on the button.
    double textLeft = h * 0.3;
    if (button.icon) {
        // For the 380x124 "Levels" button the icon is 76.9 pixels wide and starts at 27.3, so the
        // text begins at 108.2, four pixels after it.
        const double iconSize = h * 0.62;
        icons.draw(*button.icon, h * 0.22 + iconSize / 2, faceCy, iconSize);
        textLeft = h * 0.22 + iconSize + 4;
    }
    // With the same button the text area ends at 342.8, so the label is centred at 225.5 and has
    // 234.6 pixels of width to fit into.
    const double textRight = w - h * 0.3;
    TextStyle style;
    style.size = h * 0.4;
    style.outlineWidth = h * 0.055;
    p.fittedText(button.label, (textLeft + textRight) / 2, faceCy, textRight - textLeft, style);
}

void ButtonArt::paint(ImageSet& frames, ImageSet& files) const {
    using pal::amber;
    using pal::blue;
    using pal::grape;
    using pal::green;
    using pal::rose;
    using pal::slate;
    const std::vector<ButtonSpec> atlas = {
        {"ui/btn_back.png", 96, 96, blue, Icon::Back, ""},
        {"ui/btn_pause.png", 96, 96, amber, Icon::Pause, ""},
        {"ui/btn_tip.png", 96, 96, grape, Icon::Bulb, ""},
        {"ui/btn_close.png", 80, 80, rose, Icon::Cross, ""},
        {"ui/btn_left.png", 88, 88, green, Icon::Left, ""},
        {"ui/btn_right.png", 88, 88, green, Icon::Right, ""},
        // The on button is shown while the sound is off, so it shows the muted speaker; the off
        // button is shown while it plays.
        {"ui/btn_music_on.png", 96, 96, slate, Icon::SoundOff, ""},
        {"ui/btn_music_off.png", 96, 96, blue, Icon::SoundOn, ""},
        {"ui/btn_rank.png", 96, 96, amber, Icon::Trophy, ""},
        {"ui/btn_fb.png", 96, 96, blue, Icon::Share, ""},
        {"ui/btn_level.png", 380, 124, green, Icon::Grid, "Levels"},
        {"ui/btn_relay.png", 380, 124, amber, Icon::Clock, "Relay"},
        {"ui/btn_challenge.png", 320, 110, green, Icon::Play, "Start"},
        // Wide enough for a label as tall as the others' on a small phone.
        {"ui/btn_pass.png", 190, 84, amber, Icon::Skip, "Skip"},
        {"ui/btn_replay.png", 230, 90, blue, Icon::Replay, "Replay"},
        {"ui/btn_next.png", 230, 90, green, Icon::Play, "Next"},
        {"ui/btn_resume.png", 320, 104, green, Icon::Play, "Resume"},
        {"ui/btn_home.png", 320, 104, blue, Icon::Home, "Home"},
        {"ui/btn_addtime.png", 340, 104, amber, Icon::Video, "+20s video"},
        {"ui/btn_giveup.png", 340, 104, slate, Icon::Flag, "Give up"},
        {"ui/btn_again.png", 320, 104, green, Icon::Replay, "Again"},
        {"ui/btn_start.png", 300, 100, green, Icon::Play, "Play"},
        {"ui/btn_show.png", 230, 90, grape, Icon::Eye, "Review"},
        {"ui/btn_video.png", 320, 104, amber, Icon::Video, "Watch"},
        {"ui/btn_cz.png", 320, 104, green, Icon::Gift, "Claim tip"},
    };
    for (const auto& button : atlas) {
        paintButton(frames.add(button.name, button.width, button.height), button);
    }
    const std::vector<ButtonSpec> dialog = {
        // Leaving is the warning colour; staying is the safe, inviting green. Wide enough that
        // "Leave" keeps the label size "Stay" has.
        {"ok.png", 190, 80, rose, Icon::Back, "Leave"},
        {"cancel.png", 190, 80, green, Icon::Play, "Stay"},
    };
    for (const auto& button : dialog) {
        paintButton(files.add(button.name, button.width, button.height), button);
    }
}

} // namespace assetgen
