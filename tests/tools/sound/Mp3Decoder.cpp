/*
 * Decodes a whole MP3 into memory as interleaved floats through libmpg123. The output format is
 * fixed before the file is opened, then the stream is read in chunks until the library reports its
 * end. Errors become exceptions, and the owning pointer frees the handle on every way out.
 */
#include "Mp3Decoder.hpp"

#include <mpg123.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace soundtest {

namespace {

struct HandleDeleter {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};

void check(int result, mpg123_handle* handle, const char* what) {
    if (result != MPG123_OK) {
        throw std::runtime_error(std::string(what) + ": " + mpg123_strerror(handle));
    }
}

} // namespace

DecodedAudio decodeMp3(const std::filesystem::path& path) {
    int error = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleDeleter> handle(mpg123_new(nullptr, &error));
    if (!handle) {
        throw std::runtime_error("mpg123_new failed");
    }
    mpg123_handle* h = handle.get();
    check(mpg123_param(h, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0), h, "gapless");
    // Clears the default formats so that only those added below remain. With float as the sole
    // encoding, the decoded bytes can be read as floats further down.
    check(mpg123_format_none(h), h, "format");
    for (const long rate : {32000L, 44100L, 48000L}) {
        check(mpg123_format(h, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32), h, "format");
    }
    check(mpg123_open(h, path.c_str()), h, "open");
    DecodedAudio audio;
    int encoding = 0;
    check(mpg123_getformat(h, &audio.rate, &audio.channels, &encoding), h, "getformat");

    std::vector<unsigned char> chunk(64 * 1024);
    for (;;) {
        std::size_t bytes = 0;
        const int result = mpg123_read(h, chunk.data(), chunk.size(), &bytes);
        const auto* floats = reinterpret_cast<const float*>(chunk.data());
        // Appended before the result is examined, so samples delivered along with the end status
        // are kept. A full chunk of 65536 bytes adds 16384 floats.
        audio.samples.insert(audio.samples.end(), floats, floats + bytes / sizeof(float));
        if (result == MPG123_DONE) {
            break;
        }
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
            throw std::runtime_error("decoding " + path.string() + ": " + mpg123_strerror(h));
        }
    }
    return audio;
}

} // namespace soundtest
