/*
 * Turns the touches of one listener into highlight changes, touch events and clicks, and clips
 * drawing to the content rectangle. init creates the listener; it is registered while touch
 * handling is on and the node is running, so setTouchEnabled, onEnter and onExit share that job. A
 * touch passes claimsTouchAt once, when it begins; later hooks test the position alone.
 */
#include "engine/ui/Widget.hpp"

#include "engine/render/Renderer.hpp"
#include "engine/scene/Director.hpp"

#include <algorithm>

namespace stage::ui {

RefPtr<Widget> Widget::create() {
    return makeInit<Widget>();
}

Widget::Widget() = default;

Widget::~Widget() {
    unregisterListener();
}

bool Widget::init() {
    if (!Node::init()) {
        return false;
    }
    m_listener = events::EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(true);
    // The listener lives no longer than its registration, which ends in onExit or the destructor, so
    // the raw `this` stays valid in every callback. Each hook holds the widget, since a callback it
    // fires may remove the widget from the tree.
    m_listener->onTouchBegan = [this](events::Touch* t, events::Event*) {
        RefPtr<Widget> self(this);
        return onTouchBegan(t);
    };
    m_listener->onTouchMoved = [this](events::Touch* t, events::Event*) {
        RefPtr<Widget> self(this);
        onTouchMoved(t);
    };
    m_listener->onTouchEnded = [this](events::Touch* t, events::Event*) {
        RefPtr<Widget> self(this);
        onTouchEnded(t);
    };
    m_listener->onTouchCancelled = [this](events::Touch* t, events::Event*) {
        RefPtr<Widget> self(this);
        onTouchCancelled(t);
    };
    return true;
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == m_touchEnabled) {
        return;
    }
    m_touchEnabled = enabled;
    // Outside the running scene the flag is enough, since onEnter registers the listener later.
    if (enabled && isRunning()) {
        registerListener();
    } else if (!enabled) {
        unregisterListener();
        setHighlighted(false);
    }
}

// The setting lives in the listener, so a call before init has no effect.
void Widget::setSwallowTouches(bool swallow) {
    if (m_listener) {
        m_listener->setSwallowTouches(swallow);
    }
}

bool Widget::isSwallowTouches() const {
    return m_listener && m_listener->isSwallowTouches();
}

bool Widget::insideContent(Vec2 worldPoint) const {
    return contentContains(worldPoint);
}

// Half of the missing size goes on each side. A box 20 wide at x = 100 with a minimum of 44
// becomes 44 wide at x = 88; a side already larger than the minimum is unchanged.
Rect Widget::getTouchArea() const {
    Rect area = getWorldBoundingBox();
    const float w = std::max(area.size.width, m_minTouch.width);
    const float h = std::max(area.size.height, m_minTouch.height);
    area.origin.x -= (w - area.size.width) * 0.5f;
    area.origin.y -= (h - area.size.height) * 0.5f;
    area.size = {w, h};
    return area;
}

bool Widget::hitTest(Vec2 worldPoint) const {
    // Without a minimum the exact content rectangle counts, which also holds for a rotated widget.
    const bool grown = m_minTouch.width > 0.f || m_minTouch.height > 0.f;
    if (!(grown ? getTouchArea().containsPoint(worldPoint) : insideContent(worldPoint))) {
        return false;
    }
    // The walk starts at the parent, so the widget's own clipping doesn't cut its grown touch
    // area. Clipping ancestors are tested by their exact content, not their touch area.
    for (const Node* n = getParent(); n; n = n->getParent()) {
        const auto* w = dynamic_cast<const Widget*>(n);
        if (w && w->isClippingEnabled() && !w->insideContent(worldPoint)) {
            return false;
        }
    }
    return true;
}

bool Widget::isVisibleUpTheTree() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

void Widget::onEnter() {
    Node::onEnter();
    if (m_touchEnabled) {
        registerListener();
    }
}

void Widget::onExit() {
    unregisterListener();
    // Clears the pressed look so it isn't still there when the widget enters a scene again. No
    // touch event is fired here.
    setHighlighted(false);
    Node::onExit();
}

void Widget::registerListener() {
    // The check lets both setTouchEnabled and onEnter call this without registering twice.
    if (m_listener && !m_listener->isRegistered()) {
        scene::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(m_listener,
                                                                                                   this);
    }
}

void Widget::unregisterListener() {
    if (m_listener && m_listener->isRegistered()) {
        // A widget may outlive the director; then there is no dispatcher to remove the listener
        // from.
        if (scene::Director* d = scene::Director::peekInstance()) {
            d->getEventDispatcher().removeEventListener(m_listener.get());
        }
    }
}

void Widget::visit(render::Renderer& renderer, const Affine& parentToWorld, float parentAlpha) {
    if (!m_clipping || !isVisible()) {
        Node::visit(renderer, parentToWorld, parentAlpha);
        return;
    }
    const Size size = getContentSize();
    // Node::visit takes the parent's transform and the clip needs world space, so the widget's own
    // transform is added here for the clip alone. The push and pop must stay paired around the
    // visit.
    const Affine world = parentToWorld * getNodeToParentTransform();
    renderer.pushClip(world.applyRect({0.f, 0.f, size.width, size.height}));
    Node::visit(renderer, parentToWorld, parentAlpha);
    renderer.popClip();
}

bool Widget::claimsTouchAt(Vec2 worldPoint) const {
    return m_enabled && isVisibleUpTheTree() && hitTest(worldPoint);
}

bool Widget::onTouchBegan(events::Touch* touch) {
    if (!claimsTouchAt(touch->getLocation())) {
        return false;
    }
    // Highlighting comes before the event, so the callback already sees the widget as pressed.
    setHighlighted(true);
    fireTouchEvent(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(events::Touch* touch) {
    // Sliding off the widget drops the highlight and sliding back restores it; Moved fires in both
    // cases.
    setHighlighted(hitTest(touch->getLocation()));
    fireTouchEvent(TouchEventType::Moved);
}

void Widget::onTouchEnded(events::Touch* touch) {
    // Tested before any callback runs, since a callback may move the widget or take it out of the
    // tree.
    const bool inside = hitTest(touch->getLocation());
    setHighlighted(false);
    if (inside) {
        fireTouchEvent(TouchEventType::Ended);
        // The click follows Ended, and also comes when the Ended callback has just disabled the
        // widget.
        fireClick();
    } else {
        fireTouchEvent(TouchEventType::Canceled);
    }
}

void Widget::onTouchCancelled(events::Touch*) {
    setHighlighted(false);
    fireTouchEvent(TouchEventType::Canceled);
}

void Widget::setHighlighted(bool highlighted) {
    // Repeated calls with the same value, as during a drag, don't reach onHighlightChanged.
    if (highlighted != m_highlighted) {
        m_highlighted = highlighted;
        onHighlightChanged();
    }
}

void Widget::fireTouchEvent(TouchEventType type) {
    if (m_touch) {
        // A copy: the callback may replace itself.
        TouchCallback callback = m_touch;
        callback(this, type);
    }
}

void Widget::fireClick() {
    if (m_click) {
        // Copied for the same reason as in fireTouchEvent: the handler may set a new click
        // listener while it runs.
        ClickCallback callback = m_click;
        callback(this);
    }
}

} // namespace stage::ui
