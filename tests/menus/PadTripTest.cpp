// A whole trip with a gamepad alone, its events as SDL's game-controller layer sends them through
// the window's event mapping into the game's own menus and the window fixture (route 1, the
// first truck in its loading area with a crate ahead of it): the d-pad and A through the map,
// route menu and garages; the screen-buttons button (left stick click) to the drive's buttons;
// the crane panel's Next item, Grab, the left stick as the crane, Release, Exit; Start, the right
// shoulder, the left stick as the clutch, the gate's button and the triggers to drive past the
// end line and stop; Unload; Collect in the trip-finished menu. The save file holds the
// delivery and the credits afterwards.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "../platform/TestFolder.h"
#include "app/Registration.h"
#include "cargo/LoadUnload.h"
#include "game/GameCtl.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Log.h"
#include "platform/draw/Window.h"
#include "platform/runner/FrameLoop.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Settings.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"
#include "powertrain/TRK_Powertrain.h"
#include "shared/GameCtlState.h"
#include "support/PadEvents.h"

namespace sl {
namespace {

namespace fs = std::filesystem;

class PadTrip : public ::testing::Test {
protected:
    void SetUp() override {
        dir = sltest::freshTestFolder("sl_padtrip");
        fs::copy_file(std::string(SL_FIXTURES_DIR) + "/menus/progress_prefs.txt", dir / "prefs.txt");
        log.setEchoToStderr(false);
        ASSERT_EQ(prefs.open((dir / "prefs.txt").string(), log), "");
        registerAllComponents(reg);
        world = std::make_unique<World>(reg, WorldServices{.log = &log, .prefs = &prefs});
        loadScene(*world, std::string(SL_FIXTURES_DIR) + "/menus/menus_window.json");
        world->activate();
        // The test window never has the focus; a pad's own events count all the same.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        std::string why;
        window = Window::open("pad trip", 320, 200, why);
        ASSERT_TRUE(window) << why;
        seconds(0.1f);
    }
    void TearDown() override {
        window.reset();
        world.reset();
        fs::remove_all(dir);
    }

    /// Frames of one fixed step each, the window's events read before every one.
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) {
            window->pollEvents(*world);
            loop.advance(*world, 0.02f);
        }
    }
    void button(SDL_GameControllerButton b, bool down) {
        test::pushPadButton(b, down);
        seconds(0.04f);
    }
    void tap(SDL_GameControllerButton b) {
        button(b, true);
        button(b, false);
    }
    void axis(SDL_GameControllerAxis a, Sint16 v) {
        test::pushPadAxis(a, v);
        seconds(0.02f);
    }
    bool active(const std::string& path) {
        const GameObject* o = world->findPathAny(path);
        return o && o->activeInHierarchy();
    }
    /// Moves the focus with the d-pad to the button at path (towards it, the larger way first),
    /// then presses A.
    void press(const std::string& path) {
        GameObject* target = world->findPathAny(path);
        ASSERT_TRUE(target) << path;
        Button* want = target->getComponent<Button>();
        UiSystem& ui = world->ui();
        for (int i = 0; i < 40 && ui.focus() != want; ++i) {
            if (!ui.focus()) {
                tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
                continue;
            }
            const Vec2 d = ui.uiPosition(*target) - ui.uiPosition(ui.focus()->gameObject());
            if (std::fabs(d.x) > std::fabs(d.y)) tap(d.x > 0 ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT);
            else tap(d.y > 0 ? SDL_CONTROLLER_BUTTON_DPAD_UP : SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        }
        ASSERT_EQ(ui.focus(), want) << "the d-pad never framed " << path;
        tap(SDL_CONTROLLER_BUTTON_A);
    }

    fs::path dir;
    Log log;
    PrefStore prefs;
    ComponentRegistry reg;
    std::unique_ptr<World> world;
    std::unique_ptr<Window> window;
    FrameLoop loop;
};

TEST_F(PadTrip, FromTheMapThroughLoadingAndDrivingToThePaymentWithTheGamepadAlone) {
    // The map (route 1 selected at start-up), the route menu, both garages, into the drive.
    ASSERT_TRUE(active("Menus/M01"));
    ASSERT_NO_FATAL_FAILURE(press("Menus/M01/Panel/RouteMenuBtn"));
    ASSERT_TRUE(active("Menus/M02"));
    ASSERT_NO_FATAL_FAILURE(press("Menus/M02/TrucksBtn"));
    ASSERT_TRUE(active("Menus/M03"));
    ASSERT_NO_FATAL_FAILURE(press("Menus/M03/Panel/NextMenuBtn"));
    ASSERT_TRUE(active("Menus/M04"));
    ASSERT_NO_FATAL_FAILURE(press("Menus/M04/Panel/NextMenuBtn"));
    GameCtlState& ctl = world->global<GameCtlState>();
    ASSERT_TRUE(ctl.Game_Playing_Active);
    TRK_Powertrain* pt = world->findAll<TRK_Powertrain>().at(0);

    // The route monitor shows the loading button; the pad's screen-buttons button hands the
    // d-pad and A to the drive's buttons.
    seconds(1.2f);
    ASSERT_TRUE(active("Menus/Drive/LoadMenuBtn"));
    tap(SDL_CONTROLLER_BUTTON_LEFTSTICK);
    ASSERT_TRUE(world->input().padOnScreen);
    ASSERT_NO_FATAL_FAILURE(press("Menus/Drive/LoadMenuBtn"));
    ASSERT_TRUE(active("Menus/Drive/LoadMenu"));
    EXPECT_EQ(pt->TrnGear, -1) << "the d-pad and A shifted nothing meanwhile";
    // The crate ahead of the truck is the item nearest to it.
    ASSERT_NO_FATAL_FAILURE(press("Menus/Drive/LoadMenu/Controls/NextBtn"));
    GameObject* crate = world->findPathAny("Route01Yard/Crate");
    ASSERT_TRUE(crate);
    ASSERT_EQ(world->global<LoadUnloadState>().SelectedCargo, crate->getComponent<RigidBody>());
    ASSERT_NO_FATAL_FAILURE(press("Menus/Drive/LoadMenu/Controls/GrabBtn"));
    // The left stick steers the crane: up 2.4, back 4 over the bed.
    axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    seconds(0.58f);
    axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    seconds(0.98f);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    ASSERT_NO_FATAL_FAILURE(press("Menus/Drive/LoadMenu/Controls/ReleaseBtn"));
    seconds(0.5f);
    ASSERT_NO_FATAL_FAILURE(press("Menus/Drive/LoadMenu/Controls/ExitBtn"));
    EXPECT_FALSE(active("Menus/Drive/LoadMenu"));
    const float bedX = pt->rbwheel1posxpublic;
    EXPECT_NEAR(crate->position().x, bedX - 1.0f, 1.5f) << "the crate on the bed";
    tap(SDL_CONTROLLER_BUTTON_LEFTSTICK);
    ASSERT_FALSE(world->input().padOnScreen) << "the pad is the cab's again";

    // Engine on (Start), the starter (right shoulder) until it runs, the clutch down (left
    // stick pulled), first gear on its gate button, full throttle, the clutch let up slowly.
    tap(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(pt->EngIgnSwtBtn);
    button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    for (int i = 0; i < 150 && pt->EngSpd < 300.0f; ++i) seconds(0.02f);
    button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
    seconds(0.5f);
    axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    seconds(0.3f);
    const Action firstSlot = static_cast<Action>(static_cast<int>(Action::Gear0) + 4);  // first gear: TRN4 here
    ASSERT_EQ(world->global<Settings>().padsOf(firstSlot).at(0), PadButton::A);
    tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(pt->TrnGear, 1);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    for (int k = 10; k >= 0; --k) {
        axis(SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(32767 * k / 10));
        seconds(0.3f);
    }
    // Down the road to the end line; there the throttle off, the clutch down, a firm brake.
    for (int i = 0; i < 3000 && !active("Menus/Drive/UnloadMenu"); ++i) seconds(0.02f);
    ASSERT_TRUE(active("Menus/Drive/UnloadMenu")) << "at x " << pt->rbwheel1posxpublic;
    EXPECT_GT(pt->rbwheel1posxpublic, 1500.0f) << "past the end line";
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 13107);
    for (int i = 0; i < 1000 && pt->TRKSpdMph > 0.1f; ++i) seconds(0.02f);
    EXPECT_LT(pt->TRKSpdMph, 0.1f);

    // Unload from the drive's panel, then Collect in the trip-finished menu.
    const float creditsBefore = ctl.PLRCredits;
    const GameCtl* game = world->findAll<GameCtl>().at(0);
    tap(SDL_CONTROLLER_BUTTON_LEFTSTICK);
    ASSERT_NO_FATAL_FAILURE(press("Menus/Drive/UnloadMenu/UnloadBtn"));
    ASSERT_TRUE(active("Menus/M08"));
    EXPECT_FALSE(crate->activeSelf()) << "delivered";
    ASSERT_NO_FATAL_FAILURE(press("Menus/M08/PayBtn"));
    // The crate's 500 lbs pay 50, less 5 for each missed stop on the way.
    EXPECT_FLOAT_EQ(ctl.PLRCredits, creditsBefore + 50.0f - 5.0f * static_cast<float>(game->LVLStopOrder));
    EXPECT_GT(ctl.PLRCredits, creditsBefore);
    const std::string saved = [&] {
        std::ifstream in(dir / "prefs.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    EXPECT_NE(saved.find("i \"LVL01CrgBit0\" 1\n"), std::string::npos) << saved;
}

}  // namespace
}  // namespace sl
