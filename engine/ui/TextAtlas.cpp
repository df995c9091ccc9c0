/*
 * Draws text from a picture cut into equal cells, where a character's code minus the start
 * character's code is its cell number. setProperty and setString both end by recomputing the
 * content size, and draw applies the same glyphRect test to each character, so the measured width
 * matches what is drawn. Characters without a cell are skipped and take no space.
 */
#include "engine/ui/TextAtlas.hpp"

#include "engine/render/Renderer.hpp"
#include "engine/render/SpriteFrameCache.hpp"

#include <algorithm>
#include <cmath>

namespace stage::ui {

RefPtr<TextAtlas> TextAtlas::create() {
    return makeInit<TextAtlas>();
}

RefPtr<TextAtlas> TextAtlas::create(std::string_view text, std::string_view glyphs, int cellWidth,
                                    int cellHeight, char startChar) {
    RefPtr<TextAtlas> t = create();
    if (t) {
        t->setProperty(text, glyphs, cellWidth, cellHeight, startChar);
    }
    return t;
}

bool TextAtlas::init() {
    if (!Widget::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void TextAtlas::setProperty(std::string_view text, std::string_view glyphs, int cellWidth, int cellHeight,
                            char startChar) {
    m_glyphsName = std::string(glyphs);
    m_sheet = glyphs.empty() ? nullptr : render::SpriteFrameCache::getInstance().findFrameOrImage(glyphs);
    // Negative sizes become zero, which cellCount reports as no cells, so nothing is drawn.
    m_cellWidth = std::max(0, cellWidth);
    m_cellHeight = std::max(0, cellHeight);
    // Going through unsigned char keeps codes above 127 positive where char is signed.
    m_start = static_cast<unsigned char>(startChar);
    m_text = std::string(text);
    // This comes last because the size depends on the sheet, the cell size, the start character
    // and the text.
    updateSize();
}

void TextAtlas::setString(std::string_view text) {
    m_text = std::string(text);
    updateSize();
}

int TextAtlas::cellCount() const {
    if (!m_sheet || m_cellWidth <= 0 || m_cellHeight <= 0) {
        return 0;
    }
    const Size sheet = m_sheet->getOriginalSize();
    // Integer division drops partial cells: a 105 by 40 sheet with 10 by 20 cells has 10 columns
    // and 2 rows, so 20 cells.
    return static_cast<int>(sheet.width) / m_cellWidth * (static_cast<int>(sheet.height) / m_cellHeight);
}

Rect TextAtlas::glyphRect(char c) const {
    const int index = static_cast<int>(static_cast<unsigned char>(c)) - static_cast<int>(m_start);
    // cellCount is 0 without a sheet or with a zero cell size, so this return also protects the
    // pointer use and the divisions below.
    if (index < 0 || index >= cellCount()) {
        return {};
    }
    const int columns = static_cast<int>(m_sheet->getOriginalSize().width) / m_cellWidth;
    const Rect& sheet = m_sheet->getRect();
    // With start '0', 10 by 20 cells and 5 columns, '7' has index 7: column 2, row 1, so 20 right
    // of and 20 below the sheet's top left corner.
    return {sheet.minX() + static_cast<float>(index % columns * m_cellWidth),
            sheet.minY() + static_cast<float>(index / columns * m_cellHeight),
            static_cast<float>(m_cellWidth), static_cast<float>(m_cellHeight)};
}

void TextAtlas::updateSize() {
    // With ten cells from '0', the text "12:5" counts three glyphs, as ':' has index 10. Cells 10
    // wide then give a width of 30. Empty text has zero width but keeps the height of one cell.
    const auto shown =
        std::count_if(m_text.begin(), m_text.end(), [this](char c) { return glyphRect(c).size.width > 0.f; });
    setContentSize({static_cast<float>(shown * m_cellWidth), static_cast<float>(m_cellHeight)});
}

void TextAtlas::draw(render::Renderer& renderer, const Affine& nodeToWorld, float alpha) {
    if (!m_sheet || alpha <= 0.f) {
        return;
    }
    const Color3B tint = getColor();
    const Color4B color{tint.r, tint.g, tint.b, static_cast<std::uint8_t>(std::lround(alpha * 255.f))};
    float x = 0.f;
    for (char c : m_text) {
        const Rect source = glyphRect(c);
        if (source.size.width <= 0.f) {
            continue;
        }
        render::Quad quad;
        quad.texture = m_sheet->getTexture();
        quad.source = source;
        quad.transform = nodeToWorld * Affine::translation(x, 0.f);
        quad.size = source.size;
        quad.color = color;
        renderer.drawQuad(quad);
        x += static_cast<float>(m_cellWidth);
    }
}

} // namespace stage::ui
