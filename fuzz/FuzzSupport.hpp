#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace spotdiff::fuzzing {

// Stops the run when a contract the code under test promises does not hold: libFuzzer records the
// input as a crash, a replaying test dies with the message.
inline void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz contract broken: %s\n", what);
        std::abort();
    }
}

// A private folder below the system temporary folder, made on first use and removed at exit.
class TempFolder {
public:
    explicit TempFolder(std::string_view tag) {
        std::string pattern = (std::filesystem::temp_directory_path() / "spotdiff-fuzz-").string();
        pattern.append(tag).append("-XXXXXX");
        require(::mkdtemp(pattern.data()) != nullptr, "a temporary folder can be made");
        m_path = pattern;
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    const std::filesystem::path& path() const { return m_path; }

    // Removes everything inside the folder, keeping the folder.
    void empty() const {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(m_path, ignored)) {
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }

    // Writes `bytes` to `name` inside the folder, replacing the file.
    void write(const std::string& name, std::string_view bytes) const {
        std::ofstream out(m_path / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        require(static_cast<bool>(out), "a file in the temporary folder can be written");
    }

private:
    std::filesystem::path m_path;
};

inline std::string_view asText(const unsigned char* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace spotdiff::fuzzing
