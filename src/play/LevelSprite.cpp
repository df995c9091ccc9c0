#include "play/LevelSprite.hpp"

#include "engine/io/FileUtils.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/TextureCache.hpp"
#include "platform/AssetHost.hpp"

#include <cstdio>

namespace spotdiff::play {

stage::RefPtr<LevelSprite> LevelSprite::create() {
    return stage::makeInit<LevelSprite>();
}

stage::RefPtr<LevelSprite> LevelSprite::create(int /*level*/, int picId, Location location) {
    stage::RefPtr<LevelSprite> sprite = create();
    if (sprite) {
        sprite->show(fileName(picId, location));
    }
    return sprite;
}

void LevelSprite::visit(stage::render::Renderer& renderer, const stage::Affine& parentToWorld,
                        float parentAlpha) {
    if (!m_clip || !isVisible()) {
        Sprite::visit(renderer, parentToWorld, parentAlpha);
        return;
    }
    renderer.pushClip(parentToWorld.applyRect(*m_clip));
    Sprite::visit(renderer, parentToWorld, parentAlpha);
    renderer.popClip();
}

void LevelSprite::setLevelPic(int /*level*/, int picId, Location location) {
    show(fileName(picId, location));
}

void LevelSprite::show(const std::string& name) {
    m_wanted = name;
    platform::AssetHost& host = platform::AssetHost::installed();
    if (host.isReady(name)) {
        setTexture(name);
        return;
    }
    // The old picture must not stay up as if it were the new one while the new one is on its way.
    setTexture(stage::RefPtr<stage::render::Texture>{});
    // The request holds the sprite, so a delivery after its layer let go of it still lands safely.
    host.request(name, *this, [self = stage::RefPtr<LevelSprite>(this), name] {
        if (self->m_wanted == name) {
            self->setTexture(name);
        }
    });
}

std::vector<stage::RefPtr<stage::render::Texture>> LevelSprite::decodeAhead(int picId) {
    const std::vector<std::string> names = {fileName(picId, Location::TOP),
                                            fileName(picId, Location::BOTTOM)};
    platform::AssetHost& host = platform::AssetHost::installed();
    for (const std::string& name : names) {
        if (!host.isReady(name)) {
            return {};
        }
    }
    auto& cache = stage::render::TextureCache::getInstance();
    stage::io::FileUtils& files = stage::io::FileUtils::getInstance();
    for (const std::string& name : names) {
        // A picture in the cache whose texels nobody has asked for yet (a screen set up with it, or
        // one the renderer dropped since) is skipped by a prefetch and would decode at its first
        // draw: it leaves the cache, so the prefetch makes it anew. A sprite that still holds it
        // takes the new one when it is shown (setLevelPic asks the cache again).
        const stage::RefPtr<stage::render::Texture> cached =
            cache.getTextureForKey(files.fullPathForFilename(name));
        if (cached && cached->isDecodePending()) {
            cache.removeTexture(cached.get());
        }
    }
    cache.prefetch(names);
    std::vector<stage::RefPtr<stage::render::Texture>> textures;
    for (const std::string& name : names) {
        if (stage::RefPtr<stage::render::Texture> texture = cache.addImage(name)) {
            textures.push_back(std::move(texture));
        }
    }
    return textures;
}

std::string LevelSprite::fileName(int picId, Location location) {
    // "1-" + at most 11 characters of a 32-bit int + "a.jpg" + NUL is 19 bytes, so the buffer always
    // holds the whole name; snprintf bounds the write regardless.
    char buffer[20];
    const char* pattern = location == Location::TOP ? "1-%d.jpg" : "1-%da.jpg";
    const int written = std::snprintf(buffer, sizeof buffer, pattern, picId);
    if (written < 0) {
        return {};
    }
    return buffer;
}

} // namespace spotdiff::play
