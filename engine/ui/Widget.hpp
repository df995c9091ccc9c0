#pragma once

#include "engine/events/EventListenerTouchOneByOne.hpp"
#include "engine/scene/Node.hpp"

#include <functional>

namespace stage::ui {

enum class TouchEventType { Began, Moved, Ended, Canceled };

// Base of the UI widgets: touch handling, hit tests, clipping.
//
// A touch-enabled widget has a one-by-one touch listener at scene-graph priority (the widget drawn on
// top is asked first) while it is part of the running scene. It claims a touch that begins inside its
// content rectangle while it is enabled and it and every ancestor are visible, and inside every
// clipping ancestor. It swallows claimed touches by default, so widgets below never see them; with
// swallowing off they are passed on. A claimed touch reports Began, then Moved for each move, then
// Ended (and a click) when released inside, or Canceled when released outside or cancelled.
// Touch handling is off by default; Button and PageView turn it on.
class Widget : public scene::Node {
public:
    using ClickCallback = std::function<void(Ref* sender)>;
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static RefPtr<Widget> create();
    Widget();
    ~Widget() override;
    bool init() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    // Default true.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;
    // A disabled widget claims no touches. Default true.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    // True while a claimed touch is down inside the widget.
    bool isHighlighted() const { return m_highlighted; }

    // One callback each; setting one replaces the previous.
    void addClickEventListener(ClickCallback callback) { m_click = std::move(callback); }
    void addTouchEventListener(TouchCallback callback) { m_touch = std::move(callback); }

    // Whether `worldPoint` (design points) is inside the touch area and inside every clipping
    // ancestor.
    bool hitTest(Vec2 worldPoint) const;
    // Whether a touch beginning at `worldPoint` would be claimed now (touch handling aside): enabled,
    // visible up the tree and hit.
    virtual bool claimsTouchAt(Vec2 worldPoint) const;
    // The smallest touch area, in world design points: a widget drawn smaller takes touches over its
    // content rectangle grown evenly about its centre to this size. Default 0 x 0 (the content only).
    void setMinimumTouchSize(Size worldPoints) { m_minTouch = worldPoints; }
    Size getMinimumTouchSize() const { return m_minTouch; }
    // The touch area in world design points: the content as drawn (its bounding box), grown to the
    // minimum touch size.
    Rect getTouchArea() const;
    // This node and all its ancestors are visible.
    bool isVisibleUpTheTree() const;

    // Children (and the widget's own drawing) are clipped to the content rectangle. Default false.
    void setClippingEnabled(bool clip) { m_clipping = clip; }
    bool isClippingEnabled() const { return m_clipping; }

    void onEnter() override;
    void onExit() override;
    void visit(render::Renderer& renderer, const Affine& parentToWorld, float parentAlpha) override;
    const char* kindName() const override { return "widget"; }

protected:
    // Hooks for subclasses; the base turns them into the touch events described above.
    virtual bool onTouchBegan(events::Touch* touch);
    virtual void onTouchMoved(events::Touch* touch);
    virtual void onTouchEnded(events::Touch* touch);
    virtual void onTouchCancelled(events::Touch* touch);
    // Called when isHighlighted() changes.
    virtual void onHighlightChanged() {}

    void setHighlighted(bool highlighted);
    void fireTouchEvent(TouchEventType type);
    void fireClick();

private:
    bool insideContent(Vec2 worldPoint) const;
    void registerListener();
    void unregisterListener();

    RefPtr<events::EventListenerTouchOneByOne> m_listener;
    bool m_touchEnabled = false;
    bool m_enabled = true;
    bool m_highlighted = false;
    bool m_clipping = false;
    Size m_minTouch;
    ClickCallback m_click;
    TouchCallback m_touch;
};

} // namespace stage::ui
