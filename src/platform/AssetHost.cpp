/*
 * Hands out the installed asset host, or a fallback that calls the ready callback inside request()
 * itself, so callers must finish their own setup before asking. install() only stores the pointer,
 * and null restores the fallback.
 */
#include "platform/AssetHost.hpp"

namespace spotdiff::platform {
namespace {

// Every file is packaged: all are ready now.
class AbsentAssetHost final : public AssetHost {
public:
    bool isReady(const std::string&) override { return true; }
    void request(const std::string&, stage::scene::Node&, std::function<void()> ready) override { ready(); }
};

AssetHost*& current() {
    static AssetHost* host = nullptr;
    return host;
}

} // namespace

AssetHost& AssetHost::installed() {
    static AbsentAssetHost absent;
    return current() ? *current() : absent;
}

void AssetHost::install(AssetHost* host) {
    current() = host;
}

} // namespace spotdiff::platform
