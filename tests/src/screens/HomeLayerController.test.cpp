/*
 * Runs the whole main scene under the director and clicks through the home screen to check when
 * textures are decoded ahead of the screen that will show them, and when they are let go again.
 * The tests click buttons found by path or let time pass with run(), then ask the relay or level
 * list controller what it holds. Both also compare texture pointers, which have to be recorded
 * before the click that changes the screen.
 */
#include "screens/HomeLayerController.hpp"

#include "RelayFixture.hpp"
#include "engine/scene/Sprite.hpp"
#include "screens/LevelLayerController.hpp"
#include "screens/MainScene.hpp"

#include <gtest/gtest.h>

namespace relaytest {
namespace {

using spotdiff::screens::HomeLayerController;
using spotdiff::screens::MainScene;

// The whole main scene, as the game runs it after loading, on its home screen.
class HomeRelayPanel : public RelayFixture {
protected:
    void SetUp() override {
        RelayFixture::SetUp();
        m_main = MainScene::create();
        ASSERT_TRUE(m_main);
        auto scene = stage::scene::Scene::create();
        scene->addChild(m_main.get());
        stage::scene::Director::getInstance().runWithScene(scene);
        run(0.1);
    }
    Node* homeNode(const std::string& path) const {
        return find(m_main->screen<HomeLayerController>()->getLayer(), path);
    }
    RelayLayerController& relay() const { return *m_main->screen<RelayLayerController>(); }
    // The relay's picture sprites, wherever the layer is.
    const stage::render::Texture* shown(spotdiff::play::LevelSprite::Location at) const {
        return relay().getBoard().picture(at)->getTexture();
    }

    // The helpers above reach their controllers through this pointer, so it is set first in SetUp
    // and held until the test ends.
    stage::RefPtr<MainScene> m_main;
};

TEST_F(HomeRelayPanel, TheChallengePanelDecodesTheRunsFirstPairAndClosingItLetsGo) {
    using Location = spotdiff::play::LevelSprite::Location;
    EXPECT_TRUE(relay().getRunPicturesAhead().empty());
    click(homeNode("panel_home/btn_relay"));
    ASSERT_EQ(relay().getRunPicturesAhead().size(), 2u);
    click(homeNode("panel_relay/btn_exit"));
    EXPECT_TRUE(relay().getRunPicturesAhead().empty());

    click(homeNode("panel_home/btn_relay"));
    // The copy holds its own references. The controller's list is empty once the run starts, and a
    // texture kept alive can't have its address reused, so equal pointers below do mean the same
    // texture.
    const std::vector<stage::RefPtr<stage::render::Texture>> ahead = relay().getRunPicturesAhead();
    ASSERT_EQ(ahead.size(), 2u);
    click(homeNode("panel_relay/btn_challenge"));
    EXPECT_TRUE(relay().onEnter());
    EXPECT_EQ(shown(Location::TOP), ahead[0].get());
    EXPECT_EQ(shown(Location::BOTTOM), ahead[1].get());
    EXPECT_TRUE(relay().getRunPicturesAhead().empty());
}

TEST_F(HomeRelayPanel, TheLevelListsBackgroundDecodesAheadWhileTheLevelButtonShows) {
    auto* home = m_main->screen<HomeLayerController>();
    auto* list = m_main->screen<spotdiff::screens::LevelLayerController>();
    auto* bg = dynamic_cast<stage::scene::Sprite*>(find(list->getLayer(), "bg"));
    ASSERT_TRUE(bg && bg->getTexture());
    run(0.3);
    EXPECT_FALSE(list->backgroundAhead().isStarted()) << "not on the home screen of a launch";

    // Leaving and entering by hand gives an entry that is not the launch. Nothing starts within
    // enter() itself; the 0.3 seconds run afterwards are what let the decoding begin.
    home->exit();
    home->enter();
    EXPECT_FALSE(list->backgroundAhead().isStarted()) << "not beside the home screen's own first frame";
    run(0.3);
    ASSERT_TRUE(list->backgroundAhead().isStarted());
    // A relay run leaves the home screen another way: the picture is let go.
    click(homeNode("panel_home/btn_relay"));
    click(homeNode("panel_relay/btn_challenge"));
    EXPECT_FALSE(list->backgroundAhead().isStarted());

    m_main->screen<RelayLayerController>()->exit();
    home->enter();
    run(0.3);
    ASSERT_TRUE(list->backgroundAhead().isStarted());
    // Taken while the list is still hidden, as the baseline that the click has to replace.
    const stage::render::Texture* undecoded = bg->getTexture();
    click(homeNode("panel_home/btn_level"));
    EXPECT_TRUE(list->isShown());
    EXPECT_FALSE(list->backgroundAhead().isStarted());
    EXPECT_NE(bg->getTexture(), undecoded) << "the list shows the picture decoded ahead";
}

} // namespace
} // namespace relaytest
