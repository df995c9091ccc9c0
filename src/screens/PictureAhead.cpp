#include "screens/PictureAhead.hpp"

#include "engine/actions/CallFunc.hpp"
#include "engine/actions/DelayTime.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Sprite.hpp"

namespace spotdiff::screens {

void PictureAhead::start() {
    if (!m_sprite || m_ahead) {
        return;
    }
    const stage::render::Texture* shown = m_sprite->getTexture();
    if (!shown || !shown->isDecodePending() || shown->path().empty()) {
        return;
    }
    auto& cache = stage::render::TextureCache::getInstance();
    // A prefetch skips what the cache holds, and the cache holds this very texture undecoded: it
    // leaves the cache, so the prefetch makes the picture anew, and the sprite keeps the old one until
    // take() (or for good after drop(), decoding it at its first draw as before).
    cache.removeTexture(shown);
    cache.prefetch({shown->name()});
    m_ahead = cache.addImage(shown->name());
}

void PictureAhead::startAfter(stage::scene::Node* runner, float seconds) {
    if (!runner) {
        return;
    }
    const unsigned generation = m_generation;
    runner->runAction(stage::actions::Sequence::create(
        {stage::actions::DelayTime::create(seconds), stage::actions::CallFunc::create([this, generation] {
             if (generation == m_generation) {
                 start();
             }
         })}));
}

void PictureAhead::take() {
    ++m_generation;
    if (m_sprite && m_ahead) {
        m_sprite->setTexture(std::move(m_ahead));
    }
    m_ahead = nullptr;
}

void PictureAhead::drop() {
    ++m_generation;
    if (!m_ahead) {
        return;
    }
    stage::render::TextureCache::getInstance().removeTexture(m_ahead.get());
    m_ahead = nullptr;
}

} // namespace spotdiff::screens
