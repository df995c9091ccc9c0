#include "app/AppDelegate.hpp"
#include "host/common/Options.hpp"
#include "host/web/WebHost.hpp"

#include <cstdio>
#include <span>

// The page passes its settings as arguments (page/page.js): the frame it computed from its window,
// and the URL parameters video, selfad, seed and pack (a packaged level pack's name) as desktop options.
int main(int argc, char** argv) {
    std::string error;
    const auto options =
        spotdiff::host::Options::parse(std::span<const char* const>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "spotdiff: %s\n", error.c_str());
        return 2;
    }
    // Lives as long as the page: the browser runs its frames after main() returns.
    auto* host = new spotdiff::web::WebHost(*options);
    return host->start(spotdiff::app::startup) ? 0 : 1;
}
