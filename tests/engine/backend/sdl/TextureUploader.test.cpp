/*
 * Checks that a picture stored as pieces on a larger sheet gives the same texels as the same
 * picture stored whole. Some tests draw both forms through SoftwareRenderer and compare entire
 * frames, while others drive a TextureUploader directly on an SDL software renderer and read back
 * its textures. They also cover upload and eviction counts, rebuilding after a reset, and refusal
 * of invalid pieces. The helpers build on each other: framePixels makes the picture, cutUp
 * scatters its strips over a sheet, and drawn renders either form.
 */
#include "engine/backend/sdl/TextureUploader.hpp"

#include "engine/backend/sdl/SoftwareRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/Director.hpp"
#include "support/FreshEngine.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using stage::Affine;
using stage::Rect;
using stage::RefPtr;
using stage::Size;
using stage::Vec2;
using stage::backend::sdl::SoftwareRenderer;
using stage::render::FramePiece;
using stage::render::Quad;
using stage::render::Texture;
using stage::scene::Director;

// Serves as both frame and design size, so one design unit is one pixel.
constexpr Size kFrame{400, 300};

// A 120 x 100 picture frame: a border of 10 texels whose colour and alpha change from texel to
// texel (so a texel out of place shows), around a transparent inside.
std::vector<std::uint8_t> framePixels() {
    // Zero filled, so the inside skipped below stays fully transparent.
    std::vector<std::uint8_t> px(120 * 100 * 4, 0);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 120; ++x) {
            if (x >= 10 && x < 110 && y >= 10 && y < 90) {
                continue;
            }
            std::uint8_t* p = &px[(y * 120 + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 2);
            p[1] = static_cast<std::uint8_t>(y * 2);
            p[2] = static_cast<std::uint8_t>((x * y) % 256);
            // Runs from 128 to 255, so the border is visible throughout but mostly translucent,
            // and blending errors show up as well as misplaced texels.
            p[3] = static_cast<std::uint8_t>(128 + (x + y) % 128);
        }
    }
    return px;
}

// The frame's four strips on a 300 x 200 sheet full of other, opaque texels that must not show.
struct Cut {
    RefPtr<Texture> sheet;
    std::vector<FramePiece> pieces;
};
Cut cutUp(const std::vector<std::uint8_t>& whole) {
    std::vector<std::uint8_t> sheet(300 * 200 * 4);
    // Opaque filler whose colour changes from texel to texel: a copy reaching even one texel past
    // a strip brings in something visible.
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        sheet[i] = (i % 4 == 3) ? 255 : static_cast<std::uint8_t>(i * 7);
    }
    // Each piece pairs a rectangle on the sheet with its place in the picture. The top and bottom
    // strips own the corners and the side strips fill rows 10 to 89, so nothing overlaps and the
    // 4,000 border texels are covered once.
    const std::vector<FramePiece> pieces = {{{5, 5, 120, 10}, {0, 0}},
                                            {{150, 5, 120, 10}, {0, 90}},
                                            {{5, 30, 10, 80}, {0, 10}},
                                            {{40, 30, 10, 80}, {110, 10}}};
    for (const FramePiece& p : pieces) {
        for (int y = 0; y < static_cast<int>(p.rect.size.height); ++y) {
            // Copied row by row because the sheet is 300 texels wide and the picture 120. The left
            // strip's first row goes from picture texel (0, 10), byte 4800, to sheet texel (5,
            // 30), byte 36020.
            std::memcpy(
                &sheet[((static_cast<int>(p.rect.minY()) + y) * 300 + static_cast<int>(p.rect.minX())) * 4],
                &whole[((static_cast<int>(p.offset.y) + y) * 120 + static_cast<int>(p.offset.x)) * 4],
                static_cast<std::size_t>(p.rect.size.width) * 4);
        }
    }
    return {Texture::create(300, 200, std::move(sheet)), pieces};
}

Quad shown(const Texture* t, float scale, float degrees) {
    Quad q;
    q.texture = t;
    q.source = {0, 0, 120, 100};
    q.size = {120, 100};
    const float r = degrees * 3.14159265f / 180.f;
    // Applied right to left: scale, then turn, then move. Unrotated at 2.05 the picture measures
    // 246 x 205 and still fits in the frame.
    q.transform = Affine::translation(37.f, 41.f) *
                  Affine{std::cos(r), -std::sin(r), std::sin(r), std::cos(r), 0.f, 0.f} *
                  Affine::scaling(scale, scale);
    q.color = {255, 255, 255, 255};
    return q;
}

// The last of `frames` frames of `t` over a grey ground (so that its translucent texels blend over
// something), drawn whole; `renderer` is the one drawn with, made here when null.
std::vector<std::uint32_t> drawn(const Texture* t, float scale, float degrees, bool planned,
                                 SoftwareRenderer* renderer = nullptr, int frames = 3) {
    std::unique_ptr<SoftwareRenderer> made;
    if (!renderer) {
        std::string error;
        made = SoftwareRenderer::create(kFrame, error);
        EXPECT_TRUE(made) << error;
        // Borrowed from made, which lives until the function returns, after the pixels have been
        // copied out.
        renderer = made.get();
    }
    renderer->batcher().setPlannedFrames(planned);
    Quad ground;
    ground.size = kFrame;
    ground.color = {90, 100, 110, 255};
    for (int i = 0; i < frames; ++i) {
        // The earlier frames go through whatever reuse the renderer does between frames.
        // Forgetting them just before the last one has that frame drawn in full, so the result
        // doesn't rest on pixels left over from before.
        if (i == frames - 1) {
            renderer->batcher().forgetLastFrame();
        }
        renderer->beginFrame(kFrame);
        renderer->drawQuad(ground);
        renderer->drawQuad(shown(t, scale, degrees));
        renderer->endFrame();
    }
    const SDL_Surface* s = renderer->surface();
    std::vector<std::uint32_t> out(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
    for (int y = 0; y < s->h; ++y) {
        // Copying by rows leaves out any padding in the pitch, so two results can be compared
        // directly as vectors.
        std::memcpy(&out[static_cast<std::size_t>(y) * static_cast<std::size_t>(s->w)],
                    static_cast<const char*>(s->pixels) + y * s->pitch, static_cast<std::size_t>(s->w) * 4);
    }
    return out;
}

class TextureUploaderTest : public ::testing::Test {
protected:
    // Runs after the fixture's members are built, so the engine object already exists when the
    // director is set up.
    void SetUp() override {
        Director::getInstance().setFrameSize(kFrame);
        Director::getInstance().setDesignResolutionSize(kFrame.width, kFrame.height,
                                                        stage::scene::ResolutionPolicy::ShowAll);
    }

    spotdiff::testing::FreshEngine m_engine;
};

TEST_F(TextureUploaderTest, APictureInPiecesDrawsAsTheWholePictureAtEveryScale) {
    const std::vector<std::uint8_t> pixels = framePixels();
    const RefPtr<Texture> whole = Texture::create(120, 100, pixels);
    Cut cut = cutUp(pixels);
    const RefPtr<Texture> pieced = Texture::createFromPieces(120, 100, cut.sheet, cut.pieces, "box");
    ASSERT_TRUE(pieced);
    EXPECT_FALSE(pieced->isOpaque());
    std::vector<std::uint8_t> scratch;
    // The pixels are copied out of read while scratch, the buffer lent to the call, is still
    // alive.
    const auto read = pieced->readPixels(scratch);
    EXPECT_TRUE(std::vector<std::uint8_t>(read.begin(), read.end()) == pixels) << "put together on the CPU";

    struct Case {
        float scale;
        float degrees;
    };
    // Covers unscaled, shrunk, enlarged, more than doubled and turned drawing. Each call to drawn
    // makes its own renderer, so no cached copy passes between cases, and the frames must match
    // bit for bit.
    for (const Case c :
         {Case{1.f, 0.f}, Case{0.853f, 0.f}, Case{1.56f, 0.f}, Case{2.05f, 0.f}, Case{1.2f, 20.f}}) {
        for (const bool planned : {true, false}) {
            EXPECT_TRUE(drawn(whole.get(), c.scale, c.degrees, planned) ==
                        drawn(pieced.get(), c.scale, c.degrees, planned))
                << "scale " << c.scale << ", " << c.degrees << " degrees, "
                << (planned ? "planned" : "in order");
        }
    }
}

TEST_F(TextureUploaderTest, AFrameInPiecesIsHeldOnlyAsWhatItIsDrawnFrom) {
    const std::vector<std::uint8_t> pixels = framePixels();
    const RefPtr<Texture> whole = Texture::create(120, 100, pixels);
    Cut cut = cutUp(pixels);
    const RefPtr<Texture> pieced = Texture::createFromPieces(120, 100, cut.sheet, cut.pieces, "box");
    struct Case {
        float scale;
        // Uploads made (the sheet, and the picture put together for its scaled copy) and dropped.
        std::size_t uploads;
        std::size_t evictions;
    };
    // Unscaled, the strips are drawn straight from the sheet: one upload. At 1.56 the picture is
    // also put together to make its scaled copy, and one upload is dropped once it is no longer
    // drawn from.
    for (const Case c : {Case{1.f, 1, 0}, Case{1.56f, 2, 1}}) {
        std::string error;
        auto renderer = SoftwareRenderer::create(kFrame, error);
        ASSERT_TRUE(renderer) << error;
        // Copies not drawn for two frames go.
        renderer->batcher().setKeepFrames(2);
        // Eight frames give an unused copy time to pass the two frame limit. The whole picture is
        // drawn on a separate renderer, so it adds nothing to the counts read below.
        EXPECT_TRUE(drawn(pieced.get(), c.scale, 0.f, true, renderer.get(), 8) ==
                    drawn(whole.get(), c.scale, 0.f, true))
            << "scale " << c.scale;
        EXPECT_EQ(renderer->batcher().getUploadCount(), c.uploads) << "scale " << c.scale;
        EXPECT_EQ(renderer->batcher().getEvictionCount(), c.evictions) << "scale " << c.scale;
    }
}

TEST_F(TextureUploaderTest, PiecesAreCopiedThroughLocksOrARenderTargetToTheSameTexels) {
    const std::vector<std::uint8_t> pixels = framePixels();
    Cut cut = cutUp(pixels);
    const RefPtr<Texture> pieced = Texture::createFromPieces(120, 100, cut.sheet, cut.pieces, "box");
    for (const bool lockable : {true, false}) {
        // The surface has the picture's size, so copying the texture over all of it maps each
        // texel to one pixel without filtering.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 120, 100, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_TRUE(renderer);
        {
            // Scoped so that the uploader goes before the renderer, which owns the SDL textures
            // the uploader hands out.
            stage::backend::sdl::TextureUploader uploader(renderer);
            uploader.setLockable(lockable);
            SDL_Texture* whole = uploader.textureFor(*pieced);
            ASSERT_TRUE(whole) << lockable;
            // Without this the translucent texels would be blended with the surface and could not
            // be compared with the source bytes.
            SDL_SetTextureBlendMode(whole, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(renderer, whole, nullptr, nullptr);
            std::vector<std::uint8_t> read(pixels.size());
            ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, read.data(), 120 * 4),
                      0);
            EXPECT_TRUE(read == pixels) << (lockable ? "through locks" : "through a render target");
        }
        // The renderer draws into the surface, so it has to go first.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
}

// The texels of `texture` on `renderer`, read by copying it unblended over the whole output.
std::vector<std::uint8_t> texelsOf(SDL_Renderer* renderer, SDL_Texture* texture, int w, int h) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    // The texture belongs to the uploader, so it is left blending rather than in the unblended
    // mode used for reading.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    std::vector<std::uint8_t> read(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, read.data(), w * 4), 0);
    return read;
}

// What a reset device does to a copy: its texels are gone (black, transparent).
void wipe(SDL_Renderer* renderer, SDL_Texture* texture) {
    int access = 0;
    int w = 0;
    int h = 0;
    SDL_QueryTexture(texture, nullptr, &access, &w, &h);
    // A render target is cleared by drawing to it, then the default target is restored so that
    // later copies reach the surface. Other textures are overwritten with zeros instead.
    if (access == SDL_TEXTUREACCESS_TARGET) {
        SDL_SetRenderTarget(renderer, texture);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        SDL_SetRenderTarget(renderer, nullptr);
        return;
    }
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u, 0);
    // A failure here returns from wipe only; the calling test carries on.
    ASSERT_EQ(SDL_UpdateTexture(texture, nullptr, zeros.data(), w * 4), 0) << SDL_GetError();
}

TEST_F(TextureUploaderTest, WhatAResetRendererLostIsMadeAgainWithTheSameTexels) {
    const std::vector<std::uint8_t> pixels = framePixels();
    Cut cut = cutUp(pixels);
    const RefPtr<Texture> pieced = Texture::createFromPieces(120, 100, cut.sheet, cut.pieces, "box");
    std::vector<std::uint8_t> solidPixels(120 * 100 * 4);
    for (std::size_t i = 0; i < solidPixels.size(); ++i) {
        solidPixels[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : i * 13);
    }
    const RefPtr<Texture> solid = Texture::create(120, 100, solidPixels, "solid");
    // Targets loses only what was drawn into render targets, while Device loses every texture.
    enum class Reset { Targets, Device };
    for (const Reset reset : {Reset::Targets, Reset::Device}) {
        SCOPED_TRACE(reset == Reset::Targets ? "render targets reset" : "device reset");
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 120, 100, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_TRUE(renderer);
        {
            // Not lockable: put together on a render target, as on a GPU.
            stage::backend::sdl::TextureUploader uploader(renderer);
            SDL_Texture* whole = uploader.textureFor(*pieced);
            SDL_Texture* plain = uploader.textureFor(*solid);
            ASSERT_TRUE(whole && plain);
            wipe(renderer, whole);
            if (reset == Reset::Device) {
                wipe(renderer, plain);
                // The sheet is wiped too, otherwise the picture could be rebuilt from a sheet copy
                // that a real device reset would have lost.
                wipe(renderer, uploader.textureFor(*cut.sheet));
                uploader.deviceReset();
            } else {
                uploader.targetsReset();
            }
            // The textures are asked for again after the reset, because the pointers obtained
            // before it may no longer be valid.
            EXPECT_TRUE(texelsOf(renderer, uploader.textureFor(*pieced), 120, 100) == pixels);
            EXPECT_TRUE(texelsOf(renderer, uploader.textureFor(*solid), 120, 100) == solidPixels);
            // Three uploads come first: the sheet, the assembled picture and the solid one. A
            // target reset repeats only the assembly, making 4; a device reset repeats all three,
            // making 6.
            EXPECT_EQ(uploader.getUploadCount(), reset == Reset::Device ? 6u : 4u);
        }
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
}

TEST_F(TextureUploaderTest, PiecesOutsideTheSheetOrThePictureMakeNoTexture) {
    Cut cut = cutUp(framePixels());
    // One texel too narrow: the right strip ends at 110 + 10 = 120.
    EXPECT_FALSE(Texture::createFromPieces(119, 100, cut.sheet, cut.pieces));
    EXPECT_FALSE(Texture::createFromPieces(120, 100, nullptr, cut.pieces));
    EXPECT_FALSE(Texture::createFromPieces(120, 100, cut.sheet, {}));
    // Starts on the sheet but ends at 295 + 10 = 305, past its width of 300. The next case has a
    // piece of zero width.
    EXPECT_FALSE(Texture::createFromPieces(120, 100, cut.sheet, {{{295, 0, 10, 10}, {0, 0}}}));
    EXPECT_FALSE(Texture::createFromPieces(120, 100, cut.sheet, {{{0, 0, 0, 10}, {0, 0}}}));
}

} // namespace
