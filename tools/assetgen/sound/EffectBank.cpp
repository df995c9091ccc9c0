/*
 * Builds each short game sound by adding layers to a fresh one-shot buffer: instrument notes, drum
 * hits and small lambdas run by synth(). The lambdas hold their oscillators and filters as locals,
 * so no state passes from one sound to the next, and the only shared member is the seed. Echo or
 * reverb, where used, is applied last, because it works on what the buffer already holds.
 */
#include "EffectBank.hpp"

#include "Bell.hpp"
#include "Brass.hpp"
#include "DrumKit.hpp"
#include "EchoDelay.hpp"
#include "Noise.hpp"
#include "Oscillator.hpp"
#include "Pitches.hpp"
#include "Reverb.hpp"
#include "SvFilter.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace assetgen::sound {

namespace {

using namespace pitch;

// Calls sample(t) for frames [from, from + seconds) of out, adding a centred mono signal.
template <typename SampleFn> void synth(StereoBuffer& out, double from, double seconds, SampleFn&& sample) {
    // A layer's sample function sees time from its own start, not from the start of the buffer, so
    // its envelope can begin at 0 wherever the layer is placed.
    const auto first = static_cast<std::int64_t>(std::llround(from * kSampleRate));
    const auto count = static_cast<std::int64_t>(seconds * kSampleRate);
    for (std::int64_t i = 0; i < count; ++i) {
        const float s = sample(static_cast<double>(i) / kSampleRate);
        out.add(first + i, s, s);
    }
}

// Linear attack, then an exponential fall with time constant tau.
double strike(double t, double attack, double tau) {
    // Peaks at 1 when t equals attack. With attack 0.005 and tau 0.05 it gives 0.5 at 2.5 ms and
    // about 0.37 at 55 ms.
    return t < attack ? t / attack : std::exp(-(t - attack) / tau);
}

// An on-off envelope with short linear edges, for beeps.
double gate(double t, double length, double edge) {
    if (t < 0.0 || t > length) {
        return 0.0;
    }
    // The smallest of the three wins, so a length under two edges never reaches full level. With
    // length 0.14 and edge 0.006 it gives 0.5 at 3 ms, 1 in the middle and 0.5 again 3 ms before
    // the end.
    return std::min({1.0, t / edge, (length - t) / edge});
}

} // namespace

StereoBuffer EffectBank::button() const {
    StereoBuffer out(StereoBuffer::framesFor(0.1), false);
    Oscillator body;
    Oscillator overtone;
    synth(out, 0.0, 0.1, [&](double t) {
        // Falls from 1380 Hz towards 480 Hz, and is already near 811 Hz after 12 ms.
        const double hz = 480.0 + 900.0 * std::exp(-t / 0.012);
        const double level = strike(t, 0.0015, 0.018);
        return static_cast<float>(level * (body.sine(hz) + 0.2 * overtone.sine(2.0 * hz)));
    });
    return out;
}

StereoBuffer EffectBank::wrong() const {
    StereoBuffer out(StereoBuffer::framesFor(0.34), false);
    struct Bonk {
        double at;
        double fromHz;
        double toHz;
    };
    // The second bonk starts at 0.14 s while the first runs to 0.19 s, so they overlap briefly.
    // The second ends at 0.33 s, just inside the buffer.
    for (const Bonk& bonk : {Bonk{0.0, 220.0, 165.0}, Bonk{0.14, 175.0, 125.0}}) {
        Oscillator tri;
        Oscillator buzz;
        SvFilter filter(1100.0, 0.8);
        synth(out, bonk.at, 0.19, [&](double t) {
            const double hz = bonk.toHz + (bonk.fromHz - bonk.toHz) * std::exp(-t / 0.04);
            // The strike is still at about 2.5% when the layer stops, so the gate closes it to
            // zero over the last 10 ms.
            const double level = strike(t, 0.005, 0.05) * gate(t, 0.19, 0.01);
            return static_cast<float>(level * filter.lowPass(tri.triangle(hz) + 0.45f * buzz.pulse(hz, 0.5)));
        });
    }
    return out;
}

StereoBuffer EffectBank::find() const {
    StereoBuffer out(StereoBuffer::framesFor(0.45), false);
    const Bell bell(0.14);
    bell.play(out, {0.0, 0.2, static_cast<double>(E6), 0.8f, -0.15f});
    bell.play(out, {0.065, 0.25, static_cast<double>(B6), 0.7f, 0.15f});
    Oscillator glow;
    synth(out, 0.0, 0.45, [&](double t) {
        return static_cast<float>(0.15 * strike(t, 0.01, 0.1) * glow.sine(midiToHz(E5)));
    });
    EchoDelay({.seconds = 0.07, .feedback = 0.2f, .wet = 0.18f, .brightness = 0.5f}).apply(out);
    return out;
}

StereoBuffer EffectBank::addStar() const {
    StereoBuffer out(StereoBuffer::framesFor(0.3), false);
    // Each sound that uses noise derives its stream from the seed under a number of its own, so
    // changing the draws in one leaves the others as they were.
    Noise noise(Noise::derive(m_seed, 21));
    Oscillator pluck;
    synth(out, 0.0, 0.12, [&](double t) {
        return static_cast<float>(0.5 * strike(t, 0.002, 0.03) * pluck.sine(midiToHz(G5)));
    });
    constexpr std::array<int, 7> kSparkles{C6, E6, G6, A6, C7, D7, E7};
    const Bell tiny(0.05);
    for (std::size_t i = 0; i < kSparkles.size(); ++i) {
        // The jitter of up to 8 ms is smaller than the 28 ms step, so the bells keep their rising
        // order. The last one lands between 0.178 and 0.186 s.
        const double at = 0.01 + 0.028 * static_cast<double>(i) + noise.range(0.0, 0.008);
        const auto pan = static_cast<float>(noise.range(-0.6, 0.6));
        const auto velocity = static_cast<float>(0.55 - 0.04 * static_cast<double>(i));
        tiny.play(out, {at, 0.05, static_cast<double>(kSparkles[i]), velocity, pan});
    }
    SvFilter air(7000.0, 0.7);
    synth(out, 0.0, 0.3, [&](double t) {
        const double swell = t < 0.05 ? t / 0.05 : std::exp(-(t - 0.05) / 0.06);
        // Continues the stream that placed the sparkles, so adding a sparkle also changes this
        // hiss.
        return static_cast<float>(0.06 * swell * air.highPass(noise.white()));
    });
    return out;
}

StereoBuffer EffectBank::freeTip() const {
    StereoBuffer out(StereoBuffer::framesFor(0.85), false);
    constexpr std::array<int, 7> kArpeggio{C5, E5, G5, B5, D6, E6, G6};
    const Bell bell(0.18);
    for (std::size_t i = 0; i < kArpeggio.size(); ++i) {
        const double at = 0.07 * static_cast<double>(i);
        const float pan = i % 2 == 0 ? -0.3f : 0.3f;
        bell.play(out, {at, 0.1, static_cast<double>(kArpeggio[i]), 0.6f, pan});
    }
    const Bell last(0.3);
    // 0.49 s is the next 0.07 s step after the seven arpeggio notes, so this bell sounds as the
    // eighth.
    last.play(out, {0.49, 0.2, static_cast<double>(C7), 0.45f, 0.0f});
    Noise noise(Noise::derive(m_seed, 31));
    SvFilter breath(600.0, 4.0);
    synth(out, 0.0, 0.7, [&](double t) {
        breath.setCutoff(600.0 + 5000.0 * t / 0.7, 4.0);
        // Half a sine period: zero at both ends and full at 0.35 s, so the layer needs no gate.
        const double swell = std::sin(std::numbers::pi * t / 0.7);
        return static_cast<float>(0.07 * swell * breath.bandPass(noise.white()));
    });
    EchoDelay({.seconds = 0.11, .feedback = 0.35f, .wet = 0.3f, .brightness = 0.45f}).apply(out);
    return out;
}

StereoBuffer EffectBank::levelUp() const {
    StereoBuffer out(StereoBuffer::framesFor(1.5), false);
    const Brass brass;
    struct Blow {
        double at;
        double seconds;
        int pitch;
        float velocity;
    };
    // The last four blows share the start 0.7 s and form the closing chord. The drums and the
    // first sparkle below use the same time and must move with it.
    constexpr std::array<Blow, 9> kFanfare{{
        {0.0, 0.08, G4, 0.6f},
        {0.1, 0.08, C5, 0.6f},
        {0.2, 0.08, E5, 0.65f},
        {0.3, 0.22, G5, 0.75f},
        {0.56, 0.1, E5, 0.6f},
        {0.7, 0.55, G5, 0.7f},
        {0.7, 0.55, E5, 0.5f},
        {0.7, 0.55, C5, 0.5f},
        {0.7, 0.55, C4, 0.45f},
    }};
    for (const Blow& blow : kFanfare) {
        brass.play(out, {blow.at, blow.seconds, static_cast<double>(blow.pitch), blow.velocity, 0.0f});
    }
    const DrumKit drums(Noise::derive(m_seed, 41));
    drums.hit(out, Drum::Kick, 0.7, 0.6f);
    drums.hit(out, Drum::OpenHat, 0.7, 0.35f, 0.2f);
    const Bell sparkle(0.35);
    sparkle.play(out, {0.7, 0.3, static_cast<double>(C7), 0.25f, -0.3f});
    sparkle.play(out, {0.78, 0.3, static_cast<double>(G6), 0.2f, 0.3f});
    Reverb({.roomSize = 0.8, .damping = 0.4, .wet = 0.2f, .dry = 1.0f}).apply(out);
    return out;
}

StereoBuffer EffectBank::timer() const {
    StereoBuffer out(StereoBuffer::framesFor(0.1), false);
    Noise noise(Noise::derive(m_seed, 51));
    Oscillator low;
    Oscillator high;
    SvFilter click(2500.0, 1.5);
    synth(out, 0.0, 0.1, [&](double t) {
        // By the end of the 0.1 s the slower strike is below a thousandth of its peak, so the tick
        // can stop without a gate.
        const double wood =
            strike(t, 0.0008, 0.014) * low.sine(1750.0) + 0.5 * strike(t, 0.0008, 0.006) * high.sine(2950.0);
        const double snap = 0.6 * std::exp(-t / 0.002) * click.bandPass(noise.white());
        return static_cast<float>(wood + snap);
    });
    return out;
}

StereoBuffer EffectBank::timeUp() const {
    StereoBuffer out(StereoBuffer::framesFor(1.0), false);
    struct Beep {
        double at;
        double seconds;
        int pitch;
        double sag;
    };
    for (const Beep& beep : {Beep{0.0, 0.15, A5, 0.0}, Beep{0.19, 0.15, F5, 0.0}, Beep{0.38, 0.15, D5, 0.0},
                             Beep{0.57, 0.4, A4, 2.0}}) {
        Oscillator a;
        Oscillator b(0.25);
        SvFilter filter(2400.0, 0.7);
        synth(out, beep.at, beep.seconds, [&](double t) {
            // The sag is in semitones and sets in after 0.1 s: the last beep is one semitone down
            // at 0.25 s and two at its end. A beep must last longer than 0.1 s, or the divisor is
            // no longer positive.
            const double bend = beep.sag * std::max(0.0, t - 0.1) / (beep.seconds - 0.1);
            const double hz = midiToHz(beep.pitch - bend);
            const double level = gate(t, beep.seconds, 0.008) * (1.0 - 0.35 * t / beep.seconds);
            // The 0.6% detuning makes the pair beat, about 2.6 times a second at 440 Hz.
            return static_cast<float>(level * 0.5 *
                                      filter.lowPass(a.pulse(hz, 0.5) + b.pulse(hz * 1.006, 0.5)));
        });
    }
    return out;
}

StereoBuffer EffectBank::go() const {
    StereoBuffer out(StereoBuffer::framesFor(2.0), false);
    for (const double at : {0.0, 0.5, 1.0}) {
        Oscillator tone;
        Oscillator edge;
        synth(out, at, 0.14, [&](double t) {
            const double hz = midiToHz(A5);
            return static_cast<float>(0.7 * gate(t, 0.14, 0.006) *
                                      (tone.sine(hz) + 0.25 * edge.triangle(2.0 * hz)));
        });
    }
    Oscillator high;
    Oscillator fifth;
    synth(out, 1.5, 0.42, [&](double t) {
        const double level = gate(t, 0.42, 0.006) * std::exp(-t / 0.3);
        return static_cast<float>(0.75 * level * (high.sine(midiToHz(A6)) + 0.4 * fifth.sine(midiToHz(E6))));
    });
    Noise noise(Noise::derive(m_seed, 61));
    SvFilter whoosh(500.0, 1.5);
    synth(out, 1.3, 0.6, [&](double t) {
        // Equal times give equal ratios: 500 Hz at the start, about 1581 Hz halfway and 5000 Hz at
        // the end. The swell peaks at 1.6 s, just after the high tone enters at 1.5 s.
        whoosh.setCutoff(500.0 * std::pow(10.0, t / 0.6), 1.5);
        const double swell = std::sin(std::numbers::pi * t / 0.6);
        return static_cast<float>(0.35 * swell * swell * whoosh.bandPass(noise.white()));
    });
    return out;
}

} // namespace assetgen::sound
