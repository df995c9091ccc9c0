/*
 * Builds node trees from layout documents, both fixture files and text written in the tests, and
 * checks the nodes and the log lines that result. Input that cannot be read as a layout gives null
 * and one line naming the file. A readable layout with odd entries still gives a tree, with the
 * oddity logged. The last test feeds in extreme depth and numbers to check that the result keeps
 * to its limits.
 */
#include "engine/ui/LayoutReader.hpp"

#include "engine/scene/Sprite.hpp"
#include "engine/support/FixtureAssets.hpp"
#include "engine/support/LogCapture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/LoadingBar.hpp"
#include "engine/ui/PageView.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/TextAtlas.hpp"
#include "engine/ui/UiFixture.hpp"

namespace {

using namespace stage;
using stage::scene::Node;
using stage::scene::Sprite;
using stage::ui::LayoutReader;

class LayoutReaderTest : public test_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // This call empties the frame cache and the search paths, so the search path and the star
        // frame have to be set after it.
        test_support::useFixtureAssets("tests/engine/ui/fixtures");
        io::FileUtils::getInstance().setSearchPaths({"ui"});
        addFrame("pic/star.png", 40, 30);
    }
    // A document around one root node.
    static std::string doc(const std::string& root) {
        // The root text is pasted in as it is, without escaping or checking, so callers can pass
        // broken JSON as well as valid objects.
        return R"({"format": "stage-layout", "version": 1, "root": )" + root + "}";
    }
};

TEST_F(LayoutReaderTest, BuildsEveryKindWithItsFields) {
    RefPtr<Node> root = LayoutReader::createNodeWithFile("HomeLayer.csb");
    // Later checks dereference what was just looked up, so a missing node has to end the test here
    // rather than crash it.
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), "HomeLayer");
    EXPECT_EQ(root->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
    EXPECT_TRUE(root->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(root->getContentSize(), (Size{750, 1334}));
    EXPECT_EQ(root->getWindowFit(), scene::WindowFit::Band)
        << "a layout's root is the band its edges measure from";

    auto* bg = root->getChildByName<Sprite>("bg");
    ASSERT_TRUE(bg);
    // SetUp registers no frame called bar.png, so this sprite goes by an image name, while the
    // star below goes by the name of a frame in the cache.
    EXPECT_EQ(bg->getImageName(), "bar.png");
    EXPECT_EQ(bg->getContentSize(), (Size{20, 4}));
    EXPECT_EQ(bg->getLocalZOrder(), -1);
    EXPECT_EQ(bg->getScaleY(), 3.f);
    EXPECT_EQ(bg->getPosition(), (Vec2{375, 667}));
    EXPECT_EQ(bg->getWindowFit(), scene::WindowFit::Cover);

    auto* star = root->getChildByName<Sprite>("star");
    ASSERT_TRUE(star);
    EXPECT_EQ(star->getSpriteFrameName(), "pic/star.png");
    EXPECT_EQ(star->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(star->getOpacity(), 128);
    EXPECT_EQ(star->getColor(), (Color3B{255, 0, 0}));
    EXPECT_EQ(star->getTag(), 7);

    auto* button = root->getChildByName<ui::Button>("btn_start");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->getNormalImageName(), "pic/star.png");
    EXPECT_EQ(button->getPressedImageName(), "bar.png");
    EXPECT_FALSE(button->isSwallowTouches());
    // The size is that of the star frame registered in SetUp, 40 x 30.
    EXPECT_EQ(button->getContentSize(), (Size{40, 30}));
    EXPECT_EQ(button->getRotation(), 45.f);
    EXPECT_EQ(button->getWindowFit(), scene::WindowFit::Top);

    auto* num = root->getChildByName<ui::TextAtlas>("num");
    ASSERT_TRUE(num);
    EXPECT_EQ(num->getString(), "12/");
    // Three characters, each 2 wide and 7 high, make 6 x 7. The slash has its glyph at x 0, so it
    // is the first cell of the atlas.
    EXPECT_EQ(num->getContentSize(), (Size{6, 7}));
    EXPECT_EQ(num->glyphRect('/'), Rect(0, 0, 2, 7));

    auto* bar = root->getChildByName<ui::LoadingBar>("bar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getPercent(), 40.f);
    EXPECT_EQ(bar->getDirection(), ui::LoadingBar::Direction::Right);
    EXPECT_EQ(bar->getWindowFit(), scene::WindowFit::Bottom);
    EXPECT_EQ(root->getChildByName("star")->getWindowFit(), scene::WindowFit::None);

    auto* over = root->getChildByName<ui::Panel>("over");
    ASSERT_TRUE(over);
    EXPECT_EQ(over->getAnchorPoint(), (Vec2{0, 0}));
    EXPECT_FALSE(over->isVisible());
    EXPECT_TRUE(over->isTouchBlocking());
    EXPECT_TRUE(over->isClippingEnabled());
    EXPECT_EQ(over->getBackgroundColor(), (Color4B{0, 0, 0, 128}));
    // The page is looked up under the panel, not the root, which shows that children of children
    // are built too.
    auto* page = over->getChildByName<ui::PageView>("Page");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->getContentSize(), (Size{600, 900}));
    EXPECT_EQ(std::string(page->kindName()), "pageview");
}

TEST_F(LayoutReaderTest, ManyTreesOfOneFileAreSeparateCopiesOfTheSameLayout) {
    const std::vector<RefPtr<Node>> trees = LayoutReader::createNodesWithFile("HomeLayer.csb", 3);
    ASSERT_EQ(trees.size(), 3u);
    // Only the first tree's background is moved. If the trees shared nodes, the second would show
    // (1, 2) below instead of (375, 667).
    trees[0]->getChildByName<Sprite>("bg")->setPosition({1, 2});
    for (const RefPtr<Node>& tree : trees) {
        EXPECT_EQ(tree->getName(), "HomeLayer");
        EXPECT_EQ(tree->getChildren().size(), trees[0]->getChildren().size());
        ASSERT_TRUE(tree->getChildByName<ui::Button>("btn_start"));
    }
    EXPECT_NE(trees[1]->getChildByName<Sprite>("bg"), trees[0]->getChildByName<Sprite>("bg"));
    EXPECT_EQ(trees[1]->getChildByName<Sprite>("bg")->getPosition(), (Vec2{375, 667}));

    test_support::LogCapture log;
    // Sixty copies are asked for, but the missing file is reported once, not once per copy.
    EXPECT_TRUE(LayoutReader::createNodesWithFile("Missing.csb", 60).empty());
    EXPECT_EQ(log.count({"Missing.csb"}), 1);
    EXPECT_TRUE(LayoutReader::createNodesWithFile("HomeLayer.csb", 0).empty());
}

TEST_F(LayoutReaderTest, FilesThatAreNotLayoutsGiveNullAndOneLineNamingThem) {
    struct Case {
        const char* what;
        std::string text;
    };
    // In the truncated case the text before the root takes 49 characters, so a cut at 60 leaves 11
    // of the root and ends inside the string "a". The trailing junk case is a complete document
    // followed by one more character, which must be refused as well.
    const Case cases[] = {
        {"empty", ""},
        {"not json", "root: {}"},
        {"truncated", doc(R"({"name": "a", "children": [{"kind": "sprite")").substr(0, 60)},
        {"trailing junk", doc("{}") + " x"},
        {"top is an array", "[1, 2]"},
        {"no root", R"({"format": "stage-layout", "version": 1})"},
        {"root not an object", R"({"format": "stage-layout", "root": [1]})"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the counts apart. Captures must not overlap, because
        // the destructor clears the log sink instead of putting back an earlier one.
        test_support::LogCapture log;
        EXPECT_FALSE(LayoutReader::createNodeFromText(c.text, "Broken.csb")) << c.what;
        EXPECT_EQ(log.count({"Broken.csb"}), 1) << c.what;
    }
    test_support::LogCapture log;
    EXPECT_FALSE(LayoutReader::createNodeWithFile("Missing.csb"));
    EXPECT_EQ(log.count({"Missing.csb"}), 1);
}

TEST_F(LayoutReaderTest, OddNodesAreLoggedAndLoadedAsFarAsTheyGo) {
    struct Case {
        const char* what;
        std::string root;
        const char* logged;
    };
    // Every case has a child named x that must survive, either as the odd node itself or beside
    // it. The last column is text the log line has to contain; z is given with its quotes so that
    // a stray letter z does not count.
    const Case cases[] = {
        {"unknown kind", R"({"children": [{"kind": "slider", "name": "x"}]})", "slider"},
        {"unknown field", R"({"children": [{"name": "x", "wobble": 3}]})", "wobble"},
        {"string for a position", R"({"children": [{"name": "x", "pos": "10,20"}]})", "pos"},
        {"short anchor", R"({"children": [{"name": "x", "anchor": [1]}]})", "anchor"},
        {"fractional z", R"({"children": [{"name": "x", "z": 1.5}]})", "\"z\""},
        {"colour out of range", R"({"children": [{"name": "x", "color": [0, 300, 0]}]})", "color"},
        {"missing image", R"({"children": [{"kind": "sprite", "name": "x", "image": "gone.png"}]})",
         "gone.png"},
        {"children not objects", R"({"children": [{"name": "x"}, 5]})", "not an object"},
        {"kind not a string", R"({"children": [{"name": "x", "kind": 4}]})", "kind"},
        {"unknown window fit", R"({"children": [{"name": "x", "window": "left"}]})", "window"},
    };
    for (const Case& c : cases) {
        test_support::LogCapture log;
        RefPtr<Node> root = LayoutReader::createNodeFromText(doc(c.root), "Odd.csb");
        ASSERT_TRUE(root) << c.what;
        // The root text holds no name, so it is taken from the file name without its extension:
        // Odd.csb gives Odd.
        EXPECT_EQ(root->getName(), "Odd") << c.what;
        Node* x = root->getChildByName("x");
        ASSERT_TRUE(x) << c.what;
        // The string "10,20" is not parsed as a position, so x stays at the default, as in the
        // cases that give no position.
        EXPECT_EQ(x->getPosition(), (Vec2{0, 0})) << c.what;
        // At least one line is required rather than exactly one, so a case may log more than once.
        EXPECT_GE(log.count({"Odd.csb", c.logged}), 1) << c.what;
    }
}

TEST_F(LayoutReaderTest, ExtremeInputStaysBounded) {
    // Nesting far deeper than any screen: cut off, not a stack overflow.
    std::string deep;
    // The opening and closing halves match, so the text is valid JSON and only its depth is
    // unusual.
    for (int i = 0; i < 5000; ++i) {
        deep += R"({"children": [)";
    }
    for (int i = 0; i < 5000; ++i) {
        deep += "]}";
    }
    test_support::LogCapture log;
    RefPtr<Node> root = LayoutReader::createNodeFromText(doc(deep), "Deep.csb");
    ASSERT_TRUE(root);
    int depth = 0;
    // Each level has a single child, so following the first one reaches the bottom. The count
    // leaves out the root, which takes one of the permitted levels, hence kMaxDepth - 1.
    for (Node* n = root.get(); n->getChildrenCount() > 0; n = n->getChildren()[0].get()) {
        ++depth;
    }
    EXPECT_EQ(depth, LayoutReader::kMaxDepth - 1);
    // The cut is reported once, not for each of the thousands of levels dropped.
    EXPECT_EQ(log.count({"Deep.csb", "deeper"}), 1);

    // The position, the scale and the height fit a double but not a float, whose largest value is
    // about 3.4e38, so a plain conversion could not give a finite number. An opacity of 9999 ends
    // at 255 and a width of -5 at 0.
    RefPtr<Node> huge = LayoutReader::createNodeFromText(
        doc(R"({"name": "big", "pos": [1e308, -1e308], "scale": 1e300, "opacity": 9999, "size": [-5, 1e40]})"),
        "Huge.csb");
    ASSERT_TRUE(huge);
    EXPECT_TRUE(std::isfinite(huge->getPositionX()));
    EXPECT_TRUE(std::isfinite(huge->getScaleX()));
    EXPECT_EQ(huge->getOpacity(), 255);
    EXPECT_EQ(huge->getContentSize().width, 0.f);
}

} // namespace
