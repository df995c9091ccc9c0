#pragma once

#include <string>
#include <vector>

namespace assetgen {

// A piece of a frame kept in parts: its rectangle on the sheet and where its top-left corner goes in
// the frame.
struct AtlasPiece {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
};

struct AtlasFrame {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Empty for a frame that is one rectangle of the sheet; otherwise the frame is width x height
    // drawn from these, and x, y mean nothing.
    std::vector<AtlasPiece> pieces;
};

struct AtlasLayout {
    int width = 0;
    int height = 0;
    std::vector<AtlasFrame> frames; // in the order the sizes were given
};

// Shelf packing: frames sorted by height go left to right in rows, `padding` transparent texels
// around each. The sheet is the smallest power-of-two width that gives a sheet no taller than it is
// wide, with a power-of-two height. Throws std::runtime_error when the frames do not fit `maxSide`.
class AtlasPacker {
public:
    explicit AtlasPacker(int padding = 2, int maxSide = 2048) : m_padding(padding), m_maxSide(maxSide) {}

    struct Size {
        std::string name;
        int width = 0;
        int height = 0;
    };

    AtlasLayout pack(const std::vector<Size>& sizes) const;

private:
    // Height the shelves need at `width`, or -1 when a frame is wider than the sheet.
    int shelfHeight(const std::vector<Size>& sizes, const std::vector<std::size_t>& order, int width,
                    std::vector<AtlasFrame>* placed) const;

    int m_padding;
    int m_maxSide;
};

} // namespace assetgen
