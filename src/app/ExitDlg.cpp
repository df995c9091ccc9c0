#include "app/ExitDlg.hpp"

#include "core/GameEvent.hpp"
#include "engine/io/UserDefault.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/ui/Menu.hpp"
#include "engine/ui/MenuItemSprite.hpp"

#include <cstdio>
#include <cstdlib>

namespace spotdiff::app {

using stage::scene::Director;
using stage::scene::Sprite;

namespace {

// The button's picture drawn darker, shown while a touch is down on it.
stage::RefPtr<Sprite> pressedLook(const char* image) {
    stage::RefPtr<Sprite> sprite = Sprite::create(image);
    if (sprite) {
        sprite->setColor({160, 160, 160});
    }
    return sprite;
}

} // namespace

stage::RefPtr<ExitDlg> ExitDlg::create() {
    return stage::makeInit<ExitDlg>();
}

bool ExitDlg::init() {
    stage::log("############-->exit......");
    if (!Layer::init()) {
        return false;
    }
    stage::log("############-->exit");
    const stage::Size win = Director::getInstance().getWinSize();

    auto bg = Sprite::create("bg_rank.png");
    bg->setAnchorPoint({0.5f, 0.5f});
    // Scaled uniformly to cover the window, so its vignette stays round on every shape.
    bg->setWindowFit(stage::scene::WindowFit::Cover);
    bg->setOpacity(200);
    addChild(bg.get());
    bg->setPosition(win.width * 0.5f, win.height * 0.5f);
    m_bg = bg.get();
    stage::log("############-->exit1");

    // Only a store writing to its file can promise that the progress is kept.
    auto tip = Sprite::create(stage::io::UserDefault::getInstance().isPersistent() ? "exitTip.png"
                                                                                   : "exitTipUnsaved.png");
    addChild(tip.get());
    tip->setPosition(win.width / 2, win.height / 2 + 50);

    auto ok = stage::ui::MenuItemSprite::create(Sprite::create("ok.png"), pressedLook("ok.png"),
                                                [this](stage::Ref* sender) { okMenuItemCallback(sender); });
    auto cancel =
        stage::ui::MenuItemSprite::create(Sprite::create("cancel.png"), pressedLook("cancel.png"),
                                          [this](stage::Ref* sender) { cancelMenuItemCallback(sender); });
    auto menu = stage::ui::Menu::createWithItems({ok, cancel});
    addChild(menu.get(), 10);
    // Outer edges inside the dialog's inner border.
    menu->alignItemsHorizontallyWithPadding(160);
    menu->setPosition(win.width * 0.5f, win.height * 0.5f - 80);
    // Modal: the dialog takes every touch its buttons (asked first, being drawn above it) leave, so
    // nothing beneath is judged or pressed while the player decides. The listener goes with the node.
    m_blocker = stage::events::EventListenerTouchOneByOne::create();
    m_blocker->setSwallowTouches(true);
    m_blocker->onTouchBegan = [](stage::events::Touch*, stage::events::Event*) { return true; };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(m_blocker, this);
    stage::log("############-->exit2");
    m_builtCentre = {win.width * 0.5f, win.height * 0.5f};
    return true;
}

void ExitDlg::place() {
    // The children keep their places around the centre they were built for; the dialog moves by
    // as much as the centre did.
    const stage::Size win = Director::getInstance().getWinSize();
    setContentSize(win);
    setPosition(win.width * 0.5f - m_builtCentre.x, win.height * 0.5f - m_builtCentre.y);
}

void ExitDlg::okMenuItemCallback(stage::Ref*) {
    Director::getInstance().end();
    std::fflush(nullptr);
    std::exit(0);
}

void ExitDlg::cancelMenuItemCallback(stage::Ref*) {
    // The throw must not reach a dialog that is being destroyed: keep it alive until this returns.
    stage::RefPtr<ExitDlg> self(this);
    removeFromParentAndCleanup(true);
    core::GameEvent::throwEvent(core::EVENT_GAME_EXITCANCEL, nullptr);
}

} // namespace spotdiff::app
