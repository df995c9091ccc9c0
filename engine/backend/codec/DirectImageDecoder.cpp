#include "engine/backend/codec/DirectImageDecoder.hpp"

#include "engine/backend/codec/PngReader.hpp"
#include "engine/render/ImageHeader.hpp"

#include <turbojpeg.h>

#include <cstring>

namespace stage::backend::codec {
namespace {

bool isJpeg(std::span<const std::uint8_t> b) {
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

bool isPng(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return b.size() >= 8 && std::memcmp(b.data(), kSignature, 8) == 0;
}

struct TjHandle {
    tjhandle handle = tjInitDecompress();
    TjHandle() = default;
    TjHandle(const TjHandle&) = delete;
    TjHandle& operator=(const TjHandle&) = delete;
    ~TjHandle() {
        if (handle) {
            tjDestroy(handle);
        }
    }
};

std::optional<render::DecodedImage> decodeJpeg(std::span<const std::uint8_t> bytes, int expectW, int expectH,
                                               std::string& error) {
    // One handle per thread: a handle holds decoder state and must not be shared between threads.
    thread_local TjHandle tj;
    if (!tj.handle) {
        error = "TurboJPEG: no decompressor";
        return std::nullopt;
    }
    const auto* data = bytes.data();
    const auto size = static_cast<unsigned long>(bytes.size());
    int w = 0, h = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.handle, data, size, &w, &h, &subsampling, &colorspace) != 0) {
        error = tjGetErrorStr2(tj.handle);
        return std::nullopt;
    }
    if (w != expectW || h != expectH) {
        error = "JPEG header sizes disagree";
        return std::nullopt;
    }
    render::DecodedImage image;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    if (tjDecompress2(tj.handle, data, size, image.pixels.data(), w, w * 4, h, TJPF_RGBA, 0) != 0 &&
        tjGetErrorCode(tj.handle) != TJERR_WARNING) {
        // A warning (a truncated file, say) still leaves a whole image, as libjpeg fills what is
        // missing; only a fatal error means there is nothing to show.
        error = tjGetErrorStr2(tj.handle);
        return std::nullopt;
    }
    return image;
}

} // namespace

DirectImageDecoder::DirectImageDecoder(std::unique_ptr<render::ImageDecoder> fallback)
    : m_fallback(std::move(fallback)) {
}

std::optional<render::DecodedImage> DirectImageDecoder::decode(std::span<const std::uint8_t> bytes,
                                                               std::string& error) const {
    if (bytes.empty()) {
        error = "empty file";
        return std::nullopt;
    }
    if (!isJpeg(bytes) && !isPng(bytes)) {
        if (m_fallback) {
            return m_fallback->decode(bytes, error);
        }
        error = "not a JPEG or PNG file";
        return std::nullopt;
    }
    // The size the header claims is checked before any pixel memory is taken.
    const std::optional<render::ImageHeader> header = render::ImageHeader::check(bytes, error);
    if (!header) {
        return std::nullopt;
    }
    std::optional<render::DecodedImage> image = isJpeg(bytes)
                                                    ? decodeJpeg(bytes, header->width, header->height, error)
                                                    : readPng(bytes, header->width, header->height, error);
    if (!image && m_fallback) {
        // What these decoders refuse (a colour model or bit depth they do not convert) may still be
        // a picture the fallback reads; if it cannot either, the first reason is the one reported.
        std::string fallbackError;
        image = m_fallback->decode(bytes, fallbackError);
    }
    return image;
}

void DirectImageDecoder::endThread() const {
    if (m_fallback) {
        m_fallback->endThread();
    }
}

void DirectImageDecoder::install(std::unique_ptr<render::ImageDecoder> fallback) {
    render::ImageDecoder::setCurrent(std::make_unique<DirectImageDecoder>(std::move(fallback)));
}

} // namespace stage::backend::codec
