/*
 * Keeps the scene tree: child ownership and order, the enter and exit walk, cached transforms, and
 * the hand-over of actions and timers to the Director's managers. Geometry setters only mark the
 * matrix dirty and z changes only mark the order dirty; both are redone at the next read that
 * needs them. Parents hold counted references to children, while the link back is a raw pointer
 * that removal and the destructor clear. Entering works from the parent down, leaving from the
 * children up. Drawing passes the world matrix and alpha down the same tree.
 */
#include "engine/scene/Node.hpp"

#include "engine/actions/Action.hpp"
#include "engine/scene/Director.hpp"

#include <algorithm>
#include <cmath>

namespace stage::scene {
namespace {

// One counter serves all parents, so a node that is added again gets a higher number than its new
// siblings and lands after those of equal z.
std::uint64_t nextArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}

} // namespace

RefPtr<Node> Node::create() {
    return makeInit<Node>();
}

Node::Node() = default;

Node::~Node() {
    // Children outlive nothing: detach them so they never point at a dead parent.
    for (auto& child : m_children) {
        child->m_parent = nullptr;
    }
    // A node can be destroyed when there is no Director, so this peeks and skips the unregistering
    // on null.
    if (Director* d = Director::peekInstance()) {
        d->getScheduler().unscheduleAllForTarget(this);
        d->getEventDispatcher().removeEventListenersForTarget(this);
    }
}

bool Node::init() {
    return true;
}

void Node::setPosition(Vec2 position) {
    m_position = position;
    markTransformDirty();
}

void Node::setPositionX(float x) {
    setPosition({x, m_position.y});
}

void Node::setPositionY(float y) {
    setPosition({m_position.x, y});
}

void Node::setAnchorPoint(Vec2 anchor) {
    m_anchor = anchor;
    markTransformDirty();
}

// The anchor is a fraction: (0.5, 0.5) on a 200 by 100 node gives (100, 50). The result is in
// local units, before scale and rotation.
Vec2 Node::getAnchorPointInPoints() const {
    return {m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchor = ignore;
    markTransformDirty();
}

void Node::setContentSize(Size size) {
    m_contentSize = size;
    markTransformDirty();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float sx, float sy) {
    m_scaleX = sx;
    m_scaleY = sy;
    markTransformDirty();
}

void Node::setScaleX(float sx) {
    setScale(sx, m_scaleY);
}

void Node::setScaleY(float sy) {
    setScale(m_scaleX, sy);
}

void Node::setRotation(float degrees) {
    m_rotation = degrees;
    markTransformDirty();
}

void Node::setLocalZOrder(int z) {
    if (m_localZ == z) {
        return;
    }
    m_localZ = z;
    // The sort itself waits until the order is next needed, so many z changes in a row cost one
    // sort.
    if (m_parent) {
        m_parent->m_reorderDirty = true;
    }
}

void Node::addChild(Node* child) {
    // Keeps the z the child already has. The null check only protects this read, as insertChild
    // ignores a null child.
    addChild(child, child ? child->m_localZ : 0);
}

void Node::addChild(Node* child, int localZ) {
    insertChild(child, localZ);
}

void Node::addChild(Node* child, int localZ, int tag) {
    if (child) {
        // Set before insertion, because insertChild may call onEnter at once and that callback
        // should already see the tag.
        child->setTag(tag);
    }
    insertChild(child, localZ);
}

void Node::addChild(Node* child, int localZ, std::string name) {
    if (child) {
        child->setName(std::move(name));
    }
    insertChild(child, localZ);
}

void Node::insertChild(Node* child, int localZ) {
    if (!child || child == this) {
        return;
    }
    if (child->m_parent) {
        // Moving a node between parents keeps it alive across the removal.
        RefPtr<Node> keep(child);
        child->removeFromParentAndCleanup(false);
    }
    child->m_localZ = localZ;
    // Siblings at z 0 with arrivals 5 and 6 stay ahead of a node added now at z 0 with arrival 7.
    child->m_arrival = nextArrival();
    child->m_parent = this;
    // An edge node measures from the band of its new ancestors.
    child->m_transformDirty = true;
    m_children.emplace_back(child);
    m_reorderDirty = true;
    // The links are complete before the callback, so onEnter can use its parent. Under a parent
    // that is not running, the child waits for that parent's own onEnter.
    if (m_running) {
        child->onEnter();
    }
}

// With duplicate names the first one in stored order is returned; this lookup does not sort first.
Node* Node::getChildByName(std::string_view name) const {
    for (const auto& c : m_children) {
        if (c->m_name == name) {
            return c.get();
        }
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& c : m_children) {
        if (c->m_tag == tag) {
            return c.get();
        }
    }
    return nullptr;
}

// Hands out the live list, not a copy. Adding or removing children while iterating over it
// invalidates the iterators, so copy it first if the loop may do that.
const std::vector<RefPtr<Node>>& Node::getChildren() const {
    sortChildren();
    return m_children;
}

void Node::sortChildren() const {
    if (!m_reorderDirty) {
        return;
    }
    // Entries with (z, arrival) of (1, 3), (0, 5), (0, 4) come out as (0, 4), (0, 5), (1, 3).
    std::stable_sort(m_children.begin(), m_children.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        return a->m_localZ != b->m_localZ ? a->m_localZ < b->m_localZ : a->m_arrival < b->m_arrival;
    });
    m_reorderDirty = false;
}

void Node::removeFromParentAndCleanup(bool cleanupNode) {
    if (m_parent) {
        m_parent->removeChild(this, cleanupNode);
    }
}

void Node::detachChild(std::size_t index, bool cleanupNode) {
    // This reference puts off the child's destruction until the function returns, after the list
    // has dropped its own.
    RefPtr<Node> child = m_children[index];
    if (child->m_running) {
        child->onExit();
    }
    if (cleanupNode) {
        child->cleanup();
    }
    child->m_parent = nullptr;
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
}

void Node::removeChild(Node* child, bool cleanupNode) {
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i].get() == child) {
            detachChild(i, cleanupNode);
            return;
        }
    }
}

// Removes at most one child, the first match, even when several share the tag.
void Node::removeChildByTag(int tag, bool cleanupNode) {
    if (Node* c = getChildByTag(tag)) {
        removeChild(c, cleanupNode);
    }
}

void Node::removeChildByName(std::string_view name, bool cleanupNode) {
    if (Node* c = getChildByName(name)) {
        removeChild(c, cleanupNode);
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanupNode) {
    // Take the list first: exit callbacks may touch this node's children.
    std::vector<RefPtr<Node>> children;
    children.swap(m_children);
    // During these callbacks the child still reports this node as its parent, although the list is
    // already empty. A removeFromParent call from onExit therefore finds nothing to remove.
    for (auto& child : children) {
        if (child->m_running) {
            child->onExit();
        }
        if (cleanupNode) {
            child->cleanup();
        }
        child->m_parent = nullptr;
    }
}

void Node::onEnter() {
    // Set before the children enter, so that a child added by one of their callbacks is entered
    // straight away by insertChild.
    m_running = true;
    Director& d = Director::getInstance();
    d.getScheduler().resumeTarget(this);
    d.getActionManager().resumeTarget(this);
    sortChildren();
    // Callbacks may add or remove children; the copy keeps the iteration valid and the nodes
    // alive.
    const auto children = m_children;
    for (const auto& c : children) {
        // An earlier sibling's callback may have removed this child or already caused it to enter,
        // so both are checked again here.
        if (!c->m_running && c->m_parent == this) {
            c->onEnter();
        }
    }
}

void Node::onExit() {
    const auto children = m_children;
    for (const auto& c : children) {
        if (c->m_running) {
            c->onExit();
        }
    }
    Director& d = Director::getInstance();
    // Pausing after the children have left also catches timers and actions their exit callbacks
    // started on this node, which still counted as running.
    d.getScheduler().pauseTarget(this);
    d.getActionManager().pauseTarget(this);
    m_running = false;
}

// Stopping timers releases the references they hold on this node, so the caller needs a reference
// of its own, as both removal paths have.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    const auto children = m_children;
    for (const auto& c : children) {
        c->cleanup();
    }
}

void Node::setWindowFit(WindowFit fit) {
    m_windowFit = fit;
    m_transformDirty = true;
}

// Works on the caller's copies, so the stored position and scale stay as they were set. Without a
// Director nothing is adjusted.
void Node::applyWindowFit(Vec2& position, float& sx, float& sy) const {
    const Director* director = Director::peekInstance();
    if (!director) {
        return;
    }
    const Size visible = director->getVisibleSize();
    if (m_windowFit == WindowFit::Cover) {
        if (scalesToCover()) {
            // Replaces the node's own scale rather than multiplying it, with the same factor on
            // both axes.
            sx = sy = WindowPlacement::coverScale(m_contentSize, visible);
        }
        return;
    }
    // The search starts at the parent and takes the nearest band. With no band above, the position
    // is left alone.
    const Node* band = m_parent;
    while (band && band->m_windowFit != WindowFit::Band) {
        band = band->m_parent;
    }
    if (band) {
        position = position + WindowPlacement::edgeOffset(m_windowFit, band->m_contentSize.height, visible,
                                                          director->getSafeAreaInsets());
    }
}

const Affine& Node::getNodeToParentTransform() const {
    if (m_windowFit == WindowFit::Cover || m_windowFit == WindowFit::Top ||
        m_windowFit == WindowFit::Bottom) {
        // Placed nodes follow the window: a new visible size or safe area remakes the transform.
        const Director* director = Director::peekInstance();
        const std::uint64_t generation = director ? director->getPlacementGeneration() : 0;
        // Compares for difference, so the matrix is rebuilt once per new generation and the cache
        // serves the reads in between.
        if (generation != m_fitGeneration) {
            m_fitGeneration = generation;
            m_transformDirty = true;
        }
    }
    if (m_transformDirty) {
        Vec2 position = m_position;
        float sx = m_scaleX;
        float sy = m_scaleY;
        if (m_windowFit != WindowFit::None && m_windowFit != WindowFit::Band) {
            applyWindowFit(position, sx, sy);
        }
        const Vec2 ap = getAnchorPointInPoints();
        // This is where the anchor lands in the parent. When the anchor is ignored, adding it puts
        // the unscaled, unrotated local origin at the position instead.
        const Vec2 offset = m_ignoreAnchor ? position + ap : position;
        // Clockwise rotation in a y-up space.
        const float rad = -m_rotation * 3.14159265358979f / 180.f;
        const float c = std::cos(rad), s = std::sin(rad);
        Affine t;
        // At 90 degrees c is 0 and s is -1, so the local x axis maps to (0, -1) and points down, a
        // clockwise turn.
        t.a = c * sx;
        t.b = s * sx;
        t.c = -s * sy;
        t.d = c * sy;
        // Solves for the shift that keeps the anchor at offset. For a 960 by 640 node at (0, 0)
        // with a centred, ignored anchor, offset is (480, 320): scale 1 gives a shift of (0, 0),
        // scale 0.5 gives (240, 160), and the centre stays put.
        t.tx = offset.x - (t.a * ap.x + t.c * ap.y);
        t.ty = offset.y - (t.b * ap.x + t.d * ap.y);
        m_transform = t;
        m_transformDirty = false;
    }
    return m_transform;
}

Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) {
        // The parent's matrix goes on the left because it applies after the child's. The climb is
        // repeated on each call; only the per-node matrices are cached.
        t = p->getNodeToParentTransform() * t;
    }
    return t;
}

Affine Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

bool Node::contentContains(Vec2 worldPoint) const {
    const Affine toWorld = getNodeToWorldTransform();
    if (!toWorld.isInvertible()) {
        return false;
    }
    const Size size = getContentSize();
    // The point is tested in local space, so a rotated node is matched by its true shape and not
    // by its bounding box.
    return Rect(0.f, 0.f, size.width, size.height).containsPoint(toWorld.inverse().apply(worldPoint));
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
    // For a 100 by 50 node with a centred anchor, local (70, 30) becomes (20, 5).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect({0, 0, m_contentSize.width, m_contentSize.height});
}

Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().applyRect({0, 0, m_contentSize.width, m_contentSize.height});
}

actions::Action* Node::runAction(RefPtr<actions::Action> action) {
    if (!action) {
        return nullptr;
    }
    // Read before the move below empties the pointer.
    actions::Action* raw = action.get();
    // On a node that is not running the action is added paused; onEnter resumes it.
    Director::getInstance().getActionManager().addAction(std::move(action), this, !m_running);
    return raw;
}

void Node::stopAllActions() {
    Director::getInstance().getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(actions::Action* action) {
    Director::getInstance().getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance().getActionManager().removeActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

void Node::schedule(ScheduleCallback callback, float interval, const std::string& key) {
    Director::getInstance().getScheduler().schedule(std::move(callback), this, interval,
                                                    Scheduler::kRepeatForever, 0.f, !m_running, key);
}

void Node::scheduleOnce(ScheduleCallback callback, float delay, const std::string& key) {
    // With repeat 0 the first call is also the last. If the key is already scheduled, the new
    // delay is not applied.
    Director::getInstance().getScheduler().schedule(std::move(callback), this, 0.f, 0, delay, !m_running,
                                                    key);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance().getScheduler().unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance().getScheduler().unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance().getScheduler().isScheduled(key, this);
}

void Node::visit(render::Renderer& renderer, const Affine& parentToWorld, float parentAlpha) {
    // Hides the whole subtree, since the children are only reached from here.
    if (!m_visible) {
        return;
    }
    const Affine world = parentToWorld * getNodeToParentTransform();
    // Opacity 128 under a parent of 128 gives about 0.502 * 0.502 = 0.252.
    const float alpha = parentAlpha * (static_cast<float>(m_opacity) / 255.f);
    sortChildren();
    // Hold the children: a draw may not change the tree, but keeping them alive costs nothing.
    std::size_t i = 0;
    // Relies on the sort above having put negative z first. For z -1, 0, 2 this loop stops at i =
    // 1, the node draws itself, and the next loop carries on from there.
    for (; i < m_children.size() && m_children[i]->m_localZ < 0; ++i) {
        m_children[i]->visit(renderer, world, alpha);
    }
    draw(renderer, world, alpha);
    for (; i < m_children.size(); ++i) {
        m_children[i]->visit(renderer, world, alpha);
    }
}

} // namespace stage::scene
