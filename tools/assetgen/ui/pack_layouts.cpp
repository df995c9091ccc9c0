// Checks every layout source against the requirements table and the generated images, then packages
// each as ui/<Name>.csb (minified). Any problem fails with the file and node named.
#include "ImageCatalog.hpp"
#include "LayoutChecker.hpp"
#include "LayoutDocument.hpp"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace fs = std::filesystem;
using namespace assetgen;

int main(int argc, char** argv) {
    // Help is looked for among all arguments before they are counted, so --help works with any
    // number of them.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs("usage: spotdiff_ui_layouts LAYOUT_SOURCE_DIR ASSET_ROOT\n"
                       "Packs the layout sources into the asset root's binary layout files.\n",
                       stdout);
            return 0;
        }
    }
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " LAYOUT_SOURCE_DIR ASSET_ROOT\n";
        return 2;
    }
    const fs::path sources = argv[1];
    const fs::path root = argv[2];
    try {
        // Both tables are loaded once, ahead of the loop. An exception here or from any load below
        // ends the whole run with exit code 1.
        const RequirementTable table = LayoutChecker::loadRequirements(sources / "requirements.json");
        const ImageCatalog images = ImageCatalog::load(root);
        int failures = 0;
        // The requirements table decides what is packed: a JSON file in the source folder without
        // an entry in it is not read.
        for (const auto& [name, required] : table) {
            const LayoutDocument doc = LayoutDocument::load(sources / (name + ".json"));
            const auto problems = LayoutChecker::check(doc, name, required, &images);
            for (const auto& p : problems) {
                std::cerr << p << "\n";
            }
            // Problems are counted over all layouts, so one run reports every bad layout and not
            // just the first. A layout with problems is skipped before its output is opened, which
            // leaves a .csb from an earlier run untouched.
            failures += static_cast<int>(problems.size());
            if (!problems.empty()) {
                continue;
            }
            const fs::path out = root / "ui" / (name + ".csb");
            fs::create_directories(out.parent_path());
            std::ofstream file(out, std::ios::binary | std::ios::trunc);
            file << doc.minified();
            // This one test catches a file that could not be opened as well as a failed write,
            // since a stream that failed to open ignores the insertion.
            if (!file) {
                std::cerr << out.string() << ": cannot be written\n";
                ++failures;
            }
        }
        return failures == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
