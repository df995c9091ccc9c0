#pragma once

// Runs the real `spotdiff` executable headless with an automation script and collects what it
// prints, one JSON object per line. Every end-to-end test goes through this.

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace e2e {

// A tap that misses is judged only when no second tap can make it a double tap: this long after it.
inline const std::string kMissSettles = "wait 0.3\n";

// A fresh store folder per test, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path() /
                 ("spotdiff-e2e-" + std::to_string(rd()) + std::to_string(::getpid()));
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::string str() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

struct RunResult {
    int exitCode = -1;
    std::vector<std::string> lines;
    std::vector<std::unique_ptr<rapidjson::Document>> objects;

    // Every value of key `key`, in order (e.g. all "log" texts).
    std::vector<std::string> strings(const char* key) const {
        std::vector<std::string> out;
        for (const auto& d : objects) {
            if (d->IsObject() && d->HasMember(key) && (*d)[key].IsString()) {
                out.emplace_back((*d)[key].GetString());
            }
        }
        return out;
    }
    // The n-th object holding `key` (0-based), or null.
    const rapidjson::Value* nth(const char* key, std::size_t n = 0) const {
        for (const auto& d : objects) {
            if (d->IsObject() && d->HasMember(key)) {
                if (n == 0) {
                    return &(*d)[key];
                }
                --n;
            }
        }
        return nullptr;
    }
    std::size_t count(const char* key) const {
        std::size_t c = 0;
        for (const auto& d : objects) {
            c += d->IsObject() && d->HasMember(key) ? 1 : 0;
        }
        return c;
    }
    std::size_t countString(const char* key, const std::string& value) const {
        std::size_t c = 0;
        for (const auto& s : strings(key)) {
            c += s == value ? 1 : 0;
        }
        return c;
    }
};

inline std::string binary() {
    return std::string(SPOTDIFF_BIN_DIR) + "/spotdiff";
}

// Runs the game with `script` on stdin. `dataDir` is the store folder; `extraArgs` go to the game.
inline RunResult runGame(const std::string& script, const std::string& dataDir,
                         const std::string& extraArgs = {}) {
    RunResult result;
    TempDir scratch;
    const std::string scriptPath = (scratch.path() / "script.txt").string();
    { std::ofstream(scriptPath) << script << "\nquit\n"; }
    const std::string cmd = binary() + " --headless --assets " + SPOTDIFF_ASSET_ROOT + " --data " + dataDir +
                            " --script " + scriptPath + " " + extraArgs + " 2>" +
                            (scratch.path() / "stderr").string();
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot start " << cmd;
        return result;
    }
    std::string line;
    char buf[8192];
    while (std::fgets(buf, sizeof buf, pipe)) {
        line += buf;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            auto doc = std::make_unique<rapidjson::Document>();
            doc->Parse(line.c_str());
            if (!doc->HasParseError()) {
                result.objects.push_back(std::move(doc));
            }
            result.lines.push_back(line);
            line.clear();
        }
    }
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// The node at `path` (names joined by "/", depth first, like the driver) inside a dump, or null.
inline const rapidjson::Value* findInDump(const rapidjson::Value& node, const std::string& name) {
    if (!node.IsObject()) {
        return nullptr;
    }
    if (node.HasMember("children") && node["children"].IsArray()) {
        for (const auto& child : node["children"].GetArray()) {
            if (child.HasMember("name") && child["name"].IsString() && name == child["name"].GetString()) {
                return &child;
            }
            if (const auto* found = findInDump(child, name)) {
                return found;
            }
        }
    }
    return nullptr;
}

inline const rapidjson::Value* dumpPath(const rapidjson::Value* root, const std::string& path) {
    std::stringstream ss(path);
    std::string name;
    const rapidjson::Value* node = root;
    while (node && std::getline(ss, name, '/')) {
        if (!name.empty()) {
            node = findInDump(*node, name);
        }
    }
    return node;
}

// The centre of a dumped node's world rectangle.
inline std::pair<float, float> worldCentre(const rapidjson::Value& node) {
    const auto& w = node["world"];
    return {w[0].GetFloat() + w[2].GetFloat() / 2, w[1].GetFloat() + w[3].GetFloat() / 2};
}

} // namespace e2e
