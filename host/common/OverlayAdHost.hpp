#pragma once

#include "engine/base/Ref.hpp"
#include "engine/ui/Panel.hpp"
#include "platform/AdHost.hpp"

namespace spotdiff::host {

// The host activity of the desktop window, played honestly: an interstitial is a full-window
// overlay that the player dismisses with a tap; a rewarded video is an overlay counting down a few
// seconds, after which it closes itself and reports the video closed, on the main thread. The
// overlay lies above every screen and swallows every touch while it is up.
class OverlayAdHost : public platform::AdHost {
public:
    OverlayAdHost(bool videoAvailable, bool selfAdAllowed)
        : m_video(videoAvailable), m_selfAd(selfAdAllowed) {}
    ~OverlayAdHost() override;

    void showInterAd() override;
    bool isShowSelfAd() override { return m_selfAd; }
    bool hasVideoAd() override { return m_video; }
    void playVideoAd() override;

    // Seconds a rewarded video plays before it closes.
    static constexpr int kVideoSeconds = 3;
    bool isShowing() const { return m_overlay != nullptr; }

private:
    stage::ui::Panel* open(const char* image);
    void close();

    bool m_video;
    bool m_selfAd;
    stage::RefPtr<stage::ui::Panel> m_overlay;
};

} // namespace spotdiff::host
