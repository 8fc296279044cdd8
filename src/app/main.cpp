#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/Registration.h"
#include "app/ShowcaseScene.h"
#include "app/WindowApp.h"
#include "platform/ComponentType.h"
#include "platform/World.h"

int main(int argc, char** argv) {
    sl::WindowOptions opt;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("supplylines %s\n", SL_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            opt.screenshotPath = argv[++i];
        } else if (std::strcmp(argv[i], "--at") == 0 && i + 1 < argc) {
            char* end = nullptr;
            opt.screenshotAt = std::strtod(argv[++i], &end);
            if (!end || *end || opt.screenshotAt < 0) {
                std::fprintf(stderr, "supplylines: --at: '%s' is not a number of seconds\n", argv[i]);
                return 2;
            }
        } else if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: supplylines [--help] [--version] [--screenshot FILE --at SECONDS]\n");
            return 0;
        } else {
            std::fprintf(stderr, "supplylines: unknown option '%s'\n", argv[i]);
            return 2;
        }
    }
    sl::ComponentRegistry registry;
    sl::registerAllComponents(registry);
    sl::addMissingDrawableTypes(registry);
    sl::World world(registry);
    sl::buildShowcaseScene(world);
    return sl::runWindowed(world, opt);
}
