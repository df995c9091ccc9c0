/*
 * Turns fixed strings into pictures, each painted on a canvas that the image set hands out under a
 * frame name. paint() holds the texts, canvas sizes and colours, while the ribbon, caption and
 * paragraph helpers work out their type size from the canvas they are given. Their words go
 * through UiPainter::fittedText, so a longer string gets smaller type and the picture keeps its
 * size. The logo mixes a hand-drawn lens at fixed offsets with two lines of outlined text.
 */
#include "TitleArt.hpp"

#include "EffectArt.hpp"
#include "UiPainter.hpp"

#include <cmath>
#include <numbers>

namespace assetgen {

namespace pal = palette;

void TitleArt::ribbonTitle(Canvas& canvas, const std::string& text, const Skin& skin) {
    const UiPainter p(canvas.cr());
    const double w = canvas.width();
    const double h = canvas.height();
    // The band takes 78% of the height because ribbon() hangs the tails a quarter of the band
    // height lower. For a 440 x 96 canvas the band is about 75 high and 328 wide, which leaves 56
    // at each side for tails that stick out by 0.55 of the band height, about 41.
    const double bandH = h * 0.78;
    const double bandW = w - 2 * bandH * 0.75;
    p.ribbon(w / 2, bandH / 2 + 2, bandW, bandH, skin);
    TextStyle style;
    style.size = bandH * 0.5;
    style.outlineWidth = 5;
    p.fittedText(text, w / 2, bandH / 2 - 1, bandW - 24, style);
}

void TitleArt::caption(Canvas& canvas, const std::string& text, const Rgba& fill) {
    const UiPainter p(canvas.cr());
    TextStyle style;
    style.size = canvas.height() * 0.7;
    style.fill = fill;
    style.outlineWidth = canvas.height() * 0.08;
    // Centring 2 pixels high leaves more room below, where text() puts the drop shadow.
    p.fittedText(text, canvas.width() / 2.0, canvas.height() / 2.0 - 2, canvas.width() - 8, style);
}

void TitleArt::paragraph(Canvas& canvas, const std::vector<std::string>& lines) {
    const UiPainter p(canvas.cr());
    // Lines share the height equally: three lines on 150 pixels get 50 each, with centres at 25,
    // 75 and 125. With no lines the loop does not run and the canvas stays as it was.
    const double lineH = static_cast<double>(canvas.height()) / lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        TextStyle style;
        style.size = lineH * 0.62;
        style.fill = pal::ink;
        style.outlineWidth = 0;
        style.shadow = false;
        // Each line is fitted by itself, so one that is too wide is drawn smaller than its
        // neighbours.
        p.fittedText(lines[i], canvas.width() / 2.0, lineH * (i + 0.5), canvas.width() - 8, style);
    }
}

void TitleArt::logo(Canvas& canvas) {
    const UiPainter p(canvas.cr());
    cairo_t* cr = canvas.cr();
    const double w = canvas.width();
    // A magnifying glass behind the words: the game in one picture.
    const double gx = w - 62;
    const double gy = 62;
    const double r = 40;
    // The handle is painted before the lens so that the rim covers its upper end. The gold stroke
    // is thinner and slightly shorter than the ink one, which leaves 6 units of ink along each
    // side.
    cairo_move_to(cr, gx + r * 0.7, gy + r * 0.7);
    cairo_line_to(cr, gx + r * 1.3, gy + r * 1.3);
    p.setColor(pal::ink);
    cairo_set_line_width(cr, 26);
    cairo_stroke(cr);
    cairo_move_to(cr, gx + r * 0.75, gy + r * 0.75);
    cairo_line_to(cr, gx + r * 1.27, gy + r * 1.27);
    p.setColor(pal::goldDeep);
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);
    p.circlePath(gx, gy, r);
    p.setColor(pal::ink);
    cairo_set_line_width(cr, 22);
    // Keeping the path lets the glass fill the same circle and cover the inner half of the ink
    // stroke. The gold rim then spans radius 35 to 45, and ink stays visible from 45 to 51.
    cairo_stroke_preserve(cr);
    p.setColor(Rgba{0.85, 0.96, 1.0, 0.9});
    cairo_fill(cr);
    p.circlePath(gx, gy, r);
    p.setColor(pal::gold);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    cairo_arc(cr, gx, gy, r * 0.65, std::numbers::pi * 1.05, std::numbers::pi * 1.45);
    p.setColor(Rgba{1, 1, 1, 0.9});
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);

    TextStyle spot;
    spot.size = 110;
    spot.fill = pal::goldLight;
    spot.outlineWidth = 11;
    // Drawn at a fixed size, without fitting, and moved 50 to the left to make room for the lens
    // in the top right corner.
    p.text("Spot the", w / 2 - 50, 78, spot);
    TextStyle diff = spot;
    diff.size = 92;
    diff.fill = hex(0x9be85a);
    p.fittedText("Difference", w / 2, 205, w - 20, diff);
    EffectArt::star(p, 34, 150, 22, true);
    EffectArt::star(p, w - 40, 270, 20, true);
}

void TitleArt::paint(ImageSet& frames) const {
    struct Title {
        const char* name;
        const char* text;
        Skin skin;
    };
    for (const Title& t : {Title{"ui/title_complete.png", "Level complete!", pal::green},
                           Title{"ui/title_level.png", "Level", pal::blue},
                           Title{"ui/title_timeup.png", "Time's up!", pal::rose},
                           Title{"ui/title_result.png", "Well done!", pal::amber},
                           Title{"ui/title_try_again.png", "Nice try!", pal::blue},
                           Title{"ui/title_paused.png", "Paused", pal::grape},
                           Title{"ui/title_video.png", "Need a tip?", pal::amber},
                           Title{"ui/title_reward.png", "Tip unlocked!", pal::green},
                           Title{"ui/title_relay.png", "Relay", pal::amber},
                           Title{"ui/title_levels.png", "Choose a level", pal::blue}}) {
        ribbonTitle(frames.add(t.name, 440, 96), t.text, t.skin);
    }
    caption(frames.add("ui/caption_score.png", 150, 52), "Score", pal::goldLight);
    caption(frames.add("ui/caption_best.png", 150, 52), "Best", hex(0x8fdcff));
    {
        Canvas& badge = frames.add("ui/badge_new_best.png", 150, 56);
        // A radius of 25 is half the height of 50, which makes the ends of the badge fully round.
        UiPainter(badge.cr()).capsule(3, 3, 144, 50, 25, pal::rose, 3);
        TextStyle style;
        style.size = 28;
        style.fill = pal::goldLight;
        style.outlineWidth = 4;
        UiPainter(badge.cr()).fittedText("New best!", 75, 27, 130, style);
    }
    caption(frames.add("ui/caption_level.png", 150, 52), "Level", pal::white);
    caption(frames.add("ui/caption_next_tip.png", 260, 48), "Free tip in", pal::white);
    // The paragraph canvases are 50 pixels high per line, so they all start from the same type
    // size of 31. Keep that ratio when adding a line.
    paragraph(frames.add("ui/text_relay.png", 460, 150),
              {"Find as many differences", "as you can before the", "clock runs out!"});
    paragraph(frames.add("ui/text_video.png", 460, 100), {"Watch a short video", "to get a tip right now."});
    paragraph(frames.add("ui/text_reward.png", 460, 100), {"Thanks for watching!", "Your tip is ready."});
    paragraph(frames.add("ui/text_timeup.png", 460, 100),
              {"Watch a short video", "to play 20 more seconds!"});
    logo(frames.add("ui/logo.png", 620, 290));
}

} // namespace assetgen
