#pragma once

#include "engine/render/ImageDecoder.hpp"

#include <memory>

namespace stage::backend::codec {

// Decodes JPEG with libjpeg-turbo's TurboJPEG API and PNG with libpng (see readPng), each straight
// into the RGBA buffer it hands over: no intermediate surface, no conversion pass, no copy. The
// pixels equal those of SDL_image's decoders, which use the same libraries with the same defaults.
// A header claiming more than render::ImageHeader allows is refused before any pixel memory is taken.
// Any other format goes to `fallback` (if any), and so does a JPEG or PNG these decoders refuse (a
// 16-bit PNG, say); the reason given is this decoder's when both fail. Safe to call from several
// threads at once.
class DirectImageDecoder final : public render::ImageDecoder {
public:
    explicit DirectImageDecoder(std::unique_ptr<render::ImageDecoder> fallback = nullptr);
    std::optional<render::DecodedImage> decode(std::span<const std::uint8_t> bytes,
                                               std::string& error) const override;
    // Passes on to the fallback (TurboJPEG's per-thread handle goes with the thread by itself).
    void endThread() const override;

    // Installs a DirectImageDecoder in front of `fallback` as the engine's decoder.
    static void install(std::unique_ptr<render::ImageDecoder> fallback);

private:
    std::unique_ptr<render::ImageDecoder> m_fallback;
};

} // namespace stage::backend::codec
