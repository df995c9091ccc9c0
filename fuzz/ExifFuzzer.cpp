/*
 * Hooks fuzzExif up to libFuzzer, with the logging choice made once before any input.
 */
#include "ExifEntry.hpp"
#include "QuietLog.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spotdiff::fuzzing::quietLogUnlessAsked();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzExif(data, size);
}
