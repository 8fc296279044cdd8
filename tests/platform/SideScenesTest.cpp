// Scenes played over a run's world (SideSceneHost): a world of its own with the run's save file
// and the player's settings, its script by its own steps, the world below standing still with its
// sound paused and given back, nothing of the keys left held; what cannot be played is refused
// with the file and the reason, the world below going on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/Registration.h"
#include "platform/TestFolder.h"
#include "platform/audio/Audio.h"
#include "platform/core/ComponentType.h"
#include "platform/runner/SideSceneHost.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Settings.h"
#include "platform/world/World.h"

using namespace sl;
namespace fs = std::filesystem;

namespace {

// A scene holding one sound source and a label the script's text override may set.
const char* kScene = R"({"version": 1, "fixedDeltaTime": 0.02, "objects": [
  {"name": "Board", "components": [{"type": "TextLabel", "text": "plain"}]},
  {"name": "Hum", "components": [{"type": "AudioSource", "clip": "hum", "loop": true, "playOnAwake": true}]}]})";

// The order of the members matters: base is built with raw pointers to log, prefs and host, so it
// is declared after them and would be destroyed before them.
struct Host {
    fs::path dir = sltest::freshTestFolder("sl_side");
    ComponentRegistry reg;
    Log log;
    PrefStore prefs;
    std::unique_ptr<SideSceneHost> host;
    std::unique_ptr<World> base;
    int prepared = 0;

    Host() {
        registerAllComponents(reg);
        log.setEchoToStderr(false);
        log.startCapture();
        write("scene.json", kScene);
        // Scene and script names are looked up in the test's folder. The callback captures this
        // and counts its calls, so a test can see that the host prepared a world.
        host = std::make_unique<SideSceneHost>(reg, std::vector<std::string>{dir.string()}, [this](World&) { ++prepared; });
        // World and host refer to each other: the world takes the host's pointer when it is built,
        // and the host learns of the world afterwards through setBase.
        base = std::make_unique<World>(reg, WorldServices{.log = &log, .prefs = &prefs, .sideScenes = host.get()});
        loadSceneText(*base, kScene, (dir / "base.json").string());
        base->activate();
        host->setBase(*base);
    }
    // Side scenes are closed while the world below them still exists; the folder goes last, once
    // no world is left.
    ~Host() {
        host->closeAll();
        base.reset();
        fs::remove_all(dir);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // later open reads it.
    void write(const std::string& name, const std::string& text) const { std::ofstream(dir / name) << text; }
    // Matches a whole captured line, not a part of one.
    bool logged(const std::string& line) const {
        const auto& l = log.capturedLines();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
};

}  // namespace

TEST(SideScenes, PlayOverTheRunsWorldWhichStandsStillAndIsGivenBackWhenTheSceneQuits) {
    Host h;
    Settings mine;
    mine.uiScale = 0.75f;
    mine.keys[static_cast<size_t>(Action::Clutch)] = {Key::C};
    applySettings(*h.base, mine);
    // Enter goes down in the world below and is never released by the test, so the later checks
    // show both that the new scene does not see it and that coming back clears it.
    h.base->input().setKey(Key::Enter, true);
    const long long baseSteps = h.base->time().stepCount;
    ASSERT_FALSE(h.base->audio().paused());

    // open returns an empty string on success and the reason otherwise. The override is keyed
    // OBJECT.Type.field and replaces the label's "plain".
    ASSERT_EQ(h.host->open({"scene.json", "", {{"Board.TextLabel.text", "set by the opener"}}}), "");
    EXPECT_TRUE(h.logged("scenes: playing scene.json"));
    ASSERT_EQ(h.host->depth(), 1u);
    World& side = h.host->current();
    ASSERT_NE(&side, h.base.get());
    EXPECT_EQ(h.prepared, 1) << "the host's set-up ran before it started";
    EXPECT_EQ(side.findPath("Board")->getComponent<TextLabel>()->text, "set by the opener");
    EXPECT_EQ(side.global<Settings>(), mine) << "the player's keys, pad and UI scale";
    EXPECT_FLOAT_EQ(side.ui().userScale, 0.75f);
    EXPECT_EQ(&side.prefs(), &h.prefs) << "the same save file";
    EXPECT_TRUE(h.base->audio().paused()) << "the world below is silent meanwhile";
    EXPECT_FALSE(side.input().key(Key::Enter)) << "its input starts afresh";

    // Each tick is as long as the scene's fixedDeltaTime of 0.02, so ten ticks make exactly ten
    // steps.
    for (int i = 0; i < 10; ++i) h.host->tick(0.02f);
    EXPECT_EQ(side.time().stepCount, 10);
    EXPECT_EQ(h.base->time().stepCount, baseSteps) << "the world below stands still";
    side.prefs().setInt("FromTheSide", 7);
    // The request is acted on by the next tick, which takes the scene off the host; side must not
    // be used after that tick.
    side.requestQuit();
    h.host->tick(0.02f);
    EXPECT_EQ(h.host->depth(), 0u);
    EXPECT_EQ(&h.host->current(), h.base.get());
    EXPECT_TRUE(h.logged("scenes: back from scene.json"));
    EXPECT_FALSE(h.base->audio().paused()) << "its sound as it was";
    EXPECT_FALSE(h.base->input().key(Key::Enter)) << "no key left held from before";
    EXPECT_EQ(h.prefs.getInt("FromTheSide"), 7);
    EXPECT_FALSE(h.base->quitRequested()) << "the scene's quit ends the scene, not the run";
}

// The school opened over the game on a phone lays out for the phone from its first frame: the
// screen's size, density and fingers are the world's below (not the desktop's defaults).
TEST(SideScenes, ASceneOverThePhonesGameLaysOutForThePhone) {
    Host h;
    // Set on the world below before the scene is opened. 2532 x 1170 pixels at 3 per point are 844
    // x 390 points, small enough for the compact layout.
    View& screen = h.base->input().view;
    screen.screenWidth = 2532.0f;
    screen.screenHeight = 1170.0f;
    screen.pixelsPerPoint = 3.0f;
    screen.touchScreen = true;
    ASSERT_TRUE(h.base->ui().compact());
    ASSERT_EQ(h.host->open({"scene.json", "", {}}), "");
    World& side = h.host->current();
    const View& view = side.input().view;
    EXPECT_FLOAT_EQ(view.screenWidth, 2532.0f);
    EXPECT_FLOAT_EQ(view.screenHeight, 1170.0f);
    EXPECT_FLOAT_EQ(view.pixelsPerPoint, 3.0f);
    EXPECT_TRUE(view.touchScreen);
    EXPECT_TRUE(side.ui().compact()) << "its UI takes the phone's layout";
}

TEST(SideScenes, AScenesScriptKeepsToItsOwnStepsAndWaitsWhileItIsPaused) {
    Host h;
    // At 0.02 s a step, these times fall on steps 5, 10 and 15.
    h.write("keys.txt", "0.1 key A down\n0.2 key A up\n0.3 quit\n");
    ASSERT_EQ(h.host->open({"scene.json", "keys.txt", {}}), "");
    World& side = h.host->current();
    for (int i = 0; i < 5; ++i) h.host->tick(0.02f);  // steps 0..4: 0.1 s not reached
    EXPECT_FALSE(side.input().key(Key::A));
    side.time().timeScale = 0.0f;
    // Fifty ticks are a full second, well past the script's last line at 0.3 s, so a script
    // running on tick time instead of the scene's steps would have pressed A and quit by now.
    for (int i = 0; i < 50; ++i) h.host->tick(0.02f);
    EXPECT_FALSE(side.input().key(Key::A)) << "paused, its script waits";
    side.time().timeScale = 1.0f;
    h.host->tick(0.02f);
    EXPECT_TRUE(side.input().key(Key::A));
    // Six steps have run, so ten more ticks reach step 15 and its quit. The depth check ends the
    // loop as soon as the scene is gone.
    for (int i = 0; i < 10 && h.host->depth(); ++i) h.host->tick(0.02f);
    EXPECT_EQ(h.host->depth(), 0u) << "its script's quit ends it";
}

TEST(SideScenes, WhatCannotBePlayedIsRefusedWithTheFileAndTheReasonAndTheWorldGoesOn) {
    Host h;
    h.write("broken.json", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"NoSuchType\"}]}]}");
    h.write("badscript.txt", "0.1 key Nope down\n");
    // Each entry of says must occur somewhere in the refusal, so the rest of its wording is free
    // to change.
    struct Case {
        SideSceneRequest request;
        std::vector<std::string> says;
    };
    // The refusals come from the scene file, then the script, then the text overrides: an unknown
    // field, an unknown object and a key without its type and field.
    const Case cases[] = {
        {{"missing.json", "", {}}, {"missing.json", "no such scene file"}},
        {{"broken.json", "", {}}, {"broken.json", "NoSuchType"}},
        {{"scene.json", "missing.txt", {}}, {"missing.txt", "no such script file"}},
        {{"scene.json", "badscript.txt", {}}, {"badscript.txt:1", "Nope"}},
        {{"scene.json", "", {{"Board.TextLabel.nothing", "x"}}}, {"Board.TextLabel.nothing", "no text field"}},
        {{"scene.json", "", {{"Nowhere.TextLabel.text", "x"}}}, {"Nowhere"}},
        {{"scene.json", "", {{"Board", "x"}}}, {"not OBJECT.Type.field"}},
    };
    // One host serves all the cases, so anything a refused open left behind, such as a raised
    // depth or paused sound, fails the checks here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.scene + " " + c.request.script);
        const std::string why = h.host->open(c.request);
        for (const std::string& s : c.says) EXPECT_NE(why.find(s), std::string::npos) << why;
        EXPECT_EQ(h.host->depth(), 0u);
        EXPECT_FALSE(h.base->audio().paused());
    }
    // A scene may open scenes over it, not without end.
    for (int i = 0; i < 4; ++i) ASSERT_EQ(h.host->open({"scene.json", "", {}}), "") << i;
    // Four scenes are stacked by now; the fifth is refused and the depth stays at 4.
    EXPECT_NE(h.host->open({"scene.json", "", {}}).find("open already"), std::string::npos);
    EXPECT_EQ(h.host->depth(), 4u);
}

// sideScenes() can be called even when WorldServices names no host: open then returns its reason,
// logs the same text after "scenes: ", and the depth stays 0.
TEST(SideScenes, AWorldWithoutAHostRefusesThemWithALogLine) {
    ComponentRegistry reg;
    registerAllComponents(reg);
    Log log;
    log.setEchoToStderr(false);
    log.startCapture();
    World w(reg, WorldServices{.log = &log});
    EXPECT_EQ(w.sideScenes().open({"school/school.json", "", {}}), "no host to play school/school.json");
    EXPECT_EQ(log.capturedLines().back(), "scenes: no host to play school/school.json");
    EXPECT_EQ(w.sideScenes().depth(), 0u);
}
