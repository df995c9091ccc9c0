#pragma once

#include "engine/base/Math.hpp"
#include "engine/base/Ref.hpp"
#include "engine/scene/WindowPlacement.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace stage::render {
class Renderer;
}
namespace stage::actions {
class Action;
}

namespace stage::scene {

// A node of the scene tree: geometry, appearance, children, actions and scheduled callbacks.
//
// Coordinates are design points with y up. The node's local space runs from (0, 0) to its content
// size; the anchor point (fractions of the content size, default (0, 0)) is the point that sits at
// `position` in the parent, unless the anchor is ignored for position, in which case the local origin
// sits there. Scale and rotation (degrees, clockwise) pivot about the anchor. Parents own their
// children; a node's actions and scheduled callbacks keep it alive until they end or it is cleaned up.
// Actions and callbacks of a node that is not part of the running scene wait until it enters.
class Node : public Ref {
public:
    static RefPtr<Node> create();

    Node();
    ~Node() override;

    // Called once by the factories; false means the node must not be used.
    virtual bool init();

    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    void setPositionX(float x);
    void setPositionY(float y);
    Vec2 getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }

    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return m_anchor; }
    Vec2 getAnchorPointInPoints() const;
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchor; }

    virtual void setContentSize(Size size);
    Size getContentSize() const { return m_contentSize; }

    void setScale(float scale);
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // The x scale; meaningful when both are equal.
    float getScale() const { return m_scaleX; }

    void setRotation(float degrees);
    float getRotation() const { return m_rotation; }

    // How the node reaches past the design band (WindowPlacement.hpp); default None. The transform
    // follows the Director's visible size and safe area; the position and scale read back unchanged.
    void setWindowFit(WindowFit fit);
    WindowFit getWindowFit() const { return m_windowFit; }

    void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    // 0..255; multiplied down the tree when drawn.
    void setOpacity(std::uint8_t opacity) { m_opacity = opacity; }
    std::uint8_t getOpacity() const { return m_opacity; }
    // Tint applied to this node's own drawing; white leaves it unchanged.
    void setColor(Color3B color) { m_color = color; }
    Color3B getColor() const { return m_color; }

    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& getName() const { return m_name; }

    // Children are drawn in ascending z; equal z keeps insertion order. Negative z draws below the parent.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZ; }

    void addChild(Node* child);
    void addChild(Node* child, int localZ);
    void addChild(Node* child, int localZ, int tag);
    void addChild(Node* child, int localZ, std::string name);
    // Direct children only; null when absent.
    Node* getChildByName(std::string_view name) const;
    Node* getChildByTag(int tag) const;
    template <class T> T* getChildByName(std::string_view name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    // In drawing order (sorted by z, then insertion).
    const std::vector<RefPtr<Node>>& getChildren() const;
    std::size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }

    // Removal with cleanup stops the removed nodes' actions and callbacks (recursively).
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(std::string_view name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);

    // Called when the node becomes part of / leaves the running scene. Overrides must call the base.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return m_running; }
    // Stops every action and scheduled callback of this node and its descendants.
    virtual void cleanup();

    const Affine& getNodeToParentTransform() const;
    Affine getNodeToWorldTransform() const;
    Affine getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    // Whether `worldPoint` falls in this node's content rectangle: false when
    // the node's world transform cannot be inverted (a scale of 0 here or up the tree), so that a
    // node squashed to nothing takes no touch.
    bool contentContains(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // As above, with the local origin moved to the anchor point.
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    // The content rectangle in the parent's space (axis-aligned bounds).
    Rect getBoundingBox() const;
    // The content rectangle in world (design) space.
    Rect getWorldBoundingBox() const;

    // Runs `action` on this node; returns it (non-owning) for later stopAction calls.
    actions::Action* runAction(RefPtr<actions::Action> action);
    void stopAllActions();
    void stopAction(actions::Action* action);
    void stopActionByTag(int tag);
    std::size_t getNumberOfRunningActions() const;

    using ScheduleCallback = std::function<void(float)>;
    // Calls `callback` every `interval` seconds (0: every frame) under `key`. Scheduling an existing key
    // again keeps one schedule and takes the new interval.
    void schedule(ScheduleCallback callback, float interval, const std::string& key);
    void scheduleOnce(ScheduleCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // Draws this node and its subtree: children with z < 0, the node itself, then the rest.
    virtual void visit(render::Renderer& renderer, const Affine& parentToWorld, float parentAlpha);
    // Draws the node's own content; the default draws nothing.
    virtual void draw(render::Renderer& renderer, const Affine& nodeToWorld, float alpha) {}

    // Kind name used by the tree dump ("node", "sprite", "button", ...).
    virtual const char* kindName() const { return "node"; }

protected:
    void markTransformDirty() { m_transformDirty = true; }
    // Whether WindowFit::Cover scales the node; a node that covers the window by itself says no.
    virtual bool scalesToCover() const { return true; }
    void sortChildren() const;

private:
    void insertChild(Node* child, int localZ);
    void applyWindowFit(Vec2& position, float& sx, float& sy) const;
    void detachChild(std::size_t index, bool cleanup);

    Vec2 m_position;
    Vec2 m_anchor;
    bool m_ignoreAnchor = false;
    Size m_contentSize;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    float m_rotation = 0.f;
    bool m_visible = true;
    std::uint8_t m_opacity = 255;
    Color3B m_color;
    int m_tag = -1;
    std::string m_name;
    int m_localZ = 0;
    std::uint64_t m_arrival = 0;

    Node* m_parent = nullptr;
    mutable std::vector<RefPtr<Node>> m_children;
    mutable bool m_reorderDirty = false;
    bool m_running = false;

    WindowFit m_windowFit = WindowFit::None;
    // The Director's placement generation the cached transform was made for.
    mutable std::uint64_t m_fitGeneration = 0;

    mutable Affine m_transform;
    mutable bool m_transformDirty = true;
};

} // namespace stage::scene
