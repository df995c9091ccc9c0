#include "host/desktop/OverlayAdHost.hpp"

#include "engine/actions/CallFunc.hpp"
#include "engine/actions/DelayTime.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/base/Log.hpp"
#include "engine/io/FileUtils.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/TextAtlas.hpp"
#include "platform/Advertisement.hpp"

#include <string>

namespace spotdiff::desktop {
namespace {

using stage::scene::Director;

// Above every screen and dialog of the game.
constexpr int kOverlayZ = 10000;

// Scales `sprite` uniformly to fit inside `box`.
void fitInside(stage::scene::Node* sprite, stage::Size box) {
    const stage::Size s = sprite->getContentSize();
    // A picture without a size keeps its scale, which avoids a division by zero.
    if (s.width > 0 && s.height > 0) {
        // The smaller ratio lets both sides fit: a 1000x500 picture in a 675x1067 box gets
        // min(0.675, 2.134) = 0.675.
        const float k = std::min(box.width / s.width, box.height / s.height);
        sprite->setScale(k);
    }
}

} // namespace

OverlayAdHost::~OverlayAdHost() {
    // The click handler and the video steps hold a pointer to this host, so the panel leaves the
    // tree before the host is gone.
    if (m_overlay) {
        m_overlay->removeFromParent();
    }
}

stage::ui::Panel* OverlayAdHost::open(const char* image) {
    close();
    stage::scene::Scene* scene = Director::getInstance().getRunningScene();
    // A placard that is not there yet (the web page fetches it late) would leave a blank overlay
    // that takes the player's next tap: nothing is shown instead.
    if (!scene || !stage::io::FileUtils::getInstance().isFileExist(image)) {
        return nullptr;
    }
    const stage::Size win = Director::getInstance().getWinSize();
    m_overlay = stage::ui::Panel::create(win);
    m_overlay->setBackgroundColor({10, 14, 30, 235});
    m_overlay->setTouchBlocking(true);
    auto picture = stage::scene::Sprite::create(image);
    picture->setPosition(win.width * 0.5f, win.height * 0.5f);
    fitInside(picture.get(), {win.width * 0.9f, win.height * 0.8f});
    m_overlay->addChild(picture.get());
    scene->addChild(m_overlay.get(), kOverlayZ);
    return m_overlay.get();
}

void OverlayAdHost::close() {
    if (m_overlay) {
        // Detaching needs the pointer, so it comes before the reset.
        m_overlay->removeFromParent();
        m_overlay.reset();
    }
}

void OverlayAdHost::showInterAd() {
    stage::ui::Panel* overlay = open("ad_interstitial.png");
    if (!overlay) {
        return;
    }
    overlay->addClickEventListener([this](stage::Ref*) { close(); });
}

void OverlayAdHost::playVideoAd() {
    stage::ui::Panel* overlay = open("ad_video.png");
    if (!overlay) {
        // Nothing can be shown; the video still counts as watched so the player is not stuck.
        platform::Advertisement::onCloseVideoAd();
        return;
    }
    const stage::Size win = Director::getInstance().getWinSize();
    auto counter = stage::ui::TextAtlas::create(std::to_string(kVideoSeconds), "num_big.png", 40, 56, '/');
    counter->setPosition(win.width * 0.5f, win.height * 0.12f);
    overlay->addChild(counter.get(), 1);
    stage::ui::TextAtlas* label = counter.get();
    std::vector<stage::RefPtr<stage::actions::FiniteTimeAction>> steps;
    // With kVideoSeconds at 3 the label starts at 3 and three pairs of steps follow, setting 2, 1
    // and 0 one second apart. The closing step comes directly after the 0.
    for (int left = kVideoSeconds - 1; left >= 0; --left) {
        steps.push_back(stage::actions::DelayTime::create(1.0f));
        steps.push_back(
            stage::actions::CallFunc::create([label, left] { label->setString(std::to_string(left)); }));
    }
    // Closing comes before the report, so isShowing is already false when the game hears of it.
    steps.push_back(stage::actions::CallFunc::create([this] {
        close();
        platform::Advertisement::onCloseVideoAd();
    }));
    overlay->runAction(stage::actions::Sequence::create(std::move(steps)));
}

} // namespace spotdiff::desktop
