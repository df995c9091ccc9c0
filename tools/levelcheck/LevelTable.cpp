/*
 * Wraps the shared strict table parser in two styles of failure: read and readFile hand back a
 * result carrying the fault, while parse and load pass that same result through orThrow and raise
 * it as an exception.
 */
#include "LevelTable.hpp"

#include "rules/BoundedFile.hpp"

#include <stdexcept>

namespace levelcheck {

namespace {

using Table = spotdiff::rules::LevelTable;

std::vector<LevelEntry> orThrow(Table::Result result) {
    if (!result.ok()) {
        throw std::runtime_error(result.faults.empty() ? "level table: " + result.parseError
                                                       : result.faults.front());
    }
    return std::move(result.levels);
}

} // namespace

Table::Result LevelTable::read(const std::string& json) {
    return Table::parse(json, Table::Mode::Strict);
}

Table::Result LevelTable::readFile(const std::string& path, spotdiff::rules::BoundedFile::Links links) {
    std::string text;
    std::string fault;
    if (!spotdiff::rules::BoundedFile::read(path, Table::kMaxBytes, text, fault, links)) {
        // A read failure is shaped like a table fault, so callers handle a missing file and a bad
        // table the same way.
        Table::Result result;
        result.faults.push_back(fault);
        return result;
    }
    return read(text);
}

std::vector<LevelEntry> LevelTable::parse(const std::string& json) {
    return orThrow(read(json));
}

std::vector<LevelEntry> LevelTable::load(const std::string& path) {
    return orThrow(readFile(path));
}

} // namespace levelcheck
