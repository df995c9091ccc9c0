#include "engine/render/TextureCache.hpp"

#include "engine/base/Log.hpp"
#include "engine/io/FileUtils.hpp"
#include "engine/render/ImageDecoder.hpp"

#include <exception>

namespace stage::render {

TextureCache& TextureCache::getInstance() {
    static TextureCache instance;
    return instance;
}

RefPtr<Texture> TextureCache::addImage(std::string_view name) {
    if (name.empty()) {
        log("TextureCache: empty image name");
        return nullptr;
    }
    io::FileUtils& files = io::FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(name);
    if (path.empty()) {
        log("TextureCache: image not found: %.*s", static_cast<int>(name.size()), name.data());
        return nullptr;
    }
    if (auto it = m_textures.find(path); it != m_textures.end()) {
        return it->second;
    }
    const ImageDecoder* decoder = ImageDecoder::current();
    if (!decoder) {
        log("TextureCache: no image decoder installed, cannot load %.*s", static_cast<int>(name.size()),
            name.data());
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes = files.getDataFromFile(name);
    std::string error;
    std::optional<DecodedImage> image;
    try {
        image = decoder->decode(bytes, error);
    } catch (const std::exception& e) {
        // Out of memory or a codec's own failure: this picture is missing, the game goes on.
        error = e.what();
    }
    if (!image) {
        log("TextureCache: cannot decode %s: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    RefPtr<Texture> texture =
        Texture::create(image->width, image->height, std::move(image->pixels), std::string(name), path);
    if (!texture) {
        log("TextureCache: decoder gave no pixels for %s", path.c_str());
        return nullptr;
    }
    m_textures.emplace(path, texture);
    return texture;
}

RefPtr<Texture> TextureCache::getTextureForKey(std::string_view name) const {
    if (auto it = m_textures.find(name); it != m_textures.end()) {
        return it->second;
    }
    const std::string path = io::FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty()) {
        return nullptr;
    }
    auto it = m_textures.find(path);
    return it != m_textures.end() ? it->second : nullptr;
}

void TextureCache::addTexture(const std::string& key, RefPtr<Texture> texture) {
    if (texture) {
        m_textures[key] = std::move(texture);
    }
}

std::size_t TextureCache::removeUnusedTextures() {
    return std::erase_if(m_textures,
                         [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
}

void TextureCache::removeTexture(const Texture* texture) {
    std::erase_if(m_textures, [texture](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::removeAllTextures() {
    m_textures.clear();
}

} // namespace stage::render
