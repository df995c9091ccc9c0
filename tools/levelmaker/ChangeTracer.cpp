/*
 * Finds where two pictures differ and boxes the differing regions. The colour distance of each
 * pixel pair goes into a raw map; small averages of that map decide what counts, and one shared
 * flood fill turns the selected pixels into regions. The tracing runs in a fixed order: clear
 * changes are found first, those lying close together are joined, and the faint pass then skips
 * whatever touches the widened area around the clear ones. A separate entry boxes the bright
 * regions of a single marks picture with the same fill.
 */
#include "ChangeTracer.hpp"

#include "ColourVision.hpp"
#include "DifferenceMeasure.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace levelmaker {
namespace {

// Takes red, green and blue from the low 24 bits of the pixel, in that order; the top byte is
// dropped, so alpha plays no part in the distance.
levelcheck::Lab lab(std::uint32_t p) {
    const std::array<std::uint8_t, 3> rgb{static_cast<std::uint8_t>(p >> 16),
                                          static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)};
    return levelcheck::ColourVision::toLab(levelcheck::Vision::Normal, rgb.data());
}

// The 8-connected regions of the pixels `on` selects, each handed to `take` with its pixel indices.
template <typename On, typename Take> void regions(int w, int h, On on, Take take) {
    // A pixel is marked when it is pushed, not when it is popped, so no index enters the stack or
    // a region twice. Starts run row by row, which fixes the order of the regions. The member list
    // is reused for the next region, so `take` must copy what it wants to keep.
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(w) * h, 0);
    std::vector<int> stack;
    std::vector<int> members;
    for (int start = 0; start < w * h; ++start) {
        if (seen[static_cast<std::size_t>(start)] || !on(start)) {
            continue;
        }
        seen[static_cast<std::size_t>(start)] = 1;
        stack.assign(1, start);
        members.clear();
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            members.push_back(i);
            const int x = i % w;
            const int y = i / w;
            for (int yy = std::max(0, y - 1); yy <= std::min(h - 1, y + 1); ++yy) {
                for (int xx = std::max(0, x - 1); xx <= std::min(w - 1, x + 1); ++xx) {
                    const int j = yy * w + xx;
                    if (!seen[static_cast<std::size_t>(j)] && on(j)) {
                        seen[static_cast<std::size_t>(j)] = 1;
                        stack.push_back(j);
                    }
                }
            }
        }
        take(members);
    }
}

// The list must not be empty, since the first member seeds the box; a region always holds at least
// its start pixel. Right and bottom are inclusive: index 13 in a picture 10 wide gives {3, 1, 3,
// 1}.
Box boxOf(const std::vector<int>& members, int w) {
    Box b{members[0] % w, members[0] / w, members[0] % w, members[0] / w};
    for (int i : members) {
        b = b.merged({i % w, i / w, i % w, i / w});
    }
    return b;
}

} // namespace

Box Box::merged(const Box& o) const {
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
}

// Counts the free pixels between two boxes with inclusive edges, hence the - 1: right edge 4
// against left edge 8 leaves 3 (columns 5 to 7). Adjacent or overlapping boxes give 0, and for
// boxes apart on both axes the larger distance counts.
int Box::gap(const Box& o) const {
    const int gx = std::max(0, std::max(left - o.right, o.left - right) - 1);
    const int gy = std::max(0, std::max(top - o.bottom, o.top - bottom) - 1);
    return std::max(gx, gy);
}

// Both pictures must have the same size: width and height come from `a`, and `b` is read with the
// same indices.
Trace ChangeTracer::trace(const assetgen::Image& a, const assetgen::Image& b) {
    const int w = a.width;
    const int h = a.height;
    std::vector<float> raw(static_cast<std::size_t>(w) * h, 0.0f);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Pixels of equal colour keep their 0 and skip the Lab conversion.
        if ((a.pixels[i] & 0xFFFFFF) != (b.pixels[i] & 0xFFFFFF)) {
            raw[i] =
                static_cast<float>(levelcheck::ColourVision::deltaE76(lab(a.pixels[i]), lab(b.pixels[i])));
        }
    }
    // A 3 x 3 mean damps single-pixel noise: a lone difference of 18 away from the border drops to
    // 2. At the border only the pixels that exist are counted, 4 in a corner, so the level there
    // isn't pulled down.
    std::vector<float> mean(raw.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float sum = 0.0f;
            int n = 0;
            for (int yy = std::max(0, y - 1); yy <= std::min(h - 1, y + 1); ++yy) {
                for (int xx = std::max(0, x - 1); xx <= std::min(w - 1, x + 1); ++xx) {
                    sum += raw[static_cast<std::size_t>(yy) * w + xx];
                    ++n;
                }
            }
            mean[static_cast<std::size_t>(y) * w + x] = sum / static_cast<float>(n);
        }
    }
    Trace out;
    // Which clear change each traced pixel belongs to (-1: none), for joining by pixels below.
    std::vector<int> owner(raw.size(), -1);
    regions(
        w, h, [&](int i) { return mean[static_cast<std::size_t>(i)] >= kTraceDeltaE; },
        [&](const std::vector<int>& members) {
            float peak = 0.0f;
            int strong = 0;
            for (int i : members) {
                peak = std::max(peak, mean[static_cast<std::size_t>(i)]);
                strong +=
                    raw[static_cast<std::size_t>(i)] >= levelcheck::DifferenceMeasure::kChangedDeltaE ? 1 : 0;
            }
            // The peak comes from the smoothed map but the strong pixels from the raw one, so a
            // change must stand out both as an area and in enough single pixels. With the peak
            // alone it is only counted as a faint spot.
            if (peak >= kPeakDeltaE && strong >= kMinStrongPixels) {
                for (int i : members) {
                    // The size before the push is the index the new change is about to get, so
                    // owners must be written before push_back.
                    owner[static_cast<std::size_t>(i)] = static_cast<int>(out.changes.size());
                }
                out.changes.push_back({boxOf(members, w), strong});
            } else if (peak >= kPeakDeltaE) {
                ++out.faintSpots;
            }
        });
    // Parts of one edited object lie side by side: join changes whose pixels come within kJoinGap px of
    // each other. Their pixels, not their boxes: the box of an L-shaped or ring-shaped change covers
    // places it never touches, and would swallow a separate change lying there.
    static_assert(kJoinGap % 2 == 0);
    // Each change grows by half the gap on every side, so two of them meet when at most kJoinGap
    // pixels lie between. With a gap of 4, pixels at columns 10 and 15 grow to 8-12 and 13-17,
    // which touch. An odd gap would lose a pixel in the division.
    constexpr int reach = kJoinGap / 2;
    // Growing along rows and then along columns gives the same square as one two-dimensional pass,
    // with far fewer reads.
    std::vector<std::uint8_t> rows(raw.size(), 0);
    std::vector<std::uint8_t> near(raw.size(), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int xx = std::max(0, x - reach); xx <= std::min(w - 1, x + reach); ++xx) {
                if (owner[static_cast<std::size_t>(y) * w + xx] >= 0) {
                    rows[static_cast<std::size_t>(y) * w + x] = 1;
                    break;
                }
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int yy = std::max(0, y - reach); yy <= std::min(h - 1, y + reach); ++yy) {
                if (rows[static_cast<std::size_t>(yy) * w + x]) {
                    near[static_cast<std::size_t>(y) * w + x] = 1;
                    break;
                }
            }
        }
    }
    std::vector<int> root(out.changes.size());
    for (std::size_t k = 0; k < root.size(); ++k) {
        root[k] = static_cast<int>(k);
    }
    regions(
        w, h, [&](int i) { return near[static_cast<std::size_t>(i)] != 0; },
        [&](const std::vector<int>& members) {
            // A change is connected and stays so when grown, so all its pixels fall in one grown
            // region and its root is set consistently. The lowest index in the region becomes the
            // root.
            int first = -1;
            for (int i : members) {
                const int k = owner[static_cast<std::size_t>(i)];
                if (k >= 0 && (first < 0 || k < first)) {
                    first = k;
                }
            }
            for (int i : members) {
                const int k = owner[static_cast<std::size_t>(i)];
                if (k >= 0) {
                    root[static_cast<std::size_t>(k)] = first;
                }
            }
        });
    std::vector<TracedChange> joined;
    std::vector<int> slot(out.changes.size(), -1);
    for (std::size_t k = 0; k < out.changes.size(); ++k) {
        const auto r = static_cast<std::size_t>(root[k]);
        // As a root is the lowest index of its group, it is met before the others and opens the
        // slot they merge into. Roots {0, 1, 0} give two changes, the third merged into the first.
        if (slot[r] < 0) {
            slot[r] = static_cast<int>(joined.size());
            joined.push_back(out.changes[k]);
        } else {
            TracedChange& into = joined[static_cast<std::size_t>(slot[r])];
            into.box = into.box.merged(out.changes[k].box);
            into.strongPixels += out.changes[k].strongPixels;
        }
    }
    // From here the indices in `owner` no longer match the list; the faint pass relies on `near`
    // alone.
    out.changes = std::move(joined);

    // Faint changes: a wider mean, so JPEG noise averages out while a faint patch keeps its level.
    constexpr int wide = 3;
    // A summed-area table: entry (x, y) holds the total of `raw` above and left of that point. The
    // extra zero row and column spare the first pixels a special case.
    std::vector<double> sums((static_cast<std::size_t>(w) + 1) * (h + 1), 0.0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            sums[static_cast<std::size_t>(y + 1) * (w + 1) + x + 1] =
                raw[static_cast<std::size_t>(y) * w + x] +
                sums[static_cast<std::size_t>(y) * (w + 1) + x + 1] +
                sums[static_cast<std::size_t>(y + 1) * (w + 1) + x] -
                sums[static_cast<std::size_t>(y) * (w + 1) + x];
        }
    }
    auto wideMean = [&](int i) {
        const int x = i % w;
        const int y = i / w;
        // The upper ends are exclusive, as the table needs: 7 x 7 pixels inside the picture, 4 x 4
        // in a corner, with the divisor following the clipped size.
        const int x0 = std::max(0, x - wide), x1 = std::min(w, x + wide + 1);
        const int y0 = std::max(0, y - wide), y1 = std::min(h, y + wide + 1);
        const auto at = [&](int xx, int yy) { return sums[static_cast<std::size_t>(yy) * (w + 1) + xx]; };
        return (at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0)) / ((x1 - x0) * (y1 - y0));
    };
    regions(
        w, h, [&](int i) { return wideMean(i) >= kFaintDeltaE; },
        [&](const std::vector<int>& members) {
            if (static_cast<int>(members.size()) < kMinFaintPixels) {
                return;
            }
            float peak = 0.0f;
            double level = 0.0;
            for (int i : members) {
                // A single pixel in the grown area drops the whole region, not just that pixel.
                if (near[static_cast<std::size_t>(i)] != 0) {
                    return; // part of, or beside, a clear change
                }
                peak = std::max(peak, mean[static_cast<std::size_t>(i)]);
                level += wideMean(i);
            }
            level /= static_cast<double>(members.size());
            // JPEG noise crosses the wide bar in thin blotches, without reaching the trace bar anywhere
            // or staying well above the wide bar throughout, as an edited patch does.
            if (peak >= kTraceDeltaE || level >= 1.5 * kFaintDeltaE) {
                out.faint.push_back({boxOf(members, w), peak});
            }
        });
    return out;
}

std::vector<Box> ChangeTracer::islands(const assetgen::Image& marks) {
    std::vector<Box> out;
    regions(
        marks.width, marks.height,
        [&](int i) {
            const std::uint32_t p = marks.pixels[static_cast<std::size_t>(i)];
            // The three channels must average at least 128, whatever the hue: pure red sums to 255
            // and misses the 384. There is no minimum size, so one bright pixel gets its own box.
            return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) >= 3 * 128;
        },
        [&](const std::vector<int>& members) { out.push_back(boxOf(members, marks.width)); });
    return out;
}

} // namespace levelmaker
