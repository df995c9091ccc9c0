/*
 * Holds a texture's RGBA8 pixels, or the means to get them back: a pending decode in m_later, the
 * image file at m_path, or pieces of another texture. Reading settles a pending decode first, then
 * uses the kept pixels, then composes the pieces or decodes the file again. Pixels are given up
 * only when there is a path to decode from, because otherwise they are the only copy. Const
 * methods change the pixels and the pending decode, so a span from readPixels lasts only until
 * those change.
 */
#include "engine/render/Texture.hpp"

#include "engine/base/Log.hpp"
#include "engine/io/FileUtils.hpp"
#include "engine/render/ImageDecoder.hpp"

#include <algorithm>
#include <atomic>
#include <utility>

namespace stage::render {
namespace {

// Whether every alpha byte is 255. Texels are ANDed together a block at a time (a loop the compiler
// vectorises), so a whole picture costs a fraction of its decoding.
bool allOpaque(const std::vector<std::uint8_t>& pixels) {
    // Alpha is tested once per block, which keeps the inner loop free of branches yet stops early
    // on a transparent picture. With 3000 texels the blocks start at 0, 1024 and 2048, the last
    // one ending at 3000.
    constexpr std::size_t kBlockTexels = 1024;
    const std::size_t texels = pixels.size() / 4;
    for (std::size_t start = 0; start < texels; start += kBlockTexels) {
        const std::size_t end = std::min(texels, start + kBlockTexels);
        std::uint8_t all = 255;
        for (std::size_t i = start; i < end; ++i) {
            all &= pixels[i * 4 + 3];
        }
        if (all != 255) {
            return false;
        }
    }
    return true;
}

} // namespace

// Counting starts at 1, which leaves 0 free to mean no texture in FrameRecord. Relaxed order is
// enough because only uniqueness matters, not the order of other memory.
std::uint64_t Texture::nextSerial() {
    static std::atomic<std::uint64_t> s_next{1};
    return s_next.fetch_add(1, std::memory_order_relaxed);
}

RefPtr<Texture> Texture::create(int width, int height, std::vector<std::uint8_t> pixels, std::string name,
                                std::string path) {
    // The sides are widened before multiplying so that the product is not computed in int. A 2x3
    // image must bring exactly 24 bytes.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) {
        return nullptr;
    }
    RefPtr<Texture> t(new Texture());
    t->m_width = width;
    t->m_height = height;
    t->m_opaque = allOpaque(pixels);
    t->m_pixels = std::move(pixels);
    t->m_name = std::move(name);
    t->m_path = std::move(path);
    return t;
}

// Copies no pixels: it checks the pieces and keeps the sheet alive, and readPixels puts the
// picture together on demand. One bad piece refuses the whole texture.
RefPtr<Texture> Texture::createFromPieces(int width, int height, RefPtr<Texture> sheet,
                                          std::vector<FramePiece> pieces, std::string name) {
    if (!sheet || width <= 0 || height <= 0 || pieces.empty()) {
        return nullptr;
    }
    const auto inside = [](const Rect& r, float w, float h) {
        return r.size.width > 0.f && r.size.height > 0.f && r.minX() >= 0.f && r.minY() >= 0.f &&
               r.maxX() <= w && r.maxY() <= h;
    };
    // Each piece is checked twice, where it is read on the sheet and where it lands in the frame.
    // The row copies in readPixels have no bounds checks of their own and rely on this.
    for (const FramePiece& p : pieces) {
        const Rect placed(p.offset.x, p.offset.y, p.rect.size.width, p.rect.size.height);
        if (!inside(p.rect, static_cast<float>(sheet->width()), static_cast<float>(sheet->height())) ||
            !inside(placed, static_cast<float>(width), static_cast<float>(height))) {
            return nullptr;
        }
    }
    RefPtr<Texture> t(new Texture());
    t->m_width = width;
    t->m_height = height;
    t->m_sheet = std::move(sheet);
    t->m_pieces = std::move(pieces);
    t->m_name = std::move(name);
    return t;
}

// The span points either into m_pixels or into `scratch`, so the caller must keep both the texture
// and `scratch` unchanged while using it. It is empty on failure. Composed or newly decoded pixels
// are not kept in the texture, so each such call does the work again.
std::span<const std::uint8_t> Texture::readPixels(std::vector<std::uint8_t>& scratch) const {
    settle();
    if (!m_pixels.empty()) {
        return m_pixels;
    }
    if (m_sheet) {
        // Must live until the copying is done, since the sheet's span may point into it.
        std::vector<std::uint8_t> sheetScratch;
        const std::span<const std::uint8_t> sheet = m_sheet->readPixels(sheetScratch);
        if (sheet.empty()) {
            return {};
        }
        // Zero fill makes whatever no piece covers transparent.
        scratch.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4u, 0);
        const auto sheetPitch = static_cast<std::size_t>(m_sheet->width()) * 4u;
        for (const FramePiece& p : m_pieces) {
            const auto rowBytes = static_cast<std::size_t>(p.rect.size.width) * 4u;
            for (int y = 0; y < static_cast<int>(p.rect.size.height); ++y) {
                // For a piece at (10, 2) on a sheet 100 texels wide, row 1 starts at byte (2 + 1)
                // * 400 + 40 = 1240. Where pieces overlap, the later one overwrites the earlier.
                const std::size_t from = (static_cast<std::size_t>(p.rect.minY()) + y) * sheetPitch +
                                         static_cast<std::size_t>(p.rect.minX()) * 4u;
                const std::size_t to =
                    (static_cast<std::size_t>(p.offset.y) + y) * static_cast<std::size_t>(pitch()) +
                    static_cast<std::size_t>(p.offset.x) * 4u;
                std::copy_n(sheet.data() + from, rowBytes, scratch.data() + to);
            }
        }
        return scratch;
    }
    const ImageDecoder* decoder = ImageDecoder::current();
    if (m_path.empty() || !decoder) {
        log("texture '%s': its pixels were released and cannot be decoded again", m_name.c_str());
        return {};
    }
    const std::vector<std::uint8_t> bytes = io::FileUtils::getInstance().getDataFromFile(m_name);
    std::string error;
    std::optional<DecodedImage> image = decoder->decode(bytes, error);
    // The size must still match, because callers index the pixels by m_width and m_height.
    if (!image || image->width != m_width || image->height != m_height) {
        log("texture '%s': cannot decode %s again: %s", m_name.c_str(), m_path.c_str(),
            image ? "the file changed size" : error.c_str());
        return {};
    }
    scratch = std::move(image->pixels);
    return scratch;
}

// Gives the caller a vector of its own. With a path the kept pixels are moved out, and a later
// read decodes the file again; without one they are copied, so the texture does not lose them.
std::vector<std::uint8_t> Texture::takePixels() const {
    settle();
    if (!m_pixels.empty() && !m_path.empty()) {
        return std::exchange(m_pixels, {});
    }
    std::vector<std::uint8_t> scratch;
    const std::span<const std::uint8_t> px = readPixels(scratch);
    // If the span points into `scratch` the vector is handed over without a copy; otherwise the
    // span shows m_pixels, which must stay.
    return px.data() == scratch.data() ? std::move(scratch) : std::vector<std::uint8_t>(px.begin(), px.end());
}

// Does nothing for a texture without a path, whose pixels could not be recovered.
void Texture::releasePixels() const {
    if (!m_path.empty()) {
        // A decode nobody has waited for yet is let go too: the file can be decoded again.
        m_later = nullptr;
        // swap, not clear: clear keeps the capacity, which is the memory being given back.
        std::vector<std::uint8_t>().swap(m_pixels);
    }
}

// Only stores the job; settleNow runs it. Nothing is stored when there is no file, when the
// texture is made of pieces, or when pixels or a job are already there. The job captures copies
// rather than the texture, so it does not depend on the texture's lifetime.
void Texture::decodeAgainLater() const {
    if (m_path.empty() || m_sheet || m_later || !m_pixels.empty()) {
        return;
    }
    // The reader and the path, not FileUtils itself, which is for the main thread only.
    m_later = [reader = io::FileUtils::getInstance().reader(), name = m_name, path = m_path, w = m_width,
               h = m_height] {
        const ImageDecoder* decoder = ImageDecoder::current();
        std::string error = "no image decoder installed";
        std::optional<DecodedImage> image;
        if (decoder) {
            const std::vector<std::uint8_t> bytes = reader.readFullPath(path, error);
            try {
                // An empty read skips the decoder and keeps the reader's reason in `error`. A
                // std::exception from the decoder becomes a logged failure like any other.
                image = bytes.empty() ? std::nullopt : decoder->decode(bytes, error);
            } catch (const std::exception& e) {
                error = e.what();
            }
        }
        if (!image || image->width != w || image->height != h) {
            log("texture '%s': cannot decode %s again: %s", name.c_str(), path.c_str(),
                image ? "the file changed size" : error.c_str());
            // An empty result tells settleNow that the failure has already been logged.
            return std::vector<std::uint8_t>{};
        }
        return std::move(image->pixels);
    };
}

// The size is known before the pixels are. A path is required so that readPixels can still decode
// the file if `later` yields nothing usable.
RefPtr<Texture> Texture::createDeferred(int width, int height,
                                        std::function<std::vector<std::uint8_t>()> later, std::string name,
                                        std::string path) {
    if (width <= 0 || height <= 0 || path.empty() || !later) {
        return nullptr;
    }
    RefPtr<Texture> t(new Texture());
    t->m_width = width;
    t->m_height = height;
    t->m_later = std::move(later);
    t->m_name = std::move(name);
    t->m_path = std::move(path);
    return t;
}

// Needs m_later to be set, as calling an empty std::function throws. The job is taken out of
// m_later before it runs, so it runs once even if it fails. After a failure m_pixels stays empty
// and readPixels goes on to decode the file itself.
void Texture::settleNow() const {
    std::vector<std::uint8_t> pixels = std::exchange(m_later, nullptr)();
    if (pixels.size() != static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4u) {
        if (!pixels.empty()) {
            log("texture '%s': %s decoded to another size than its header gave", m_name.c_str(),
                m_path.c_str());
        }
        return;
    }
    // Opacity can only be worked out here for a deferred texture, since createDeferred had no
    // pixels to look at.
    m_opaque = allOpaque(pixels);
    m_pixels = std::move(pixels);
}

// Transparent black stands for a point outside the texture and for pixels that cannot be read.
// When the pixels are not kept, each call composes or decodes the whole picture, so readPixels
// suits loops better.
Color4B Texture::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return {0, 0, 0, 0};
    }
    std::vector<std::uint8_t> scratch;
    const std::span<const std::uint8_t> px = readPixels(scratch);
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + x) * 4u;
    if (i + 3 >= px.size()) {
        return {0, 0, 0, 0};
    }
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

std::shared_ptr<void> Texture::rendererData(const void* owner) const {
    for (const auto& [key, data] : m_rendererData) {
        if (key == owner) {
            return data;
        }
    }
    return nullptr;
}

// Keeps at most one entry per owner. Null data removes the owner's entry, and does nothing if
// there is none.
void Texture::setRendererData(const void* owner, std::shared_ptr<void> data) const {
    auto it = std::find_if(m_rendererData.begin(), m_rendererData.end(),
                           [owner](const auto& entry) { return entry.first == owner; });
    if (it != m_rendererData.end()) {
        if (data) {
            it->second = std::move(data);
        } else {
            m_rendererData.erase(it);
        }
    } else if (data) {
        m_rendererData.emplace_back(owner, std::move(data));
    }
}

} // namespace stage::render
