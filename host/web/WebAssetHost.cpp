#include "host/web/WebAssetHost.hpp"

#include "core/GameManager.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/io/FileUtils.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"

#include <emscripten.h>

namespace spotdiff::web {
namespace {

WebAssetHost* s_current = nullptr;
constexpr const char* kMissSound = "snd_wrong.mp3";

} // namespace

WebAssetHost::WebAssetHost() {
    s_current = this;
    platform::AssetHost::install(this);
    stage::audio::AudioEngine::getInstance().setListener([this](const stage::audio::AudioEvent& event) {
        switch (event.kind) {
        case stage::audio::AudioEventKind::Music:
            m_music = event.file;
            break;
        case stage::audio::AudioEventKind::Stop:
            m_music.clear();
            break;
        case stage::audio::AudioEventKind::Effect:
            // A miss is felt as well as heard, where the device can vibrate; the game plays no
            // effect with its sound switched off, so the switch stops this too.
            if (event.file == kMissSound) {
                EM_ASM({ Module.spotdiffMissed(); });
            }
            break;
        }
    });
}

WebAssetHost::~WebAssetHost() {
    // The listener captures `this`, so it must be gone before the object is.
    stage::audio::AudioEngine::getInstance().setListener({});
    platform::AssetHost::install(nullptr);
    s_current = nullptr;
}

WebAssetHost* WebAssetHost::current() {
    return s_current;
}

bool WebAssetHost::isReady(const std::string& name) {
    return stage::io::FileUtils::getInstance().isFileExist(name);
}

void WebAssetHost::request(const std::string& name, stage::scene::Node& shownBy, std::function<void()> ready) {
    // The RefPtr keeps the node alive while it waits, so afterFrame() can still examine it.
    m_waiting[name].push_back({stage::RefPtr<stage::scene::Node>(&shownBy), std::move(ready)});
    // The page answers through arrived(), never from inside this call.
    EM_ASM({ Module.spotdiffAssets.want(UTF8ToString($0)); }, name.c_str());
}

void WebAssetHost::arrived(const std::string& name) {
    auto it = m_waiting.find(name);
    if (it != m_waiting.end()) {
        // The list leaves the map before any callback runs, so a callback may request the same
        // name again without disturbing this loop.
        const auto waiters = std::move(it->second);
        m_waiting.erase(it);
        for (const auto& waiter : waiters) {
            waiter.ready();
        }
    }
    if (!isReady(name) || !name.ends_with(".mp3")) {
        return;
    }
    auto& audio = stage::audio::AudioEngine::getInstance();
    if (name == m_music) {
        if (!audio.isBackgroundMusicPlaying()) {
            audio.playBackgroundMusic(name, true);
        }
    } else if (!name.starts_with("bgm")) {
        // The game preloaded every effect at start, before this one was there; it is decoded now
        // rather than on its first play.
        audio.preloadEffect(name);
    }
}

bool WebAssetHost::onScreen(const stage::scene::Node& node) {
    const auto& director = stage::scene::Director::getInstance();
    const stage::scene::Node* at = &node;
    for (; at->getParent(); at = at->getParent()) {
        if (!at->isVisible()) {
            return false;
        }
    }
    // The loop ends at the topmost node without testing its visibility, so that is tested here. A
    // detached node ends at some other root and counts as off screen.
    if (at != director.getRunningScene() || !at->isVisible()) {
        return false;
    }
    // A screen that is not entered sits outside the window; a picture waiting for its texture has no
    // size, so its centre tells where it is.
    const stage::Rect box = node.getWorldBoundingBox();
    // In a window 640 wide, a box at x 600 with width 100 has its centre at 650 and counts as off
    // screen.
    const float x = box.origin.x + box.size.width / 2;
    const float y = box.origin.y + box.size.height / 2;
    const stage::Size win = director.getWinSize();
    return x >= 0 && x <= win.width && y >= 0 && y <= win.height;
}

void WebAssetHost::afterFrame() {
    bool covering = false;
    for (const auto& [name, waiters] : m_waiting) {
        for (const auto& waiter : waiters) {
            covering = covering || onScreen(*waiter.node);
        }
    }
    auto& director = stage::scene::Director::getInstance();
    if (covering != m_covering) {
        m_covering = covering;
        if (!covering) {
            m_leaving = false;
            director.startAnimation();
        }
        EM_ASM({ Module.spotdiffAssets.covering(!!$0); }, covering ? 1 : 0);
    }
    // Checked every frame: coming back to the foreground starts the animation again.
    if (m_covering && !m_leaving && director.isAnimating()) {
        director.stopAnimation();
    }
}

void WebAssetHost::leave() {
    if (!m_covering) {
        return;
    }
    m_leaving = true;
    stage::scene::Director::getInstance().startAnimation();
    core::GameManager* game = core::GameManager::getInstance();
    game->pause();
    game->backHome();
}

} // namespace spotdiff::web
