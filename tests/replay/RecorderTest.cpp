// The recorder in process: a crane drive on the cargo route (a finger picking a crate in the
// world, the crane's buttons and joystick, a finger held while the view moves under it, a
// pause) played through the UI's pointer routing at irregular frame times, and its recording
// replayed headless to the same end state. And the touch lines a hand can get wrong, refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "GameRunFixture.h"
#include "TestNames.h"
#include "app/Registration.h"
#include "platform/core/ComponentType.h"
#include "platform/runner/FrameLoop.h"
#include "platform/runner/Recorder.h"
#include "platform/runner/Runner.h"
#include "platform/runner/Session.h"
#include "platform/ui/Camera.h"
#include "platform/world/World.h"
#include "support/RunCsv.h"

using namespace sl;
namespace fs = std::filesystem;

namespace {

const std::string kScene = std::string(SL_FIXTURES_DIR) + "/cargo/cargo_route.json";
// The drive starts as a scene's controls would start it; the recording holds only the player.
const std::string kStart = "0 call GameCtl InitLevel\n0 call LoadUnload InitLoadUnload\n0 call GameCtl PlayGame\n";

class Recording : public sltest::GameRunFixture {
protected:
    Recording() : GameRunFixture("sl_recorder", kScene) {}
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    }

};

/// The game in a window without the window: pointers routed as the window routes them, frames
/// of irregular length through the frame loop, a camera that drifts and the view aimed through
/// it every frame, as drawing does.
class Player {
public:
    Player(World& world, Recorder& rec) : w(world), recorder(rec) {
        cam = w.findAll<Camera>().at(0);
        loop.beforeStep = [this](World&, long long tick) { recorder.beforeTick(tick); };
        cam->aim(w.input().view);
    }
    void frames(int n) {
        static const float kFrames[] = {0.007f, 0.031f, 0.0f, 0.052f, 0.019f, 0.044f, 0.016f};
        for (int i = 0; i < n; ++i) {
            recorder.atTick(loop.ticks());
            loop.advance(w, kFrames[next++ % 7]);
            GameObject& o = cam->gameObject();
            o.setPosition(o.position() + Vec3{0.01f, 0.0f, 0.0f});
            cam->aim(w.input().view);
            recorder.atTick(loop.ticks());
        }
    }
    void down(int64_t id, Vec2 px) {
        w.input().pointerDown(id, px);
        w.ui().pointerDown(id, px);
    }
    void move(int64_t id, Vec2 px) {
        w.input().pointerMoved(id, px);
        w.ui().pointerMove(id, px);
    }
    void up(int64_t id, Vec2 px) {
        w.ui().pointerUp(id, px);
        w.input().pointerUp(id);
    }
    Vec2 control(const std::string& path, Vec2 uiOffset = {}) const {
        return w.ui().uiToScreen(w.ui().uiPosition(*w.findPath(path)) + uiOffset);
    }
    Vec2 worldPoint(Vec2 p) const { return w.input().view.worldToScreen(p); }
    void click(const std::string& path) {
        down(0, control(path));
        frames(1);
        up(0, control(path));
    }
    void pause() {
        w.togglePause();
        recorder.pauseToggled();
    }

private:
    World& w;
    Recorder& recorder;
    Camera* cam = nullptr;
    FrameLoop loop;
    size_t next = 0;
};

TEST_F(Recording, ACraneDriveReplaysHeadlessToTheSameEndState) {
    options.prefs = (dir / "rec_prefs.txt").string();
    std::ostringstream err, recorded, replayed;
    setup.out = &recorded;
    int code = -1;
    const auto session = Session::start(options, setup, err, code);
    ASSERT_TRUE(session) << err.str();
    World& w = session->world();
    const std::string file = (dir / "drive.txt").string();
    Vec2 crateAt;
    {
        Recorder rec(w, file, "crane drive");
        for (const char* op : {"InitLevel", "PlayGame"}) ASSERT_TRUE(w.invoke(*w.findOnly("GameCtl"), op));
        ASSERT_TRUE(w.invoke(*w.findOnly("LoadUnload"), "InitLoadUnload"));
        Player p(w, rec);
        p.frames(10);
        // A finger on crate A, the crane grabs it and the joystick lifts it and carries it right.
        p.down(3, p.worldPoint({7.0f, 0.3f}));
        p.frames(3);
        p.up(3, p.worldPoint({7.0f, 0.3f}));
        p.click("Menus/CranePanel/GrabBtn");
        p.down(4, p.control("Menus/CranePanel/Joystick"));
        p.move(4, p.control("Menus/CranePanel/Joystick", {0, 60}));
        p.frames(40);
        p.move(4, p.control("Menus/CranePanel/Joystick", {70, 5}));
        p.frames(60);
        p.up(4, p.control("Menus/CranePanel/Joystick", {70, 5}));
        p.click("Menus/CranePanel/ReleaseBtn");
        p.frames(20);
        // A finger held still off the controls while the view drifts, the mouse down meanwhile.
        p.down(9, {900, 200});
        p.down(0, {950, 220});
        p.frames(12);
        p.up(9, {900, 200});
        p.frames(3);
        p.up(0, {950, 220});
        p.pause();
        p.frames(8);
        p.pause();
        p.frames(10);
        ASSERT_EQ(rec.finish(), "");
        crateAt = w.findPath("Yard/CrateA")->getComponent<RigidBody>()->position();
    }
    session->writeHash(options);
    EXPECT_GT(crateAt.x, 7.5f) << "the crane carried crate A";
    const std::string script = sl::test::slurp(file);
    for (const char* kind : {"touch 3 down world", "touch 4 down Menus/CranePanel/Joystick", "touch 4 drag",
                             "touch 9 move", "touch 0 up", " pause"})
        EXPECT_NE(script.find(kind), std::string::npos) << kind << " is missing from\n" << script;

    RunOptions back = options;
    back.headless = true;
    back.prefs = (dir / "replay_prefs.txt").string();
    back.script = write("replay.txt", kStart + script);
    setup.out = &replayed;
    ASSERT_EQ(runHeadless(back, setup, err), kRunOk) << err.str();
    EXPECT_EQ(replayed.str(), recorded.str());
}

/// A touch line that cannot run, and what the refusal says.
struct BadTouch {
    const char* label;
    std::string script;
    std::string expected;  ///< after "SCRIPT:"
};

void PrintTo(const BadTouch& b, std::ostream* os) { *os << b.label; }

class BadTouches : public Recording, public ::testing::WithParamInterface<BadTouch> {};

TEST_P(BadTouches, AreRefusedWithFileLineAndReason) {
    options.prefs = (dir / "prefs.txt").string();
    options.headless = true;
    options.hash = options.hashParts = false;
    options.script = write("bad.txt", kStart + GetParam().script);
    std::ostringstream err;
    EXPECT_EQ(runHeadless(options, setup, err), kRunBadInput);
    const std::string expected = options.script + ":" + GetParam().expected;
    EXPECT_NE(err.str().find(expected), std::string::npos) << "wanted '" << expected << "' in: " << err.str();
}

INSTANTIATE_TEST_SUITE_P(Script, BadTouches, ::testing::Values(
    BadTouch{"no_id", "1 touch down world 1 2 3 4\n", "4: a touch's ID is a whole number, 0 or more, got 'down'"},
    BadTouch{"negative_id", "1 touch -1 up 0 0\n", "4: a touch's ID is a whole number"},
    BadTouch{"unknown_phase", "1 touch 0 hover 1 2\n", "4: a touch goes down, move, drag or up, got 'hover'"},
    BadTouch{"world_needs_four_numbers", "1 touch 0 down world 1 2 3\n", "4: expected: <seconds> touch ID down world|advert X Y U V"},
    BadTouch{"not_a_number", "1 touch 0 move 1 2 3 four\n", "4: expected a number, got 'four'"},
    BadTouch{"no_such_object", "1 touch 0 down Menus/Nothing\n", "4: no object 'Menus/Nothing'"},
    BadTouch{"no_control", "1 touch 0 down Yard/CrateA\n", "4: 'Yard/CrateA' has no control"},
    BadTouch{"joystick_needs_its_knob", "1 touch 0 down Menus/CranePanel/Joystick 0.5\n",
             "4: 'Menus/CranePanel/Joystick' is a joystick: touch ID down OBJECT X Y"},
    BadTouch{"button_takes_no_value", "1 touch 0 down Menus/CranePanel/GrabBtn 1\n", "4: 'Menus/CranePanel/GrabBtn' takes no values"},
    BadTouch{"up_before_down", "1 touch 2 up 0 0\n", "4: touch 2 is not down"},
    BadTouch{"down_twice", "1 touch 2 down world 1 2 3 4\n1.5 touch 2 down world 1 2 3 4\n", "5: touch 2 is down already"},
    BadTouch{"drag_without_a_slider", "1 touch 2 down world 1 2 3 4\n1.5 touch 2 drag 0.5\n", "5: touch 2 holds no slider"},
    BadTouch{"move_a_held_control", "1 touch 2 down Menus/CranePanel/Joystick 0 0\n1.5 touch 2 move 1 2 3 4\n",
             "5: touch 2 holds a control"},
    BadTouch{"inactive_control", "0.5 touch 2 down Menus/AttachBtn\n", "4: control 'Menus/AttachBtn' is not active"},
    BadTouch{"no_advert", "1 touch 2 down advert 1 2 3 4\n", "4: no advert is on screen"},
    BadTouch{"pause_takes_nothing", "1 pause now\n", "4: expected: <seconds> pause"}),
    sltest::PrintedName());

}  // namespace
