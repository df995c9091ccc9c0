#pragma once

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

    // The progress tick, every 0.1 s.
    void updateOn1s(float dt);
    // The one-time initialisation, in its fixed order; the argument is unused.
    void initGame(float dt);

    float getProgress() const { return m_progress; }

private:
    stage::ui::LoadingBar* m_loadingBar = nullptr;
    float m_progress = 0.f;
};

} // namespace spotdiff::app
