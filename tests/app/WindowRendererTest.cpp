// Which renderer the game's window draws with, through the real executable: the one --renderer
// names, whatever SDL_RENDER_DRIVER says; SDL_RENDER_DRIVER where the command line names none;
// else the game's own pick (the software renderer where OpenGL would be drawn by the processor,
// as under Xvfb). The window's log line says which renderer it got and why. Windows under Xvfb,
// with the OpenGL Mesa draws on the processor there; a window on SDL's dummy video driver, where
// OpenGL cannot start at all.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "ScreenshotKit.h"
#include "TestNames.h"
#include "platform/draw/Renderer.h"
#include "support/ExeRun.h"

namespace {

using sl::test::slurp;

struct Choice {
    const char* name;
    const char* env;       ///< SDL_RENDER_DRIVER, nullptr for unset
    const char* option;    ///< the --renderer value, nullptr for none
    std::string expected;  ///< the log's renderer line; "" for the game's own pick
};
void PrintTo(const Choice& c, std::ostream* os) { *os << c.name; }

class WindowRenderer : public sl::test::ExeRun, public ::testing::WithParamInterface<Choice> {
protected:
    WindowRenderer() : ExeRun("sl_window_renderer") {}

    /// Opens the test drive's window (under Xvfb, or on the video driver given), takes a
    /// screenshot of its first frame and quits; the exit code.
    int openWindow(const Choice& c, const std::string& video = "x11") {
        std::string cmd = "cd '" + dir.string() + "' && env -u SDL_RENDER_DRIVER ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=" + video;
        if (c.env) cmd += std::string(" SDL_RENDER_DRIVER=") + c.env;
        if (video == "x11") cmd += " xvfb-run -a -s \"-screen 0 1280x720x24\"";
        cmd += " '" + std::string(SL_GAME_EXE) + "' --scene '" + SL_CONTENT_DIR + "/testdrive.json' --prefs prefs.txt " +
               "--settings settings.txt --log log.txt --screenshot shot.png --at 0";
        if (c.option) cmd += std::string(" --renderer ") + c.option;
        cmd += " >stdout 2>stderr";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    /// The log's lines that say which renderer the window got.
    std::vector<std::string> rendererLines() const {
        std::vector<std::string> out;
        std::istringstream in(slurp(dir / "log.txt"));
        for (std::string l; std::getline(in, l);)
            if (l.rfind("renderer: ", 0) == 0) out.push_back(l);
        return out;
    }
};

TEST_P(WindowRenderer, IsTheOneAskedForAndTheLogSaysWhy) {
    if (!sltest::haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const Choice& c = GetParam();
    ASSERT_EQ(openWindow(c), 0) << slurp(dir / "stderr");
    std::string expected = c.expected;
    if (expected.empty())
        expected = sl::openGlWouldBeSoftware() ? "renderer: software (OpenGL here would be drawn by the processor)"
                                               : "renderer: opengl (SDL's first choice)";
    EXPECT_EQ(rendererLines(), std::vector<std::string>{expected}) << slurp(dir / "log.txt");
    // The frame was drawn and read back, whichever renderer drew it.
    sltest::Shot shot;
    ASSERT_TRUE(shot.load(dir / "shot.png"));
    EXPECT_EQ(shot.w, 1280);
    EXPECT_EQ(shot.h, 720);
}

INSTANTIATE_TEST_SUITE_P(WindowRenderer, WindowRenderer, ::testing::Values(
    Choice{"the_games_own_pick", nullptr, nullptr, ""},
    Choice{"named_on_the_command_line_gl", nullptr, "gl", "renderer: opengl (--renderer gl)"},
    Choice{"named_on_the_command_line_software", nullptr, "software", "renderer: software (--renderer software)"},
    Choice{"named_by_sdl_render_driver", "opengl", nullptr, "renderer: opengl (SDL_RENDER_DRIVER)"},
    Choice{"command_line_gl_over_sdl_render_driver", "software", "gl", "renderer: opengl (--renderer gl)"},
    Choice{"command_line_software_over_sdl_render_driver", "opengl", "software",
           "renderer: software (--renderer software)"}),
    sltest::PrintedName());

// Where OpenGL cannot start (SDL's dummy video driver has none), asking for it still opens the
// window, on the software renderer, and the log says why.
TEST_F(WindowRenderer, OpenGlThatCannotStartGivesWayToTheSoftwareRenderer) {
    ASSERT_EQ(openWindow(Choice{"gl_on_dummy", nullptr, "gl", ""}, "dummy"), 0) << slurp(dir / "stderr");
    const std::vector<std::string> lines = rendererLines();
    ASSERT_EQ(lines.size(), 1u) << slurp(dir / "log.txt");
    EXPECT_EQ(lines[0].rfind("renderer: software (opengl could not start: ", 0), 0u) << lines[0];
    sltest::Shot shot;
    EXPECT_TRUE(shot.load(dir / "shot.png"));
}

}  // namespace
