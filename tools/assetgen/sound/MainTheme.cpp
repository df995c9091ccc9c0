#include "MainTheme.hpp"

#include "Bass.hpp"
#include "Bell.hpp"
#include "DrumKit.hpp"
#include "ElectricPiano.hpp"
#include "Flute.hpp"
#include "Pad.hpp"
#include "Phrase.hpp"
#include "Pitches.hpp"
#include "Reverb.hpp"
#include "Score.hpp"

#include <array>
#include <vector>

namespace assetgen::sound {

namespace {

using namespace pitch;

struct Chord {
    int bass;
    std::array<int, 3> triad;
};

constexpr Chord kC{C3, {C4, E4, G4}};
constexpr Chord kAm{A2, {A3, C4, E4}};
constexpr Chord kF{F3, {F3, A3, C4}};
constexpr Chord kG{G2, {G3, B3, D4}};
constexpr Chord kDm{D3, {D4, F4, A4}};
constexpr Chord kEm{E3, {E4, G4, B4}};

// The theme: I-vi-IV-V twice, then a lift to IV-V-iii-vi and home; its last bar sits on the
// dominant so what follows falls back onto the tonic.
constexpr std::array<Chord, 16> kTheme{kC, kAm, kF, kG, kC, kAm, kDm, kG, kF, kG, kEm, kAm, kF, kG, kC, kG};
// The middle part: from the subdominant through the relative minor, back to the dominant.
constexpr std::array<Chord, 16> kMiddle{kF, kG, kEm, kAm, kDm, kG, kC, kAm, kF, kEm, kDm, kAm, kF, kDm, kG, kG};

// The piece: the theme, a middle part on its own melody, the theme again with a fuller band;
// 48 bars, 107 seconds before it loops.
constexpr int kThemeBars = 16;
constexpr int kBars = 48;

const Chord& chordOf(int bar) {
    const auto i = static_cast<std::size_t>(bar % kThemeBars);
    return bar / kThemeBars == 1 ? kMiddle[i] : kTheme[i];
}

const std::vector<PhraseNote> kTune{
    {0, 0, 1, G4},     {0, 1, 1, C5},      {0, 2, 1.5, E5},    {0, 3.5, 0.5, D5}, {1, 0, 1, C5},
    {1, 1, 1, A4},     {1, 2, 2, E5},      {2, 0, 1, F5},      {2, 1, 0.5, E5},   {2, 1.5, 0.5, D5},
    {2, 2, 1, C5},     {2, 3, 1, A4},      {3, 0, 1, B4},      {3, 1, 1, D5},     {3, 2, 2, G5},
    {4, 0, 1, G4},     {4, 1, 1, C5},      {4, 2, 1.5, E5},    {4, 3.5, 0.5, G5}, {5, 0, 1.5, A5},
    {5, 1.5, 0.5, G5}, {5, 2, 2, E5},      {6, 0, 1, F5},      {6, 1, 0.5, E5},   {6, 1.5, 0.5, D5},
    {6, 2, 1, A4},     {6, 3, 1, D5},      {7, 0, 1.5, D5},    {7, 1.5, 0.5, B4}, {7, 2, 1.5, G4},
    {8, 0, 1, A5},     {8, 1, 1, C6},      {8, 2, 1, A5},      {8, 3, 1, F5},     {9, 0, 1.5, G5},
    {9, 1.5, 0.5, F5}, {9, 2, 2, D5},      {10, 0, 1, E5},     {10, 1, 1, G5},    {10, 2, 1, B5},
    {10, 3, 1, G5},    {11, 0, 2.5, A5},   {11, 3, 1, E5},     {12, 0, 1, F5},    {12, 1, 1, A5},
    {12, 2, 1.5, C6},  {12, 3.5, 0.5, A5}, {13, 0, 1, G5},     {13, 1, 1, D5},    {13, 2, 1, B4},
    {13, 3, 1, D5},    {14, 0, 1, E5},     {14, 1, 1, D5},     {14, 2, 2, C5},    {15, 0, 1, G4},
    {15, 1, 1, A4},    {15, 2, 1.5, B4},   {15, 3.5, 0.5, D5},
};

} // namespace

StereoBuffer MainTheme::render(std::uint64_t seed) {
    Score score(108, kBars, Noise::derive(seed, 1));
    const std::size_t frames = score.loopFrames();
    StereoBuffer music(frames, true);
    StereoBuffer rhythm(frames, true);

    const Flute flute(Noise::derive(seed, 2));
    const Bell bell(0.5);
    auto playTune = [&](const std::vector<PhraseNote>& tune, float flutes, float bells, int bellFrom) {
        for (const PhraseNote& n : tune) {
            // Slightly short of full length so repeated notes re-articulate.
            if (flutes > 0.f) {
                flute.play(music, score.note(n.bar, n.beat, n.beats * 0.92, n.pitch, flutes));
            }
            if (n.bar >= bellFrom) {
                bell.play(music, score.note(n.bar, n.beat, n.beats, n.pitch + 12, bells, 0.35f));
            }
        }
    };
    playTune(kTune, 0.5f, 0.1f, 8);
    // The middle part's own melody, on the bell first, the flute joining for its second half.
    std::vector<std::array<int, 3>> middle;
    for (const Chord& c : kMiddle) {
        middle.push_back({c.triad[0] + 12, c.triad[1] + 12, c.triad[2] + 12});
    }
    const std::vector<PhraseNote> answer = Phrase::compose(middle, kThemeBars, A4, E6, Noise::derive(seed, 4));
    for (const PhraseNote& n : answer) {
        const bool second = n.bar >= kThemeBars + 8;
        bell.play(music, score.note(n.bar, n.beat, n.beats, n.pitch, 0.3f, -0.2f));
        if (second) {
            flute.play(music, score.note(n.bar, n.beat, n.beats * 0.92, n.pitch - 12, 0.35f));
        }
    }
    playTune(Phrase::shifted(kTune, 2 * kThemeBars), 0.5f, 0.12f, 2 * kThemeBars);

    const ElectricPiano keys;
    const Pad pad;
    const Bass bass;
    for (int bar = 0; bar < score.bars(); ++bar) {
        const Chord& chord = chordOf(bar);
        const auto& t = chord.triad;
        const bool last = bar >= 2 * kThemeBars;
        // The returning theme breaks its chords downwards instead of up.
        const std::array<int, 8> broken = last
            ? std::array<int, 8>{t[2] + 12, t[1] + 12, t[0] + 12, t[2], t[1] + 12, t[0] + 12, t[2], t[1]}
            : std::array<int, 8>{t[0], t[2], t[1] + 12, t[2], t[0] + 12, t[2], t[1] + 12, t[2]};
        for (std::size_t step = 0; step < broken.size(); ++step) {
            const float velocity = step == 0 ? 0.3f : (step % 2 == 0 ? 0.22f : 0.17f);
            keys.play(music,
                      score.note(bar, 0.5 * static_cast<double>(step), 1.5, broken[step], velocity, -0.25f));
        }
        for (const int p : t) {
            pad.play(music, score.note(bar, 0.0, 3.9, p, bar / kThemeBars == 1 ? 0.13f : 0.09f, 0.0f));
        }
        bass.play(rhythm, score.note(bar, 0.0, 1.4, chord.bass, 0.5f));
        bass.play(rhythm, score.note(bar, 1.5, 0.45, chord.bass, 0.35f));
        bass.play(rhythm, score.note(bar, 2.0, 1.9, chord.bass + 7, 0.42f));
        if (last && bar % 2 == 1) {
            // A walk up to the next bar's root.
            bass.play(rhythm, score.note(bar, 3.5, 0.45, chord.bass + 9, 0.3f));
        }
    }

    const DrumKit drums(Noise::derive(seed, 3));
    for (int bar = 0; bar < score.bars(); ++bar) {
        // The middle part's first half drops to the kick on the bar and a quiet shaker on the beat.
        const bool sparse = bar >= kThemeBars && bar < kThemeBars + 8;
        drums.hit(rhythm, Drum::Kick, score.time(bar, 0.0), 0.35f);
        if (!sparse) {
            drums.hit(rhythm, Drum::Kick, score.time(bar, 2.5), 0.2f);
        }
        for (int step = 0; step < 8; ++step) {
            if (sparse && step % 2 == 1) {
                continue;
            }
            const float velocity = step % 2 == 1 ? 0.2f : 0.12f;
            drums.hit(rhythm, Drum::Shaker, score.time(bar, 0.5 * step), velocity, 0.35f);
        }
    }

    Reverb({.roomSize = 0.84, .damping = 0.4, .wet = 0.22f, .dry = 1.0f}).apply(music);
    music.mix(rhythm, 0, 1.0f);
    return music;
}

} // namespace assetgen::sound
