#include "PicturePlanner.hpp"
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

// A pixel counts as changed when its channels differ by this much in sum.
constexpr int kStrongDistance = 90;
constexpr int kMinStrongPixels = 220;

double colourDistance(const Rgb& a, const Rgb& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

int pixelDistance(std::uint32_t a, std::uint32_t b) {
    auto ch = [](std::uint32_t v, int shift) { return static_cast<int>((v >> shift) & 0xFF); };
    return std::abs(ch(a, 16) - ch(b, 16)) + std::abs(ch(a, 8) - ch(b, 8)) + std::abs(ch(a, 0) - ch(b, 0));
}

std::optional<Rgb> contrastingColour(Rng& rng, Kind kind, const Rgb& current) {
    std::vector<Rgb> options;
    for (const auto& c : ObjectLibrary::palette(kind)) {
        if (colourDistance(c, current) > 0.45) {
            options.push_back(c);
        }
    }
    if (options.empty()) {
        for (const auto& c : ObjectLibrary::palette(Kind::Ball)) {
            if (colourDistance(c, current) > 0.55) {
                options.push_back(c);
            }
        }
    }
    if (options.empty()) {
        return std::nullopt;
    }
    return rng.pick(options);
}

// Builds one change of a random kind for the item, or nothing if no kind fits in a square.
std::optional<Change> makeChange(Rng& rng, const Scene& scene, std::size_t index) {
    const Item& item = scene.items[index];
    std::vector<ChangeKind> kinds = {ChangeKind::Missing, ChangeKind::Added, ChangeKind::Recoloured,
                                     ChangeKind::Resized, ChangeKind::Swapped};
    if (ObjectLibrary::info(item.kind).asymmetric) {
        kinds.push_back(ChangeKind::Mirrored);
        kinds.push_back(ChangeKind::Mirrored);
    }
    rng.shuffle(kinds);
    for (ChangeKind kind : kinds) {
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
            const auto colour = contrastingColour(rng, item.kind, item.colour);
            if (!colour) {
                continue;
            }
            c.bottom.colour = *colour;
            break;
        }
        case ChangeKind::Resized:
            c.bottom.size = item.size * (item.size > 36 ? 0.6 : 1.45);
            break;
        case ChangeKind::Mirrored:
            c.bottom.mirrored = !item.mirrored;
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

// Indices of changes that are too weak in their square or that leak outside all squares.
std::set<std::size_t> failedChanges(const std::vector<Change>& changes, const Image& top,
                                    const Image& bottom) {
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
    for (std::size_t i = 0; i < changes.size(); ++i) {
        if (strong[i] < kMinStrongPixels) {
            failed.insert(i);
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

PicturePlan PicturePlanner::plan() const {
    Rng rng(Rng::derive(m_seed, static_cast<std::uint64_t>(m_picId)));
    // A crowded layout may leave too few spread-out candidates; the next layout from the same stream
    // usually has enough, and the result stays a function of the seed.
    constexpr int kLayouts = 8;
    for (int layout = 0; layout < kLayouts; ++layout) {
        if (auto plan = tryLayout(rng)) {
            return std::move(*plan);
        }
    }
    throw std::runtime_error("picture " + std::to_string(m_picId) + ": no layout of " +
                             std::to_string(kLayouts) + " holds " + std::to_string(m_count) + " differences");
}

std::optional<PicturePlan> PicturePlanner::tryLayout(Rng& rng) const {
    PicturePlan plan;
    plan.picId = m_picId;
    plan.theme = themeFor(m_picId);
    const Scene scene = buildScene(plan.theme, rng);

    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < scene.items.size(); ++i) {
        if (scene.items[i].candidate) {
            candidates.push_back(i);
        }
    }
    rng.shuffle(candidates);

    std::size_t next = 0;
    std::vector<Change> chosen;
    for (;;) {
        while (static_cast<int>(chosen.size()) < m_count && next < candidates.size()) {
            const std::size_t index = candidates[next++];
            if (auto change = makeChange(rng, scene, index); change && fitsPlan(*change, chosen)) {
                chosen.push_back(*change);
            }
        }
        if (static_cast<int>(chosen.size()) < m_count) {
            return std::nullopt;
        }
        plan.top = render(scene, chosen, false);
        plan.bottom = render(scene, chosen, true);
        const auto failed = failedChanges(chosen, plan.top, plan.bottom);
        if (failed.empty()) {
            break;
        }
        std::vector<Change> kept;
        for (std::size_t i = 0; i < chosen.size(); ++i) {
            if (!failed.count(i)) {
                kept.push_back(chosen[i]);
            }
        }
        chosen = std::move(kept);
    }
    plan.changes = std::move(chosen);
    return plan;
}

} // namespace assetgen
