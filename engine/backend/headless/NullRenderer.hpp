#pragma once

#include "engine/render/Renderer.hpp"

#include <string>
#include <vector>

namespace stage::backend::headless {

// A renderer that draws nothing and records what it was given, for tests: every quad of the current
// frame with the clip stack in force when it was drawn. beginFrame clears the record.
class NullRenderer final : public render::Renderer {
public:
    struct DrawnQuad {
        render::Quad quad;
        // The texture's name at the time of drawing ("" for solid quads), so a record stays readable
        // after the texture is gone.
        std::string textureName;
        // Clip rectangles in force, outermost first.
        std::vector<Rect> clips;
    };

    void beginFrame(Size designSize) override;
    void drawQuad(const render::Quad& quad) override;
    void pushClip(const Rect& designRect) override;
    void popClip() override;
    void endFrame() override;

    const std::vector<DrawnQuad>& quads() const { return m_quads; }
    Size designSize() const { return m_designSize; }
    int framesBegun() const { return m_framesBegun; }
    int framesEnded() const { return m_framesEnded; }
    std::size_t clipDepth() const { return m_clips.size(); }
    // popClip calls without a matching pushClip, and clips still open at endFrame; both are faults.
    int unbalancedClips() const { return m_unbalancedClips; }
    // Drops the record of the current frame.
    void clear() { m_quads.clear(); }

private:
    std::vector<DrawnQuad> m_quads;
    std::vector<Rect> m_clips;
    Size m_designSize;
    int m_framesBegun = 0;
    int m_framesEnded = 0;
    int m_unbalancedClips = 0;
};

} // namespace stage::backend::headless
