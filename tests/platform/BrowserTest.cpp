// Opening addresses: the system browser (SDL_OpenURL) through a stand-in xdg-open, first on
// PATH, that records its arguments; the null browser; and the world's browser service.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "EnvVar.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Log.h"
#include "platform/services/Browser.h"
#include "platform/world/World.h"

using namespace sl;
namespace fs = std::filesystem;

namespace {

// An xdg-open, first on PATH while it lives, that writes its argument count and arguments,
// one a line, to argv.txt beside it.
class FakeLauncher {
public:
    // Creates a private folder, puts it first on PATH and writes an executable script into it. The
    // old PATH stays behind the new entry because the script itself needs dirname and mv.
    FakeLauncher() {
        // mkdtemp writes the chosen name over the X characters, so it needs this modifiable
        // buffer.
        std::string pattern = (fs::temp_directory_path() / "sl-browser-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        program = (dir / "xdg-open").string();
        const char* old = std::getenv("PATH");
        path.emplace("PATH", (dir.string() + ":" + (old ? old : "/usr/bin:/bin")).c_str());
        std::ofstream script(program);
        // The record is written to a .part file and then renamed, so a reader polling for argv.txt
        // never sees half of it. The angle brackets show exactly where each argument starts and
        // ends.
        script << "#!/bin/sh\n"
                  "out=\"$(dirname \"$0\")/argv.txt\"\n"
                  "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '<%s>\\n' \"$a\"; done; } "
                  "> \"$out.part\" && mv \"$out.part\" \"$out\"\n";
        // Closed before use, since the text must be on disk and Linux refuses to execute a file
        // that is still open for writing.
        script.close();
        fs::permissions(program, fs::perms::owner_all);
    }
    // The folder goes first, then the path member puts the old PATH back. The error_code overload
    // keeps a failed removal from throwing out of the destructor.
    ~FakeLauncher() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // What the launcher was called with, once it has run (it runs on its own, so wait for it).
    std::string recorded() const {
        fs::path out = dir / "argv.txt";
        // Waits at most 500 x 10 ms = 5 s. If the launcher never ran, the result is empty and the
        // caller's comparison fails.
        for (int i = 0; i < 500 && !fs::exists(out); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(out);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Without this, recorded() would return at once with the previous address's record. Removing a
    // file that does not exist is not an error.
    void forget() const { fs::remove(dir / "argv.txt"); }
    // Looks once without waiting, unlike recorded().
    bool ran() const { return fs::exists(dir / "argv.txt"); }
    fs::path folder() const { return dir; }

    std::string program;

private:
    fs::path dir;
    // Optional because the new value contains the folder name, which is known only inside the
    // constructor body.
    std::optional<sltest::EnvVar> path;
};

struct QuietLog : Log {
    QuietLog() {
        setEchoToStderr(false);
        startCapture();
    }
};

// waitpid gives -1 with ECHILD only when the process has no children at all. A running child would
// give 0 and a finished, uncollected one its process id.
bool noChildLeft() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

}  // namespace

TEST(SystemBrowser, PassesTheAddressAsOneArgumentWithoutAShell) {
    const char* urls[] = {
        "https://www.example.com/watch?v=Ab3_x-9/",
        "HTTP://example.com/a b",
        "https://example.com/?q=$(touch pwned)&x=`touch pwned`;touch pwned|cat",
        "https://example.com/'quote'\"double\"\\back",
        "http://example.com/caf\xc3\xa9",
    };
    FakeLauncher launcher;
    for (const char* url : urls) {
        SCOPED_TRACE(url);
        launcher.forget();
        QuietLog log;
        ASSERT_TRUE(SystemBrowser().open(url, log));
        EXPECT_TRUE(log.capturedLines().empty());
        EXPECT_EQ(launcher.recorded(), "1\n<" + std::string(url) + ">\n");
        EXPECT_TRUE(noChildLeft()) << "the launcher must not linger as our child";
    }
    // A shell would have run the touch commands in the third address and created this file, either
    // in the launcher's folder or in the test's working directory.
    EXPECT_FALSE(fs::exists(launcher.folder() / "pwned"));
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST(Browser, BothBrowsersRefuseAddressesThatAreNotWebPages) {
    const char* urls[] = {
        "",
        "-h",
        "--help https://example.com",
        " https://example.com",
        "file:///etc/passwd",
        "ftp://example.com",
        "javascript:alert(1)",
        "mailto:someone@example.com",
        "http://",
        "https:/example.com",
        "https://example.com/\n--help",
        "https://example.com/\r",
        "https://exa\tmple.com",
        "https://example.com/\x7f",
    };
    FakeLauncher launcher;
    SystemBrowser system;
    NullBrowser null;
    // The casts give both list elements the same pointer type, which the braced list needs to be
    // deduced.
    for (Browser* browser : {static_cast<Browser*>(&system), static_cast<Browser*>(&null)}) {
        for (const char* url : urls) {
            SCOPED_TRACE(url);
            QuietLog log;
            EXPECT_FALSE(browser->open(url, log));
            EXPECT_FALSE(urlRefusal(url).empty());
            ASSERT_EQ(log.capturedLines().size(), 1u);
            EXPECT_NE(log.capturedLines()[0].find("not opening"), std::string::npos);
            // Some of these addresses contain line breaks, and they must not split the message.
            EXPECT_EQ(log.capturedLines()[0].find('\n'), std::string::npos) << "one log line";
        }
    }
    // Nothing was started or recorded: a refused address never reaches the launcher.
    EXPECT_FALSE(launcher.ran());
    EXPECT_TRUE(null.opened().empty());
}

TEST(SystemBrowser, AMissingLauncherIsLogged) {
    QuietLog log;
    // Replaces the whole PATH, so an xdg-open installed on the machine cannot be found either.
    const sltest::EnvVar path("PATH", "/nonexistent/sl-no-browser");
    EXPECT_FALSE(SystemBrowser().open("https://example.com/", log));
    ASSERT_EQ(log.capturedLines().size(), 1u);
    EXPECT_EQ(log.capturedLines()[0], "browser: cannot start xdg-open: it is not installed (not found on PATH)");
    EXPECT_TRUE(noChildLeft());
}

TEST(Browser, TheWorldOpensAddressesThroughTheBrowserItWasGiven) {
    ComponentRegistry reg;
    QuietLog log;
    {
        // Without a browser service a world opens nothing, and records and logs what it would.
        World world(reg, WorldServices{&log, nullptr});
        ASSERT_TRUE(world.browser().open("https://example.com/film", world.log()));
        // The browser service was left out of WorldServices, and the cast shows that the world
        // then uses a NullBrowser. That one returns true from open() and keeps the address.
        auto* null = dynamic_cast<NullBrowser*>(&world.browser());
        ASSERT_NE(null, nullptr);
        EXPECT_EQ(null->opened(), std::vector<std::string>{"https://example.com/film"});
        ASSERT_EQ(log.capturedLines().size(), 1u);
        EXPECT_EQ(log.capturedLines()[0], "browser: not in a window, would open \"https://example.com/film\"");
    }
    FakeLauncher launcher;
    SystemBrowser system;
    // With a browser supplied as the third service, the same call reaches the launcher, which was
    // placed on PATH beforehand.
    World world(reg, WorldServices{&log, nullptr, &system});
    ASSERT_TRUE(world.browser().open("https://example.com/watch?v=x/", world.log()));
    EXPECT_EQ(launcher.recorded(), "1\n<https://example.com/watch?v=x/>\n");
#if defined(__APPLE__)
    EXPECT_EQ(SystemBrowser().launcher(), "open");
#else
    EXPECT_EQ(SystemBrowser().launcher(), "xdg-open");
#endif
}
