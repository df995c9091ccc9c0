/*
 * Checks that the shortcuts the batching renderer takes change no pixel of what is shown. A scene
 * is drawn by two software renderers, one of them with the shortcut switched off, and their
 * surfaces are compared byte for byte. The fixture loads four real pictures and keeps them alive,
 * and its draw helpers show each scene for three frames, so that what is kept from one frame to
 * the next is used as well. Other tests read the batcher's counters of draw calls, uploads, scaled
 * copies and evictions. The director is shared by everything here, so a layout has to be set
 * before the frames that rely on it.
 */
#include "engine/backend/sdl/QuadBatcher.hpp"

#include "engine/backend/sdl/SdlImageDecoder.hpp"
#include "engine/backend/sdl/SoftwareRenderer.hpp"
#include "engine/io/FileUtils.hpp"
#include "engine/render/SpriteFrameCache.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Director.hpp"
#include "support/FreshEngine.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using stage::Affine;
using stage::Color4B;
using stage::Rect;
using stage::RefPtr;
using stage::Size;
using stage::backend::sdl::SoftwareRenderer;
using stage::render::Quad;
using stage::render::Texture;
using stage::render::TextureCache;
using stage::scene::Director;

constexpr Size kFrame{750, 1334};

// Makes a quad of the whole texture at its own size. Tests that want only a piece of a sheet
// narrow source and size afterwards, both together, so that the piece keeps its scale.
Quad sprite(const Texture* t, float x, float y, float scale = 1.f, float degrees = 0.f,
            Color4B color = {255, 255, 255, 255}) {
    Quad q;
    q.texture = t;
    q.source = {0.f, 0.f, static_cast<float>(t->width()), static_cast<float>(t->height())};
    q.size = {q.source.size.width, q.source.size.height};
    const float r = degrees * 3.14159265f / 180.f;
    // The order of the factors matters: the quad is scaled and turned about its own origin first
    // and moved last, so x and y are where that origin lands whatever the scale and angle.
    q.transform = Affine::translation(x, y) *
                  Affine{std::cos(r), -std::sin(r), std::sin(r), std::cos(r), 0.f, 0.f} *
                  Affine::scaling(scale, scale);
    q.color = color;
    return q;
}

// Real pictures of the game: a level picture (opaque JPEG), a screen background and the UI atlas
// (PNGs with and without transparency), drawn the ways screens draw them.
class QuadBatcherPixels : public ::testing::Test {
protected:
    // Declared before m_textures, so it is built first and destroyed last, after the textures are
    // gone.
    spotdiff::testing::FreshEngine m_engine;
    // The asset root and the decoder have to be in place before the first addImage, because the
    // names are relative and the files are read through them. A failed assertion here keeps the
    // test body from running, so the tests may use all four textures without checking them.
    void SetUp() override {
        stage::io::FileUtils& files = stage::io::FileUtils::getInstance();
        files.setAssetRoot(SPOTDIFF_ASSET_ROOT);
        files.setSearchPaths({});
        stage::backend::sdl::SdlImageDecoder::install();
        Director::getInstance().setFrameSize(kFrame);
        Director::getInstance().setDesignResolutionSize(kFrame.width, kFrame.height,
                                                        stage::scene::ResolutionPolicy::ShowAll);
        // The order is part of the contract with the tests, which pick by index: 0 is the top
        // picture, 1 the bottom one, 2 the background and 3 the atlas.
        for (const char* name : {"pic/1-1.jpg", "pic/1-1a.jpg", "ui/game_bg.png", "ui/all_image.png"}) {
            m_textures.push_back(TextureCache::getInstance().addImage(name));
            ASSERT_TRUE(m_textures.back()) << name;
        }
    }
    // Lets go of the textures while the engine of the fixture still exists.
    void TearDown() override { m_textures.clear(); }

    // The quads drawn as the frames of a still screen (three, so that scaled copies are made and
    // used); `planned` off draws each quad in order on a cleared output.
    std::unique_ptr<SoftwareRenderer> draw(bool opaqueCopies, const std::vector<Quad>& quads,
                                           bool planned = true, Size frame = kFrame) {
        std::string error;
        auto renderer = SoftwareRenderer::create(frame, error);
        EXPECT_TRUE(renderer) << error;
        // Both switches are set before the first frame, so no frame is drawn in the other mode and
        // nothing kept from such a frame can reach the comparison.
        renderer->batcher().setOpaqueCopies(opaqueCopies);
        renderer->batcher().setPlannedFrames(planned);
        for (int i = 0; i < 3; ++i) {
            renderer->beginFrame(kFrame);
            for (const Quad& q : quads) {
                renderer->drawQuad(q);
            }
            renderer->endFrame();
        }
        return renderer;
    }

    // Sets the director to `frame` laid out as the game lays out (750 points wide, or 1334 high) and
    // returns the design size.
    static Size layOut(Size frame) {
        // The larger ratio wins, so the design area is never smaller than 750 x 1334 in either
        // direction. For 1536 x 2048 the ratios are 0.488 and 0.651, which gives 1000.5 x 1334;
        // for 1170 x 2532 they are 0.641 and 0.527, which gives 750 x about 1623.
        const float s = std::max(kFrame.width / frame.width, kFrame.height / frame.height);
        const Size design{frame.width * s, frame.height * s};
        Director::getInstance().setFrameSize(frame);
        Director::getInstance().setDesignResolutionSize(design.width, design.height,
                                                        stage::scene::ResolutionPolicy::ShowAll);
        return design;
    }

    // As draw, with `frame` laid out by layOut.
    std::unique_ptr<SoftwareRenderer> drawWith(const std::function<void(stage::render::Renderer&)>& scene,
                                               bool planned, Size frame) {
        // Lays out the director first, since the scene is then drawn in the design size that
        // layOut returns, not in kFrame as draw does.
        const Size design = layOut(frame);
        std::string error;
        auto renderer = SoftwareRenderer::create(frame, error);
        EXPECT_TRUE(renderer) << error;
        renderer->batcher().setPlannedFrames(planned);
        for (int i = 0; i < 3; ++i) {
            renderer->beginFrame(design);
            scene(*renderer);
            renderer->endFrame();
        }
        return renderer;
    }

    // Exact equality with no tolerance, so a rounding difference of one in one channel fails. The
    // loop runs over the size of the first surface, so both must have the same size.
    static bool samePixels(const SoftwareRenderer& a, const SoftwareRenderer& b) {
        const SDL_Surface* sa = a.surface();
        const SDL_Surface* sb = b.surface();
        for (int y = 0; y < sa->h; ++y) {
            // Compared row by row over the visible width, four bytes a pixel, because a row may
            // end in padding (pitch larger than width times four) whose bytes mean nothing.
            if (std::memcmp(static_cast<const char*>(sa->pixels) + y * sa->pitch,
                            static_cast<const char*>(sb->pixels) + y * sb->pitch,
                            static_cast<std::size_t>(sa->w) * 4) != 0) {
                return false;
            }
        }
        return true;
    }

    // References held for the whole test, so that the plain texture pointers stored in the quads
    // stay valid.
    std::vector<RefPtr<Texture>> m_textures;
};

// Every case is drawn with opaque copies off and then on, with planned frames on both times, so
// the copying is the one thing that differs.
TEST_F(QuadBatcherPixels, CopyingOpaqueTexturesGivesThePixelsOfBlendingThem) {
    const Texture* top = m_textures[0].get();
    const Texture* bottom = m_textures[1].get();
    const Texture* bg = m_textures[2].get();
    const Texture* atlas = m_textures[3].get();
    // Without an opaque picture the copying path would never be taken, and the comparison would
    // pass without testing anything.
    ASSERT_TRUE(top->isOpaque());
    Quad piece = sprite(atlas, 100.f, 900.f);
    piece.source = {0.f, 0.f, 200.f, 120.f};
    piece.size = {200.f, 120.f};
    struct Case {
        const char* name;
        std::vector<Quad> quads;
    };
    // The cases mix quads that may be copied with ones that may not: an opaque texture drawn with
    // alpha 128 has to be blended all the same, and so do atlas pieces with transparency.
    const std::vector<Case> cases = {
        {"pictures at their size over a background",
         {sprite(bg, 0, 0), sprite(top, 80, 700), sprite(bottom, 80, 60)}},
        {"scaled and half off the window", {sprite(bg, -200, -100, 1.3f), sprite(top, 500, 900, 0.8f)}},
        {"rotated, as a growing star", {sprite(bg, 0, 0), sprite(top, 300, 300, 0.6f, 30.f)}},
        {"faded pictures still blend",
         {sprite(bg, 0, 0), sprite(top, 80, 700, 1.f, 0.f, {255, 255, 255, 128})}},
        {"translucent atlas pieces over an opaque picture",
         {sprite(top, 80, 700), piece, sprite(atlas, -1500, 0)}},
    };
    for (const Case& c : cases) {
        const auto blended = draw(false, c.quads);
        const auto copied = draw(true, c.quads);
        EXPECT_TRUE(samePixels(*blended, *copied)) << c.name;
    }
}

// The reference draws every quad in order on a cleared output. Skipping covered parts or reusing
// kept pixels is allowed in the planned frames only as long as the result stays identical.
TEST_F(QuadBatcherPixels, PlannedFramesGiveThePixelsOfDrawingEveryQuadInOrderAtEverySize) {
    const Texture* top = m_textures[0].get();
    const Texture* bottom = m_textures[1].get();
    const Texture* bg = m_textures[2].get();
    const Texture* atlas = m_textures[3].get();
    // The sheet's frames have to be registered before one can be looked up by name.
    ASSERT_TRUE(stage::render::SpriteFrameCache::getInstance().addSpriteFramesWithFile("ui/all_image.plist"));
    const auto frameRect =
        stage::render::SpriteFrameCache::getInstance().getSpriteFrameByName("ui/box_frame.png");
    ASSERT_TRUE(frameRect);
    // A frame with a transparent inside, over a picture.
    auto boxFrame = [&](float x, float y) {
        Quad q = sprite(frameRect->getTexture(), x, y);
        q.source = frameRect->getRect();
        q.size = q.source.size;
        return q;
    };
    Quad piece = sprite(atlas, 100.f, 900.f);
    piece.source = {0.f, 0.f, 200.f, 120.f};
    piece.size = {200.f, 120.f};
    using Draw = std::function<void(stage::render::Renderer&)>;
    auto quads = [](std::vector<Quad> list) {
        // The list is captured by value, because the parameter is gone once this lambda returns
        // while the drawing function is called later, for each frame size.
        return Draw([list](stage::render::Renderer& r) {
            for (const Quad& q : list) {
                r.drawQuad(q);
            }
        });
    };
    struct Case {
        const char* name;
        Draw draw;
    };
    const std::vector<Case> cases = {
        {"a level screen: background, pictures, frames and pieces",
         quads({sprite(bg, 0, 0), sprite(top, 80, 700), sprite(bottom, 80, 60), boxFrame(72, 690),
                boxFrame(72, 50), piece, sprite(atlas, 400, 1200, 0.5f)})},
        {"a background scaled past the window, a scaled picture",
         quads({sprite(bg, -200, -100, 1.3f), sprite(top, 500, 900, 0.8f)})},
        {"rotated and faded over pictures",
         quads({sprite(bg, 0, 0), sprite(top, 80, 700), sprite(top, 300, 300, 0.6f, 30.f),
                sprite(bottom, 80, 60, 1.f, 0.f, {255, 255, 255, 128}), piece})},
        {"tinted opaque picture and solid quads",
         quads({sprite(bg, 0, 0), sprite(top, 80, 700, 1.f, 0.f, {200, 120, 90, 255}),
                [] {
                    // No texture is set, which makes this a solid quad of its colour. Alpha 150
                    // lets the picture below show through, so nothing under it may be left out.
                    Quad q;
                    q.transform = Affine::translation(10, 10);
                    q.size = {300, 40};
                    q.color = {0, 0, 0, 150};
                    return q;
                }()})},
        {"inner clips cut a scaled picture and a list",
         [&](stage::render::Renderer& r) {
             r.drawQuad(sprite(bg, 0, 0));
             // The scaled picture starts at 50, 350, outside the clip's corner at 100, 400, so its
             // edge is cut, while the box frame after popClip must be drawn unclipped again.
             r.pushClip({100, 400, 500, 500});
             r.drawQuad(sprite(top, 50, 350, 1.1f));
             r.drawQuad(sprite(atlas, 120, 420, 0.7f));
             r.popClip();
             r.drawQuad(boxFrame(72, 50));
         }},
    };
    // The first size maps one point to one pixel; the others give fractions, such as 1.56 pixels a
    // point at 1170 x 2532, where edges fall between pixels and rounding has to agree in both
    // modes.
    for (const Size frame : {kFrame, Size{640, 1136}, Size{1080, 2400}, Size{1170, 2532}, Size{1536, 2048}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << " at " << frame.width << "x" << frame.height);
            const auto plain = drawWith(c.draw, false, frame);
            const auto planned = drawWith(c.draw, true, frame);
            EXPECT_TRUE(samePixels(*plain, *planned));
        }
    }
}

// One renderer lives through the whole animation and may redraw just what changed, while a new one
// draws each frame from nothing. Stale pixels left behind by the first would show up as a
// difference at the frame where they appear.
TEST_F(QuadBatcherPixels, FramesDrawnOverTheLastOneHaveThePixelsOfFramesDrawnWhole) {
    const Texture* top = m_textures[0].get();
    const Texture* bg = m_textures[2].get();
    const Texture* atlas = m_textures[3].get();
    ASSERT_TRUE(stage::render::SpriteFrameCache::getInstance().addSpriteFramesWithFile("ui/all_image.plist"));
    const auto frameRect =
        stage::render::SpriteFrameCache::getInstance().getSpriteFrameByName("ui/box_frame.png");
    ASSERT_TRUE(frameRect);
    Quad boxFrame = sprite(atlas, 72, 690);
    boxFrame.source = frameRect->getRect();
    boxFrame.size = boxFrame.source.size;
    Quad star = sprite(atlas, 0, 0);
    star.source = {0.f, 0.f, 120.f, 120.f};
    star.size = {120.f, 120.f};
    // Takes the quad by value and replaces its whole transform, so the still star it is called
    // with stays unchanged from frame to frame. Only the alpha of the colour is touched.
    auto moved = [](Quad q, float x, float y, float scale = 1.f, float degrees = 0.f, std::uint8_t a = 255) {
        const float r = degrees * 3.14159265f / 180.f;
        q.transform = Affine::translation(x, y) *
                      Affine{std::cos(r), -std::sin(r), std::sin(r), std::cos(r), 0.f, 0.f} *
                      Affine::scaling(scale, scale);
        q.color.a = a;
        return q;
    };
    // Each frame of an animation: a star flying, growing, turning and fading over a framed picture
    // and a still turned star, through an inner clip, the picture itself going away and coming back.
    auto scene = [&](int i, stage::render::Renderer& r) {
        r.drawQuad(sprite(bg, 0, 0));
        // Frame 5 has to uncover the background where the picture was, and frame 6 has to bring
        // the picture back under the frame and the stars.
        if (i != 5) {
            r.drawQuad(sprite(top, 80, 700));
        }
        r.drawQuad(boxFrame);
        r.drawQuad(moved(star, 330.f, 700.f, 1.4f, 20.f));
        // The periods differ on purpose of variety: the scale repeats every 4 frames and the angle
        // every 3, while position and alpha change steadily. At frame 9 the star is at 433, 859
        // with scale 1.1, upright, with alpha 75.
        r.drawQuad(moved(star, 100.f + 37.f * i, 760.f + 11.f * i, 1.f + 0.1f * (i % 4), 9.f * (i % 3),
                         static_cast<std::uint8_t>(255 - 20 * i)));
        r.pushClip({60, 200, 400, 300});
        // Starts at x 40, left of the clip's edge at 60, so it is cut at first and moves inside
        // later. From frame 4 on it is upright, which changes it from a turned quad to a straight
        // one.
        r.drawQuad(moved(star, 40.f + 30.f * i, 250.f, 0.7f, i < 4 ? 25.f : 0.f));
        r.popClip();
        // The bar is there on even frames only and 80 points wider each time, from 30 to 350, so
        // its area is by turns filled and given back to what lies below.
        if (i % 2 == 0) {
            Quad bar;
            bar.transform = Affine::translation(20, 1250);
            bar.size = {30.f + 40.f * i, 20};
            bar.color = {40, 200, 90, 255};
            r.drawQuad(bar);
        }
    };
    for (const Size frame : {kFrame, Size{1170, 2532}}) {
        const Size design = layOut(frame);
        std::string error;
        auto kept = SoftwareRenderer::create(frame, error);
        ASSERT_TRUE(kept) << error;
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(::testing::Message()
                         << "frame " << i << " at " << frame.width << "x" << frame.height);
            // Twice the same frame as well as a changed one.
            for (int again = 0; again < (i == 3 ? 2 : 1); ++again) {
                kept->beginFrame(design);
                scene(i, *kept);
                kept->endFrame();
            }
            auto whole = SoftwareRenderer::create(frame, error);
            // A new renderer has no earlier frame to build on, and the switch makes sure of
            // drawing everything even so.
            whole->batcher().setIncrementalFrames(false);
            whole->beginFrame(design);
            scene(i, *whole);
            whole->endFrame();
            EXPECT_TRUE(samePixels(*kept, *whole));
        }
    }
}

// Follows the number of scaled copies through a size that stays, a size that changes each frame,
// and a change of the output size.
TEST_F(QuadBatcherPixels, AScaledPictureIsCopiedAtItsFirstFrameAndAGrowingOneIsNotCopiedEveryFrame) {
    const Texture* top = m_textures[0].get();
    std::string error;
    auto renderer = SoftwareRenderer::create(kFrame, error);
    ASSERT_TRUE(renderer) << error;
    auto frame = [&](float scale) {
        renderer->beginFrame(kFrame);
        renderer->drawQuad(sprite(top, 80, 700, scale));
        renderer->endFrame();
    };
    frame(0.8f);
    EXPECT_EQ(renderer->batcher().getScaledCopyTextureCount(), 1u) << "the first frame shows the copy";
    // Thirty sizes, each shown for one frame, from 0.81 up to about 1.1. Keeping a copy for each
    // would leave about thirty textures here.
    for (int i = 1; i <= 30; ++i) {
        frame(0.8f + 0.01f * i);
    }
    // The copies of sizes shown once are gone; a few sizes noted (without texels) may remain.
    EXPECT_LE(renderer->batcher().getScaledCopyTextureCount(), 1u);
    frame(1.1f);
    frame(1.1f);
    EXPECT_EQ(renderer->batcher().getScaledCopyTextureCount(), 1u) << "copied once it keeps a size";

    // A new frame size shows every part at a new size at once: that is no part growing.
    ASSERT_TRUE(renderer->resize({1170, 2532}, error)) << error;
    // The scale is still 1.1, but the output has more pixels a point, so the old copy no longer
    // fits. The count of two is the old copy, still held, and the new one.
    frame(1.1f);
    EXPECT_EQ(renderer->batcher().getScaledCopyTextureCount(), 2u)
        << "the first frame at the new size shows the new copy";
}

// Planning is off for the counted draws, so the number of calls shows the batching of the quads in
// the order given.
TEST_F(QuadBatcherPixels, QuadsOutsideTheWindowAreNotSentAndChangeNothing) {
    const Texture* top = m_textures[0].get();
    const Texture* atlas = m_textures[3].get();
    const std::vector<Quad> shown = {sprite(top, 80, 700), sprite(top, 80, 60)};
    std::vector<Quad> withHidden = shown;
    // Between the two pictures, so sending them would split the batch.
    withHidden.insert(withHidden.begin() + 1, {sprite(atlas, 3000, 0), sprite(atlas, 0, -2100),
                                               sprite(atlas, -2100, 500), sprite(atlas, 100, 1400)});
    const auto plain = draw(true, shown, false);
    const auto hidden = draw(true, withHidden, false);
    // Both pictures share a texture and so make one call. It is still 1 after three frames, so the
    // counter covers a single frame and not their sum.
    EXPECT_EQ(plain->batcher().getDrawCallCount(), 1u);
    EXPECT_EQ(hidden->batcher().getDrawCallCount(), 1u);
    EXPECT_TRUE(samePixels(*plain, *hidden));
    EXPECT_TRUE(samePixels(*draw(true, withHidden), *plain));
}

// Uploading frees the decoded pixels in the texture itself, which is shared between renderers, so
// the second one depends on the picture being decoded again.
TEST_F(QuadBatcherPixels, ASecondRendererDrawsAPictureTheFirstUploadReleased) {
    const Texture* top = m_textures[0].get();
    const auto first = draw(true, {sprite(top, 80, 700)});
    EXPECT_FALSE(top->hasPixels()) << "the renderer's copy is the only one";
    const auto second = draw(true, {sprite(top, 80, 700)});
    // One upload for three frames: the copy made in the first is used by the other two.
    EXPECT_EQ(second->batcher().getUploadCount(), 1u);
    EXPECT_TRUE(samePixels(*first, *second));
}

TEST_F(QuadBatcherPixels, ACopyIdleForLongerThanTheWindowIsDroppedAndMadeAgainFromTheFile) {
    const Texture* top = m_textures[0].get();
    const Texture* bottom = m_textures[1].get();
    std::string error;
    auto renderer = SoftwareRenderer::create(kFrame, error);
    ASSERT_TRUE(renderer) << error;
    // A copy may go unused for three frames and is dropped in the fourth. The bottom picture is
    // drawn in frame 1, idle in frames 2 to 4 with no eviction, and goes in frame 5.
    renderer->batcher().setKeepFrames(3);
    auto frame = [&](std::vector<Quad> quads) {
        renderer->beginFrame(kFrame);
        for (const Quad& q : quads) {
            renderer->drawQuad(q);
        }
        renderer->endFrame();
    };
    frame({sprite(top, 80, 700), sprite(bottom, 80, 60)});
    // The reference comes from a renderer of its own that never dropped a copy of either picture.
    const auto first = draw(true, {sprite(top, 80, 700), sprite(bottom, 80, 60)});
    // Only the top picture goes on being drawn: the bottom one's copy goes after three idle frames.
    for (int i = 0; i < 3; ++i) {
        frame({sprite(top, 80, 700)});
    }
    EXPECT_EQ(renderer->batcher().getEvictionCount(), 0u);
    frame({sprite(top, 80, 700)});
    EXPECT_EQ(renderer->batcher().getEvictionCount(), 1u);
    EXPECT_EQ(renderer->batcher().getUploadCount(), 2u);
    EXPECT_TRUE(bottom->isDecodePending()) << "decoded again as a picture shown for the first time";
    // Only the bottom picture needs an upload, since the top one was drawn in every frame; that
    // takes the count from 2 to 3.
    frame({sprite(top, 80, 700), sprite(bottom, 80, 60)});
    EXPECT_EQ(renderer->batcher().getUploadCount(), 3u) << "the bottom picture is uploaded again";
    EXPECT_FALSE(bottom->isDecodePending());
    EXPECT_FALSE(bottom->hasPixels()) << "the renderer's copy is again the only one";
    EXPECT_TRUE(samePixels(*first, *renderer));

    renderer->batcher().setKeepFrames(0);
    for (int i = 0; i < 10; ++i) {
        frame({});
    }
    EXPECT_EQ(renderer->batcher().getEvictionCount(), 1u) << "a window of 0 keeps every copy";
}

} // namespace
