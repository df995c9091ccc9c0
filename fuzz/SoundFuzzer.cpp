/*
 * Connects libFuzzer to fuzzSound, settling the engine's log output once before any input.
 */
#include "QuietLog.hpp"
#include "SoundEntry.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spotdiff::fuzzing::quietLogUnlessAsked();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzSound(data, size);
}
