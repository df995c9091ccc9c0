#include "engine/render/Texture.hpp"

#include <algorithm>

namespace stage::render {

RefPtr<Texture> Texture::create(int width, int height, std::vector<std::uint8_t> pixels, std::string name,
                                std::string path) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) {
        return nullptr;
    }
    RefPtr<Texture> t(new Texture());
    t->m_width = width;
    t->m_height = height;
    t->m_pixels = std::move(pixels);
    t->m_name = std::move(name);
    t->m_path = std::move(path);
    return t;
}

Color4B Texture::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return {0, 0, 0, 0};
    }
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + x) * 4u;
    return {m_pixels[i], m_pixels[i + 1], m_pixels[i + 2], m_pixels[i + 3]};
}

std::shared_ptr<void> Texture::rendererData(const void* owner) const {
    for (const auto& [key, data] : m_rendererData) {
        if (key == owner) {
            return data;
        }
    }
    return nullptr;
}

void Texture::setRendererData(const void* owner, std::shared_ptr<void> data) const {
    auto it = std::find_if(m_rendererData.begin(), m_rendererData.end(),
                           [owner](const auto& entry) { return entry.first == owner; });
    if (it != m_rendererData.end()) {
        if (data) {
            it->second = std::move(data);
        } else {
            m_rendererData.erase(it);
        }
    } else if (data) {
        m_rendererData.emplace_back(owner, std::move(data));
    }
}

} // namespace stage::render
