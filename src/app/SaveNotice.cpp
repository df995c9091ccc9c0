#include "app/SaveNotice.hpp"

#include "engine/actions/CallFunc.hpp"
#include "engine/actions/DelayTime.hpp"
#include "engine/actions/FadeTo.hpp"
#include "engine/actions/RemoveSelf.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/io/UserDefault.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Sprite.hpp"

namespace spotdiff::app {

SaveNotice::SaveNotice(stage::scene::Node* parent) : m_parent(parent) {
    stage::io::UserDefault::setSavingListener([this](bool saving) { onSaving(saving); });
    // The store usually opens during loading, before this listener exists: a store already keeping
    // progress in memory only is told now.
    if (!stage::io::UserDefault::getInstance().isPersistent()) {
        onSaving(false);
    }
}

SaveNotice::~SaveNotice() {
    // The listener captures this object, so it is cleared before anything else is torn down.
    stage::io::UserDefault::setSavingListener({});
    if (m_card) {
        m_card->removeFromParent();
    }
}

void SaveNotice::place() {
    if (!m_card) {
        return;
    }
    const stage::scene::Director& director = stage::scene::Director::getInstance();
    const stage::Size win = director.getWinSize();
    // Above the strip a home indicator takes, away from the top bars where found stars land.
    m_card->setPosition(win.width * 0.5f, director.getSafeAreaInsets().bottom + kBottomGap +
                                              m_card->getContentSize().height * 0.5f);
}

void SaveNotice::onSaving(bool saving) {
    if (saving) {
        if (m_card) {
            m_card->removeFromParent();
            m_card = nullptr;
        }
        return;
    }
    // A repeated failure report while the card is up neither stacks a second card nor restarts its
    // timer.
    if (m_card || !m_parent) {
        return;
    }
    stage::RefPtr<stage::scene::Sprite> card = stage::scene::Sprite::create("saveNotice.png");
    if (!card) {
        return; // the loader has logged the file; the store's own log line still tells
    }
    m_parent->addChild(card.get(), kZOrder);
    // Must be set before place(), which does nothing while the pointer is null.
    m_card = card;
    place();
    // The card goes after 4.5 seconds: 4 shown, then 0.5 fading. The pointer is cleared just
    // before the node removes itself, so later calls don't touch a card that has left the tree.
    card->runAction(stage::actions::Sequence::create(
        {stage::actions::DelayTime::create(kShownSeconds), stage::actions::FadeTo::create(0.5f, 0),
         stage::actions::CallFunc::create([this] { m_card = nullptr; }),
         stage::actions::RemoveSelf::create()}));
}

} // namespace spotdiff::app
