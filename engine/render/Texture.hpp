#pragma once

#include "engine/base/Math.hpp"
#include "engine/base/Ref.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace stage::render {

// A decoded image: RGBA8 texels, row-major, top row first, straight (not premultiplied) alpha.
// The pixels never change after creation, so a renderer may upload them once.
//
// Renderer cache slots: each renderer backend may keep its own copy of the texture (a GPU texture, a
// converted surface) on the texture itself, keyed by an owner pointer of its choosing (normally the
// renderer object). The slot's data is released with the texture, or earlier through
// clearRendererData; a backend whose device can die first must make its deleter safe for that.
class Texture : public Ref {
public:
    // `pixels` must hold width * height * 4 bytes; null otherwise or when a side is not positive.
    // `name` is what the texture was asked for by (a file name, a cache key), `path` where it was read
    // from (empty for textures made in memory).
    static RefPtr<Texture> create(int width, int height, std::vector<std::uint8_t> pixels,
                                  std::string name = {}, std::string path = {});

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Width and height in texels, as a Size.
    Size getContentSize() const {
        return {static_cast<float>(m_width), static_cast<float>(m_height)};
    }
    // width() * height() * 4 bytes.
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    // Bytes per row: width() * 4.
    int pitch() const { return m_width * 4; }
    // The texel at (x, y), y down from the top row; transparent black outside the texture.
    Color4B pixelAt(int x, int y) const;

    const std::string& name() const { return m_name; }
    const std::string& path() const { return m_path; }

    // The data `owner` stored on this texture, or null.
    std::shared_ptr<void> rendererData(const void* owner) const;
    // Stores (or, with null data, drops) `owner`'s data. Const: it is a cache, not image state.
    void setRendererData(const void* owner, std::shared_ptr<void> data) const;
    void clearRendererData(const void* owner) const { setRendererData(owner, nullptr); }

private:
    Texture() = default;

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
    std::string m_name;
    std::string m_path;
    // One entry per renderer; there are one or two renderers in a process, so a list is enough.
    mutable std::vector<std::pair<const void*, std::shared_ptr<void>>> m_rendererData;
};

} // namespace stage::render
