/*
 * Turns window points into picture positions, judges those against position lists, and draws the
 * outcome on two pictures that share one zoom. A touch goes through locate() to judge(), which is
 * static and uses no board state, and then to the marks, the cross or the burst, whose points the
 * caller converts first. The zoom is a scale and a centre; zoomBy(), panBy(), toggleZoom() and
 * resetZoom() change them and finish in applyZoom(), which clamps the centre and writes both
 * pictures' transforms. locate() and layerPointOf() read those transforms back, so they agree with
 * what is drawn.
 */
#include "play/PictureBoard.hpp"

#include "app/ResourceUtil.hpp"
#include "engine/actions/Animate.hpp"
#include "engine/actions/DelayTime.hpp"
#include "engine/actions/EaseSineIn.hpp"
#include "engine/actions/FadeTo.hpp"
#include "engine/actions/RemoveSelf.hpp"
#include "engine/actions/ScaleTo.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/render/Animation.hpp"
#include "engine/render/SpriteFrame.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Sprite.hpp"
#include "game/GameUtil.hpp"

#include <algorithm>
#include <cmath>

namespace spotdiff::play {
namespace {

using game::LevelSprite;
using stage::Vec2;
using stage::scene::Sprite;
namespace actions = stage::actions;

constexpr int kBurstFrames = 10;
constexpr float kBurstFrameSeconds = 0.1f;
constexpr int kBurstZ = 100;
constexpr int kStarZ = 101;
constexpr const char* kMissCross = "pic/image_no.png";
// Above the found marks of the picture.
constexpr int kMissCrossZ = 5;

bool touches(const Vec2& position, const Vec2& q, const data::LevelLis* level) {
    return level ? level->touches(position, q) : game::GameUtil::touchInRange(position, q);
}

bool inRange(const Vec2& position, const std::vector<Vec2>& positions, const data::LevelLis* level) {
    return std::any_of(positions.begin(), positions.end(),
                       [&](const Vec2& q) { return touches(position, q, level); });
}

} // namespace

// Resets only the zoom numbers: no scale, position or clip is written to the pictures here, so
// they keep what they arrive with until something calls applyZoom().
void PictureBoard::bind(stage::scene::Node* layer, Sprite* boxTop, Sprite* boxBottom, LevelSprite* picTop,
                        LevelSprite* picBottom) {
    m_layer = layer;
    m_boxTop = boxTop;
    m_boxBottom = boxBottom;
    m_picTop = picTop;
    m_picBottom = picBottom;
    m_zoom = 1.f;
    m_centre = {};
}

Sprite* PictureBoard::box(Location location) const {
    return location == Location::TOP ? m_boxTop : m_boxBottom;
}

LevelSprite* PictureBoard::picture(Location location) const {
    return location == Location::TOP ? m_picTop : m_picBottom;
}

bool PictureBoard::contains(Vec2 window) const {
    if (!m_layer || !m_boxTop || !m_boxBottom) {
        return false;
    }
    // The boxes are placed in the layer, which is centred in the window: on other window shapes its
    // origin is not the window's, so the point is taken into the layer's space.
    const Vec2 t = m_layer->convertToNodeSpace(window);
    const Vec2 top = m_boxTop->getPosition();
    const float tw = m_boxTop->getContentSize().width * 0.5f;
    const float th = m_boxTop->getContentSize().height * 0.5f;
    if (top.x - tw < t.x && t.x < top.x + tw && top.y - th < t.y && t.y < top.y + th) {
        return true;
    }
    const Vec2 bottom = m_boxBottom->getPosition();
    const float bw = m_boxBottom->getContentSize().width * 0.5f;
    const float bh = m_boxBottom->getContentSize().height * 0.5f;
    // The bottom box hangs from its position, so it reaches the full height 2 * bh downwards: at y
    // 400 with height 300 it holds 100 < y < 400.
    return bottom.x - bw < t.x && t.x < bottom.x + bw && bottom.y - 2.f * bh < t.y && t.y < bottom.y;
}

std::optional<PictureBoard::Location> PictureBoard::pictureAt(Vec2 window) const {
    if (!contains(window)) {
        return std::nullopt;
    }
    const Vec2 t = m_layer->convertToNodeSpace(window);
    // contains() has already proved the layer and boxes non-null and the point inside a box, so
    // one comparison with the bottom box's top edge is enough.
    return t.y > m_boxBottom->getPositionY() ? Location::TOP : Location::BOTTOM;
}

std::optional<PictureBoard::Spot> PictureBoard::locate(Vec2 window) const {
    const std::optional<Location> location = pictureAt(window);
    const LevelSprite* shown = location ? picture(*location) : nullptr;
    if (!shown) {
        return std::nullopt;
    }
    // The picture's own transform carries the boxes' scale and the zoom, so the position is in
    // picture pixels whatever either is.
    return Spot{*location, shown->convertToNodeSpaceAR(window)};
}

PictureBoard::Judgement PictureBoard::judge(Vec2 position, const std::vector<Vec2>& remaining,
                                            const std::vector<Vec2>& found, const data::LevelLis* level) {
    // The remaining positions are searched before the found ones, so where two areas overlap a new
    // find wins over a repeat.
    const auto hit = std::find_if(remaining.begin(), remaining.end(),
                                  [&](const Vec2& q) { return touches(position, q, level); });
    if (hit != remaining.end()) {
        // The index fits the list as it was passed in; use it before removing anything from that
        // list.
        return {Verdict::Found, static_cast<std::size_t>(hit - remaining.begin())};
    }
    if (!remaining.empty() && inRange(position, found, level)) {
        return {Verdict::Repeat};
    }
    return {Verdict::Miss};
}

Vec2 PictureBoard::layerPointOf(Vec2 position, Location location) const {
    const LevelSprite* shown = picture(location);
    if (!shown || !m_layer) {
        // Without the picture or the layer the position comes back unconverted, still in picture
        // pixels.
        return position;
    }
    return m_layer->convertToNodeSpace(shown->convertToWorldSpaceAR(position));
}

void PictureBoard::markFound(Vec2 picturePoint) const {
    for (LevelSprite* shown : {m_picTop, m_picBottom}) {
        if (!shown) {
            continue;
        }
        if (stage::RefPtr<Sprite> mark = Sprite::createWithSpriteFrameName(app::s_mark_yes)) {
            mark->setPosition(picturePoint);
            shown->addChild(mark.get());
        }
    }
}

void PictureBoard::showMiss(Vec2 picturePoint, Location location) const {
    // A cross, not a ring, so it is never taken for a find.
    LevelSprite* shown = picture(location);
    if (!shown) {
        return;
    }
    if (stage::RefPtr<Sprite> cross = Sprite::createWithSpriteFrameName(kMissCross)) {
        cross->setPosition(picturePoint);
        shown->addChild(cross.get(), kMissCrossZ);
        // Shown for 0.15 s, faded out over 0.3 s and removed at 0.45 s, so nobody has to keep
        // track of crosses; clearMarks() may take one away sooner.
        cross->runAction(
            actions::Sequence::create({actions::DelayTime::create(0.15f), actions::FadeTo::create(0.3f, 0),
                                       actions::RemoveSelf::create()}));
    }
}

void PictureBoard::burst(Vec2 layerPoint, const ModeRules& rules) const {
    if (!m_layer) {
        return;
    }
    // The sheet is decoration: without it the star still shows.
    if (stage::RefPtr<stage::render::Texture> sheet =
            stage::render::TextureCache::getInstance().addImage("ani_stars.png")) {
        // The sheet is a single row of equal frames: at 1000 pixels wide each frame is 100 wide,
        // and frame 3 starts at x = 300.
        const float fw = static_cast<float>(sheet->width()) / kBurstFrames;
        const float fh = static_cast<float>(sheet->height());
        std::vector<stage::RefPtr<stage::render::SpriteFrame>> frames;
        for (int i = 0; i < kBurstFrames; ++i) {
            frames.push_back(
                stage::render::SpriteFrame::create(sheet, {static_cast<float>(i) * fw, 0.f, fw, fh}));
        }
        auto animate =
            actions::Animate::create(stage::render::Animation::create(std::move(frames), kBurstFrameSeconds));
        auto sprite = Sprite::createWithTexture(sheet, {0.f, 0.f, fw, fh});
        if (sprite && animate) {
            m_layer->addChild(sprite.get(), kBurstZ);
            sprite->setPosition(layerPoint);
            // Ten frames of 0.1 s play for one second before the sprite removes itself.
            sprite->runAction(actions::Sequence::create({animate, actions::RemoveSelf::create()}));
        }
    }
    if (!rules.growingStar) {
        return;
    }
    if (auto star = Sprite::createWithSpriteFrameName("pic/star3.png")) {
        m_layer->addChild(star.get(), kStarZ);
        star->setPosition(layerPoint);
        star->setScale(0.f);
        // Half a second of growth from scale 0 to 1.2 and half a second at rest: the star goes
        // after one second, together with the burst's last frame.
        star->runAction(
            actions::Sequence::create({actions::EaseSineIn::create(actions::ScaleTo::create(0.5f, 1.2f)),
                                       actions::DelayTime::create(0.5f), actions::RemoveSelf::create()}));
    }
}

void PictureBoard::clearMarks() const {
    for (LevelSprite* shown : {m_picTop, m_picBottom}) {
        if (shown) {
            // This takes every child of the picture, so anything else attached to a picture would
            // go too. Bursts and stars are children of the layer and play on.
            shown->removeAllChildren();
        }
    }
}

bool PictureBoard::zoomBy(float factor, Vec2 anchor) {
    // The negated comparison also refuses a NaN factor, which `factor <= 0.f` would let through
    // into the zoom.
    if (!(factor > 0.f) || !m_picTop || !m_picBottom || !m_boxTop || !m_boxBottom) {
        return false;
    }
    // Clamped before the centre is worked out, so the anchor is held for the scale really reached:
    // 3x times 2 gives 4x, not 6x.
    const float zoom = std::clamp(m_zoom * factor, 1.f, kMaxZoom);
    const float before = m_zoom;
    const Vec2 centreBefore = m_centre;
    const std::optional<Location> on = pictureAt(anchor);
    if (on) {
        // The position under the anchor stays under it: the anchor's offset from the box centre, in
        // picture pixels, shrinks by the change of scale.
        const Vec2 under = picture(*on)->convertToNodeSpaceAR(anchor);
        // `under` has to be read before applyZoom() changes the transform. From 1x centred at 0,
        // with 100 under the anchor, going to 2x gives 100 - 100 * 0.5 = 50; the point is then
        // drawn (100 - 50) * 2 = 100 from the middle, as before.
        m_centre = under - (under - m_centre) * (before / zoom);
    }
    m_zoom = zoom;
    applyZoom();
    // Compared after applyZoom() has clamped, so pushing on at the largest or smallest scale
    // reports no change.
    return m_zoom != before || m_centre != centreBefore;
}

bool PictureBoard::panBy(Vec2 from, Vec2 to) {
    if (!isZoomed() || !m_picTop) {
        return false;
    }
    // The centre moves against the drag, so the picture follows the finger: a drag of 50 picture
    // pixels to the right moves the centre 50 to the left.
    const Vec2 before = m_centre;
    // Both points taken into picture pixels through the same transform: the drag's length in the
    // picture, whatever the window's or the boxes' scale.
    m_centre = m_centre - (m_picTop->convertToNodeSpaceAR(to) - m_picTop->convertToNodeSpaceAR(from));
    applyZoom();
    return m_centre != before;
}

void PictureBoard::toggleZoom(Vec2 anchor) {
    if (isZoomed()) {
        resetZoom();
        return;
    }
    // A double tap brings the tapped position to the centre of the view.
    if (const std::optional<Spot> spot = locate(anchor)) {
        m_centre = spot->position;
    }
    // A tap off the pictures leaves the centre at 0, where 1x keeps it. A tap near an edge is
    // pulled in by applyZoom(): at 2.5x the centre may be at most 0.5 * (1 - 0.4) = 0.3 of the
    // picture's size from the middle.
    m_zoom = kDoubleTapZoom;
    applyZoom();
}

void PictureBoard::resetZoom() {
    m_zoom = 1.f;
    m_centre = {};
    applyZoom();
}

void PictureBoard::applyZoom() {
    // The view's half size in picture pixels is the picture's half size over the zoom; the centre
    // stays far enough in for the view to end at the picture's edges.
    const float limitX = LevelSprite::kWidth * 0.5f * (1.f - 1.f / m_zoom);
    // At 2x the limit is a quarter of the picture's size; at 1x it is 0, which forces the centre
    // back to the middle.
    const float limitY = LevelSprite::kHeight * 0.5f * (1.f - 1.f / m_zoom);
    // std::clamp needs its low bound not above its high one, which holds because the zoom is never
    // set below 1.
    m_centre.x = std::clamp(m_centre.x, -limitX, limitX);
    m_centre.y = std::clamp(m_centre.y, -limitY, limitY);
    for (Location location : {Location::TOP, Location::BOTTOM}) {
        LevelSprite* shown = picture(location);
        const Sprite* frame = box(location);
        if (!shown || !frame) {
            continue;
        }
        const stage::Size size = frame->getContentSize();
        // The box's middle in the box's own space, where a picture sits at 1x.
        const Vec2 home{size.width * 0.5f, size.height * 0.5f};
        shown->setScale(m_zoom);
        // Puts the centre position on the middle of the box: with centre x 50 at 2x the picture
        // shifts 100 to the left.
        shown->setPosition(home - m_centre * m_zoom);
        if (isZoomed()) {
            // The clip keeps the 1x size whatever the zoom, so an enlarged picture does not spill
            // over its frame.
            shown->setClipRect(stage::Rect{home.x - LevelSprite::kWidth * 0.5f,
                                           home.y - LevelSprite::kHeight * 0.5f, LevelSprite::kWidth,
                                           LevelSprite::kHeight});
        } else {
            shown->setClipRect(std::nullopt);
        }
    }
}

} // namespace spotdiff::play
