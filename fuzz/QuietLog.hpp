#pragma once

#include "engine/base/Log.hpp"

#include <cstdlib>

namespace spotdiff::fuzzing {

// Engine log lines cost more than most inputs; fuzzers drop them unless SPOTDIFF_FUZZ_LOG is set.
inline void quietLogUnlessAsked() {
    if (!std::getenv("SPOTDIFF_FUZZ_LOG")) {
        stage::setLogSink([](std::string_view, std::string_view) {});
    }
}

} // namespace spotdiff::fuzzing
