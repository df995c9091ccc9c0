#include "LevelMaker.hpp"

#include "JpegWriter.hpp"
#include "LevelChecker.hpp"
#include "PackChecker.hpp"
#include "PackWriter.hpp"
#include "rules/LevelTable.hpp"
#include "PictureFile.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <stdexcept>

namespace levelmaker {
namespace {

namespace fs = std::filesystem;

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string sizeText(const assetgen::Image& image) {
    return std::to_string(image.width) + " x " + std::to_string(image.height);
}

bool beyondTolerance(double a, double b) {
    return std::abs(a / b - 1.0) > LevelMaker::kSizeTolerance;
}

// Why two pictures cannot be one pair, or "".
std::string sizeFault(const assetgen::Image& a, const assetgen::Image& b) {
    const double shapeA = static_cast<double>(a.width) / a.height;
    const double shapeB = static_cast<double>(b.width) / b.height;
    if (beyondTolerance(shapeA, shapeB)) {
        return "the pictures differ in shape (" + sizeText(a) + " and " + sizeText(b) + ")";
    }
    if (beyondTolerance(a.width, b.width) || beyondTolerance(a.height, b.height)) {
        return "the pictures differ in size (" + sizeText(a) + " and " + sizeText(b) + ")";
    }
    return {};
}

struct Level {
    std::string name;
    std::vector<levelcheck::Position> positions;
};

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::string tableJson(const std::vector<Level>& levels) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    writer.StartArray();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        writer.StartObject();
        writer.Key("level");
        writer.Int(n);
        writer.Key("pic_id");
        writer.Int(n);
        for (std::size_t slot = 0; slot < 8; ++slot) {
            const auto& ps = levels[i].positions;
            const bool used = slot < ps.size();
            const std::string key = "pos" + std::to_string(slot + 1);
            constexpr int kEmpty = spotdiff::rules::LevelTable::kEmptyPair;
            writer.Key((key + "_x").c_str());
            writer.Int(used ? ps[slot].x : kEmpty);
            writer.Key((key + "_y").c_str());
            writer.Int(used ? ps[slot].y : kEmpty);
            // Only a touch area of its own is written: tables without sizes read as before.
            if (used && !ps[slot].area.isDefault()) {
                writer.Key((key + "_w").c_str());
                writer.Int(ps[slot].area.width);
                writer.Key((key + "_h").c_str());
                writer.Int(ps[slot].area.height);
            }
        }
        writer.EndObject();
    }
    writer.EndArray();
    return std::string(buffer.GetString()) + "\n";
}

std::string packJson(const std::string& title, const std::string& id, const std::vector<Level>& levels) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    writer.StartObject();
    writer.Key("title");
    writer.String(title.c_str());
    writer.Key("id");
    writer.String(id.c_str());
    writer.Key("levels");
    writer.StartArray();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        writer.StartObject();
        writer.Key("level");
        writer.Int(static_cast<int>(i) + 1);
        writer.Key("name");
        writer.String(levels[i].name.c_str());
        writer.Key("differences");
        writer.Int(static_cast<int>(levels[i].positions.size()));
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString()) + "\n";
}

// The checker's verdict on one level written into the pack at `root`, as a refusal reason ("" when
// it passes).
std::string checkerVerdict(const levelcheck::LevelEntry& entry, const fs::path& root) {
    levelcheck::CheckReport report;
    if (levelcheck::LevelChecker::checkLevel(entry, root.string(), 1, report)) {
        return {};
    }
    std::string all;
    for (const auto& e : report.errors) {
        all += (all.empty() ? "" : "; ") + e;
    }
    const bool faint = std::any_of(report.errors.begin(), report.errors.end(), [](const std::string& e) {
        return e.find("no clear difference") != std::string::npos;
    });
    return (faint ? "a change is too faint to see (level checker: " : "the level checker rejects it (") +
           all + ")";
}

} // namespace

std::vector<PairFiles> LevelMaker::scan(const std::string& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        throw std::runtime_error("cannot list " + folder + ": " + ec.message());
    }
    std::map<std::string, PairFiles> pairs;
    std::vector<fs::path> files;
    for (const auto& entry : it) {
        if (entry.is_regular_file() && PictureFile::isPicture(entry.path().filename().string())) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::string stem = path.stem().string();
        const bool changed = endsWith(stem, kChangedSuffix);
        if (changed) {
            stem.resize(stem.size() - std::string(kChangedSuffix).size());
        }
        PairFiles& pair = pairs[stem];
        pair.name = stem;
        std::string& slot = changed ? pair.changed : pair.original;
        if (!slot.empty()) {
            pair.duplicate = true;
        }
        slot = path.string();
    }
    std::vector<PairFiles> out;
    for (auto& [name, pair] : pairs) {
        out.push_back(std::move(pair));
    }
    return out;
}

MakeReport LevelMaker::make(const std::string& folder, const std::string& outFolder,
                            const std::string& title) {
    MakeReport report;
    std::vector<PairFiles> pairs;
    try {
        pairs = scan(folder);
    } catch (const std::exception& e) {
        report.errors.emplace_back(e.what());
        return report;
    }
    PackWriter pack;
    std::string why;
    if (!pack.begin(outFolder, why)) {
        report.errors.push_back(why);
        return report;
    }
    const fs::path out = pack.staging();
    const assetgen::JpegWriter writer(kJpegQuality);
    std::vector<Level> levels;
    for (const PairFiles& pair : pairs) {
        auto refuse = [&](const std::string& reason) {
            report.refusals.push_back(pair.name + ": " + reason);
        };
        if (pair.duplicate) {
            refuse("more than one picture has this name; keep one .jpg, .jpeg or .png of each");
            continue;
        }
        if (pair.original.empty() || pair.changed.empty()) {
            refuse(pair.original.empty()
                       ? "there is a changed picture but no original " + pair.name + ".jpg/.png"
                       : "there is no changed picture " + pair.name + kChangedSuffix + ".jpg/.png");
            continue;
        }
        if (static_cast<int>(levels.size()) == kMaxLevels) {
            refuse("the pack is full: a pack holds at most 60 levels");
            continue;
        }
        const int n = static_cast<int>(levels.size()) + 1;
        const std::string top = (out / "pic" / ("1-" + std::to_string(n) + ".jpg")).string();
        const std::string bottom = (out / "pic" / ("1-" + std::to_string(n) + "a.jpg")).string();
        try {
            const assetgen::Image original = PictureFile::load(pair.original);
            const assetgen::Image changed = PictureFile::load(pair.changed);
            if (const std::string fault = sizeFault(original, changed); !fault.empty()) {
                refuse(fault);
                continue;
            }
            const assetgen::Image a = PictureFile::fit(original, kWidth, kHeight);
            const assetgen::Image b = PictureFile::fit(changed, kWidth, kHeight);
            const FindResult found = DifferenceFinder::find(a, b);
            if (!found.ok()) {
                refuse(found.refusal);
                continue;
            }
            levelcheck::LevelEntry entry{n, n, {}};
            for (const FoundDifference& d : found.differences) {
                const int slot = static_cast<int>(entry.positions.size()) + 1;
                entry.positions.push_back({slot, d.centreX - kWidth / 2, kHeight / 2 - d.centreY});
            }
            writer.write(top, a);
            writer.write(bottom, DifferenceFinder::confine(a, b, found.differences));
            if (const std::string verdict = checkerVerdict(entry, out); !verdict.empty()) {
                std::error_code ec;
                fs::remove(top, ec);
                fs::remove(bottom, ec);
                refuse(verdict);
                continue;
            }
            levels.push_back({pair.name, entry.positions});
            report.lines.push_back("level " + std::to_string(n) + " (" + pair.name +
                                   "): " + std::to_string(entry.positions.size()) + " differences" +
                                   (found.faintSpots > 0
                                        ? "; " + std::to_string(found.faintSpots) +
                                              " faint spot(s) elsewhere taken from the original"
                                        : ""));
        } catch (const std::exception& e) {
            refuse(e.what());
        }
    }
    if (levels.empty()) {
        report.errors.push_back("no pair made a level; " + outFolder + " is left as it was");
        return report;
    }
    try {
        writeText(out / "level" / spotdiff::rules::LevelTable::kFileName, tableJson(levels));
        writeText(out / levelcheck::PackChecker::kPackFile, packJson(title, pack.packId(), levels));
    } catch (const std::exception& e) {
        report.errors.emplace_back(e.what());
        return report;
    }
    // The pack as a whole, by the same check the game and levelcheck --pack run, before it replaces
    // anything.
    const levelcheck::PackReport check = levelcheck::PackChecker(out.string()).run();
    report.errors.insert(report.errors.end(), check.errors.begin(), check.errors.end());
    if (!check.ok()) {
        report.errors.push_back("the new pack fails its check; " + outFolder + " is left as it was");
        return report;
    }
    if (!pack.commit(why)) {
        report.errors.push_back(why);
        return report;
    }
    report.levels = static_cast<int>(levels.size());
    return report;
}

} // namespace levelmaker
