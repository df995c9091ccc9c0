/*
 * Loads atlases into a table of frames by name and remembers which frames each file added, so that
 * a file can be unloaded without touching frames that replaced its own. Loading goes from the
 * property list to the sheet image to the frames, and nothing is recorded until the first two have
 * succeeded. m_frames owns the frames; m_files holds plain pointers used only for comparison.
 */
#include "engine/render/SpriteFrameCache.hpp"

#include "engine/Engine.hpp"
#include "engine/base/Log.hpp"
#include "engine/io/FileUtils.hpp"
#include "engine/render/AtlasReader.hpp"
#include "engine/render/TextureCache.hpp"

namespace stage::render {
namespace {

// The atlas's image: by its name through the search paths, else beside the property list.
RefPtr<Texture> loadSheet(std::string_view plistName, const std::string& textureName) {
    io::FileUtils& files = io::FileUtils::getInstance();
    if (!files.fullPathForFilename(textureName).empty()) {
        return TextureCache::getInstance().addImage(textureName);
    }
    // For "ui/main.plist" and "main.png" this tries "ui/main.png"; a list name without a slash has
    // no folder to try.
    const auto slash = plistName.find_last_of('/');
    if (slash != std::string_view::npos) {
        const std::string beside = std::string(plistName.substr(0, slash + 1)) + textureName;
        if (!files.fullPathForFilename(beside).empty()) {
            return TextureCache::getInstance().addImage(beside);
        }
    }
    // Neither place has the file, so the plain name is what addImage is asked for.
    return TextureCache::getInstance().addImage(textureName);
}

} // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    return Engine::current("SpriteFrameCache::getInstance").spriteFrames();
}

bool SpriteFrameCache::addSpriteFramesWithFile(std::string_view plistName) {
    if (isSpriteFramesWithFileLoaded(plistName)) {
        return true;
    }
    // A string_view need not end in a null, so the log calls pass its length as the int that %.*s
    // takes.
    const int nameLength = static_cast<int>(plistName.size());
    io::FileUtils& files = io::FileUtils::getInstance();
    if (files.fullPathForFilename(plistName).empty()) {
        log("atlas %.*s: file not found", nameLength, plistName.data());
        return false;
    }
    const std::string text = files.getStringFromFile(plistName);
    std::optional<AtlasDocument> doc = AtlasReader::parse(text, plistName);
    if (!doc) {
        return false;
    }
    RefPtr<Texture> texture = loadSheet(plistName, doc->textureName);
    if (!texture) {
        log("atlas %.*s: its image %s cannot be loaded, no frames added", nameLength, plistName.data(),
            doc->textureName.c_str());
        return false;
    }
    // Creating the entry is what marks the file as loaded, even if every frame below is skipped.
    // The early returns above leave no entry, so a failed atlas can be tried again.
    std::vector<std::pair<std::string, const SpriteFrame*>>& added = m_files[std::string(plistName)];
    for (const AtlasDocument::Frame& entry : doc->frames) {
        RefPtr<SpriteFrame> frame =
            entry.pieces.empty()
                ? SpriteFrame::create(texture, entry.rect, entry.name)
                : SpriteFrame::createInPieces(texture, entry.rect.size, entry.pieces, entry.name);
        if (!frame) {
            log("atlas %.*s: frame \"%s\" lies outside its %dx%d image, skipped", nameLength,
                plistName.data(), entry.name.c_str(), texture->width(), texture->height());
            continue;
        }
        // The pointer must be taken before the next line moves the frame out.
        added.emplace_back(entry.name, frame.get());
        m_frames[entry.name] = std::move(frame);
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(std::string_view plistName) const {
    return m_files.find(plistName) != m_files.end();
}

void SpriteFrameCache::removeSpriteFramesFromFile(std::string_view plistName) {
    auto file = m_files.find(plistName);
    if (file == m_files.end()) {
        return;
    }
    for (const auto& [name, added] : file->second) {
        // A later file (or addSpriteFrame) may have replaced the frame under this name; keep that one.
        auto it = m_frames.find(name);
        // Compares addresses without following `added`, whose frame may already have been
        // destroyed by a replacement.
        if (it != m_frames.end() && it->second.get() == added) {
            m_frames.erase(it);
        }
    }
    m_files.erase(file);
}

// Replaces a frame of the same name and ignores null. The frame is not tied to an atlas, so
// unloading one leaves it in place.
void SpriteFrameCache::addSpriteFrame(RefPtr<SpriteFrame> frame, const std::string& name) {
    if (frame) {
        m_frames[name] = std::move(frame);
    }
}

void SpriteFrameCache::removeSpriteFrameByName(std::string_view name) {
    if (auto it = m_frames.find(name); it != m_frames.end()) {
        m_frames.erase(it);
    }
}

// Both tables go together: if m_files kept its entries, loading an atlas again would return true
// at once and add no frames.
void SpriteFrameCache::removeSpriteFrames() {
    m_frames.clear();
    m_files.clear();
}

RefPtr<SpriteFrame> SpriteFrameCache::getSpriteFrameByName(std::string_view name) const {
    auto it = m_frames.find(name);
    return it != m_frames.end() ? it->second : nullptr;
}

// A frame made from an image file is not stored in m_frames, so each such call makes a new frame
// object. A failed load passes through createWithTexture as null.
RefPtr<SpriteFrame> SpriteFrameCache::findFrameOrImage(std::string_view name) {
    if (RefPtr<SpriteFrame> frame = getSpriteFrameByName(name)) {
        return frame;
    }
    // addImage logs the missing or broken file itself.
    return SpriteFrame::createWithTexture(TextureCache::getInstance().addImage(name));
}

} // namespace stage::render
