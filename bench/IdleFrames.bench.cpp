// What still screens cost and how soon a level's pictures show. Frames drawn (sent to the renderer)
// in 10 seconds of 60 steps a second with nothing moving: on the level list, and on a level with its
// pause panel open, each reached by the game's own buttons and left 3 seconds to settle first. Then
// the tap on a level's start button in the detail panel, after the panel has been open for half a
// second of real time (a player reading it): the frames from that tap until one shows both of the
// level's pictures (1 is the first frame after the tap), and the time from the
// tap to the end of that frame. The same for a relay run: back home, the relay panel open for half
// a second, then the tap on its challenge button, to the first frame showing the run's first pair.
#include "GameBench.hpp"

#include "play/LevelSprite.hpp"
#include "screens/GameLayerController.hpp"
#include "screens/HomeLayerController.hpp"
#include "screens/LevelLayerController.hpp"
#include "screens/PauseLayerController.hpp"
#include "screens/RelayLayerController.hpp"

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

// Frames of a player reading a panel for half a second of real time.
void readFor(Game& game) {
    for (int i = 0; i < 30; ++i) {
        game.frame();
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
}

// Frames from a tap on `button` until `shown` holds (at most 120), the time from the tap to the end
// of that frame and the time of the tap's own handling, both in ms.
struct TapToPictures {
    int frames = 0;
    double ms = 0;
    double tapMs = 0;
};
template <class Shown> TapToPictures tapUntil(Game& game, const Node* button, Shown shown) {
    TapToPictures r;
    const auto t0 = std::chrono::steady_clock::now();
    Game::tapNode(button);
    r.tapMs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 1e3;
    while (r.frames < 120) {
        game.frame();
        ++r.frames;
        if (shown()) {
            r.ms = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 1e3;
            break;
        }
    }
    return r;
}

bool bothShown(const stage::scene::Sprite* top, const stage::scene::Sprite* bottom) {
    return top && top->getTexture() && bottom && bottom->getTexture();
}

// From the home screen: its relay panel read for half a second, then the tap on its challenge
// button, to the first frame showing the run's own pair (the relay screen shows a pair from its
// set-up before any run). False, with the reason on stderr, when a button is missing or no run starts.
bool relayRunFromHome(Game& game, TapToPictures& tap) {
    auto* scene = game.mainScene();
    auto* home = scene->screen<spotdiff::screens::HomeLayerController>();
    Node* relayButton = findNode(home->getLayer(), "btn_relay");
    if (!relayButton) {
        std::fprintf(stderr, "no relay button on the home screen\n");
        return false;
    }
    Game::tapNode(relayButton);
    readFor(game);
    Node* challenge = findNode(home->getLayer(), "btn_challenge");
    if (!challenge) {
        std::fprintf(stderr, "no challenge button in the relay panel\n");
        return false;
    }
    auto* relay = scene->screen<spotdiff::screens::RelayLayerController>();
    using spotdiff::play::LevelSprite;
    tap = tapUntil(game, challenge, [relay] {
        const LevelSprite* top = relay->getBoard().picture(LevelSprite::Location::TOP);
        const LevelSprite* bottom = relay->getBoard().picture(LevelSprite::Location::BOTTOM);
        return relay->onEnter() && bothShown(top, bottom) &&
               top->getTexture()->name() ==
                   LevelSprite::fileName(relay->getPicId(), LevelSprite::Location::TOP);
    });
    if (!relay->onEnter()) {
        std::fprintf(stderr, "the challenge button did not start a run\n");
        return false;
    }
    return true;
}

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
    scene->screen<spotdiff::screens::HomeLayerController>()->exit();
    scene->screen<spotdiff::screens::LevelLayerController>()->enter();
    game->seconds(3.0);
    const std::uint64_t listIdle = drawnOver(*game, counter, 10.0);

    // Level 1 from its detail panel; the real half second a player reads the panel.
    scene->screen<spotdiff::screens::LevelLayerController>()->levelDetail(2);
    readFor(*game);
    Node* start = findNode(scene->screen<spotdiff::screens::LevelLayerController>()->getLayer(), "btn_start");
    if (!start) {
        std::fprintf(stderr, "no start button in the detail panel\n");
        return 1;
    }
    auto* level = scene->screen<spotdiff::screens::GameLayerController>();
    const TapToPictures levelTap =
        tapUntil(*game, start, [level] { return bothShown(level->getPicTop(), level->getPicBottom()); });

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

    // A relay run from the home screen (the pause panel's home button).
    Node* toHome = findNode(scene->screen<spotdiff::screens::PauseLayerController>()->getLayer(), "btn_home");
    if (!toHome) {
        std::fprintf(stderr, "no home button on the pause panel\n");
        return 1;
    }
    Game::tapNode(toHome);
    game->seconds(3.0);
    TapToPictures relayTap;
    if (!relayRunFromHome(*game, relayTap)) {
        return 1;
    }
    // Again on a tall phone, where the pictures are shown scaled, so their copies wait for them.
    game->seconds(2.5);
    auto* relay = scene->screen<spotdiff::screens::RelayLayerController>();
    Node* relayPause = findNode(relay->getLayer(), "btn_pause");
    if (!relayPause) {
        std::fprintf(stderr, "no pause button on the relay screen\n");
        return 1;
    }
    Game::tapNode(relayPause);
    game->frame();
    Game::tapNode(toHome);
    game->setFrame({1170, 2532});
    game->seconds(3.0);
    TapToPictures tallTap;
    if (!relayRunFromHome(*game, tallTap)) {
        return 1;
    }

    std::printf("frames_drawn_idle_10s: %llu (level list), %llu (paused level)\n",
                static_cast<unsigned long long>(listIdle), static_cast<unsigned long long>(pausedIdle));
    std::printf(
        "tap_to_pictures_frames: %d (%.1f ms from the tap to the end of that frame, %.1f ms of it the "
        "tap's own handling, the level's entry)\n",
        levelTap.frames, levelTap.ms, levelTap.tapMs);
    std::printf("relay_tap_to_pictures_frames: %d (%.1f ms from the tap to the end of that frame, %.1f ms "
                "of it the tap's own handling, the run's start; at 1170x2532: %d, %.1f ms, %.1f ms)\n",
                relayTap.frames, relayTap.ms, relayTap.tapMs, tallTap.frames, tallTap.ms, tallTap.tapMs);
    Director::getInstance().setRenderer(&game->software());
    game.reset();
    return 0;
}
