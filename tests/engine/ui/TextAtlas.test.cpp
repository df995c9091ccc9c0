/*
 * Checks how a label made of fixed-size glyph cells maps characters to texture rectangles and lays
 * them out. A cell's index is the character code minus the start character, counted along the rows
 * of the sheet. The sheet is registered in the sprite frame cache first, then the tests read
 * rectangles, content size or recorded quads.
 */
#include "engine/ui/TextAtlas.hpp"

#include "engine/ui/UiFixture.hpp"

namespace {

using namespace stage;
using stage::ui::TextAtlas;

class TextAtlasTest : public test_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // "/" then the ten digits, 10 x 14 texels each, in one row.
        addFrame("digits.png", 110, 14);
    }
};

TEST_F(TextAtlasTest, GlyphRectanglesStartAtTheSlash) {
    RefPtr<TextAtlas> label = TextAtlas::create("89/", "digits.png", 10, 14, '/');
    scene->addChild(label.get());
    EXPECT_EQ(label->getString(), "89/");
    EXPECT_EQ(label->getContentSize(), (Size{30, 14}));

    const auto& quads = draw();
    ASSERT_EQ(quads.size(), 3u);
    // '8' is nine codes after '/', so its cell starts at 9 * 10 = 90; '9' follows at 100 and '/'
    // is at 0.
    const Rect expected[] = {{90, 0, 10, 14}, {100, 0, 10, 14}, {0, 0, 10, 14}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(quads[i].quad.source, expected[i]) << i;
        // Cells sit side by side from the left edge; the anchor is the middle of the line.
        EXPECT_FLOAT_EQ(quads[i].quad.transform.apply({0, 0}).x, -15.f + 10.f * static_cast<float>(i));
    }
}

TEST_F(TextAtlasTest, CharactersWithoutACellAreSkipped) {
    RefPtr<TextAtlas> label = TextAtlas::create("", "digits.png", 10, 14, '/');
    struct Case {
        const char* text;
        float width;
    };
    for (const Case c : {Case{"", 0}, Case{"0", 10}, Case{"a1 2.", 20}, Case{":;-7", 10}, Case{"\xff", 0}}) {
        label->setString(c.text);
        EXPECT_EQ(label->getContentSize(), (Size{c.width, 14})) << c.text;
    }
    // '.' is one code before '/' and ':' has index 11, one past the last of the 11 cells; both
    // give an empty rectangle.
    EXPECT_EQ(label->glyphRect('.'), Rect());
    EXPECT_EQ(label->glyphRect(':'), Rect());
}

TEST_F(TextAtlasTest, SheetsWrapOntoRowsAndMayBeAtlasFrames) {
    // A 30 x 28 frame inside a bigger texture: 3 cells a row, 2 rows.
    auto texture = render::Texture::create(64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 255), "big");
    render::SpriteFrameCache::getInstance().addSpriteFrame(
        render::SpriteFrame::create(texture, {20, 8, 30, 28}), "pic/num.png");
    RefPtr<TextAtlas> label = TextAtlas::create("0", "pic/num.png", 10, 14, '0');
    EXPECT_EQ(label->glyphRect('0'), Rect(20, 8, 10, 14));
    // Index 4 is column 1, row 1: x 20 + 10, y 8 + 14. Index 6 is past the 3 * 2 cells.
    EXPECT_EQ(label->glyphRect('4'), Rect(30, 22, 10, 14));
    EXPECT_EQ(label->glyphRect('6'), Rect());
}

} // namespace
