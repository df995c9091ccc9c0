#include "platform/AdHost.hpp"

#include "engine/base/Log.hpp"

namespace spotdiff::platform {
namespace {

// Stands in until a host program installs the real host, so a run without one (a unit test, a
// library loaded by something other than the activity) still plays: no ads, no videos.
class AbsentAdHost final : public AdHost {
public:
    void showInterAd() override { stage::log("AdHost: no host installed, showInterAd ignored"); }
    bool isShowSelfAd() override {
        stage::log("AdHost: no host installed, isShowSelfAd answers false");
        return false;
    }
    bool hasVideoAd() override {
        stage::log("AdHost: no host installed, hasVideoAd answers false");
        return false;
    }
    void playVideoAd() override { stage::log("AdHost: no host installed, playVideoAd ignored"); }
};

AdHost*& current() {
    static AdHost* host = nullptr;
    return host;
}

} // namespace

AdHost& AdHost::installed() {
    static AbsentAdHost absent;
    return current() ? *current() : absent;
}

void AdHost::install(AdHost* host) {
    current() = host;
}

} // namespace spotdiff::platform
