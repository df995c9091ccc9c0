#pragma once

// File and report helpers the checker tests share.

#include "LevelChecker.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace levelcheck::testing {

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void writeText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Every error of a report, one a line.
inline std::string joined(const CheckReport& r) {
    std::string all;
    for (const auto& e : r.errors) {
        all += e + "\n";
    }
    return all;
}

} // namespace levelcheck::testing
