/*
 * Groups the pictures of a folder by name, judges each pair on its own and builds a pack from
 * those that pass. scan gives the pairs in name order; make fits, aligns and compares their
 * pictures, writes two JPEGs per level into a staging folder, then the two JSON files, and has the
 * whole staged pack checked before the commit. The vector of accepted levels ties it together: its
 * length gives the next level number, and both JSON files are written from it. A fault in one pair
 * becomes a refusal and the loop goes on; a fault of the run itself ends it before the commit.
 */
#include "LevelMaker.hpp"

#include "Alignment.hpp"
#include "ChangeChoice.hpp"
#include "ChangeMaker.hpp"
#include "ChangeTracer.hpp"
#include "JpegWriter.hpp"
#include "LevelChecker.hpp"
#include "PackChecker.hpp"
#include "PackWriter.hpp"
#include "PairSheet.hpp"
#include "PictureFile.hpp"
#include "rules/LevelTable.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <stdexcept>

namespace levelmaker {
namespace {

namespace fs = std::filesystem;

// A difference's touch area grows to cover its change; the table records sizes other than 80 x 80.
constexpr bool kSizedAreas = true;

// The size test has to come first: with a text shorter than the tail the subtraction would wrap
// round to a huge position and compare would throw std::out_of_range.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// What is kept of an accepted level once its pictures are written. The level's number is not
// stored: it is the place in the vector plus one, so the order of that vector must not change
// between the pictures and the JSON files.
struct Level {
    std::string name;
    // Centres measured from the middle of the picture with y growing upwards, as make works them
    // out; at most 8 of them reach the table.
    std::vector<levelcheck::Position> positions;
    // Per difference (1-based), the simulated visions under which it is too faint.
    std::vector<std::pair<int, std::vector<std::string>>> colourVision;
};

// Review sheets lie beside the pack, which holds only what the game reads.
fs::path reviewFolder(const fs::path& out) {
    // A trailing slash survives lexically_normal and leaves the path without a filename. Dropping
    // it turns "packs/a/" into "packs/a" and then "packs/a-review"; without that step the result
    // would be "packs/a/-review", a folder inside the pack.
    fs::path clean = out.lexically_normal();
    if (!clean.has_filename()) {
        clean = clean.parent_path();
    }
    return clean.string() + "-review";
}

// Callers pass the user's output folder here, not the staging one, so sheets of refused pairs stay
// readable even when no pack is committed.
void writeSheet(const fs::path& out, const MakeOptions& options, const PairVerdict& verdict) {
    if (!options.reviewSheets) {
        return;
    }
    const fs::path folder = reviewFolder(out);
    std::error_code ec;
    // An existing folder is no error for create_directories, so this can run again for every pair.
    fs::create_directories(folder, ec);
    PairSheet::write((folder / (verdict.name + ".png")).string(), verdict);
}

// Binary mode keeps each "\n" as one byte on every platform, so the same levels give the same
// file. A stream that failed to open or to take the text throws, which make turns into an error of
// the run.
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// Builds the level table, one object per level, with level and pic_id both set to the place in the
// vector plus one. That number must match the n in the picture names make has already written.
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
        // All eight slots get their x and y keys, used or not: a level with 5 differences has its
        // places in pos1 to pos5 and kEmptyPair in pos6 to pos8. A ninth position would not be
        // written at all.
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

// Builds the pack's description. It numbers levels just as tableJson does, so both must be given
// the same vector in the same order.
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
        // The key is left out for a level whose differences show under every simulated vision, so
        // a reader has to treat a missing colour_vision as "nothing to report".
        if (!levels[i].colourVision.empty()) {
            // Differences a viewer with a colour deficiency may not find: the level is made all the same.
            writer.Key("colour_vision");
            writer.StartArray();
            for (const auto& [difference, visions] : levels[i].colourVision) {
                writer.StartObject();
                writer.Key("difference");
                writer.Int(difference);
                writer.Key("too_faint_under");
                writer.StartArray();
                for (const auto& v : visions) {
                    writer.String(v.c_str());
                }
                writer.EndArray();
                writer.EndObject();
            }
            writer.EndArray();
        }
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString()) + "\n";
}

// The checker's faults on one level written into the pack at `root` (none when it passes); colour
// deficiency failures go to `warnings`.
std::vector<std::string> checkerFaults(const levelcheck::LevelEntry& entry, const fs::path& root,
                                       std::vector<std::string>& warnings) {
    // The pictures are read back from the folder, so they must be on disk before this is called.
    // `warnings` is overwritten, not added to.
    levelcheck::CheckReport report;
    levelcheck::LevelChecker::checkLevel(entry, root.string(), 1, report,
                                         spotdiff::rules::BoundedFile::Links::Refuse, true);
    warnings = report.warnings;
    return report.errors;
}

// Levenshtein distance: the fewest single-character insertions, deletions and replacements that
// turn a into b. Only one row of the usual table is kept; after round i, row[j] is the distance
// between the first i characters of a and the first j of b. "harbour-chnged" against
// "harbour-changed" gives 1, and two swapped letters count as 2.
int editDistance(const std::string& a, const std::string& b) {
    std::vector<int> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = static_cast<int>(j);
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous round's row[j - 1], which the inner loop has already overwritten by
        // the time it is needed for a replacement.
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Saved before row[j] changes, because it is the diagonal of the next column.
            const int up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// Goes byte by byte. The lambda takes unsigned char because std::tolower is undefined for the
// negative values a plain char can hold for bytes above 127.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Words for a place of the fitted picture, in pixels of the author's original photo from its top-left.
std::string photoPlace(const Box& b, const PictureFile::Fit& fit, const std::string& file) {
    // Undoes the fit for one coordinate: the centre of pixel p lies at p + 0.5, the offset is
    // taken off and the scale divided out. With scale 0.5 and offset -20, p = 100 becomes (100.5 +
    // 20) / 0.5 = 241 in the photo.
    auto at = [&](double p, double offset) {
        return static_cast<int>(std::lround((p + 0.5 - offset) / fit.scale));
    };
    // Lengths need only the scale, not the offset: a box 30 px wide at scale 0.5 is 60 px wide in
    // the photo.
    const int w = static_cast<int>(std::lround(b.width() / fit.scale));
    const int h = static_cast<int>(std::lround(b.height() / fit.scale));
    return "at (" + std::to_string(at(b.centreX(), fit.offsetX)) + ", " +
           std::to_string(at(b.centreY(), fit.offsetY)) + ") of " + file + " (" + std::to_string(w) + " x " +
           std::to_string(h) + " px)";
}

// A long reason as lines a review sheet shows whole: split after each "; " and, within a part, at the
// last space before kSheetLine characters.
std::vector<std::string> sheetLines(const std::string& reason) {
    constexpr std::size_t kSheetLine = 150;
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < reason.size()) {
        const std::size_t semicolon = reason.find("; ", from);
        // The semicolon stays at the end of its line; the space after it is skipped below.
        std::size_t end = semicolon == std::string::npos ? reason.size() : semicolon + 1;
        if (end - from > kSheetLine) {
            const std::size_t space = reason.rfind(' ', from + kSheetLine);
            // A space at or before `from` belongs to text already taken and would give an empty or
            // wrapped length, so it is not accepted. A run with no usable space is cut hard: 200
            // characters without one become lines of 150 and 50. Either way `end` moves past
            // `from` and the loop ends.
            end = space != std::string::npos && space > from ? space : from + kSheetLine;
        }
        // Every line after the first is indented by two spaces, which come on top of the 150
        // characters.
        lines.push_back((lines.empty() ? "" : "  ") + reason.substr(from, end - from));
        from = end;
        while (from < reason.size() && reason[from] == ' ') {
            ++from;
        }
    }
    return lines;
}

// How a level made from a photo alone was made: its changes, its mean difficulty against the asked
// level's band, and any note.
std::string madeText(const changes::ChangeResult& result, changes::Difficulty level) {
    // The result begins with a space because make appends it straight after the word "difference"
    // or "differences" in the level's report line. Kinds are listed once per change, so the same
    // kind can appear twice.
    std::string kinds;
    for (const auto& c : result.changes) {
        kinds += (kinds.empty() ? "" : ", ") + std::string(changes::editName(c.kind));
    }
    const changes::Band band = changes::ChangeChoice::band(level);
    char difficulty[96];
    // snprintf cuts the text to the 95 characters the buffer holds besides its terminator, so a
    // longer band description is shortened, not written past the end.
    std::snprintf(difficulty, sizeof difficulty, "%s: mean difficulty %.2f, band %s",
                  changes::difficultyName(level), result.difficulty(), band.words().c_str());
    return " made from the photo (" + kinds + "; " + difficulty + ")" +
           (result.note.empty() ? "" : "; " + result.note);
}

} // namespace

// For callers that do not need the names of the files passed over.
std::vector<PairFiles> LevelMaker::scan(const std::string& folder) {
    std::vector<std::string> skipped;
    return scan(folder, skipped);
}

// Works in three passes: list the folder, group the sorted pictures by stem in a map, then match
// lone pictures whose changed suffix looks misspelt. An entry may come back incomplete, with one
// picture or with marks alone; judging that is left to make.
std::vector<PairFiles> LevelMaker::scan(const std::string& folder, std::vector<std::string>& skipped) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        throw std::runtime_error("cannot list " + folder + ": " + ec.message());
    }
    std::map<std::string, PairFiles> pairs;
    std::vector<fs::path> files;
    // When increment fails, the iterator becomes the end iterator and the loop simply stops, so ec
    // has to be looked at afterwards or a half-read folder would pass for a whole one.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        // Kept apart from ec so that a file whose type cannot be told is not mistaken for a failed
        // listing.
        std::error_code typeEc;
        // Hidden files and folders are passed over without a word: they do not get into `skipped`.
        if (name.empty() || name[0] == '.' || entry.is_directory(typeEc)) {
            continue;
        }
        // A picture's name that is no plain file (a link loop, a FIFO, a device) is taken all the same,
        // so the picture gate refuses its pair with the reason.
        if (PictureFile::isPicture(name)) {
            files.push_back(entry.path());
        } else if (entry.is_regular_file(typeEc)) {
            skipped.push_back(name);
        }
    }
    if (ec) {
        throw std::runtime_error("cannot list " + folder + ": " + ec.message());
    }
    // Directory order is unspecified. Sorting makes repeated runs agree, also on which of two
    // files with the same stem ends up in the slot.
    std::sort(files.begin(), files.end());
    std::sort(skipped.begin(), skipped.end());
    const std::string changedSuffix = kChangedSuffix;
    const std::string marksSuffix = kMarksSuffix;
    for (const auto& path : files) {
        std::string stem = path.stem().string();
        // Looking up pairs[stem] creates the entry, so "harbour-marks.png" with no pictures beside
        // it still comes out as a pair named "harbour", which make can then refuse by name.
        if (endsWith(stem, marksSuffix)) {
            stem.resize(stem.size() - marksSuffix.size());
            pairs[stem].name = stem;
            pairs[stem].marks = path.string();
            continue;
        }
        // Both "harbour.jpg" and "harbour-changed.png" end up under the key "harbour"; a stem
        // without the exact, case-sensitive suffix counts as an original.
        const bool changed = endsWith(stem, changedSuffix);
        if (changed) {
            stem.resize(stem.size() - changedSuffix.size());
        }
        PairFiles& pair = pairs[stem];
        pair.name = stem;
        std::string& slot = changed ? pair.changed : pair.original;
        // "harbour.jpg" and "harbour.png" want the same slot. The later path wins it, but the flag
        // makes the choice harmless, since make refuses the pair before loading anything.
        if (!slot.empty()) {
            pair.duplicate = true;
        }
        slot = path.string();
    }
    // A lone original and a lone picture whose name is near NAME-changed are one pair misnamed.
    std::vector<std::string> misnamed;
    // A misspelt suffix makes the changed picture look like an original of its own, so both halves
    // are lone originals here. "harbour" finds "harbour-chnaged" at distance 2, and also
    // "harbour-Changed", at distance 0 once in lower case. The other name must also begin with
    // this one, so that short unrelated names within 3 edits do not match.
    for (auto& [name, pair] : pairs) {
        if (pair.original.empty() || !pair.changed.empty()) {
            continue;
        }
        const std::string wanted = lower(name + changedSuffix);
        for (const auto& [other, candidate] : pairs) {
            if (other != name && candidate.changed.empty() && !candidate.original.empty() &&
                lower(other).rfind(lower(name), 0) == 0 && editDistance(lower(other), wanted) <= 3) {
                pair.suggestion = "rename " + fs::path(candidate.original).filename().string() + " to " +
                                  name + changedSuffix + fs::path(candidate.original).extension().string();
                misnamed.push_back(other);
            }
        }
    }
    // Erased only now, since removing an entry inside the loops above could invalidate the
    // iterator they stand on. The misnamed picture is then reported through its partner's
    // suggestion and not a second time as a lone original.
    for (const auto& name : misnamed) {
        pairs.erase(name);
    }
    std::vector<PairFiles> out;
    // The map hands the pairs out in byte order of their names, and this order decides the level
    // numbers.
    for (auto& [name, pair] : pairs) {
        out.push_back(std::move(pair));
    }
    return out;
}

// All options but the title keep their defaults: sheets are written, colour vision only warns, and
// a photo without a changed picture is refused.
MakeReport LevelMaker::make(const std::string& folder, const std::string& outFolder,
                            const std::string& title) {
    MakeOptions options;
    options.title = title;
    return make(folder, outFolder, options);
}

// Faults come at two levels. A pair that fails adds refusals and the loop moves on; a fault of the
// run adds to `errors` and returns at once. Since refusals do not stop the commit, a report can
// have levels above 0 and still not be ok().
MakeReport LevelMaker::make(const std::string& folder, const std::string& outFolder,
                            const MakeOptions& options) {
    MakeReport report;
    std::vector<PairFiles> pairs;
    std::vector<std::string> skipped;
    try {
        pairs = scan(folder, skipped);
    } catch (const std::exception& e) {
        report.errors.emplace_back(e.what());
        return report;
    }
    for (const auto& name : skipped) {
        report.notices.push_back("skipped " + name +
                                 ": not a picture the maker reads (.jpg, .jpeg, .png, .webp, .heic, .heif)");
    }
    PackWriter pack;
    std::string why;
    if (!pack.begin(outFolder, why)) {
        report.errors.push_back(why);
        return report;
    }
    if (options.reviewSheets) {
        // The sheets of an earlier run; nothing else in the folder is touched.
        std::error_code ec;
        // On a first run the folder is missing, which sets ec and ends the loop before its body.
        // Clearing has to happen before the pairs are handled, as each of them may write a new
        // sheet here.
        for (fs::directory_iterator it(reviewFolder(outFolder), ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->path().extension() == ".png") {
                fs::remove(it->path(), ec);
            }
        }
    }
    // From here `out` is the staging folder and `outFolder` the one the user named. Pictures and
    // JSON go to the first; sheets and messages use the second.
    const fs::path out = pack.staging();
    const assetgen::JpegWriter writer(kJpegQuality);
    std::vector<Level> levels;
    for (const PairFiles& pair : pairs) {
        // Only records the reason. It does not leave the loop, so each caller goes on with its own
        // `continue`, and one pair can collect several refusals.
        auto refuse = [&](const std::string& reason) {
            report.refusals.push_back(pair.name + ": " + reason);
        };
        if (pair.duplicate) {
            refuse("more than one picture has this name; keep one .jpg, .jpeg, .png, .webp or .heic of each");
            continue;
        }
        // True only for a lone original with change making switched on. Past the next block,
        // either this holds or both pictures are there, and the code below relies on it.
        const bool toMake = options.makeChanges && !pair.original.empty() && pair.changed.empty();
        if (!toMake && (pair.original.empty() || pair.changed.empty())) {
            if (!pair.suggestion.empty()) {
                refuse("there is no changed picture " + pair.name + kChangedSuffix + "; " + pair.suggestion);
            } else if (pair.original.empty() && pair.changed.empty()) {
                // An entry without any picture can only have come from a marks file, so pair.marks
                // is set here.
                refuse("there are marks " + fs::path(pair.marks).filename().string() + " but no pictures " +
                       pair.name + ".jpg and " + pair.name + kChangedSuffix + ".jpg");
            } else {
                refuse(pair.original.empty()
                           ? "there is a changed picture but no original " + pair.name + ".jpg/.png"
                           : "there is no changed picture " + pair.name + kChangedSuffix + ".jpg/.png");
            }
            continue;
        }
        // Counts levels accepted, not pairs seen: refused pairs do not use up the 60 places.
        // Tested before loading, so the pairs left over cost no picture work.
        if (static_cast<int>(levels.size()) == kMaxLevels) {
            refuse("the pack is full: a pack holds at most 60 levels");
            continue;
        }
        // Provisional until the pair is accepted. If two levels exist and this pair is refused,
        // the next one is given 3 again, which keeps the numbering free of gaps.
        const int n = static_cast<int>(levels.size()) + 1;
        const std::string top = (out / "pic" / ("1-" + std::to_string(n) + ".jpg")).string();
        const std::string bottom = (out / "pic" / ("1-" + std::to_string(n) + "a.jpg")).string();
        const std::string originalName = fs::path(pair.original).filename().string();
        // Anything thrown while this pair is loaded, compared or written becomes its refusal, and
        // the remaining pairs are still handled.
        try {
            const assetgen::Image original = PictureFile::load(pair.original);
            // Kept beside the fitted picture because it is needed twice more: to bring the changed
            // picture into the same frame, and to turn places back into the photo's own pixels for
            // messages.
            const PictureFile::Fit fit = PictureFile::fitOf(original.width, original.height, kWidth, kHeight);
            const assetgen::Image a = PictureFile::fit(original, kWidth, kHeight);
            assetgen::Image b;
            int outsideCount = 0;
            std::string made;
            if (toMake) {
                // The maker's own changed picture, made on the fitted photo; from here on it is
                // judged like an author's.
                const auto result = changes::ChangeMaker::make(
                    a, *options.makeChanges,
                    changes::ChangeMaker::photoSeed(options.makeChanges->seed, pair.name));
                if (!result.ok()) {
                    refuse(result.refusal);
                    // The photo's sheet shows why: the photo on both sides and the reason below.
                    PairVerdict verdict{pair.name, originalName, a, a, {}, 0, false};
                    verdict.found.problems = sheetLines("refused: " + result.refusal);
                    writeSheet(outFolder, options, verdict);
                    continue;
                }
                b = result.changed;
                made = madeText(result, options.makeChanges->difficulty);
            } else {
                const assetgen::Image changed = PictureFile::load(pair.changed);
                // Estimated on the full pictures, before any fitting. Fitting the changed one by
                // itself would give it its own scale and cut, and a cropped or rescaled copy would
                // no longer lie over the original.
                const auto aligned = Alignment::estimate(original, changed);
                if (!aligned) {
                    const std::string unexplained =
                        "no shift, crop, turn of up to 2.5 degrees or rescale of up to 8 % makes " +
                        fs::path(pair.changed).filename().string() + " match " + originalName + " (" +
                        std::to_string(original.width) + " x " + std::to_string(original.height) + " and " +
                        std::to_string(changed.width) + " x " + std::to_string(changed.height) +
                        "); the pictures differ in shape or content";
                    refuse(unexplained);
                    PairVerdict verdict{
                        pair.name, originalName, a, PictureFile::fit(changed, kWidth, kHeight), {}, 0, false};
                    verdict.found.problems.push_back(unexplained);
                    writeSheet(outFolder, options, verdict);
                    continue;
                }
                std::vector<std::uint8_t> outside;
                b = PictureFile::fitAligned(changed, aligned->transform, fit, kWidth, kHeight, outside);
                outsideCount = static_cast<int>(std::count(outside.begin(), outside.end(), 1));
                // Pixels the changed picture does not cover are copied from the original, so the
                // two sides are equal there and the finder sees no change where the author's crop
                // merely ended.
                for (std::size_t i = 0; i < outside.size(); ++i) {
                    if (outside[i] != 0) {
                        b.pixels[i] = a.pixels[i];
                    }
                }
            }
            FindOptions findOptions;
            findOptions.sizedAreas = kSizedAreas;
            findOptions.where = [&](const Box& box) { return photoPlace(box, fit, originalName); };
            // Rounds up, so a length given in photo pixels is never too short: 10 px at scale 0.3
            // is 33.3 and becomes 34.
            findOptions.photoLength = [&](int px) { return static_cast<int>(std::ceil(px / fit.scale)); };
            FindResult found;
            if (!pair.marks.empty()) {
                const assetgen::Image marks = PictureFile::load(pair.marks);
                // The marks go through the same fit call as the original, and only an equal size
                // yields the same scale and cut. With another size the marked islands would land
                // beside the changes they stand for.
                if (marks.width != original.width || marks.height != original.height) {
                    refuse(fs::path(pair.marks).filename().string() + " is " + std::to_string(marks.width) +
                           " x " + std::to_string(marks.height) + "; draw the marks on a copy of " +
                           originalName + " (" + std::to_string(original.width) + " x " +
                           std::to_string(original.height) + ")");
                    continue;
                }
                std::vector<Box> boxes;
                for (const Box& island : ChangeTracer::islands(PictureFile::fit(marks, kWidth, kHeight))) {
                    boxes.push_back(island);
                }
                found = DifferenceFinder::fromBoxes(a, b, boxes, findOptions);
            } else {
                found = DifferenceFinder::find(a, b, findOptions);
            }
            // Every change, accounted for.
            for (std::size_t i = 0; i < found.changes.size(); ++i) {
                const ChangeRecord& c = found.changes[i];
                std::string fate;
                switch (c.fate) {
                case ChangeFate::Difference: {
                    const auto& d = found.differences[static_cast<std::size_t>(c.difference)];
                    fate = "difference " + std::to_string(c.difference + 1);
                    // d.changes lists every change of the difference, this one included, so it is
                    // left out of its own list. If changes 0 and 2 form difference 0, the first
                    // reads "difference 1, merged with change 3".
                    if (d.changes.size() > 1) {
                        std::string with;
                        for (int k : d.changes) {
                            if (k != static_cast<int>(i)) {
                                with += (with.empty() ? "" : ", ") + std::to_string(k + 1);
                            }
                        }
                        fate += ", merged with change " + with;
                    }
                    if (!c.note.empty()) {
                        fate += "; " + c.note;
                    }
                    break;
                }
                case ChangeFate::Faint:
                    fate = "too faint to find, put back; " + c.problem;
                    break;
                case ChangeFate::TooLarge:
                    fate = "put back: " + c.problem + " to use it";
                    break;
                case ChangeFate::Surplus:
                    fate = "put back: a level holds at most 8 differences, and 8 others stand out more";
                    break;
                case ChangeFate::Refused:
                    fate = "refused: " + c.problem;
                    break;
                }
                report.changes.push_back(pair.name + ": change " + std::to_string(i + 1) + " " +
                                         photoPlace(c.box, fit, originalName) + ": " + fate);
            }
            for (const FaintChange& f : found.faint) {
                report.changes.push_back(
                    pair.name + ": a faint change " + photoPlace(f.box, fit, originalName) +
                    " was put back: make it about " + std::to_string(DifferenceFinder::percentToCount(f)) +
                    " % stronger to count");
            }
            // The share is rounded up so that a small strip is not reported as 0 %: of the 590 x
            // 550 = 324500 pixels, a single one gives (100 + 324499) / 324500 = 1.
            if (outsideCount > 0) {
                report.changes.push_back(
                    pair.name + ": " +
                    std::to_string((outsideCount * 100 + kWidth * kHeight - 1) / (kWidth * kHeight)) +
                    " % of the level's picture lies outside the changed picture's crop; "
                    "it shows the original there");
            }
            if (found.faintSpots > 0) {
                report.changes.push_back(pair.name + ": " + std::to_string(found.faintSpots) +
                                         " faint spot(s) below any change (noise) taken from the original");
            }
            // Starts as not made, which is what the sheet of a refused pair has to show; the flag
            // and the level number are set only after the checker has passed the level.
            PairVerdict verdict{pair.name, originalName, a, b, found, {}, false};
            if (!found.ok()) {
                for (const auto& problem : found.problems) {
                    refuse(problem);
                }
                writeSheet(outFolder, options, verdict);
                continue;
            }
            levelcheck::LevelEntry entry{n, n, {}};
            for (const FoundDifference& d : found.differences) {
                const int slot = static_cast<int>(entry.positions.size()) + 1;
                // Moves the area's centre from pixels counted from the top-left to an origin in
                // the middle with y upwards. In a 590 x 550 picture, (400, 100) becomes (400 -
                // 295, 275 - 100) = (105, 175).
                entry.positions.push_back(
                    {slot, d.area.cx - kWidth / 2, kHeight / 2 - d.area.cy, {d.area.w, d.area.h}});
            }
            // Both pictures must be written before checkerFaults runs, because it works on the
            // files in the staging folder.
            writer.write(top, a);
            writer.write(bottom, DifferenceFinder::confine(a, b, found.differences));
            std::vector<std::string> colourWarnings;
            const auto faults = checkerFaults(entry, out, colourWarnings);
            Level level{pair.name, entry.positions, {}};
            for (std::size_t i = 0; i < found.differences.size(); ++i) {
                std::vector<std::string> visions;
                for (levelcheck::Vision v : levelcheck::kVisions) {
                    // Normal sight is passed over, as the list is to name colour deficiencies
                    // only.
                    if (v != levelcheck::Vision::Normal && !found.differences[i].measure.visible(v)) {
                        visions.emplace_back(levelcheck::visionName(v));
                    }
                }
                if (!visions.empty()) {
                    level.colourVision.emplace_back(static_cast<int>(i) + 1, visions);
                }
            }
            // Built once for two uses: refusals when colourBlindSafe is set, otherwise warnings on
            // a level that is made all the same.
            std::vector<std::string> colourLines;
            for (const auto& [difference, visions] : level.colourVision) {
                std::string list;
                for (const auto& v : visions) {
                    list += (list.empty() ? "" : ", ") + v;
                }
                colourLines.push_back(
                    "difference " + std::to_string(difference) + " " +
                    photoPlace(found.differences[static_cast<std::size_t>(difference - 1)].box, fit,
                               originalName) +
                    " is too faint to find under " + list);
            }
            // The pictures are already in the staging folder under a number this pair will not
            // keep. They are removed so that, if no later pair takes the number, the pack does not
            // hold pictures without a level.
            if (!faults.empty() || (options.colourBlindSafe && !colourLines.empty())) {
                std::error_code ec;
                fs::remove(top, ec);
                fs::remove(bottom, ec);
                for (const auto& f : faults) {
                    refuse("the level checker rejects it: " + f);
                }
                if (options.colourBlindSafe) {
                    for (const auto& line : colourLines) {
                        refuse(line + " (--colour-blind-safe)");
                    }
                }
                writeSheet(outFolder, options, verdict);
                continue;
            }
            verdict.made = true;
            verdict.level = n;
            for (const auto& line : colourLines) {
                report.warnings.push_back(pair.name + ": " + line + "; the level is made all the same");
            }
            if (static_cast<int>(found.differences.size()) < kFewDifferences) {
                report.warnings.push_back(pair.name + ": only " + std::to_string(found.differences.size()) +
                                          " difference(s); a level is more fun with 3 to 8");
            }
            writeSheet(outFolder, options, verdict);
            // This is what claims number n: the next pair counts from the longer vector. It stands
            // after the checks, so a refused pair never gets a row in the JSON files.
            levels.push_back(level);
            report.lines.push_back("level " + std::to_string(n) + " (" + pair.name +
                                   "): " + std::to_string(entry.positions.size()) +
                                   (entry.positions.size() == 1 ? " difference" : " differences") + made);
        } catch (const std::exception& e) {
            refuse(e.what());
        }
    }
    // Returns without a commit, so the earlier pack stays. The review sheets lie outside it and
    // have been written by now, which lets the author see why nothing passed.
    if (levels.empty()) {
        report.errors.push_back("no pair made a level; " + outFolder + " is left as it was");
        return report;
    }
    try {
        // Written after the loop, when the set of levels is final, and before the check below,
        // which needs the complete pack.
        writeText(out / "level" / spotdiff::rules::LevelTable::kFileName, tableJson(levels));
        writeText(out / levelcheck::PackChecker::kPackFile, packJson(options.title, pack.packId(), levels));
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
    // The last step, and the one that puts the staged pack in place of the old one. report.levels
    // is set only after it succeeds, so a count above 0 means the new pack is in the output
    // folder.
    if (!pack.commit(why)) {
        report.errors.push_back(why);
        return report;
    }
    report.levels = static_cast<int>(levels.size());
    return report;
}

} // namespace levelmaker
