/*
 * Finds the smallest square-or-flatter sheet that holds a set of frames, and where each frame goes
 * on it. pack sorts indices instead of the sizes themselves, then tries doubling widths, using
 * shelfHeight first to measure and then, on the width that fits, to record positions. Both runs
 * walk the same order with the same rules, so the positions match the measured height.
 */
#include "AtlasPacker.hpp"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace assetgen {

namespace {
int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) {
        p *= 2;
    }
    return p;
}
} // namespace

// Walks the frames in order, starting a new row when one would run past the right edge. With
// padding 2 and width 64, two 30x20 frames do not share a row (34 + 30 + 2 = 66), so the second
// goes to y = 24 and the result is 24 + 20 + 2 = 46.
int AtlasPacker::shelfHeight(const std::vector<Size>& sizes, const std::vector<std::size_t>& order, int width,
                             std::vector<AtlasFrame>* placed) const {
    int x = m_padding;
    int y = m_padding;
    int rowHeight = 0;
    for (std::size_t index : order) {
        const Size& s = sizes[index];
        if (s.width + 2 * m_padding > width) {
            return -1;
        }
        if (x + s.width + m_padding > width) {
            x = m_padding;
            y += rowHeight + m_padding;
            rowHeight = 0;
        }
        if (placed) {
            (*placed)[index] = AtlasFrame{s.name, x, y, s.width, s.height, {}};
        }
        x += s.width + m_padding;
        rowHeight = std::max(rowHeight, s.height);
    }
    return y + rowHeight + m_padding;
}

AtlasLayout AtlasPacker::pack(const std::vector<Size>& sizes) const {
    for (const Size& s : sizes) {
        if (s.width <= 0 || s.height <= 0) {
            throw std::runtime_error("atlas frame " + s.name + " has no area");
        }
    }
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first, then widest, then by name, so the result never depends on drawing order ties.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (sizes[a].height != sizes[b].height) {
            return sizes[a].height > sizes[b].height;
        }
        if (sizes[a].width != sizes[b].width) {
            return sizes[a].width > sizes[b].width;
        }
        return sizes[a].name < sizes[b].name;
    });
    for (int width = 64; width <= m_maxSide; width *= 2) {
        const int needed = shelfHeight(sizes, order, width, nullptr);
        // The width is a power of two, so a needed height within it still fits after rounding up:
        // 46 at width 64 gives a 64x64 sheet.
        if (needed < 0 || needed > width) {
            continue;
        }
        AtlasLayout layout;
        layout.width = width;
        layout.height = nextPowerOfTwo(needed);
        // Must be sized before the second run, which writes each frame at its original index, not
        // its sorted one.
        layout.frames.resize(sizes.size());
        shelfHeight(sizes, order, width, &layout.frames);
        return layout;
    }
    throw std::runtime_error("atlas frames do not fit in " + std::to_string(m_maxSide) + "x" +
                             std::to_string(m_maxSide));
}

} // namespace assetgen
