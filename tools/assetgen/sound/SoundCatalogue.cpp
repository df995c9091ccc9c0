/*
 * Builds the table of sound files and turns an entry into a finished buffer. The constructor
 * derives one seed stream for the effects and one for each music track, and stores closures
 * holding their own copies. A track is therefore rendered when produce calls the entry's function,
 * not when the catalogue is built.
 */
#include "SoundCatalogue.hpp"

#include "EffectBank.hpp"
#include "MainTheme.hpp"
#include "Mastering.hpp"
#include "Noise.hpp"
#include "RelayTheme.hpp"

namespace assetgen::sound {

namespace {

constexpr double kFadeInSeconds = 0.002;

} // namespace

SoundCatalogue::SoundCatalogue(std::uint64_t seed) {
    const EffectBank effects(Noise::derive(seed, 100));
    const std::uint64_t mainSeed = Noise::derive(seed, 101);
    const std::uint64_t relaySeed = Noise::derive(seed, 102);
    m_entries = {
        {"bgm_main.mp3", [mainSeed] { return MainTheme::render(mainSeed); }, 0.0},
        {"bgm.mp3", [relaySeed] { return RelayTheme::render(relaySeed); }, 0.0},
        {"snd_btn.mp3", [effects] { return effects.button(); }, 0.01},
        {"snd_wrong.mp3", [effects] { return effects.wrong(); }, 0.02},
        {"find.mp3", [effects] { return effects.find(); }, 0.05},
        {"snd_addstar.mp3", [effects] { return effects.addStar(); }, 0.04},
        {"snd_freetip.mp3", [effects] { return effects.freeTip(); }, 0.1},
        {"snd_levelup.mp3", [effects] { return effects.levelUp(); }, 0.15},
        {"snd_timer.mp3", [effects] { return effects.timer(); }, 0.01},
        {"snd_timeup.mp3", [effects] { return effects.timeUp(); }, 0.03},
        {"snd_go.mp3", [effects] { return effects.go(); }, 0.05},
    };
}

StereoBuffer SoundCatalogue::produce(const Entry& entry) {
    StereoBuffer buffer = entry.render();
    // DC goes first, since subtracting an offset after the fades would lift the edges off zero
    // again. The level is set last because both earlier steps can change the peak.
    Mastering::removeDc(buffer);
    Mastering::fadeEdges(buffer, kFadeInSeconds, entry.fadeOutSeconds);
    if (buffer.isLoop()) {
        Mastering::normalise(buffer, kMusicPeakDb);
    } else {
        Mastering::level(buffer, kEffectLoudnessDb, kEffectPeakDb);
    }
    return buffer;
}

} // namespace assetgen::sound
