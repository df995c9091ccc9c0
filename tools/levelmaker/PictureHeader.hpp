#pragma once

#include <string>

namespace levelmaker {

// The gate every picture passes before a decoder sees it: a regular file of at most kMaxFileBytes
// whose JPEG, PNG or WebP header gives a size of at most kMaxPixels, whatever the file's name. A header
// that claims a giant picture costs nothing but this check. A HEIC/HEIF file's size lies in its
// container; its reader checks it before decoding. Other kinds pass to their own readers.
class PictureHeader {
public:
    static constexpr long long kMaxFileBytes = 256LL << 20;
    static constexpr long long kMaxPixels = 50'000'000;

    // True when the file may be decoded; false with the reason, naming the file.
    static bool check(const std::string& path, std::string& why);

    PictureHeader() = delete;
};

} // namespace levelmaker
