#pragma once

#include "engine/base/Math.hpp"
#include "engine/scene/WindowPlacement.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace spotdiff::desktop {

// The desktop executable's command line.
struct Options {
    // The frame (the phone screen) in pixels; the window is fitted to the display around it.
    stage::Size frame{750.f, 1334.f};
    // What the simulated display reserves at the frame's top (status bar, notch) and bottom (home
    // indicator), in frame pixels.
    stage::scene::SafeAreaInsets safeArea;
    // No window: virtual clock, software rendering.
    bool headless = false;
    // The asset root; empty means <folder of the executable>/../assets.
    std::string assets;
    // Written after the last frame when frames is set (or at the end of a headless run).
    std::string screenshot;
    // Frames to run before exiting; unset runs until the window closes or the game ends (a headless
    // run then stops after kDefaultHeadlessFrames).
    std::optional<int> frames;
    bool help = false;
    // An automation script ("-" reads standard input); implies a headless run.
    std::string script;
    // The store folder; empty means the platform's per-user data folder.
    std::string data;
    // What the host answers: a rewarded video is available; self-promotion is allowed.
    bool video = true;
    bool selfAd = true;
    // A level pack folder (made by levelmaker) played in place of the built-in levels.
    std::string pack;
    // Fixes the seeds of the game's random draws, for reproducible scripted runs.
    std::optional<std::uint32_t> seed;
    // Headless frames drawn quad by quad on a cleared surface instead of planned whole: the reference
    // screenshots of the planned drawing are compared against.
    bool plainFrames = false;

    static constexpr int kDefaultHeadlessFrames = 60;

    // Parses the arguments after the program name. Nothing, with a one-line reason in `error`, for an
    // unknown option, a missing value or a malformed one.
    static std::optional<Options> parse(std::span<const char* const> args, std::string& error);
    static const char* usage();
    // "WxH" with whole sides from 1 to 16384 (as --frame takes it); nothing otherwise.
    static std::optional<stage::Size> parseFrame(std::string_view text);
};

} // namespace spotdiff::desktop
