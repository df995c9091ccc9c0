/*
 * Keeps named canvases in the order they were added. find() scans them in turn and returns null
 * for an unknown name, which add() uses to refuse duplicates.
 */
#include "ImageSet.hpp"

#include <stdexcept>

namespace assetgen {

Canvas& ImageSet::add(const std::string& name, int w, int h) {
    if (find(name)) {
        throw std::runtime_error("image drawn twice: " + name);
    }
    m_images.push_back(NamedImage{name, Canvas(w, h)});
    return m_images.back().canvas;
}

const NamedImage* ImageSet::find(const std::string& name) const {
    for (const auto& image : m_images) {
        if (image.name == name) {
            return &image;
        }
    }
    return nullptr;
}

} // namespace assetgen
