// What still screens cost and how soon a level's pictures show. Frames drawn (sent to the renderer)
// in 10 seconds of 60 steps a second with nothing moving: on the level list, and on a level with its
// pause panel open, each reached by the game's own buttons and left 3 seconds to settle first. Then
// the tap on a level's start button in the detail panel, after the panel has been open for half a
// second of real time (a player reading it): the frames from that tap until one shows both of the
// level's pictures (1 is the first frame after the tap), and the time from the
// tap to the end of that frame.
#include "GameBench.hpp"

#include "game/GameLayerController.hpp"
#include "menus/HomeLayerController.hpp"
#include "menus/LevelLayerController.hpp"

#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>

namespace {

using gamebench::Game;
using stage::scene::Director;
using stage::scene::Node;

Node* findNode(Node* root, std::string_view name) {
    if (!root) {
        return nullptr;
    }
    if (root->getName() == name && root->isVisible()) {
        return root;
    }
    for (const auto& child : root->getChildren()) {
        if (Node* found = findNode(child.get(), name)) {
            return found;
        }
    }
    return nullptr;
}

// Passes every call on to the game's renderer and counts the frames begun.
class CountingRenderer final : public stage::render::Renderer {
public:
    explicit CountingRenderer(stage::render::Renderer& inner) : m_inner(inner) {}
    void beginFrame(stage::Size designSize) override {
        ++m_frames;
        m_inner.beginFrame(designSize);
    }
    void drawQuad(const stage::render::Quad& quad) override { m_inner.drawQuad(quad); }
    void pushClip(const stage::Rect& designRect) override { m_inner.pushClip(designRect); }
    void popClip() override { m_inner.popClip(); }
    void endFrame() override { m_inner.endFrame(); }
    std::uint64_t frames() const { return m_frames; }

private:
    stage::render::Renderer& m_inner;
    std::uint64_t m_frames = 0;
};

// Frames drawn over `seconds` of steps.
std::uint64_t drawnOver(Game& game, const CountingRenderer& counter, double seconds) {
    const std::uint64_t before = counter.frames();
    game.seconds(seconds);
    return counter.frames() - before;
}

} // namespace

int main(int argc, char** argv) {
    auto game = gamebench::launchedGame(argc, argv);
    auto* scene = game->mainScene();
    CountingRenderer counter(game->software());
    Director::getInstance().setRenderer(&counter);

    // The level list, from the home screen's level button.
    scene->getHomeLayer()->exit();
    scene->getLevelLayer()->enter();
    game->seconds(3.0);
    const std::uint64_t listIdle = drawnOver(*game, counter, 10.0);

    // Level 1 from its detail panel; the real half second a player reads the panel.
    scene->getLevelLayer()->levelDetail(2);
    for (int i = 0; i < 30; ++i) {
        game->frame();
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
    Node* start = findNode(scene->getLevelLayer()->getLayer(), "btn_start");
    if (!start) {
        std::fprintf(stderr, "no start button in the detail panel\n");
        return 1;
    }
    const auto t0 = std::chrono::steady_clock::now();
    Game::tapNode(start);
    const double tapMs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 1e3;
    int frames = 0;
    double ms = 0;
    auto* level = scene->getGameLayer();
    for (; frames < 120;) {
        game->frame();
        ++frames;
        if (level->getPicTop() && level->getPicTop()->getTexture() && level->getPicBottom() &&
            level->getPicBottom()->getTexture()) {
            ms = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 1e3;
            break;
        }
    }

    // Paused: the level screen's pause button.
    game->seconds(3.0);
    Node* pause = findNode(level->getLayer(), "btn_pause");
    if (!pause) {
        std::fprintf(stderr, "no pause button on the level screen\n");
        return 1;
    }
    Game::tapNode(pause);
    game->seconds(3.0);
    const std::uint64_t pausedIdle = drawnOver(*game, counter, 10.0);

    std::printf("frames_drawn_idle_10s: %llu (level list), %llu (paused level)\n",
                static_cast<unsigned long long>(listIdle), static_cast<unsigned long long>(pausedIdle));
    std::printf(
        "tap_to_pictures_frames: %d (%.1f ms from the tap to the end of that frame, %.1f ms of it the "
        "tap's own handling, the level's entry)\n",
        frames, ms, tapMs);
    Director::getInstance().setRenderer(&game->software());
    game.reset();
    return 0;
}
