/*
 * Turns changed boxes of two pictures into the touch areas of a level, and records what became of
 * each change. find() takes its boxes from the tracer and fromBoxes() from the caller; both run
 * plan(), which makes a candidate per box, clears overlaps by moving, joining or dropping, and
 * passes the survivors to judgeAsShown() for the measure that counts. Candidates, records and
 * differences refer to each other by index into FindResult::changes, so the records keep the order
 * of the boxes until find() renumbers them at its end. Visibility is measured on JPEG-coded
 * copies, not on the raw pixels.
 */
#include "DifferenceFinder.hpp"

#include "JpegImage.hpp"
#include "JpegWriter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace levelmaker {
namespace {

using levelcheck::JpegImage;
using levelcheck::Vision;

// Encodes and decodes again, so that a measurement includes the coding loss at kJpegQuality, which
// can weaken a slight change or add ringing around it.
JpegImage stored(const assetgen::Image& image) {
    return JpegImage::decode(assetgen::JpegWriter(DifferenceFinder::kJpegQuality).encode(image), "picture");
}

// A difference being planned: its changes, its area and the range its centre may move in.
struct Candidate {
    Box box;
    // Indices into FindResult::changes. plan() fills them in after make(); a joined candidate
    // carries those of both parts, and no index is in two candidates at once.
    std::vector<int> changes;
    TouchArea area;
    // Limits for area.cx and area.cy. They are computed for the present area size and box, so a
    // joined box needs a new candidate from make().
    int fromX = 0, toX = 0, fromY = 0, toY = 0;
    levelcheck::Difference measure;
    double margin = 0.0;
    std::string note; // what was left out of the change, if anything
};

// The area's size on one axis: the change with its pad, at least the square, even so the centre halves it.
int areaSize(int lo, int hi) {
    // A change 60 px wide needs 66 and gets the 80 px square; one 91 px wide needs 97 and gets 98.
    // The size must be even because placement, overlap test and measure all work with w / 2 and h
    // / 2.
    const int size = std::max(DifferenceFinder::kSquare, hi - lo + 1 + 2 * DifferenceFinder::kPad);
    return size + size % 2;
}

std::string percentStronger(double margin) {
    return std::to_string(
        static_cast<int>(std::ceil((1.0 / std::max(margin, 0.01) - 1.0) * 100.0 / 5.0) * 5));
}

std::string faintAdvice(double margin) {
    // Below 0.05 the percentage would exceed 1900, which helps nobody, so plain words replace it.
    return margin < 0.05 ? std::string("the pictures hardly differ there")
                         : "make it about " + percentStronger(margin) + " % stronger";
}

// Builds and measures candidates for one pair of pictures. Both are coded once, in the
// constructor, and reused for every candidate. Its methods are const: what a candidate becomes is
// decided in plan() and judgeAsShown().
class Planner {
public:
    Planner(const assetgen::Image& top, const assetgen::Image& bottom, const FindOptions& options)
        : m_top(stored(top)), m_bottom(stored(bottom)), m_options(options) {}

    // The candidate covering `box`, or the problem that prevents one.
    // `tooLarge` tells a change too large for any area from the other problems.
    std::optional<Candidate> make(const Box& box, std::string& problem, bool* tooLarge = nullptr) const {
        Candidate c;
        c.box = box;
        const AreaPlacement place = DifferenceFinder::placement(box);
        c.area = place.area;
        c.fromX = place.fromX;
        c.toX = place.toX;
        c.fromY = place.fromY;
        c.toY = place.toY;
        const int maxW = m_options.sizedAreas ? DifferenceFinder::kMaxAreaWidth : DifferenceFinder::kSquare;
        const int maxH = m_options.sizedAreas ? DifferenceFinder::kMaxAreaHeight : DifferenceFinder::kSquare;
        // Tested before the size limit and without setting `tooLarge`: for a traced clear change,
        // plan() then refuses the pair with this message instead of putting one oversized edit
        // back and carrying on.
        if (box.width() >= DifferenceFinder::kWidth * 9 / 10 ||
            box.height() >= DifferenceFinder::kHeight * 9 / 10) {
            problem = "the pictures differ right across the picture " + m_options.where(box) +
                      ": they do not line up (another shot, or another shape cut from it?)";
            return std::nullopt;
        }
        // The area already includes the pad and the rounding to even. With the 80 px square, a
        // change 74 px wide just fits (74 + 6), while one of 75 needs 81, rounded to 82, and
        // fails. That is why the message quotes the limit less twice kPad.
        if (c.area.w > maxW || c.area.h > maxH) {
            problem = "the change " + m_options.where(box) +
                      " is larger than a touch area may be; shrink it below " +
                      std::to_string(m_options.photoLength(maxW - 2 * DifferenceFinder::kPad)) + " x " +
                      std::to_string(m_options.photoLength(maxH - 2 * DifferenceFinder::kPad)) + " px";
            if (tooLarge != nullptr) {
                *tooLarge = true;
            }
            return std::nullopt;
        }
        const int edge = DifferenceFinder::kAreaMargin;
        // A change reaching into the picture's rim keeps the part its area can hold; the rest is put back.
        const int shortX = std::max(0, c.fromX - c.toX);
        const int shortY = std::max(0, c.fromY - c.toY);
        // An empty range means that no centre gives the change its full room. The shortage
        // includes margin and pad: a change starting at column 0 is short by kAreaMargin + kPad.
        // Beyond half the change's own size too little of it would remain, so it is refused.
        if (shortX > box.width() / 2 || shortY > box.height() / 2) {
            problem = "the change " + m_options.where(box) +
                      " lies too close to the picture's edge for a touch area; "
                      "move it " +
                      std::to_string(m_options.photoLength(std::max(shortX, shortY))) + " px further in";
            return std::nullopt;
        }
        // The range shrinks to the one centre that puts the area against the margin on the
        // change's side. This also makes from <= to again, which the clamps below need, and stops
        // spread() from moving the area on this axis.
        if (shortX > 0) {
            c.fromX = c.toX = box.centreX() < DifferenceFinder::kWidth / 2
                                  ? edge + c.area.w / 2
                                  : DifferenceFinder::kWidth - edge - c.area.w / 2;
        }
        if (shortY > 0) {
            c.fromY = c.toY = box.centreY() < DifferenceFinder::kHeight / 2
                                  ? edge + c.area.h / 2
                                  : DifferenceFinder::kHeight - edge - c.area.h / 2;
        }
        if (shortX > 0 || shortY > 0) {
            c.note = "its outer " + std::to_string(m_options.photoLength(std::max(shortX, shortY))) +
                     " px at the picture's edge lie outside the touch area and were put back";
        }
        c.area.cx = std::clamp(box.centreX(), c.fromX, c.toX);
        c.area.cy = std::clamp(box.centreY(), c.fromY, c.toY);
        remeasure(c);
        return c;
    }

    // Measures against the whole changed picture, with all other changes still in it. That is a
    // first sifting; judgeAsShown() repeats it on the confined picture through the other overload.
    void remeasure(Candidate& c) const { remeasure(c, m_bottom); }

    // Measures `c` against `shown`, a changed picture as JPEG-coded.
    void remeasure(Candidate& c, const JpegImage& shown) const {
        // The measure takes half sizes. The margin is copied out for normal vision, and 1 is the
        // bar the callers compare it with.
        c.measure = levelcheck::DifferenceMeasure::measure(m_top, shown, c.area.cx, c.area.cy, c.area.w / 2,
                                                           c.area.h / 2);
        c.margin = c.measure.margin(Vision::Normal);
    }

    const FindOptions& options() const { return m_options; }

private:
    JpegImage m_top;
    JpegImage m_bottom;
    FindOptions m_options;
};

// Moves one axis's two centres apart by up to their ranges until they are `need` apart; false when the
// ranges do not allow it (nothing moved then). `moved` is the total movement.
bool spread(int& a, int fa, int ta, int& b, int fb, int tb, int need, int& moved) {
    // Works on the lower and the higher centre, whichever argument holds them, and writes them
    // back in the same roles, so the two never swap sides. Both centres must start inside their
    // ranges, or the room computed below would be negative.
    const bool aLow = a <= b;
    int lo = aLow ? a : b;
    int hi = aLow ? b : a;
    const int loFrom = aLow ? fa : fb;
    const int hiTo = aLow ? tb : ta;
    int deficit = need - (hi - lo);
    moved = 0;
    if (deficit <= 0) {
        return true;
    }
    // Tested before anything moves, so a failure leaves both centres as they were. Once it passes,
    // the two moves below together cover the whole deficit.
    if (hiTo - loFrom < need) {
        return false;
    }
    // The higher centre moves first and the lower one makes up the rest. With centres 100 and 170,
    // limits 95 and 180 and a need of 84, the deficit is 14: the higher goes up 10 to 180, the
    // lower down 4 to 96.
    const int up = std::min(deficit, hiTo - hi);
    hi += up;
    deficit -= up;
    const int down = std::min(deficit, lo - loFrom);
    lo -= down;
    moved = up + down;
    (aLow ? a : b) = lo;
    (aLow ? b : a) = hi;
    return true;
}

// How many more px apart two areas must be, on their better axis, not to overlap.
int shortfall(const TouchArea& a, const TouchArea& b) {
    const int gap = DifferenceFinder::kAreaGap;
    // The distances match TouchArea::overlaps(), and clearing one axis is enough, hence the
    // smaller value. Two 80 px areas level with each other and 60 px apart lack 20 px plus the
    // gap.
    return std::min((a.w + b.w) / 2 + gap - std::abs(a.cx - b.cx),
                    (a.h + b.h) / 2 + gap - std::abs(a.cy - b.cy));
}

// Tries each axis on its own copies and keeps the one with less total movement, sideways on a tie.
// On failure `a` and `b` are unchanged. Measures are not renewed here: the caller must call
// remeasure() after a move.
bool separate(Candidate& a, Candidate& b) {
    Candidate ax = a, bx = b, ay = a, by = b;
    int movedX = 0;
    int movedY = 0;
    const bool okX = spread(ax.area.cx, a.fromX, a.toX, bx.area.cx, b.fromX, b.toX,
                            (a.area.w + b.area.w) / 2 + DifferenceFinder::kAreaGap, movedX);
    const bool okY = spread(ay.area.cy, a.fromY, a.toY, by.area.cy, b.fromY, b.toY,
                            (a.area.h + b.area.h) / 2 + DifferenceFinder::kAreaGap, movedY);
    if (okX && (!okY || movedX <= movedY)) {
        a = ax;
        b = bx;
        return true;
    }
    if (okY) {
        a = ay;
        b = by;
        return true;
    }
    return false;
}

// The candidates a level can show, top to bottom: with the other changes put back, the changed picture
// is confine()'s, JPEG-coded as the pack stores it, and each is judged on that, so the checker measures
// exactly what was judged. Of more than kMaxDifferences the most visible are kept and the rest put back
// (Surplus); one too faint as shown is put back as faint and the next in line takes its place.
std::vector<Candidate> judgeAsShown(const Planner& planner, const assetgen::Image& top,
                                    const assetgen::Image& bottom, std::vector<Candidate> live, bool byHand,
                                    FindResult& result) {
    // Strongest first, so the limit below cuts off the least visible. The stable sort keeps the
    // existing order among equal margins. From here on `faint` is indexed by position in this
    // sorted list.
    std::stable_sort(live.begin(), live.end(),
                     [](const Candidate& a, const Candidate& b) { return a.margin > b.margin; });
    std::vector<bool> faint(live.size(), false);
    std::vector<Candidate> kept;
    // Each further pass follows a pass that marked at least one more candidate faint, so the loop
    // ends. All chosen ones are measured again each time, because dropping or adding an area
    // changes the picture that gets coded; `kept` therefore holds results of the last pass alone.
    for (bool again = true; again;) {
        again = false;
        kept.clear();
        std::vector<std::size_t> chosen;
        std::vector<FoundDifference> areas;
        for (std::size_t i = 0; i < live.size(); ++i) {
            if (!faint[i] &&
                (byHand || static_cast<int>(chosen.size()) < DifferenceFinder::kMaxDifferences)) {
                chosen.push_back(i);
                // confine() reads just the area, so the change list and the measure can stay empty
                // here.
                areas.push_back({live[i].area, live[i].box, {}, {}});
            }
        }
        if (chosen.empty()) {
            break;
        }
        const JpegImage shown = stored(DifferenceFinder::confine(top, bottom, areas));
        for (std::size_t i : chosen) {
            Candidate c = live[i];
            planner.remeasure(c, shown);
            // A candidate passed plan() against the full changed picture but can still fall below
            // 1 here. Its margin and advice go to every record it joins; by hand it also becomes a
            // problem, since marked changes are not put back silently.
            if (c.margin < 1.0) {
                faint[i] = true;
                again = true;
                for (int k : c.changes) {
                    auto& record = result.changes[static_cast<std::size_t>(k)];
                    record.margin = c.margin;
                    record.problem = faintAdvice(c.margin);
                    record.fate = byHand ? ChangeFate::Refused : ChangeFate::Faint;
                    if (byHand) {
                        result.problems.push_back("the marked change " + planner.options().where(record.box) +
                                                  " is too faint to find; " + record.problem);
                    }
                }
            } else {
                kept.push_back(c);
            }
        }
    }
    // What is neither faint nor kept was cut off by the limit. Comparing change lists identifies a
    // candidate, because no two share an index.
    for (std::size_t i = 0; i < live.size(); ++i) {
        const bool shown = std::any_of(kept.begin(), kept.end(),
                                       [&](const Candidate& c) { return c.changes == live[i].changes; });
        if (!faint[i] && !shown) {
            for (int k : live[i].changes) {
                result.changes[static_cast<std::size_t>(k)].fate = ChangeFate::Surplus;
            }
        }
    }
    // Replaces the order by visibility with reading order, which becomes the numbering of the
    // differences.
    std::sort(kept.begin(), kept.end(), [](const Candidate& a, const Candidate& b) {
        return a.area.cy != b.area.cy ? a.area.cy < b.area.cy : a.area.cx < b.area.cx;
    });
    return kept;
}

// Boxes from `firstOptional` on are faint patches: one that cannot be placed or joined is dropped as
// faint, never a problem of the pair.
FindResult plan(const assetgen::Image& top, const assetgen::Image& bottom, const std::vector<Box>& boxes,
                const FindOptions& options, bool byHand, std::size_t firstOptional) {
    FindResult result;
    const Planner planner(top, bottom, options);
    std::vector<Candidate> live;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        ChangeRecord record;
        record.box = boxes[i];
        std::string problem;
        bool tooLarge = false;
        auto c = planner.make(boxes[i], problem, &tooLarge);
        // The order of these cases matters: an optional patch that cannot be placed leaves no
        // problem behind, an oversized traced change keeps its text in its record for later, and
        // anything else makes the pair fail.
        if (!c && i >= firstOptional) {
            record.fate = ChangeFate::Faint;
        } else if (!c && tooLarge && !byHand) {
            // One oversized edit need not cost the pair its other differences.
            record.fate = ChangeFate::TooLarge;
            record.problem = problem;
        } else if (!c) {
            record.fate = ChangeFate::Refused;
            record.problem = problem;
            result.problems.push_back(problem);
        } else {
            record.margin = c->margin;
            record.note = c->note;
            // The box's position is also its record's position, which holds because a record is
            // pushed for every box, even one without a candidate.
            c->changes.push_back(static_cast<int>(i));
            if (c->margin < 1.0) {
                const std::string advice = faintAdvice(c->margin);
                record.fate = byHand ? ChangeFate::Refused : ChangeFate::Faint;
                record.problem = advice;
                if (byHand) {
                    result.problems.push_back("the marked change " + options.where(boxes[i]) +
                                              " is too faint to find; " + advice);
                }
            } else {
                live.push_back(*c);
            }
        }
        result.changes.push_back(record);
    }

    // Areas must not overlap: move them apart where the changes leave room, else join the two changes.
    for (bool changed = true; changed;) {
        // Settles one overlapping pair, then starts over, as indices and areas may have changed.
        // It ends because a move leaves fewer overlapping pairs and every other outcome shortens
        // `live`.
        changed = false;
        for (std::size_t i = 0; i < live.size() && !changed; ++i) {
            for (std::size_t j = i + 1; j < live.size() && !changed; ++j) {
                if (!live[i].area.overlaps(live[j].area)) {
                    continue;
                }
                Candidate a = live[i];
                Candidate b = live[j];
                // The moved copies are accepted only if they hit no third area; otherwise one
                // conflict would be traded for another. `live` still holds the pair's old
                // positions, so those two are skipped by address.
                if (separate(a, b) && std::none_of(live.begin(), live.end(), [&](const Candidate& o) {
                        return (&o != &live[i] && &o != &live[j]) &&
                               (o.area.overlaps(a.area) || o.area.overlaps(b.area));
                    })) {
                    planner.remeasure(a);
                    planner.remeasure(b);
                    live[i] = a;
                    live[j] = b;
                    changed = true;
                    continue;
                }
                std::string problem;
                // make() applies the size and edge rules to the merged box afresh. A joint margin
                // below 1 is not looked at here; judgeAsShown() decides on it. The problem text is
                // dropped, as a failed join has its own outcomes below.
                auto joint = planner.make(live[i].box.merged(live[j].box), problem);
                if (joint) {
                    joint->changes = live[i].changes;
                    joint->changes.insert(joint->changes.end(), live[j].changes.begin(),
                                          live[j].changes.end());
                    live[i] = *joint;
                    live.erase(live.begin() + static_cast<std::ptrdiff_t>(j));
                    changed = true;
                    continue;
                }
                // True when a candidate consists of faint patches alone. Once joined with a clear
                // change it may no longer be dropped quietly. For boxes given by hand
                // `firstOptional` is their count, so none qualifies.
                const auto optional = [&](const Candidate& c) {
                    return std::all_of(c.changes.begin(), c.changes.end(),
                                       [&](int k) { return static_cast<std::size_t>(k) >= firstOptional; });
                };
                if (optional(live[j]) || optional(live[i])) {
                    const std::size_t drop = optional(live[j]) ? j : i;
                    for (int k : live[drop].changes) {
                        result.changes[static_cast<std::size_t>(k)].fate = ChangeFate::Faint;
                    }
                    live.erase(live.begin() + static_cast<std::ptrdiff_t>(drop));
                    changed = true;
                    continue;
                }
                const int more = shortfall(live[i].area, live[j].area);
                const std::string line = "the changes " + options.where(live[i].box) + " and " +
                                         options.where(live[j].box) +
                                         " are too close for two touch areas and too large together for one; "
                                         "move one " +
                                         std::to_string(more) + " px further from the other";
                result.problems.push_back(line);
                // Both changes are refused, since neither has a better claim to the place. The
                // records must be written before the erasing below, which invalidates these
                // pointers.
                for (const Candidate* c : {&live[i], &live[j]}) {
                    for (int k : c->changes) {
                        result.changes[static_cast<std::size_t>(k)].fate = ChangeFate::Refused;
                        result.changes[static_cast<std::size_t>(k)].problem = line;
                    }
                }
                // The later index goes first; erasing `i` first would shift the other candidate
                // down by one.
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(j));
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            }
        }
    }

    // Reported, but not cut: judgeAsShown() still measures every marked change, so the author also
    // learns which ones are too faint.
    if (byHand && static_cast<int>(live.size()) > DifferenceFinder::kMaxDifferences) {
        result.problems.push_back(std::to_string(live.size()) +
                                  " differences, at most 8 fit a level; put back " +
                                  std::to_string(live.size() - DifferenceFinder::kMaxDifferences) +
                                  " of them or join neighbours into one");
    }
    const std::vector<Candidate> kept = judgeAsShown(planner, top, bottom, live, byHand, result);
    for (const Candidate& c : kept) {
        // Taken before the push, so it is the position the new difference gets. Records of joined
        // changes all point to the same one.
        const int index = static_cast<int>(result.differences.size());
        result.differences.push_back({c.area, c.box, c.changes, c.measure});
        for (int k : c.changes) {
            auto& record = result.changes[static_cast<std::size_t>(k)];
            record.fate = ChangeFate::Difference;
            record.difference = index;
        }
    }
    // Too-large changes become problems only when nothing else is left to show; beside a usable
    // difference they remain a note in their records.
    if (result.differences.empty() && result.problems.empty()) {
        for (const ChangeRecord& record : result.changes) {
            if (record.fate == ChangeFate::TooLarge) {
                result.problems.push_back(record.problem);
            }
        }
    }
    if (result.differences.empty() && result.problems.empty()) {
        // Zero means there were no boxes other than optional patches, so the pair counts as having
        // no difference at all.
        result.problems.push_back(std::min(boxes.size(), firstOptional) == 0
                                      ? "the pictures show no difference"
                                      : "every change is too faint to find");
    }
    return result;
}

} // namespace

AreaPlacement DifferenceFinder::placement(const Box& box) {
    AreaPlacement p;
    p.area.w = areaSize(box.left, box.right);
    p.area.h = areaSize(box.top, box.bottom);
    // The lower limit keeps pad and margin on the far side, the upper one on the near side. For
    // columns 100 to 159 the area is 80 wide and, away from the rim, the centre may lie from 123
    // to 137: at 123 it covers 83 to 162, at 137 it covers 97 to 176.
    p.fromX = std::max(box.right + kPad + 1 - p.area.w / 2, kAreaMargin + p.area.w / 2);
    p.toX = std::min(box.left - kPad + p.area.w / 2, kWidth - kAreaMargin - p.area.w / 2);
    p.fromY = std::max(box.bottom + kPad + 1 - p.area.h / 2, kAreaMargin + p.area.h / 2);
    p.toY = std::min(box.top - kPad + p.area.h / 2, kHeight - kAreaMargin - p.area.h / 2);
    // std::clamp requires its bounds in order, so an empty range is treated here as its lower end.
    // The range itself stays empty for holds() and make() to see.
    p.area.cx = std::clamp(box.centreX(), p.fromX, std::max(p.fromX, p.toX));
    p.area.cy = std::clamp(box.centreY(), p.fromY, std::max(p.fromY, p.toY));
    return p;
}

bool TouchArea::overlaps(const TouchArea& o) const {
    const int gap = DifferenceFinder::kAreaGap;
    // Both axes must be too close for an overlap. The comparison is strict, so areas exactly
    // kAreaGap apart pass, which is the distance separate() aims for.
    return std::abs(cx - o.cx) < (w + o.w) / 2 + gap && std::abs(cy - o.cy) < (h + o.h) / 2 + gap;
}

int DifferenceFinder::percentToCount(const FaintChange& faint) {
    if (faint.margin > 0.0) {
        return std::stoi(percentStronger(faint.margin));
    }
    // Without a margin the tracer's peak is the yardstick: 8 against kPeakDeltaE of 14 gives 75 %.
    // The floor of 0.5 keeps the division defined and limits the result to 2700.
    const double factor = ChangeTracer::kPeakDeltaE / std::max(faint.peakDeltaE, 0.5);
    return static_cast<int>(std::ceil((factor - 1.0) * 100.0 / 5.0) * 5);
}

FindResult DifferenceFinder::find(const assetgen::Image& top, const assetgen::Image& bottom,
                                  const FindOptions& options) {
    const Trace trace = ChangeTracer::trace(top, bottom);
    std::vector<Box> boxes;
    for (const auto& c : trace.changes) {
        boxes.push_back(c.box);
    }
    // A patch too faint for the tracer may still stand out by its outline: the measure decides. One that
    // becomes no difference is reported as a faint change, as the tracer found it.
    for (const FaintChange& f : trace.faint) {
        boxes.push_back(f.box);
    }
    // The clear changes come first in `boxes`, so their count marks where the optional patches
    // begin. The loop below uses the same split to find a patch's entry in trace.faint.
    FindResult result = plan(top, bottom, boxes, options, false, trace.changes.size());
    result.faintSpots = trace.faintSpots;
    std::vector<FaintChange> unseen;
    // Maps old record positions to new ones, -1 for those taken out. With two clear changes and
    // three patches of which just the last became a difference, it reads 0, 1, -1, -1, 2.
    std::vector<int> renumbered(result.changes.size(), -1);
    std::vector<ChangeRecord> kept;
    for (std::size_t i = 0; i < result.changes.size(); ++i) {
        const ChangeFate fate = result.changes[i].fate;
        if (i >= trace.changes.size() && fate != ChangeFate::Difference && fate != ChangeFate::Surplus) {
            unseen.push_back(trace.faint[i - trace.changes.size()]);
            unseen.back().margin = result.changes[i].margin;
            continue;
        }
        renumbered[i] = static_cast<int>(kept.size());
        kept.push_back(result.changes[i]);
    }
    result.changes = std::move(kept);
    // These indices still count the removed patches. None of them maps to -1, because a record
    // belonging to a difference has the fate Difference and was kept.
    for (FoundDifference& d : result.differences) {
        for (int& k : d.changes) {
            k = renumbered[static_cast<std::size_t>(k)];
        }
    }
    // A patch that reaches into a touch area is left out of the report, since confine() takes the
    // changed picture's pixels there. The tests follow the area's half-open extent, cx - w/2 up to
    // but without cx + w/2.
    for (const FaintChange& f : unseen) {
        const bool shown =
            std::any_of(result.differences.begin(), result.differences.end(), [&](const FoundDifference& d) {
                const TouchArea& a = d.area;
                return f.box.right >= a.cx - a.w / 2 && f.box.left < a.cx + a.w / 2 &&
                       f.box.bottom >= a.cy - a.h / 2 && f.box.top < a.cy + a.h / 2;
            });
        if (!shown) {
            result.faint.push_back(f);
        }
    }
    return result;
}

FindResult DifferenceFinder::fromBoxes(const assetgen::Image& top, const assetgen::Image& bottom,
                                       const std::vector<Box>& boxes, const FindOptions& options) {
    // The count as `firstOptional` makes every box mandatory, and `byHand` turns faint or
    // oversized ones into problems and lifts the cut at kMaxDifferences.
    return plan(top, bottom, boxes, options, true, boxes.size());
}

assetgen::Image DifferenceFinder::confine(const assetgen::Image& original, const assetgen::Image& changed,
                                          const std::vector<FoundDifference>& differences) {
    assetgen::Image out = original;
    // Two px inside the area's rim: its rim pixels, which the checker's noise test still sees, keep
    // original neighbours even where a change was cut at the picture's edge.
    for (const FoundDifference& d : differences) {
        // The inset is smaller than kPad, so a change that has its full pad is still copied whole.
        // The bounds are also held inside the picture.
        const TouchArea& a = d.area;
        for (int y = std::max(0, a.cy - a.h / 2 + 2); y <= std::min(out.height - 1, a.cy + a.h / 2 - 2);
             ++y) {
            for (int x = std::max(0, a.cx - a.w / 2 + 2); x <= std::min(out.width - 1, a.cx + a.w / 2 - 2);
                 ++x) {
                // One index serves both pictures, so they must have the same width and height.
                const auto i = static_cast<std::size_t>(y) * out.width + x;
                out.pixels[i] = changed.pixels[i];
            }
        }
    }
    return out;
}

} // namespace levelmaker
