#pragma once

// std::random_device of Debian's emscripten libc++ (its getentropy configuration) accepts only the
// token "/dev/urandom" and aborts on any other; the game asks for the implementation's default
// source by the name "default", which libstdc++ takes. The web build force-includes this header into
// the one source that does so, where std::random_device then names a device that reads any token as
// the default source: the browser's crypto.getRandomValues, through getentropy.

#include <random>
#include <string>

namespace spotdiff::web {

class DefaultRandomDevice : public std::random_device {
public:
    DefaultRandomDevice() = default;
    explicit DefaultRandomDevice(const std::string&) {}
};

} // namespace spotdiff::web

namespace std {
using web_default_random_device = ::spotdiff::web::DefaultRandomDevice;
}
#define random_device web_default_random_device
