#include "engine/render/Texture.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

using stage::Color4B;
using stage::RefPtr;
using stage::render::Texture;

TEST(TextureTest, RejectsPixelBuffersThatDoNotMatchTheSize) {
    struct Case {
        int w, h;
        std::size_t bytes;
        bool ok;
    };
    for (const Case& c : {Case{2, 3, 24, true}, Case{2, 3, 23, false}, Case{0, 3, 0, false},
                          Case{-1, 3, 12, false}, Case{2, 0, 0, false}}) {
        RefPtr<Texture> t = Texture::create(c.w, c.h, std::vector<std::uint8_t>(c.bytes));
        EXPECT_EQ(bool(t), c.ok) << c.w << "x" << c.h << " with " << c.bytes << " bytes";
    }
}

TEST(TextureTest, PixelAtReadsRowsFromTheTop) {
    // Row 0: (1,2,3,4) (5,6,7,8); row 1: (9,..) (13,..)
    std::vector<std::uint8_t> px(16);
    for (std::size_t i = 0; i < px.size(); ++i) {
        px[i] = static_cast<std::uint8_t>(i + 1);
    }
    RefPtr<Texture> t = Texture::create(2, 2, px, "name.png", "/root/name.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->pixelAt(1, 0), (Color4B{5, 6, 7, 8}));
    EXPECT_EQ(t->pixelAt(0, 1), (Color4B{9, 10, 11, 12}));
    EXPECT_EQ(t->pixelAt(2, 0), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(t->pitch(), 8);
    EXPECT_EQ(t->name(), "name.png");
    EXPECT_EQ(t->path(), "/root/name.png");
}

TEST(TextureTest, RendererSlotsAreKeptPerOwnerAndReleasedWithTheTexture) {
    RefPtr<Texture> t = Texture::create(1, 1, std::vector<std::uint8_t>(4));
    int windowRenderer = 0, screenshotRenderer = 0;
    auto a = std::make_shared<int>(1);
    auto b = std::make_shared<int>(2);
    std::weak_ptr<int> watchA = a;

    t->setRendererData(&windowRenderer, a);
    t->setRendererData(&screenshotRenderer, b);
    EXPECT_EQ(t->rendererData(&windowRenderer), a);
    EXPECT_EQ(t->rendererData(&screenshotRenderer), b);

    t->clearRendererData(&screenshotRenderer);
    EXPECT_EQ(t->rendererData(&screenshotRenderer), nullptr);
    EXPECT_EQ(t->rendererData(&windowRenderer), a);

    a.reset();
    EXPECT_FALSE(watchA.expired()) << "the texture holds the renderer's copy";
    t.reset();
    EXPECT_TRUE(watchA.expired()) << "the copy goes with the texture";
}

} // namespace
