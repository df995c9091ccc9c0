/*
 * Decides from a picture's first bytes whether it may go on to a decoder, without decoding it. The
 * check opens the path, refuses what is not a regular file or is too big, then offers the bytes to
 * the JPEG, PNG and WebP parsers in turn, going by content and not by extension. The first size
 * found is held against the pixel cap; bytes that no parser knows pass. A refusal leaves its
 * reason in `why`.
 */
#include "PictureHeader.hpp"

#include "JpegImage.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <webp/decode.h>

namespace levelmaker {

namespace {

// A JPEG's frame header follows its metadata, which camera files keep well inside this.
constexpr std::size_t kHeadBytes = 256 * 1024;

// The size lies at fixed places: 8 signature bytes, 4 of chunk length, the name IHDR, then width
// and height as big-endian 32-bit numbers, 24 bytes in all. Bytes 00 00 07 80 give 1920.
bool pngSize(const std::string& head, long long& width, long long& height) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (head.size() < 24 || head.compare(0, 8, kSignature, 8) != 0 || head.compare(12, 4, "IHDR") != 0) {
        return false;
    }
    const auto be32 = [&](std::size_t i) {
        long long v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            v = (v << 8) | static_cast<unsigned char>(head[i + k]);
        }
        return v;
    };
    width = be32(16);
    height = be32(20);
    return true;
}

// A WebP's canvas size, from whichever of its three header forms it has.
bool webpSize(const std::string& head, long long& width, long long& height) {
    if (head.size() < 12 || head.compare(0, 4, "RIFF") != 0 || head.compare(8, 4, "WEBP") != 0) {
        return false;
    }
    // The extended form gives its canvas in its first chunk, whatever the chunks after it hold.
    if (head.size() >= 30 && head.compare(12, 4, "VP8X") == 0) {
        // Sides are stored less one in three little-endian bytes: 7F 07 00 reads as 1919, a width
        // of 1920.
        const auto le24 = [&](std::size_t i) {
            return static_cast<long long>(static_cast<unsigned char>(head[i])) |
                   static_cast<long long>(static_cast<unsigned char>(head[i + 1])) << 8 |
                   static_cast<long long>(static_cast<unsigned char>(head[i + 2])) << 16;
        };
        width = le24(24) + 1;
        height = le24(27) + 1;
        return true;
    }
    int w = 0;
    int h = 0;
    if (!WebPGetInfo(reinterpret_cast<const std::uint8_t*>(head.data()), head.size(), &w, &h)) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

// The cap is inclusive: 10000 x 5000 passes, 10000 x 5001 does not.
bool withinCap(const std::string& path, long long width, long long height, std::string& why) {
    // Each side first: a PNG's sides reach 2^32 - 1, whose product overflows.
    if (width <= 0 || height <= 0 || width > PictureHeader::kMaxPixels ||
        height > PictureHeader::kMaxPixels || width * height > PictureHeader::kMaxPixels) {
        why = path + " claims " + std::to_string(width) + " x " + std::to_string(height) +
              " pixels, more than the " + std::to_string(PictureHeader::kMaxPixels) + " a picture may have";
        return false;
    }
    return true;
}

} // namespace

bool PictureHeader::check(const std::string& path, std::string& why) {
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer; the type test below
    // then turns it away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    std::string head(kHeadBytes, '\0');
    // Asked of the open descriptor, so type and size belong to the very file that is read, even if
    // the path is replaced meanwhile.
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    const ssize_t got = regular ? ::read(fd, head.data(), head.size()) : -1;
    ::close(fd);
    if (!regular) {
        why = path + " is not a regular file";
        return false;
    }
    if (info.st_size > kMaxFileBytes) {
        why = path + " is " + std::to_string(info.st_size) + " bytes, more than the " +
              std::to_string(kMaxFileBytes) + " a picture may have";
        return false;
    }
    // Cut to the bytes really read, so the parsers' length tests do not count the zero padding of
    // a short file.
    head.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    long long width = 0;
    long long height = 0;
    int jpegWidth = 0;
    int jpegHeight = 0;
    if (levelcheck::JpegImage::headerSize(head, jpegWidth, jpegHeight)) {
        width = jpegWidth;
        height = jpegHeight;
    } else if (!pngSize(head, width, height) && !webpSize(head, width, height)) {
        return true; // not a kind this gate knows; its reader decides
    }
    return withinCap(path, width, height, why);
}

} // namespace levelmaker
