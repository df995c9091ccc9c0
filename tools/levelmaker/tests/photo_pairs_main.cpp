// levelmaker-photo-pairs <folder>: writes the real-photo test pairs (edited copies of Debian's
// mate-backgrounds photographs, saved as phones and editors save them) into the folder.
#include "PhotoPairs.hpp"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fputs("usage: levelmaker-photo-pairs <folder>\n"
                   "Writes the real-photo test pairs (mate-backgrounds photographs, edited) into <folder>.\n",
                   argc == 2 ? stdout : stderr);
        return argc == 2 ? 0 : 2;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        for (const auto& pair : levelmaker::PhotoPairs::catalogue()) {
            levelmaker::PhotoPairs::write(pair, argv[1]);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "levelmaker-photo-pairs: %s\n", e.what());
        return 1;
    }
    return 0;
}
