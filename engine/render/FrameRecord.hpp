#pragma once

#include "engine/render/Renderer.hpp"

#include <cstdint>
#include <vector>

namespace stage::render {

// A renderer that keeps what one frame asked for (its design size, quads and clips, in order) so
// that it can be compared with another frame and replayed into a real renderer. Two records that
// compare equal draw the same pixels: textures are told apart by their serial, not their address,
// so a texture freed and another made at the same place does not look unchanged.
class FrameRecord final : public Renderer {
public:
    void beginFrame(Size designSize) override;
    void drawQuad(const Quad& quad) override;
    void pushClip(const Rect& designRect) override;
    void popClip() override;
    void endFrame() override {}

    // Sends the recorded frame to `renderer`: beginFrame, every call in order, endFrame.
    void replay(Renderer& renderer) const;
    bool operator==(const FrameRecord& other) const;
    std::size_t quadCount() const;

private:
    enum class Kind : std::uint8_t { Quad, PushClip, PopClip };
    struct Call {
        Kind kind = Kind::Quad;
        Quad quad;
        // The texture's serial (0 for solid quads and clips).
        std::uint64_t serial = 0;
        // The clip of a PushClip.
        Rect clip;
        bool operator==(const Call& other) const;
    };

    Size m_designSize;
    std::vector<Call> m_calls;
};

} // namespace stage::render
