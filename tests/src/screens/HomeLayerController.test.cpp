#include "screens/HomeLayerController.hpp"

#include "RelayFixture.hpp"
#include "engine/ui/LayoutReader.hpp"

#include <gtest/gtest.h>

namespace relaytest {
namespace {

using spotdiff::screens::HomeLayerController;

// The home screen beside the relay and over layers, wired to the relay as the main scene does.
class HomeRelayPanel : public RelayFixture {
protected:
    void SetUp() override {
        RelayFixture::SetUp();
        build();
        m_homeNode = stage::ui::LayoutReader::createNodeWithFile("HomeLayer.csb");
        ASSERT_TRUE(m_homeNode);
        m_scene->addChild(m_homeNode.get(), 1);
        m_home.regLayer(m_homeNode.get());
        m_home.regRelayLayer(&m_relay);
        m_home.enter();
    }
    Node* homeNode(const std::string& path) const { return find(m_homeNode.get(), path); }

    stage::RefPtr<Node> m_homeNode;
    HomeLayerController m_home;
};

TEST_F(HomeRelayPanel, TheChallengePanelDecodesTheRunsFirstPairAndClosingItLetsGo) {
    EXPECT_TRUE(m_relay.getRunPicturesAhead().empty());
    click(homeNode("panel_home/btn_relay"));
    ASSERT_EQ(m_relay.getRunPicturesAhead().size(), 2u);
    click(homeNode("panel_relay/btn_exit"));
    EXPECT_TRUE(m_relay.getRunPicturesAhead().empty());

    click(homeNode("panel_home/btn_relay"));
    const std::vector<stage::RefPtr<stage::render::Texture>> ahead = m_relay.getRunPicturesAhead();
    ASSERT_EQ(ahead.size(), 2u);
    click(homeNode("panel_relay/btn_challenge"));
    EXPECT_TRUE(m_relay.onEnter());
    EXPECT_EQ(picture(true)->getTexture(), ahead[0].get());
    EXPECT_EQ(picture(false)->getTexture(), ahead[1].get());
    EXPECT_TRUE(m_relay.getRunPicturesAhead().empty());
}

} // namespace
} // namespace relaytest
