#pragma once

#include "engine/render/ImageDecoder.hpp"

namespace stage::backend::sdl {

// Decodes PNG and JPEG with SDL2_image into RGBA8. Needs no SDL video subsystem, so headless runs and
// tests use it too. A file whose header claims a size over render::ImageHeader's limits is refused
// before anything is allocated.
class SdlImageDecoder final : public render::ImageDecoder {
public:
    SdlImageDecoder();
    std::optional<render::DecodedImage> decode(std::span<const std::uint8_t> bytes,
                                               std::string& error) const override;
    // SDL keeps its error message per thread, and frees it only for threads it started itself.
    void endThread() const override;

    // Installs a SdlImageDecoder as the engine's decoder (render::ImageDecoder::current()).
    static void install();
};

} // namespace stage::backend::sdl
