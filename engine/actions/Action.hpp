#pragma once

#include "engine/base/Ref.hpp"

namespace stage::scene {
class Node;
}

namespace stage::actions {

// Something that changes a node over time. Run it with Node::runAction; the action manager steps
// it every frame after the scheduler's timers until it is done or stopped. An action runs on one
// target at a time.
class Action : public Ref {
public:
    // Binds the action to `target` and resets it to its start.
    virtual void startWithTarget(scene::Node* target);
    // Detaches from the target; a stopped action is not stepped again.
    virtual void stop();
    virtual bool isDone() const = 0;
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Applies progress t in [0, 1].
    virtual void update(float t) {}

    scene::Node* getTarget() const { return m_target; }
    bool isStopped() const { return m_stopped; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }

protected:
    scene::Node* m_target = nullptr;
    bool m_stopped = false;
    int m_tag = -1;
};

// An action with a known duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }

protected:
    float m_duration = 0.f;
};

// Progresses from 0 to 1 over its duration; the last step applies exactly 1.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(scene::Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    double getElapsed() const { return m_elapsed; }

protected:
    void setDuration(float d);
    double m_elapsed = 0;
};

// Happens at once: its first step applies it and it is done.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(scene::Node* target) override;
    bool isDone() const override { return m_done; }
    void step(float dt) override;

private:
    bool m_done = false;
};

} // namespace stage::actions
