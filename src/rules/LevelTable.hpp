#pragma once

#include "rules/Level.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace spotdiff::rules {

// The one reader of level tables ("LevelPos.json").
//
// The text is a JSON array of objects, one per level in table order, each with the integer keys
// "level", "pic_id" and "pos1_x", "pos1_y" ... "pos8_x", "pos8_y". A pair whose x is exactly 1000 is
// empty: it adds no position and its other keys are not read. A used pair may also give "posN_w" and
// "posN_h", the size of its touch area in picture pixels (kMinSize up to the picture's width or
// height); a pair without them has the 80 x 80 default. A UTF-8 byte-order mark is skipped.
//
// Parsing never recurses, so nesting depth cannot exhaust the stack, and a text longer than kMaxBytes
// is refused before it is parsed.
class LevelTable {
public:
    enum class Mode {
        // The first fault refuses the whole table: no levels, one fault naming the record and key.
        Strict,
        // Elements with a fault are skipped (one fault each, naming the element's index from 0), the
        // good ones kept.
        Lenient,
    };

    static constexpr const char* kFileName = "LevelPos.json";
    static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;
    static constexpr int kEmptyPair = 1000;
    static constexpr int kMaxPositions = 8;

    struct Result {
        std::vector<Level> levels;
        // RapidJSON's message when the text does not parse ("" when it does) and where it stopped.
        std::string parseError;
        std::size_t errorOffset = 0;
        // One line per fault, without a trailing newline. In strict mode a parse error is also the one
        // fault ("level table: parse error at offset N: <message>"); in lenient mode it is only in
        // parseError, and "not an array" is not reported on top of it.
        std::vector<std::string> faults;

        bool ok() const { return parseError.empty() && faults.empty(); }
    };

    static Result parse(std::string_view text, Mode mode);

    LevelTable() = delete;
};

} // namespace spotdiff::rules
