#pragma once

namespace spotdiff::platform {

// The game's side of the host activity: forwards requests to the installed AdHost and turns the
// host's video-closed callback into game events. Static operations only; main thread only.
class Advertisement {
public:
    Advertisement() = delete;

    // Seconds that must be exceeded between two paced interstitial requests.
    static constexpr long kPacedInterval = 40;

    // Whether showPacedIntersAd() also makes one request that ignores the pacing, before the paced one.
    enum class UnpacedRequest { None, Before };

    // Requests an interstitial; returns at once.
    static void showIntersAd();
    // True when the host allows the cross-promotion now.
    static bool isShowSelfAd();
    // True when the host has a rewarded video ready.
    static bool hasAwardRedeo();
    // Starts a rewarded video. Store the video's purpose with UserData::setVideoType first
    // (1: the video panel's tip, 2: the relay's extra time); the reward comes via onCloseVideoAd().
    static void showAwardRedeo();

    // The host's video-closed callback, once per closed video, on the main thread. Logs a marker,
    // then throws EVENT_GAME_UPDATE_VEDIO for stored video type 1 or EVENT_GAME_RELIVE for type 2;
    // any other type throws nothing. The stored type is left as it is.
    static void onCloseVideoAd();

    // The interstitial pacing rule, the one place every screen applies it: takes now from
    // GameUtil::getCurrentTime(), logs "adtime-->N" with N = now - the AdClock's last request, and
    // when N exceeds kPacedInterval requests an interstitial and sets the clock to now. With
    // UnpacedRequest::Before one interstitial is requested right after the log line whatever N is.
    // Returns whether the paced request went out.
    static bool showPacedIntersAd(UnpacedRequest unpaced = UnpacedRequest::None);
};

} // namespace spotdiff::platform
