/*
 * Drags and scrolls a view of three pages and checks the current page, the events sent and where
 * the pages lie in the window. The page index changes as soon as a turn is decided, while the
 * pages glide into place over kScrollSeconds, so tests advance the clock before checking a settled
 * position. Later tests put buttons on the pages to check clipping and how a touch is shared
 * between an item and the view.
 */
#include "engine/ui/PageView.hpp"

#include "engine/ui/Button.hpp"
#include "engine/ui/UiFixture.hpp"

namespace {

using namespace stage;
using stage::ui::Button;
using stage::ui::PageView;
using stage::ui::Panel;
using stage::ui::TouchEventType;

class PageViewTest : public test_support::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        view = PageView::create();
        // The view covers x 100..400 and y 100..500 in the window, and the page that is showing
        // has its origin at 100.
        view->setContentSize({300, 400});
        view->setPosition(100, 100);
        for (int i = 0; i < 3; ++i) {
            view->addPage(Panel::create().get());
        }
        view->setCustomScrollThreshold(180);
        // The listener stores the index it reads during the event, so the tests also see that the
        // view has already changed it by then.
        view->addEventListener(
            [this](Ref*, PageView::EventType) { events.push_back(view->getCurrentPageIndex()); });
        scene->addChild(view.get());
    }
    // Where page `i`'s origin sits in the window.
    float pageX(int i) const { return view->getPage(i)->convertToWorldSpace({0, 0}).x; }

    RefPtr<PageView> view;
    std::vector<int> events;
};

TEST_F(PageViewTest, DragsTurnOnePageOnlyWhenLongerThanTheThreshold) {
    struct Case {
        float dx;
        int page;
    };
    // Applied one after another from page 0.
    const Case cases[] = {{-100, 0}, {-179, 0}, {-200, 1}, {-290, 2}, {-250, 2},
                          {120, 2},  {181, 1},  {250, 0},  {250, 0}};
    int previous = 0;
    for (const Case& c : cases) {
        events.clear();
        // Starting from page 0, -179 falls short of the threshold of 180 and stays, -200 goes to
        // page 1, and -290 still turns just one page. A further -250 on the last page changes
        // nothing, as does the second 250 on the first.
        drag({300, 300}, {300 + c.dx, 310});
        EXPECT_EQ(view->getCurrentPageIndex(), c.page) << "drag " << c.dx;
        EXPECT_EQ(events.size(), c.page == previous ? 0u : 1u) << "drag " << c.dx;
        // The glide has to finish before the next drag, which would otherwise start from pages
        // still in motion.
        advance(PageView::kScrollSeconds + 0.05);
        EXPECT_FLOAT_EQ(pageX(c.page), 100.f) << "the page settles in the view after drag " << c.dx;
        previous = c.page;
    }
}

TEST_F(PageViewTest, PagesFollowTheFingerAndAShortDragSnapsBack) {
    auto& dispatcher = director().getEventDispatcher();
    dispatcher.touchBegan(1, {300, 300});
    dispatcher.touchMoved(1, {240, 300});
    // The finger went 60 to the left, so the page's origin goes from 100 to 40.
    EXPECT_FLOAT_EQ(pageX(0), 40.f);
    dispatcher.touchMoved(1, {360, 300});
    EXPECT_FLOAT_EQ(pageX(0), 100.f) << "not past the first page";
    dispatcher.touchMoved(1, {200, 300});
    // The release is 100 from where the touch began, under the threshold, whatever the finger did
    // in between.
    dispatcher.touchEnded(1, {200, 300});
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    EXPECT_LT(pageX(0), 100.f) << "still gliding back";
    advance(PageView::kScrollSeconds);
    EXPECT_FLOAT_EQ(pageX(0), 100.f);
}

TEST_F(PageViewTest, ScrollToPageIgnoresIndicesOutOfRange) {
    for (int bad : {-1, 3, 100}) {
        view->scrollToPage(bad);
        EXPECT_EQ(view->getCurrentPageIndex(), 0) << bad;
    }
    // A refused index sends no event, so a listener hears of real page changes only.
    EXPECT_TRUE(events.empty());
    view->scrollToPage(2);
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
    EXPECT_EQ(events, (std::vector<int>{2}));
    advance(PageView::kScrollSeconds);
    EXPECT_FLOAT_EQ(pageX(2), 100.f);
    // This asks for index 3, one past the last page, as a "next" button would there.
    view->scrollToPage(view->getCurrentPageIndex() + 1);
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
}

TEST_F(PageViewTest, PagesTakeThePageSizeAndDrawClippedToTheView) {
    for (const auto& page : view->getPages()) {
        EXPECT_EQ(page->getContentSize(), (Size{300, 400}));
    }
    view->setContentSize({200, 400});
    EXPECT_EQ(view->getPage(1)->getContentSize(), (Size{200, 400}));
    // Page 1 starts one page width to the right of the view: 100 + 200 with the new width, so a
    // resize also moves the pages.
    EXPECT_FLOAT_EQ(pageX(1), 300.f);

    addFrame("item.png", 10, 10);
    RefPtr<Button> item = Button::create("item.png");
    view->getPage(0)->addChild(item.get());
    const auto& quads = draw();
    ASSERT_EQ(quads.size(), 1u);
    ASSERT_EQ(quads[0].clips.size(), 1u);
    EXPECT_EQ(quads[0].clips[0], Rect(100, 100, 200, 400));
    // Each clip that is opened while drawing must be closed again, or it would also cut what is
    // drawn afterwards.
    EXPECT_EQ(renderer.unbalancedClips(), 0);
}

TEST_F(PageViewTest, ItemsThatPassTouchesOnStillLetThePageTurn) {
    addFrame("item.png", 200, 100);
    struct Case {
        bool swallow;
        int page;
        const char* itemEvents;
    };
    // Passing the touch on, the item rides along with the dragged page and the release lands on it;
    // swallowing it, the pages stay and the finger ends off the item.
    for (const Case c : {Case{false, 1, "BMMMME"}, Case{true, 0, "BMMMMC"}}) {
        // The first pass ends on page 1, so the second has to go back to page 0, where its item is
        // placed.
        view->setCurrentPageIndex(0);
        RefPtr<Button> item = Button::create("item.png");
        item->setSwallowTouches(c.swallow);
        item->setPosition(150, 200); // page space: covers (50..250, 150..250), window (150..350, 250..350)
        std::string seen;
        item->addTouchEventListener([&seen](Ref*, TouchEventType t) { seen += "BMEC"[static_cast<int>(t)]; });
        view->getPage(0)->addChild(item.get());

        // The drag of 200 is over the threshold. If the page follows, the item ends at x -50..150
        // and the release at 130 is on it; if not, it stays at 150..350 and 130 misses.
        drag({330, 300}, {130, 300}, 4);
        EXPECT_EQ(view->getCurrentPageIndex(), c.page) << "swallow " << c.swallow;
        EXPECT_EQ(seen, c.itemEvents) << "swallow " << c.swallow;
        item->removeFromParent();
    }
}

TEST_F(PageViewTest, ItemsOnPagesOutsideTheViewCannotBeTouched) {
    addFrame("item.png", 50, 50);
    RefPtr<Button> onSecond = Button::create("item.png");
    onSecond->setPosition(50, 50); // page 1 lies at window x 400..700
    int clicks = 0;
    onSecond->addClickEventListener([&clicks](Ref*) { ++clicks; });
    view->getPage(1)->addChild(onSecond.get());
    // The item's centre is at x 450, but the view ends at 400, so the tap must not reach it
    // although it lands on the item's place.
    tap({450, 150});
    EXPECT_EQ(clicks, 0);
    // Setting the index moves the pages at once, with no glide to wait for, and the item's centre
    // is now at 150.
    view->setCurrentPageIndex(1);
    tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

} // namespace
