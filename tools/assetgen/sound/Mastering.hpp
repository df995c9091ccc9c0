#pragma once

#include "StereoBuffer.hpp"

namespace assetgen::sound {

// The last steps before encoding: no DC offset, click-free edges, a fixed peak level.
class Mastering {
public:
    // Loop buffers lose their mean (which keeps them exactly periodic); one-shots go through a
    // DC-blocking high-pass.
    static void removeDc(StereoBuffer& buffer);
    // Linear fades over the first and last seconds of a one-shot; loops are left alone.
    static void fadeEdges(StereoBuffer& buffer, double inSeconds, double outSeconds);
    // Largest absolute sample of either channel.
    static float peak(const StereoBuffer& buffer);
    // Scales the buffer so its peak sits at peakDb dBFS; a silent buffer is left as it is.
    static void normalise(StereoBuffer& buffer, double peakDb);
    // How loud a sound is heard, in dB of full scale: the RMS of both channels over the loudest
    // 100 ms (the whole sound when shorter). Short effects compare fairly with long ones.
    static double loudnessDb(const StereoBuffer& buffer);
    // Scales the buffer to loudness `loudnessDb`, or less where its peak would pass `peakCeilingDb`
    // (a sharp, spiky sound ends up a little quieter rather than clipped). Silence is left alone.
    static void level(StereoBuffer& buffer, double loudnessDb, double peakCeilingDb);
};

} // namespace assetgen::sound
