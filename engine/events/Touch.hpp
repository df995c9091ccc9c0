#pragma once

#include "engine/base/Math.hpp"
#include "engine/base/Ref.hpp"

namespace stage::events {

// One finger (or the mouse) from touch down to touch up. Locations are design points, origin at the
// bottom-left of the window.
class Touch : public Ref {
public:
    explicit Touch(int id, Vec2 location)
        : m_id(id), m_start(location), m_previous(location), m_location(location) {}

    int getId() const { return m_id; }
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previous; }
    Vec2 getStartLocation() const { return m_start; }
    Vec2 getDelta() const { return m_location - m_previous; }

    void moveTo(Vec2 location) {
        m_previous = m_location;
        m_location = location;
    }

private:
    int m_id;
    Vec2 m_start;
    Vec2 m_previous;
    Vec2 m_location;
};

} // namespace stage::events
