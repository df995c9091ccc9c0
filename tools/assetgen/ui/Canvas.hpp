#pragma once

#include <cairo.h>

#include <filesystem>

namespace assetgen {

// An ARGB image with its Cairo context. Owns both; movable, not copyable.
// Pixels start fully transparent.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return m_cr; }
    cairo_surface_t* surface() const { return m_surface; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Writes the image as PNG, creating the parent folder. Throws std::runtime_error on failure.
    void writePng(const std::filesystem::path& path) const;

private:
    void release();

    int m_width = 0;
    int m_height = 0;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
};

} // namespace assetgen
