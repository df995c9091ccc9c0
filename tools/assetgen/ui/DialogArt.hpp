#pragma once

#include "ImageSet.hpp"

namespace assetgen {

// The exit dialog's card "exitTip.png" (its ok/cancel buttons hang over its lower edge) and its
// twin "exitTipUnsaved.png" for a store that keeps progress in memory only, the
// notice "saveNotice.png" shown while progress cannot be saved, and the desktop host's
// advertisement placards "ad/ad_interstitial.png" and "ad/ad_video.png" (portrait).
class DialogArt {
public:
    void paint(ImageSet& files) const;

private:
    static void exitTip(Canvas& canvas, bool saved);
    static void saveNotice(Canvas& canvas);
    static void crossPromotion(Canvas& canvas);
    static void rewardedVideo(Canvas& canvas);
};

} // namespace assetgen
