// Writes the game's icon, drawn by its art generator, as a PNG: make_icon FILE.png [SIDE]
// (256 pixels a side unless given: the web page asks for its home-screen icons at 180, 192
// and 512).
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/draw/Renderer.h"
#include "scenery/ArtBank.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: make_icon FILE.png [SIDE]\n";
        return 2;
    }
    int side = 256;
    if (argc == 3) {
        char* end = nullptr;
        const long v = std::strtol(argv[2], &end, 10);
        if (*argv[2] == '\0' || *end || v < 16 || v > 2048) {
            std::cerr << "make_icon: SIDE must be a number of pixels from 16 to 2048, not '" << argv[2] << "'\n";
            return 2;
        }
        side = static_cast<int>(v);
    }
    const std::string why = sl::writePng(side == 256 ? sl::makeArt("app_icon") : sl::appIconAt(side), argv[1]);
    if (!why.empty()) {
        std::cerr << "make_icon: " << argv[1] << ": " << why << "\n";
        return 1;
    }
    return 0;
}
