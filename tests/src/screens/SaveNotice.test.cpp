#include "screens/SaveNotice.hpp"

#include "screens/ExitDlg.hpp"
#include "engine/scene/Sprite.hpp"

#include "engine/io/UserDefault.hpp"
#include "engine/scene/Scene.hpp"
#include "support/FaultVfs.hpp"
#include "support/GameServicesTest.hpp"

#include <chrono>
#include <filesystem>
#include <gmock/gmock.h>

namespace {

using spotdiff::screens::SaveNotice;
using stage::io::UserDefault;

class SaveNoticeTest : public testsupport::GameServicesTest {
protected:
    void SetUp() override {
        GameServicesTest::SetUp();
        UserDefault::setRetryInterval(std::chrono::milliseconds(0));
        m_scene = stage::scene::Scene::create();
        stage::scene::Director::getInstance().runWithScene(m_scene);
    }
    void TearDown() override {
        // Closed while the fault layer its files go through still exists.
        UserDefault::purge();
        GameServicesTest::TearDown();
    }
    std::uint32_t seed() const override { return 1; }
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            stage::scene::Director::getInstance().step(1.0 / 60.0);
        }
    }

    spotdiff::testing::FaultVfs m_vfs;
    stage::RefPtr<stage::scene::Scene> m_scene;
};

// The card shows once when writes stop reaching the file, goes when they reach it again, and
// otherwise fades out on its own without coming back for later failed writes of the same episode.
TEST_F(SaveNoticeTest, ShownOnceWhileSavingIsPausedAndGoneWhenItResumes) {
    SaveNotice notice(m_scene.get());
    UserDefault::getInstance().setIntegerForKey("k", 1);
    EXPECT_EQ(notice.card(), nullptr);

    m_vfs.failWritesFrom(1);
    UserDefault::getInstance().setIntegerForKey("k", 2);
    ASSERT_NE(notice.card(), nullptr);
    EXPECT_EQ(notice.card()->getParent(), m_scene.get());
    // A one-line card at the bottom of the window, away from the top bars.
    const stage::Size card = notice.card()->getContentSize();
    EXPECT_GT(card.width, 3.f * card.height);
    EXPECT_LT(notice.card()->getPositionY(), 2.f * card.height);
    m_vfs.clear();
    UserDefault::getInstance().setIntegerForKey("k", 3);
    EXPECT_EQ(notice.card(), nullptr);
    EXPECT_EQ(m_scene->getChildrenCount(), 0u);

    m_vfs.failWritesFrom(1);
    UserDefault::getInstance().setIntegerForKey("k", 4);
    ASSERT_NE(notice.card(), nullptr);
    run(SaveNotice::kShownSeconds + 1.0);
    EXPECT_EQ(notice.card(), nullptr);
    EXPECT_EQ(m_scene->getChildrenCount(), 0u);
    UserDefault::getInstance().setIntegerForKey("k", 5);
    EXPECT_EQ(notice.card(), nullptr);
    EXPECT_EQ(UserDefault::getInstance().getIntegerForKey("k"), 5);
}

// A store that is already in memory when the scene is built (it opened during loading) shows the
// card at once, and the exit dialog then promises no save.
TEST_F(SaveNoticeTest, AStoreInMemoryFromLaunchShowsTheCardAndTheExitDialogSaysSo) {
    const auto imageOf = [](stage::scene::Node* dialog) {
        std::vector<std::string> names;
        for (const auto& child : dialog->getChildren()) {
            if (auto* sprite = dynamic_cast<stage::scene::Sprite*>(child.get())) {
                names.push_back(sprite->getImageName());
            }
        }
        return names;
    };
    {
        SaveNotice notice(m_scene.get());
        EXPECT_EQ(notice.card(), nullptr);
        const auto dialog = spotdiff::screens::ExitDlg::create();
        ASSERT_TRUE(dialog);
        EXPECT_THAT(imageOf(dialog.get()), ::testing::Contains("exitTip.png"));
    }
    // The store file is a folder: refused at open, values kept in memory.
    const std::filesystem::path file = std::filesystem::path(UserDefault::storeDirectory()) / UserDefault::kFileName;
    UserDefault::purge();
    std::filesystem::remove(file);
    std::filesystem::create_directories(file);
    UserDefault::getInstance().setIntegerForKey("k", 1);
    ASSERT_FALSE(UserDefault::getInstance().isPersistent());

    SaveNotice notice(m_scene.get());
    EXPECT_NE(notice.card(), nullptr);
    const auto dialog = spotdiff::screens::ExitDlg::create();
    ASSERT_TRUE(dialog);
    EXPECT_THAT(imageOf(dialog.get()), ::testing::Contains("exitTipUnsaved.png"));
}

// The card keeps clear of what a home indicator reserves at the bottom, and far below the top bars.
TEST_F(SaveNoticeTest, SitsAboveTheReservedBottomStrip) {
    const float cases[] = {0.f, 68.f};
    for (const float safeBottom : cases) {
        stage::scene::Director::getInstance().setSafeAreaInsets({88.f, safeBottom});
        SaveNotice notice(m_scene.get());
        m_vfs.failWritesFrom(1);
        UserDefault::getInstance().setIntegerForKey("k", static_cast<int>(safeBottom) + 1);
        ASSERT_NE(notice.card(), nullptr) << safeBottom;
        const float half = notice.card()->getContentSize().height * 0.5f;
        EXPECT_FLOAT_EQ(notice.card()->getPositionY() - half, safeBottom + SaveNotice::kBottomGap) << safeBottom;
        EXPECT_LT(notice.card()->getPositionY() + half, 1334.f / 4) << safeBottom;
        m_vfs.clear();
        UserDefault::getInstance().setIntegerForKey("k", 0);
    }
    stage::scene::Director::getInstance().setSafeAreaInsets({});
}

} // namespace
