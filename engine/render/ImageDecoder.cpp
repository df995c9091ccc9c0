#include "engine/render/ImageDecoder.hpp"

namespace stage::render {
namespace {

std::unique_ptr<ImageDecoder>& slot() {
    static std::unique_ptr<ImageDecoder> decoder;
    return decoder;
}

} // namespace

const ImageDecoder* ImageDecoder::current() {
    return slot().get();
}

void ImageDecoder::setCurrent(std::unique_ptr<ImageDecoder> decoder) {
    slot() = std::move(decoder);
}

} // namespace stage::render
