#pragma once

#include "engine/base/Ref.hpp"
#include "engine/render/Texture.hpp"

#include <map>
#include <string>
#include <string_view>

namespace stage::render {

// Every texture loaded from a file, keyed by its resolved path, so one file is decoded once however
// many sprites show it. Files are found through io::FileUtils and decoded by the installed
// ImageDecoder. The cache holds one reference to each texture; removeUnusedTextures drops the ones
// nothing else holds.
class TextureCache {
public:
    static TextureCache& getInstance();

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of image file `name`, loading it on first use. Null, with one log line naming the
    // file, when the file cannot be found or decoded or no decoder is installed.
    RefPtr<Texture> addImage(std::string_view name);
    // The cached texture of `name` without loading it; null when not cached.
    RefPtr<Texture> getTextureForKey(std::string_view name) const;
    // Puts a texture made in memory into the cache under `key` (used as given, not resolved).
    void addTexture(const std::string& key, RefPtr<Texture> texture);

    // Drops every texture whose only holder is the cache; returns how many went. A texture still
    // shown by a sprite or held by a sprite frame stays.
    std::size_t removeUnusedTextures();
    void removeTexture(const Texture* texture);
    void removeAllTextures();
    std::size_t getTextureCount() const { return m_textures.size(); }

private:
    TextureCache() = default;

    std::map<std::string, RefPtr<Texture>, std::less<>> m_textures;
};

} // namespace stage::render
