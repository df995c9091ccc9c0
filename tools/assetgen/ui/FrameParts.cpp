/*
 * Decides whether a drawn image is stored whole or as strips around a transparent middle. A
 * rectangle grows from the centre along one row and one column, then is scanned in full, because a
 * clear cross proves nothing about its corners. When a test fails, the answer is one part covering
 * the image.
 */
#include "FrameParts.hpp"

#include <cstdint>

namespace assetgen {

std::vector<ImagePart> FrameParts::of(const Canvas& canvas) {
    const int w = canvas.width();
    const int h = canvas.height();
    const std::vector<ImagePart> whole = {ImagePart{0, 0, w, h}};
    if (w < kMinSide || h < kMinSide) {
        return whole;
    }
    cairo_surface_t* surface = canvas.surface();
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Cairo's ARGB32 texels are native-endian words with alpha in the top byte.
    const auto clear = [&](int x, int y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        return (row[x] >> 24) == 0;
    };
    const int cx = w / 2;
    const int cy = h / 2;
    if (!clear(cx, cy)) {
        return whole;
    }
    // Right and bottom are exclusive, so right - left is the width.
    int left = cx, right = cx + 1, top = cy, bottom = cy + 1;
    while (left > 0 && clear(left - 1, cy)) {
        --left;
    }
    while (right < w && clear(right, cy)) {
        ++right;
    }
    while (top > 0 && clear(cx, top - 1)) {
        --top;
    }
    while (bottom < h && clear(cx, bottom)) {
        ++bottom;
    }
    // For a 606 x 566 frame with an 8 texel border, 590 x 550 x 2 = 649000 exceeds 342996, so it
    // is split.
    if (static_cast<long>(right - left) * (bottom - top) * 2 < static_cast<long>(w) * h) {
        return whole;
    }
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (!clear(x, y)) {
                return whole;
            }
        }
    }
    std::vector<ImagePart> parts;
    // Side strips span only the rows between top and bottom, so no texel lands in two parts.
    for (const ImagePart& p :
         {ImagePart{0, 0, w, top}, ImagePart{0, bottom, w, h - bottom}, ImagePart{0, top, left, bottom - top},
          ImagePart{right, top, w - right, bottom - top}}) {
        if (p.width > 0 && p.height > 0) {
            parts.push_back(p);
        }
    }
    return parts.empty() ? whole : parts;
}

} // namespace assetgen
