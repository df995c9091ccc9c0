#pragma once

#include <SDL.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace stage::render {
class Texture;
}

namespace stage::backend::sdl {

// Gives each engine texture one SDL_Texture on one SDL_Renderer, uploaded on first use and kept in
// the texture's renderer slot until the texture is released. A texture made from pieces of a sheet
// is put together on the renderer (a render target) from the sheet's copy. Once uploaded, a texture read from
// a file drops its own texels (Texture::releasePixels), so the picture is held once.
//
// A copy not drawn for a while (kDefaultKeepFrames frames) is dropped at the end of a frame and made
// again, from the file, when the texture is next drawn (the texture is made deferred again, so that
// decode can run beside the frame's others): a screen that is built but not shown (the
// home menu during play, say) then holds no pixels at all.
//
// The uploader must not outlive its SDL_Renderer. Once it is gone, the copies it left on textures
// that are still alive are never touched again: SDL frees them with the renderer.
class TextureUploader {
public:
    explicit TextureUploader(SDL_Renderer* renderer);
    TextureUploader(const TextureUploader&) = delete;
    TextureUploader& operator=(const TextureUploader&) = delete;
    ~TextureUploader();

    // The SDL copy of `texture`, uploading it if needed; null (logged once per texture) on failure.
    SDL_Texture* textureFor(const render::Texture& texture);
    // On (the default), opaque textures are uploaded as ARGB8888, the usual output layout; off
    // uploads every texture as RGBA.
    void setOpaqueInOutputFormat(bool on) { m_opaqueInOutputFormat = on; }
    // On, textures are made lockable (SDL_TEXTUREACCESS_STREAMING), so their texels can be read
    // where they are; for the software renderer, where that costs nothing. Off (the default) makes
    // static ones. Set before the first upload.
    void setLockable(bool on) { m_lockable = on; }
    // Frames a copy stays without being drawn; 0 keeps every copy for its texture's life.
    static constexpr std::size_t kDefaultKeepFrames = 90;
    void setKeepFrames(std::size_t frames) { m_keepFrames = frames; }
    // Ends a frame: copies idle for longer than the keep window are dropped.
    void endFrame();
    // The renderer's render targets lost their texels (SDL_RENDER_TARGETS_RESET: a GPU device was
    // reset or a GL context lost): every texture put together from pieces is put together again at
    // its next draw. Other copies keep.
    void targetsReset();
    // The renderer lost every texture (SDL_RENDER_DEVICE_RESET): every copy is dropped and made again
    // at its texture's next draw, from the texels a texture made in memory keeps or, for one read
    // from a file, from the file decoded again.
    void deviceReset();
    // Copies dropped for being idle so far.
    std::size_t getEvictionCount() const { return m_evictions; }
    // Textures uploaded so far.
    std::size_t getUploadCount() const { return m_uploads; }

private:
    struct Device;
    struct Upload;

    // A new SDL texture of `format` holding `pixels` (RGBA, rows of width * 4 bytes; swapped to
    // BGRA first for that format, possibly in place); null on failure.
    SDL_Texture* upload(std::vector<std::uint8_t>& pixels, int width, int height, Uint32 format);
    // The copy of a texture made from pieces of a sheet (render::Texture::createFromPieces).
    SDL_Texture* piecesTextureFor(const render::Texture& texture);
    // Fill `whole` with `texture`'s pieces of `sheet`; false when SDL fails.
    bool copyPiecesByLock(const render::Texture& texture, SDL_Texture* sheet, SDL_Texture* whole);
    bool copyPiecesByRenderer(const render::Texture& texture, SDL_Texture* sheet, SDL_Texture* whole);
    // Drops the copies of `textures`; those read from a file decode again when next drawn.
    void drop(const std::vector<const render::Texture*>& textures);

    std::shared_ptr<Device> m_device;
    std::size_t m_uploads = 0;
    std::size_t m_frame = 0;
    std::size_t m_keepFrames = kDefaultKeepFrames;
    std::size_t m_evictions = 0;
    bool m_opaqueInOutputFormat = true;
    bool m_lockable = false;
};

} // namespace stage::backend::sdl
