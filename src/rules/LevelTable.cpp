/*
 * Turns the JSON text of a level table into levels and a list of faults. LevelTable::parse checks
 * size, syntax and the outer array, then gives each object to readLevel, which fetches keys in a
 * fixed order through an ElementReader. The first fault ends that element; the mode then decides
 * whether it also ends the table, and how the fault is worded.
 */
#include "rules/LevelTable.hpp"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <optional>

namespace spotdiff::rules {

namespace {

using Mode = LevelTable::Mode;

// Reads the keys of one element, noting the first fault in the wording of the mode.
class ElementReader {
public:
    ElementReader(const rapidjson::Value& object, std::size_t index, Mode mode)
        : m_object(object), m_index(index), m_mode(mode) {}

    // Strict mode has one message for an absent and a wrong value, lenient mode has two. For
    // "pos2_x": 3.0 in the first element, strict says record 1: "pos2_x" is missing or not an
    // integer; lenient says element 0: "pos2_x" is not a 32-bit integer.
    std::optional<int> integer(const std::string& key) {
        const auto it = m_object.FindMember(key.c_str());
        // IsInt() is false for fractions (3.0 included), numbers beyond 32 bits and every non-number.
        if (it == m_object.MemberEnd() || !it->value.IsInt()) {
            if (m_mode == Mode::Strict) {
                fail("\"" + key + "\" is missing or not an integer");
            } else if (it == m_object.MemberEnd()) {
                fail("has no \"" + key + "\"");
            } else {
                fail("\"" + key + "\" is not a 32-bit integer");
            }
            return std::nullopt;
        }
        return it->value.GetInt();
    }

    // A touch side: `fallback` when the key is absent, otherwise an integer from kMinSize to `most`.
    std::optional<int> side(const std::string& key, int most) {
        const auto it = m_object.FindMember(key.c_str());
        if (it == m_object.MemberEnd()) {
            return TouchArea::kDefaultSize;
        }
        // IsInt() is tested first because GetInt() may only be called on a value that holds an
        // int. Both limits are inclusive.
        if (!it->value.IsInt() || it->value.GetInt() < TouchArea::kMinSize || it->value.GetInt() > most) {
            fail("\"" + key + "\" is not a touch size from " + std::to_string(TouchArea::kMinSize) + " to " +
                 std::to_string(most));
            return std::nullopt;
        }
        return it->value.GetInt();
    }

    const std::string& fault() const { return m_fault; }

private:
    // Strict mode counts records from 1, lenient mode counts elements from 0. Each call overwrites
    // the previous fault, so a caller must stop at the first failure to report that one.
    void fail(const std::string& why) {
        if (m_mode == Mode::Strict) {
            m_fault = "level table: record " + std::to_string(m_index + 1) + ": " + why;
        } else {
            // A reason starting with "has " continues the sentence without a colon: level table
            // element 3 has no "level"; element skipped.
            const bool leadingVerb = why.starts_with("has ");
            m_fault = "level table element " + std::to_string(m_index) + (leadingVerb ? " " : ": ") + why +
                      "; element skipped";
        }
    }

    // Held by reference, so a reader must not outlive the parsed document.
    const rapidjson::Value& m_object;
    std::size_t m_index;
    Mode m_mode;
    std::string m_fault;
};

// Gives either a complete level or nothing with `fault` set; a level is never returned with only
// some of its used pairs.
std::optional<Level> readLevel(const rapidjson::Value& element, std::size_t index, Mode mode,
                               std::string& fault) {
    ElementReader read(element, index, mode);
    const auto level = read.integer("level");
    // Skipped when "level" failed, so testing picId alone covers both keys and the first fault is
    // the one kept.
    const auto picId = level ? read.integer("pic_id") : std::nullopt;
    if (!picId) {
        fault = read.fault();
        return std::nullopt;
    }
    Level out{*level, *picId, {}};
    for (int slot = 1; slot <= LevelTable::kMaxPositions; ++slot) {
        const std::string n = "pos" + std::to_string(slot);
        const auto x = read.integer(n + "_x");
        if (!x) {
            fault = read.fault();
            return std::nullopt;
        }
        // An empty pair still needs its x key, since a missing one has already failed above. The
        // slot number is stored with each position, so gaps survive: with pos2 empty, pos1 and
        // pos3 become two positions with slots 1 and 3.
        if (*x == LevelTable::kEmptyPair) {
            continue;
        }
        const auto y = read.integer(n + "_y");
        // Each read depends on the one before, so testing h covers y, w and h. The limits differ
        // by axis: a width of 590 is accepted, a height of 590 is refused because the picture is
        // 550 high.
        const auto w = y ? read.side(n + "_w", PictureSize::kWidth) : std::nullopt;
        const auto h = w ? read.side(n + "_h", PictureSize::kHeight) : std::nullopt;
        if (!h) {
            fault = read.fault();
            return std::nullopt;
        }
        out.positions.push_back({slot, *x, *y, {*w, *h}});
    }
    return out;
}

} // namespace

LevelTable::Result LevelTable::parse(std::string_view text, Mode mode) {
    Result result;
    const bool strict = mode == Mode::Strict;
    // The limit is 1048576 bytes, itself still allowed. A byte-order mark counts towards it, as it
    // is removed only afterwards.
    if (text.size() > kMaxBytes) {
        result.faults.push_back((strict ? "level table: " : "the level table is ") +
                                std::to_string(text.size()) + " bytes, more than the " +
                                std::to_string(kMaxBytes) + " allowed" +
                                (strict ? "" : "; no levels loaded"));
        return result;
    }
    // Editors may save UTF-8 with a byte-order mark; the JSON reader itself does not skip it.
    if (text.starts_with("\xEF\xBB\xBF")) {
        // Parse error offsets count from the text after the mark, so in such a file offset 0 is
        // the fourth byte.
        text.remove_prefix(3);
    }
    rapidjson::Document doc;
    // Iterative parsing keeps its nesting on the heap, so a deeply nested text cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError()) {
        result.parseError = rapidjson::GetParseError_En(doc.GetParseError());
        result.errorOffset = doc.GetErrorOffset();
        if (strict) {
            result.faults.push_back("level table: parse error at offset " +
                                    std::to_string(result.errorOffset) + ": " + result.parseError);
        }
        return result;
    }
    if (!doc.IsArray()) {
        result.faults.emplace_back(strict ? "level table: the top-level value is not an array"
                                          : "the level table is not an array; no levels loaded");
        return result;
    }
    // Each element yields either one level or one fault. In lenient mode five elements with one
    // bad give four levels and one fault; an empty array gives neither and is ok().
    for (rapidjson::SizeType i = 0; i < doc.Size(); ++i) {
        const rapidjson::Value& element = doc[i];
        std::string fault;
        std::optional<Level> level;
        if (!element.IsObject()) {
            fault = strict
                        ? "level table: record " + std::to_string(i + 1) + " is not an object"
                        : "level table element " + std::to_string(i) + " is not an object; element skipped";
        } else {
            level = readLevel(element, i, mode, fault);
        }
        if (level) {
            result.levels.push_back(std::move(*level));
            continue;
        }
        result.faults.push_back(std::move(fault));
        if (strict) {
            // Drops the levels read before the fault, so a strict caller never receives part of a
            // table.
            result.levels.clear();
            return result;
        }
    }
    return result;
}

} // namespace spotdiff::rules
