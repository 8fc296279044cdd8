// Start to the first drawn frame, as a player meets it: each iteration is a fresh process (forked
// before anything is set up, so the video driver, the renderer, the font, the scene, the
// pictures and the sounds all start cold) that starts the game as `supplylines` does, to its
// first frame drawn (in the window: presented, which start-up does before it returns). Scenes: the test drive and the shipped game (content/game.json, the
// route map); drawing: the window on the renderer the game picks (the software renderer where
// OpenGL would be drawn by the processor, as under Xvfb), the window on OpenGL asked for by name
// (llvmpipe under Xvfb), the window on the software renderer, and offscreen (a headless
// screenshot's way).
// Also the real executable from exec to its first frame presented, windowed, on the renderer it
// picks and on each one --renderer names (exec_window_*).
// Target: at most 300 ms for each; at most 200 ms for the window on the renderer the game picks. The window cases need a display: run under
//   xvfb-run -a -s "-screen 0 1280x720x24" ./build/bench/first_frame
// (without one they are skipped with that message).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "GameWindow.h"

namespace {

using slbench::Drawing;

// Milliseconds from the start of the child to its first frame presented; < 0 when it failed.
double firstFrameInChild(const std::string& scene, Drawing drawing, const std::filesystem::path& dir) {
    const auto t0 = std::chrono::steady_clock::now();
    auto g = slbench::startGame(scene, drawing, dir);
    if (!g->app) {
        std::fprintf(stderr, "%s", g->err.str().c_str());
        return -1.0;
    }
    // In its window the game presents its opening frame before start returns; offscreen the first
    // frame() draws it.
    if (drawing == Drawing::Offscreen && !g->app->frame()) return -1.0;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_FirstFrame(benchmark::State& state, const char* file, Drawing drawing) {
    if (drawing != Drawing::Offscreen)
        if (const std::string why = slbench::noDisplay(); !why.empty()) {
            state.SkipWithError(why.c_str());
            return;
        }
    const auto dir = slbench::benchFolder("sl_first_frame");
    const std::string scene = slbench::contentScene(file);
    double worst = 0.0;
    for (auto _ : state) {
        std::filesystem::remove(dir / "prefs.txt");
        int fd[2];
        if (pipe(fd) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(fd[0]);
            // What the child says (the sound library's complaints about a missing device) goes
            // to a file, shown when the start fails.
            if (FILE* log = std::fopen((dir / "child.log").c_str(), "w")) dup2(fileno(log), 2);
            const double ms = firstFrameInChild(scene, drawing, dir);
            [[maybe_unused]] const ssize_t n = write(fd[1], &ms, sizeof ms);
            _exit(0);
        }
        close(fd[1]);
        double ms = -1.0;
        const ssize_t got = read(fd[0], &ms, sizeof ms);
        close(fd[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (got != static_cast<ssize_t>(sizeof ms) || ms < 0.0) {
            std::ifstream log(dir / "child.log");
            std::fprintf(stderr, "%s", std::string(std::istreambuf_iterator<char>(log), {}).c_str());
            state.SkipWithError("the game did not start (see above)");
            break;
        }
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["max_ms"] = worst;
    std::filesystem::remove_all(dir);
}

// The real executable from exec, in its window, to its first frame presented: a probe preloaded
// into it (FirstPresentProbe.cpp) writes the moment its first SDL_RenderPresent returns, on the
// clock this process started it by. A script quits the game at once. renderer is the
// --renderer value ("" for the game's own pick).
void BM_FirstFrameFromExec(benchmark::State& state, const char* file, const char* renderer) {
    if (const std::string why = slbench::noDisplay(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    const auto dir = slbench::benchFolder("sl_first_frame_exec");
    const std::string scene = slbench::contentScene(file), script = (dir / "quit.txt").string(),
                      prefs = (dir / "prefs.txt").string(), settings = (dir / "settings.txt").string(),
                      log = (dir / "child.log").string();
    std::ofstream(script) << "0 quit\n";
    double worst = 0.0;
    for (auto _ : state) {
        std::filesystem::remove(prefs);
        std::filesystem::remove(settings);
        int fd[2];
        if (pipe(fd) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        const double t0 =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
        const pid_t pid = fork();
        if (pid == 0) {
            close(fd[0]);
            if (FILE* f = std::fopen(log.c_str(), "w")) {
                dup2(fileno(f), 1);
                dup2(fileno(f), 2);
            }
            unsetenv("SDL_RENDER_DRIVER");
            setenv("LD_PRELOAD", SL_FIRST_PRESENT_PROBE, 1);
            setenv("SL_FIRST_PRESENT_FD", std::to_string(fd[1]).c_str(), 1);
            if (*renderer)
                execl(SL_GAME_EXE, SL_GAME_EXE, "--scene", scene.c_str(), "--script", script.c_str(), "--prefs",
                      prefs.c_str(), "--settings", settings.c_str(), "--renderer", renderer, static_cast<char*>(nullptr));
            else
                execl(SL_GAME_EXE, SL_GAME_EXE, "--scene", scene.c_str(), "--script", script.c_str(), "--prefs",
                      prefs.c_str(), "--settings", settings.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fd[1]);
        double presented = -1.0;
        const ssize_t got = read(fd[0], &presented, sizeof presented);
        close(fd[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (got != static_cast<ssize_t>(sizeof presented) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::ifstream in(log);
            std::fprintf(stderr, "%s", std::string(std::istreambuf_iterator<char>(in), {}).c_str());
            state.SkipWithError("the game did not show a frame and quit (see above)");
            break;
        }
        const double ms = presented - t0;
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["max_ms"] = worst;
    std::filesystem::remove_all(dir);
}

#define SL_FIRST_FRAME_EXEC(name, file, renderer)                                              \
    BENCHMARK_CAPTURE(BM_FirstFrameFromExec, name, file, renderer)                               \
        ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5)->Repetitions(3)        \
        ->ReportAggregatesOnly(true)

SL_FIRST_FRAME_EXEC(testdrive_exec_window_default, "testdrive.json", "");
SL_FIRST_FRAME_EXEC(testdrive_exec_window_gl, "testdrive.json", "gl");
SL_FIRST_FRAME_EXEC(testdrive_exec_window_software, "testdrive.json", "software");
SL_FIRST_FRAME_EXEC(game_exec_window_default, "game.json", "");
SL_FIRST_FRAME_EXEC(game_exec_window_gl, "game.json", "gl");
SL_FIRST_FRAME_EXEC(game_exec_window_software, "game.json", "software");

#define SL_FIRST_FRAME(name, file, drawing)                                                     \
    BENCHMARK_CAPTURE(BM_FirstFrame, name, file, drawing)                                        \
        ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5)->Repetitions(3)        \
        ->ReportAggregatesOnly(true)

SL_FIRST_FRAME(testdrive_window_default, "testdrive.json", Drawing::Window);
SL_FIRST_FRAME(testdrive_window_gl, "testdrive.json", Drawing::WindowGl);
SL_FIRST_FRAME(testdrive_window_software, "testdrive.json", Drawing::WindowSoftware);
SL_FIRST_FRAME(testdrive_offscreen, "testdrive.json", Drawing::Offscreen);
SL_FIRST_FRAME(game_window_default, "game.json", Drawing::Window);
SL_FIRST_FRAME(game_window_gl, "game.json", Drawing::WindowGl);
SL_FIRST_FRAME(game_window_software, "game.json", Drawing::WindowSoftware);
SL_FIRST_FRAME(game_offscreen, "game.json", Drawing::Offscreen);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("target: start to the first drawn frame at most 300 ms (median) for every case; at most 200 ms in the "
                "window on the renderer the game picks (window_default), from exec too (exec_window_default)\n");
    return 0;
}
