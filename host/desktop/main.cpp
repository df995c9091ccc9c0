/*
 * Parses the command line, runs the game inside a DesktopHost and turns the outcome into the exit
 * code: 2 for options that do not parse, 0 after printing the help, otherwise what the host's run
 * returns.
 */
#include "app/AppDelegate.hpp"
#include "engine/backend/sdl/HeapPolicy.hpp"
#include "host/common/Options.hpp"
#include "host/desktop/DesktopHost.hpp"

#include <SDL.h>

#include <cstdio>
#include <span>

int main(int argc, char** argv) {
    // Before any thread starts: freed large blocks stay mapped, for the next frame size's copies.
    stage::backend::sdl::HeapPolicy::keepFreedBlocks();
    using spotdiff::host::Options;
    std::string error;
    const auto options = Options::parse(std::span<const char* const>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "spotdiff: %s\n%s", error.c_str(), Options::usage());
        return 2;
    }
    if (options->help) {
        std::fputs(Options::usage(), stdout);
        return 0;
    }
    // The inner block destroys the host before SDL_Quit, so its destructor still runs with SDL up.
    int code = 0;
    {
        spotdiff::desktop::DesktopHost host(*options, argv[0]);
        code = host.run(spotdiff::app::startup);
    }
    SDL_Quit();
    return code;
}
