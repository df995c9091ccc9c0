// layoutcheck <requirements.json> <layout.json>...
// Checks every layout source against the node list the game relies on. Prints one line per problem
// to stderr and exits 1 if there is any; 2 for a usage error or unreadable input files.

#include "LayoutCheck.hpp"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

// Returns the file's bytes unchanged, since binary mode turns off line-ending translation. An
// empty file that opens gives an empty string; only a failed open gives nullopt.
std::optional<std::string> readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char** argv) {
    // Help is looked for in every argument before their number is checked, so a lone --help exits
    // with 0 instead of ending as a usage error.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs("usage: layoutcheck <requirements.json> <layout.json>...\n"
                       "Checks every layout source against the node list the game relies on; one line per "
                       "problem.\n",
                       stdout);
            return 0;
        }
    }
    // argc counts the program name too, so 3 means the requirements file and at least one layout.
    if (argc < 3) {
        std::fprintf(stderr, "usage: layoutcheck <requirements.json> <layout.json>...\n");
        return 2;
    }
    std::optional<std::string> requirementsText = readFile(argv[1]);
    if (!requirementsText) {
        std::fprintf(stderr, "layoutcheck: cannot read %s\n", argv[1]);
        return 2;
    }
    layoutcheck::LayoutCheck check;
    std::string error;
    if (!check.loadRequirements(*requirementsText, error)) {
        std::fprintf(stderr, "layoutcheck: %s: %s\n", argv[1], error.c_str());
        return 2;
    }
    int problems = 0;
    for (int i = 2; i < argc; ++i) {
        // An unreadable layout ends the run at once with 2: later layouts stay unchecked, while
        // problems already printed for earlier ones stand.
        std::optional<std::string> text = readFile(argv[i]);
        if (!text) {
            std::fprintf(stderr, "layoutcheck: cannot read %s\n", argv[i]);
            return 2;
        }
        // The path goes along with the text because its base name selects the requirements.
        const layoutcheck::CheckResult result = check.check(*text, argv[i]);
        // Notes are printed as warnings but not added to the count, so a layout with notes alone
        // still exits with 0.
        for (const std::string& note : result.notes) {
            std::fprintf(stderr, "layoutcheck: warning: %s\n", note.c_str());
        }
        for (const std::string& problem : result.problems) {
            std::fprintf(stderr, "layoutcheck: error: %s\n", problem.c_str());
        }
        problems += static_cast<int>(result.problems.size());
    }
    return problems == 0 ? 0 : 1;
}
