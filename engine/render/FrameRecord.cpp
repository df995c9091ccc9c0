/*
 * Keeps one frame's draw calls as a flat list in the order they came, so that the frame can be
 * compared with another or sent on to a real renderer. beginFrame empties the list, the draw and
 * clip calls append to it, and replay and operator== read it without changing it. Textures are
 * held by plain pointer, so replay needs them still alive, while comparing only looks at pointers
 * and serials.
 */
#include "engine/render/FrameRecord.hpp"

#include "engine/render/Texture.hpp"

#include <algorithm>

namespace stage::render {

void FrameRecord::beginFrame(Size designSize) {
    m_designSize = designSize;
    // clear() keeps the capacity: a steady scene records without allocating.
    m_calls.clear();
}

void FrameRecord::drawQuad(const Quad& quad) {
    Call call;
    call.quad = quad;
    // Copied now because the texture may be gone when the records are compared; operator== then
    // never has to follow the pointer.
    call.serial = quad.texture ? quad.texture->serial() : 0;
    m_calls.push_back(call);
}

void FrameRecord::pushClip(const Rect& designRect) {
    Call call;
    call.kind = Kind::PushClip;
    call.clip = designRect;
    m_calls.push_back(call);
}

void FrameRecord::popClip() {
    Call call;
    call.kind = Kind::PopClip;
    m_calls.push_back(call);
}

void FrameRecord::replay(Renderer& renderer) const {
    renderer.beginFrame(m_designSize);
    for (const Call& call : m_calls) {
        switch (call.kind) {
        case Kind::Quad:
            renderer.drawQuad(call.quad);
            break;
        case Kind::PushClip:
            renderer.pushClip(call.clip);
            break;
        case Kind::PopClip:
            renderer.popClip();
            break;
        }
    }
    renderer.endFrame();
}

// Compares only what the kind uses, since the other fields keep their defaults.
bool FrameRecord::Call::operator==(const Call& o) const {
    if (kind != o.kind) {
        return false;
    }
    switch (kind) {
    case Kind::Quad:
        return quad.texture == o.quad.texture && serial == o.serial && quad.source == o.quad.source &&
               quad.transform == o.quad.transform && quad.size == o.quad.size && quad.color == o.quad.color;
    case Kind::PushClip:
        return clip == o.clip;
    case Kind::PopClip:
        return true;
    }
    return false;
}

// Order counts: the same quads recorded in another order make the frames unequal.
bool FrameRecord::operator==(const FrameRecord& other) const {
    return m_designSize == other.m_designSize && m_calls == other.m_calls;
}

std::size_t FrameRecord::quadCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_calls.begin(), m_calls.end(), [](const Call& c) { return c.kind == Kind::Quad; }));
}

} // namespace stage::render
