// Damaged packages: each asset in turn missing, empty or cut in half in a copy of the asset root,
// and level 1's pictures claiming 40000 x 40000 pixels in their headers. The game must reach the
// home screen without that piece, or stop with a non-zero status and a message that names the file;
// it never dies of a signal or trips a sanitizer.

#include "GameRun.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

enum class Damage { Missing, Empty, Truncated, HugeHeader };

struct Case {
    std::vector<std::string> files; // below the asset root; all damaged the same way
    Damage damage;
};

const char* damageName(Damage d) {
    switch (d) {
    case Damage::Missing:
        return "missing";
    case Damage::Empty:
        return "empty";
    case Damage::Truncated:
        return "truncated";
    case Damage::HugeHeader:
        return "huge_header";
    }
    return "?";
}

// The picture pair of level 1, which the level screen builds at start-up and the tour below plays.
std::vector<std::string> firstPicturePair() {
    std::ifstream in(std::string(SPOTDIFF_ASSET_ROOT) + "/level/LevelPos.json");
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    int pic = 1;
    if (!doc.HasParseError() && doc.IsArray()) {
        for (const auto& item : doc.GetArray()) {
            if (item["level"].GetInt() == 1) {
                pic = item["pic_id"].GetInt();
            }
        }
    }
    return {"pic/1-" + std::to_string(pic) + ".jpg", "pic/1-" + std::to_string(pic) + "a.jpg"};
}

std::vector<Case> cases() {
    std::vector<std::vector<std::string>> groups = {
        {"ui/BgLayer.csb"},     {"ui/HomeLayer.csb"},   {"ui/LevelLayer.csb"}, {"ui/LevelNode.csb"},
        {"ui/GameLayer.csb"},   {"ui/GameLayer2.csb"},  {"ui/VideoLayer.csb"}, {"ui/OverLayer.csb"},
        {"ui/PauseLayer.csb"},  {"ui/all_image.plist"}, {"ui/all_image.png"},  {"level/LevelPos.json"},
        firstPicturePair(),     {"ui/Loading.png"},     {"ui/Loading1.png"},   {"ui/Loading2.png"},
        {"music/bgm_main.mp3"}, {"music/find.mp3"},     {"ui/num_big.png"},    {"ui/num_small.png"},
        {"ui/ani_stars.png"},   {"ui/time_bar.png"},
    };
    std::vector<Case> out;
    for (const auto& files : groups) {
        for (Damage d : {Damage::Missing, Damage::Empty, Damage::Truncated}) {
            out.push_back({files, d});
        }
    }
    out.push_back({firstPicturePair(), Damage::HugeHeader});
    return out;
}

void PrintTo(const Case& c, std::ostream* os) {
    for (const std::string& f : c.files) {
        *os << f << ' ';
    }
    *os << damageName(c.damage);
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
    std::string name = fs::path(info.param.files.front()).filename().string();
    if (info.param.files.size() > 1) {
        name += "_pair";
    }
    name += std::string("_") + damageName(info.param.damage);
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

void damage(const fs::path& file, Damage d) {
    switch (d) {
    case Damage::Missing:
        fs::remove(file);
        break;
    case Damage::Empty:
        fs::resize_file(file, 0);
        break;
    case Damage::Truncated:
        fs::resize_file(file, fs::file_size(file) / 2);
        break;
    case Damage::HugeHeader: {
        // The JPEG frame header's height and width, both 40000.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(f)), {});
        for (std::size_t i = 2; i + 9 < bytes.size(); ++i) {
            if (bytes[i] == '\xFF' && (bytes[i + 1] == '\xC0' || bytes[i + 1] == '\xC2')) {
                f.seekp(static_cast<std::streamoff>(i + 5));
                f.write("\x9C\x40\x9C\x40", 4);
                return;
            }
        }
        ADD_FAILURE() << file << " has no frame header";
        break;
    }
    }
}

// The real executable on `assets`, stdout and stderr in one stream: JSON lines and anything else.
e2e::RunResult run(const std::string& script, const fs::path& assets, const fs::path& scratch) {
    e2e::RunResult result;
    const fs::path scriptPath = scratch / "script.txt";
    { std::ofstream(scriptPath) << script << "quit\n"; }
    const std::string cmd = e2e::binary() + " --headless --seed 1 --assets " + assets.string() + " --data " +
                            (scratch / "data").string() + " --script " + scriptPath.string() + " 2>&1";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot start " << cmd;
        return result;
    }
    std::string line;
    char buf[8192];
    while (std::fgets(buf, sizeof buf, pipe)) {
        line += buf;
        if (line.back() == '\n') {
            line.pop_back();
            auto doc = std::make_unique<rapidjson::Document>();
            doc->Parse(line.c_str());
            if (!doc->HasParseError() && doc->IsObject()) {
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

// Home, level 1 with a find, back home, a second of relay: every screen loads what it needs.
const char* kTour = "wait 4.2\n"
                    "dump HomeLayer\n"
                    "click HomeLayer/btn_level\n"
                    "wait 0.4\n"
                    "click level\n"
                    "wait 0.4\n"
                    "click finish_panel/bg_go/btn_start\n"
                    "wait 0.5\n"
                    "tap ${FIND}\n"
                    "wait 1.2\n"
                    "click GameLayer/btn_back\n"
                    "wait 0.3\n"
                    "click LevelLayer/btn_back\n"
                    "wait 0.3\n"
                    "click HomeLayer/btn_relay\n"
                    "wait 1\n";

// Level 1's first difference on the top picture, as the intact package places it.
std::string firstFindTap() {
    std::ifstream in(std::string(SPOTDIFF_ASSET_ROOT) + "/level/LevelPos.json");
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    // The top picture's centre on the phone frame; a damaged layout may move it, the tap then misses.
    float x = 375.f;
    float y = 861.f;
    if (!doc.HasParseError() && doc.IsArray() && doc.Size() > 0) {
        x += static_cast<float>(doc[0]["pos1_x"].GetInt());
        y += static_cast<float>(doc[0]["pos1_y"].GetInt());
    }
    return std::to_string(x) + " " + std::to_string(y);
}

class BadAssets : public testing::TestWithParam<Case> {};

TEST_P(BadAssets, HomeOrAClearStop) {
    const Case& c = GetParam();
    e2e::TempDir scratch;
    const fs::path assets = scratch.path() / "assets";
    fs::copy(SPOTDIFF_ASSET_ROOT, assets, fs::copy_options::recursive);
    fs::create_directories(scratch.path() / "data");
    for (const std::string& f : c.files) {
        ASSERT_TRUE(fs::exists(assets / f)) << f << " is not in the package";
        damage(assets / f, c.damage);
    }
    std::string script = kTour;
    script.replace(script.find("${FIND}"), 7, firstFindTap());

    const e2e::RunResult r = run(script, assets, scratch.path());
    std::string all;
    for (const std::string& line : r.lines) {
        all += line + "\n";
    }
    SCOPED_TRACE(all);

    EXPECT_LT(r.exitCode, 2) << "ended by signal or with an unexpected status";
    for (const std::string& line : r.lines) {
        EXPECT_EQ(line.find("Sanitizer"), std::string::npos) << line;
        EXPECT_EQ(line.find("runtime error"), std::string::npos) << line;
    }
    const rapidjson::Value* home = r.nth("dump");
    const bool homeShown = home && (*home)["visible"].GetBool() && (*home)["world"][0].GetFloat() == 0.f &&
                           (*home)["world"][1].GetFloat() == 0.f;
    if (c.damage == Damage::HugeHeader) {
        EXPECT_TRUE(homeShown);
        EXPECT_NE(all.find("claims 40000x40000"), std::string::npos) << "no line names the refused size";
    }
    if (homeShown) {
        return;
    }
    // No home: the game must have stopped before the tour went on, saying which file it missed.
    EXPECT_EQ(r.count("error"), 0u) << "the game ran on without a home screen";
    EXPECT_EQ(r.exitCode, 1) << "a stop without the home screen must fail";
    bool named = false;
    for (const std::string& f : c.files) {
        named = named || all.find(fs::path(f).filename().string()) != std::string::npos;
    }
    EXPECT_TRUE(named) << "no message names the damaged file";
}

INSTANTIATE_TEST_SUITE_P(EachFile, BadAssets, testing::ValuesIn(cases()), caseName);

} // namespace
