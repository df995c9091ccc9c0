#pragma once

#include "engine/render/SpriteFrame.hpp"
#include "engine/ui/Widget.hpp"

#include <string>
#include <string_view>

namespace stage::ui {

// A line of text drawn from a glyph sheet: an image cut into fixed cells, left to right then top to
// bottom, holding consecutive characters from a start character on ("/" for the digit sheets, so "/"
// is cell 0 and "0" cell 1). Characters with no cell on the sheet are skipped. The content size is
// (shown characters * cell width, cell height). Anchor at the centre.
class TextAtlas : public Widget {
public:
    static RefPtr<TextAtlas> create();
    // `glyphs` is an image file or sprite-frame name; cells are in texels.
    static RefPtr<TextAtlas> create(std::string_view text, std::string_view glyphs, int cellWidth,
                                    int cellHeight, char startChar);
    bool init() override;

    // A missing sheet is logged; the label then shows nothing and keeps its text.
    void setProperty(std::string_view text, std::string_view glyphs, int cellWidth, int cellHeight,
                     char startChar);
    void setString(std::string_view text);
    const std::string& getString() const { return m_text; }
    const std::string& getGlyphsName() const { return m_glyphsName; }
    bool hasGlyphs() const { return m_sheet != nullptr; }

    // The texel rectangle of `c` on the sheet; empty when the sheet has no cell for it.
    Rect glyphRect(char c) const;

    void draw(render::Renderer& renderer, const Affine& nodeToWorld, float alpha) override;
    const char* kindName() const override { return "textatlas"; }

private:
    void updateSize();
    int cellCount() const;

    std::string m_text;
    std::string m_glyphsName;
    RefPtr<render::SpriteFrame> m_sheet;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    unsigned char m_start = 0;
};

} // namespace stage::ui
