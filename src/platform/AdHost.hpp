#pragma once

namespace spotdiff::platform {

// What the game needs from the host activity: interstitials, cross-promotion and rewarded videos.
//
// Every call is made on the engine's main thread and must return at once: the host starts whatever
// it shows and answers queries without blocking. A rewarded video's outcome never comes back from
// playVideoAd(); when the video closes the host calls Advertisement::onCloseVideoAd(), and that
// callback too must be made on the main thread (a host whose ad SDK reports on another thread posts
// it to the main thread first).
//
// One host is installed per process by the host program at start-up (the desktop executable, the
// JNI bridge when the library is loaded). Until then an absent host answers false, shows nothing
// and logs each call.
class AdHost {
public:
    virtual ~AdHost() = default;

    // Requests an interstitial advertisement. No result.
    virtual void showInterAd() = 0;
    // True when the cross-promotion may be shown now.
    virtual bool isShowSelfAd() = 0;
    // True when a rewarded video is ready to play.
    virtual bool hasVideoAd() = 0;
    // Starts a rewarded video; the reward arrives only through Advertisement::onCloseVideoAd().
    virtual void playVideoAd() = 0;

    // The host in use: the installed one, else the absent host.
    static AdHost& installed();
    // Installs `host` (non-owning; it must outlive its use). Null restores the absent host.
    static void install(AdHost* host);
};

} // namespace spotdiff::platform
