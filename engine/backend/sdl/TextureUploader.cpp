#include "engine/backend/sdl/TextureUploader.hpp"

#include "engine/base/Log.hpp"
#include "engine/render/Texture.hpp"

#include <utility>
#include <vector>

namespace stage::backend::sdl {

struct TextureUploader::Device {
    SDL_Renderer* renderer = nullptr;
};

// Stored on the engine texture. It holds the device weakly: a texture may outlive the renderer,
// and SDL has already freed the copy by then.
struct TextureUploader::Upload {
    std::weak_ptr<Device> device;
    SDL_Texture* texture = nullptr;

    Upload(std::weak_ptr<Device> d, SDL_Texture* t) : device(std::move(d)), texture(t) {}
    Upload(const Upload&) = delete;
    Upload& operator=(const Upload&) = delete;
    ~Upload() {
        if (texture && !device.expired()) {
            SDL_DestroyTexture(texture);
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
        for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
            std::swap(pixels[i], pixels[i + 2]);
        }
    }
    SDL_Texture* sdlTexture = pixels.empty()
                                  ? nullptr
                                  : SDL_CreateTexture(m_device->renderer, format, SDL_TEXTUREACCESS_STATIC,
                                                      texture.width(), texture.height());
    if (sdlTexture && SDL_UpdateTexture(sdlTexture, nullptr, pixels.data(), texture.pitch()) != 0) {
        SDL_DestroyTexture(sdlTexture);
        sdlTexture = nullptr;
    }
    if (!sdlTexture) {
        stage::log("cannot upload texture '%s' (%dx%d): %s", texture.name().c_str(), texture.width(),
                   texture.height(), SDL_GetError());
        // An empty entry, so a texture that does not fit is not retried every frame.
        texture.setRendererData(m_device.get(), std::make_shared<Upload>(m_device, nullptr));
        return nullptr;
    }
    SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
    // Set per texture rather than through SDL's global hint, so the window and the software
    // screenshots filter alike whatever else set the hint.
    SDL_SetTextureScaleMode(sdlTexture, SDL_ScaleModeLinear);
    texture.setRendererData(m_device.get(), std::make_shared<Upload>(m_device, sdlTexture));
    ++m_uploads;
    return sdlTexture;
}

} // namespace stage::backend::sdl
