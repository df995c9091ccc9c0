#pragma once

#include "engine/base/Ref.hpp"
#include "engine/events/EventListenerTouchOneByOne.hpp"
#include "engine/scene/Layer.hpp"

namespace stage::scene {
class Sprite;
}

namespace spotdiff::app {

// "Leave the game?": a dimmed backdrop, the question and two buttons. Created for each opening,
// destroyed when cancelled. Modal: while it is up no touch reaches the screens beneath; its buttons
// darken while pressed.
class ExitDlg : public stage::scene::Layer {
public:
    static stage::RefPtr<ExitDlg> create();
    bool init() override;

    // Centres the dialog in the window as it is now (the window may have changed shape since init).
    void place();
    // Ends the director and exits the process with status 0.
    void okMenuItemCallback(stage::Ref* sender);
    // Removes the dialog and throws EVENT_GAME_EXITCANCEL.
    void cancelMenuItemCallback(stage::Ref* sender);

private:
    stage::scene::Sprite* m_bg = nullptr;
    stage::RefPtr<stage::events::EventListenerTouchOneByOne> m_blocker;
    // The window centre the children were placed around.
    stage::Vec2 m_builtCentre;
};

} // namespace spotdiff::app
