#pragma once

// Pieces the game's controller tests share: a host activity that counts what it is asked, and level
// tables written in the packaged format.

#include "engine/base/Math.hpp"
#include "platform/AdHost.hpp"

#include <string>
#include <vector>

namespace testsupport {

// The host activity's side: counts requests and offers a video when told to.
class TestHost final : public spotdiff::platform::AdHost {
public:
    void showInterAd() override { ++interstitials; }
    bool isShowSelfAd() override { return false; }
    bool hasVideoAd() override { return videoReady; }
    void playVideoAd() override { ++videosStarted; }

    int interstitials = 0;
    int videosStarted = 0;
    bool videoReady = false;
};

// One record of a level table: up to eight positions; the others are written as empty (x 1000).
// `areas` gives the touch size (width, height) of the first positions; the rest keep the default.
struct LevelRecord {
    int level = 1;
    int picId = 1;
    std::vector<stage::Vec2> positions;
    std::vector<stage::Size> areas = {};
};

inline std::string tableJson(const std::vector<LevelRecord>& levels) {
    std::string json = "[";
    for (std::size_t n = 0; n < levels.size(); ++n) {
        const LevelRecord& record = levels[n];
        json += n == 0 ? "{" : ",{";
        json += "\"level\":" + std::to_string(record.level) + ",\"pic_id\":" + std::to_string(record.picId);
        for (std::size_t i = 0; i < 8; ++i) {
            const bool used = i < record.positions.size();
            const int x = used ? static_cast<int>(record.positions[i].x) : 1000;
            const int y = used ? static_cast<int>(record.positions[i].y) : 1000;
            json += ",\"pos" + std::to_string(i + 1) + "_x\":" + std::to_string(x);
            json += ",\"pos" + std::to_string(i + 1) + "_y\":" + std::to_string(y);
            if (used && i < record.areas.size()) {
                json += ",\"pos" + std::to_string(i + 1) + "_w\":" + std::to_string(static_cast<int>(record.areas[i].width));
                json += ",\"pos" + std::to_string(i + 1) + "_h\":" + std::to_string(static_cast<int>(record.areas[i].height));
            }
        }
        json += "}";
    }
    return json + "]";
}

} // namespace testsupport
