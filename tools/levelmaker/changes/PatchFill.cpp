#include "PatchFill.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace levelmaker::changes {
namespace {

constexpr int kSide = 2 * PatchFill::kRadius + 1;
// Candidate sources are tried every kStride px, then the best one's neighbours one by one.
constexpr int kStride = 2;
// A rim point's priority: its patch's confidence times this floor plus the strength of the line that
// meets the hole there (grey levels per pixel, up to kStrongLine).
constexpr float kLineFloor = 0.15f;
constexpr float kStrongLine = 40.0f;
// Neighbours' sources tried for each patch, at most.
constexpr int kMaxInherited = 8;
// Neighbours whose copies are averaged where two copies meet.
constexpr int kSeamRadius = 2;

struct Work {
    cv::Mat image;      // CV_8UC3, context-sized: the picture, filled as the work goes
    cv::Mat known;      // CV_8U: 1 where the pixel is the photo's or filled already
    cv::Mat source;     // CV_8U: 1 where a patch centred there lies wholly on the photo's ground
    cv::Mat confidence; // CV_32F
    cv::Mat gx, gy;     // CV_32F: lightness steps, copied along with the pixels
    cv::Mat from;       // CV_32SC2: where a filled pixel was copied from; (-1, -1) for the photo's own
};

// Squared colour difference between the patch at `t` and the one at `s` over the pixels known at `t`,
// given up once it passes `limit`.
std::int64_t distance(const Work& w, cv::Point t, cv::Point s, std::int64_t limit) {
    std::int64_t sum = 0;
    for (int dy = -PatchFill::kRadius; dy <= PatchFill::kRadius; ++dy) {
        const int ty = t.y + dy;
        if (ty < 0 || ty >= w.image.rows) {
            continue;
        }
        const auto* known = w.known.ptr<std::uint8_t>(ty);
        const auto* target = w.image.ptr<cv::Vec3b>(ty);
        const auto* src = w.image.ptr<cv::Vec3b>(s.y + dy);
        for (int dx = -PatchFill::kRadius; dx <= PatchFill::kRadius; ++dx) {
            const int tx = t.x + dx;
            if (tx < 0 || tx >= w.image.cols || known[tx] == 0) {
                continue;
            }
            const cv::Vec3b a = target[tx];
            const cv::Vec3b b = src[s.x + dx];
            const int d0 = a[0] - b[0];
            const int d1 = a[1] - b[1];
            const int d2 = a[2] - b[2];
            sum += d0 * d0 + d1 * d1 + d2 * d2;
        }
        if (sum >= limit) {
            return sum;
        }
    }
    return sum;
}

bool isSource(const Work& w, cv::Point s) {
    return s.x >= 0 && s.y >= 0 && s.x < w.source.cols && s.y < w.source.rows &&
           w.source.at<std::uint8_t>(s) != 0;
}

// The best source for the patch at `t`: the neighbours' own sources moved along, then a grid near it,
// then the best one's neighbours. (-1, -1) when no source lies within reach.
cv::Point bestSource(const Work& w, cv::Point t) {
    cv::Point best(-1, -1);
    std::int64_t bestCost = std::numeric_limits<std::int64_t>::max();
    auto consider = [&](cv::Point s) {
        if (!isSource(w, s)) {
            return;
        }
        const std::int64_t cost = distance(w, t, s, bestCost);
        if (cost < bestCost) {
            bestCost = cost;
            best = s;
        }
    };
    std::vector<cv::Point> inherited;
    for (int dy = -1; dy <= 1 && static_cast<int>(inherited.size()) < kMaxInherited; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const cv::Point q = t + cv::Point(dx, dy);
            if (q.x < 0 || q.y < 0 || q.x >= w.from.cols || q.y >= w.from.rows) {
                continue;
            }
            const cv::Vec2i f = w.from.at<cv::Vec2i>(q);
            if (f[0] < 0) {
                continue;
            }
            const cv::Point s = cv::Point(f[0], f[1]) - cv::Point(dx, dy);
            if (std::find(inherited.begin(), inherited.end(), s) == inherited.end()) {
                inherited.push_back(s);
            }
        }
    }
    for (const cv::Point& s : inherited) {
        consider(s);
    }
    const int y0 = std::max(PatchFill::kRadius, t.y - PatchFill::kSearch);
    const int y1 = std::min(w.image.rows - 1 - PatchFill::kRadius, t.y + PatchFill::kSearch);
    const int x0 = std::max(PatchFill::kRadius, t.x - PatchFill::kSearch);
    const int x1 = std::min(w.image.cols - 1 - PatchFill::kRadius, t.x + PatchFill::kSearch);
    for (int y = y0; y <= y1; y += kStride) {
        for (int x = x0; x <= x1; x += kStride) {
            consider({x, y});
        }
    }
    if (best.x >= 0) {
        const cv::Point centre = best;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                consider(centre + cv::Point(dx, dy));
            }
        }
    }
    return best;
}

// Each filled pixel as the mean of what the patches around it would put there (the pixel beside each
// neighbour's source): one value where neighbours copy from the same place, a soft step where two
// copies meet.
cv::Mat blendSeams(const Work& w, const cv::Mat& missing) {
    cv::Mat out = w.image.clone();
    for (int y = 0; y < w.image.rows; ++y) {
        for (int x = 0; x < w.image.cols; ++x) {
            if (missing.at<std::uint8_t>(y, x) == 0) {
                continue;
            }
            cv::Vec3i sum(0, 0, 0);
            int n = 0;
            for (int dy = -kSeamRadius; dy <= kSeamRadius; ++dy) {
                for (int dx = -kSeamRadius; dx <= kSeamRadius; ++dx) {
                    const cv::Point q(x + dx, y + dy);
                    if (q.x < 0 || q.y < 0 || q.x >= w.from.cols || q.y >= w.from.rows) {
                        continue;
                    }
                    const cv::Vec2i f = w.from.at<cv::Vec2i>(q);
                    if (f[0] < 0) {
                        continue;
                    }
                    const cv::Point s(f[0] - dx, f[1] - dy);
                    if (s.x < 0 || s.y < 0 || s.x >= w.image.cols || s.y >= w.image.rows ||
                        missing.at<std::uint8_t>(s) != 0) {
                        continue;
                    }
                    const cv::Vec3b v = w.image.at<cv::Vec3b>(s);
                    sum += cv::Vec3i(v[0], v[1], v[2]);
                    ++n;
                }
            }
            if (n > 0) {
                out.at<cv::Vec3b>(y, x) = cv::Vec3b(static_cast<std::uint8_t>((sum[0] + n / 2) / n),
                                                    static_cast<std::uint8_t>((sum[1] + n / 2) / n),
                                                    static_cast<std::uint8_t>((sum[2] + n / 2) / n));
            }
        }
    }
    return out;
}

} // namespace

cv::Mat PatchFill::fill(const cv::Mat& picture, const cv::Rect& area, const cv::Mat& hole) {
    const cv::Rect context = cv::Rect(area.x - kContext, area.y - kContext, area.width + 2 * kContext,
                                      area.height + 2 * kContext) &
                             cv::Rect(0, 0, picture.cols, picture.rows);
    const cv::Point offset = area.tl() - context.tl();
    Work w;
    w.image = picture(context).clone();
    cv::Mat missing = cv::Mat::zeros(context.size(), CV_8U);
    hole.copyTo(missing(cv::Rect(offset, area.size())));
    missing = missing > 0;
    w.known = missing == 0;
    w.known /= 255;
    w.known.convertTo(w.confidence, CV_32F);
    // A source patch and the steps measured over it keep clear of the hole by a pixel.
    cv::Mat nearHole;
    cv::dilate(missing, nearHole, cv::getStructuringElement(cv::MORPH_RECT, {kSide + 2, kSide + 2}));
    w.source = nearHole == 0;
    const cv::Rect inside(kRadius, kRadius, context.width - 2 * kRadius, context.height - 2 * kRadius);
    cv::Mat sourceInside = cv::Mat::zeros(context.size(), CV_8U);
    if (inside.width > 0 && inside.height > 0) {
        w.source(inside).copyTo(sourceInside(inside));
    }
    w.source = sourceInside;
    if (cv::countNonZero(w.source) == 0) {
        return {};
    }
    cv::Mat grey;
    cv::cvtColor(w.image, grey, cv::COLOR_BGR2GRAY);
    cv::Sobel(grey, w.gx, CV_32F, 1, 0, 3, 1.0 / 8.0);
    cv::Sobel(grey, w.gy, CV_32F, 0, 1, 3, 1.0 / 8.0);
    cv::Mat nearOrInHole;
    cv::dilate(missing, nearOrInHole, cv::getStructuringElement(cv::MORPH_RECT, {3, 3}));
    w.gx.setTo(0, nearOrInHole);
    w.gy.setTo(0, nearOrInHole);
    w.from = cv::Mat(context.size(), CV_32SC2, cv::Scalar(-1, -1));

    cv::Rect bounds = cv::boundingRect(missing);
    int left = cv::countNonZero(missing);
    while (left > 0) {
        // The rim point of highest priority.
        cv::Point target(-1, -1);
        float bestPriority = -1.0f;
        for (int y = bounds.y; y < bounds.y + bounds.height; ++y) {
            const auto* known = w.known.ptr<std::uint8_t>(y);
            for (int x = bounds.x; x < bounds.x + bounds.width; ++x) {
                if (known[x] != 0) {
                    continue;
                }
                const bool rim = (x > 0 && known[x - 1] != 0) ||
                                 (x + 1 < w.known.cols && known[x + 1] != 0) ||
                                 (y > 0 && w.known.at<std::uint8_t>(y - 1, x) != 0) ||
                                 (y + 1 < w.known.rows && w.known.at<std::uint8_t>(y + 1, x) != 0);
                if (!rim) {
                    continue;
                }
                float confidence = 0;
                float nx = 0;
                float ny = 0;
                for (int dy = -kRadius; dy <= kRadius; ++dy) {
                    const int py = y + dy;
                    if (py < 0 || py >= w.known.rows) {
                        continue;
                    }
                    for (int dx = -kRadius; dx <= kRadius; ++dx) {
                        const int px = x + dx;
                        if (px < 0 || px >= w.known.cols) {
                            continue;
                        }
                        if (w.known.at<std::uint8_t>(py, px) != 0) {
                            confidence += w.confidence.at<float>(py, px);
                            // The hole's inward normal points away from the known pixels.
                            nx -= static_cast<float>(dx);
                            ny -= static_cast<float>(dy);
                        }
                    }
                }
                // The strongest step in the patch, taken across the hole's normal: a line running into the
                // hole.
                float strongest = 0;
                const float norm = std::sqrt(nx * nx + ny * ny);
                if (norm > 0) {
                    for (int dy = -kRadius; dy <= kRadius; ++dy) {
                        const int py = y + dy;
                        if (py < 0 || py >= w.known.rows) {
                            continue;
                        }
                        for (int dx = -kRadius; dx <= kRadius; ++dx) {
                            const int px = x + dx;
                            if (px < 0 || px >= w.known.cols || w.known.at<std::uint8_t>(py, px) == 0) {
                                continue;
                            }
                            // The isophote is the step turned by a right angle.
                            const float ix = -w.gy.at<float>(py, px);
                            const float iy = w.gx.at<float>(py, px);
                            strongest = std::max(strongest, std::abs(ix * nx + iy * ny) / norm);
                        }
                    }
                }
                const float priority = confidence / static_cast<float>(kSide * kSide) *
                                       (kLineFloor + std::min(strongest, kStrongLine) / kStrongLine);
                if (priority > bestPriority) {
                    bestPriority = priority;
                    target = {x, y};
                }
            }
        }
        const cv::Point s = bestSource(w, target);
        if (s.x < 0) {
            return {};
        }
        float patchConfidence = 0;
        for (int dy = -kRadius; dy <= kRadius; ++dy) {
            for (int dx = -kRadius; dx <= kRadius; ++dx) {
                const cv::Point p = target + cv::Point(dx, dy);
                if (p.x >= 0 && p.y >= 0 && p.x < w.known.cols && p.y < w.known.rows &&
                    w.known.at<std::uint8_t>(p) != 0) {
                    patchConfidence += w.confidence.at<float>(p);
                }
            }
        }
        patchConfidence /= static_cast<float>(kSide * kSide);
        for (int dy = -kRadius; dy <= kRadius; ++dy) {
            for (int dx = -kRadius; dx <= kRadius; ++dx) {
                const cv::Point p = target + cv::Point(dx, dy);
                if (p.x < 0 || p.y < 0 || p.x >= w.known.cols || p.y >= w.known.rows ||
                    w.known.at<std::uint8_t>(p) != 0) {
                    continue;
                }
                const cv::Point q = s + cv::Point(dx, dy);
                w.image.at<cv::Vec3b>(p) = w.image.at<cv::Vec3b>(q);
                w.gx.at<float>(p) = w.gx.at<float>(q);
                w.gy.at<float>(p) = w.gy.at<float>(q);
                w.from.at<cv::Vec2i>(p) = cv::Vec2i(q.x, q.y);
                w.confidence.at<float>(p) = patchConfidence;
                w.known.at<std::uint8_t>(p) = 1;
                --left;
            }
        }
    }
    return blendSeams(w, missing)(cv::Rect(offset, area.size())).clone();
}

} // namespace levelmaker::changes
