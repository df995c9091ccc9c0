// What still screens cost and how soon a level's pictures show. Frames drawn (sent to the renderer)
// in 10 seconds of 60 steps a second with nothing moving: on the level list, and on a level with its
// pause panel open, each reached by the game's own buttons and left 3 seconds to settle first. Then
// the tap on a level's start button in the detail panel, after the panel has been open for half a
// second of real time (a player reading it): the frames from that tap until one shows both of the
// level's pictures (1 is the first frame after the tap), and the time from the
// tap to the end of that frame. The same for a relay run: back home, the relay panel open for half
// a second, then the tap on its challenge button, to the first frame showing the run's first pair.
// Last, at 1170x2532, the first frame of every screen change (home, level list, detail panel, level,
// finish panel, home, relay run, home), the worst of four rounds.
#include "GameBench.hpp"

#include "play/LevelSprite.hpp"
#include "screens/GameLayerController.hpp"
#include "screens/HomeLayerController.hpp"
#include "screens/LevelLayerController.hpp"
#include "screens/PauseLayerController.hpp"
#include "screens/RelayLayerController.hpp"

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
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


// The time of the tap on `button` (its handling) and the frame that follows it, in ms; -1 when there
// is no such button.
double tapAndFrameMs(Game& game, const Node* button) {
    if (!button) {
        return -1;
    }
    const auto t0 = std::chrono::steady_clock::now();
    Game::tapNode(button);
    game.frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 1e3;
}

// The worst frame of `seconds` of steps, in ms.
double worstFrameOver(Game& game, double seconds) {
    double worst = 0;
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        game.frame();
        worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 1e3);
    }
    return worst;
}

// The first frame of every screen change the player makes, from the home screen round to a relay run
// and back, each screen left to settle as a player would. Worst of `rounds` rounds, in ms, by change.
// False, with the reason on stderr, when a button is missing.
bool firstFrames(Game& game, int rounds, std::map<std::string, double>& worst) {
    using namespace spotdiff::screens;
    auto* scene = game.mainScene();
    auto* home = scene->screen<HomeLayerController>();
    auto* list = scene->screen<LevelLayerController>();
    auto* level = scene->screen<GameLayerController>();
    auto* relay = scene->screen<RelayLayerController>();
    auto note = [&worst](const char* change, double ms) {
        worst[change] = std::max(worst[change], ms);
        return ms >= 0;
    };
    for (int round = 0; round < rounds; ++round) {
        game.seconds(3.0);
        if (!note("home_to_level_list", tapAndFrameMs(game, findNode(home->getLayer(), "btn_level")))) {
            std::fprintf(stderr, "no level button on the home screen\n");
            return false;
        }
        game.seconds(1.0);
        auto t0 = std::chrono::steady_clock::now();
        list->levelDetail(2);
        game.frame();
        note("level_list_to_detail", std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() * 1e3);
        readFor(game);
        // A level played in an earlier round offers its replay button instead.
        Node* start = findNode(list->getLayer(), "btn_start");
        if (!start) {
            start = findNode(list->getLayer(), "btn_replay");
        }
        if (!note("detail_to_level", tapAndFrameMs(game, start))) {
            std::fprintf(stderr, "no start button in the detail panel\n");
            return false;
        }
        game.seconds(1.0);
        while (!level->getRemaining().empty()) {
            const std::size_t before = level->getRemaining().size();
            if (const auto at = level->windowPointOf(level->getRemaining().front(),
                                                     spotdiff::play::LevelSprite::Location::TOP)) {
                Game::tap(*at);
            }
            if (level->getRemaining().empty()) {
                break;
            }
            game.seconds(0.3);
            if (level->getRemaining().size() == before) {
                std::fprintf(stderr, "a difference did not take its tap\n");
                return false;
            }
        }
        note("level_to_finish_panel", worstFrameOver(game, 3.0));
        if (!note("finish_panel_to_level_list", tapAndFrameMs(game, findNode(level->getLayer(), "btn_close")))) {
            std::fprintf(stderr, "no close button on the finish panel\n");
            return false;
        }
        game.seconds(1.0);
        if (!note("level_list_to_home", tapAndFrameMs(game, findNode(list->getLayer(), "btn_back")))) {
            std::fprintf(stderr, "no back button on the level list\n");
            return false;
        }
        game.seconds(3.0);
        TapToPictures run;
        if (!relayRunFromHome(game, run)) {
            return false;
        }
        note("home_to_relay", run.ms);
        game.seconds(2.5);
        Game::tapNode(findNode(relay->getLayer(), "btn_pause"));
        game.frame();
        if (!note("relay_to_home", tapAndFrameMs(game, findNode(scene->screen<PauseLayerController>()->getLayer(), "btn_home")))) {
            std::fprintf(stderr, "no home button on the pause panel\n");
            return false;
        }
    }
    return true;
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

    // Every screen change once more at the tall phone's size, after the run above went home.
    game->seconds(2.5);
    Game::tapNode(findNode(relay->getLayer(), "btn_pause"));
    game->frame();
    Game::tapNode(toHome);
    std::map<std::string, double> first;
    if (!firstFrames(*game, 4, first)) {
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
    for (const auto& [change, ms] : first) {
        std::printf("first_frame_1170x2532 %s: %.1f ms (worst of 4)\n", change.c_str(), ms);
    }
    Director::getInstance().setRenderer(&game->software());
    game.reset();
    return 0;
}
