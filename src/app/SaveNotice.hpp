#pragma once

#include "engine/scene/Node.hpp"

namespace spotdiff::app {

// The small card "saveNotice.png" near the bottom of the screen (its lower edge kBottomGap points above
// the bottom of the safe area, clear of the top bars and of the star bar a found star flies to) telling the player that progress cannot be saved right now. It appears once when the
// store starts keeping writes in memory (full disk, I/O error, a long lock), and at its creation when the
// store already keeps them in memory only (also a store that never writes), fades out after kShownSeconds,
// and goes at once when saving resumes. Installs itself as the store's saving listener for its lifetime;
// `parent` must outlive it.
class SaveNotice {
public:
    static constexpr float kShownSeconds = 4.f;
    static constexpr int kZOrder = 50;
    static constexpr float kBottomGap = 24.f;

    explicit SaveNotice(stage::scene::Node* parent);
    SaveNotice(const SaveNotice&) = delete;
    SaveNotice& operator=(const SaveNotice&) = delete;
    ~SaveNotice();

    void onSaving(bool saving);
    // Puts the card, while shown, above the window's reserved bottom strip (again after a change of
    // window shape).
    void place();
    // The card while it is on screen, else null.
    stage::scene::Node* card() const { return m_card.get(); }

private:
    stage::scene::Node* m_parent;
    stage::RefPtr<stage::scene::Node> m_card;
};

} // namespace spotdiff::app
