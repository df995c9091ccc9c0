#pragma once

#include <cstddef>
#include <string>

namespace spotdiff::rules {

// Reads a whole file that must be a regular file of at most a given size. The size is known from the
// open file before a byte is read, so a huge file costs nothing, and a FIFO or device is refused
// without blocking. No exceptions: the outcome is a bool and a fault naming the file.
class BoundedFile {
public:
    enum class Links {
        Follow,
        // A file that is itself a symbolic link is refused (its folders may still be links).
        Refuse,
    };

    // True with the bytes in `out`; false with the fault in `fault` (`out` then empty).
    static bool read(const std::string& path, std::size_t maxBytes, std::string& out, std::string& fault,
                     Links links = Links::Follow);

    BoundedFile() = delete;
};

} // namespace spotdiff::rules
