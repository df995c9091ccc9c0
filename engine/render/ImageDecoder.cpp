/*
 * Holds the one installed decoder in a function-local static, built on first use, so it is ready
 * even for calls made during static initialisation.
 */
#include "engine/render/ImageDecoder.hpp"

namespace stage::render {
namespace {

std::shared_ptr<const ImageDecoder>& slot() {
    static std::shared_ptr<const ImageDecoder> decoder;
    return decoder;
}

} // namespace

// The raw pointer owns nothing: setCurrent may destroy the decoder unless a currentShared copy
// still holds it.
const ImageDecoder* ImageDecoder::current() {
    return slot().get();
}

std::shared_ptr<const ImageDecoder> ImageDecoder::currentShared() {
    return slot();
}

void ImageDecoder::setCurrent(std::unique_ptr<ImageDecoder> decoder) {
    slot() = std::move(decoder);
}

} // namespace stage::render
