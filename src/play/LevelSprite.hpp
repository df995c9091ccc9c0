#pragma once

#include "engine/scene/Sprite.hpp"
#include "rules/PictureSize.hpp"

#include <optional>
#include <string>
#include <vector>

namespace spotdiff::play {

// One picture of a difference pair. The top picture of picture id N is "1-N.jpg", the bottom one
// "1-Na.jpg", both 590 x 550 pixels and resolved through the search paths. Marks of found
// differences are children of the sprite, so removing its children clears them.
//
// A picture the host has not delivered yet (platform::AssetHost) is asked for; the sprite shows no
// picture until it arrives, then shows it, unless another picture was asked for in the meantime.
class LevelSprite : public stage::scene::Sprite {
public:
    // Which picture of the pair. The integer values are fixed.
    enum class Location : int { TOP = 0, BOTTOM = 1 };

    // Picture size in pixels; level-table positions plus half of it are points of the picture.
    static constexpr float kWidth = static_cast<float>(rules::PictureSize::kWidth);
    static constexpr float kHeight = static_cast<float>(rules::PictureSize::kHeight);

    // An empty sprite; null only if the node cannot be made.
    static stage::RefPtr<LevelSprite> create();
    // The picture of `picId` at `location`. `level` is not used. A picture that cannot be loaded
    // leaves a sprite without one; null only if the node cannot be made.
    static stage::RefPtr<LevelSprite> create(int level, int picId, Location location);

    // Shows the picture of `picId` at `location`; position, anchor, scale and parent stay. `level` is
    // not used.
    void setLevelPic(int level, int picId, Location location);

    // The file name of a picture: "1-12.jpg" for (12, TOP), "1-12a.jpg" for (12, BOTTOM). Built in a
    // 20-byte buffer; any 32-bit id fits.
    static std::string fileName(int picId, Location location);
    // Starts decoding both pictures of `picId` on the texture cache's workers, so that the sprites
    // that show them next find them decoded, and returns them: whoever is about to show them holds
    // them until then (a cache clean-up drops textures nobody holds). Empty when the host has not
    // delivered both yet (the sprites ask for them as before).
    static std::vector<stage::RefPtr<stage::render::Texture>> decodeAhead(int picId);

    // Drawing of the picture and its marks is kept inside `rect`, a rectangle of the parent's space;
    // null draws everything (the default).
    void setClipRect(std::optional<stage::Rect> rect) { m_clip = rect; }
    const std::optional<stage::Rect>& getClipRect() const { return m_clip; }

    void visit(stage::render::Renderer& renderer, const stage::Affine& parentToWorld,
               float parentAlpha) override;

private:
    void show(const std::string& name);

    // The picture last asked for; a delivery of any other is ignored.
    std::string m_wanted;
    std::optional<stage::Rect> m_clip;
};

} // namespace spotdiff::play
