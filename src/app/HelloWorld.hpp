#pragma once

#include "engine/events/EventListenerCustom.hpp"
#include "engine/scene/Layer.hpp"

namespace stage::scene {
class Scene;
}
namespace stage::ui {
class LoadingBar;
}

namespace spotdiff::app {

// The loading scene: a full-window picture and a bar that fills 2.5 % every 0.1 s; when it is full
// the game is initialised and the main scene replaces this one.
class HelloWorld : public stage::scene::Layer {
public:
    static stage::RefPtr<stage::scene::Scene> createScene();
    static stage::RefPtr<HelloWorld> create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // Centres the picture and the bar in the window as it is now (again after a change of its shape).
    void place();

    // The progress tick, every 0.1 s.
    void updateOn1s(float dt);
    // The one-time initialisation, in its fixed order; the argument is unused.
    void initGame(float dt);

    float getProgress() const { return m_progress; }

private:
    stage::scene::Node* m_background = nullptr;
    stage::scene::Node* m_barFrame = nullptr;
    stage::ui::LoadingBar* m_loadingBar = nullptr;
    stage::RefPtr<stage::events::EventListenerCustom> m_frameListener;
    float m_progress = 0.f;
};

} // namespace spotdiff::app
