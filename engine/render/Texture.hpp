#pragma once

#include "engine/base/Math.hpp"
#include "engine/base/Ref.hpp"
#include "engine/render/FramePiece.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace stage::render {

// A decoded image: RGBA8 texels, row-major, top row first, straight (not premultiplied) alpha.
// The pixels never change after creation, so a renderer may upload them once.
//
// Held once: a texture read from a file may drop its texels once a renderer has its own copy
// (releasePixels); whatever needs them after that gets them decoded again from the file (readPixels).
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
    // A texture of a file whose size is known and whose texels are still being decoded: `later`
    // gives them (waiting if need be; empty when the decode failed, which it reports itself) the first
    // time anything needs them, so nothing waits for pixels just to lay a sprite out. Null for a size
    // that is not positive or an empty path.
    static RefPtr<Texture> createDeferred(int width, int height,
                                          std::function<std::vector<std::uint8_t>()> later, std::string name,
                                          std::string path);

    // A texture `width` x `height` put together from `pieces` of `sheet`, transparent where no piece
    // lies: a sprite frame kept in pieces (see SpriteFrame). It holds no texels of its own: a renderer
    // makes its copy from its copy of the sheet (fromPieces), and readPixels and takePixels put the
    // sheet's texels together. Never opaque. Null when `sheet` is null, a side is not positive, there
    // are no pieces, or one is empty or lies outside the sheet or this texture.
    static RefPtr<Texture> createFromPieces(int width, int height, RefPtr<Texture> sheet,
                                            std::vector<FramePiece> pieces, std::string name = {});
    // The sheet a texture made from pieces is drawn from; null for any other texture.
    const Texture* fromPieces() const { return m_sheet.get(); }
    // That texture's pieces; empty for any other.
    const std::vector<FramePiece>& pieces() const { return m_pieces; }

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Width and height in texels, as a Size.
    Size getContentSize() const { return {static_cast<float>(m_width), static_cast<float>(m_height)}; }
    // The kept texels, width() * height() * 4 bytes; empty once released.
    const std::vector<std::uint8_t>& pixels() const {
        settle();
        return m_pixels;
    }
    // The texels: the kept ones, or, once released, decoded again from the file (name(), found as
    // the cache found it) into `scratch` (which
    // the span then views). Empty, with one log line, when the file is gone or no longer decodes to
    // this texture's size.
    std::span<const std::uint8_t> readPixels(std::vector<std::uint8_t>& scratch) const;
    // The texels, handed over: a file's are moved out of the texture (as releasePixels drops them) or
    // decoded again; a memory texture's are copied, as it keeps its own. Empty as readPixels is.
    std::vector<std::uint8_t> takePixels() const;
    // Drops the kept texels of a texture read from a file; a texture made in memory (empty path)
    // keeps them, as nothing could make them again. Const: the image itself does not change.
    void releasePixels() const;
    // For a texture read from a file whose texels were released: makes it deferred again, so that
    // the next thing that needs its texels decodes the file then (on whichever thread asks, as for a
    // texture not decoded yet; see isDecodePending). Nothing for any other texture.
    void decodeAgainLater() const;
    bool hasPixels() const {
        settle();
        return !m_pixels.empty();
    }
    // True while a deferred texture's texels have not been taken yet (nothing has needed them). The
    // first call that needs them then takes them; calls on different textures may run on different
    // threads at once.
    bool isDecodePending() const { return static_cast<bool>(m_later); }
    // True when every texel's alpha is 255, so drawing it at full opacity can copy instead of blend.
    bool isOpaque() const {
        settle();
        return m_opaque;
    }
    // Bytes per row: width() * 4.
    int pitch() const { return m_width * 4; }
    // The texel at (x, y), y down from the top row; transparent black outside the texture. Decodes
    // the file again when the texels were released, so it is for tests and tools, not per frame.
    Color4B pixelAt(int x, int y) const;

    const std::string& name() const { return m_name; }
    const std::string& path() const { return m_path; }
    // Unique among the textures of the process (never 0), so a texture made where a freed one was
    // can be told apart from it.
    std::uint64_t serial() const { return m_serial; }

    // The data `owner` stored on this texture, or null.
    std::shared_ptr<void> rendererData(const void* owner) const;
    // Stores (or, with null data, drops) `owner`'s data. Const: it is a cache, not image state.
    void setRendererData(const void* owner, std::shared_ptr<void> data) const;
    void clearRendererData(const void* owner) const { setRendererData(owner, nullptr); }

private:
    Texture() = default;
    // Takes the texels of a deferred texture once they are needed; nothing otherwise.
    void settle() const {
        if (m_later) {
            settleNow();
        }
    }
    void settleNow() const;

    static std::uint64_t nextSerial();

    std::uint64_t m_serial = nextSerial();
    int m_width = 0;
    int m_height = 0;
    mutable bool m_opaque = false;
    mutable std::vector<std::uint8_t> m_pixels;
    mutable std::function<std::vector<std::uint8_t>()> m_later;
    RefPtr<Texture> m_sheet;
    std::vector<FramePiece> m_pieces;
    std::string m_name;
    std::string m_path;
    // One entry per renderer; there are one or two renderers in a process, so a list is enough.
    mutable std::vector<std::pair<const void*, std::shared_ptr<void>>> m_rendererData;
};

} // namespace stage::render
