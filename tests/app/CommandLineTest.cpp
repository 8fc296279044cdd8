// The command line as GNU programs read theirs: every form of an option reaches the same run,
// a refused command line is one line and the way to the help, and the help and version go to
// standard output or the run fails (a full disk is an error, not a silent success).
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../platform/TestFolder.h"
#include "TestNames.h"
#include "app/CommandLine.h"
#include "support/RunCsv.h"

namespace {

namespace fs = std::filesystem;
using sl::test::slurp;

// Takes its list by value because parseCommandLine() gets writable char pointers: they point into
// this copy, which lives until the call has returned.
sl::CommandLine parse(std::vector<std::string> args) {
    // Stands in for the program's own name, which a C command line carries at index 0, so callers
    // list the options alone.
    args.insert(args.begin(), "supplylines");
    std::vector<char*> argv;
    // The pointers are taken only after the insert above, since inserting moves the strings and
    // would leave earlier pointers stale.
    for (std::string& a : args) argv.push_back(a.data());
    // argv ends with a null pointer as in main(), and the count passed on leaves it out: for
    // {"-h"} the count is 2 and argv holds 3 entries.
    argv.push_back(nullptr);
    return sl::parseCommandLine(static_cast<int>(args.size()), argv.data());
}

// Turns the outcome into text, so one string comparison checks both that a command line is refused
// and how. Only UsageError is caught; any other exception reaches GoogleTest and fails the test.
std::string refusal(const std::vector<std::string>& args) {
    try {
        parse(args);
    } catch (const sl::UsageError& e) {
        return e.what();
    }
    // No refusal expected here reads like this, so a command line wrongly accepted shows up
    // plainly in the failed comparison.
    return "(accepted)";
}

struct Form {
    const char* name;
    std::vector<std::string> args;
};
void PrintTo(const Form& f, std::ostream* os) { *os << f.name; }

class OptionForms : public ::testing::TestWithParam<Form> {};

// Each way of writing the same command line gives the same options.
TEST_P(OptionForms, GiveTheSameRun) {
    const sl::CommandLine cl = parse(GetParam().args);
    EXPECT_TRUE(cl.run.headless);
    // The file name holds an '=' itself: "--scene=a=b.json" must be split at the first '=' only,
    // leaving "a=b.json" as the value.
    EXPECT_EQ(cl.run.scene, "a=b.json");
    // Without the option the optional is empty and reads as 0, which fails the comparison instead
    // of throwing.
    EXPECT_EQ(cl.run.seconds.value_or(0.0), 2.5);
    EXPECT_EQ(cl.run.watch, (std::vector<std::string>{"Horn.AudioSource.volume", "AudioSource.pitch"}));
    EXPECT_EQ(cl.game.window.width, 800);
    EXPECT_EQ(cl.game.window.height, 600);
    // An assertion, not an expectation: the next check looks inside the optional, which must not
    // be done when it is empty.
    ASSERT_TRUE(cl.game.truck.has_value());
    EXPECT_EQ(cl.game.truck->classIndex, 4);
    EXPECT_FALSE(cl.help);
    EXPECT_FALSE(cl.version);
}

// Each row must spell out the same values the test checks. The abbreviations need enough letters
// to fit one option: "--scen" is accepted, while "--sc" would also fit --screenshot and --script.
// In later_value_wins the earlier values (other.json, 9, 640x360) differ from the expected ones,
// so keeping the first by mistake would fail.
INSTANTIATE_TEST_SUITE_P(CommandLine, OptionForms, ::testing::Values(
    Form{"separate_values", {"--headless", "--scene", "a=b.json", "--seconds", "2.5", "--size", "800x600", "--truck",
                             "4:0", "--watch", "Horn.AudioSource.volume,AudioSource.pitch"}},
    Form{"values_after_equals", {"--headless", "--scene=a=b.json", "--seconds=2.5", "--size=800x600", "--truck=4:0",
                                 "--watch=Horn.AudioSource.volume,AudioSource.pitch"}},
    Form{"abbreviated_names", {"--headl", "--scen", "a=b.json", "--secon=2.5", "--si", "800x600", "--tr=4:0", "--wa",
                               "Horn.AudioSource.volume,AudioSource.pitch"}},
    Form{"any_order", {"--watch", "Horn.AudioSource.volume,AudioSource.pitch", "--size=800x600", "--truck", "4:0",
                       "--seconds", "2.5", "--scene", "a=b.json", "--headless"}},
    Form{"later_value_wins", {"--headless", "--scene", "other.json", "--scene=a=b.json", "--seconds", "9", "--seconds",
                              "2.5", "--size", "640x360", "--size=800x600", "--truck=4:0", "--watch",
                              "Horn.AudioSource.volume,AudioSource.pitch"}}),
    sltest::PrintedName());

TEST(CommandLine, AScreensPointsAndFingersReachTheWindow) {
    const sl::CommandLine cl = parse({"--pixel-ratio", "2.625", "--touch-screen", "--layout=frame.json"});
    EXPECT_FLOAT_EQ(cl.game.window.pixelRatio, 2.625f);
    EXPECT_TRUE(cl.game.window.touchScreen);
    EXPECT_EQ(cl.game.window.layoutPath, "frame.json");
    const sl::CommandLine none = parse({});
    // 0 stands for "not given"; it cannot be mistaken for a given ratio, as the option accepts 0.5
    // to 8 only.
    EXPECT_EQ(none.game.window.pixelRatio, 0.0f) << "the window's own";
    EXPECT_FALSE(none.game.window.touchScreen);
}

TEST(CommandLine, TheRendererIsNamedOrLeftToTheGame) {
    EXPECT_EQ(parse({"--renderer", "gl"}).game.window.renderer, sl::RendererChoice::OpenGl);
    EXPECT_EQ(parse({"--renderer=software"}).game.window.renderer, sl::RendererChoice::Software);
    // The abbreviation and the full name count as the same option, so the order on the command
    // line decides between them.
    EXPECT_EQ(parse({"--rend", "software", "--renderer", "gl"}).game.window.renderer, sl::RendererChoice::OpenGl)
        << "the later one wins";
    EXPECT_EQ(parse({}).game.window.renderer, sl::RendererChoice::Automatic);
}

TEST(CommandLine, ShortAndLongHelpAndVersion) {
    EXPECT_TRUE(parse({"-h"}).help);
    EXPECT_TRUE(parse({"--help"}).help);
    EXPECT_TRUE(parse({"-V"}).version);
    EXPECT_TRUE(parse({"--version"}).version);
    // Short flags may share one dash: "-hV" sets both, just as "-h -V" would.
    const sl::CommandLine both = parse({"-hV"});
    EXPECT_TRUE(both.help && both.version);
    // Options after "--" are no options.
    EXPECT_EQ(refusal({"--", "--help"}), "unknown option '--help'");
}

struct Refused {
    const char* name;
    std::vector<std::string> args;
    // As thrown by the parser, without the "supplylines: " in front and the line about --help that
    // the executable prints around it.
    std::string message;  ///< the whole message
};
void PrintTo(const Refused& r, std::ostream* os) { *os << r.name; }

class RefusedCommandLines : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedCommandLines, SayWhichOptionAndWhy) { EXPECT_EQ(refusal(GetParam().args), GetParam().message); }

// The messages are compared to the letter, so rewording one or changing a range means changing its
// row. Some rows pin finer points: "--turbo=9" is reported without its value, "--sc" lists the
// three options it fits in a fixed order, and "--scene --headless" counts as a missing value
// rather than a scene called "--headless".
INSTANTIATE_TEST_SUITE_P(CommandLine, RefusedCommandLines, ::testing::Values(
    Refused{"unknown_long", {"--turbo"}, "unknown option '--turbo'"},
    Refused{"unknown_long_with_value", {"--turbo=9"}, "unknown option '--turbo'"},
    Refused{"unknown_short", {"-x"}, "unknown option '-x'"},
    Refused{"not_an_option", {"game.json"}, "unknown option 'game.json'"},
    Refused{"ambiguous", {"--sc", "x"}, "option '--sc' is ambiguous: --screenshot, --scene, --script"},
    Refused{"missing_value_at_the_end", {"--headless", "--scene"}, "--scene needs a value"},
    Refused{"missing_value_of_a_game_option", {"--truck"}, "--truck needs a value (CLASS:MODEL)"},
    Refused{"empty_value_after_equals", {"--prefs="}, "--prefs needs a value"},
    Refused{"an_option_where_the_value_goes", {"--scene", "--headless"}, "--scene needs a value"},
    Refused{"a_value_for_a_flag", {"--headless=yes"}, "--headless takes no value"},
    Refused{"bad_value_after_equals", {"--size=10x10"}, "--size: '10x10' is not WIDTHxHEIGHT in pixels (160 .. 8192 each)"},
    Refused{"bad_number_after_equals", {"--seed=-3"}, "--seed: expected a whole number, got '-3'"},
    Refused{"pixel_ratio_out_of_range", {"--pixel-ratio", "0"}, "--pixel-ratio: '0' is not a number of pixels per point from 0.5 to 8"},
    Refused{"pixel_ratio_not_a_number", {"--pixel-ratio=3x"}, "--pixel-ratio: '3x' is not a number of pixels per point from 0.5 to 8"},
    Refused{"layout_without_a_file", {"--layout="}, "--layout needs a file"},
    Refused{"touch_screen_takes_no_value", {"--touch-screen=yes"}, "--touch-screen takes no value"},
    Refused{"renderer_not_known", {"--renderer", "vulkan"}, "--renderer: 'vulkan' is not a renderer (gl or software)"},
    Refused{"renderer_named_in_capitals", {"--renderer=GL"}, "--renderer: 'GL' is not a renderer (gl or software)"},
    Refused{"renderer_without_a_value", {"--renderer"}, "--renderer needs a value (gl or software)"}),
    sltest::PrintedName());

// Every option the help lists is one the parser takes, with its value where the help shows one.
TEST(CommandLine, TheHelpIsTheTableOfOptions) {
    const std::vector<sl::OptionSpec> specs = sl::optionSpecs();
    // Keeps the loop below from passing on an empty or badly shortened table.
    ASSERT_GE(specs.size(), 20u);
    for (const sl::OptionSpec& s : specs) {
        SCOPED_TRACE(s.name);
        if (s.name == "help" || s.name == "version") continue;
        // An empty valueName marks a flag. Giving it "=x" must be refused by name, which also
        // proves that the parser knows it: an unknown option would get another message.
        if (s.valueName.empty()) {
            EXPECT_EQ(refusal({"--" + s.name + "=x"}), "--" + s.name + " takes no value");
        } else {
            // The option stands last, so its value is missing. Only its name is looked for, as the
            // wording differs between options ("--scene needs a value", "--layout needs a file");
            // "(accepted)" holds no name and fails.
            EXPECT_NE(refusal({"--" + s.name}).find("--" + s.name), std::string::npos);
        }
    }
}

/// The real executable, its output kept in a folder of the test's own.
class CommandLineExe : public ::testing::Test {
protected:
    void SetUp() override { dir = sltest::freshTestFolder("sl_cmdline"); }
    void TearDown() override { fs::remove_all(dir); }
    // Runs the game through the shell and returns its exit status. Because of the cd, relative
    // names in args and the two output files land in the test's folder. args is not quoted, so the
    // shell splits it into words. Each run overwrites stderr, and stdout too unless out names
    // another target.
    int run(const std::string& args, const std::string& out = "") const {
        const std::string cmd = "cd '" + dir.string() + "' && SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null '" +
                                SL_GAME_EXE + "' " + args + " >" + (out.empty() ? "stdout" : out) + " 2>stderr";
        const int status = std::system(cmd.c_str());
        // system() returns a wait status, not the exit code itself; -1 means the shell did not end
        // normally, and so matches no expected code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string out() const { return slurp(dir / "stdout"); }
    std::string err() const { return slurp(dir / "stderr"); }
    fs::path dir;
};

TEST_F(CommandLineExe, AnUnknownOptionIsOneLineAndTheWayToTheHelp) {
    // A refused command line exits with 2, apart from the 1 of a failed write.
    EXPECT_EQ(run("--turbo"), 2);
    EXPECT_EQ(err(), "supplylines: unknown option '--turbo'\nTry 'supplylines --help' for more information.\n");
    EXPECT_EQ(out(), "");
    EXPECT_EQ(run("-q"), 2);
    EXPECT_EQ(err(), "supplylines: unknown option '-q'\nTry 'supplylines --help' for more information.\n");
}

TEST_F(CommandLineExe, ARendererItDoesNotKnowIsRefusedWithTheChoices) {
    EXPECT_EQ(run("--renderer vulkan"), 2);
    EXPECT_EQ(err(), "supplylines: --renderer: 'vulkan' is not a renderer (gl or software)\n"
                     "Try 'supplylines --help' for more information.\n");
    EXPECT_EQ(out(), "");
    EXPECT_EQ(run("--renderer"), 2);
    EXPECT_EQ(err(), "supplylines: --renderer needs a value (gl or software)\n"
                     "Try 'supplylines --help' for more information.\n");
}

TEST_F(CommandLineExe, ARendererIsForTheWindow) {
    // Tried with and without a screenshot, as both are headless runs without a window for the
    // renderer to serve.
    for (const char* shot : {"", " --screenshot=shot.png"}) {
        SCOPED_TRACE(shot);
        EXPECT_EQ(run("--headless --scene=" + std::string(SL_CONTENT_DIR) + "/testdrive.json --seconds 1 --renderer gl" +
                      shot),
                  2);
        EXPECT_EQ(err(), "supplylines: --renderer needs the game in its window (without --headless)\n"
                         "Try 'supplylines --help' for more information.\n");
        // The refusal comes before anything is drawn, so no picture may be left behind.
        EXPECT_FALSE(fs::exists(dir / "shot.png"));
    }
}

TEST_F(CommandLineExe, HelpAndVersionInBothForms) {
    EXPECT_EQ(run("-h"), 0);
    const std::string help = out();
    // rfind() from position 0 can match only at the start, so this checks how the help begins.
    EXPECT_EQ(help.rfind("usage: supplylines [OPTIONS]\n", 0), 0u) << help;
    EXPECT_EQ(err(), "");
    EXPECT_EQ(run("--help"), 0);
    EXPECT_EQ(out(), help);
    for (const char* v : {"-V", "--version"}) {
        EXPECT_EQ(run(v), 0);
        EXPECT_EQ(out(), std::string("supplylines ") + SL_VERSION_TEXT + "\n");
    }
}

TEST_F(CommandLineExe, OutputThatCannotBeWrittenIsAFailure) {
    for (const char* args : {"--help", "-V"}) {
        SCOPED_TRACE(args);
        // /dev/full can be opened like a file, but writing to it fails with "no space left". Since
        // output is usually buffered, the error may appear only when the buffer is flushed, so the
        // program has to check that as well.
        EXPECT_EQ(run(args, "/dev/full"), 1);
        EXPECT_EQ(err(), "supplylines: write error: No space left on device\n");
    }
}

TEST_F(CommandLineExe, ALayoutIsWrittenOnlyWithAScreenshot) {
    EXPECT_EQ(run("--headless --scene=" + std::string(SL_CONTENT_DIR) + "/testdrive.json --seconds 1 --layout=l.json"), 2);
    EXPECT_NE(err().find("--layout goes with --screenshot"), std::string::npos) << err();
}

TEST_F(CommandLineExe, ValuesAfterEqualsReachTheRun) {
    // Asserted, with the program's own error text shown, because the checks below need the picture
    // this run writes.
    ASSERT_EQ(run("--headless --scene=" + std::string(SL_CONTENT_DIR) +
                  "/testdrive.json --size=800x600 --screenshot=shot.png --at=0.1 --prefs=prefs.txt"),
              0)
        << err();
    int w = 0, h = 0, n = 0;
    // Reads just the picture's header, enough for its size, and returns 1 when it is a readable
    // image. The 800 x 600 shows that the value after "--size=" got as far as the drawing.
    ASSERT_EQ(stbi_info((dir / "shot.png").c_str(), &w, &h, &n), 1);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
}

}  // namespace
