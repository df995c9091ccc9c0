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
// window), the page covers the game with its loading view. A name the page does not deliver late is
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

    // Tells the page whether a waiting node is on screen, when that changed. Called after each frame.
    void afterFrame();

    // The installed instance, or null.
    static WebAssetHost* current();

private:
    struct Waiter {
        stage::RefPtr<stage::scene::Node> node;
        std::function<void()> ready;
    };
    static bool onScreen(const stage::scene::Node& node);

    std::map<std::string, std::vector<Waiter>> m_waiting;
    bool m_covering = false;
    std::string m_music;
};

} // namespace spotdiff::web
