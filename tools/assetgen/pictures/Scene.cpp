/*
 * Gives an item its padded extent and draws it centred on its position, in a space where one unit
 * is the item's height.
 */
#include "Scene.hpp"

#include <algorithm>

namespace assetgen {

Box Box::united(const Box& o) const {
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

Box Item::box() const {
    constexpr double outline = 2.5;
    // The width is a ratio of the height: at size 40, a width of 1.5 gives 30 + 2.5 = 32.5.
    const double hw = ObjectLibrary::info(kind).width * size / 2 + outline;
    const double hh = size / 2 + outline;
    return {x - hw, y - hh, x + hw, y + hh};
}

void Item::draw(Painter& p) const {
    cairo_t* cr = p.cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, mirrored ? -size : size, size);
    const double saved = p.unit();
    // cairo_restore does not cover the painter's own unit, so it is saved and put back by hand.
    p.setUnit(size);
    ObjectLibrary::draw(p, kind, colour, altered);
    p.setUnit(saved);
    cairo_restore(cr);
}

} // namespace assetgen
