#pragma once

#include "engine/ui/Panel.hpp"
#include "engine/ui/Widget.hpp"

#include <functional>
#include <vector>

namespace stage::ui {

// Horizontal pages the player swipes through. Every page is a Panel of the page view's content size,
// laid side by side; the view shows one at a time, clipped to its content rectangle.
//
// While a touch is down the pages follow the finger horizontally. On release a drag longer than the
// scroll threshold (points in the view's own space; half the page width until set) turns one page in
// the drag's direction (dragging left shows the next page); a shorter one scrolls back. The current
// page index changes at once; the pages then glide there over a short time. Page events fire whenever
// the current page changes. The view claims touches that begin inside it and swallows them; touches
// that item widgets above it pass on reach it too. Anchor (0, 0).
class PageView : public Widget {
public:
    enum class EventType { Turning };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static RefPtr<PageView> create();
    bool init() override;

    // Adds `page` as the last page; it is resized to the page size.
    void addPage(Panel* page);
    void removeAllPages();
    const std::vector<RefPtr<Panel>>& getPages() const { return m_pages; }
    // Null when out of range.
    Panel* getPage(int index) const;
    int getPageCount() const { return static_cast<int>(m_pages.size()); }
    // 0 when there are no pages.
    int getCurrentPageIndex() const { return m_current; }

    // Scrolls to page `index`; an index outside 0..count-1 is ignored.
    void scrollToPage(int index);
    // Jumps without gliding.
    void setCurrentPageIndex(int index);

    void setCustomScrollThreshold(float points);
    float getCustomScrollThreshold() const;

    void addEventListener(EventCallback callback) { m_event = std::move(callback); }

    // Also resizes and re-lays the pages.
    void setContentSize(Size size) override;
    const char* kindName() const override { return "pageview"; }

    // Seconds a page turn glides.
    static constexpr float kScrollSeconds = 0.3f;

protected:
    bool onTouchBegan(events::Touch* touch) override;
    void onTouchMoved(events::Touch* touch) override;
    void onTouchEnded(events::Touch* touch) override;
    void onTouchCancelled(events::Touch* touch) override;

private:
    void layoutPages();
    float pageOffset(int index) const;
    float dragDistance(events::Touch* touch) const;
    void settle(float dragged);
    void glideTo(int index);
    void stepGlide(float dt);
    void changePage(int index);

    RefPtr<scene::Node> m_inner;
    std::vector<RefPtr<Panel>> m_pages;
    int m_current = 0;
    float m_threshold = -1.f;
    EventCallback m_event;
    float m_glideFrom = 0.f;
    float m_glideTo = 0.f;
    float m_glideElapsed = 0.f;
    bool m_dragging = false;
};

} // namespace stage::ui
