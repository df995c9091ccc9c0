/*
 * Sends touches through the running scene's event dispatcher and checks which events a button
 * reports and which quads it draws. Tests build buttons on 100 x 40 in-memory frames, and the
 * listeners append one letter per event to a string owned by the test. That string is captured by
 * reference, so it has to outlive every touch sent to its button. A tap, a drag or direct
 * dispatcher calls then yield a word such as "BEK" that shows both which events came and in which
 * order.
 */
#include "engine/ui/Button.hpp"

#include "engine/ui/UiFixture.hpp"

namespace {

using namespace stage;
using stage::ui::Button;
using stage::ui::TouchEventType;

class ButtonTest : public test_support::UiFixture {
protected:
    void SetUp() override {
        // The base creates the scene and sets the renderer; without this call `scene` stays null
        // and each test fails on its first addChild.
        UiFixture::SetUp();
        addFrame("btn.png", 100, 40);
        addFrame("btn_down.png", 100, 40);
    }
    // A button recording its events as letters: B(egan) M(oved) E(nded) C(anceled) and K for a click.
    RefPtr<Button> recordingButton(std::string& record, const char* pressed = "btn_down.png") {
        RefPtr<Button> b = Button::create("btn.png", pressed);
        // The event type's number indexes the literal, so the enumerators must run Began, Moved,
        // Ended, Canceled from 0: Ended is 2 and gives 'E'.
        b->addTouchEventListener(
            [&record](Ref*, TouchEventType type) { record += "BMEC"[static_cast<int>(type)]; });
        b->addClickEventListener([&record](Ref*) { record += 'K'; });
        return b;
    }
};

TEST_F(ButtonTest, HitTestFollowsTheTransformsOfItsAncestors) {
    std::string record;
    RefPtr<scene::Node> holder = scene::Node::create();
    holder->setPosition(400, 600);
    holder->setScale(2.f);
    holder->setRotation(90.f);
    scene->addChild(holder.get());
    RefPtr<Button> b = recordingButton(record);
    holder->addChild(b.get());
    // Rotated a quarter turn clockwise and doubled, the 100 x 40 button covers 80 wide and 200 high.
    EXPECT_TRUE(b->hitTest({400, 600}));
    // 35 across is within the half width of 40, and 90 up is within the half height of 100. Scaled
    // but not rotated, the button would reach only 40 up and miss this point.
    EXPECT_TRUE(b->hitTest({435, 690}));
    EXPECT_FALSE(b->hitTest({445, 600}));
    EXPECT_FALSE(b->hitTest({400, 705}));

    // The same points now go through the dispatcher: only the first tap may leave letters, so the
    // record holds a single "BEK".
    tap({435, 690});
    tap({445, 600});
    EXPECT_EQ(record, "BEK");
}

TEST_F(ButtonTest, PressedWhileInsideClickOnReleaseInsideCancelOutside) {
    std::string record;
    RefPtr<Button> b = recordingButton(record);
    b->setPosition(200, 200); // covers (150..250, 180..220)
    scene->addChild(b.get());
    auto& events = director().getEventDispatcher();

    events.touchBegan(1, {200, 200});
    EXPECT_TRUE(b->isHighlighted());
    EXPECT_EQ(b->getShownFrame()->getName(), "btn_down.png");
    // x = 300 is past the right edge at 250. The button drops its pressed look but keeps following
    // this touch, which lets the next move restore it.
    events.touchMoved(1, {300, 200});
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_EQ(b->getShownFrame()->getName(), "btn.png");
    events.touchMoved(1, {210, 205});
    EXPECT_TRUE(b->isHighlighted());
    events.touchEnded(1, {210, 205});
    EXPECT_EQ(record, "BMMEK");

    record.clear();
    // Two steps put the moves at x = 300 and x = 400, both outside, and the release at 400 gives C
    // in place of E and K.
    drag({200, 200}, {400, 200}, 2);
    EXPECT_EQ(record, "BMMC") << "released outside: cancelled, no click";

    record.clear();
    events.touchBegan(2, {200, 200});
    events.touchCancelled(2);
    EXPECT_EQ(record, "BC");
    EXPECT_FALSE(b->isHighlighted());

    record.clear();
    tap({260, 200});
    EXPECT_EQ(record, "") << "a touch beginning outside is not claimed";
}

TEST_F(ButtonTest, SwallowingDecidesWhetherTheButtonBelowHearsTheTouch) {
    struct Case {
        bool topSwallows;
        const char* bottom;
    };
    for (const Case c : {Case{true, ""}, Case{false, "BEK"}}) {
        std::string top, bottom;
        RefPtr<Button> lower = recordingButton(bottom);
        RefPtr<Button> upper = recordingButton(top);
        lower->setPosition(200, 200);
        // The upper button covers x 170..270 and the lower one 150..250, so the tap at 210 lies on
        // both. The upper one is added last and is asked first.
        upper->setPosition(220, 200);
        upper->setSwallowTouches(c.topSwallows);
        scene->addChild(lower.get());
        scene->addChild(upper.get());

        tap({210, 200});
        EXPECT_EQ(top, "BEK") << c.topSwallows;
        EXPECT_EQ(bottom, c.bottom) << c.topSwallows;
        // Both buttons refer to strings that end with this iteration, and they would also lie
        // under the next iteration's tap.
        scene->removeAllChildren();
    }
}

TEST_F(ButtonTest, HiddenDisabledOrUntouchableButtonsClaimNothing) {
    std::string record;
    RefPtr<scene::Node> parent = scene::Node::create();
    scene->addChild(parent.get());
    RefPtr<Button> b = recordingButton(record);
    b->setPosition(200, 200);
    parent->addChild(b.get());

    parent->setVisible(false);
    tap({200, 200});
    // Each switch is restored before the next one is tried, so every tap is refused for one reason
    // only.
    parent->setVisible(true);
    b->setEnabled(false);
    tap({200, 200});
    b->setEnabled(true);
    b->setTouchEnabled(false);
    tap({200, 200});
    EXPECT_EQ(record, "");
    // With all switches restored the same tap must work, which proves that the empty record came
    // from the switches and not from a missed position.
    b->setTouchEnabled(true);
    tap({200, 200});
    EXPECT_EQ(record, "BEK");
}

TEST_F(ButtonTest, DrawsTheNormalImageAndThePressedLook) {
    std::string record;
    RefPtr<Button> withPressed = recordingButton(record);
    RefPtr<Button> darkened = recordingButton(record, "");
    withPressed->setPosition(100, 100);
    darkened->setPosition(400, 100);
    scene->addChild(withPressed.get());
    scene->addChild(darkened.get());
    EXPECT_EQ(withPressed->getContentSize(), (Size{100, 40}));

    // One button pressed at a time: a second finger presses no button.
    auto& events = director().getEventDispatcher();
    // The first finger still holds one button when the second comes down on the other, so the
    // second button must keep its undarkened colour.
    events.touchBegan(1, {100, 100});
    events.touchBegan(2, {400, 100});
    {
        // Quads come in the order the buttons were added: index 0 is the one with a pressed image,
        // index 1 the one without.
        const auto& quads = draw();
        ASSERT_EQ(quads.size(), 2u);
        EXPECT_EQ(quads[0].textureName, "btn_down.png");
        EXPECT_EQ(quads[0].quad.color, (Color4B{255, 255, 255, 255}));
        EXPECT_EQ(quads[1].quad.color, (Color4B{255, 255, 255, 255}));
    }
    // Both touches end before finger 3 starts, since a held button would keep the other from being
    // pressed.
    events.touchCancelled(1);
    events.touchCancelled(2);
    events.touchBegan(3, {400, 100});
    const auto& quads = draw();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].textureName, "btn.png");
    EXPECT_EQ(quads[1].textureName, "btn.png");
    EXPECT_LT(quads[1].quad.color.r, 255) << "no pressed image: the normal one drawn darker";
    EXPECT_EQ(quads[1].quad.color.a, 255);
}

// The listener takes the button out of the tree while its own click is being delivered, after the
// test has given up its reference. The delivery must therefore survive losing the tree's
// reference, and a later tap at the same place must find nothing.
TEST_F(ButtonTest, AClickMayRemoveTheButton) {
    RefPtr<Button> b = Button::create("btn.png");
    b->setPosition(200, 200);
    int clicks = 0;
    b->addClickEventListener([&clicks](Ref* sender) {
        ++clicks;
        static_cast<Button*>(sender)->removeFromParent();
    });
    scene->addChild(b.get());
    b.reset(); // the tree owns it now
    tap({200, 200});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    tap({200, 200});
    EXPECT_EQ(clicks, 1);
}

} // namespace
