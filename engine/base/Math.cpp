/*
 * Composes, inverts and bounds 2-D affine transforms.
 */
#include "engine/base/Math.hpp"

#include <algorithm>
#include <cmath>

namespace stage {

Affine Affine::operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine Affine::inverse() const {
    const float det = a * d - b * c;
    if (det == 0.f) {
        return identity();
    }
    const float inv = 1.f / det;
    // The translation is the negated offset put through the inverted linear part: scale 2 with tx
    // 6 gives scale 0.5 with tx -3.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

bool Affine::isInvertible() const {
    const float det = a * d - b * c;
    // Also rejects a determinant so small that its reciprocal overflows to infinity.
    return det != 0.f && std::isfinite(1.f / det) && std::isfinite(tx) && std::isfinite(ty);
}

Rect Affine::applyRect(const Rect& r) const {
    // After a rotation any corner may be the extreme one: a quarter turn takes {0, 0, 4, 2} to
    // {-2, 0, 2, 4}.
    const Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                       apply({r.maxX(), r.maxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace stage
