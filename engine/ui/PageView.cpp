/*
 * Lays pages side by side under one inner node and slides that node, so page i is in view when its
 * x is -i times the page width. A drag moves the node directly, settle chooses the page on
 * release, and glideTo starts the timed steps that bring the node there. m_current is the page
 * being headed for, so during a drag or a glide the node's position may not match it.
 */
#include "engine/ui/PageView.hpp"

#include <algorithm>
#include <cmath>

namespace stage::ui {
namespace {

const std::string kGlideKey = "pageview.glide";

} // namespace

RefPtr<PageView> PageView::create() {
    return makeInit<PageView>();
}

bool PageView::init() {
    if (!Widget::init()) {
        return false;
    }
    m_inner = scene::Node::create();
    addChild(m_inner.get());
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void PageView::addPage(Panel* page) {
    if (!page || page->getParent()) {
        return;
    }
    m_pages.emplace_back(page);
    m_inner->addChild(page);
    layoutPages();
}

void PageView::removeAllPages() {
    m_inner->removeAllChildren();
    m_pages.clear();
    m_current = 0;
    m_inner->setPositionX(0.f);
}

Panel* PageView::getPage(int index) const {
    return index >= 0 && index < getPageCount() ? m_pages[static_cast<std::size_t>(index)].get() : nullptr;
}

void PageView::setContentSize(Size size) {
    Widget::setContentSize(size);
    // init runs Widget::init before it creates m_inner, so a size set that early has no pages to
    // lay out.
    if (m_inner) {
        layoutPages();
        // The offset depends on the width: page 2 sits at -600 when pages are 300 wide and at -800
        // when they are 400 wide.
        m_inner->setPositionX(pageOffset(m_current));
    }
}

void PageView::layoutPages() {
    const Size size = getContentSize();
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        m_pages[i]->setContentSize(size);
        m_pages[i]->setAnchorPoint({0.f, 0.f});
        m_pages[i]->setPosition(static_cast<float>(i) * size.width, 0.f);
    }
}

float PageView::pageOffset(int index) const {
    return -static_cast<float>(index) * getContentSize().width;
}

void PageView::setCustomScrollThreshold(float points) {
    m_threshold = std::max(0.f, points);
}

float PageView::getCustomScrollThreshold() const {
    // A negative value means that no threshold was set. The default is worked out on each call, so
    // it follows a resize; zero is a valid threshold.
    return m_threshold >= 0.f ? m_threshold : getContentSize().width * 0.5f;
}

void PageView::scrollToPage(int index) {
    if (index < 0 || index >= getPageCount()) {
        return;
    }
    changePage(index);
    glideTo(index);
}

void PageView::setCurrentPageIndex(int index) {
    if (index < 0 || index >= getPageCount()) {
        return;
    }
    // A glide still running would overwrite the jump at its next step, so it is stopped first.
    unschedule(kGlideKey);
    m_inner->setPositionX(pageOffset(index));
    changePage(index);
}

void PageView::changePage(int index) {
    // Staying on the same page fires no event, as when a short drag scrolls back.
    if (index == m_current) {
        return;
    }
    m_current = index;
    if (m_event) {
        EventCallback callback = m_event;
        callback(this, EventType::Turning);
    }
}

void PageView::glideTo(int index) {
    m_glideFrom = m_inner->getPositionX();
    m_glideTo = pageOffset(index);
    m_glideElapsed = 0.f;
    // With no distance to cover, an earlier glide is stopped and no new one starts.
    if (m_glideFrom == m_glideTo) {
        unschedule(kGlideKey);
        return;
    }
    schedule([this](float dt) { stepGlide(dt); }, 0.f, kGlideKey);
}

void PageView::stepGlide(float dt) {
    m_glideElapsed += dt;
    // After 0.15 of 0.3 seconds t is 0.5 and the eased share 0.75, so a glide from 0 to -320
    // stands at -240. The last step assigns the target itself, which leaves no rounding error.
    const float t = std::min(1.f, m_glideElapsed / kScrollSeconds);
    // Ease out: fast at first, settling gently on the page.
    const float eased = 1.f - (1.f - t) * (1.f - t);
    m_inner->setPositionX(t >= 1.f ? m_glideTo : m_glideFrom + (m_glideTo - m_glideFrom) * eased);
    if (t >= 1.f) {
        unschedule(kGlideKey);
    }
}

float PageView::dragDistance(events::Touch* touch) const {
    // Both points are converted to the view's own space, so a scaled view still measures in its
    // own points. A drag to the left is negative.
    return convertToNodeSpace(touch->getLocation()).x - convertToNodeSpace(touch->getStartLocation()).x;
}

bool PageView::onTouchBegan(events::Touch* touch) {
    if (!Widget::onTouchBegan(touch)) {
        return false;
    }
    unschedule(kGlideKey);
    m_dragging = true;
    return true;
}

void PageView::onTouchMoved(events::Touch* touch) {
    Widget::onTouchMoved(touch);
    if (!m_dragging || m_pages.empty()) {
        return;
    }
    // Follow the finger, but not past the first or the last page.
    const float x = pageOffset(m_current) + dragDistance(touch);
    // Three pages 320 wide limit x to -640..0. With no pages the lower bound would be 320, above
    // the upper one, which std::clamp doesn't allow; the empty check above prevents that.
    m_inner->setPositionX(std::clamp(x, pageOffset(getPageCount() - 1), 0.f));
}

void PageView::onTouchEnded(events::Touch* touch) {
    const float dragged = dragDistance(touch);
    Widget::onTouchEnded(touch);
    settle(dragged);
}

void PageView::onTouchCancelled(events::Touch* touch) {
    Widget::onTouchCancelled(touch);
    // Zero never exceeds the threshold, so a cancelled touch returns to the current page.
    settle(0.f);
}

void PageView::settle(float dragged) {
    if (!m_dragging) {
        return;
    }
    m_dragging = false;
    int target = m_current;
    if (std::fabs(dragged) > getCustomScrollThreshold()) {
        // Dragging right on the first page or left on the last keeps the page. The inner max keeps
        // the range valid when there are no pages.
        target = std::clamp(m_current + (dragged < 0.f ? 1 : -1), 0, std::max(0, getPageCount() - 1));
    }
    changePage(target);
    glideTo(target);
}

} // namespace stage::ui
