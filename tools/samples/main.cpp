// Writes every kind of Korvane sample material into the folder named on the command line.
#include <filesystem>
#include <iostream>

#include "tools/samples/Samples.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: korvane-samples DIR\n";
        return 2;
    }
    const std::string root = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    if (ec) {
        std::cerr << "korvane-samples: cannot create " << root << ": " << ec.message() << '\n';
        return 1;
    }
    using namespace korvane::samples;
    const bool ok = writeSingleUnitSamples(root) && writeFigureSheetSamples(root) && writeConverterSamples(root);
    return ok ? 0 : 1;
}
