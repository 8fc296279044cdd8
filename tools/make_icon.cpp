// Writes the game's icon, each size drawn by the game's art generator at that size:
//   make_icon DIR             every size a desktop asks for: DIR/<S>x<S>/apps/supplylines.png;
//   make_icon FILE.png SIDE   one icon SIDE pixels a side (the web page's home-screen icons).
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "platform/draw/Renderer.h"
#include "scenery/ArtBank.h"

int main(int argc, char** argv) {
    if (argc == 3) {
        char* end = nullptr;
        const long side = std::strtol(argv[2], &end, 10);
        if (*argv[2] == '\0' || *end || side < 16 || side > 2048) {
            std::cerr << "make_icon: SIDE must be a number of pixels from 16 to 2048, not '" << argv[2] << "'\n";
            return 2;
        }
        const std::string why = sl::writePng(sl::appIconOfSize(static_cast<int>(side)), argv[1]);
        if (!why.empty()) {
            std::cerr << "make_icon: " << argv[1] << ": " << why << "\n";
            return 1;
        }
        return 0;
    }
    if (argc != 2) {
        std::cerr << "usage: make_icon DIR | make_icon FILE.png SIDE\n";
        return 2;
    }
    for (const int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string side = std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(argv[1]) / (side + "x" + side) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::string file = (dir / "supplylines.png").string();
        const std::string why = ec ? ec.message() : sl::writePng(sl::appIconOfSize(size), file);
        if (!why.empty()) {
            std::cerr << "make_icon: " << file << ": " << why << "\n";
            return 1;
        }
    }
    return 0;
}
