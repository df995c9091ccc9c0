#pragma once

#include "Canvas.hpp"

#include <deque>
#include <string>

namespace assetgen {

struct NamedImage {
    std::string name;
    Canvas canvas;
};

// An ordered collection of named images. References returned by add() stay valid as more are added.
class ImageSet {
public:
    // Adds a transparent w x h image under `name`; throws std::runtime_error if the name is taken.
    Canvas& add(const std::string& name, int w, int h);
    const NamedImage* find(const std::string& name) const;
    const std::deque<NamedImage>& images() const { return m_images; }

private:
    std::deque<NamedImage> m_images;
};

} // namespace assetgen
