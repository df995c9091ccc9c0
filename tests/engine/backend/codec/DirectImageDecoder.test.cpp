/*
 * Tests the direct image decoder by holding it against the SDL decoder. Real JPEG and PNG files
 * must give the same size and pixels from both, and broken or foreign data must be refused with a
 * reason. The bad PNGs and the BMP are built in memory, with helpers writing the PNG header bytes.
 */
#include "engine/backend/codec/DirectImageDecoder.hpp"

#include "engine/backend/sdl/SdlImageDecoder.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using stage::backend::codec::DirectImageDecoder;
using stage::backend::sdl::SdlImageDecoder;

// Binary mode and stream-buffer iterators keep every byte, including whitespace and line ends. A
// file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every picture the game ships and the fixtures, JPEG and PNG, with and without alpha.
std::vector<fs::path> pictures() {
    std::vector<fs::path> out;
    for (const fs::path& root :
         {fs::path(SPOTDIFF_ASSET_ROOT), fs::path(SPOTDIFF_SOURCE_DIR) / "tests/engine/render/fixtures"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string ext = entry.path().extension().string();
            // The match is case-sensitive and covers just these two spellings, so a ".PNG" or
            // ".jpeg" file would be passed over.
            if (entry.is_regular_file() && (ext == ".png" || ext == ".jpg")) {
                out.push_back(entry.path());
            }
        }
    }
    return out;
}

// Most significant byte first, as PNG stores its integers: 20000 (0x4E20) becomes 00 00 4E 20.
void putBig(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

// A PNG signature and a well-formed IHDR chunk claiming `w` x `h` RGBA pixels, and no data.
std::vector<std::uint8_t> pngHeader(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Type and body are built together because the checksum covers both, but not the length in
    // front.
    std::vector<std::uint8_t> chunk = {'I', 'H', 'D', 'R'};
    putBig(chunk, w);
    putBig(chunk, h);
    chunk.insert(chunk.end(), {8, 6, 0, 0, 0});
    // The length counts only the body: 4 + 4 bytes of size and the 5 bytes after them.
    putBig(out, 13);
    out.insert(out.end(), chunk.begin(), chunk.end());
    putBig(out, static_cast<std::uint32_t>(crc32(0, chunk.data(), static_cast<uInt>(chunk.size()))));
    return out;
}

TEST(DirectImageDecoder, GivesThePixelsOfSdlImageForEveryPicture) {
    const DirectImageDecoder direct;
    const SdlImageDecoder sdl;
    const std::vector<fs::path> files = pictures();
    // Without this a wrong asset path would leave few or no files to compare and the test would
    // pass anyway.
    ASSERT_GT(files.size(), 20u);
    for (const fs::path& file : files) {
        const std::vector<std::uint8_t> bytes = slurp(file);
        std::string e1, e2;
        const auto want = sdl.decode(bytes, e1);
        const auto got = direct.decode(bytes, e2);
        // Both must accept or both refuse. It is an ASSERT because got is dereferenced below.
        ASSERT_EQ(bool(got), bool(want)) << file << ": " << e1 << " / " << e2;
        if (!want) {
            continue;
        }
        EXPECT_EQ(got->width, want->width) << file;
        EXPECT_EQ(got->height, want->height) << file;
        // Compared inside EXPECT_TRUE so that a mismatch does not print whole pixel arrays.
        EXPECT_TRUE(got->pixels == want->pixels) << file;
    }
}

TEST(DirectImageDecoder, RefusesBadFilesWithAReasonAndLeavesOtherFormatsToTheFallback) {
    const std::vector<std::uint8_t> jpeg =
        slurp(fs::path(SPOTDIFF_SOURCE_DIR) / "tests/engine/render/fixtures/redblue8x8.jpg");
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // Both PNG headers carry a correct checksum, so they cannot be turned down for a bad one. The
    // large one claims 20000 * 20000 * 4 bytes, or 1.6 GB of pixels.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"a JPEG cut inside its header", {jpeg.begin(), jpeg.begin() + 20}},
        {"a PNG header claiming 20000 x 20000", pngHeader(20000, 20000)},
        {"a PNG header with no pixel data", pngHeader(4, 4)},
    };
    const DirectImageDecoder alone;
    for (const Case& c : cases) {
        // Fresh for each case, so a reason left by an earlier one cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(alone.decode(c.bytes, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }

    // A BMP, which only the fallback reads.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(surface);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 10, 20, 30, 255));
    // The memory stream cannot grow, so the buffer is made far larger than the 24 bytes of pixels
    // plus headers.
    std::vector<std::uint8_t> bmp(4096);
    SDL_RWops* rw = SDL_RWFromMem(bmp.data(), static_cast<int>(bmp.size()));
    // The final 0 keeps the stream open, because its position is needed next to cut the buffer to
    // the bytes written.
    ASSERT_EQ(SDL_SaveBMP_RW(surface, rw, 0), 0);
    bmp.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(surface);
    std::string error;
    EXPECT_FALSE(alone.decode(bmp, error));
    EXPECT_FALSE(error.empty());
    // With a fallback, the BMP is the fallback's to judge: its answer and reason come back as they are.
    const DirectImageDecoder withFallback(std::make_unique<SdlImageDecoder>());
    std::string viaFallback, fromSdl;
    const auto image = withFallback.decode(bmp, viaFallback);
    const auto sdlImage = SdlImageDecoder().decode(bmp, fromSdl);
    // Compares the two answers instead of demanding success, so the test holds whether or not the
    // SDL decoder accepts this BMP.
    EXPECT_EQ(bool(image), bool(sdlImage));
    EXPECT_EQ(viaFallback, fromSdl);
    if (image && sdlImage) {
        EXPECT_TRUE(image->pixels == sdlImage->pixels);
    }
}

} // namespace
