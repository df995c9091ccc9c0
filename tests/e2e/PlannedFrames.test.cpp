// The headless screenshots of every screen on the way through the game are the same pixels whether
// the software renderer plans its frames (1:1 copies, nothing under opaque pictures, frame insides
// skipped, only what changed since the last screenshot drawn) or draws every quad in order on a cleared
// surface (--plain-frames), at phone and tablet sizes whose scale is not 1.
#include "e2e/GameRun.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Screens and their effects, each followed by a screenshot.
const std::vector<std::pair<const char*, const char*>> kTour = {
    {"loading", "wait 1.5"},
    {"loading-bar", "wait 0.3"},
    {"home", "wait 2.7"},
    {"relay-panel", "click HomeLayer/btn_relay\nwait 0.3"},
    {"level-list", "click HomeLayer/btn_exit\nwait 0.3\nclick HomeLayer/btn_level\nwait 0.5"},
    {"detail-opening", "click LevelLayer/Page/level\nwait 0.1"},
    {"detail", "wait 0.4"},
    {"level", "click LevelLayer/finish_panel/bg_go/btn_start\nwait 0.5"},
    {"miss", "tap 20 700\nwait 0.1"},
    {"pause", "click GameLayer/btn_pause\nwait 0.3"},
    {"back-home", "click PauseLayer/btn_resume\nwait 0.3\nclick GameLayer/model_level/btn_back\nwait 0.3\n"
                  "click LevelLayer/btn_back\nwait 0.3"},
    {"relay-countdown", "click HomeLayer/btn_relay\nwait 0.3\nclick HomeLayer/btn_challenge\nwait 1"},
    {"relay-countdown-on", "wait 0.2"},
    {"relay", "wait 3"},
    {"relay-later", "wait 1"},
};

std::string tourScript(const fs::path& dir) {
    std::string script;
    for (const auto& [name, steps] : kTour) {
        script += std::string(steps) + "\nscreenshot " + (dir / (std::string(name) + ".png")).string() + "\n";
    }
    return script;
}

// Where two PNGs differ: empty when their pixels are the same.
std::string difference(const fs::path& a, const fs::path& b) {
    SDL_Surface* sa = IMG_Load(a.string().c_str());
    SDL_Surface* sb = IMG_Load(b.string().c_str());
    std::string out;
    if (!sa || !sb) {
        out = "cannot read " + (sa ? b : a).string();
    } else {
        SDL_Surface* ca = SDL_ConvertSurfaceFormat(sa, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_Surface* cb = SDL_ConvertSurfaceFormat(sb, SDL_PIXELFORMAT_RGBA32, 0);
        if (ca->w != cb->w || ca->h != cb->h) {
            out = "sizes differ";
        }
        int differing = 0;
        for (int y = 0; out.empty() && y < ca->h; ++y) {
            const auto* ra = static_cast<const std::uint8_t*>(ca->pixels) + y * ca->pitch;
            const auto* rb = static_cast<const std::uint8_t*>(cb->pixels) + y * cb->pitch;
            for (int x = 0; x < ca->w; ++x) {
                if (std::memcmp(ra + x * 4, rb + x * 4, 4) != 0 && differing++ == 0) {
                    out = "first at " + std::to_string(x) + "," + std::to_string(y);
                }
            }
        }
        if (differing > 0) {
            out += ", " + std::to_string(differing) + " pixels";
        }
        SDL_FreeSurface(ca);
        SDL_FreeSurface(cb);
    }
    SDL_FreeSurface(sa);
    SDL_FreeSurface(sb);
    return out;
}

class PlannedFrames : public testing::TestWithParam<const char*> {};

TEST_P(PlannedFrames, EveryScreenHasThePixelsOfDrawingEveryQuadInOrder) {
    e2e::TempDir scratch;
    const fs::path planned = scratch.path() / "planned";
    const fs::path plain = scratch.path() / "plain";
    for (const fs::path& dir : {planned, plain}) {
        fs::create_directories(dir);
        fs::create_directories(dir / "data");
        const std::string args =
            std::string("--seed 7 --frame ") + GetParam() + (dir == plain ? " --plain-frames" : "");
        const e2e::RunResult r = e2e::runGame(tourScript(dir), (dir / "data").string(), args);
        ASSERT_EQ(r.exitCode, 0) << dir;
        EXPECT_EQ(r.count("error"), 0u) << dir;
    }
    for (const auto& [name, steps] : kTour) {
        const std::string file = std::string(name) + ".png";
        EXPECT_EQ(difference(planned / file, plain / file), "") << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, PlannedFrames,
                         testing::Values("750x1334", "640x1136", "1080x2400", "1170x2532", "1536x2048"),
                         [](const auto& param) { return std::string(param.param); });

} // namespace
