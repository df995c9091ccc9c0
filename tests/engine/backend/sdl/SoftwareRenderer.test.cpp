/*
 * Draws small frames through SoftwareRenderer and checks the resulting pixels, batch and upload
 * counts, and the written PNG. The fixture's render() sets the shared Director's frame and design
 * sizes, creates a renderer, runs the test's drawing callback between beginFrame and endFrame, and
 * hands the renderer back for probing. Drawing uses design coordinates with y up, while pixelAt
 * counts rows from the top, so the expected positions are flipped vertically. Tests that go on
 * with a returned renderer must bracket each further frame with beginFrame and endFrame
 * themselves.
 */
#include "engine/backend/sdl/SoftwareRenderer.hpp"

#include "engine/render/Texture.hpp"
#include "engine/scene/Director.hpp"
#include "support/FreshEngine.hpp"

#include <SDL_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using stage::Affine;
using stage::Color4B;
using stage::Rect;
using stage::RefPtr;
using stage::Size;
using stage::backend::sdl::SoftwareRenderer;
using stage::render::Quad;
using stage::render::Renderer;
using stage::render::Texture;
using stage::scene::Director;
using stage::scene::ResolutionPolicy;

// Black doubles as the expected colour wherever nothing was drawn, so the tests avoid drawing in
// black.
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

// The position goes into the transform and the quad itself spans 0 to its size, so a test can
// replace the transform outright and keep the size.
Quad solid(Rect r, Color4B color) {
    Quad q;
    q.transform = Affine::translation(r.origin.x, r.origin.y);
    q.size = r.size;
    q.color = color;
    return q;
}

// The source is in texels from the texture's top-left, the target rectangle in design units. The
// white default tint leaves texels as they are, because the tint multiplies them.
Quad textured(const Texture* t, Rect source, Rect r, Color4B color = kWhite) {
    Quad q = solid(r, color);
    q.texture = t;
    q.source = source;
    return q;
}

// 8 x 8 texels in four 4 x 4 blocks: red, green on top; blue, white below. (SDL's software
// triangle rasteriser samples textures of one or two texels per side wrongly; real ones are larger.)
RefPtr<Texture> quadrants() {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Rows are stored top first, so y < 4 is the upper half: texel (5, 2) is green and (5,
            // 6) is white.
            const Color4B c = y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kWhite);
            px.insert(px.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return Texture::create(8, 8, std::move(px), "quadrants");
}

// Close enough for blending, which SDL rounds its own way.
::testing::AssertionResult near(Color4B got, Color4B want, int tolerance = 2) {
    auto d = [](int a, int b) { return std::abs(a - b); };
    // Alpha is not compared, so a wrong alpha in the result passes unnoticed here.
    if (d(got.r, want.r) <= tolerance && d(got.g, want.g) <= tolerance && d(got.b, want.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ") want (" << int(want.r)
           << "," << int(want.g) << "," << int(want.b) << ")";
}

class SoftwareRendererTest : public ::testing::Test {
protected:
    spotdiff::testing::FreshEngine m_engine;

    // Draws one frame on a renderer the size of `frame`, with the director set to `frame` and `design`.
    std::unique_ptr<SoftwareRenderer>
    render(Size frame, Size design, const std::function<void(Renderer&)>& draw, bool planned = true) {
        // The director is a shared singleton, so both sizes are set before the renderer begins its
        // frame. ShowAll scales the design area uniformly to fit, which leaves bars when the
        // proportions differ.
        Director& director = Director::getInstance();
        director.setFrameSize(frame);
        director.setDesignResolutionSize(design.width, design.height, ResolutionPolicy::ShowAll);
        std::string error;
        auto renderer = SoftwareRenderer::create(frame, error);
        // A fatal assertion cannot be used in a function that returns a value. Creation failure is
        // recorded here and null is returned, so callers assert on the result before using it.
        EXPECT_TRUE(renderer) << error;
        if (renderer) {
            renderer->batcher().setPlannedFrames(planned);
            renderer->beginFrame(design);
            draw(*renderer);
            renderer->endFrame();
        }
        return renderer;
    }
};

TEST_F(SoftwareRendererTest, DrawsQuadsWhereTheDesignSpacePutsThem) {
    const RefPtr<Texture> tex = quadrants();
    // Textures are filtered linearly, so probes on textured quads sit well inside a texel block.
    struct Probe {
        // Frame pixels counted from the top-left: in a frame 200 high, the design's lowest row is
        // y = 199.
        int x, y;
        Color4B want;
    };
    struct Case {
        const char* name;
        std::function<void(Renderer&)> draw;
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases = {
        {"solid quad, y up: the design origin is the bottom-left pixel",
         [](Renderer& r) {
             // Covers columns 0 to 9 and pixel rows 190 to 199. The probes take two opposite
             // corners of that area and the first pixel beyond it to the right and above.
             r.drawQuad(solid({0, 0, 10, 10}, kRed));
         },
         {{0, 199, kRed}, {9, 190, kRed}, {10, 199, kBlack}, {0, 189, kBlack}, {50, 100, kBlack}}},
        {"texture keeps its top row at the top",
         [&](Renderer& r) {
             r.drawQuad(textured(tex.get(), {0, 0, 8, 8}, {0, 100, 100, 100}));
         },
         {{25, 25, kRed}, {75, 25, kGreen}, {25, 75, kBlue}, {75, 75, kWhite}, {50, 150, kBlack}}},
        {"source rectangle picks texels from the top-left origin",
         [&](Renderer& r) {
             // Columns 4 to 7 over all rows are the green and white blocks, so after stretching,
             // green fills the upper 100 pixel rows and white the lower 100.
             r.drawQuad(textured(tex.get(), {4, 0, 4, 8}, {0, 0, 100, 200}));
         },
         {{50, 50, kGreen}, {50, 150, kWhite}}},
        {"a mirrored quad shows its texture mirrored",
         [&](Renderer& r) {
             Quad q = textured(tex.get(), {0, 0, 8, 8}, {0, 0, 100, 100});
             // Local x lands at 100 - x, so pixel column 25 shows what an unmirrored quad has at
             // 75. The negative scale also reverses the corner winding, and the quad must still be
             // drawn.
             q.transform = Affine::translation(100.f, 100.f) * Affine::scaling(-1.f, 1.f);
             r.drawQuad(q);
         },
         {{25, 25, kGreen}, {75, 25, kRed}, {25, 75, kWhite}, {75, 75, kBlue}}},
        {"tint multiplies the texels",
         [&](Renderer& r) {
             // The chosen block is white, so the product is the tint itself.
             r.drawQuad(textured(tex.get(), {4, 4, 4, 4}, {0, 0, 100, 200}, {255, 128, 0, 255}));
         },
         {{50, 100, {255, 128, 0, 255}}}},
        {"alpha blends over what is below",
         [](Renderer& r) {
             r.drawQuad(solid({0, 0, 100, 200}, kRed));
             // Alpha 128 keeps 127/255 of the red below and adds 128/255 of the blue, giving (127,
             // 0, 128).
             r.drawQuad(solid({0, 0, 50, 200}, {0, 0, 255, 128}));
         },
         {{25, 100, {127, 0, 128, 255}}, {75, 100, kRed}}},
        {"transparent texels leave the background",
         [&](Renderer& r) {
             // White under zero alpha: if the alpha were ignored, the blue would turn white and
             // the probe would fail.
             const RefPtr<Texture> clear = Texture::create(1, 1, {255, 255, 255, 0});
             r.drawQuad(solid({0, 0, 100, 200}, kBlue));
             r.drawQuad(textured(clear.get(), {0, 0, 1, 1}, {0, 0, 100, 200}));
         },
         {{50, 100, kBlue}}},
        {"a rotated texture turns with its quad",
         [&](Renderer& r) {
             // A quarter turn clockwise about the centre of the top half: the red block ends top-right.
             Quad q = textured(tex.get(), {0, 0, 8, 8}, {0, 0, 100, 100});
             // Maps (x, y) to (y, 200 - x). The picture's top-left corner, local (0, 100), lands
             // at (100, 200), the top-right of the frame.
             q.transform = Affine{0.f, -1.f, 1.f, 0.f, 0.f, 200.f};
             r.drawQuad(q);
         },
         {{75, 25, kRed}, {75, 75, kGreen}, {25, 25, kBlue}, {25, 75, kWhite}}},
        {"rotated quad follows its transform",
         [](Renderer& r) {
             // A 40 x 40 square rotated 45 degrees about its centre at (50, 100).
             Quad q = solid({0, 0, 40, 40}, kGreen);
             const float c = 0.70710678f;
             // The rightmost factor applies first: the square is centred on the origin, then
             // turned and moved. Its corners reach 28.3 from the centre, so 26 straight up is
             // inside. The point 17 across and 17 up is outside, though an unturned square would
             // cover it.
             q.transform = Affine{c, -c, c, c, 50.f, 100.f} * Affine::translation(-20.f, -20.f);
             r.drawQuad(q);
         },
         {{50, 100, kGreen}, {50, 74, kGreen}, {75, 100, kGreen}, {33, 83, kBlack}, {67, 117, kBlack}}},
        {"nested clips intersect and pop back",
         [](Renderer& r) {
             // The two clips share x 40 to 60 and y 0 to 100, so red shows only there. After one
             // pop the outer clip alone holds, letting green through at x = 30 but not at x = 70.
             // The second pop leaves no clip from this case.
             r.pushClip({0, 0, 60, 200});
             r.pushClip({40, 0, 60, 100});
             r.drawQuad(solid({0, 0, 100, 200}, kRed));
             r.popClip();
             r.drawQuad(solid({0, 150, 100, 50}, kGreen));
             r.popClip();
             r.drawQuad(solid({0, 0, 10, 10}, kBlue));
         },
         {{50, 150, kRed},
          {30, 150, kBlack},
          {70, 150, kBlack},
          {50, 50, kBlack},
          {30, 25, kGreen},
          {70, 25, kBlack},
          {5, 195, kBlue}}},
        {"disjoint clips draw nothing",
         [](Renderer& r) {
             // An empty intersection must stay empty and not be taken for "no clip". The probes
             // sit in the middle of each rectangle, so they also catch a clip that replaces the
             // other.
             r.pushClip({0, 0, 10, 10});
             r.pushClip({50, 50, 10, 10});
             r.drawQuad(solid({0, 0, 100, 200}, kRed));
             r.popClip();
             r.popClip();
         },
         {{5, 195, kBlack}, {55, 145, kBlack}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto renderer = render({100, 200}, {100, 200}, c.draw);
        ASSERT_TRUE(renderer);
        for (const Probe& p : c.probes) {
            EXPECT_TRUE(near(renderer->pixelAt(p.x, p.y), p.want)) << "at " << p.x << "," << p.y;
        }
    }
}

TEST_F(SoftwareRendererTest, ScalesAndLetterboxesTheDesignAreaIntoTheFrame) {
    // A 100 x 200 design in frames of other sizes: scaled uniformly, centred, black bars, and
    // nothing drawn outside the design area even by a quad that reaches past it.
    struct Case {
        Size frame;
        int left, top, right, bottom; // the design area in frame pixels, inclusive
    };
    // The scale is the smaller of the two ratios. For 200 x 200 that is min(2, 1) = 1, so the 100
    // wide area is centred at columns 50 to 149. For 50 x 100 it is 0.5 and there are no bars.
    for (const Case& c : {Case{{200, 200}, 50, 0, 149, 199}, Case{{100, 400}, 0, 100, 99, 299},
                          Case{{50, 100}, 0, 0, 49, 99}}) {
        SCOPED_TRACE(::testing::Message() << c.frame.width << "x" << c.frame.height);
        const auto renderer = render(c.frame, {100, 200}, [](Renderer& r) {
            r.drawQuad(solid({-100, -100, 300, 400}, kRed));
            // Marks the design origin, so the bottom-left probe also shows that the area is not
            // flipped.
            r.drawQuad(solid({0, 0, 10, 10}, kGreen));
        });
        ASSERT_TRUE(renderer);
        EXPECT_TRUE(near(renderer->pixelAt(c.left, c.top), kRed));
        EXPECT_TRUE(near(renderer->pixelAt(c.right, c.top), kRed));
        EXPECT_TRUE(near(renderer->pixelAt(c.left, c.bottom), kGreen));
        EXPECT_TRUE(near(renderer->pixelAt(c.right, c.bottom), kRed));
        // On a side without a bar the probe falls just outside the frame, such as x = -1 for 100 x
        // 400, so these checks also rely on pixelAt giving black there.
        EXPECT_TRUE(near(renderer->pixelAt(c.left - 1, c.top), kBlack));
        EXPECT_TRUE(near(renderer->pixelAt(c.right + 1, c.bottom), kBlack));
        EXPECT_TRUE(near(renderer->pixelAt(c.left, c.top - 1), kBlack));
        EXPECT_TRUE(near(renderer->pixelAt(c.left, c.bottom + 1), kBlack));
    }
}

TEST_F(SoftwareRendererTest, APictureCoveringTheDesignAreaReachesEveryEdgeOfTallFrames) {
    // Phones whose design height is not a whole number of points (750 wide, as the game lays out):
    // the last row and column belong to the picture, not to the clear.
    const RefPtr<Texture> tex = quadrants();
    for (const Size frame : {Size{1080, 2400}, Size{1170, 2532}, Size{640, 1136}, Size{1536, 2048}}) {
        SCOPED_TRACE(::testing::Message() << frame.width << "x" << frame.height);
        // The larger ratio makes the design at least 750 x 1334 on both axes. 1080 x 2400 gives
        // 750 x 1666.67, with a fractional height, and 1536 x 2048 gives 1000.5 x 1334.
        const float s = std::max(750.f / frame.width, 1334.f / frame.height);
        const Size design{frame.width * s, frame.height * s};
        // A 750 x 1334 background scaled about its centre to cover the design area, as a node does.
        const float k = std::max(design.width / 750.f, design.height / 1334.f);
        const float centreX = design.width * 0.5f;
        const float centreY = design.height * 0.5f;
        Quad background = textured(tex.get(), {0, 0, 8, 8}, {0, 0, 750, 1334});
        background.transform = Affine::translation(centreX, centreY) * Affine::scaling(k, k) *
                               Affine::translation(-375.f, -667.f);
        const auto renderer = render(frame, design, [&](Renderer& r) { r.drawQuad(background); });
        ASSERT_TRUE(renderer);
        const int w = renderer->width();
        const int h = renderer->height();
        for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 3, h - 1}}) {
            // The wide tolerance also rejects an edge pixel that is nearly black. None of the four
            // block colours comes within 20 of black.
            EXPECT_FALSE(near(renderer->pixelAt(x, y), kBlack, 20)) << x << "," << y;
        }
    }
}

TEST_F(SoftwareRendererTest, BatchesRunsOfOneTextureAndClip) {
    const RefPtr<Texture> a = quadrants();
    // Same texels as a but a separate object, so the two must not share a batch.
    const RefPtr<Texture> b = quadrants();
    struct Case {
        const char* name;
        std::function<void(Renderer&)> draw;
        std::size_t calls;
    };
    const std::vector<Case> cases = {
        {"nothing", [](Renderer&) {}, 0},
        {"one texture",
         [&](Renderer& r) {
             for (int i = 0; i < 5; ++i) {
                 r.drawQuad(textured(a.get(), {0, 0, 8, 8}, {i * 10.f, 0, 10, 10}));
             }
         },
         1},
        {"solid runs batch too",
         [](Renderer& r) {
             r.drawQuad(solid({0, 0, 10, 10}, kRed));
             r.drawQuad(solid({20, 0, 10, 10}, kGreen));
         },
         1},
        {"alternating textures",
         [&](Renderer& r) {
             r.drawQuad(textured(a.get(), {0, 0, 8, 8}, {0, 0, 10, 10}));
             r.drawQuad(textured(b.get(), {0, 0, 8, 8}, {10, 0, 10, 10}));
             r.drawQuad(textured(a.get(), {0, 0, 8, 8}, {20, 0, 10, 10}));
             // Having no texture counts as a change too, which makes this the fourth run.
             r.drawQuad(solid({30, 0, 10, 10}, kRed));
         },
         4},
        {"a clip splits a run",
         [&](Renderer& r) {
             r.drawQuad(textured(a.get(), {0, 0, 8, 8}, {0, 0, 10, 10}));
             r.pushClip({0, 0, 50, 50});
             r.drawQuad(textured(a.get(), {0, 0, 8, 8}, {10, 0, 10, 10}));
             r.popClip();
             // The clip is the same again as for the first quad, but joining the two would mean
             // drawing across the clipped one between them, so a third batch is expected.
             r.drawQuad(textured(a.get(), {0, 0, 8, 8}, {20, 0, 10, 10}));
         },
         3},
        {"fully transparent and fully clipped quads cost nothing",
         [&](Renderer& r) {
             r.drawQuad(solid({0, 0, 10, 10}, {255, 0, 0, 0}));
             // An empty clip leaves nothing of the next quad, which must be dropped before it
             // opens a batch.
             r.pushClip({0, 0, 0, 0});
             r.drawQuad(textured(a.get(), {0, 0, 8, 8}, {0, 0, 10, 10}));
             r.popClip();
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The geometry path's batches; a planned frame sends copies instead.
        const auto renderer = render({100, 200}, {100, 200}, c.draw, false);
        ASSERT_TRUE(renderer);
        EXPECT_EQ(renderer->batcher().getDrawCallCount(), c.calls);
    }
}

TEST_F(SoftwareRendererTest, UploadsATextureOncePerRendererAndSurvivesEitherDyingFirst) {
    RefPtr<Texture> tex = quadrants();
    // Reads tex through a reference at call time, so it may only be called while tex still holds
    // the texture.
    auto drawTwice = [&](SoftwareRenderer& r) {
        for (int frame = 0; frame < 2; ++frame) {
            r.beginFrame({100, 200});
            r.drawQuad(textured(tex.get(), {0, 0, 8, 8}, {0, 0, 100, 200}));
            r.endFrame();
        }
    };
    // The empty callback sets up the director and draws nothing, so the upload counted below comes
    // from drawTwice alone: two frames, one upload.
    auto first = render({100, 200}, {100, 200}, [](Renderer&) {});
    ASSERT_TRUE(first);
    drawTwice(*first);
    EXPECT_EQ(first->batcher().getUploadCount(), 1u);

    // The renderer goes first; the texture's copy must not be touched again, and a renderer made
    // afterwards (possibly at the same address) uploads its own.
    first.reset();
    auto second = render({100, 200}, {100, 200}, [](Renderer&) {});
    ASSERT_TRUE(second);
    drawTwice(*second);
    EXPECT_EQ(second->batcher().getUploadCount(), 1u);
    EXPECT_TRUE(near(second->pixelAt(10, 10), kRed));

    // Now the texture goes first, while the renderer lives on.
    tex.reset();
    second->beginFrame({100, 200});
    second->drawQuad(solid({0, 0, 100, 200}, kBlue));
    second->endFrame();
    EXPECT_TRUE(near(second->pixelAt(10, 10), kBlue));
}

TEST_F(SoftwareRendererTest, AResizedCanvasKeepsItsTexturesAndDrawsAsANewRendererOfThatSize) {
    const RefPtr<Texture> tex = quadrants();
    const auto draw = [&](Renderer& r) {
        r.drawQuad(textured(tex.get(), {0, 0, 8, 8}, {10, 20, 60, 120}));
        r.drawQuad(solid({0, 0, 30, 10}, kGreen));
    };
    auto resized = render({100, 200}, {100, 200}, draw);
    ASSERT_TRUE(resized);
    std::string error;
    // A refused resize must report why and keep both the size and the pixels already drawn.
    EXPECT_FALSE(resized->resize({0, 100}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(resized->width(), 100) << "a size with no pixels leaves the canvas as it was";
    EXPECT_TRUE(near(resized->pixelAt(5, 195), kGreen));

    ASSERT_TRUE(resized->resize({150, 300}, error)) << error;
    EXPECT_EQ(resized->width(), 150);
    EXPECT_EQ(resized->height(), 300);
    // render() does this for a new renderer. Here the canvas was resized directly, so the director
    // must be told before beginFrame. The design then maps at 1.5 pixels per unit.
    Director::getInstance().setFrameSize({150, 300});
    resized->beginFrame({100, 200});
    draw(*resized);
    resized->endFrame();
    EXPECT_EQ(resized->batcher().getUploadCount(), 1u) << "the texture was not uploaded again";
    const auto fresh = render({150, 300}, {100, 200}, draw);
    ASSERT_TRUE(fresh);
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 150; ++x) {
            // Exact, with no tolerance, since both canvases draw the same scene at the same size.
            // The fatal assertion stops at the first difference instead of reporting up to 45,000.
            ASSERT_EQ(resized->pixelAt(x, y), fresh->pixelAt(x, y)) << x << "," << y;
        }
    }
}

TEST_F(SoftwareRendererTest, WritesWhatItDrewAsPng) {
    const auto renderer = render({30, 40}, {30, 40}, [](Renderer& r) {
        // Green fills design rows 0 to 19, which the file must hold as its lower half: pixel rows
        // 20 to 39.
        r.drawQuad(solid({0, 0, 30, 20}, kGreen));
        r.drawQuad(solid({0, 20, 30, 20}, {200, 100, 50, 255}));
    });
    ASSERT_TRUE(renderer);
    const std::string path =
        (std::filesystem::temp_directory_path() / "stage_software_renderer.png").string();
    ASSERT_TRUE(renderer->writePng(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loader may choose another pixel layout. RGBA32 puts the bytes in r, g, b, a order on any
    // platform, which the lookup below depends on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 30);
    EXPECT_EQ(rgba->h, 40);
    auto at = [&](int x, int y) {
        // Rows are stepped by pitch, which may be larger than width * 4.
        const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(5, 5), (Color4B{200, 100, 50, 255}));
    EXPECT_EQ(at(5, 35), kGreen);
    SDL_FreeSurface(rgba);
    std::filesystem::remove(path);

    // The folder does not exist, so the failure must come back as false.
    EXPECT_FALSE(renderer->writePng("/nonexistent-folder/shot.png"));
}

TEST_F(SoftwareRendererTest, RefusesSizesWithNoPixels) {
    // The same rule as for resize: a zero width gives no renderer and a filled error text.
    std::string error;
    EXPECT_FALSE(SoftwareRenderer::create({0, 100}, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
