// Frame times of the game in its real window at 1280x720 from the first frame on, through a
// scripted drive: engine started, away in first gear, the camera zoomed in and out, the window
// made smaller and back, then zoomed in and out once more through levels drawn before. Every
// frame counts (WindowApp::frame: events, the fixed steps due, drawing, presenting; vsync off so
// the work is what is timed), the first one too. Reported as a histogram: median_ms, p99_ms,
// max_ms, first_ms and over_16_7 (frames above 16.7 ms); and the heap allocations of the main
// thread per frame, operator new and malloc alike (allocs_median; the most in one frame of: the
// steady stretch between the last zoom and the resize, allocs_steady_max; the first round of
// zooms, allocs_zoom_max, where sizes never drawn before are made and the renderer's rooms grow;
// the second round, allocs_rezoom_max), and apart from them the libraries' own (SDL's, the
// graphics driver's: lib_allocs_*). Targets: allocs_steady_max and allocs_rezoom_max zero.
// Cases: the test drive and the shipped game (from the route map through the garages into the
// drive), each on the renderer the game picks (software where OpenGL would be drawn by the
// processor, as under Xvfb), on OpenGL asked for by name (llvmpipe under Xvfb) and on the software one.
// Target: no frame above 16.7 ms (max_ms). Needs a display:
//   xvfb-run -a -s "-screen 0 1280x720x24" ./build/bench/window_frames
// (without one the cases are skipped with that message).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "GameWindow.h"
#include "platform/draw/Window.h"

namespace {

using slbench::Drawing;

// Away in first gear and zooming, from the second the scene can drive.
std::string driveScript(double t0, const std::string& cab) {
    struct Line {
        double t;
        std::string action;
    };
    const std::vector<Line> lines = {
        {0.0, "call TRK_Powertrain EngIgnSwitchClick"},
        {0.05, "call TRK_Powertrain EngCrnkBtnPres"},
        {1.3, "call TRK_Powertrain EngCrnkBtnRels"},
        {1.3, "slider " + cab + "/PedalClutchSlider 0"},
        {1.4, "press " + cab + "/TRN4"},
        {1.5, "release " + cab + "/TRN4"},
        {1.5, "slider " + cab + "/PedalThrottleSlider 1"},
        {1.6, "slider " + cab + "/PedalClutchSlider 0.3"},
        {2.0, "slider " + cab + "/PedalClutchSlider 0.6"},
        {2.4, "slider " + cab + "/PedalClutchSlider 0.85"},
        {3.0, "call GameCam CamZoomIn"},
        {3.5, "call GameCam CamZoomIn"},
        {4.0, "call GameCam CamZoomIn"},
        {5.0, "call GameCam CamZoomOut"},
        {5.5, "call GameCam CamZoomOut"},
        {6.0, "call GameCam CamZoomOut"},
        {6.5, "call GameCam CamZoomOut"},
        {7.5, "call GameCam CamZoomIn"},
        // After the resize, once more through zoom levels drawn before.
        {10.5, "call GameCam CamZoomIn"},
        {11.0, "call GameCam CamZoomOut"},
        {11.5, "call GameCam CamZoomOut"},
        {12.0, "call GameCam CamZoomIn"},
        {13.0, "quit"},
    };
    std::string s;
    for (const Line& l : lines) s += std::to_string(t0 + l.t) + " " + l.action + "\n";
    return s;
}

constexpr double kResizeAt = 8.5, kResizeBackAt = 10.0;  // game seconds after the drive starts
constexpr double kZoomFrom = 3.0, kSteadyFrom = 7.5;       // the first and the last zoom of the first round
constexpr double kRezoomFrom = 10.5, kRezoomTo = 12.5;     // the second round of zooms
constexpr size_t kMaxFrames = size_t(1) << 17;             // far more than a drive of 14 s has

void BM_WindowFrames(benchmark::State& state, const char* file, Drawing drawing) {
    if (const std::string why = slbench::noDisplay(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    const bool game = std::string(file) == "game.json";
    // The shipped game first goes through the route map and both garages to the drive.
    const std::string menus = "0.1 click Menus/M01/RouteMap/Route01Btn\n0.2 click Menus/M01/Panel/RouteMenuBtn\n"
                              "0.3 click Menus/M02/TrucksBtn\n0.5 click Menus/M03/Panel/NextMenuBtn\n"
                              "0.7 click Menus/M04/Panel/NextMenuBtn\n";
    const double t0 = game ? 1.0 : 0.0;
    const auto dir = slbench::benchFolder("sl_window_frames");
    const auto scriptPath = dir / "drive.txt";
    std::ofstream(scriptPath) << (game ? menus : std::string()) << driveScript(t0, "Trucks/TRK0025/M0/Cab");
    std::vector<double> ms;
    std::vector<long long> allocs;
    long long steadyMax = 0;
    std::vector<long long> libAllocs;
    long long libSteadyMax = 0;
    long long zoomMax = 0, libZoomMax = 0, rezoomMax = 0, libRezoomMax = 0;
    for (auto _ : state) {
        std::filesystem::remove(dir / "prefs.txt");
        auto g = slbench::startGame(slbench::contentScene(file), drawing, dir, scriptPath.string(), false);
        if (!g->app) {
            state.SkipWithError(g->err.str().c_str());
            break;
        }
        sl::World& world = g->app->world();
        int resized = 0;
        // Room for every frame, so that the lists never grow within a frame's count.
        ms.clear();
        allocs.clear();
        libAllocs.clear();
        ms.reserve(kMaxFrames);
        allocs.reserve(kMaxFrames);
        libAllocs.reserve(kMaxFrames);
        for (;;) {
            const double t = world.time().time;
            if (resized == 0 && t >= t0 + kResizeAt) {
                g->app->gameWindow()->resize(1024, 600);
                resized = 1;
            } else if (resized == 1 && t >= t0 + kResizeBackAt) {
                g->app->gameWindow()->resize(1280, 720);
                resized = 2;
            }
            sl::bench::AllocCounter::reset();
            const auto a = std::chrono::steady_clock::now();
            const bool more = g->app->frame();
            const auto b = std::chrono::steady_clock::now();
            // Read before anything here allocates.
            const long long own = sl::bench::AllocCounter::count(), lib = sl::bench::AllocCounter::libraryCount();
            ms.push_back(std::chrono::duration<double, std::milli>(b - a).count());
            allocs.push_back(own);
            libAllocs.push_back(lib);
            if (t > t0 + kSteadyFrom + 0.5 && t < t0 + kResizeAt) {
                steadyMax = std::max(steadyMax, allocs.back());
                libSteadyMax = std::max(libSteadyMax, libAllocs.back());
            } else if (t >= t0 + kZoomFrom && t <= t0 + kSteadyFrom + 0.5) {
                zoomMax = std::max(zoomMax, allocs.back());
                libZoomMax = std::max(libZoomMax, libAllocs.back());
            } else if (t >= t0 + kRezoomFrom && t <= t0 + kRezoomTo) {
                rezoomMax = std::max(rezoomMax, allocs.back());
                libRezoomMax = std::max(libRezoomMax, libAllocs.back());
            }
            if (!more) break;
        }
        if (g->app->exitCode() != 0) {
            state.SkipWithError(("the drive failed: " + g->err.str()).c_str());
            break;
        }
    }
    if (ms.empty()) return;
    const double first = ms.front();
    const size_t over = static_cast<size_t>(std::count_if(ms.begin(), ms.end(), [](double v) { return v > 16.7; }));
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))]; };
    state.counters["frames"] = static_cast<double>(ms.size());
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.back();
    state.counters["first_ms"] = first;
    state.counters["over_16_7"] = static_cast<double>(over);
    std::sort(allocs.begin(), allocs.end());
    state.counters["allocs_median"] = static_cast<double>(allocs[allocs.size() / 2]);
    state.counters["allocs_steady_max"] = static_cast<double>(steadyMax);
    std::sort(libAllocs.begin(), libAllocs.end());
    state.counters["lib_allocs_median"] = static_cast<double>(libAllocs[libAllocs.size() / 2]);
    state.counters["lib_allocs_steady_max"] = static_cast<double>(libSteadyMax);
    state.counters["allocs_zoom_max"] = static_cast<double>(zoomMax);
    state.counters["lib_allocs_zoom_max"] = static_cast<double>(libZoomMax);
    state.counters["allocs_rezoom_max"] = static_cast<double>(rezoomMax);
    state.counters["lib_allocs_rezoom_max"] = static_cast<double>(libRezoomMax);
    std::filesystem::remove_all(dir);
}

#define SL_WINDOW_FRAMES(name, file, drawing) \
    BENCHMARK_CAPTURE(BM_WindowFrames, name, file, drawing)->Unit(benchmark::kSecond)->Iterations(1)

SL_WINDOW_FRAMES(testdrive_default, "testdrive.json", Drawing::Window);
SL_WINDOW_FRAMES(testdrive_gl, "testdrive.json", Drawing::WindowGl);
SL_WINDOW_FRAMES(testdrive_software, "testdrive.json", Drawing::WindowSoftware);
SL_WINDOW_FRAMES(game_default, "game.json", Drawing::Window);
SL_WINDOW_FRAMES(game_gl, "game.json", Drawing::WindowGl);
SL_WINDOW_FRAMES(game_software, "game.json", Drawing::WindowSoftware);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("target: no frame above 16.7 ms at 1280x720 on either renderer (max_ms), the first included\n");
    return 0;
}
