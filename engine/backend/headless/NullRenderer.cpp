/*
 * Keeps a per-frame list of quads and open clips beside counters that run on across frames, so a
 * test can examine one frame or a whole run.
 */
#include "engine/backend/headless/NullRenderer.hpp"

#include "engine/render/Texture.hpp"

namespace stage::backend::headless {

void NullRenderer::beginFrame(Size designSize) {
    m_designSize = designSize;
    m_quads.clear();
    m_clips.clear();
    ++m_framesBegun;
}

void NullRenderer::drawQuad(const render::Quad& quad) {
    m_quads.push_back({quad, quad.texture ? quad.texture->name() : std::string(), m_clips});
}

void NullRenderer::pushClip(const Rect& designRect) {
    m_clips.push_back(designRect);
}

void NullRenderer::popClip() {
    if (m_clips.empty()) {
        ++m_unbalancedClips;
        return;
    }
    m_clips.pop_back();
}

void NullRenderer::endFrame() {
    // Two clips left open add 2 here, and the next frame starts balanced.
    m_unbalancedClips += static_cast<int>(m_clips.size());
    m_clips.clear();
    ++m_framesEnded;
}

} // namespace stage::backend::headless
