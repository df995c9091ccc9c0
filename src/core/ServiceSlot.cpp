#include "core/ServiceSlot.hpp"

#include <cstdio>
#include <cstdlib>

namespace spotdiff::core {

// Straight to standard error: a scripted run sends the log to standard output as JSON, which may be
// buffered when the process aborts.
void abortWithoutServices(const char* accessor) {
    std::fprintf(stderr,
                 "spotdiff: %s called while no spotdiff::Services is live; the host creates one "
                 "before the game runs\n",
                 accessor);
    std::fflush(stderr);
    std::abort();
}

void abortOnSecondServices(const char* type) {
    std::fprintf(stderr, "spotdiff: a second spotdiff::Services was created while one is live (%s)\n", type);
    std::fflush(stderr);
    std::abort();
}

} // namespace spotdiff::core
