// Opening addresses through a stand-in launcher that records its arguments, the platform's name
// and the user's data folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/Log.h"
#include "platform/System.h"

using namespace sl;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one scope and puts the old value back.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : key(name) {
        if (const char* old = std::getenv(name)) saved = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvVar() {
        if (saved) {
            setenv(key.c_str(), saved->c_str(), 1);
        } else {
            unsetenv(key.c_str());
        }
    }

private:
    std::string key;
    std::optional<std::string> saved;
};

// A launcher that writes its argument count and arguments, one a line, to argv.txt beside it.
class FakeLauncher {
public:
    FakeLauncher() {
        std::string pattern = (fs::temp_directory_path() / "sl-browser-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        program = (dir / "fake-browser").string();
        std::ofstream script(program);
        script << "#!/bin/sh\n"
                  "out=\"$(dirname \"$0\")/argv.txt\"\n"
                  "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '<%s>\\n' \"$a\"; done; } "
                  "> \"$out.part\" && mv \"$out.part\" \"$out\"\n";
        script.close();
        fs::permissions(program, fs::perms::owner_all);
    }
    ~FakeLauncher() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // What the launcher was called with, once it has run (it runs on its own, so wait for it).
    std::string recorded() const {
        fs::path out = dir / "argv.txt";
        for (int i = 0; i < 500 && !fs::exists(out); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(out);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void forget() const { fs::remove(dir / "argv.txt"); }
    bool ran() const { return fs::exists(dir / "argv.txt"); }
    fs::path folder() const { return dir; }

    std::string program;

private:
    fs::path dir;
};

struct QuietLog : Log {
    QuietLog() {
        setEchoToStderr(false);
        startCapture();
    }
};

bool noChildLeft() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

}  // namespace

TEST(System, OpenUrlPassesTheAddressAsOneArgumentWithoutAShell) {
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
        ASSERT_TRUE(openUrlWith(launcher.program, url, log));
        EXPECT_TRUE(log.capturedLines().empty());
        EXPECT_EQ(launcher.recorded(), "1\n<" + std::string(url) + ">\n");
        EXPECT_TRUE(noChildLeft()) << "the launcher must not linger as our child";
    }
    EXPECT_FALSE(fs::exists(launcher.folder() / "pwned"));
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST(System, OpenUrlRefusesAddressesThatAreNotWebPages) {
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
    for (const char* url : urls) {
        SCOPED_TRACE(url);
        QuietLog log;
        EXPECT_FALSE(openUrlWith(launcher.program, url, log));
        EXPECT_FALSE(urlRefusal(url).empty());
        ASSERT_EQ(log.capturedLines().size(), 1u);
        EXPECT_NE(log.capturedLines()[0].find("not opening"), std::string::npos);
        EXPECT_EQ(log.capturedLines()[0].find('\n'), std::string::npos) << "one log line";
    }
    // Nothing was started: a refused address never reaches the launcher.
    EXPECT_FALSE(launcher.ran());
}

TEST(System, AMissingLauncherIsLogged) {
    QuietLog log;
    EXPECT_FALSE(openUrlWith("/nonexistent/sl-no-browser", "https://example.com/", log));
    ASSERT_EQ(log.capturedLines().size(), 1u);
    EXPECT_NE(log.capturedLines()[0].find("cannot start /nonexistent/sl-no-browser"), std::string::npos)
        << log.capturedLines()[0];
    EXPECT_TRUE(noChildLeft());
}

TEST(System, TheBrowserLauncherCanBeReplacedThroughTheEnvironment) {
    FakeLauncher launcher;
    {
        EnvVar browser("SL_BROWSER", launcher.program.c_str());
        QuietLog log;
        EXPECT_EQ(browserLauncher(), launcher.program);
        ASSERT_TRUE(openUrl("https://example.com/watch?v=x/", log));
        EXPECT_EQ(launcher.recorded(), "1\n<https://example.com/watch?v=x/>\n");
    }
    EnvVar none("SL_BROWSER", nullptr);
#if defined(__APPLE__)
    EXPECT_EQ(browserLauncher(), "open");
#else
    EXPECT_EQ(browserLauncher(), "xdg-open");
#endif
}

#if defined(__linux__)
TEST(System, PlatformNameAndDataFolderFollowTheDesktopConventions) {
    EXPECT_EQ(platformName(), "Linux");
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/xdg/data/SupplyLines"},
        {nullptr, "/home/driver/.local/share/SupplyLines"},
        {"", "/home/driver/.local/share/SupplyLines"},
        {"relative/data", "/home/driver/.local/share/SupplyLines"},
    };
    EnvVar home("HOME", "/home/driver");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(userDataDir("SupplyLines"), c.expected);
    }
}
#endif
