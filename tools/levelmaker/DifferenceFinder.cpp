/*
 * Finds where two pictures differ and places a touch square over each difference, or says why no
 * fair level can be made. find() runs in stages: per-pixel distances, connected regions of changed
 * pixels, grouping of regions that fit one square, a centre for each group, and last a check of
 * the spacing between centres. Each stage relies on the one before, and the first rule broken ends
 * the run with a refusal text. confine() then uses the placed centres to build the picture a level
 * shows. The functions keep no state between calls.
 */
#include "DifferenceFinder.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace levelmaker {
namespace {

// A pixel rectangle whose four sides are all inclusive, hence the + 1 in width and height: left 10
// and right 83 make 74 px, the widest that still fits. A single pixel is a box of 1 x 1.
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    Box merged(const Box& o) const {
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                std::max(bottom, o.bottom)};
    }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

std::string where(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Adds up the absolute differences of the three low bytes, giving 0 to 765. The top byte is
// ignored.
int distance(std::uint32_t a, std::uint32_t b) {
    int sum = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        sum += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    }
    return sum;
}

// The channel distance of every pixel, and its 3 x 3 mean (over the neighbours inside the picture).
struct Distances {
    std::vector<int> raw;
    std::vector<int> mean;
};

// Both pictures must have the same size, as b is read with a's indexes; find() checks this first.
Distances distances(const assetgen::Image& a, const assetgen::Image& b) {
    const int w = a.width;
    const int h = a.height;
    Distances out;
    out.raw.resize(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < out.raw.size(); ++i) {
        out.raw[i] = distance(a.pixels[i], b.pixels[i]);
    }
    out.mean.resize(out.raw.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            int n = 0;
            for (int yy = std::max(0, y - 1); yy <= std::min(h - 1, y + 1); ++yy) {
                for (int xx = std::max(0, x - 1); xx <= std::min(w - 1, x + 1); ++xx) {
                    sum += out.raw[static_cast<std::size_t>(yy) * w + xx];
                    ++n;
                }
            }
            // Divides by the neighbours actually present, 4 in a corner and 6 along an edge, so
            // borders are not dimmed. The division rounds down: away from the borders a lone
            // changed pixel must differ by 216 to reach kTrace (216 / 9 = 24), while 215 gives 23
            // and is not traced.
            out.mean[static_cast<std::size_t>(y) * w + x] = sum / n;
        }
    }
    return out;
}

struct Regions {
    std::vector<Box> clear;
    int faint = 0;
};

// The 8-connected regions of traced pixels, as boxes: clear ones, and a count of faint ones (noise
// or marks too slight to count as a difference).
Regions regions(const Distances& d, int w, int h) {
    const std::vector<int>& mean = d.mean;
    std::vector<std::uint8_t> seen(mean.size(), 0);
    Regions out;
    // An explicit stack instead of recursion, since one region can cover the whole picture.
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (seen[static_cast<std::size_t>(start)] ||
            mean[static_cast<std::size_t>(start)] < DifferenceFinder::kTrace) {
            continue;
        }
        Box box{start % w, start / w, start % w, start / w};
        int peak = 0;
        int strong = 0;
        // Pixels are marked when pushed, not when popped, so none is put on the stack or counted
        // twice.
        seen[static_cast<std::size_t>(start)] = 1;
        stack.assign(1, start);
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % w;
            const int y = i / w;
            // The peak comes from the smoothed values, but strong pixels are counted on the raw
            // ones, where smoothing has not blurred the change.
            peak = std::max(peak, mean[static_cast<std::size_t>(i)]);
            strong +=
                d.raw[static_cast<std::size_t>(i)] >= levelcheck::LevelChecker::kChangedDistance ? 1 : 0;
            box = box.merged({x, y, x, y});
            for (int yy = std::max(0, y - 1); yy <= std::min(h - 1, y + 1); ++yy) {
                for (int xx = std::max(0, x - 1); xx <= std::min(w - 1, x + 1); ++xx) {
                    const auto j = static_cast<std::size_t>(yy) * w + xx;
                    if (!seen[j] && mean[j] >= DifferenceFinder::kTrace) {
                        seen[j] = 1;
                        stack.push_back(static_cast<int>(j));
                    }
                }
            }
        }
        // A region needs both a high peak and enough strong pixels to be a difference. With the
        // peak alone it counts as faint; with a peak of 24 to 35 it is dropped without being
        // counted.
        if (peak >= DifferenceFinder::kNoisePeak && strong >= DifferenceFinder::kMinStrongPixels) {
            out.clear.push_back(box);
        } else if (peak >= DifferenceFinder::kNoisePeak) {
            ++out.faint;
        }
    }
    return out;
}

bool fits(const Box& b) {
    return b.width() <= DifferenceFinder::kMaxSpan && b.height() <= DifferenceFinder::kMaxSpan;
}

// Merges any two groups whose joint box still fits a square, until none can be.
void group(std::vector<Box>& boxes) {
    // Starts over after each merge, because the erase shifts the indexes and the larger box may no
    // longer fit with others. Every merge removes one box, so the loop ends. The first fitting
    // pair wins, so the grouping depends on the order of the boxes.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < boxes.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < boxes.size() && !merged; ++j) {
                const Box joint = boxes[i].merged(boxes[j]);
                if (fits(joint)) {
                    boxes[i] = joint;
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
            }
        }
    }
}

// The centre on one axis nearest the box's middle whose square covers [lo, hi] with the margin left
// by kMaxSpan and stays kEdgeMargin inside [0, size); nothing when no centre does both.
std::optional<int> centreOn(int lo, int hi, int size) {
    // A reach of 37 px lets the centre lie anywhere from hi - 37 to lo + 37. For 100 to 120 in a
    // width of 590 that is 83 to 137, and the middle, 110, is taken. For 10 to 30 the 45 px margin
    // leaves 45 to 47, so the centre moves from 20 to 45. For 5 to 25 it would need 45 to 42, so
    // there is none.
    const int reach = DifferenceFinder::kMaxSpan / 2;
    const int from = std::max(hi - reach, DifferenceFinder::kEdgeMargin);
    const int to = std::min(lo + reach, size - DifferenceFinder::kEdgeMargin);
    if (from > to) {
        return std::nullopt;
    }
    return std::clamp((lo + hi) / 2, from, to);
}

} // namespace

assetgen::Image DifferenceFinder::confine(const assetgen::Image& original, const assetgen::Image& changed,
                                          const std::vector<FoundDifference>& differences) {
    // Starts from the original and copies changed pixels in, so both pictures must have the same
    // size. With no differences the result equals the original.
    assetgen::Image out = original;
    // Stops one pixel short of the half square on each side, so the copied area stays inside the
    // touch square.
    const int reach = kHalfSquare - 1;
    for (const FoundDifference& d : differences) {
        for (int y = std::max(0, d.centreY - reach); y <= std::min(out.height - 1, d.centreY + reach); ++y) {
            for (int x = std::max(0, d.centreX - reach); x <= std::min(out.width - 1, d.centreX + reach);
                 ++x) {
                const auto i = static_cast<std::size_t>(y) * out.width + x;
                out.pixels[i] = changed.pixels[i];
            }
        }
    }
    return out;
}

FindResult DifferenceFinder::find(const assetgen::Image& top, const assetgen::Image& bottom) {
    FindResult result;
    // Must come before distances(), which reads both pictures with the same indexes.
    if (top.width != bottom.width || top.height != bottom.height) {
        result.refusal = "the pictures are of different sizes";
        return result;
    }
    const Regions found = regions(distances(top, bottom), top.width, top.height);
    std::vector<Box> boxes = found.clear;
    // Set before any refusal below, so the caller learns of faint spots even when the pair is
    // turned down.
    result.faintSpots = found.faint;
    // Only single regions need this test: group() never makes a box that does not fit, so
    // afterwards all boxes do.
    for (const Box& b : boxes) {
        if (!fits(b)) {
            result.refusal = "a change around " + where((b.left + b.right) / 2, (b.top + b.bottom) / 2) +
                             " spans " + std::to_string(b.width()) + " x " + std::to_string(b.height()) +
                             " px, more than fits an 80 x 80 touch square";
            return result;
        }
    }
    group(boxes);
    if (boxes.empty()) {
        result.refusal =
            found.faint > 0 ? "the changes are too faint to see" : "the pictures show no difference";
        return result;
    }
    // Counted after grouping, so several small changes close together use up only one of the eight
    // places.
    if (static_cast<int>(boxes.size()) > kMaxDifferences) {
        result.refusal = std::to_string(boxes.size()) + " differences, at most 8 fit a level";
        return result;
    }
    for (const Box& b : boxes) {
        const auto cx = centreOn(b.left, b.right, top.width);
        const auto cy = centreOn(b.top, b.bottom, top.height);
        if (!cx || !cy) {
            result.refusal = "a change around " + where((b.left + b.right) / 2, (b.top + b.bottom) / 2) +
                             " lies too close to the picture's edge for a touch square";
            return result;
        }
        result.differences.push_back({*cx, *cy, b.left, b.top, b.right, b.bottom});
    }
    // Orders by row and then column, so the result does not depend on the order in which regions
    // were found and merged.
    std::sort(result.differences.begin(), result.differences.end(), [](const auto& a, const auto& b) {
        return a.centreY != b.centreY ? a.centreY < b.centreY : a.centreX < b.centreX;
    });
    for (std::size_t i = 0; i < result.differences.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            const auto& p = result.differences[i];
            const auto& q = result.differences[j];
            // The larger of the two axis distances decides: centres 85 px apart on x and 60 on y
            // are refused, while 90 on one axis is enough even with 0 on the other. Such a pair
            // was too wide to be grouped, yet its squares would crowd each other.
            if (std::max(std::abs(p.centreX - q.centreX), std::abs(p.centreY - q.centreY)) < kSpacing) {
                result.refusal = "the changes around " + where(q.centreX, q.centreY) + " and " +
                                 where(p.centreX, p.centreY) +
                                 " are closer than 90 px but too far apart for one touch square";
                // The placements were already filled in at this point, so they are dropped along
                // with the refusal.
                result.differences.clear();
                return result;
            }
        }
    }
    return result;
}

} // namespace levelmaker
