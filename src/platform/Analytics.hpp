#pragma once

namespace spotdiff::platform {

// The analytics hook. The game reports its start and the start of each level here; this build
// sends nothing, so both calls have no effect.
class Analytics {
public:
    Analytics() = delete;

    // Called once during loading.
    static void setAccount();
    // Called when a level or a relay run begins, with its level number.
    static void onBegin(int level);
};

} // namespace spotdiff::platform
