/*
 * Checks what sprites hand to the renderer: draw order, colour, corners, source rectangle and
 * texture. The fixture runs a scene against a headless renderer that records its quads; a test
 * builds sprites, calls draw() or drawnNames() and inspects that record. Textures made by solid()
 * carry a name, which is how drawn quads are matched to sprites. Other tests compare content size
 * and picture names after the texture, rectangle or frame is changed, including when the picture
 * cannot be found.
 */
#include "engine/scene/Sprite.hpp"

#include "engine/backend/headless/NullRenderer.hpp"
#include "engine/render/SpriteFrameCache.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/support/FixtureAssets.hpp"
#include "engine/support/LogCapture.hpp"
#include "support/FreshEngine.hpp"

#include <gtest/gtest.h>

namespace {

using namespace stage;
using stage::backend::headless::NullRenderer;
using stage::render::Texture;
using stage::scene::Director;
using stage::scene::Node;
using stage::scene::Scene;
using stage::scene::Sprite;

// Four bytes a pixel, all 200, so textures differ in size and name but not in pixel values.
RefPtr<Texture> solid(int w, int h, std::string name) {
    return Texture::create(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 200),
                           std::move(name));
}

void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

class SpriteTest : public ::testing::Test {
protected:
    spotdiff::testing::FreshEngine m_engine;
    void SetUp() override {
        // Has to come before any test loads a picture or sheet by its bare file name.
        test_support::useFixtureAssets("tests/engine/render/fixtures");
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
        Director::getInstance().setRenderer(&renderer);
    }
    // Draws directly instead of stepping time, and hands out the renderer's own list, not a copy:
    // read it before drawing again.
    const std::vector<NullRenderer::DrawnQuad>& draw() {
        Director::getInstance().drawScene();
        return renderer.quads();
    }
    std::vector<std::string> drawnNames() {
        std::vector<std::string> names;
        for (const auto& q : draw()) {
            names.push_back(q.textureName);
        }
        return names;
    }

    NullRenderer renderer;
    RefPtr<Scene> scene;
};

TEST_F(SpriteTest, ChildrenDrawByZWithNegativeBelowTheParentAndTiesInInsertionOrder) {
    RefPtr<Sprite> parent = Sprite::createWithTexture(solid(4, 4, "parent"));
    scene->addChild(parent.get());
    // The temporary reference ends with this statement, so the child lives on only through the
    // parent's hold on it.
    parent->addChild(Sprite::createWithTexture(solid(1, 1, "above1")).get(), 1);
    // Kept in a variable because its z changes later in the test.
    RefPtr<Sprite> tieA = Sprite::createWithTexture(solid(1, 1, "tieA"));
    parent->addChild(tieA.get(), 0);
    parent->addChild(Sprite::createWithTexture(solid(1, 1, "below")).get(), -1);
    parent->addChild(Sprite::createWithTexture(solid(1, 1, "tieB")).get(), 0);

    // Children were added at z 1, 0, -1, 0. Only the negative one goes under the parent; those at
    // 0 are drawn over it.
    EXPECT_EQ(drawnNames(), (std::vector<std::string>{"below", "parent", "tieA", "tieB", "above1"}));

    // Moving a node to an occupied z puts it after the ones already there.
    tieA->setLocalZOrder(1);
    EXPECT_EQ(drawnNames(), (std::vector<std::string>{"below", "parent", "tieB", "above1", "tieA"}));
}

TEST_F(SpriteTest, OpacityMultipliesDownTheTreeAndTintStaysOnItsNode) {
    RefPtr<Sprite> parent = Sprite::createWithTexture(solid(4, 4, "parent"));
    RefPtr<Sprite> child = Sprite::createWithTexture(solid(4, 4, "child"));
    scene->addChild(parent.get());
    parent->addChild(child.get());
    parent->setOpacity(128);
    parent->setColor({255, 0, 0});
    child->setOpacity(128);
    child->setColor({10, 20, 30});

    const auto& quads = draw();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].quad.color, (Color4B{255, 0, 0, 128}));
    // Alpha is 128 x 128 / 255, about 64, while the red tint of the parent leaves the child's
    // colour alone.
    EXPECT_EQ(quads[1].quad.color, (Color4B{10, 20, 30, 64}));

    // Hiding the parent takes the child with it, and opacity 0 likewise produces no quads at all
    // rather than transparent ones.
    parent->setVisible(false);
    EXPECT_TRUE(draw().empty());
    parent->setVisible(true);
    parent->setOpacity(0);
    EXPECT_TRUE(draw().empty());
}

TEST_F(SpriteTest, QuadCornersLandWhereTheNodeConvertsThem) {
    RefPtr<Node> holder = Node::create();
    holder->setContentSize({100, 50});
    holder->setAnchorPoint({0.5f, 0.5f});
    holder->setPosition(300, 200);
    // Uneven scale above a rotated child shears it, so the corners match only if whole transforms
    // are multiplied, not if rotations and scales are combined separately.
    holder->setScale(2.f, 0.5f);
    holder->setRotation(30.f);
    RefPtr<Sprite> sprite = Sprite::createWithTexture(solid(20, 10, "s"));
    sprite->setPosition(10, 40);
    sprite->setRotation(-45.f);
    holder->addChild(sprite.get());
    scene->addChild(holder.get());

    const auto& quads = draw();
    ASSERT_EQ(quads.size(), 1u);
    const render::Quad& q = quads[0].quad;
    // The size stays in the sprite's own points; scale and rotation are carried by the transform
    // alone.
    EXPECT_EQ(q.size, (Size{20, 10}));
    // The quad's transform and the node's own conversion must agree at all four corners, or
    // touches and drawing would use different places.
    for (Vec2 corner : {Vec2{0, 0}, Vec2{20, 0}, Vec2{0, 10}, Vec2{20, 10}}) {
        expectNear(q.transform.apply(corner), sprite->convertToWorldSpace(corner));
    }
    // The sprite's anchor is its centre, so its position is where its middle lands.
    expectNear(q.transform.apply({10, 5}), holder->convertToWorldSpace({10, 40}));
}

TEST_F(SpriteTest, TextureRectSetsTheSourceAndTheContentSize) {
    RefPtr<Sprite> bar = Sprite::createWithTexture(solid(200, 20, "bar"));
    scene->addChild(bar.get());
    EXPECT_EQ(bar->getTextureRect(), Rect(0, 0, 200, 20));

    // A time bar at 25 %: keeps its left end, the rest of the picture is not drawn.
    bar->setTextureRect({0, 0, 50, 20});
    EXPECT_EQ(bar->getContentSize(), (Size{50, 20}));
    const auto& quads = draw();
    ASSERT_EQ(quads.size(), 1u);
    // Source and size shrink together, so the picture is cut at 50 instead of being squeezed into
    // a narrower bar.
    EXPECT_EQ(quads[0].quad.source, Rect(0, 0, 50, 20));
    EXPECT_EQ(quads[0].quad.size, (Size{50, 20}));

    // The rectangle reaches the texture's right edge exactly (10 + 30 = 40), and its size becomes
    // the content size.
    RefPtr<Sprite> cut = Sprite::createWithTexture(solid(40, 40, "cut"), {10, 20, 30, 5});
    EXPECT_EQ(cut->getContentSize(), (Size{30, 5}));
    // A new texture shows all of it again.
    cut->setTexture(solid(8, 6, "other"));
    EXPECT_EQ(cut->getTextureRect(), Rect(0, 0, 8, 6));
    EXPECT_EQ(cut->getContentSize(), (Size{8, 6}));
}

TEST_F(SpriteTest, AFrameInPiecesShowsTheWholePicturePutTogetherFromItsSheet) {
    // A 20 x 10 frame: its top two rows, its bottom two rows and its left and right columns between.
    const std::vector<render::FramePiece> pieces = {{{0, 50, 20, 2}, {0, 0}},
                                                    {{30, 50, 20, 2}, {0, 8}},
                                                    {{60, 50, 2, 6}, {0, 2}},
                                                    {{70, 50, 2, 6}, {18, 2}}};
    const RefPtr<Texture> sheet = solid(128, 64, "sheet");
    RefPtr<render::SpriteFrame> frame =
        render::SpriteFrame::createInPieces(sheet, {20, 10}, pieces, "box.png");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->getPieces(), pieces);
    // The frame gets a texture of its own, which remembers the sheet it was put together from.
    EXPECT_EQ(frame->getTexture()->fromPieces(), sheet.get());
    RefPtr<Sprite> box = Sprite::createWithSpriteFrame(frame);
    EXPECT_EQ(box->getContentSize(), (Size{20, 10}));
    scene->addChild(box.get());
    const auto& quads = draw();
    ASSERT_EQ(quads.size(), 1u);
    // One quad showing the assembled texture, not one quad per piece, so the source starts at (0,
    // 0) and spans the frame.
    EXPECT_EQ(quads[0].quad.texture, frame->getTexture());
    EXPECT_EQ(quads[0].quad.source, Rect(0, 0, 20, 10));
    // A piece outside the sheet or the frame makes no frame.
    EXPECT_FALSE(render::SpriteFrame::createInPieces(solid(64, 64, "small"), {20, 10}, pieces));
    // The call above fails on the sheet, where the fourth piece starts at x 70 in a texture 64
    // wide. This one fails on the frame: the 20 wide strips do not fit into 19.
    EXPECT_FALSE(render::SpriteFrame::createInPieces(sheet, {19, 10}, pieces));
}

TEST_F(SpriteTest, FilesAndFramesNameWhatIsShown) {
    RefPtr<Sprite> file = Sprite::create("pixels4x2.png");
    ASSERT_TRUE(file->getTexture());
    EXPECT_EQ(file->getContentSize(), (Size{4, 2}));
    EXPECT_EQ(file->getImageName(), "pixels4x2.png");
    EXPECT_EQ(file->getSpriteFrameName(), "");

    // The sheet must be in the cache before a sprite can ask for one of its frames by name.
    ASSERT_TRUE(render::SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheet.plist"));
    RefPtr<Sprite> framed = Sprite::createWithSpriteFrameName("pic/blue.png");
    EXPECT_EQ(framed->getTextureRect(), Rect(8, 2, 8, 6));
    EXPECT_EQ(framed->getSpriteFrameName(), "pic/blue.png");
    // The image name follows whatever is shown: the frame's name for a frame, the file's name for
    // a file.
    EXPECT_EQ(framed->getImageName(), "pic/blue.png");

    // Showing a file afterwards forgets the frame.
    framed->setTexture("pixels4x2.png");
    EXPECT_EQ(framed->getSpriteFrameName(), "");
    EXPECT_EQ(framed->getImageName(), "pixels4x2.png");
}

TEST_F(SpriteTest, AMissingPictureLeavesAnEmptySpriteThatStillHoldsChildren) {
    // Created before the sprites, so that it is listening when their failed lookups are logged.
    test_support::LogCapture log;
    RefPtr<Sprite> lost = Sprite::create("no_such_picture.png");
    RefPtr<Sprite> unnamed = Sprite::createWithSpriteFrameName("pic/no_such_frame.png");
    ASSERT_TRUE(lost && unnamed);
    // A missing file may be reported more than once, but a missing frame exactly once.
    EXPECT_GE(log.count({"no_such_picture.png"}), 1);
    EXPECT_EQ(log.count({"pic/no_such_frame.png"}), 1);
    EXPECT_FALSE(lost->getTexture());
    EXPECT_EQ(lost->getContentSize(), (Size{0, 0}));

    scene->addChild(lost.get());
    lost->addChild(Sprite::createWithTexture(solid(2, 2, "kid")).get());
    // The empty sprite adds no quad of its own, yet its child is still reached and drawn.
    EXPECT_EQ(drawnNames(), (std::vector<std::string>{"kid"}));
}

} // namespace
