#include "engine/backend/sdl/TextureUploader.hpp"

#include "engine/base/Log.hpp"
#include "engine/render/Texture.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace stage::backend::sdl {

struct TextureUploader::Device {
    SDL_Renderer* renderer = nullptr;
    // Every live upload of this device, so that ones no longer drawn can be dropped.
    std::vector<Upload*> uploads;
};

// Stored on the engine texture. It holds the device weakly: a texture may outlive the renderer,
// and SDL has already freed the copy by then.
struct TextureUploader::Upload {
    std::weak_ptr<Device> device;
    SDL_Texture* texture = nullptr;
    // The engine texture this is stored on (which owns it) and the frame it was last drawn in.
    const render::Texture* owner = nullptr;
    std::size_t lastFrame = 0;

    Upload(const std::shared_ptr<Device>& d, SDL_Texture* t, const render::Texture* o, std::size_t frame)
        : device(d), texture(t), owner(o), lastFrame(frame) {
        d->uploads.push_back(this);
    }
    Upload(const Upload&) = delete;
    Upload& operator=(const Upload&) = delete;
    ~Upload() {
        if (auto d = device.lock()) {
            std::erase(d->uploads, this);
            if (texture) {
                SDL_DestroyTexture(texture);
            }
        }
    }
};

TextureUploader::TextureUploader(SDL_Renderer* renderer) : m_device(std::make_shared<Device>()) {
    m_device->renderer = renderer;
}

TextureUploader::~TextureUploader() = default;

SDL_Texture* TextureUploader::textureFor(const render::Texture& texture) {
    if (auto data = texture.rendererData(m_device.get())) {
        auto* upload = static_cast<Upload*>(data.get());
        // The key is an address: a dead uploader's entry may sit under it. Only ours counts.
        if (upload->device.lock() == m_device) {
            upload->lastFrame = m_frame;
            return upload->texture;
        }
    }
    // The renderer is about to hold its own copy: a file's texels leave the texture now (they can be
    // decoded again if ever needed), so the picture is held once.
    std::vector<std::uint8_t> pixels = texture.takePixels();
    // An opaque texture goes up as B, G, R, A bytes (ARGB8888 on this byte order), the layout of the
    // software renderer's surface and of most windows, so copying it is a straight row copy instead
    // of a per-pixel swizzle. Its alpha stays (all 255): a faded draw blends exactly as the RGBA
    // upload does. The swap is done in place, in the buffer that is dropped after the upload.
    const bool outputFormat = m_opaqueInOutputFormat && texture.isOpaque() && !pixels.empty();
    const Uint32 format = outputFormat ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32;
    if (outputFormat) {
        // Red and blue (bytes 0 and 2) trade places, a word at a time where the word order allows it
        // (a loop the compiler vectorises).
        const std::size_t texels = pixels.size() / 4;
        for (std::size_t i = 0; i < texels; ++i) {
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
            std::uint32_t v = 0;
            std::memcpy(&v, pixels.data() + i * 4, 4);
            v = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
            std::memcpy(pixels.data() + i * 4, &v, 4);
#else
            std::swap(pixels[i * 4], pixels[i * 4 + 2]);
#endif
        }
    }
    SDL_Texture* sdlTexture = pixels.empty() ? nullptr
                                             : SDL_CreateTexture(m_device->renderer, format,
                                                                 m_lockable ? SDL_TEXTUREACCESS_STREAMING
                                                                            : SDL_TEXTUREACCESS_STATIC,
                                                                 texture.width(), texture.height());
    if (sdlTexture && SDL_UpdateTexture(sdlTexture, nullptr, pixels.data(), texture.pitch()) != 0) {
        SDL_DestroyTexture(sdlTexture);
        sdlTexture = nullptr;
    }
    if (!sdlTexture) {
        stage::log("cannot upload texture '%s' (%dx%d): %s", texture.name().c_str(), texture.width(),
                   texture.height(), SDL_GetError());
        // An empty entry, so a texture that does not fit is not retried every frame.
        texture.setRendererData(m_device.get(),
                                std::make_shared<Upload>(m_device, nullptr, &texture, m_frame));
        return nullptr;
    }
    SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
    // Set per texture rather than through SDL's global hint, so the window and the software
    // screenshots filter alike whatever else set the hint.
    SDL_SetTextureScaleMode(sdlTexture, SDL_ScaleModeLinear);
    texture.setRendererData(m_device.get(),
                            std::make_shared<Upload>(m_device, sdlTexture, &texture, m_frame));
    ++m_uploads;
    return sdlTexture;
}

void TextureUploader::endFrame() {
    // Frames finished without drawing a copy: m_frame - 1 - lastFrame once this one is counted.
    ++m_frame;
    if (m_keepFrames == 0) {
        return;
    }
    std::vector<const render::Texture*> idle;
    for (const Upload* upload : m_device->uploads) {
        // Failed uploads stay, so a texture that does not fit is still not retried every frame.
        if (upload->texture && m_frame - 1 - upload->lastFrame > m_keepFrames) {
            idle.push_back(upload->owner);
        }
    }
    for (const render::Texture* texture : idle) {
        texture->clearRendererData(m_device.get());
    }
    m_evictions += idle.size();
}

} // namespace stage::backend::sdl
