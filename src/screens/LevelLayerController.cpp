/*
 * Builds the level list and runs its detail panel. initial() takes the level table first, then
 * makes pages, items and dots from it; enter() refreshes the items. A tap goes through
 * clickLevel() to levelDetail(), which stores the selected level and starts decoding its pictures,
 * and the panel's buttons then hand over to the game screen in review, replay or level mode. An
 * item's tag carries its level number between these steps, and diffCountOf() decides everywhere
 * whether a level exists.
 */
#include "screens/LevelLayerController.hpp"
#include "screens/RelayLayerController.hpp"
#include "screens/ScreenNodes.hpp"
#include "screens/ScreenSet.hpp"

#include "core/GameManager.hpp"
#include "core/GameUtil.hpp"
#include "data/GameData.hpp"
#include "data/LevelData.hpp"
#include "data/UserData.hpp"
#include "engine/actions/CallFunc.hpp"
#include "engine/actions/EaseBackIn.hpp"
#include "engine/actions/EaseBackOut.hpp"
#include "engine/actions/ScaleTo.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/base/Log.hpp"
#include "engine/io/UserDefault.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/LayoutReader.hpp"
#include "engine/ui/PageView.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/TextAtlas.hpp"
#include "platform/Advertisement.hpp"
#include "platform/SoundManager.hpp"
#include "play/GameStars.hpp"
#include "play/LevelSprite.hpp"
#include "screens/GameLayerController.hpp"
#include "screens/HomeLayerController.hpp"

#include <algorithm>
#include <functional>

namespace spotdiff::screens {
namespace {

using stage::scene::Node;
using stage::ui::Button;

// Star rows are attached under these tags so that a refresh can find the old row and remove it
// before adding the new one.
constexpr int kItemStarsTag = 101;
constexpr int kDetailStarsTag = 102;
constexpr int kStarsZ = 10;
constexpr float kTwoDigitScale = 0.74f;

} // namespace

// Puts the row's middle 10 right of the centre, taking 38 from star to star. For width 200 and 5
// stars: 100 - 2 * 38 + 10 = 34 for the first, so the fifth lies at 186 and the third at 110.
float LevelLayerController::starRowX(float width, int count) {
    return static_cast<float>(static_cast<double>(width) * 0.5 -
                              (static_cast<double>(count) / 2.0 - 0.5) * 38.0 + 10.0);
}

// Scans the table and skips null records. A record without positions gives 0, which still counts
// as an existing level, so callers test for >= 0 and not for > 0.
int LevelLayerController::diffCountOf(int level) const {
    for (const auto& record : m_levels) {
        if (record && record->m_level == level) {
            return static_cast<int>(record->m_positions.size());
        }
    }
    return -1;
}

// The former level's pictures are let go before the new ones are asked for; a level without a
// record leaves the list empty.
void LevelLayerController::decodeAhead(int level) {
    m_ahead.clear();
    const auto record = std::find_if(m_levels.begin(), m_levels.end(),
                                     [level](const auto& r) { return r && r->m_level == level; });
    if (record != m_levels.end()) {
        m_ahead = play::LevelSprite::decodeAhead((*record)->m_picId);
    }
}

void LevelLayerController::initial() {
    if (!m_layer) {
        return;
    }
    const stage::Size win = winSize();
    // Needed before createLevelItem(), which leaves out each page for which diffCountOf() finds no
    // level; with an empty table no page would be built.
    m_levels = data::LevelData::getInstance()->getLevelData();

    m_bgAhead.setSprite(m_layer->getChildByName<stage::scene::Sprite>(nodes::LevelLayer::bg));
    m_finishPanel = m_layer->getChildByName<stage::ui::Panel>(nodes::LevelLayer::finish_panel);
    if (m_finishPanel) {
        // The closed panel is parked to the right by position and not hidden; levelDetail() brings
        // it back by setting x to the centre.
        m_finishPanel->setPositionX(win.height * 2.f);
    }
    m_detailBg = m_finishPanel ? m_finishPanel->getChildByName<stage::scene::Sprite>(nodes::LevelLayer::bg_go)
                               : nullptr;
    m_pageView = m_layer->getChildByName<stage::ui::PageView>(nodes::LevelLayer::Page);

    if (m_pageView) {
        // Kept before placeForDevice() can widen the view, so that later placements still measure
        // from the layout's own width.
        m_pageLayoutWidth = m_pageView->getContentSize().width;
    }
    if (m_pageView) {
        m_pageView->setCustomScrollThreshold(180.f);
        // onLeft() and onRight() only ask for a scroll; the arrows and dots are brought up to date
        // from this listener.
        m_pageView->addEventListener([this](stage::Ref*, stage::ui::PageView::EventType) {
            stage::log("page:%d", m_pageView->getCurrentPageIndex());
            showArrows();
        });
    }
    createLevelItem();
    // Comes after createLevelItem() because the number of dots is the number of pages really
    // added.
    createPageDots();

    m_btnBack = bindButton(m_layer, nodes::LevelLayer::btn_back, [this] { onBack(); });
    m_btnLeft = bindButton(m_layer, nodes::LevelLayer::btn_left, [this] { onLeft(); });
    m_btnRight = bindButton(m_layer, nodes::LevelLayer::btn_right, [this] { onRight(); });
    showArrows();
    placeForDevice();

    bindButton(m_detailBg, nodes::LevelLayer::btn_close, [this] { onClose(); });
    m_levelNum =
        m_detailBg ? m_detailBg->getChildByName<stage::ui::TextAtlas>(nodes::LevelLayer::level_num) : nullptr;
    m_btnShow = bindButton(m_detailBg, nodes::LevelLayer::btn_show, [this] { onShow(); });
    m_btnReplay = bindButton(m_detailBg, nodes::LevelLayer::btn_replay, [this] { onReplay(); });
    m_btnStart = bindButton(m_detailBg, nodes::LevelLayer::btn_start, [this] { onStart(); });
}

void LevelLayerController::placeForDevice() {
    const core::GameUtil::DeviceClass device = core::GameUtil::deviceClass();
    const bool pad = device == core::GameUtil::DeviceClass::Pad;
    if (m_pageView) {
        // Wider pages on a pad, grown evenly on both sides so the column stays centred.
        const float width = pad ? kPadPageWidth : m_pageLayoutWidth;
        m_pageView->setContentSize({width, m_pageView->getContentSize().height});
        // Half of the added width is taken off the shift of 50. With a layout width of 720, a
        // pad's 865 gives 50 - 72.5 = -22.5, while other devices keep 50.
        placeFromLayout(m_pageView, 50.f - (width - m_pageLayoutWidth) * 0.5f);
        for (const stage::RefPtr<Button>& item : m_levelItems) {
            // m_levelItems holds the buttons, but it is the item node around each button that is
            // placed on the page.
            if (Node* entry = item->getParent()) {
                entry->setPositionX(itemX(width));
            }
        }
    }
    placeFromLayout(m_btnBack, pad ? -110.f : 0.f);
    placeFromLayout(m_btnLeft, pad ? -80.f : 0.f);
    placeFromLayout(m_btnRight, pad ? 80.f : 0.f);
}

void LevelLayerController::showArrows() {
    // An arrow shows only where it leads somewhere: none on the first page's left, none past the last.
    const int page = m_pageView ? m_pageView->getCurrentPageIndex() : 0;
    const int count = m_pageView ? m_pageView->getPageCount() : 0;
    // Without a page view both values are 0, so both tests fail and neither arrow shows.
    setShown(m_btnLeft, page > 0);
    setShown(m_btnRight, page + 1 < count);
    for (std::size_t i = 0; i < m_pageDots.size(); ++i) {
        m_pageDots[i]->setSpriteFrame(static_cast<int>(i) == page ? kDotOn : kDotOff);
    }
}

void LevelLayerController::createPageDots() {
    const int count = m_pageView ? m_pageView->getPageCount() : 0;
    if (count < 2 || !m_layer) {
        return;
    }
    // Centres the row: 8 dots span 7 * 36 = 252, so the first stands 126 left of the centre and
    // the last 126 right of it.
    const float x0 = centreX() - kDotSpacing * static_cast<float>(count - 1) * 0.5f;
    for (int i = 0; i < count; ++i) {
        stage::RefPtr<stage::scene::Sprite> dot = stage::scene::Sprite::createWithSpriteFrameName(kDotOff);
        if (!dot) {
            return;
        }
        dot->setPosition(x0 + kDotSpacing * static_cast<float>(i), kDotY);
        m_layer->addChild(dot.get(), kDotZ);
        // m_pageDots keeps plain pointers; the dots live as children of the layer. The index in
        // this list is the page index showArrows() compares with.
        m_pageDots.push_back(dot.get());
    }
}

// Shared by createLevelItem() and placeForDevice(), so items land in the same column whichever ran
// last. A page 720 wide gives 305.
float LevelLayerController::itemX(float pageWidth) {
    return pageWidth * 0.5f - 55.f;
}

void LevelLayerController::createLevelItem() {
    if (!m_pageView) {
        return;
    }
    const stage::Size pageSize = m_pageView->getContentSize();
    // Seven full pages and a last one for the remainder: 7 * 8 + 4 = 60 items at the most.
    const int pages = kFullPages + (kRemainder > 0 ? 1 : 0);
    // Every item is the same layout: read and parsed once, built once per item.
    const std::vector<stage::RefPtr<Node>> items = stage::ui::LayoutReader::createNodesWithFile(
        "LevelNode.csb", static_cast<std::size_t>(kFullPages * kItemsPerPage + kRemainder));
    // Counts the item nodes used up. It falls behind the level numbers once a page is skipped, so
    // the level is worked out from page and slot instead.
    std::size_t next = 0;
    for (int p = 0; p < pages; ++p) {
        const int slots = p == pages - 1 && kRemainder > 0 ? kRemainder : kItemsPerPage;
        // A page whose levels are all missing from the table (a short level pack) is left out, so
        // the player cannot swipe to an empty page.
        bool hasLevel = false;
        for (int r = 0; r < slots && !hasLevel; ++r) {
            // One existing level is enough to keep the page; updateLevelItem() later hides the
            // entries of its missing ones.
            hasLevel = diffCountOf(p * kItemsPerPage + r + 1) >= 0;
        }
        if (!hasLevel) {
            continue;
        }
        stage::RefPtr<stage::ui::Panel> page = stage::ui::Panel::create(pageSize);
        if (!page) {
            continue;
        }
        m_pageView->addPage(page.get());
        for (int r = 0; r < slots; ++r) {
            // The reader may return fewer nodes than asked for; the slots left over then stay
            // empty.
            if (next >= items.size()) {
                continue;
            }
            const stage::RefPtr<Node>& item = items[next++];
            page->addChild(item.get());
            // Slots run from top to bottom: the first at y 1026, the eighth at 1026 - 7 * 138 =
            // 60.
            item->setPosition(itemX(pageSize.width), 1026.f - 138.f * static_cast<float>(r));
            Button* button = item->getChildByName<Button>(nodes::LevelNode::level);
            if (!button) {
                continue;
            }
            // Levels count from 1 while pages and slots count from 0: page 2, slot 3 is level 2 *
            // 8 + 3 + 1 = 20.
            const int level = p * kItemsPerPage + r + 1;
            // The tag is the only link from a button back to its level; updateLevelItem() and
            // clickLevel() both read it.
            button->setTag(level);
            // Two digits are drawn smaller so they fit the item's circle as one digit does.
            if (auto* number = button->getChildByName<stage::ui::TextAtlas>(nodes::LevelNode::level_num);
                number && level >= 10) {
                // Multiplies the scale the layout gave, so it belongs in this one-time build; in
                // updateLevelItem() the number would shrink again at every enter().
                number->setScale(number->getScaleX() * kTwoDigitScale);
            }
            m_levelItems.emplace_back(button);
        }
    }
}

// Runs at every enter(), since play may have changed the star numbers, and so must replace what an
// earlier pass added.
void LevelLayerController::updateLevelItem() {
    // One transaction for the sixty finished flags instead of sixty.
    stage::io::UserDefault::Batch batch;
    for (const stage::RefPtr<Button>& item : m_levelItems) {
        Button* button = item.get();
        const int level = button->getTag();
        // Lets the touch go on to the page view as well, so a swipe may begin on an item.
        button->setSwallowTouches(false);
        button->addTouchEventListener(
            [this](stage::Ref* sender, stage::ui::TouchEventType type) { clickLevel(sender, type); });
        if (auto* number = button->getChildByName<stage::ui::TextAtlas>(nodes::LevelNode::level_num)) {
            number->setString(stage::format("%d", level));
        }

        // Without this each refresh would lay another star row over the last.
        button->removeChildByTag(kItemStarsTag);
        const int stars = data::UserData::getStarNum(level);
        const int count = diffCountOf(level);
        // A level the table lacks (a level pack of fewer than sixty) is not listed.
        if (Node* entry = button->getParent()) {
            // Hides the whole entry, not just its button. With a pack of three levels the first
            // page is kept and its entries 4 to 8 disappear here.
            entry->setVisible(count >= 0);
        }
        if (count >= 0) {
            if (stage::RefPtr<play::GameStars> row = play::GameStars::create(count, stars)) {
                const stage::Size size = button->getContentSize();
                row->setPosition(starRowX(size.width, count), static_cast<float>(size.height * 0.5));
                button->addChild(row.get(), kStarsZ, kItemStarsTag);
            }
        }

        // Five differences and five stars are finished, five and four are not. The count test
        // keeps a missing level's -1 from ever matching.
        const bool finished = count >= 0 && count == stars;
        // levelDetail() reads this stored flag to choose its buttons, so the refresh has to come
        // before a panel opens.
        data::UserData::setLevelFinished(level, finished);
        if (auto* state = button->getChildByName<stage::scene::Sprite>(nodes::LevelNode::level_state)) {
            state->setSpriteFrame(finished ? "pic/image_finish.png" : "pic/btn_unfinish.png");
        }
    }
}

// One counter serves all items, so Began must reset it; otherwise the moves of an earlier swipe
// would count against the next tap.
void LevelLayerController::clickLevel(stage::Ref* sender, stage::ui::TouchEventType type) {
    switch (type) {
    case stage::ui::TouchEventType::Began:
        m_moveCount = 0;
        break;
    case stage::ui::TouchEventType::Moved:
        ++m_moveCount;
        break;
    case stage::ui::TouchEventType::Ended:
        if (m_moveCount > 2) {
            stage::log("page");
        } else if (auto* button = dynamic_cast<Button*>(sender)) {
            platform::SoundManager::getInstance()->playBtn();
            levelDetail(button->getTag());
        }
        break;
    case stage::ui::TouchEventType::Canceled:
        break;
    }
}

void LevelLayerController::levelDetail(int level) {
    data::GameData::getInstance()->setLevel(level);
    // onReplay() uses this number to know whose stars to zero.
    m_selectedLevel = level;
    decodeAhead(level);

    if (m_finishPanel) {
        m_finishPanel->setPositionX(centreX());
    }
    if (!m_detailBg) {
        return;
    }
    // A closing animation from onClose() may still be running; left alone, its last step would
    // park the panel just after it was reopened.
    m_detailBg->stopAllActions();
    m_detailBg->setScale(0.f);
    m_detailBg->runAction(stage::actions::EaseBackOut::create(stage::actions::ScaleTo::create(0.3f, 1.f)));
    if (m_levelNum) {
        m_levelNum->setString(stage::format("%d", level));
    }

    m_detailBg->removeChildByTag(kDetailStarsTag);
    const int count = diffCountOf(level);
    if (count >= 0) {
        if (stage::RefPtr<play::GameStars> row =
                play::GameStars::create(count, data::UserData::getStarNum(level))) {
            row->setPosition(starRowX(m_detailBg->getContentSize().width, count), 188.f);
            m_detailBg->addChild(row.get(), kStarsZ, kDetailStarsTag);
        }
    }

    // A finished level offers review and replay, any other only start, so the two sets never show
    // together.
    const bool finished = data::UserData::getLevelFinished(level);
    setShown(m_btnShow, finished);
    setShown(m_btnReplay, finished);
    setShown(m_btnStart, !finished);
}

void LevelLayerController::enter() {
    m_bgAhead.take();
    // Lets go of the pictures held for the level played last; exit() leaves them in place.
    m_ahead.clear();
    if (m_finishPanel) {
        m_finishPanel->setPositionX(winSize().height * 2.f);
    }
    updateLevelItem();
    showArrows();
    LayerController::enter();
    if (m_homeLayer) {
        m_homeLayer->backgroundAhead().startAfter(m_layer, PictureAhead::kDelay);
    }
}

// m_ahead is not cleared here, because the show, replay and start handlers call exit() before the
// game screen enters, and the level's pictures must still be held then.
void LevelLayerController::exit() {
    if (m_homeLayer) {
        m_homeLayer->backgroundAhead().drop();
    }
    LayerController::exit();
}

void LevelLayerController::onBack() {
    platform::SoundManager::getInstance()->playBtn();
    if (m_homeLayer) {
        // Has to come before exit(), which calls drop() on this same background.
        m_homeLayer->backgroundAhead().take();
    }
    exit();
    if (m_homeLayer) {
        m_homeLayer->enter();
    }
    platform::Advertisement::showPacedIntersAd();
}

void LevelLayerController::onLeft() {
    platform::SoundManager::getInstance()->playBtn();
    if (m_pageView) {
        // The index is not checked here; showArrows() hides this arrow on the first page, and the
        // right one on the last.
        m_pageView->scrollToPage(m_pageView->getCurrentPageIndex() - 1);
    }
}

void LevelLayerController::onRight() {
    if (m_pageView) {
        m_pageView->scrollToPage(m_pageView->getCurrentPageIndex() + 1);
    }
    platform::SoundManager::getInstance()->playBtn();
}

void LevelLayerController::onClose() {
    platform::SoundManager::getInstance()->playBtn();
    // Closing the panel means the level will not be started from it, so its pictures need not be
    // held through the animation.
    m_ahead.clear();
    if (!m_detailBg) {
        return;
    }
    m_detailBg->stopAllActions();
    // The panel is parked only after the 0.3 s shrink; moved first, it would vanish at once with
    // no animation seen.
    m_detailBg->runAction(stage::actions::Sequence::create(
        {stage::actions::EaseBackIn::create(stage::actions::ScaleTo::create(0.3f, 0.f)),
         stage::actions::CallFunc::create([this] {
             if (m_finishPanel) {
                 m_finishPanel->setPositionX(winSize().height * 2.f);
             }
         })}));
}

void LevelLayerController::onShow() {
    platform::SoundManager::getInstance()->playBtn();
    exit();
    if (m_gameLayer) {
        // The mode is set before enter(), so the game screen already has it when it comes up.
        // Unlike replay and start, a review neither starts the game manager nor asks for an ad.
        m_gameLayer->setGameType(core::GameMode::REVIEW);
        m_gameLayer->enter();
    }
}

void LevelLayerController::onReplay() {
    platform::SoundManager::getInstance()->playBtn();
    exit();
    {
        // The zeroed star number and the level's emptied lists (written by the level screen's
        // replay entry) commit together.
        stage::io::UserDefault::Batch batch;
        // The stored finished flag is not changed here; the next enter() works it out again from
        // the new star number. The inner block closes the batch before the game manager starts.
        data::UserData::setStarNum(m_selectedLevel, 0);
        if (m_gameLayer) {
            m_gameLayer->setGameType(core::GameMode::REPLAY);
            m_gameLayer->enter();
        }
    }
    core::GameManager::getInstance()->start();
    platform::Advertisement::showPacedIntersAd();
}

// Differs from onReplay() in leaving the stored star number as it is.
void LevelLayerController::onStart() {
    platform::SoundManager::getInstance()->playBtn();
    exit();
    if (m_gameLayer) {
        m_gameLayer->setGameType(core::GameMode::LEVEL);
        m_gameLayer->enter();
    }
    core::GameManager::getInstance()->start();
    platform::Advertisement::showPacedIntersAd();
}

void LevelLayerController::wire(const ScreenSet& screens) {
    regHomeLayer(screens.find<HomeLayerController>());
    regGameLayer(screens.find<GameLayerController>());
    regRelayLayer(screens.find<RelayLayerController>());
}

} // namespace spotdiff::screens
