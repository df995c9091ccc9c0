// layercheck RULES ROOT: checks the includes of the tree at ROOT against the layers of the rules file
// RULES. Prints every fault and exits 1 when there is one, 2 when the rules cannot be read.
#include "IncludeCheck.hpp"
#include "LayerRules.hpp"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: layercheck RULES ROOT\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    const auto rules = layercheck::LayerRules::parse(text.str(), error);
    if (!rules) {
        std::cerr << argv[1] << ": " << error << "\n";
        return 2;
    }
    const auto faults = layercheck::IncludeCheck(*rules, argv[2]).run();
    for (const std::string& fault : faults) {
        std::cout << fault << "\n";
    }
    return faults.empty() ? 0 : 1;
}
