// levelmaker-samples <folder>: writes the example pack's picture pairs as PNG files into the folder.
#include "SamplePainter.hpp"

#include <cstdio>
#include <cstring>
#include <exception>

// Hands the built-in pairs one by one to the painter and exits with 0 on success or help, 1 on an
// exception and 2 on wrong usage.
int main(int argc, char** argv) {
    // Runs before the count check, so "out --help" still prints help and returns 0.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(
                "usage: levelmaker-samples <folder>\n"
                "Paints the example pack's picture pairs into <folder> as NAME.png and NAME-changed.png.\n",
                stdout);
            return 0;
        }
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: levelmaker-samples <folder>\n");
        return 2;
    }
    try {
        // The first exception ends the loop; pairs already written are not removed here.
        for (const auto& pair : levelmaker::SamplePainter::examples()) {
            levelmaker::SamplePainter::writePng(pair, argv[1]);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "levelmaker-samples: %s\n", e.what());
        return 1;
    }
    return 0;
}
