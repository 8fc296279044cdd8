// Writes the game's icon, drawn by its art generator, as a PNG: make_icon FILE.
#include <iostream>

#include "platform/draw/Renderer.h"
#include "scenery/ArtBank.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_icon FILE.png\n";
        return 2;
    }
    const std::string why = sl::writePng(sl::makeArt("app_icon"), argv[1]);
    if (!why.empty()) {
        std::cerr << "make_icon: " << argv[1] << ": " << why << "\n";
        return 1;
    }
    return 0;
}
