// Writes the game's icon at every size a desktop asks for, each drawn by the game's art
// generator at that size: make_icon DIR writes DIR/<S>x<S>/apps/supplylines.png.
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "platform/draw/Renderer.h"
#include "scenery/ArtBank.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_icon DIR\n";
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
