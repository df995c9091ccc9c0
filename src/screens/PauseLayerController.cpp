/*
 * Binds the pause panel's buttons to handlers that act on the game or the sound; resume and home
 * then also close the panel. Opening it stores the play mode and sets the music pair from the
 * current sound state, so a change made elsewhere shows.
 */
#include "screens/PauseLayerController.hpp"
#include "screens/ScreenNodes.hpp"

#include "core/GameManager.hpp"
#include "engine/ui/Button.hpp"
#include "platform/Advertisement.hpp"
#include "platform/SoundManager.hpp"

#include <functional>

namespace spotdiff::screens {
namespace {

using stage::ui::Button;

} // namespace

void PauseLayerController::initial() {
    if (!m_layer) {
        return;
    }
    bindClick(m_layer, nodes::PauseLayer::btn_resume, [this] {
        core::GameManager::getInstance()->resume();
        exit();
    });
    bindClick(m_layer, nodes::PauseLayer::btn_home, [this] {
        core::GameManager::getInstance()->backHome();
        exit();
    });
    // Shown while sound is off: a click turns it on and swaps in the other button. The handler
    // reads m_btnMusicOff at click time, so assigning that field further down is early enough.
    m_btnMusicOn = bindClick(m_layer, nodes::PauseLayer::btn_music_on, [this] {
        setShown(m_btnMusicOff, true);
        setShown(m_btnMusicOn, false);
        platform::SoundManager::getInstance()->setSoundSwitch(true, m_mode == core::GameMode::RELAY ? 2 : 1);
    });
    m_btnMusicOff = bindClick(m_layer, nodes::PauseLayer::btn_music_off, [this] {
        setShown(m_btnMusicOff, false);
        setShown(m_btnMusicOn, true);
        platform::SoundManager::getInstance()->setSoundSwitch(false, 1);
    });
    setShown(bindClick(m_layer, nodes::PauseLayer::btn_fb, [] {}), false);
}

void PauseLayerController::enter(core::GameMode mode) {
    // Kept for the music-on handler, which passes 2 for RELAY and 1 for any other mode.
    m_mode = mode;
    const bool soundOn = platform::SoundManager::getInstance()->isSoundOpened();
    setShown(m_btnMusicOn, !soundOn);
    setShown(m_btnMusicOff, soundOn);
    LayerController::enter();
    // One interstitial on every opening, then the paced one when the clock allows.
    platform::Advertisement::showPacedIntersAd(platform::Advertisement::UnpacedRequest::Before);
}

void PauseLayerController::exit() {
    LayerController::exit();
}

} // namespace spotdiff::screens
