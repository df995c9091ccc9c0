/*
 * Draws the exit cards, the save notice and two full-size advert pictures. paint creates each
 * canvas and hands it to one drawing function, which works from back to front, so later shapes
 * cover earlier ones. Horizontal positions mostly follow the canvas width, but many vertical ones
 * are fixed numbers that suit the sizes chosen in paint; change the two together.
 */
#include "DialogArt.hpp"

#include "BackgroundArt.hpp"
#include "EffectArt.hpp"
#include "IconPainter.hpp"
#include "UiPainter.hpp"

namespace assetgen {

namespace pal = palette;

namespace {

// Plain ink text for a card's message.
TextStyle bodyText(double size) {
    TextStyle body;
    body.size = size;
    body.fill = pal::ink;
    body.outlineWidth = 0;
    body.shadow = false;
    return body;
}

} // namespace

// Draws either message on the same card, with the text lines at the same heights. Taking a point
// as a pixel, the buttons centre on y = 330 of the 400 high card and, being 80 high, start at 290,
// so the message has to end above that.
void DialogArt::exitTip(Canvas& canvas, bool saved) {
    const UiPainter p(canvas.cr());
    const double w = canvas.width();
    const double h = canvas.height();
    // The game puts the OK/Cancel pair 130 points below the card's centre, 370 apart: the card is
    // sized so the pair sits inside its lower part.
    p.card(0, 0, w, h, 34, 6);
    TextStyle title;
    title.size = 46;
    title.fill = pal::goldLight;
    title.outlineWidth = 6;
    p.text("Leave the game?", w / 2, 78, title);
    const TextStyle body = bodyText(28);
    if (saved) {
        p.text("Your progress is saved.", w / 2, 150, body);
        p.text("See you soon!", w / 2, 192, body);
    } else {
        // These sentences are longer than the saved ones, so they are fitted to the card width
        // less 30 pixels on each side.
        p.fittedText("Progress can't be saved right now:", w / 2, 150, w - 60, body);
        p.fittedText("this session's finds will be lost.", w / 2, 192, w - 60, body);
    }
}

void DialogArt::saveNotice(Canvas& canvas) {
    const UiPainter p(canvas.cr());
    const double w = canvas.width();
    const double h = canvas.height();
    p.card(0, 0, w, h, 24, 4);
    p.fittedText("Progress can't be saved right now", w / 2, h / 2, w - 40, bodyText(26));
}

void DialogArt::crossPromotion(Canvas& canvas) {
    const UiPainter p(canvas.cr());
    const double w = canvas.width();
    const double h = canvas.height();
    BackgroundArt::pattern(canvas, hex(0xc6a2ff), hex(0x6a3fd0), hex(0x2b1466));
    TextStyle title;
    title.size = 64;
    title.fill = pal::goldLight;
    title.outlineWidth = 8;
    p.text("More fun games!", w / 2, 110, title);
    // The card spans y 190 to 650, so the tiles and both body lines must stay within that; the
    // button starts below it at 700.
    p.card(60, 190, w - 120, 460, 40, 6);
    // A little poster of puzzle tiles stands in for the promoted game.
    const Skin tiles[] = {pal::rose, pal::amber, pal::green, pal::blue, pal::grape, pal::amber};
    // Three columns by two rows: the remainder picks the column and the quotient the row, so i = 4
    // lands at x = 245, y = 375. A step of 125 leaves gaps of 15 between 110 wide tiles. The grid
    // runs from x = 120 to 480, which is centred on a 600 wide canvas but does not follow another
    // width.
    for (int i = 0; i < 6; ++i) {
        const double x = 120 + (i % 3) * 125;
        const double y = 250 + (i / 3) * 125;
        p.capsule(x, y, 110, 110, 24, tiles[i], 5);
    }
    // Drawn after the tiles so that it lies over the middle column, where the two rows meet.
    EffectArt::star(p, w / 2, 375, 40, true);
    TextStyle body;
    body.size = 34;
    body.fill = pal::ink;
    body.outlineWidth = 0;
    body.shadow = false;
    p.text("Puzzle Garden", w / 2, 545, body);
    body.size = 26;
    p.text("Free on your phone", w / 2, 595, body);
    p.capsule(w / 2 - 170, 700, 340, 100, 36, pal::green, 5);
    TextStyle button;
    button.size = 44;
    p.text("Play free", w / 2, 745, button);
    TextStyle hint;
    hint.size = 24;
    hint.outlineWidth = 3;
    p.text("cross-promotion - tap to close", w / 2, h - 40, hint);
}

void DialogArt::rewardedVideo(Canvas& canvas) {
    const UiPainter p(canvas.cr());
    const double w = canvas.width();
    const double h = canvas.height();
    BackgroundArt::pattern(canvas, hex(0xffd36b), hex(0xff8a1f), hex(0x7a3a00));
    TextStyle title;
    title.size = 62;
    title.fill = pal::white;
    title.outlineWidth = 8;
    p.text("Rewarded video", w / 2, 110, title);
    // The screen is two nested rounded rectangles; the inner one is inset by 10 on each side,
    // leaving a 10 pixel ink frame. cairo_fill consumes the current path, so each shape needs its
    // own path and colour set before its fill.
    p.roundRectPath(60, 200, w - 120, 400, 30);
    p.setColor(pal::ink);
    cairo_fill(canvas.cr());
    p.roundRectPath(70, 210, w - 140, 380, 24);
    // The gradient runs over the inner rectangle's own height, 210 to 590, so both end colours are
    // reached exactly at its edges.
    p.verticalGradient(210, 590, hex(0x3a2f58), hex(0x1a1430));
    cairo_fill(canvas.cr());
    p.disc(w / 2, 400, 90, pal::rose, 6);
    IconPainter(p).draw(Icon::Play, w / 2 + 6, 396, 120);
    TextStyle body;
    body.size = 36;
    body.fill = pal::ink;
    body.outlineWidth = 0;
    body.shadow = false;
    p.text("Thanks for watching!", w / 2, 680, body);
    body.size = 28;
    p.text("Your reward comes next.", w / 2, 730, body);
    TextStyle hint;
    hint.size = 24;
    hint.outlineWidth = 3;
    p.text("the video closes by itself", w / 2, h - 40, hint);
}

// The two exit cards share one size and differ in the flag alone, and both advert pictures are 600
// x 900, the size their fixed coordinates are laid out for.
void DialogArt::paint(ImageSet& files) const {
    exitTip(files.add("exitTip.png", 600, 400), true);
    exitTip(files.add("exitTipUnsaved.png", 600, 400), false);
    saveNotice(files.add("saveNotice.png", 520, 80));
    crossPromotion(files.add("ad/ad_interstitial.png", 600, 900));
    rewardedVideo(files.add("ad/ad_video.png", 600, 900));
}

} // namespace assetgen
