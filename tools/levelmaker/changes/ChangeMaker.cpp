#include "ChangeMaker.hpp"

#include "DifferenceFinder.hpp"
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
#include <numeric>
#include <optional>

namespace levelmaker::changes {
namespace {

// Most segments a photo's edits are tried on, and the edits kept per segment.
constexpr std::size_t kMaxSegments = 160;
constexpr int kEditsPerSegment = 2;
// Rounds of proving the whole pair and replacing the changes that fail it.
constexpr int kProofRounds = 4;
// The checker's difficulty band of each level of difficulty (0 is a large high-contrast object).
struct Band {
    double low;
    double high;
};
constexpr std::array<Band, 3> kBands = {Band{0.0, 1.3}, Band{0.9, 2.4}, Band{2.0, 5.0}};
// A candidate's cost grows with its distance outside the band, with each chosen change of its kind and
// with how close it comes to the changes already chosen (within kSpreadReach px).
constexpr double kBandCost = 3.0;
constexpr double kKindCost = 0.35;
constexpr double kSpreadCost = 1.5;
constexpr double kSpreadReach = 240.0;
// Easy levels lean to objects that stand out (spectral-residual saliency, kSalientAt or more over the
// picture's mean counts as fully salient), hard ones to objects that do not; medium to neither.
constexpr double kSalienceCost = 0.6;
constexpr double kSalientAt = 4.0;

constexpr int kWidth = LevelMaker::kWidth;
constexpr int kHeight = LevelMaker::kHeight;
constexpr int kHalf = levelcheck::LevelChecker::kHalfSquare;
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

levelcheck::JpegImage toJpegImage(const cv::Mat& bgr) {
    cv::Mat rgb;
    cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
    const cv::Mat packed = rgb.isContinuous() ? rgb : rgb.clone();
    return levelcheck::JpegImage::fromRgb(
        packed.cols, packed.rows, std::vector<std::uint8_t>(packed.data, packed.data + packed.total() * 3));
}

struct Candidate {
    Edit edit;
    cv::Point centre; // of its touch square, as the finder places it
    double difficulty = 0;
    std::size_t order = 0; // draw order, breaking ties
    double salience = 0;   // the segment's, over the picture's mean
};

// The 80 x 80 touch square of this edit: centred on what it changed by more than a slight amount
// (blending may touch the pixels around an object by a level or two; the rest is left to the
// confinement to the squares), kept inside the picture's margin; nothing when that does not hold the
// whole notable change with the finder's room to spare.
std::optional<cv::Point> squareOf(const cv::Mat& picture, const Edit& edit) {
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
    const int lo = kHalf + DifferenceFinder::kAreaMargin;
    const cv::Point centre(std::clamp(notable.x + notable.width / 2, lo, kWidth - lo),
                           std::clamp(notable.y + notable.height / 2, lo, kHeight - lo));
    const int room = kHalf - DifferenceFinder::kPad;
    const cv::Rect inner(centre.x - room, centre.y - room, 2 * room, 2 * room);
    if ((inner & notable) != notable) {
        return std::nullopt;
    }
    return centre;
}

// The checker's measures of the edit in its touch square, on the unencoded pictures.
levelcheck::Difference measured(const cv::Mat& picture, const Edit& edit, cv::Point centre) {
    const cv::Rect patch =
        cv::Rect(centre.x - kHalf - 1, centre.y - kHalf - 1, 2 * kHalf + 2, 2 * kHalf + 2) &
        cv::Rect(0, 0, picture.cols, picture.rows);
    const cv::Rect both = patch | edit.area;
    cv::Mat local = picture(both).clone();
    Edit shifted = edit;
    shifted.area -= both.tl();
    shifted.applyTo(local);
    const cv::Rect inLocal(patch.tl() - both.tl(), patch.size());
    return levelcheck::DifferenceMeasure::measure(toJpegImage(picture(patch)), toJpegImage(local(inLocal)),
                                                  centre.x - patch.x, centre.y - patch.y);
}

bool clearForAll(const levelcheck::Difference& d, double headroom) {
    return std::all_of(levelcheck::kVisions.begin(), levelcheck::kVisions.end(),
                       [&](levelcheck::Vision v) { return d.colourMargin(v) >= headroom; });
}

double bandCost(double difficulty, Difficulty level) {
    const Band band = kBands[static_cast<std::size_t>(level)];
    if (difficulty < band.low) {
        return band.low - difficulty;
    }
    if (difficulty > band.high) {
        return difficulty - band.high;
    }
    return 0.0;
}

bool apart(cv::Point a, cv::Point b) {
    return !TouchArea{a.x, a.y, 2 * kHalf, 2 * kHalf}.overlaps(TouchArea{b.x, b.y, 2 * kHalf, 2 * kHalf});
}

// What adding candidate `i` to `chosen` costs, or nothing when its square or area is not apart from theirs.
std::optional<double> addCost(const std::vector<Candidate>& candidates,
                              const std::vector<std::size_t>& chosen, std::size_t i, Difficulty level) {
    const Candidate& c = candidates[i];
    int sameKind = 0;
    double nearest = kSpreadReach;
    for (std::size_t j : chosen) {
        const Candidate& o = candidates[j];
        if (!apart(c.centre, o.centre) || (c.edit.area & o.edit.area).area() != 0) {
            return std::nullopt;
        }
        sameKind += o.edit.kind == c.edit.kind ? 1 : 0;
        nearest = std::min(nearest, std::hypot(c.centre.x - o.centre.x, c.centre.y - o.centre.y));
    }
    const double salient = std::min(c.salience / kSalientAt, 1.0);
    const double lean = level == Difficulty::Easy ? 1.0 - salient : level == Difficulty::Hard ? salient : 0.0;
    return kBandCost * bandCost(c.difficulty, level) + kSalienceCost * lean + kKindCost * sameKind +
           kSpreadCost * (1.0 - nearest / kSpreadReach);
}

struct Pick {
    std::vector<std::size_t> chosen;
    double cost = 0;
};

// Adds the cheapest candidate that fits, again and again, until `pick` holds `count`.
void fillGreedily(const std::vector<Candidate>& candidates, const std::vector<bool>& used, Pick& pick,
                  std::size_t count, Difficulty level) {
    while (pick.chosen.size() < count) {
        std::optional<std::size_t> best;
        double bestCost = 0;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (used[i] || std::find(pick.chosen.begin(), pick.chosen.end(), i) != pick.chosen.end()) {
                continue;
            }
            const std::optional<double> cost = addCost(candidates, pick.chosen, i, level);
            if (cost && (!best || *cost < bestCost)) {
                best = i;
                bestCost = *cost;
            }
        }
        if (!best) {
            return;
        }
        pick.chosen.push_back(*best);
        pick.cost += bestCost;
    }
}

// Adds to `chosen` candidates that keep every square apart, until it holds `count`. Filling greedily from
// the cheapest candidate alone would let one crowded corner of good candidates use up the picture, so
// every candidate that fits is tried as the first one added: the pick with the most changes wins, then the
// cheapest.
void choose(const std::vector<Candidate>& candidates, std::vector<bool>& used,
            std::vector<std::size_t>& chosen, std::size_t count, Difficulty level) {
    Pick best{chosen, 0};
    fillGreedily(candidates, used, best, count, level);
    for (std::size_t first = 0; first < candidates.size() && chosen.size() < count; ++first) {
        if (used[first] || std::find(chosen.begin(), chosen.end(), first) != chosen.end()) {
            continue;
        }
        const std::optional<double> cost = addCost(candidates, chosen, first, level);
        if (!cost) {
            continue;
        }
        Pick pick{chosen, *cost};
        pick.chosen.push_back(first);
        fillGreedily(candidates, used, pick, count, level);
        if (pick.chosen.size() > best.chosen.size() ||
            (pick.chosen.size() == best.chosen.size() && pick.cost < best.cost - 1e-9)) {
            best = std::move(pick);
        }
    }
    for (std::size_t i : best.chosen) {
        used[i] = true;
    }
    chosen = std::move(best.chosen);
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
    // One thread and the library's plain code paths, so the same seed gives the same pixels on any
    // machine with this build of the library.
    cv::setNumThreads(1);
    cv::setUseOptimized(false);
    ChangeResult result;
    const cv::Mat picture = toMat(photo);
    std::vector<Region> regions = Segmenter::segment(picture);
    result.segments = static_cast<int>(regions.size());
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
            if (!EditJudge::judge(picture, *edit).ok()) {
                ++result.judgedOut;
                continue;
            }
            const std::optional<cv::Point> centre = squareOf(picture, *edit);
            if (!centre) {
                ++result.judgedOut;
                continue;
            }
            const levelcheck::Difference d = measured(picture, *edit, *centre);
            if (!clearForAll(d, kHeadroom)) {
                ++result.tooFaint;
                continue;
            }
            candidates.push_back(
                {std::move(*edit), *centre, d.difficulty, candidates.size(), region.salience});
            ++kept;
        }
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
            choose(candidates, used, chosen, want, options.difficulty);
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
        }
        ++result.tooFaint;
    }

    const std::string tried = std::to_string(result.segments) + " object-like segments, " +
                              std::to_string(candidates.size()) + " fair edits";
    if (chosen.size() < static_cast<std::size_t>(ChangeOptions::kMinDifferences)) {
        result.refusal = "the photo gives only " + std::to_string(chosen.size()) +
                         " fair difference(s), at least " + std::to_string(ChangeOptions::kMinDifferences) +
                         " are needed (" + tried +
                         "; a photo of several separate objects on plainer ground works best)";
        return result;
    }
    if (chosen.size() < want) {
        result.note = "only " + std::to_string(chosen.size()) + " of the " + std::to_string(want) +
                      " differences asked for could be made fair (" + tried + ")";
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
