/*
 * Renders a looping band piece by laying notes and drum hits on a bar grid and adding them into
 * three loop buffers. The lead melody is gathered first, from a written tune and two composed
 * passages, and gets its echo before joining the chords. The bar number steers the rest: it
 * selects the chord, and it decides where the pad, the bass pattern and the drums change. The
 * reverb is applied to the melody and chords together, and the dry bass and drums are added last.
 */
#include "RelayTheme.hpp"

#include "Bass.hpp"
#include "DrumKit.hpp"
#include "EchoDelay.hpp"
#include "ElectricPiano.hpp"
#include "Pad.hpp"
#include "Phrase.hpp"
#include "Pitches.hpp"
#include "PulseLead.hpp"
#include "Reverb.hpp"
#include "Score.hpp"

#include <array>
#include <vector>

namespace assetgen::sound {

namespace {

using namespace pitch;

// The bass note is kept apart from the triad because the triads are inverted to sit close
// together. From kG to kD the three voices move by only 1, 2 and 0 semitones, while the bass still
// states the root.
struct Chord {
    int bass;
    std::array<int, 3> triad;
};

constexpr Chord kG{G2, {G3, B3, D4}};
constexpr Chord kD{D3, {Fs3, A3, D4}};
constexpr Chord kEm{E3, {G3, B3, E4}};
constexpr Chord kC{C3, {G3, C4, E4}};

// The theme: I-V-vi-IV, then vi-IV-I-V; its last two bars sit on the dominant and pull back to
// the top.
constexpr std::array<Chord, 16> kTheme{kG, kD, kEm, kC, kG, kD, kC, kD, kEm, kC, kG, kD, kEm, kC, kD, kD};
// The closing turn before the loop: vi-IV-I-V twice, ending on the dominant.
constexpr std::array<Chord, 8> kTurn{kEm, kC, kG, kD, kEm, kC, kD, kD};

// The piece: the theme; a break (keys, pad and hats, then a new melody over the theme's chords);
// the theme again; the closing turn on its own melody. 56 bars, 96 seconds before it loops.
constexpr int kThemeBars = 16;
constexpr int kBars = 56;
// Section starts, in bars. kBreak and kReturn must stay multiples of kThemeBars: chordOf wraps by
// that length, and the tune repeated at kReturn would otherwise fall on the wrong chords. The
// closing section must be as long as kTurn, here 56 - 48 = 8 bars.
constexpr int kBreak = 16;
constexpr int kReturn = 32;
constexpr int kClose = 48;

// Bars 0 to 47 cycle through the theme, so bar 37 gives kTheme[5], which is kD; bar 48 gives
// kTurn[0]. The bar must be in [0, kBars), as bar 56 would read past the end of kTurn.
const Chord& chordOf(int bar) {
    return bar >= kClose ? kTurn[static_cast<std::size_t>(bar - kClose)]
                         : kTheme[static_cast<std::size_t>(bar % kThemeBars)];
}

// Covers the bars from `from` up to but not including `to`. Phrase::compose places triad i in bar
// firstBar + i, so callers pass the same start to both.
std::vector<std::array<int, 3>> triadsOf(int from, int to) {
    std::vector<std::array<int, 3>> out;
    for (int bar = from; bar < to; ++bar) {
        out.push_back(chordOf(bar).triad);
    }
    return out;
}

const std::vector<PhraseNote> kTune{
    {0, 0, 0.5, B4},    {0, 0.5, 0.5, D5},  {0, 1, 1, G5},      {0, 2, 0.5, Fs5},    {0, 2.5, 0.5, G5},
    {0, 3, 1, A5},      {1, 0, 1.5, Fs5},   {1, 1.5, 0.5, E5},  {1, 2, 1, D5},       {1, 3, 1, A4},
    {2, 0, 0.5, B4},    {2, 0.5, 0.5, E5},  {2, 1, 1, G5},      {2, 2, 0.5, Fs5},    {2, 2.5, 0.5, E5},
    {2, 3, 0.5, D5},    {2, 3.5, 0.5, E5},  {3, 0, 1, C5},      {3, 1, 1, E5},       {3, 2, 1.5, G5},
    {4, 0, 0.5, B4},    {4, 0.5, 0.5, D5},  {4, 1, 1, G5},      {4, 2, 0.5, A5},     {4, 2.5, 0.5, B5},
    {4, 3, 1, D6},      {5, 0, 1.5, A5},    {5, 1.5, 0.5, Fs5}, {5, 2, 1, D5},       {5, 3, 1, Fs5},
    {6, 0, 0.5, E5},    {6, 0.5, 0.5, G5},  {6, 1, 0.5, E5},    {6, 1.5, 0.5, C5},   {6, 2, 1, E5},
    {6, 3, 1, G5},      {7, 0, 1, Fs5},     {7, 1, 1, A5},      {7, 2, 2, D5},       {8, 0, 0.5, G5},
    {8, 0.5, 0.5, G5},  {8, 1, 0.5, B5},    {8, 1.5, 0.5, G5},  {8, 2, 1, E5},       {8, 3, 1, B4},
    {9, 0, 0.5, C5},    {9, 0.5, 0.5, E5},  {9, 1, 1, G5},      {9, 2, 1, E5},       {9, 3, 1, C5},
    {10, 0, 0.5, D5},   {10, 0.5, 0.5, G5}, {10, 1, 1, B5},     {10, 2, 0.5, A5},    {10, 2.5, 0.5, G5},
    {10, 3, 1, D5},     {11, 0, 1, Fs5},    {11, 1, 0.5, A5},   {11, 1.5, 0.5, Fs5}, {11, 2, 2, D5},
    {12, 0, 0.5, G5},   {12, 0.5, 0.5, B5}, {12, 1, 0.5, G5},   {12, 1.5, 0.5, E5},  {12, 2, 1, B4},
    {12, 3, 1, E5},     {13, 0, 0.5, E5},   {13, 0.5, 0.5, G5}, {13, 1, 1, C6},      {13, 2, 0.5, B5},
    {13, 2.5, 0.5, A5}, {13, 3, 1, G5},     {14, 0, 1, A5},     {14, 1, 1, Fs5},     {14, 2, 1, D5},
    {14, 3, 1, E5},     {15, 0, 1, Fs5},    {15, 1, 0.5, E5},   {15, 1.5, 0.5, D5},  {15, 2, 2, A4},
};

} // namespace

StereoBuffer RelayTheme::render(std::uint64_t seed) {
    // Each random part takes its own stream number, 11 to 14, so the drums and the two composed
    // melodies do not share a noise sequence.
    Score score(140, kBars, Noise::derive(seed, 11));
    const std::size_t frames = score.loopFrames();
    StereoBuffer lead(frames, true);
    StereoBuffer music(frames, true);
    StereoBuffer rhythm(frames, true);

    const PulseLead pulse;
    std::vector<PhraseNote> tune = kTune;
    // Bars 16 to 23 get no melody. The first passage fills bars 24 to 31 over the second half of
    // the theme's chords, the tune returns in bars 32 to 47, and the last passage closes bars 48
    // to 55 in a range seven semitones lower than the first.
    for (const auto& part : {Phrase::compose(triadsOf(kBreak + 8, kReturn), kBreak + 8, D5, D6, Noise::derive(seed, 13)),
                             Phrase::shifted(kTune, kReturn),
                             Phrase::compose(triadsOf(kClose, kBars), kClose, G4, G5, Noise::derive(seed, 14))}) {
        tune.insert(tune.end(), part.begin(), part.end());
    }
    for (const PhraseNote& n : tune) {
        // Holding 85% of the written length leaves a gap before the next note, so the two G5s that
        // open bar 8 are heard as separate strokes.
        pulse.play(lead, score.note(n.bar, n.beat, n.beats * 0.85, n.pitch, 0.6f));
    }
    // A dotted-eighth echo makes the tune skip along the beat.
    EchoDelay({.seconds = 0.75 * score.beatSeconds(), .feedback = 0.3f, .wet = 0.22f, .brightness = 0.5f})
        .apply(lead);
    // The lead joins only after its echo has been applied, so the keys and pad added to this
    // buffer below are not echoed.
    music.mix(lead, 0, 1.0f);

    const ElectricPiano keys(1.4);
    const Pad pad;
    const Bass bass(1.0);
    for (int bar = 0; bar < score.bars(); ++bar) {
        const Chord& chord = chordOf(bar);
        const bool breakdown = bar >= kBreak && bar < kBreak + 8;
        for (int beat = 0; beat < 4; ++beat) {
            for (const int p : chord.triad) {
                // The break holds its chords on the beat; elsewhere they skip on the off-beat.
                keys.play(music, breakdown ? score.note(bar, beat, 0.9, p + 12, 0.14f, -0.3f)
                                           : score.note(bar, beat + 0.5, 0.25, p + 12, 0.16f, -0.3f));
            }
        }
        // True from bar 8 onwards: the remainder covers bars 8 to 15 and 24 to 31, and the other
        // two tests cover the rest. Only the opening eight bars go without the pad, which leaves
        // the theme room to build.
        if (bar % kThemeBars >= 8 || breakdown || bar >= kReturn) {
            for (const int p : chord.triad) {
                pad.play(music, score.note(bar, 0.0, 3.9, p, breakdown ? 0.1f : 0.06f, 0.0f));
            }
        }
        // One long bass note replaces the running eighths in the break; the continue skips the
        // pattern below.
        if (breakdown) {
            bass.play(rhythm, score.note(bar, 0.0, 3.5, chord.bass, 0.45f));
            continue;
        }
        for (int step = 0; step < 8; ++step) {
            // Off-beat eighths jump up an octave, so a kG bar alternates between 43 and 55.
            const int p = chord.bass + (step % 2 == 1 ? 12 : 0);
            bass.play(rhythm, score.note(bar, 0.5 * step, 0.4, p, step % 2 == 0 ? 0.5f : 0.38f));
        }
    }

    const DrumKit drums(Noise::derive(seed, 12));
    for (int bar = 0; bar < score.bars(); ++bar) {
        const bool breakdown = bar >= kBreak && bar < kBreak + 8;
        // The last bar of every eight ends in a snare fill.
        const bool fill = bar % 8 == 7 && !breakdown;
        for (int beat = 0; beat < 4; ++beat) {
            if (!breakdown) {
                drums.hit(rhythm, Drum::Kick, score.time(bar, beat), 0.55f);
                if (beat % 2 == 1) {
                    drums.hit(rhythm, Drum::Snare, score.time(bar, beat), 0.5f, -0.1f);
                }
            }
            // The fill adds snares at beats 2.5, 2.75, 3.5 and 3.75 around the regular one on beat
            // 3. It falls in bars 7, 15, 31, 39, 47 and 55, counted from 0; bar 23 is left out
            // because it belongs to the break.
            if (fill && beat >= 2) {
                drums.hit(rhythm, Drum::Snare, score.time(bar, beat + 0.5), 0.35f, -0.1f);
                drums.hit(rhythm, Drum::Snare, score.time(bar, beat + 0.75), 0.3f, -0.1f);
            }
            drums.hit(rhythm, Drum::ClosedHat, score.time(bar, beat), 0.12f, 0.3f);
            // The open hat sounds at beat 3.5 of every odd bar, in the break too, where the hats
            // are the only drums left.
            const bool open = beat == 3 && bar % 2 == 1;
            drums.hit(rhythm, open ? Drum::OpenHat : Drum::ClosedHat, score.time(bar, beat + 0.5),
                      open ? 0.25f : 0.3f, 0.3f);
        }
    }

    Reverb({.roomSize = 0.7, .damping = 0.45, .wet = 0.15f, .dry = 1.0f}).apply(music);
    // Mixed in after the reverb so that the bass and drums stay dry and the low end does not blur.
    music.mix(rhythm, 0, 1.0f);
    return music;
}

} // namespace assetgen::sound
