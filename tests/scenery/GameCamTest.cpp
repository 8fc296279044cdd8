#include <gtest/gtest.h>

#include "shared/GameCtlState.h"
#include <cmath>

#include "SceneryTestWorld.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Settings.h"
#include "scenery/GameCam.h"
#include "shared/Calls.h"

namespace sl {
namespace {

class GameCamTest : public ::testing::Test {
protected:
    void SetUp() override {
        reg = test::sceneryRegistry();
        world = std::make_unique<World>(*reg);
        GameObject& camObj = world->createObject("Main Camera");
        cam = &camObj.addComponent<Camera>();
        truck = &world->createObject("Truck");
        truck->setPosition({20.0f, 3.0f, 0.0f});
        truckBody = &truck->addComponent<RigidBody>();
        truckBody->bodyType = "kinematic";
        // The followed object is found through this shared state, so it is set before activation
        // and the first frame; with it unset the camera would stay where it was created.
        world->global<GameCtlState>().TRKActiveRb = truckBody;
        GameObject& ctl = world->createObject("CamCtl");
        gc = &ctl.addComponent<GameCam>();
        gc->Cam = cam;
        world->activate();
        world->frame(0.016f);  // start, then the first follow
    }
    GameCamState& st() { return world->global<GameCamState>(); }
    void press(const char* op, int times = 1) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's
        // later checks still run and may fail as a consequence.
        for (int i = 0; i < times; ++i) ASSERT_TRUE(world->invoke(*gc, op));
    }
    Vec3 camPos() const { return cam->gameObject().position(); }

    std::unique_ptr<ComponentRegistry> reg;
    std::unique_ptr<World> world;
    Camera* cam = nullptr;
    GameObject* truck = nullptr;
    RigidBody* truckBody = nullptr;
    GameCam* gc = nullptr;
};

TEST_F(GameCamTest, FollowsTheActiveTruckRigidlyWithTheHomeFraming) {
    // The truck at (20, 3, 0) plus the home offset (4.5, 1, -1).
    EXPECT_EQ(camPos(), (Vec3{24.5f, 4.0f, -1.0f}));
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5.5f);
    EXPECT_FLOAT_EQ(st().CamZoomCust, 5.5f);
    EXPECT_FLOAT_EQ(st().OffsetX, 4.5f);
    truck->setPosition({120.0f, -2.0f, 0.0f});
    world->frame(0.016f);
    EXPECT_EQ(camPos(), (Vec3{124.5f, -1.0f, -1.0f}));
}

TEST_F(GameCamTest, WithSmoothingTheCameraClosesOnTheTruckInsteadOfJumping) {
    world->global<Settings>().cameraSmoothSeconds = 0.5f;
    world->frame(0.016f);
    EXPECT_EQ(camPos(), (Vec3{24.5f, 4.0f, -1.0f})) << "the first smoothed frame starts where it stands";
    // The target x goes from 24.5 to 34.5. The next frame lasts as long as the smoothing time, 0.5
    // s, so the camera covers about 6.32 of the 10 units and ends near 30.82.
    truck->setPosition({30.0f, 3.0f, 0.0f});
    world->frame(0.5f);
    // One time constant: 1 - 1/e of the way.
    EXPECT_NEAR(camPos().x, 24.5f + 10.0f * (1.0f - std::exp(-1.0f)), 1e-3f);
    EXPECT_FLOAT_EQ(camPos().y, 4.0f);
    world->time().timeScale = 0.0f;
    const Vec3 paused = camPos();
    world->frame(0.5f);
    EXPECT_EQ(camPos(), paused) << "paused, it waits";
    world->time().timeScale = 1.0f;
    // 300 frames of 0.016 s are 4.8 s, or 9.6 time constants. The 3.68 units still open shrink to
    // about 0.00025, inside the tolerance of 0.001.
    for (int i = 0; i < 300; ++i) world->frame(0.016f);
    EXPECT_NEAR(camPos().x, 34.5f, 1e-3f);
    world->global<Settings>().cameraSmoothSeconds = 0.0f;
    truck->setPosition({50.0f, 3.0f, 0.0f});
    world->frame(0.016f);
    EXPECT_EQ(camPos(), (Vec3{54.5f, 4.0f, -1.0f})) << "smoothing off: fixed to the truck again";
}

TEST_F(GameCamTest, ZoomAndOffsetStopAtTheirLimits) {
    // Each press adds 0.5, so four go from 5.5 to the upper limit of 7.5 and the fifth must change
    // nothing.
    press("CamZoomOut", 4);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 7.5f);
    press("CamZoomOut");
    EXPECT_FLOAT_EQ(cam->orthographicSize, 7.5f);
    // Written straight to the camera to get near the lower limit: zooming steps from the camera's
    // present size, and the custom zoom takes over the result.
    cam->orthographicSize = 2.0f;
    press("CamZoomIn");
    EXPECT_FLOAT_EQ(cam->orthographicSize, 1.5f);
    press("CamZoomIn");
    EXPECT_FLOAT_EQ(cam->orthographicSize, 1.5f);
    EXPECT_FLOAT_EQ(st().CamZoomCust, 1.5f);

    // At 0.5 a press, 24 presses take the offset from 4.5 to -7.5 and the other six are spent at
    // the limit. On the way back 42 of the 60 presses reach 13.5.
    press("CamLeft", 30);
    EXPECT_FLOAT_EQ(st().OffsetX, -7.5f);
    EXPECT_FLOAT_EQ(st().Offset.x, -7.5f);
    press("CamRight", 60);
    EXPECT_FLOAT_EQ(st().OffsetX, 13.5f);
    world->frame(0.016f);
    EXPECT_FLOAT_EQ(camPos().x, 20.0f + 13.5f);
}

TEST_F(GameCamTest, HomeKeepsTheCustomZoomForTheNextForwardGear) {
    press("CamZoomIn", 5);  // 5.5 -> 3
    EXPECT_FLOAT_EQ(cam->orthographicSize, 3.0f);
    press("CamHome");
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5.5f);
    // Home changed the size shown but not the stored custom zoom, which this call brings back.
    world->global<CameraCalls>().CamCustStat();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 3.0f);
}

TEST_F(GameCamTest, ReverseFramingAndBackKeepsReverseHeight) {
    press("CamRight", 7);  // 4.5 -> 8
    CameraCalls& calls = world->global<CameraCalls>();
    // Reverse replaces the offset in use and the camera's size, but leaves the player's own x of 8
    // and custom zoom of 5.5 stored. The call for forward gear below can therefore restore both.
    calls.CamReverseGearStat();
    EXPECT_EQ(st().Offset, (Vec3{-2.5f, 1.0f, -1.0f}));
    EXPECT_FLOAT_EQ(cam->orthographicSize, 4.0f);
    calls.CamCustStat();
    EXPECT_EQ(st().Offset, (Vec3{8.0f, 1.0f, -1.0f}));
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5.5f);
}

TEST_F(GameCamTest, GarageFramingsKeepFollowingTheTruck) {
    // This framing has the offset (3.8, 0.2) from the truck at (20, 3); the next one has -2 in x,
    // which puts the camera at 18.
    press("CamTRKMenu");
    world->frame(0.016f);
    EXPECT_EQ(camPos(), (Vec3{23.8f, 3.2f, -1.0f}));
    EXPECT_FLOAT_EQ(cam->orthographicSize, 4.5f);
    press("CamTRLMenu");
    world->frame(0.016f);
    EXPECT_EQ(camPos(), (Vec3{18.0f, 3.2f, -1.0f}));
}

TEST_F(GameCamTest, UpdateAfterATruckChangeFollowsTheNewTruckAtOnce) {
    // These two presses store a custom zoom of 5 and an offset of 4, both unlike the home values,
    // so the checks at the end can tell what the update shows from what it keeps.
    press("CamZoomIn");
    press("CamLeft");
    GameObject& other = world->createObject("Truck2");
    other.setPosition({-40.0f, 0.0f, 0.0f});
    auto& rb = other.addComponent<RigidBody>();
    rb.bodyType = "kinematic";
    world->global<GameCtlState>().TRKActiveRb = &rb;
    press("GameCamUpdate");
    world->frame(0.016f);
    EXPECT_EQ(camPos(), (Vec3{-35.5f, 1.0f, -1.0f}));
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5.5f);
    EXPECT_FLOAT_EQ(st().OffsetX, 4.0f);       // kept
    EXPECT_FLOAT_EQ(st().CamZoomCust, 5.0f);   // kept
}

TEST(GameCamNoTruck, CameraStaysWhereItIsWithoutAFollowedObject) {
    auto reg = test::sceneryRegistry();
    World world(*reg);
    GameObject& camObj = world.createObject("Main Camera");
    camObj.setPosition({7.0f, 8.0f, -1.0f});
    auto& cam = camObj.addComponent<Camera>();
    auto& gc = world.createObject("CamCtl").addComponent<GameCam>();
    gc.Cam = &cam;
    world.activate();
    world.frame(0.016f);
    EXPECT_EQ(camObj.position(), (Vec3{7.0f, 8.0f, -1.0f}));
    // Zooming needs no truck: one step takes the size from 5.5 to 6.
    EXPECT_TRUE(world.invoke(gc, "CamZoomOut"));
    EXPECT_FLOAT_EQ(cam.orthographicSize, 6.0f);
}

// Every framing keeps the truck on the screen at every window shape, a phone held upright too:
// with the game's fitAspect the view of a narrow screen keeps the width of a 16:9 one and grows
// in height, where without it the garages framed the truck off the screen's left edge.
TEST_F(GameCamTest, EveryFramingKeepsTheTruckOnTheScreenAtEveryWindowShape) {
    struct Shape {
        float w, h;
    };
    const Shape shapes[] = {{1280, 720}, {1920, 1080}, {2560, 1440}, {2560, 1080}, {720, 1280}, {1080, 2340}};
    const char* framings[] = {"CamHome", "CamTRKMenu", "CamTRLMenu", "CamReverseGear"};
    // Aims a fresh view of the given shape through the camera and projects the truck's centre into
    // it. A point exactly on an edge counts as off the screen.
    auto truckOnScreen = [&](Shape sh) {
        View v;
        v.screenWidth = sh.w;
        v.screenHeight = sh.h;
        cam->aim(v);
        const Vec2 p = v.worldToScreen(truck->position().xy());
        return p.x > 0.0f && p.x < sh.w && p.y > 0.0f && p.y < sh.h;
    };
    press("CamTRKMenu");
    world->frame(0.016f);
    // The size of 4.5 is half the height, so half the width is 4.5 * 1080 / 2340, about 2.08,
    // while the truck is 3.8 left of the camera.
    EXPECT_FALSE(truckOnScreen({1080, 2340})) << "without fitAspect the upright phone misses the truck";
    // At the same size of 4.5, half the width now stays at 8 or more, which leaves room for the
    // 3.8.
    cam->fitAspect = 16.0f / 9.0f;
    for (const char* f : framings) {
        press(f);
        world->frame(0.016f);
        for (const Shape sh : shapes) {
            EXPECT_TRUE(truckOnScreen(sh)) << f << " at " << sh.w << "x" << sh.h;
            View v;
            v.screenWidth = sh.w;
            v.screenHeight = sh.h;
            cam->aim(v);
            const float visibleWidth = 2.0f * v.halfHeight * sh.w / sh.h;
            // Never narrower than the framing shows on a 16:9 screen; no taller than it on a wide one.
            EXPECT_GE(visibleWidth, 2.0f * cam->orthographicSize * 16.0f / 9.0f - 1e-3f) << f;
            // The 16:9 shapes take this branch too: 1280 / 720 and 16 / 9 are the same ratio, so
            // both divisions round to the same float.
            if (sh.w / sh.h >= 16.0f / 9.0f) {
                EXPECT_FLOAT_EQ(v.halfHeight, cam->orthographicSize) << f;
            }
        }
    }
}

// A towed piece hinged to the truck moves the view back until it shows; the camera follows the
// piece that is on the hitch now (another piece coupled later, a piece that gets its hinge only
// after it was first on the hitch), never one it saw before.
TEST_F(GameCamTest, KeepsThePieceOnTheHitchInViewWhicheverPieceItIs) {
    const float framed = truck->position().x + 4.5f;
    ASSERT_FLOAT_EQ(camPos().x, framed);
    auto piece = [&](const char* name, float x, bool hinged) {
        GameObject& o = world->createObject(name);
        o.setPosition({x, 3.0f, 0.0f});
        o.addComponent<RigidBody>().bodyType = "kinematic";
        if (hinged) o.addComponent<HingeJoint>().connectedBody = truckBody;
        return &o;
    };
    GameCtlState& ctl = world->global<GameCtlState>();
    GameObject* near = piece("Near", truck->position().x - 9.0f, true);
    GameObject* far = piece("Far", truck->position().x - 11.0f, true);
    ctl.PieceOnHitch = near;
    world->frame(0.016f);
    const float withNear = camPos().x;
    EXPECT_LT(withNear, framed) << "the view moves back to show the piece";
    ctl.PieceOnHitch = far;
    world->frame(0.016f);
    EXPECT_LT(camPos().x, withNear) << "a piece farther back: the view moves farther back";
    ctl.PieceOnHitch = near;
    world->frame(0.016f);
    EXPECT_FLOAT_EQ(camPos().x, withNear);
    // A piece whose hinge holds it to something else is not towed by the truck.
    GameObject* parked = piece("Parked", truck->position().x - 11.0f, true);
    parked->getComponent<HingeJoint>()->connectedBody = nullptr;
    ctl.PieceOnHitch = parked;
    world->frame(0.016f);
    EXPECT_FLOAT_EQ(camPos().x, framed);
    // A piece without a hinge is not towed; once it has one, it is.
    GameObject* loose = piece("Loose", truck->position().x - 11.0f, false);
    ctl.PieceOnHitch = loose;
    world->frame(0.016f);
    EXPECT_FLOAT_EQ(camPos().x, framed);
    loose->addComponent<HingeJoint>().connectedBody = truckBody;
    world->frame(0.016f);
    EXPECT_LT(camPos().x, withNear);
}

// In a drive the view leads a moving truck and zooms out a little with its speed, settling
// where the whole truck (4.5 either side of its body) stays on the screen at every window
// shape; the framing's own offset and size stay as they were, and off (the setting, or out of a
// drive) the camera is back on the framing at once.
TEST_F(GameCamTest, LooksAheadWithSpeedInADriveAndKeepsTheWholeTruckOnTheScreen) {
    cam->fitAspect = 16.0f / 9.0f;
    world->global<GameCtlState>().Game_Playing_Active = true;
    truckBody->setVelocity({22.0f, 0.0f});
    struct Shape {
        float w, h;
    };
    for (const Shape sh : {Shape{1280, 720}, Shape{844, 390}, Shape{720, 1280}, Shape{2560, 1080}}) {
        world->input().view.screenWidth = sh.w;
        world->input().view.screenHeight = sh.h;
        for (int i = 0; i < 400; ++i) world->frame(0.02f);
        View v;
        v.screenWidth = sh.w;
        v.screenHeight = sh.h;
        cam->aim(v);
        const float x = truck->position().x;
        EXPECT_GT(camPos().x, x + 4.5f + 2.0f) << sh.w << "x" << sh.h << ": leads the truck";
        EXPECT_GT(cam->viewScale, 1.25f);
        EXPECT_FLOAT_EQ(cam->orthographicSize, 5.5f) << "the framing's size is left as it is";
        EXPECT_FLOAT_EQ(st().Offset.x, 4.5f);
        for (const float end : {x - 4.5f, x + 4.5f}) {
            const Vec2 p = v.worldToScreen({end, truck->position().y});
            EXPECT_GE(p.x, 0.0f) << sh.w << "x" << sh.h << " end at " << end;
            EXPECT_LE(p.x, sh.w) << sh.w << "x" << sh.h << " end at " << end;
        }
    }
    // Rolling back, it looks back.
    world->input().view.screenWidth = 1280;
    world->input().view.screenHeight = 720;
    truckBody->setVelocity({-6.0f, 0.0f});
    for (int i = 0; i < 400; ++i) world->frame(0.02f);
    EXPECT_LT(camPos().x, truck->position().x + 4.5f - 1.0f);
    // The setting off: back on the framing, the view its own size.
    truckBody->setVelocity({22.0f, 0.0f});
    for (int i = 0; i < 200; ++i) world->frame(0.02f);
    world->global<Settings>().lookAhead = false;
    world->frame(0.02f);
    EXPECT_FLOAT_EQ(camPos().x, truck->position().x + 4.5f);
    EXPECT_FLOAT_EQ(cam->viewScale, 1.0f);
    // And out of a drive the same, with the setting on.
    world->global<Settings>().lookAhead = true;
    for (int i = 0; i < 200; ++i) world->frame(0.02f);
    ASSERT_GT(camPos().x, truck->position().x + 6.0f);
    world->global<GameCtlState>().Game_Playing_Active = false;
    world->frame(0.02f);
    EXPECT_FLOAT_EQ(camPos().x, truck->position().x + 4.5f);
    EXPECT_FLOAT_EQ(cam->viewScale, 1.0f);
}

}  // namespace
}  // namespace sl
