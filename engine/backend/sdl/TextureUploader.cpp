#include "engine/backend/sdl/TextureUploader.hpp"

#include "engine/base/Log.hpp"
#include "engine/render/Texture.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace stage::backend::sdl {
namespace {

// Copies `texels` RGBA texels from `from` to `to` (which may be the same) with red and blue (bytes
// 0 and 2) traded, a word at a time where the word order allows it (a loop the compiler vectorises).
void swapRedBlue(const std::uint8_t* from, std::uint8_t* to, std::size_t texels) {
    for (std::size_t i = 0; i < texels; ++i) {
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
        std::uint32_t v = 0;
        std::memcpy(&v, from + i * 4, 4);
        v = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
        std::memcpy(to + i * 4, &v, 4);
#else
        const std::uint8_t r = from[i * 4];
        to[i * 4] = from[i * 4 + 2];
        to[i * 4 + 1] = from[i * 4 + 1];
        to[i * 4 + 2] = r;
        to[i * 4 + 3] = from[i * 4 + 3];
#endif
    }
}

} // namespace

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

SDL_Texture* TextureUploader::upload(std::vector<std::uint8_t>& pixels, int width, int height,
                                     Uint32 format) {
    const bool swap = format == SDL_PIXELFORMAT_BGRA32;
    const std::size_t bytes = static_cast<std::size_t>(width) * 4u;
    if (m_lockable) {
        // A lockable texture hands out its texels where they are (the software renderer's, a surface
        // in memory): they are written into it in one pass, swapped on the way where they must be,
        // instead of being swapped in place and then copied.
        SDL_Texture* sdlTexture =
            SDL_CreateTexture(m_device->renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
        void* target = nullptr;
        int pitch = 0;
        if (!sdlTexture || SDL_LockTexture(sdlTexture, nullptr, &target, &pitch) != 0) {
            if (sdlTexture) {
                SDL_DestroyTexture(sdlTexture);
            }
            return nullptr;
        }
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* from = pixels.data() + static_cast<std::size_t>(y) * bytes;
            auto* to = static_cast<std::uint8_t*>(target) +
                       static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch);
            if (swap) {
                swapRedBlue(from, to, static_cast<std::size_t>(width));
            } else {
                std::memcpy(to, from, bytes);
            }
        }
        SDL_UnlockTexture(sdlTexture);
        return sdlTexture;
    }
    if (swap) {
        // In place, in the buffer that is dropped after the upload.
        swapRedBlue(pixels.data(), pixels.data(), pixels.size() / 4u);
    }
    SDL_Texture* sdlTexture =
        SDL_CreateTexture(m_device->renderer, format, SDL_TEXTUREACCESS_STATIC, width, height);
    if (sdlTexture && SDL_UpdateTexture(sdlTexture, nullptr, pixels.data(), static_cast<int>(bytes)) != 0) {
        SDL_DestroyTexture(sdlTexture);
        sdlTexture = nullptr;
    }
    return sdlTexture;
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
    if (texture.fromPieces()) {
        return piecesTextureFor(texture);
    }
    // The renderer is about to hold its own copy: a file's texels leave the texture now (they can be
    // decoded again if ever needed), so the picture is held once.
    std::vector<std::uint8_t> pixels = texture.takePixels();
    // An opaque texture goes up as B, G, R, A bytes (ARGB8888 on this byte order), the layout of the
    // software renderer's surface and of most windows, so copying it is a straight row copy instead
    // of a per-pixel swizzle. Its alpha stays (all 255): a faded draw blends exactly as the RGBA
    // upload does.
    const bool outputFormat = m_opaqueInOutputFormat && texture.isOpaque() && !pixels.empty();
    const Uint32 format = outputFormat ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32;
    SDL_Texture* sdlTexture =
        pixels.empty() ? nullptr : upload(pixels, texture.width(), texture.height(), format);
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

// Each piece copied texel for texel into a transparent texture of the whole picture, so the result is
// the picture the pieces were cut from, drawn (scaled, blended) exactly as that picture would be.
bool TextureUploader::copyPiecesByLock(const render::Texture& texture, SDL_Texture* sheet,
                                       SDL_Texture* whole) {
    void* from = nullptr;
    void* to = nullptr;
    int fromPitch = 0, toPitch = 0;
    if (SDL_LockTexture(sheet, nullptr, &from, &fromPitch) != 0) {
        return false;
    }
    const bool ok = SDL_LockTexture(whole, nullptr, &to, &toPitch) == 0;
    if (ok) {
        for (int y = 0; y < texture.height(); ++y) {
            std::memset(static_cast<std::uint8_t*>(to) + static_cast<std::ptrdiff_t>(y) * toPitch, 0,
                        static_cast<std::size_t>(texture.width()) * 4u);
        }
        for (const render::FramePiece& p : texture.pieces()) {
            const auto rowBytes = static_cast<std::size_t>(p.rect.size.width) * 4u;
            for (int y = 0; y < static_cast<int>(p.rect.size.height); ++y) {
                const auto* src =
                    static_cast<const std::uint8_t*>(from) +
                    static_cast<std::ptrdiff_t>(static_cast<int>(p.rect.minY()) + y) * fromPitch +
                    static_cast<std::ptrdiff_t>(p.rect.minX()) * 4;
                auto* dst = static_cast<std::uint8_t*>(to) +
                            static_cast<std::ptrdiff_t>(static_cast<int>(p.offset.y) + y) * toPitch +
                            static_cast<std::ptrdiff_t>(p.offset.x) * 4;
                std::memcpy(dst, src, rowBytes);
            }
        }
        SDL_UnlockTexture(whole);
    }
    SDL_UnlockTexture(sheet);
    return ok;
}

bool TextureUploader::copyPiecesByRenderer(const render::Texture& texture, SDL_Texture* sheet,
                                           SDL_Texture* whole) {
    SDL_Renderer* renderer = m_device->renderer;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, whole) != 0) {
        return false;
    }
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_BlendMode drawBlend = SDL_BLENDMODE_NONE;
    SDL_BlendMode sheetBlend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    SDL_GetRenderDrawBlendMode(renderer, &drawBlend);
    SDL_GetTextureBlendMode(sheet, &sheetBlend);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    bool ok = SDL_RenderClear(renderer) == 0;
    SDL_SetTextureBlendMode(sheet, SDL_BLENDMODE_NONE);
    for (const render::FramePiece& p : texture.pieces()) {
        const SDL_Rect from{static_cast<int>(p.rect.minX()), static_cast<int>(p.rect.minY()),
                            static_cast<int>(p.rect.size.width), static_cast<int>(p.rect.size.height)};
        const SDL_Rect to{static_cast<int>(p.offset.x), static_cast<int>(p.offset.y), from.w, from.h};
        ok = ok && SDL_RenderCopy(renderer, sheet, &from, &to) == 0;
    }
    SDL_SetTextureBlendMode(sheet, sheetBlend);
    SDL_SetRenderDrawBlendMode(renderer, drawBlend);
    SDL_SetRenderDrawColor(renderer, r, g, b, a);
    SDL_SetRenderTarget(renderer, previous);
    return ok;
}

SDL_Texture* TextureUploader::piecesTextureFor(const render::Texture& texture) {
    // Put together from the renderer's copy of the sheet: through locks where textures are lockable
    // (the software renderer's), else by drawing into a render target.
    SDL_Texture* sheet = textureFor(*texture.fromPieces());
    Uint32 format = SDL_PIXELFORMAT_RGBA32;
    if (sheet) {
        SDL_QueryTexture(sheet, &format, nullptr, nullptr, nullptr);
    }
    SDL_Texture* whole =
        sheet ? SDL_CreateTexture(m_device->renderer, format,
                                  m_lockable ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_TARGET,
                                  texture.width(), texture.height())
              : nullptr;
    const bool ok = whole && (m_lockable ? copyPiecesByLock(texture, sheet, whole)
                                         : copyPiecesByRenderer(texture, sheet, whole));
    if (!ok) {
        stage::log("cannot put texture '%s' (%dx%d) together from its pieces: %s", texture.name().c_str(),
                   texture.width(), texture.height(), sheet ? SDL_GetError() : "its sheet did not upload");
        if (whole) {
            SDL_DestroyTexture(whole);
        }
        texture.setRendererData(m_device.get(),
                                std::make_shared<Upload>(m_device, nullptr, &texture, m_frame));
        return nullptr;
    }
    SDL_SetTextureBlendMode(whole, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(whole, SDL_ScaleModeLinear);
    texture.setRendererData(m_device.get(), std::make_shared<Upload>(m_device, whole, &texture, m_frame));
    ++m_uploads;
    return whole;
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
    drop(idle);
    m_evictions += idle.size();
}

void TextureUploader::drop(const std::vector<const render::Texture*>& textures) {
    for (const render::Texture* texture : textures) {
        texture->clearRendererData(m_device.get());
        // Drawn again, it is decoded like a picture shown for the first time: beside the frame's
        // other decodes and copies, not alone on the main thread at its upload.
        texture->decodeAgainLater();
    }
}

void TextureUploader::targetsReset() {
    // Only a render target loses its texels, but a texture put together from pieces is cheap to put
    // together again, whichever way it was made.
    std::vector<const render::Texture*> lost;
    for (const Upload* upload : m_device->uploads) {
        if (upload->owner->fromPieces()) {
            lost.push_back(upload->owner);
        }
    }
    drop(lost);
}

void TextureUploader::deviceReset() {
    std::vector<const render::Texture*> lost;
    for (const Upload* upload : m_device->uploads) {
        lost.push_back(upload->owner);
    }
    drop(lost);
}

} // namespace stage::backend::sdl
