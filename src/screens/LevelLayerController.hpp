#pragma once

#include "data/LevelLis.hpp"
#include "engine/base/Ref.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Widget.hpp"
#include "screens/LayerController.hpp"
#include "screens/PictureAhead.hpp"

#include <vector>

namespace stage::scene {
class Sprite;
}
namespace stage::ui {
class PageView;
class Panel;
class TextAtlas;
} // namespace stage::ui

namespace spotdiff::screens {

class GameLayerController;
class RelayLayerController;

class HomeLayerController;

// Level selection ("LevelLayer.csb"): up to sixty items on up to eight pages, each with its number, star row
// and finished mark, and the detail panel that starts, reviews or replays a level.
//
// A level is finished when its stored star number equals its number of differences. An item whose
// level has no record in the level table shows no star row and is never finished; missing layout
// nodes leave out what needs them. An arrow shows only where a page lies on its side; a row of dots
// under the list tells the page shown.
class LevelLayerController : public LayerController {
public:
    static constexpr int kItemsPerPage = 8;
    static constexpr int kFullPages = 7;
    static constexpr int kRemainder = 4;

    void regHomeLayer(HomeLayerController* home) { m_homeLayer = home; }
    void regGameLayer(GameLayerController* game) { m_gameLayer = game; }
    void regRelayLayer(RelayLayerController* relay) { m_relayLayer = relay; }
    void wire(const ScreenSet& screens) override;

    void initial() override;
    void enter() override;
    void exit() override;
    // Pads get wider pages and the back button and arrows further out; other classes keep the
    // layout's, the pages moved 50 right on every class.
    void placeForDevice() override;

    // Builds the pages and their items (tags 1..60, eight a page, level n on page (n - 1) / 8); once,
    // from initial(). Only the pages holding at least one level of the table are built: all eight
    // for the built-in sixty, one for a pack of three.
    void createLevelItem();
    // Refreshes every item's number, star row (tag 101) and finished mark, and stores each level's
    // finished flag.
    void updateLevelItem();
    // Touch listener of every item: a release after at most two moves opens the detail panel; more
    // moves are a swipe of the pages and only log "page".
    void clickLevel(stage::Ref* sender, stage::ui::TouchEventType type);
    // Makes `level` current and opens the detail panel for it.
    void levelDetail(int level);

    // x of the first star of a row of `count` stars on an item or panel `width` wide.
    static float starRowX(float width, int count);

    stage::ui::PageView* getPageView() const { return m_pageView; }
    const std::vector<stage::RefPtr<stage::ui::Button>>& getLevelItems() const { return m_levelItems; }
    int getSelectedLevel() const { return m_selectedLevel; }
    // The pictures of the level whose detail panel is open, decoding on worker threads from the
    // moment it opened, so that the level's first frame finds them decoded; empty when none.
    const std::vector<stage::RefPtr<stage::render::Texture>>& getPicturesAhead() const { return m_ahead; }
    // The level list's background, decoded ahead by the screens whose buttons lead here. The home
    // screen's decodes ahead while this screen shows (its back button), from a quarter second after it
    // shows, and is let go on any other way out.
    PictureAhead& backgroundAhead() { return m_bgAhead; }

private:
    // Starts decoding `level`'s two pictures (when the asset host has them) and holds them.
    void decodeAhead(int level);
    static constexpr float kPadPageWidth = 865.f;
    // x of an item on a page `pageWidth` wide.
    static float itemX(float pageWidth);
    // Shows each arrow only where there is a page on its side, and lights the page's dot.
    void showArrows();
    // A row of dots under the list, one a page, when there are two pages or more.
    void createPageDots();
    static constexpr const char* kDotOff = "ui/page_dot.png";
    static constexpr const char* kDotOn = "ui/page_dot_on.png";
    static constexpr float kDotSpacing = 36.f;
    static constexpr float kDotY = 52.f;
    static constexpr int kDotZ = 3;
    // Number of differences of `level`, or -1 when it has no record.
    int diffCountOf(int level) const;
    void onBack();
    void onLeft();
    void onRight();
    void onClose();
    void onShow();
    void onReplay();
    void onStart();

    HomeLayerController* m_homeLayer = nullptr;
    GameLayerController* m_gameLayer = nullptr;
    RelayLayerController* m_relayLayer = nullptr;
    stage::ui::PageView* m_pageView = nullptr;
    stage::ui::Panel* m_finishPanel = nullptr;
    stage::scene::Sprite* m_detailBg = nullptr;
    stage::ui::TextAtlas* m_levelNum = nullptr;
    stage::ui::Button* m_btnBack = nullptr;
    stage::ui::Button* m_btnLeft = nullptr;
    stage::ui::Button* m_btnRight = nullptr;
    float m_pageLayoutWidth = 0.f;
    std::vector<stage::scene::Sprite*> m_pageDots;
    stage::ui::Button* m_btnShow = nullptr;
    stage::ui::Button* m_btnReplay = nullptr;
    stage::ui::Button* m_btnStart = nullptr;
    std::vector<stage::RefPtr<stage::ui::Button>> m_levelItems;
    int m_moveCount = 0;
    int m_selectedLevel = 1;
    std::vector<stage::RefPtr<data::LevelLis>> m_levels;
    std::vector<stage::RefPtr<stage::render::Texture>> m_ahead;
    PictureAhead m_bgAhead;
};

} // namespace spotdiff::screens
