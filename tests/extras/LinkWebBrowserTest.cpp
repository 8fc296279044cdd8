// The instruction-film buttons: each plays its film, made by the game, as a scene of its own over
// the world (the film's scene and script named after its operation in the film folder), handing
// the film the web address its scene configures; the film's web button then spawns the browser
// launcher with that address as its one argument (a recording stand-in launcher; nothing is
// opened for real). A scene naming an address the browser would refuse is refused where the
// address is written; a film with no address is fine (no web button).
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
#include "extras/LinkWebBrowser.h"
#include "platform/runner/SideSceneHost.h"
#include "support/RecordingScenes.h"

using namespace sl;
using sl::test::AdsWorld;
using sl::test::RecordingScenes;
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

struct FilmButton {
    const char* button;
    const char* film;
    const char* url;
};
const FilmButton kFilms[] = {
    {"Menus/Films/StartEngBtn", "InstrFilmStartEng", "https://www.youtube.com/watch?v=SL0StartEng1/"},
    {"Menus/Films/SyncTransBtn", "InstrFilmShiftSyncTrans", "https://www.youtube.com/watch?v=SL0SyncGear/"},
    {"Menus/Films/NonSyncTransBtn", "InstrFilmShiftNonSyncTrans", "https://www.youtube.com/watch?v=SL0CrashBox/"},
    {"Menus/Films/FwdTrfBtn", "InstrFilmEngageFWD_TRF", "https://www.youtube.com/watch?v=SL0FrontDrv/"},
};

}  // namespace

TEST(LinkWebBrowser, EachFilmButtonPlaysItsFilmOverTheGameWithItsConfiguredAddress) {
    RecordingLauncher launcher;
    SystemBrowser browser;
    RecordingScenes scenes;
    AdsWorld w(HouseAdsMode::Watch, true, &browser, &scenes);
    for (size_t i = 0; i < std::size(kFilms); ++i) {
        SCOPED_TRACE(kFilms[i].button);
        ASSERT_TRUE(w.world->findPath(kFilms[i].button)->getComponent<Button>()->click());
        ASSERT_EQ(scenes.requests.size(), i + 1);
        const SideSceneRequest& r = scenes.requests.back();
        EXPECT_EQ(r.scene, std::string("school/films/") + kFilms[i].film + ".json");
        EXPECT_EQ(r.script, std::string("school/films/") + kFilms[i].film + ".txt");
        ASSERT_EQ(r.texts.size(), 1u);
        EXPECT_EQ(r.texts[0].first, "Film.FilmPlayer.webAddress");
        EXPECT_EQ(r.texts[0].second, kFilms[i].url);
    }
    // The buttons themselves open nothing in the browser.
    EXPECT_TRUE(launcher.wait(0).empty());
}

TEST(LinkWebBrowser, AFilmThatCannotBePlayedIsLoggedAndTheGameGoesOn) {
    RecordingScenes scenes;
    scenes.refusal = "school/films/InstrFilmStartEng.json: no such scene file in the content folders";
    AdsWorld w(HouseAdsMode::Watch, true, nullptr, &scenes);
    ASSERT_TRUE(w.world->findPath("Menus/Films/StartEngBtn")->getComponent<Button>()->click());
    const auto& lines = w.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "films: InstrFilmStartEng: " + scenes.refusal), lines.end());
    auto* films = w.world->findPath("Menus/Films")->getComponent<LinkWebBrowser>();
    ASSERT_TRUE(films);
    EXPECT_EQ(films->lastRefusal, scenes.refusal);
}

TEST(LinkWebBrowser, TheFilmsWebButtonSpawnsTheBrowserWithTheAddressItWasHanded) {
    RecordingLauncher launcher;
    SystemBrowser browser;
    ComponentRegistry reg;
    registerAllComponents(reg);
    Log log;
    log.setEchoToStderr(false);
    SideSceneHost host(reg, {SL_CONTENT_DIR});
    World game(reg, WorldServices{.log = &log, .browser = &browser, .sideScenes = &host});
    game.activate();
    host.setBase(game);
    for (const FilmButton& f : kFilms) {
        SCOPED_TRACE(f.film);
        const std::string base = std::string("school/films/") + f.film;
        ASSERT_EQ(host.open({base + ".json", base + ".txt", {{"Film.FilmPlayer.webAddress", f.url}}}), "");
        World& film = host.current();
        GameObject* web = film.findPathAny("Screen/Buttons/WebBtn");
        ASSERT_TRUE(web);
        EXPECT_TRUE(web->activeInHierarchy());
        ASSERT_TRUE(web->getComponent<Button>()->click());
        film.requestQuit();
        host.tick(film.time().fixedDeltaTime);
        EXPECT_EQ(host.depth(), 0u);
    }
    const auto opened = launcher.wait(std::size(kFilms));
    ASSERT_EQ(opened.size(), std::size(kFilms));
    for (size_t i = 0; i < std::size(kFilms); ++i) EXPECT_EQ(opened[i], std::string("1:") + kFilms[i].url);
    // Without an address the film offers no web button.
    ASSERT_EQ(host.open({"school/films/InstrFilmStartEng.json", "", {}}), "");
    EXPECT_FALSE(host.current().findPathAny("Screen/Buttons/WebBtn")->activeSelf());
    host.closeAll();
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
        {"InstrFilmStartEngUrl", "ftp://example.org/film", "only http:// and https://"},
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
    // No address at all: the films play, with no web button.
    ComponentRegistry reg;
    registerAllComponents(reg);
    World world(reg);
    EXPECT_NO_THROW(loadSceneText(world, "{\"objects\": [{\"name\": \"Films\", \"components\": [{\"type\": \"LinkWebBrowser\"}]}]}",
                                  "films.json"));
}
