#pragma once

#include "engine/base/Ref.hpp"
#include "engine/render/ImageDecoder.hpp"
#include "engine/render/Texture.hpp"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace stage {
class Engine;
}

namespace stage::render {

// Every texture loaded from a file, keyed by its resolved path, so one file is decoded once however
// many sprites show it. Files are found through io::FileUtils and decoded by the installed
// ImageDecoder. The cache holds one reference to each texture; removeUnusedTextures drops the ones
// nothing else holds.
class TextureCache {
public:
    // The live stage::Engine's texture cache.
    static TextureCache& getInstance();

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of image file `name`, loading it on first use, or taking it from a prefetch. A PNG
    // or JPEG becomes a texture of the size its header gives at once, its texels decoded (or, for a
    // prefetch still running, waited for) only when first needed (see Texture::createDeferred), so a
    // bad body is reported then; a file whose header cannot be read or is over the size limits is
    // decoded, or waited for, here. Null, with one log line naming the file, when the file cannot be
    // found or decoded or no decoder is installed.
    RefPtr<Texture> addImage(std::string_view name);
    // Starts reading and decoding `names` on a few worker threads, so that the addImage calls that
    // follow (from this thread, as always) find them done or nearly. Names already cached or started
    // are skipped, and so are names not found (addImage reports those). The calling thread does no
    // decoding here; only the file look-up happens on it. A picture needed before any worker has
    // started on it is decoded by the thread that needs it instead of waited for.
    void prefetch(const std::vector<std::string>& names);
    // The cached texture of `name` without loading it; null when not cached.
    RefPtr<Texture> getTextureForKey(std::string_view name) const;
    // Puts a texture made in memory into the cache under `key` (used as given, not resolved).
    void addTexture(const std::string& key, RefPtr<Texture> texture);

    // Drops every texture whose only holder is the cache; returns how many went. A texture still
    // shown by a sprite or held by a sprite frame stays. Finished prefetches nobody asked for go too.
    std::size_t removeUnusedTextures();
    void removeTexture(const Texture* texture);
    void removeAllTextures();
    std::size_t getTextureCount() const { return m_textures.size(); }

    // Waits for the prefetch workers (removeAllTextures does too).
    ~TextureCache();

private:
    friend class stage::Engine;
    struct Decoded {
        std::optional<DecodedImage> image;
        std::string error;
    };
    class Prefetch;

    TextureCache() = default;
    RefPtr<Texture> makeTexture(std::string_view name, const std::string& path, Decoded decoded);
    void joinWorkers();

    std::map<std::string, RefPtr<Texture>, std::less<>> m_textures;
    // Prefetches by resolved path, until addImage takes them.
    std::map<std::string, std::shared_ptr<Prefetch>, std::less<>> m_pending;
    std::vector<std::thread> m_workers;
};

} // namespace stage::render
