#include "PicturePlanner.hpp"
#include "ColourVision.hpp"
#include "DifferenceMeasure.hpp"
#include "JpegWriter.hpp"
#include "LevelPlan.hpp"
#include "Rng.hpp"
#include "SceneThemes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

namespace assetgen {
namespace {

using levelcheck::ColourVision;
using levelcheck::DifferenceMeasure;
using levelcheck::kVisions;
using levelcheck::Vision;

// A pixel counts as changed when its channels differ by this much in sum.
constexpr int kStrongDistance = 90;
constexpr int kMinStrongPixels = 220;

int pixelDistance(std::uint32_t a, std::uint32_t b) {
    auto ch = [](std::uint32_t v, int shift) { return static_cast<int>((v >> shift) & 0xFF); };
    return std::abs(ch(a, 16) - ch(b, 16)) + std::abs(ch(a, 8) - ch(b, 8)) + std::abs(ch(a, 0) - ch(b, 0));
}

levelcheck::Lab labOf(Vision v, const Rgb& c) {
    const std::uint8_t rgb[3] = {static_cast<std::uint8_t>(std::lround(c.r * 255)),
                                 static_cast<std::uint8_t>(std::lround(c.g * 255)),
                                 static_cast<std::uint8_t>(std::lround(c.b * 255))};
    return ColourVision::toLab(v, rgb);
}

// The colour difference of two flat colours for the viewer who tells them apart the least.
double worstDeltaE(const Rgb& a, const Rgb& b) {
    double worst = 1e9;
    for (Vision v : kVisions) {
        worst = std::min(worst, ColourVision::deltaE76(labOf(v, a), labOf(v, b)));
    }
    return worst;
}

// A new colour for the object that every vision tells from its current one: another colour of its own
// palette (never one foreign to it, so suns stay yellow and snowflakes white) or, in later levels, a
// lighter or darker shade of its colour.
std::optional<Rgb> contrastingColour(Rng& rng, const Item& item, double stage) {
    const double need = 48 - 16 * stage;
    std::vector<Rgb> options;
    for (const auto& c : ObjectLibrary::palette(item.kind)) {
        if (worstDeltaE(c, item.colour) >= need) {
            options.push_back(c);
        }
    }
    const Family family = ObjectLibrary::info(item.kind).family;
    const bool shades = ObjectLibrary::palette(item.kind).size() >= 3 && family != Family::Snowflake &&
                        family != Family::Sky && family != Family::Bubble;
    if (stage >= 0.4 && shades) {
        for (const Rgb& c : {item.colour.darker(0.38), item.colour.lighter(0.5)}) {
            const double lightness =
                std::abs(labOf(Vision::Normal, c).l - labOf(Vision::Normal, item.colour).l);
            if (worstDeltaE(c, item.colour) >= 30 && lightness >= 20) {
                options.push_back(c);
            }
        }
    }
    if (options.empty()) {
        return std::nullopt;
    }
    return rng.pick(options);
}

// The kinds of change to try for an object, most wanted first: drawn without replacement with weights
// that move from whole-object changes towards parts, shades and mirror images as the stage rises.
std::vector<ChangeKind> kindOrder(Rng& rng, double stage) {
    std::vector<std::pair<ChangeKind, double>> weights = {
        {ChangeKind::Missing, 1 + 3 * (1 - stage)},
        {ChangeKind::Added, 1 + 3 * (1 - stage)},
        {ChangeKind::Swapped, 0.5 + 2 * (1 - stage)},
        {ChangeKind::Recoloured, 1 + 1.5 * (1 - stage)},
        {ChangeKind::Resized, stage < 0.25 ? 0.0 : 0.5 + stage},
        {ChangeKind::Mirrored, stage < 0.45 ? 0.0 : 2.5 * stage},
        {ChangeKind::Part, stage < 0.2 ? 0.0 : 6 * stage},
    };
    std::vector<ChangeKind> order;
    while (true) {
        double total = 0;
        for (const auto& [k, w] : weights) {
            total += w;
        }
        if (total <= 0) {
            return order;
        }
        double r = rng.real(0, total);
        for (auto& [k, w] : weights) {
            if (w <= 0) {
                continue;
            }
            if (r < w || &w == &weights.back().second) {
                order.push_back(k);
                w = 0;
                break;
            }
            r -= w;
        }
    }
}

// Builds one change for the item, of the first kind in the stage's order that fits in a square and, when
// `mix` is set, that fewer than three of the changes already chosen have, so a level mixes its kinds.
std::optional<Change> makeChange(Rng& rng, const Scene& scene, std::size_t index, double stage,
                                 const std::vector<Change>& chosen, bool mix) {
    const Item& item = scene.items[index];
    const KindInfo& info = ObjectLibrary::info(item.kind);
    for (ChangeKind kind : kindOrder(rng, stage)) {
        if (std::count_if(chosen.begin(), chosen.end(), [kind](const Change& c) { return c.kind == kind; }) >=
            3) {
            continue;
        }
        Change c;
        c.item = index;
        c.kind = kind;
        c.top = item;
        c.bottom = item;
        switch (kind) {
        case ChangeKind::Missing:
            c.inBottom = false;
            break;
        case ChangeKind::Added:
            c.inTop = false;
            break;
        case ChangeKind::Recoloured: {
            const auto colour = contrastingColour(rng, item, stage);
            if (!colour) {
                continue;
            }
            c.bottom.colour = *colour;
            break;
        }
        case ChangeKind::Resized:
            // Later levels resize by less. The object keeps its base, so what stands on a shelf or the
            // ground stays standing there.
            c.bottom.size = item.size * (item.size > 36 ? 0.6 + 0.12 * stage : 1.45 - 0.13 * stage);
            c.bottom.y = item.y + (item.size - c.bottom.size) / 2;
            break;
        case ChangeKind::Mirrored:
            if (!info.asymmetric) {
                continue;
            }
            c.bottom.mirrored = !item.mirrored;
            break;
        case ChangeKind::Part:
            if (info.part == nullptr) {
                continue;
            }
            c.bottom.altered = !item.altered;
            break;
        case ChangeKind::Swapped: {
            // Only kinds shown nearby in the same zone, so a swapped object still belongs where it stands.
            std::vector<Kind> partners;
            for (Kind k : ObjectLibrary::partners(item.kind)) {
                if (std::any_of(scene.items.begin(), scene.items.end(),
                                [&](const Item& i) { return i.kind == k && i.zone == item.zone; })) {
                    partners.push_back(k);
                }
            }
            if (partners.empty()) {
                continue;
            }
            c.bottom.kind = rng.pick(partners);
            c.bottom.colour = rng.pick(ObjectLibrary::palette(c.bottom.kind));
            c.bottom.mirrored = ObjectLibrary::info(c.bottom.kind).asymmetric && item.mirrored;
            c.bottom.altered = false;
            // The newcomer keeps the scale of its own kind.
            c.bottom.size = item.size / info.scale * ObjectLibrary::info(c.bottom.kind).scale;
            c.bottom.y = item.y + (item.size - c.bottom.size) / 2;
            break;
        }
        }
        if (kind != ChangeKind::Missing && kind != ChangeKind::Added && rng.chance(0.5)) {
            std::swap(c.top, c.bottom);
        }
        Box box = c.top.box().united(c.bottom.box());
        if (box.width() > 2 * PicturePlanner::kHalfSquare - 4 ||
            box.height() > 2 * PicturePlanner::kHalfSquare - 4) {
            continue;
        }
        c.cx = static_cast<int>(std::lround((box.x0 + box.x1) / 2));
        c.cy = static_cast<int>(std::lround((box.y0 + box.y1) / 2));
        return c;
    }
    return std::nullopt;
}

// The band of measured difficulty a change of the stage should fall in: early levels want easy changes,
// late levels hard ones.
std::pair<double, double> difficultyBand(double stage) {
    return {stage < 0.5 ? 0.0 : 3.6 * (stage - 0.5), 1.4 + 3.0 * stage};
}

bool fitsPlan(const Change& c, const std::vector<Change>& chosen) {
    constexpr int m = PicturePlanner::kEdgeMargin;
    if (c.cx < m || c.cx > kPictureWidth - m || c.cy < m || c.cy > kPictureHeight - m) {
        return false;
    }
    return std::all_of(chosen.begin(), chosen.end(), [&](const Change& o) {
        return std::max(std::abs(o.cx - c.cx), std::abs(o.cy - c.cy)) >= PicturePlanner::kSpacing;
    });
}

bool inSquare(const Change& c, int x, int y) {
    return x >= c.cx - PicturePlanner::kHalfSquare && x < c.cx + PicturePlanner::kHalfSquare &&
           y >= c.cy - PicturePlanner::kHalfSquare && y < c.cy + PicturePlanner::kHalfSquare;
}

// Indices of changes that are too weak in their square, too faint for some vision, off the stage's
// difficulty band (when `stage` is given) or that leak outside all squares.
std::set<std::size_t> failedChanges(const std::vector<Change>& changes, const Image& top, const Image& bottom,
                                    std::optional<double> stage) {
    std::vector<int> strong(changes.size(), 0);
    std::set<std::size_t> failed;
    for (int y = 0; y < top.height; ++y) {
        for (int x = 0; x < top.width; ++x) {
            const int d = pixelDistance(top.at(x, y), bottom.at(x, y));
            if (d == 0) {
                continue;
            }
            std::optional<std::size_t> owner;
            std::size_t nearest = 0;
            int best = 1 << 30;
            for (std::size_t i = 0; i < changes.size(); ++i) {
                if (inSquare(changes[i], x, y)) {
                    owner = i;
                }
                const int dist = std::abs(changes[i].cx - x) + std::abs(changes[i].cy - y);
                if (dist < best) {
                    best = dist;
                    nearest = i;
                }
            }
            if (!owner) {
                failed.insert(nearest);
            } else if (d >= kStrongDistance) {
                ++strong[*owner];
            }
        }
    }
    // Measured on the pictures as they will be stored, after JPEG coding.
    const JpegWriter jpeg;
    const auto topPicture = levelcheck::JpegImage::decode(jpeg.encode(top), "top picture");
    const auto bottomPicture = levelcheck::JpegImage::decode(jpeg.encode(bottom), "bottom picture");
    for (std::size_t i = 0; i < changes.size(); ++i) {
        if (strong[i] < kMinStrongPixels) {
            failed.insert(i);
            continue;
        }
        const auto d = DifferenceMeasure::measure(topPicture, bottomPicture, changes[i].cx, changes[i].cy);
        if (d.lowestColourMargin() < PicturePlanner::kVisibilityHeadroom) {
            failed.insert(i);
        } else if (stage) {
            const auto [lo, hi] = difficultyBand(*stage);
            if (d.difficulty < lo || d.difficulty > hi) {
                failed.insert(i);
            }
        }
    }
    return failed;
}

} // namespace

Image PicturePlanner::render(const Scene& scene, const std::vector<Change>& changes, bool bottom) {
    Image image;
    image.width = kPictureWidth;
    image.height = kPictureHeight;
    image.pixels.assign(static_cast<std::size_t>(kPictureWidth) * kPictureHeight, 0);
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image.pixels.data()),
                                            CAIRO_FORMAT_ARGB32, kPictureWidth, kPictureHeight,
                                            kPictureWidth * 4),
        &cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), &cairo_destroy);
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    Painter painter(cr.get());
    scene.backdrop(painter);
    for (std::size_t i = 0; i < scene.items.size(); ++i) {
        const auto change =
            std::find_if(changes.begin(), changes.end(), [i](const Change& c) { return c.item == i; });
        if (change == changes.end()) {
            scene.items[i].draw(painter);
        } else if (bottom ? change->inBottom : change->inTop) {
            (bottom ? change->bottom : change->top).draw(painter);
        }
    }
    cairo_surface_flush(surface.get());
    return image;
}

double PicturePlanner::stageFor(int level) {
    return std::clamp((level - 1) / static_cast<double>(kLevelCount - 1), 0.0, 1.0);
}

PicturePlan PicturePlanner::plan() const {
    Rng rng(Rng::derive(m_seed, static_cast<std::uint64_t>(m_picId)));
    // A crowded layout may leave too few spread-out candidates; the next layout from the same stream
    // usually has enough, and the result stays a function of the seed. The last tries drop the
    // difficulty band and the mix of kinds rather than fail.
    constexpr int kLayouts = 10;
    for (int layout = 0; layout < kLayouts; ++layout) {
        if (auto plan = tryLayout(rng, layout < kLayouts - 3)) {
            return std::move(*plan);
        }
    }
    throw std::runtime_error("picture " + std::to_string(m_picId) + ": no layout of " +
                             std::to_string(kLayouts) + " holds " + std::to_string(m_count) + " differences");
}

std::optional<PicturePlan> PicturePlanner::tryLayout(Rng& rng, bool keepCurve) const {
    PicturePlan plan;
    plan.picId = m_picId;
    plan.level = m_level;
    plan.theme = themeFor(m_picId);
    const double stage = stageFor(m_level);
    const Scene scene = buildScene(plan.theme, rng, {layoutFor(m_picId), 0.75 + 0.55 * stage});

    // Early levels try the big objects first, late levels the small ones.
    std::vector<std::pair<double, std::size_t>> ranked;
    for (std::size_t i = 0; i < scene.items.size(); ++i) {
        if (scene.items[i].candidate) {
            const double size = scene.items[i].size * ObjectLibrary::info(scene.items[i].kind).width;
            ranked.emplace_back((stage < 0.5 ? -size : size) + rng.real(0, 30), i);
        }
    }
    std::sort(ranked.begin(), ranked.end());
    std::vector<std::size_t> candidates;
    for (const auto& r : ranked) {
        candidates.push_back(r.second);
    }

    std::size_t next = 0;
    std::vector<Change> chosen;
    std::set<std::size_t> retried;
    for (;;) {
        while (static_cast<int>(chosen.size()) < m_count && next < candidates.size()) {
            const std::size_t index = candidates[next++];
            // At most two differences on objects of one kind, so a level is not all bubbles (unless no
            // layout allows that).
            const Kind kind = scene.items[index].kind;
            if (keepCurve && std::count_if(chosen.begin(), chosen.end(),
                                           [&](const Change& c) { return c.top.kind == kind; }) >= 2) {
                continue;
            }
            if (auto change = makeChange(rng, scene, index, stage, chosen, keepCurve);
                change && fitsPlan(*change, chosen)) {
                chosen.push_back(*change);
            }
        }
        if (static_cast<int>(chosen.size()) < m_count) {
            return std::nullopt;
        }
        plan.top = render(scene, chosen, false);
        plan.bottom = render(scene, chosen, true);
        const auto failed =
            failedChanges(chosen, plan.top, plan.bottom, keepCurve ? std::optional(stage) : std::nullopt);
        if (failed.empty()) {
            break;
        }
        std::vector<Change> kept;
        for (std::size_t i = 0; i < chosen.size(); ++i) {
            if (!failed.count(i)) {
                kept.push_back(chosen[i]);
            } else if (retried.insert(chosen[i].item).second) {
                // One more try for the object, with a kind of change drawn anew.
                candidates.push_back(chosen[i].item);
            }
        }
        chosen = std::move(kept);
    }
    plan.changes = std::move(chosen);
    return plan;
}

} // namespace assetgen
