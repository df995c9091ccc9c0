#pragma once

#include "engine/base/Ref.hpp"
#include "engine/scene/Node.hpp"
#include "platform/AssetHost.hpp"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace spotdiff::web {

// The page's late files: the difference pictures, the ad placards and the music are not in the
// first download; the page fetches them in the background after the first frame and writes each
// into the asset folder (page/page.js). A file is ready once it exists there.
//
// A request for a file not yet there asks the page to fetch it first, then the page calls arrived().
// While a node waiting for a file is on screen (shown, in the running scene, its centre inside the
// window), the page covers the game with its wait view and the game stands still (the director's
// animation is stopped, so a relay's clock does not run behind the view). The view's back control and
// the browser's back leave the screen through leave(). A name the page does not deliver late is
// answered at once (its load then fails as any missing file does).
//
// Music asked for before its file arrived is started when it arrives, unless the game stopped or
// changed the music in the meantime (the game's music always loops); an effect is preloaded when it
// arrives.
class WebAssetHost final : public platform::AssetHost {
public:
    WebAssetHost();
    ~WebAssetHost() override;

    bool isReady(const std::string& name) override;
    void request(const std::string& name, stage::scene::Node& shownBy, std::function<void()> ready) override;

    // The page wrote `name` (a bare file name, "1-4.jpg") into the asset folder, or gave up on it.
    void arrived(const std::string& name);

    // Tells the page whether a waiting node is on screen, when that changed, and stops or restarts
    // the game's animation with it. Called after each frame.
    void afterFrame();

    // The player leaves the screen the wait view covers: the game runs again and goes home, as the
    // pause panel's home button does.
    void leave();

    // The installed instance, or null.
    static WebAssetHost* current();

    // Whether `node` is shown: it and its parents visible, in the running scene, its centre inside
    // the window.
    static bool onScreen(const stage::scene::Node& node);

private:
    struct Waiter {
        stage::RefPtr<stage::scene::Node> node;
        std::function<void()> ready;
    };

    std::map<std::string, std::vector<Waiter>> m_waiting;
    bool m_covering = false;
    // Set by leave() until the covered screen has gone: the game must run to take it away.
    bool m_leaving = false;
    std::string m_music;
};

} // namespace spotdiff::web
