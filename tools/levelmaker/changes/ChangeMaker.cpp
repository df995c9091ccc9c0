#include "ChangeMaker.hpp"

#include "ChangeChoice.hpp"
#include "DifferenceFinder.hpp"
#include "EditCraft.hpp"
#include "EditJudge.hpp"
#include "EditMaker.hpp"
#include "JpegImage.hpp"
#include "JpegWriter.hpp"
#include "LevelChecker.hpp"
#include "LevelMaker.hpp"
#include "Rng.hpp"
#include "Segmenter.hpp"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <optional>

namespace levelmaker::changes {
namespace {

// Most segments a photo's edits are tried on, and the edits kept per segment.
constexpr std::size_t kMaxSegments = 160;
constexpr int kEditsPerSegment = 3;
// Rounds of proving the whole pair and replacing the changes that fail it.
constexpr int kProofRounds = 4;

constexpr int kWidth = LevelMaker::kWidth;
constexpr int kHeight = LevelMaker::kHeight;
// A change of this channel sum or less, left outside a square, cannot be seen.
constexpr int kSlightChange = 9;

cv::Mat toMat(const assetgen::Image& image) {
    cv::Mat bgra(image.height, image.width, CV_8UC4, const_cast<std::uint32_t*>(image.pixels.data()));
    cv::Mat bgr;
    cv::cvtColor(bgra, bgr, cv::COLOR_BGRA2BGR);
    return bgr;
}

assetgen::Image toImage(const cv::Mat& bgr) {
    assetgen::Image out;
    out.width = bgr.cols;
    out.height = bgr.rows;
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    cv::Mat bgra(out.height, out.width, CV_8UC4, out.pixels.data());
    cv::cvtColor(bgr, bgra, cv::COLOR_BGR2BGRA);
    return out;
}

// The touch area of this edit as the finder sizes and places it: around what it changed by more than a
// slight amount (blending may touch the pixels around an object by a level or two; the rest is left to
// the confinement to the areas); nothing when no allowed area holds the whole notable change.
std::optional<TouchArea> areaOf(const cv::Mat& picture, const Edit& edit) {
    cv::Mat edited = picture(edit.area).clone();
    edit.pixels.copyTo(edited, edit.footprint);
    cv::Mat diff;
    cv::absdiff(picture(edit.area), edited, diff);
    cv::Mat sum;
    cv::transform(diff, sum, cv::Matx13f(1, 1, 1));
    const cv::Rect notable = cv::boundingRect(sum > kSlightChange) + edit.area.tl();
    if (notable.area() == 0) {
        return std::nullopt;
    }
    const AreaPlacement place = DifferenceFinder::placement(
        Box{notable.x, notable.y, notable.x + notable.width - 1, notable.y + notable.height - 1});
    if (!place.holds() || place.area.w > DifferenceFinder::kMaxAreaWidth ||
        place.area.h > DifferenceFinder::kMaxAreaHeight) {
        return std::nullopt;
    }
    return place.area;
}

// The checker's measures of the edit in its touch area, on the unencoded pictures.
levelcheck::Difference measured(const cv::Mat& picture, const Edit& edit, const TouchArea& area) {
    const cv::Rect patch =
        cv::Rect(area.cx - area.w / 2 - 1, area.cy - area.h / 2 - 1, area.w + 2, area.h + 2) &
        cv::Rect(0, 0, picture.cols, picture.rows);
    const cv::Rect both = patch | edit.area;
    cv::Mat local = picture(both).clone();
    Edit shifted = edit;
    shifted.area -= both.tl();
    shifted.applyTo(local);
    const cv::Rect inLocal(patch.tl() - both.tl(), patch.size());
    return levelcheck::DifferenceMeasure::measure(EditCraft::jpegImageOf(picture(patch)),
                                                  EditCraft::jpegImageOf(local(inLocal)), area.cx - patch.x,
                                                  area.cy - patch.y, area.w / 2, area.h / 2);
}

// The margin a change needs on the ground of its touch area: kHeadroom, and more where the ground is
// busy (a share of pixels on a lightness edge above ChangeMaker::kPlainClutter), since a change of the
// same measures that stands out on plain ground is lost in a texture of moss or pebbles.
double busyHeadroom(const cv::Mat& picture, const TouchArea& area) {
    const cv::Rect patch = cv::Rect(area.cx - area.w / 2, area.cy - area.h / 2, area.w, area.h) &
                           cv::Rect(0, 0, picture.cols, picture.rows);
    const double clutter = levelcheck::DifferenceMeasure::clutter(EditCraft::jpegImageOf(picture(patch)));
    return ChangeMaker::kHeadroom *
           (1.0 + ChangeMaker::kBusyHeadroom * std::max(0.0, clutter - ChangeMaker::kPlainClutter));
}

bool clearForAll(const levelcheck::Difference& d, double headroom) {
    return std::all_of(levelcheck::kVisions.begin(), levelcheck::kVisions.end(),
                       [&](levelcheck::Vision v) { return d.colourMargin(v) >= headroom; });
}

// The whole pair through the maker's own path: the finder on the pictures (which measures each
// difference on the JPEG-coded pictures), the confinement to the touch areas and the level checker.
// Hands back the chosen candidates that fail (by index into `chosen`); empty when the pair passes
// with one difference per chosen change, handed back in `found`.
std::vector<std::size_t> failing(const assetgen::Image& photo, const cv::Mat& changed,
                                 const std::vector<Candidate>& candidates,
                                 const std::vector<std::size_t>& chosen,
                                 std::vector<FoundDifference>& found) {
    const assetgen::Image b = toImage(changed);
    FindOptions options;
    options.sizedAreas = true;
    const FindResult result = DifferenceFinder::find(photo, b, options);
    found.clear();
    // Each chosen change must own exactly one difference, and each difference one change.
    std::vector<std::size_t> bad;
    std::vector<int> owner(result.differences.size(), -1);
    for (std::size_t k = 0; k < chosen.size(); ++k) {
        const cv::Rect mine = candidates[chosen[k]].edit.changed;
        int matches = 0;
        for (std::size_t i = 0; i < result.differences.size(); ++i) {
            const Box& box = result.differences[i].box;
            const cv::Rect theirs(box.left, box.top, box.right - box.left + 1, box.bottom - box.top + 1);
            if ((mine & theirs).area() > 0) {
                owner[i] = owner[i] == -1 ? static_cast<int>(k) : -2;
                ++matches;
            }
        }
        if (matches != 1) {
            bad.push_back(k);
        }
    }
    for (std::size_t i = 0; i < owner.size(); ++i) {
        if (owner[i] < 0 && bad.empty()) {
            bad.push_back(chosen.size() - 1);
        }
    }
    if (!bad.empty() || !result.ok()) {
        if (bad.empty()) {
            bad.push_back(chosen.size() - 1);
        }
        return bad;
    }
    for (std::size_t i = 0; i < result.differences.size(); ++i) {
        const levelcheck::Difference& d = result.differences[i].measure;
        if (!clearForAll(d, 1.0)) {
            bad.push_back(static_cast<std::size_t>(owner[i]));
        }
    }
    if (!bad.empty()) {
        return bad;
    }
    const assetgen::JpegWriter writer(LevelMaker::kJpegQuality);
    const auto top = levelcheck::JpegImage::decode(writer.encode(photo), "photo");
    const auto bottom = levelcheck::JpegImage::decode(
        writer.encode(DifferenceFinder::confine(photo, b, result.differences)), "changed photo");
    levelcheck::LevelEntry entry{1, 1, {}};
    for (const FoundDifference& d : result.differences) {
        entry.positions.push_back({static_cast<int>(entry.positions.size()) + 1,
                                   d.area.cx - kWidth / 2,
                                   kHeight / 2 - d.area.cy,
                                   {d.area.w, d.area.h}});
    }
    std::vector<std::string> errors;
    std::vector<levelcheck::Difference> measures;
    levelcheck::LevelChecker::checkPair(entry, top, bottom, errors, measures);
    for (std::size_t i = 0; i < measures.size(); ++i) {
        if (!clearForAll(measures[i], 1.0)) {
            bad.push_back(static_cast<std::size_t>(owner[i]));
        }
    }
    if (bad.empty() && !errors.empty()) {
        // A fault outside every area: not expected, since nothing outside them changed.
        bad.push_back(chosen.size() - 1);
    }
    if (bad.empty()) {
        found = result.differences;
    }
    return bad;
}

// Why an edit is not clearly visible: the viewer it is faintest for.
std::string faintReason(const levelcheck::Difference& d) {
    levelcheck::Vision weakest = levelcheck::Vision::Normal;
    for (levelcheck::Vision v : levelcheck::kVisions) {
        if (d.colourMargin(v) < d.colourMargin(weakest)) {
            weakest = v;
        }
    }
    return weakest == levelcheck::Vision::Normal
               ? std::string("is too faint to find")
               : "is too faint to find under " + std::string(levelcheck::visionName(weakest));
}

// The library's state for the maker: one thread and the plain code paths, so the same seed gives the
// same pixels whatever the machine's cores and instruction set (with this build of the library); the
// caller's state is restored after.
class PlainLibraryPaths {
public:
    PlainLibraryPaths()
        : m_threads(cv::getNumThreads()), m_optimized(cv::useOptimized()), m_random(cv::theRNG()) {
        cv::setNumThreads(1);
        cv::setUseOptimized(false);
        // The library's own random source starts afresh, so a photo's pixels do not depend on what the
        // process did before (the photos before it in the folder).
        cv::theRNG() = cv::RNG();
    }
    ~PlainLibraryPaths() {
        cv::setNumThreads(m_threads);
        cv::setUseOptimized(m_optimized);
        cv::theRNG() = m_random;
    }
    PlainLibraryPaths(const PlainLibraryPaths&) = delete;
    PlainLibraryPaths& operator=(const PlainLibraryPaths&) = delete;

private:
    int m_threads;
    bool m_optimized;
    cv::RNG m_random;
};

} // namespace

double ChangeResult::difficulty() const {
    if (changes.empty()) {
        return 0.0;
    }
    double sum = 0;
    for (const MadeChange& c : changes) {
        sum += c.difficulty;
    }
    return sum / static_cast<double>(changes.size());
}

std::uint64_t ChangeMaker::photoSeed(std::uint64_t runSeed, const std::string& name) {
    // FNV-1a of the name: the same on every machine.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : name) {
        hash = (hash ^ c) * 0x100000001b3ull;
    }
    return assetgen::Rng::derive(runSeed, hash);
}

ChangeResult ChangeMaker::make(const assetgen::Image& photo, const ChangeOptions& options,
                               std::uint64_t seed) {
    const PlainLibraryPaths plain;
    ChangeResult result;
    ChangeTally& tally = result.tally;
    const cv::Mat picture = toMat(photo);
    std::vector<Region> regions = Segmenter::segment(picture);
    tally.segments = static_cast<int>(regions.size());
    assetgen::Rng rng(seed);
    rng.shuffle(regions);
    // When there are more than can be tried, the ones that stand out most are tried.
    std::stable_sort(regions.begin(), regions.end(),
                     [](const Region& a, const Region& b) { return a.salience > b.salience; });
    if (regions.size() > kMaxSegments) {
        regions.resize(kMaxSegments);
    }
    cv::Mat taken = cv::Mat::zeros(picture.size(), CV_8U);
    for (const Region& r : regions) {
        r.mask.copyTo(taken(r.box), r.mask);
    }

    std::vector<Candidate> candidates;
    for (const Region& region : regions) {
        int kept = 0;
        for (EditKind kind : EditMaker::kindsFor(region, rng)) {
            if (kept == kEditsPerSegment) {
                break;
            }
            std::optional<Edit> edit = EditMaker::make(kind, picture, region, taken, rng);
            if (!edit) {
                continue;
            }
            ++tally.tried;
            const EditVerdict verdict = EditJudge::judge(picture, *edit);
            if (!verdict.ok()) {
                tally.drop(verdict.fault);
                continue;
            }
            const std::optional<TouchArea> area = areaOf(picture, *edit);
            if (!area) {
                tally.drop("spreads wider than a touch area or lies too near the picture's edge");
                continue;
            }
            const levelcheck::Difference d = measured(picture, *edit, *area);
            if (!clearForAll(d, kHeadroom)) {
                tally.drop(faintReason(d));
                continue;
            }
            if (!clearForAll(d, busyHeadroom(picture, *area))) {
                tally.drop("is lost in the busy ground around it");
                continue;
            }
            candidates.push_back({std::move(*edit), *area, d.difficulty, candidates.size(), region.salience});
            ++kept;
        }
    }
    tally.fair = static_cast<int>(candidates.size());
    {
        // Fair edits of one object, or of objects side by side, cannot all be used: how many places
        // apart the photo offers at most.
        std::vector<bool> none(candidates.size(), false);
        std::vector<std::size_t> apart;
        ChangeChoice::choose(candidates, none, apart, ChangeOptions::kMaxDifferences, options.difficulty);
        tally.places = static_cast<int>(apart.size());
    }

    const auto want = static_cast<std::size_t>(
        std::clamp(options.differences, ChangeOptions::kMinDifferences, ChangeOptions::kMaxDifferences));
    std::vector<bool> used(candidates.size(), false);
    std::vector<std::size_t> chosen;
    std::vector<FoundDifference> found;
    cv::Mat changed;
    // Failing changes are replaced for kProofRounds rounds; after that they are only taken out, so the
    // changes that pass still make the level.
    for (int round = 0;; ++round) {
        if (round < kProofRounds) {
            ChangeChoice::choose(candidates, used, chosen, want, options.difficulty);
        }
        changed = picture.clone();
        for (std::size_t i : chosen) {
            candidates[i].edit.applyTo(changed);
        }
        if (chosen.empty()) {
            break;
        }
        std::vector<std::size_t> bad = failing(photo, changed, candidates, chosen, found);
        if (bad.empty()) {
            break;
        }
        std::sort(bad.begin(), bad.end());
        bad.erase(std::unique(bad.begin(), bad.end()), bad.end());
        for (auto it = bad.rbegin(); it != bad.rend(); ++it) {
            chosen.erase(chosen.begin() + static_cast<std::ptrdiff_t>(*it));
            ++tally.unproven;
        }
    }

    if (chosen.size() < static_cast<std::size_t>(ChangeOptions::kMinDifferences)) {
        result.refusal = "the photo gives only " + std::to_string(chosen.size()) +
                         " fair difference(s), at least " + std::to_string(ChangeOptions::kMinDifferences) +
                         " are needed (" + tally.summary() + "); " + tally.advice();
        return result;
    }
    std::vector<std::string> notes;
    if (chosen.size() < want) {
        notes.push_back("only " + std::to_string(chosen.size()) + " of the " + std::to_string(want) +
                        " differences asked for could be made fair (" + tally.summary() + ")");
    }
    const std::string widened = ChangeChoice::bandNote(candidates, chosen, options.difficulty);
    if (!widened.empty()) {
        notes.push_back(widened);
    }
    for (const std::string& n : notes) {
        result.note += (result.note.empty() ? "" : "; ") + n;
    }
    result.changed = DifferenceFinder::confine(photo, toImage(changed), found);
    for (const FoundDifference& f : found) {
        const cv::Rect theirs(f.box.left, f.box.top, f.box.right - f.box.left + 1,
                              f.box.bottom - f.box.top + 1);
        for (std::size_t i : chosen) {
            const Candidate& c = candidates[i];
            if ((c.edit.changed & theirs).area() > 0) {
                result.changes.push_back(
                    {c.edit.kind, f.area.cx, f.area.cy, f.area.w, f.area.h, f.measure.difficulty});
            }
        }
    }
    return result;
}

} // namespace levelmaker::changes
