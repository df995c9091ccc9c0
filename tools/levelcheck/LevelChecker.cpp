/*
 * Checks that the level table is complete, that touch areas are well placed, and that each picture
 * pair differs visibly inside those areas and nowhere else. run() reads the table and passes each
 * level to checkLevel(), which reads the two pictures and hands their bytes to checkLevelBytes()
 * for the geometry, decoding and pair checks. Findings accumulate in one CheckReport, so a faulty
 * level does not stop the ones after it. The pair check relies on both pictures having the exact
 * level size, which it tests before touching a pixel.
 */
#include "LevelChecker.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>

namespace levelcheck {
namespace {

std::string levelName(const LevelEntry& e) {
    return "level " + std::to_string(e.level) + " pic " + std::to_string(e.picId);
}

int pixelX(const Position& p) {
    return p.pixelX();
}
int pixelY(const Position& p) {
    return p.pixelY();
}

// The table's x and y count from the picture's middle with y up; an author looking at the picture in an
// editor needs the pixel from its top-left corner as well.
std::string place(const Position& p) {
    return "position " + std::to_string(p.slot) + " (x " + std::to_string(p.x) + ", y " +
           std::to_string(p.y) + ": pixel " + std::to_string(pixelX(p)) + ", " + std::to_string(pixelY(p)) +
           " from the top-left)";
}

// The touch area of a position in picture pixels, rows from the top: [x0, x1) x [y0, y1).
struct AreaBox {
    int x0, y0, x1, y1;
};
// The far side is the near side plus the full extent, so an odd size loses nothing to the halving:
// width 81 around pixel 100 gives [60, 141). The box is not clipped and may reach past the
// picture.
AreaBox boxOf(const Position& p) {
    const int x0 = p.pixelX() - p.area.width / 2;
    const int y0 = p.pixelY() - p.area.height / 2;
    return {x0, y0, x0 + p.area.width, y0 + p.area.height};
}

std::string areaText(const Position& p) {
    return std::to_string(p.area.width) + " x " + std::to_string(p.area.height);
}

} // namespace

// Passes only when record i holds level i + 1 and the picture ids are a permutation of 1 to
// kLevels. Each rule is checked even if an earlier one failed, so one run lists all table faults.
void LevelChecker::checkTable(const std::vector<LevelEntry>& levels, std::vector<std::string>& errors) {
    if (static_cast<int>(levels.size()) != kLevels) {
        errors.push_back("level table has " + std::to_string(levels.size()) + " records, expected 60");
    }
    // Indexed directly by picture id, which leaves slot 0 unused.
    std::vector<int> seen(kLevels + 1, 0);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& e = levels[i];
        if (e.level != static_cast<int>(i) + 1) {
            errors.push_back("record " + std::to_string(i + 1) + " is level " + std::to_string(e.level) +
                             ", expected level " + std::to_string(i + 1));
        }
        // The range test must come first, because the id is used as an index in the next branch.
        if (e.picId < 1 || e.picId > kLevels) {
            // Comparing with exactly 2 reports a repeated picture once, at its second use; a third
            // use adds no further message.
            errors.push_back(levelName(e) + ": picture id outside 1..60");
        } else if (++seen[static_cast<std::size_t>(e.picId)] == 2) {
            errors.push_back(levelName(e) + ": picture id " + std::to_string(e.picId) +
                             " is used by another level");
        }
    }
    for (int id = 1; id <= kLevels; ++id) {
        if (seen[static_cast<std::size_t>(id)] == 0) {
            errors.push_back("no level shows picture " + std::to_string(id));
        }
    }
}

bool LevelChecker::checkGeometry(const LevelEntry& e, std::vector<std::string>& errors, int minPositions) {
    // errors may already hold faults from other checks, so success means that this call added
    // none.
    const std::size_t before = errors.size();
    const auto n = e.positions.size();
    // minPositions must not be negative, since the cast would turn it into a huge minimum.
    if (n < static_cast<std::size_t>(minPositions) || n > 8) {
        errors.push_back(levelName(e) + ": " + std::to_string(n) + " positions, expected " +
                         std::to_string(minPositions) + " to 8");
    }
    for (std::size_t i = 0; i < n; ++i) {
        const auto& p = e.positions[i];
        // Twice the centre against the doubled extents, so odd sizes need no rounding.
        const int px2 = 2 * p.pixelX();
        const int py2 = 2 * p.pixelY();
        const int m2 = 2 * kAreaMargin;
        // With a default area 80 wide and a margin of 5, a centre at pixel 45 gives 90 - 80 = 10,
        // which just passes, while 44 gives 8 and fails.
        if (px2 - p.area.width < m2 || px2 + p.area.width > 2 * kWidth - m2 || py2 - p.area.height < m2 ||
            py2 + p.area.height > 2 * kHeight - m2) {
            errors.push_back(levelName(e) + ": " + place(p) +
                             (p.area.isDefault() ? std::string(" is closer than 45 px to the picture's edge")
                                                 : "'s touch area of " + areaText(p) +
                                                       " comes closer than 5 px to the picture's edge"));
        }
        // Looking only at earlier positions reports each close pair once and never compares a
        // position with itself.
        for (std::size_t j = 0; j < i; ++j) {
            const auto& q = e.positions[j];
            // Distances are doubled like the extents, so odd sizes need no halving. Two areas 80
            // wide with a gap of 10 need 2 * d >= 180, so centres 90 apart pass.
            const bool apartX = 2 * std::abs(p.x - q.x) >= p.area.width + q.area.width + 2 * kAreaGap;
            const bool apartY = 2 * std::abs(p.y - q.y) >= p.area.height + q.area.height + 2 * kAreaGap;
            // Being clear along one axis is enough: two areas at the same height pass when they
            // are far enough apart sideways.
            if (!apartX && !apartY) {
                errors.push_back(
                    levelName(e) + ": " + place(p) +
                    (p.area.isDefault() && q.area.isDefault()
                         ? " is closer than 90 px to " + place(q)
                         : "'s touch area overlaps or comes within 10 px of that of " + place(q)));
            }
        }
    }
    return errors.size() == before;
}

// For callers that need only the verdict. No warning list is passed on, so a change too faint
// under any vision is an error here.
bool LevelChecker::checkPair(const LevelEntry& e, const JpegImage& top, const JpegImage& bottom,
                             std::vector<std::string>& errors) {
    std::vector<Difference> measured;
    return checkPair(e, top, bottom, errors, measured);
}

// Appends faults to errors and leaves one measure per position, in the order of e.positions. With
// colourBlindWarnings set, faintness under the simulated visions goes to that list and does not
// fail the pair; with null it counts as an error.
bool LevelChecker::checkPair(const LevelEntry& e, const JpegImage& top, const JpegImage& bottom,
                             std::vector<std::string>& errors, std::vector<Difference>& measured,
                             std::vector<std::string>* colourBlindWarnings) {
    // Old content is dropped first, so after a size fault the list is empty and not left over from
    // another pair.
    measured.clear();
    for (const auto* image : {&top, &bottom}) {
        if (image->width() != kWidth || image->height() != kHeight) {
            errors.push_back(levelName(e) + ": a picture is " + std::to_string(image->width()) + " x " +
                             std::to_string(image->height()) + ", expected 590 x 550");
            // Everything below indexes by kWidth and kHeight, so a picture of another size must
            // not get past this point.
            return false;
        }
    }
    // Holds the sum of the three channel differences per pixel, from 0 to 765. This cheap distance
    // serves only the search outside the areas; the positions themselves are judged by CIELAB
    // distance.
    std::vector<int> dist(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const auto* a = top.pixel(x, y);
            const auto* b = bottom.pixel(x, y);
            dist[static_cast<std::size_t>(y) * kWidth + x] =
                std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
        }
    }
    auto at = [&](int x, int y) { return dist[static_cast<std::size_t>(y) * kWidth + x]; };
    bool ok = true;
    for (const auto& p : e.positions) {
        measured.push_back(DifferenceMeasure::measure(top, bottom, pixelX(p), pixelY(p), p.area.width / 2,
                                                      p.area.height / 2));
        const auto& d = measured.back();
        // Changed pixels by CIELAB distance, so a hue swap of equal lightness counts; a flat patch whose
        // pixels moved less holds a difference when its outline stands out.
        const int changed = d.under(Vision::Normal).changedPixels;
        // Both conditions must hold for a fault, so a change of few pixels is accepted when its
        // outline reaches the minimum.
        if (changed < kMinChangedPixels && d.outlineMargin(Vision::Normal) < 1.0) {
            errors.push_back(levelName(e) + ": " + place(p) + " has no clear difference in its " +
                             (p.area.isDefault() ? "square" : "touch area") + " (" + std::to_string(changed) +
                             " pixels changed by CIELAB dE76 >= 12, need " +
                             std::to_string(kMinChangedPixels) + ")");
            ok = false;
        }
        // Each vision is judged separately, so one faint position can yield several messages, on
        // top of the one above.
        for (Vision v : kVisions) {
            const auto& m = d.under(v);
            if (!d.visible(v)) {
                char numbers[200];
                std::snprintf(
                    numbers, sizeof numbers,
                    " (%s change: %d pixels changed by CIELAB dE76 >= %.0f, mean %.1f, outline step %.1f, "
                    "margin %.2f)",
                    kindName(d.kind), m.changedPixels, DifferenceMeasure::kChangedDeltaE, m.meanDeltaE,
                    m.outline.step, d.margin(v));
                const std::string fault =
                    levelName(e) + ": " + place(p) + " is too faint under " + visionName(v) + numbers;
                // Faintness under normal vision is an error whatever the caller asked for.
                if (v != Vision::Normal && colourBlindWarnings != nullptr) {
                    colourBlindWarnings->push_back(fault);
                } else {
                    errors.push_back(fault);
                    ok = false;
                }
            }
        }
    }

    // The worst 3 x 3 mean outside every square; JPEG noise stays well below a drawn object.
    std::vector<std::uint8_t> listed(dist.size(), 0);
    // Marking starts one pixel inside the top and left sides, which makes the block symmetric for
    // even sizes: 80 wide around pixel 100 spans [60, 140) and marks 61 to 139, 39 on each side of
    // the centre.
    for (const auto& p : e.positions) {
        const AreaBox box = boxOf(p);
        for (int y = std::max(0, box.y0 + 1); y < std::min(kHeight, box.y1); ++y) {
            for (int x = std::max(0, box.x0 + 1); x < std::min(kWidth, box.x1); ++x) {
                listed[static_cast<std::size_t>(y) * kWidth + x] = 1;
            }
        }
    }
    // Sums of three neighbours in a row, so the 3 x 3 sum below needs three additions of ready
    // values per pixel and not nine reads.
    std::vector<int> rows(dist.size(), 0);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 1; x < kWidth - 1; ++x) {
            rows[static_cast<std::size_t>(y) * kWidth + x] = at(x - 1, y) + at(x, y) + at(x + 1, y);
        }
    }
    int worst = 0;
    int worstX = 0;
    int worstY = 0;
    // The outermost pixels are skipped as centres because their 3 x 3 block would leave the
    // picture; they still count as neighbours.
    for (int y = 1; y < kHeight - 1; ++y) {
        for (int x = 1; x < kWidth - 1; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * kWidth + x;
            // Only the centre has to be unlisted. A block just outside an area still includes
            // pixels from within it, so a change running right up to the border raises the mean
            // here.
            if (listed[i] != 0) {
                continue;
            }
            // Averaging dampens single noisy pixels: one pixel off by 90 among eight equal ones
            // gives 10. The division rounds down.
            const int mean = (rows[i - kWidth] + rows[i] + rows[i + kWidth]) / 9;
            // Only the strongest spot is kept, the first in reading order on a tie, so a pair gets
            // at most one message of this sort.
            if (mean > worst) {
                worst = mean;
                worstX = x;
                worstY = y;
            }
        }
    }
    // The spot is converted back to the table's coordinates, from the middle with y up: pixel
    // (395, 175) is reported as x 100, y 100.
    if (worst >= kNoiseLimit) {
        errors.push_back(levelName(e) + ": the pictures differ outside every listed square near x " +
                         std::to_string(worstX - kWidth / 2) + ", y " + std::to_string(kHeight / 2 - worstY) +
                         " (mean distance " + std::to_string(worst) + ")");
        ok = false;
    }
    return ok;
}

CheckReport LevelChecker::run() const {
    namespace fs = std::filesystem;
    CheckReport report;
    auto table =
        LevelTable::readFile((fs::path(m_root) / "level" / spotdiff::rules::LevelTable::kFileName).string());
    // Without a readable table there are no levels to check, so the report ends with the table's
    // first fault.
    if (!table.ok()) {
        report.errors.push_back(table.faults.front());
        return report;
    }
    const std::vector<LevelEntry> levels = std::move(table.levels);
    // Table faults do not end the run; every record read is still checked against its pictures.
    checkTable(levels, report.errors);
    for (const auto& e : levels) {
        // The result is not needed here, as checkLevel() puts its faults into the report; 4 is the
        // fewest positions accepted.
        checkLevel(e, m_root, 4, report);
    }
    return report;
}

// Finds the pair by picture id, not level number: id 7 reads pic/1-7.jpg as the top and
// pic/1-7a.jpg as the bottom. Returns true only when the level passed without an error.
bool LevelChecker::checkLevel(const LevelEntry& e, const std::string& root, int minPositions,
                              CheckReport& report, spotdiff::rules::BoundedFile::Links links,
                              bool colourBlindWarnings) {
    const std::string base =
        (std::filesystem::path(root) / "pic" / ("1-" + std::to_string(e.picId))).string();
    std::string top;
    std::string bottom;
    std::string fault;
    if (!spotdiff::rules::BoundedFile::read(base + ".jpg", JpegImage::kMaxFileBytes, top, fault, links) ||
        !spotdiff::rules::BoundedFile::read(base + "a.jpg", JpegImage::kMaxFileBytes, bottom, fault, links)) {
        // The geometry needs no pictures, so its faults are still reported when a file cannot be
        // read. On the normal path checkLevelBytes() does this check, and doing it here as well
        // would list each fault twice.
        checkGeometry(e, report.errors, minPositions);
        report.errors.push_back(levelName(e) + ": " + fault);
        return false;
    }
    return checkLevelBytes(e, top, bottom, base + ".jpg", base + "a.jpg", minPositions, report,
                           colourBlindWarnings);
}

// Works on bytes already in memory; the two names serve only to identify the pictures in faults.
// Geometry faults do not prevent the picture checks, so one call reports both.
bool LevelChecker::checkLevelBytes(const LevelEntry& e, const std::string& topBytes,
                                   const std::string& bottomBytes, const std::string& topName,
                                   const std::string& bottomName, int minPositions, CheckReport& report,
                                   bool colourBlindWarnings) {
    bool ok = checkGeometry(e, report.errors, minPositions);
    // A level's pictures are exactly one picture's size, so the header cap is that size: a header
    // claiming more is refused before anything is decoded.
    constexpr long long kPicturePixels = static_cast<long long>(kWidth) * kHeight;
    JpegImage top;
    JpegImage bottom;
    std::string fault;
    // The cap limits the number of pixels, not the shape: 550 x 590 has the same count as 590 x
    // 550 and gets through here, and checkPair() then refuses it.
    if (!JpegImage::tryDecode(topBytes, topName, top, fault, kPicturePixels) ||
        !JpegImage::tryDecode(bottomBytes, bottomName, bottom, fault, kPicturePixels)) {
        report.errors.push_back(levelName(e) + ": " + fault);
        ok = false;
    } else {
        LevelDifficulty measures{e.level, e.picId, {}, DifferenceMeasure::clutter(top)};
        // checkPair() stands before the && so that it runs even when the geometry already failed;
        // the other way round it would be skipped and the measures left empty.
        ok = checkPair(e, top, bottom, report.errors, measures.differences,
                       colourBlindWarnings ? &report.warnings : nullptr) &&
             ok;
        // Measures are kept for failed levels too, as long as both pictures decoded. After a wrong
        // picture size they hold the clutter but no differences.
        report.measures.push_back(std::move(measures));
    }
    // Warnings do not clear ok, so a level with colour-blind warnings alone still gets its line.
    if (ok) {
        report.lines.push_back(levelName(e) + ": " + std::to_string(e.positions.size()) + " differences ok");
    }
    return ok;
}

} // namespace levelcheck
