#include "engine/render/TextureCache.hpp"

#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/io/FileUtils.hpp"
#include "engine/render/ImageDecoder.hpp"
#include "engine/render/ImageHeader.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <future>
#include <memory>
#include <system_error>
#include <vector>

namespace stage::render {
namespace {

// Width and height from a PNG or JPEG file's header, or nothing when the file starts like neither,
// its JPEG frame header lies past the bytes read, or it claims more than the engine decodes (the
// decoder then refuses it with the reason). Only the size is read, so a sprite can be laid out while
// its pixels are still to be decoded.
std::optional<std::pair<int, int>> headerSize(const io::FileUtils::Reader& files, const std::string& path) {
    // A JPEG's frame header follows its tables and any metadata; these are well inside 64 KB.
    constexpr std::size_t kHeadBytes = 64 * 1024;
    std::vector<std::uint8_t> head;
    if (files.isMemoryPath(path)) {
        std::string ignored;
        head = files.readFullPath(path, ignored);
        head.resize(std::min(head.size(), kHeadBytes));
    } else {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
        if (!file) {
            return std::nullopt;
        }
        head.resize(kHeadBytes);
        head.resize(std::fread(head.data(), 1, head.size(), file.get()));
    }
    std::string error;
    const std::optional<ImageHeader> header = ImageHeader::check(head, error);
    if (!header) {
        return std::nullopt;
    }
    return std::pair<int, int>{header->width, header->height};
}

} // namespace

// One prefetched picture. Decoded by whichever thread takes it first: a worker, or a thread that
// needs it before any worker got to it (a worker that starts late then never holds up a frame).
class TextureCache::Prefetch {
public:
    Prefetch(std::string path, std::shared_ptr<const ImageDecoder> decoder, io::FileUtils::Reader reader)
        : m_path(std::move(path)), m_decoder(std::move(decoder)), m_reader(std::move(reader)),
          m_done(m_promise.get_future()) {}

    const std::string& path() const { return m_path; }
    // Decodes the picture on this thread unless another thread has taken it; false then.
    bool run() {
        if (m_taken.exchange(true)) {
            return false;
        }
        Decoded decoded;
        const std::vector<std::uint8_t> bytes = m_reader.readFullPath(m_path, decoded.error);
        if (!bytes.empty()) {
            // Nothing may escape a worker: a decoder that throws is a file that did not decode.
            try {
                decoded.image = m_decoder->decode(bytes, decoded.error);
            } catch (const std::exception& e) {
                decoded.error = e.what();
            }
        } else if (decoded.error.empty()) {
            decoded.error = "empty file";
        }
        m_promise.set_value(std::move(decoded));
        return true;
    }
    // The decoded picture: decoded here if no thread has taken it yet, else waited for. Once only.
    Decoded take() {
        run();
        return m_done.get();
    }
    bool isDone() const { return m_done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

private:
    std::string m_path;
    std::shared_ptr<const ImageDecoder> m_decoder;
    io::FileUtils::Reader m_reader;
    std::atomic<bool> m_taken{false};
    std::promise<Decoded> m_promise;
    std::future<Decoded> m_done;
};

TextureCache& TextureCache::getInstance() {
    return Engine::current("TextureCache::getInstance").textures();
}

TextureCache::~TextureCache() {
    joinWorkers();
}

void TextureCache::joinWorkers() {
    for (std::thread& worker : m_workers) {
        worker.join();
    }
    m_workers.clear();
}

RefPtr<Texture> TextureCache::addImage(std::string_view name) {
    if (name.empty()) {
        log("TextureCache: empty image name");
        return nullptr;
    }
    io::FileUtils& files = io::FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(name);
    if (path.empty()) {
        log("TextureCache: image not found: %.*s", static_cast<int>(name.size()), name.data());
        return nullptr;
    }
    if (auto it = m_textures.find(path); it != m_textures.end()) {
        return it->second;
    }
    if (auto it = m_pending.find(path); it != m_pending.end()) {
        std::shared_ptr<Prefetch> pending = std::move(it->second);
        m_pending.erase(it);
        if (const auto size = headerSize(files.reader(), path); size && !pending->isDone()) {
            auto later = [pending, path] {
                Decoded decoded = pending->take();
                if (!decoded.image) {
                    log("TextureCache: cannot decode %s: %s", path.c_str(), decoded.error.c_str());
                    return std::vector<std::uint8_t>{};
                }
                return std::move(decoded.image->pixels);
            };
            RefPtr<Texture> texture =
                Texture::createDeferred(size->first, size->second, std::move(later), std::string(name), path);
            m_textures.emplace(path, texture);
            return texture;
        }
        return makeTexture(name, path, pending->take());
    }
    const ImageDecoder* decoder = ImageDecoder::current();
    if (!decoder) {
        log("TextureCache: no image decoder installed, cannot load %.*s", static_cast<int>(name.size()),
            name.data());
        return nullptr;
    }
    if (const auto size = headerSize(files.reader(), path)) {
        // Decoded when first needed (drawn, read): a picture of a screen not shown yet costs nothing.
        auto later = [path, reader = files.reader()] {
            const ImageDecoder* now = ImageDecoder::current();
            std::string error = "no image decoder installed";
            std::optional<DecodedImage> image;
            if (now) {
                const std::vector<std::uint8_t> bytes = reader.readFullPath(path, error);
                try {
                    image = bytes.empty() ? std::nullopt : now->decode(bytes, error);
                } catch (const std::exception& e) {
                    error = e.what();
                }
            }
            if (!image) {
                log("TextureCache: cannot decode %s: %s", path.c_str(), error.c_str());
                return std::vector<std::uint8_t>{};
            }
            return std::move(image->pixels);
        };
        RefPtr<Texture> texture =
            Texture::createDeferred(size->first, size->second, std::move(later), std::string(name), path);
        m_textures.emplace(path, texture);
        return texture;
    }
    const std::vector<std::uint8_t> bytes = files.getDataFromFile(name);
    Decoded decoded;
    try {
        decoded.image = decoder->decode(bytes, decoded.error);
    } catch (const std::exception& e) {
        // Out of memory or a codec's own failure: this picture is missing, the game goes on.
        decoded.error = e.what();
    }
    return makeTexture(name, path, std::move(decoded));
}

RefPtr<Texture> TextureCache::makeTexture(std::string_view name, const std::string& path, Decoded decoded) {
    if (!decoded.image) {
        log("TextureCache: cannot decode %s: %s", path.c_str(), decoded.error.c_str());
        return nullptr;
    }
    RefPtr<Texture> texture = Texture::create(decoded.image->width, decoded.image->height,
                                              std::move(decoded.image->pixels), std::string(name), path);
    if (!texture) {
        log("TextureCache: decoder gave no pixels for %s", path.c_str());
        return nullptr;
    }
    m_textures.emplace(path, texture);
    return texture;
}

void TextureCache::prefetch(const std::vector<std::string>& names) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A build without threads: addImage decodes each picture when it is first asked for.
    (void)names;
    return;
#endif
    std::shared_ptr<const ImageDecoder> decoder = ImageDecoder::currentShared();
    if (!decoder) {
        return;
    }
    // Workers of an earlier prefetch whose every job is done are only returning: join them here.
    if (std::all_of(m_pending.begin(), m_pending.end(),
                    [](const auto& entry) { return entry.second->isDone(); })) {
        joinWorkers();
    }
    io::FileUtils& files = io::FileUtils::getInstance();
    auto jobs = std::make_shared<std::vector<std::shared_ptr<Prefetch>>>();
    for (const std::string& name : names) {
        std::string path = files.fullPathForFilename(name);
        if (path.empty() || m_textures.contains(path) || m_pending.contains(path) ||
            std::any_of(jobs->begin(), jobs->end(), [&](const auto& j) { return j->path() == path; })) {
            continue;
        }
        jobs->push_back(std::make_shared<Prefetch>(std::move(path), decoder, files.reader()));
    }
    if (jobs->empty()) {
        return;
    }
    for (const auto& job : *jobs) {
        m_pending.emplace(job->path(), job);
    }
    // A few workers take the jobs in order, so the first names (what is shown first) finish first.
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    const std::size_t count = std::min<std::size_t>(jobs->size(), std::min(4u, cores - 1));
    auto next = std::make_shared<std::atomic<std::size_t>>(0);
    std::size_t started = 0;
    for (std::size_t w = 0; w < count; ++w) {
        try {
            m_workers.emplace_back([jobs, next, decoder] {
                for (std::size_t i = (*next)++; i < jobs->size(); i = (*next)++) {
                    (*jobs)[i]->run();
                }
                decoder->endThread();
            });
            ++started;
        } catch (const std::system_error& e) {
            log("TextureCache: no worker thread (%s); pictures load when first asked for", e.what());
            break;
        }
    }
    if (started == 0) {
        // Nobody will fulfil these: addImage must decode them itself.
        for (const auto& job : *jobs) {
            m_pending.erase(job->path());
        }
    }
}

RefPtr<Texture> TextureCache::getTextureForKey(std::string_view name) const {
    if (auto it = m_textures.find(name); it != m_textures.end()) {
        return it->second;
    }
    const std::string path = io::FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty()) {
        return nullptr;
    }
    auto it = m_textures.find(path);
    return it != m_textures.end() ? it->second : nullptr;
}

void TextureCache::addTexture(const std::string& key, RefPtr<Texture> texture) {
    if (texture) {
        m_textures[key] = std::move(texture);
    }
}

std::size_t TextureCache::removeUnusedTextures() {
    std::erase_if(m_pending, [](const auto& entry) { return entry.second->isDone(); });
    return std::erase_if(m_textures,
                         [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
}

void TextureCache::removeTexture(const Texture* texture) {
    std::erase_if(m_textures, [texture](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::removeAllTextures() {
    joinWorkers();
    m_pending.clear();
    m_textures.clear();
}

} // namespace stage::render
