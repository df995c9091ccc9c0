/*
 * Starts the built program through a shell and judges it by its exit code, its output and the
 * pictures it writes. run() collects the first two, Shot loads a screenshot, loadingColour() works
 * out which colour of the loading picture belongs at a point of the window, and near() compares
 * the two with some tolerance. The fixture supplies a temporary folder for data and screenshots.
 * The last test calls the asset lookup directly, without starting the program.
 */
#include "host/desktop/DesktopHost.hpp"

#include <SDL_image.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// These run the real `spotdiff` executable, the way a player or CI would, and look at what it drew.
namespace {

namespace fs = std::filesystem;
using spotdiff::desktop::DesktopHost;
using spotdiff::desktop::Options;

// The code stays -1 when the command could not be started or did not end with a normal exit, so it
// cannot be mistaken for a real exit code.
struct Outcome {
    int code = -1;
    std::string output;
};

Outcome run(const std::string& command) {
    Outcome r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        return r;
    }
    std::array<char, 512> buffer{};
    // Reads in pieces of up to 511 characters until the output ends. Doing this before pclose
    // keeps the program from blocking on a full pipe while the test waits for it.
    while (fgets(buffer.data(), buffer.size(), pipe)) {
        r.output += buffer.data();
    }
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code itself; the macros unpack it, so an exit
    // with 2 arrives as 2.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

const std::string kExe = std::string(SPOTDIFF_BIN_DIR) + "/spotdiff";

// Width, height and the colour at a fraction of the picture.
struct Shot {
    int w = 0, h = 0;
    SDL_Surface* surface = nullptr;
    explicit Shot(const fs::path& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            // RGBA32 puts the bytes in memory as R, G, B, A on every platform, which at() relies
            // on when it reads p[0] to p[3].
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
            w = surface ? surface->w : 0;
            h = surface ? surface->h : 0;
        }
    }
    ~Shot() { SDL_FreeSurface(surface); }
    // Needs a loaded surface and fractions from 0 up to but not including 1, as 1 would land past
    // the last column or row. Rows are stepped by pitch, which may be more than w * 4. With w =
    // 768, fx = 0.5 gives column 384, 1536 bytes into the row.
    stage::Color4B at(float fx, float fy) const {
        const auto* p = static_cast<const std::uint8_t*>(surface->pixels) +
                        static_cast<int>(fy * h) * surface->pitch + static_cast<int>(fx * w) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

class DesktopHostRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder,
        // which TearDown deletes.
        dir = fs::temp_directory_path() / ("spotdiff_host_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// The loading picture covers a window of `aspect` (width / height) uniformly, cropped on the long
// side, so the first frames show its colours at the matching point.
stage::Color4B loadingColour(float fx, float fy, float aspect) {
    const Shot picture(fs::path(SPOTDIFF_ASSET_ROOT) / "ui" / "Loading.png");
    if (!picture.surface) {
        return {};
    }
    const float own = static_cast<float>(picture.w) / static_cast<float>(picture.h);
    // The share of the picture's width that stays visible. A window of aspect 0.5 over a picture
    // of 0.75 keeps 2/3 of the width, so the window's left edge shows the picture at 0.5 - 1/3,
    // about 0.17.
    const float keepX = aspect < own ? aspect / own : 1.f;
    const float keepY = aspect > own ? own / aspect : 1.f;
    // A window wider than the picture crops it mostly at the bottom: it is lowered by three quarters
    // of what it reaches past each edge, to keep its title in view.
    const float lowered = 0.75f * (1.f - keepY) * 0.5f;
    // With keepY = 0.8 the picture is lowered by 0.075, so the window's top shows it at 0.025 and
    // the bottom at 0.825: 2.5% is cropped above and 17.5% below.
    return picture.at(0.5f + (fx - 0.5f) * keepX, 0.5f - lowered + (fy - 0.5f) * keepY);
}

::testing::AssertionResult near(stage::Color4B a, stage::Color4B b) {
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    // Scaling and sampling shift colours a little, so each channel may differ by up to 16. Alpha
    // is not compared.
    if (d(a.r, b.r) <= 16 && d(a.g, b.g) <= 16 && d(a.b, b.b) <= 16) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << int(a.r) << "," << int(a.g) << "," << int(a.b) << ") vs ("
                                         << int(b.r) << "," << int(b.g) << "," << int(b.b) << ")";
}

TEST_F(DesktopHostRun, HeadlessRunWritesTheFrameAtTheFrameSize) {
    const fs::path shot = dir / "headless.png";
    const Outcome r = run(kExe + " --headless --data " + dir.string() +
                          " --frame 768x1024 --frames 5 --screenshot " + shot.string());
    ASSERT_EQ(r.code, 0) << r.output;
    const Shot s(shot);
    ASSERT_TRUE(s.surface);
    EXPECT_EQ(s.w, 768);
    EXPECT_EQ(s.h, 1024);
    // The points lie near the top, left and lower right edges, where a wrong crop or offset shows
    // more than it would in the middle.
    for (const auto& [fx, fy] : {std::pair{0.5f, 0.01f}, std::pair{0.02f, 0.5f}, std::pair{0.9f, 0.98f}}) {
        EXPECT_TRUE(near(s.at(fx, fy), loadingColour(fx, fy, 768.f / 1024.f))) << fx << ", " << fy;
    }
}

TEST_F(DesktopHostRun, WithoutADisplayItSaysSoAndRunsHeadless) {
    const fs::path shot = dir / "fallback.png";
    // Both display variables are removed and the x11 driver is forced, so SDL cannot open a window
    // and the program has to fall back.
    const Outcome r = run("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " + kExe + " --data " +
                          dir.string() + " --frames 3 --screenshot " + shot.string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("running headless instead"), std::string::npos) << r.output;
    const Shot s(shot);
    ASSERT_TRUE(s.surface);
    // No --frame was given, so the picture has the default size of 750 x 1334.
    EXPECT_EQ(s.w, 750);
    EXPECT_EQ(s.h, 1334);
}

TEST_F(DesktopHostRun, WithNoDisplayAtAllItShowsTheLoadingAndHomeScreensAsPictures) {
    // No display and no driver named: SDL would fall back to an invisible window that runs forever.
    const Outcome r = run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER TMPDIR=" + dir.string() +
                          " " + kExe + " --data " + dir.string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("running headless instead"), std::string::npos) << r.output;
    // TMPDIR pointed at the test's folder, so the pictures are expected below it and go away with
    // it in TearDown.
    for (const char* name : {"loading.png", "home.png"}) {
        const fs::path file = dir / "spotdiff-tour" / name;
        EXPECT_NE(r.output.find("wrote " + file.string()), std::string::npos) << r.output;
        const Shot s(file);
        EXPECT_TRUE(s.surface) << file;
    }
}

TEST_F(DesktopHostRun, OpensARealWindowUnderXvfb) {
    if (run("command -v xvfb-run").code != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    const fs::path shot = dir / "win.png";
    // Dropping SDL_VIDEODRIVER leaves the choice of driver to SDL, and -a makes xvfb-run look for
    // a free display number. The "(x11," in the output then tells a real window from the headless
    // fallback.
    const Outcome r = run("env -u SDL_VIDEODRIVER xvfb-run -a " + kExe + " --data " + dir.string() +
                          " --frames 30 --screenshot " + shot.string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("(x11,"), std::string::npos) << r.output;
    const Shot s(shot);
    ASSERT_TRUE(s.surface);
    // The window was fitted to the virtual screen, keeping the frame's shape.
    EXPECT_GT(s.h, s.w);
    // 750 / 1334 is about 0.562; the margin of 0.01 allows for sides rounded to whole pixels.
    EXPECT_NEAR(static_cast<float>(s.w) / static_cast<float>(s.h), 750.f / 1334.f, 0.01f);
    const float aspect = static_cast<float>(s.w) / static_cast<float>(s.h);
    for (const auto& [fx, fy] : {std::pair{0.5f, 0.01f}, std::pair{0.02f, 0.5f}, std::pair{0.9f, 0.98f}}) {
        EXPECT_TRUE(near(s.at(fx, fy), loadingColour(fx, fy, aspect))) << fx << ", " << fy;
    }
}

TEST_F(DesktopHostRun, BadOptionsExitWithUsage) {
    const Outcome r = run(kExe + " --frame big");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("usage:"), std::string::npos) << r.output;
}

TEST(DesktopHost, AssetRootDefaultsBesideTheExecutable) {
    Options o;
    // This is the test's own binary, since the lookup runs inside this process: for /b/bin/t the
    // expected root is /b/assets.
    const fs::path exe = fs::canonical("/proc/self/exe");
    EXPECT_EQ(fs::path(DesktopHost::assetRootFor(o, "ignored")),
              (exe.parent_path().parent_path() / "assets"));
    o.assets = "/somewhere/else";
    EXPECT_EQ(DesktopHost::assetRootFor(o, "ignored"), "/somewhere/else");
}

} // namespace
