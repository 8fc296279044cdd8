// The instruction-film buttons: each spawns the browser launcher with its film's configured
// address as the one argument (a recording stand-in launcher; nothing is opened for real), and
// a scene naming an address the browser would refuse is refused where the address is written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "../platform/EnvVar.h"
#include "AdsTestWorld.h"

using namespace sl;
using sl::test::AdsWorld;
namespace fs = std::filesystem;

namespace {

// An xdg-open, first on PATH while it lives, that appends "argc:arg1" to a file.
struct RecordingLauncher {
    fs::path dir = fs::temp_directory_path() / ("sl_films_" + std::to_string(::getpid()));
    fs::path out = dir / "opened.txt";
    fs::path program = dir / "xdg-open";
    std::optional<sltest::EnvVar> path;
    RecordingLauncher() {
        fs::create_directories(dir);
        std::ofstream(program) << "#!/bin/sh\necho \"$#:$1\" >> \"" << out.string() << "\"\n";
        fs::permissions(program, fs::perms::owner_all);
        const char* old = std::getenv("PATH");
        path.emplace("PATH", (dir.string() + ":" + (old ? old : "/usr/bin:/bin")).c_str());
    }
    ~RecordingLauncher() { fs::remove_all(dir); }
    // The lines recorded, once there are n (the launcher runs on its own).
    std::vector<std::string> wait(size_t n) const {
        std::vector<std::string> lines;
        for (int i = 0; i < 500; ++i) {
            lines.clear();
            std::ifstream in(out);
            for (std::string l; std::getline(in, l);) lines.push_back(l);
            if (lines.size() >= n) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return lines;
    }
};

}  // namespace

TEST(LinkWebBrowser, EachFilmButtonSpawnsTheBrowserWithItsConfiguredAddress) {
    RecordingLauncher launcher;
    SystemBrowser browser;
    AdsWorld w(HouseAdsMode::Watch, true, &browser);
    const std::pair<const char*, const char*> films[] = {
        {"Menus/Films/StartEngBtn", "1:https://www.youtube.com/watch?v=SL0StartEng1/"},
        {"Menus/Films/SyncTransBtn", "1:https://www.youtube.com/watch?v=SL0SyncGear/"},
        {"Menus/Films/NonSyncTransBtn", "1:https://www.youtube.com/watch?v=SL0CrashBox/"},
        {"Menus/Films/FwdTrfBtn", "1:https://www.youtube.com/watch?v=SL0FrontDrv/"},
    };
    for (size_t i = 0; i < std::size(films); ++i) {
        SCOPED_TRACE(films[i].first);
        ASSERT_TRUE(w.world->findPath(films[i].first)->getComponent<Button>()->click());
        const auto opened = launcher.wait(i + 1);
        ASSERT_EQ(opened.size(), i + 1);
        EXPECT_EQ(opened.back(), films[i].second);
    }
}

TEST(LinkWebBrowser, SceneWithAnAddressTheBrowserRefusesIsRefused) {
    struct Bad {
        const char* field;
        const char* url;
        const char* reason;
    };
    const Bad bad[] = {
        {"InstrFilmShiftSyncTransUrl", "file:///etc/passwd", "only http:// and https://"},
        {"InstrFilmEngageFWD_TRFUrl", "https://example.org/watch?v=a\\nb/", "control character"},
        {"InstrFilmStartEngUrl", "", "only http:// and https://"},
        {"InstrFilmShiftNonSyncTransUrl", "https://", "names no host"},
    };
    for (const auto& [field, url, reason] : bad) {
        SCOPED_TRACE(field);
        ComponentRegistry reg;
        registerAllComponents(reg);
        World world(reg);
        std::string text = "{\"objects\": [{\"name\": \"Films\", \"components\": [{\"type\": \"LinkWebBrowser\"";
        for (const char* name : {"InstrFilmStartEngUrl", "InstrFilmShiftSyncTransUrl", "InstrFilmShiftNonSyncTransUrl",
                                 "InstrFilmEngageFWD_TRFUrl"})
            text += std::string(", \"") + name + "\": \"" +
                    (std::string(name) == field ? url : "https://www.youtube.com/watch?v=A/") + "\"";
        text += "}]}]}";
        try {
            loadSceneText(world, text, "films.json");
            ADD_FAILURE() << "accepted";
        } catch (const SceneError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("films.json"), std::string::npos) << what;
            EXPECT_NE(what.find(field), std::string::npos) << what;
            EXPECT_NE(what.find(reason), std::string::npos) << what;
        }
    }
}
