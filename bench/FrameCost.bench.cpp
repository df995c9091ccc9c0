// The cost of one frame of a screen like the play screen (two 590 x 550 pictures, 50 small sprites from
// one atlas, a few digit labels): the director's step (timers, actions, the tree walk, batching) and the
// software renderer drawing it, against the bare floor of the same quads sent straight to an SDL
// software renderer of the same size with SDL_RenderGeometry, the same calls, the vertices made once.
// Prints the ratio of the two.
#include "RatioReporter.hpp"
#include "engine/Engine.hpp"
#include "engine/actions/MoveBy.hpp"
#include "engine/actions/RepeatForever.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/backend/headless/NullRenderer.hpp"
#include "engine/backend/sdl/SdlHandles.hpp"
#include "engine/backend/sdl/SoftwareRenderer.hpp"
#include "engine/render/SpriteFrame.hpp"
#include "engine/render/SpriteFrameCache.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/ui/TextAtlas.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using stage::RefPtr;
using stage::Size;
using stage::render::Texture;
using stage::scene::Director;

// The design resolution is set to this same size, so one design unit is one pixel and the recorded
// quads can serve as pixel coordinates in the bare run.
constexpr Size kFrame{750, 1334};

// A picture with some detail in it, so blits are not all one colour.
RefPtr<Texture> patterned(int w, int h, int seed) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            // The casts wrap modulo 256, so the colours repeat as bands: x = 100 with seed 40
            // gives 340, stored as 84.
            p[0] = static_cast<std::uint8_t>(x * 3 + seed);
            p[1] = static_cast<std::uint8_t>(y * 5 + seed);
            p[2] = static_cast<std::uint8_t>((x ^ y) + seed);
            // Round-cornered cells with soft edges, like cut-out sprites.
            const int cx = x % 64 - 32;
            const int cy = y % 64 - 32;
            const int d = cx * cx + cy * cy;
            // Alpha follows the squared distance from the middle of each 64-pixel cell: 255 at the
            // middle (0), 128 at x = 4, y = 32 (784) and 0 in the corner (2048), so all three
            // blending cases occur.
            p[3] = d < 700 ? 255 : d < 900 ? 128 : 0;
        }
    }
    return Texture::create(w, h, std::move(px));
}

// Builds the screen and runs it on the live engine's director with `renderer`.
void buildScreen(stage::render::Renderer& renderer) {
    Director& director = Director::getInstance();
    director.setFrameSize(kFrame);
    director.setDesignResolutionSize(kFrame.width, kFrame.height, stage::scene::ResolutionPolicy::ShowAll);
    // The director is handed a plain pointer, so the caller must keep the renderer alive for as
    // long as it steps.
    director.setRenderer(&renderer);

    auto& frames = stage::render::SpriteFrameCache::getInstance();
    const RefPtr<Texture> atlas = patterned(256, 256, 40);
    // Frames run row by row over the 4 x 4 cells: i = 6 is column 2, row 1, so its rectangle
    // starts at (128, 64).
    for (int i = 0; i < 16; ++i) {
        frames.addSpriteFrame(
            stage::render::SpriteFrame::create(atlas, {(i % 4) * 64.f, (i / 4) * 64.f, 64, 64}),
            "cell" + std::to_string(i));
    }
    frames.addSpriteFrame(stage::render::SpriteFrame::create(patterned(264, 32, 90), {0, 0, 264, 32}),
                          "digits");

    auto scene = stage::scene::Scene::create();
    auto layer = stage::scene::Layer::create();
    scene->addChild(layer.get());
    const float cx = kFrame.width / 2;
    for (int i = 0; i < 2; ++i) {
        // Each picture gets a texture of its own, so the two cannot share a draw call.
        auto picture = stage::scene::Sprite::createWithTexture(patterned(590, 550, i * 17));
        picture->setPosition(cx, i == 0 ? 960.f : 380.f);
        layer->addChild(picture.get());
    }
    for (int i = 0; i < 50; ++i) {
        auto sprite = stage::scene::Sprite::createWithSpriteFrameName("cell" + std::to_string(i % 16));
        sprite->setScale(0.75f);
        // Ten columns by five rows: i = 23 lands at (270, 600). The row's i / 10 has to stay an
        // integer division, done before the cast.
        sprite->setPosition(60.f + static_cast<float>(i % 10) * 70.f,
                            120.f + static_cast<float>(i / 10) * 240.f);
        layer->addChild(sprite.get(), 2);
        // The two moves cancel out, so a sprite is back where it began after each second and does
        // not drift, however many iterations are run.
        sprite->runAction(stage::actions::RepeatForever::create(
            stage::actions::Sequence::create({stage::actions::MoveBy::create(0.5f, {8.f, 0.f}),
                                              stage::actions::MoveBy::create(0.5f, {-8.f, 0.f})})));
    }
    for (int i = 0; i < 4; ++i) {
        // '/' comes just before '0' in ASCII, so the 264-pixel strip holds eleven 24-pixel glyphs,
        // the slash and ten digits. For i = 3 the text is "111/8".
        auto label = stage::ui::TextAtlas::create(std::to_string(i * 37) + "/8", "digits", 24, 32, '/');
        label->setPosition(120.f + static_cast<float>(i) * 170.f, 1290.f);
        layer->addChild(label.get(), 3);
    }
    director.runWithScene(scene);
}

void BM_EngineFrame(benchmark::State& state) {
    // The engine has to exist before buildScreen uses the director. Being local, it gives each
    // call of this function a fresh one.
    const stage::Engine engine;
    std::string error;
    auto renderer = stage::backend::sdl::SoftwareRenderer::create(kFrame, error);
    if (!renderer) {
        // SkipWithError only marks the run as failed, so the return is still needed.
        state.SkipWithError(error.c_str());
        return;
    }
    buildScreen(*renderer);
    Director& director = Director::getInstance();
    // One step outside the timed loop keeps the one-off work of a first frame out of the
    // measurement.
    director.step(1.0 / 60.0);
    for (auto _ : state) {
        director.step(1.0 / 60.0);
    }
    state.counters["draw_calls"] = static_cast<double>(renderer->batcher().getDrawCallCount());
}

void BM_BareSdlFrame(benchmark::State& state) {
    const stage::Engine engine;
    // The quads the screen draws, recorded once; the textures stay alive with the tree.
    stage::backend::headless::NullRenderer record;
    buildScreen(record);
    Director::getInstance().step(1.0 / 60.0);

    using stage::backend::sdl::RendererPtr;
    using stage::backend::sdl::SurfacePtr;
    // Declared before the renderer that draws into it, so it is destroyed after it.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(kFrame.width), static_cast<int>(kFrame.height), 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr sdl(SDL_CreateSoftwareRenderer(surface.get()));
    std::map<const Texture*, SDL_Texture*> uploaded;
    struct Batch {
        SDL_Texture* texture = nullptr;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Batch> batches;
    for (const auto& drawn : record.quads()) {
        const auto& q = drawn.quad;
        // A reference into the map: a new key starts as null, and assigning t below fills the
        // entry. Quads without a texture keep a null entry.
        SDL_Texture*& t = uploaded[q.texture];
        if (!t && q.texture) {
            t = SDL_CreateTexture(sdl.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                  q.texture->width(), q.texture->height());
            std::vector<std::uint8_t> scratch;
            SDL_UpdateTexture(t, nullptr, q.texture->readPixels(scratch).data(), q.texture->pitch());
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
        // Only the last batch may grow, which keeps the drawing order: textures A, B, A make three
        // batches, not two.
        if (batches.empty() || batches.back().texture != t) {
            batches.push_back({t, {}, {}});
        }
        Batch& b = batches.back();
        const float tw = q.texture ? static_cast<float>(q.texture->width()) : 1.f;
        const float th = q.texture ? static_cast<float>(q.texture->height()) : 1.f;
        // Texels become 0 to 1 coordinates: a source from x = 128 to 192 in the 256-pixel atlas
        // gives 0.5 and 0.75.
        const float l = q.source.minX() / tw, r = q.source.maxX() / tw;
        const float top = q.source.minY() / th, bottom = q.source.maxY() / th;
        // Corners go top left, top right, bottom right, bottom left with y upwards, and uv must
        // keep that order. The flip to SDL's downward y comes below, where y = 960 becomes 374.
        const stage::Vec2 corners[4] = {
            {0, q.size.height}, {q.size.width, q.size.height}, {q.size.width, 0}, {0, 0}};
        const SDL_FPoint uv[4] = {{l, top}, {r, top}, {r, bottom}, {l, bottom}};
        // Taken before the four vertices are added: a batch's second quad has base 4 and indices
        // 4, 5, 6, 4, 6, 7.
        const int base = static_cast<int>(b.vertices.size());
        for (int i = 0; i < 4; ++i) {
            const stage::Vec2 p = q.transform.apply(corners[i]);
            b.vertices.push_back(
                {{p.x, kFrame.height - p.y}, {q.color.r, q.color.g, q.color.b, q.color.a}, uv[i]});
        }
        for (int i : {0, 1, 2, 0, 2, 3}) {
            b.indices.push_back(base + i);
        }
    }
    // Applies to geometry without a texture; textured batches use the blend mode set on their
    // texture.
    SDL_SetRenderDrawBlendMode(sdl.get(), SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl.get(), 0, 0, 0, 255);
        SDL_RenderClear(sdl.get());
        for (const Batch& b : batches) {
            SDL_RenderGeometry(sdl.get(), b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                               b.indices.data(), static_cast<int>(b.indices.size()));
        }
        // SDL may queue render commands, so without the flush the drawing could fall outside the
        // iteration being timed.
        SDL_RenderFlush(sdl.get());
        benchmark::DoNotOptimize(surface->pixels);
    }
    state.counters["draw_calls"] = static_cast<double>(batches.size());
    // Textures belong to the renderer, so they are destroyed before it is reset.
    for (auto& [key, t] : uploaded) {
        if (t) {
            SDL_DestroyTexture(t);
        }
    }
    sdl.reset();
}

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSdlFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // These names must match the functions registered above.
    gamebench::RatioReporter reporter({{"FrameCost", "BM_EngineFrame", "BM_BareSdlFrame"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
