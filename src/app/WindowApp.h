#pragma once
// The playable window: opens it (or draws offscreen), loads the generated art and sound, and
// runs the frame loop until the window closes or the screenshot is taken.
#include <string>
#include <vector>

namespace sl {

class World;

/// How the window is run.
struct WindowOptions {
    int width = 1280;             ///< window size, screen units
    int height = 720;
    bool vsync = true;
    std::string screenshotPath;   ///< write a PNG of the frame at screenshotAt game seconds, then quit
    double screenshotAt = 0.0;
    bool offscreen = false;       ///< draw in memory, silent, no window (a headless screenshot)
    std::string script;           ///< input script run at its game times ("" = none)
    std::vector<std::string> contentDirs;  ///< content folders, searched first for the font
};

/// Runs a loaded world (activating it) in a window; returns the process exit code (2 for a bad script).
int runWindowed(World& world, const WindowOptions& options);

}  // namespace sl
