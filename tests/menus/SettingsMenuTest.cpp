// The settings screen in the game's own scene: opened from the pause menu in place of it, a row
// clicked and the next key or pad button pressed (SDL game-controller events through the window)
// rebind that action (and take the key or button from any other), the option buttons and the
// volumes change at once, every change goes to the settings sink, and Back returns to the pause
// menu with the cab as it was.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/Registration.h"
#include "menus/SettingsMenu.h"
#include "platform/audio/Audio.h"
#include "platform/core/ComponentType.h"
#include "platform/draw/Window.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"
#include "support/PadEvents.h"

using namespace sl;

namespace {

struct SettingsScreen : ::testing::Test {
    void SetUp() override {
        registerAllComponents(reg);
        world = std::make_unique<World>(reg);
        loadScene(*world, std::string(SL_FIXTURES_DIR) + "/menus/menus_window.json");
        world->activate();
        world->global<SettingsSink>().save = [this](const Settings& s) { saved.push_back(s); };
        menu = world->findAll<SettingsMenu>().at(0);
        world->frame(0.02f);
    }
    std::string row(int i) {
        char path[40];
        std::snprintf(path, sizeof path, "Menus/Settings/Screen/Rows/Row%02d", i);
        return world->findPathAny(path)->getComponent<TextLabel>()->text;
    }
    void click(const std::string& path) { ASSERT_TRUE(world->findPath(path)->getComponent<Button>()->click()) << path; }

    ComponentRegistry reg;
    std::unique_ptr<World> world;
    SettingsMenu* menu = nullptr;
    std::vector<Settings> saved;
};

TEST_F(SettingsScreen, OpensInPlaceOfThePauseMenuAndClosesBackToIt) {
    GameObject* pause = world->findPathAny("Menus/Pause");
    pause->setActive(true);
    ASSERT_TRUE(world->invoke(*menu, "Open"));
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_TRUE(world->findPathAny("Menus/Settings/Screen")->activeInHierarchy());
    EXPECT_EQ(row(0), "Throttle: Up");
    EXPECT_EQ(row(14), "Ignition: I, pad Start");
    EXPECT_EQ(row(20), "Front drive other: pad RS click");
    EXPECT_EQ(world->findPath("Menus/Settings/Screen/ClutchBtn")->getComponent<TextLabel>()->text, "Clutch key: hold");
    click("Menus/Settings/Screen/CloseBtn");
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_FALSE(world->findPathAny("Menus/Settings/Screen")->activeSelf());
    EXPECT_TRUE(saved.empty()) << "looking changes nothing";
}

TEST_F(SettingsScreen, ARowClickedThenAKeyPressedRebindsItsActionAndTakesTheKeyFromAnother) {
    ASSERT_TRUE(world->invoke(*menu, "Open"));
    Input& in = world->input();
    in.setKey(Key::W, true);  // held before the click: does not count
    click("Menus/Settings/Screen/Rows/Row00");
    EXPECT_EQ(row(0), "Throttle: press a key or pad button");
    world->frame(0.02f);
    EXPECT_TRUE(saved.empty());
    in.setKey(Key::W, false);
    world->frame(0.02f);
    in.setKey(Key::A, true);  // the transfer's key until now
    world->frame(0.02f);
    in.setKey(Key::A, false);
    const Settings& s = world->global<Settings>();
    EXPECT_EQ(s.keysOf(Action::Throttle), std::vector<Key>{Key::A});
    EXPECT_TRUE(s.keysOf(Action::Transfer0).empty());
    EXPECT_EQ(row(0), "Throttle: A");
    EXPECT_EQ(row(10), "Transfer upper: none");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved.back(), s);
    // A row clicked twice is left as it was; so is one left with Escape, and F11 is never taken.
    click("Menus/Settings/Screen/Rows/Row01");
    click("Menus/Settings/Screen/Rows/Row01");
    in.setKey(Key::Q, true);
    world->frame(0.02f);
    in.setKey(Key::Q, false);
    click("Menus/Settings/Screen/Rows/Row01");
    in.setKey(Key::F11, true);
    world->frame(0.02f);
    EXPECT_EQ(row(1), "Brake: press a key or pad button");
    in.setKey(Key::Escape, true);
    world->frame(0.02f);
    in.setKey(Key::Escape, false);
    in.setKey(Key::F11, false);
    in.setKey(Key::Q, true);
    world->frame(0.02f);
    EXPECT_EQ(row(1), "Brake: Down");
    EXPECT_EQ(world->global<Settings>().keysOf(Action::Brake), std::vector<Key>{Key::Down});
    click("Menus/Settings/Screen/DefaultsBtn");
    EXPECT_EQ(world->global<Settings>().keys, Settings::defaultKeys());
    EXPECT_EQ(row(0), "Throttle: Up");
}

// The gears by their number ("1st" ... "5th", "Reverse") beside the gate's slots by where they
// lie, the screen buttons' keys, and every key as the player's keyboard prints it (a French
// board: the key right of Caps Lock, the game's A, prints Q).
TEST_F(SettingsScreen, GearsAreNamedByNumberAndKeysAsTheBoardPrintsThem) {
    world->input().keyLabel = [](Key k) { return k == Key::A ? std::string("Q") : std::string(keyName(k)); };
    ASSERT_TRUE(world->invoke(*menu, "Open"));
    EXPECT_EQ(row(7), "Gate low middle: KP2, pad A");
    EXPECT_EQ(row(10), "Transfer upper: Q");
    const char* gears[] = {"Neutral: 0", "1st: 1", "2nd: 2", "3rd: 3", "4th: 4", "5th: 5", "Reverse: R"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(row(22 + i), gears[i]);
    const char* buttons[] = {"Load cargo: L", "Next item: N", "Grab: G", "Release: F", "Couple: C", "Uncouple: V",
                             "Unload: U"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(row(29 + i), buttons[i]);
}

TEST_F(SettingsScreen, ClutchModeAndVolumesChangeAtOnce) {
    ASSERT_TRUE(world->invoke(*menu, "Open"));
    click("Menus/Settings/Screen/ClutchBtn");
    EXPECT_EQ(world->global<Settings>().clutchMode, KeyMode::toggle);
    click("Menus/Settings/Screen/ClutchBtn");
    EXPECT_EQ(world->global<Settings>().clutchMode, KeyMode::latch);
    EXPECT_EQ(world->findPath("Menus/Settings/Screen/ClutchBtn")->getComponent<TextLabel>()->text, "Clutch key: latch");
    click("Menus/Settings/Screen/ClutchBtn");
    EXPECT_EQ(world->global<Settings>().clutchMode, KeyMode::hold);
    world->findPath("Menus/Settings/Screen/Master")->getComponent<Slider>()->setValue(0.4f);
    EXPECT_FLOAT_EQ(world->global<Settings>().masterVolume, 0.4f);
    EXPECT_FLOAT_EQ(world->audio().masterVolume(), 0.4f);
    world->findPath("Menus/Settings/Screen/Engine")->getComponent<Slider>()->setValue(0.25f);
    EXPECT_FLOAT_EQ(world->global<Settings>().engineVolume, 0.25f);
    EXPECT_EQ(saved.size(), 5u);
}

TEST_F(SettingsScreen, ARowClickedThenAPadButtonPressedRebindsItsActionAndTakesTheButtonFromAnother) {
    // The test window never has the focus; a pad's own events count all the same.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    std::string why;
    auto window = Window::open("settings test", 320, 200, why);
    ASSERT_TRUE(window) << why;
    auto pad = [&](SDL_GameControllerButton b, bool down) {
        test::pushPadButton(b, down);
        window->pollEvents(*world);
        world->frame(0.02f);
    };
    ASSERT_TRUE(world->invoke(*menu, "Open"));
    // The pad's A that clicked the row is still down when it is armed: it does not count.
    pad(SDL_CONTROLLER_BUTTON_A, true);
    click("Menus/Settings/Screen/Rows/Row02");
    world->frame(0.02f);
    EXPECT_EQ(row(2), "Clutch: press a key or pad button");
    pad(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_TRUE(saved.empty());
    Button* focus = world->ui().focus();
    pad(SDL_CONTROLLER_BUTTON_Y, true);  // the handbrake's until now
    pad(SDL_CONTROLLER_BUTTON_Y, false);
    const Settings& s = world->global<Settings>();
    EXPECT_EQ(s.padsOf(Action::Clutch), std::vector<PadButton>{PadButton::Y});
    EXPECT_EQ(s.keysOf(Action::Clutch), std::vector<Key>{Key::Space}) << "the keys stay";
    EXPECT_TRUE(s.padsOf(Action::Handbrake).empty());
    EXPECT_EQ(row(2), "Clutch: Space, pad Y");
    EXPECT_EQ(row(16), "Handbrake: H");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved.back(), s);
    // While a row waits, the d-pad binds instead of moving the menus' focus.
    click("Menus/Settings/Screen/Rows/Row03");
    pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    EXPECT_EQ(world->ui().focus(), focus);
    EXPECT_EQ(s.padsOf(Action::Gear0), std::vector<PadButton>{PadButton::DpadRight});
    EXPECT_TRUE(s.padsOf(Action::Gear5).empty());
    // The Guide button leaves the row as it was; afterwards the d-pad moves the focus again.
    click("Menus/Settings/Screen/Rows/Row04");
    pad(SDL_CONTROLLER_BUTTON_GUIDE, true);
    pad(SDL_CONTROLLER_BUTTON_GUIDE, false);
    EXPECT_EQ(row(4), "Gate top left: KP7, pad D-pad left");
    EXPECT_EQ(saved.size(), 2u);
    pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    EXPECT_NE(world->ui().focus(), focus);
    click("Menus/Settings/Screen/DefaultsBtn");
    EXPECT_EQ(s.pads, Settings::defaultPadButtons());
}

// Each option button moves its setting on, shows it on its label and keeps it.
TEST_F(SettingsScreen, EachOptionButtonMovesItsSettingOnAndSaysSo) {
    struct Option {
        const char* button;
        std::vector<std::string> labels;  // after each click, from the defaults
        std::function<std::string(const Settings&)> value;
    };
    auto num = [](float v) { return std::to_string(v).substr(0, 5); };
    const std::vector<Option> options = {
        {"HandThrottleBtn", {"Hand throttle keys: toggle", "Hand throttle keys: hold"},
         [](const Settings& s) { return std::string(keyModeName(s.handThrottleMode)); }},
        {"PadShiftBtn", {"Pad shifts with: right stick", "Pad shifts with: buttons"},
         [](const Settings& s) { return std::string(s.padShift == PadShift::stick ? "stick" : "buttons"); }},
        {"FullscreenBtn", {"Fullscreen: on", "Fullscreen: off"},
         [](const Settings& s) { return std::string(s.fullscreen ? "on" : "off"); }},
        {"UiScaleBtn", {"UI scale: 0.5", "UI scale: 0.625", "UI scale: 0.75", "UI scale: 0.875", "UI scale: 1"},
         [num](const Settings& s) { return num(s.uiScale); }},
        {"CameraBtn", {"Camera lag: 0.1 s", "Camera lag: 0.25 s", "Camera lag: 0.5 s", "Camera lag: 1 s",
                       "Camera: fixed to the truck"},
         [num](const Settings& s) { return num(s.cameraSmoothSeconds); }},
        {"LookAheadBtn", {"Look ahead with speed: off", "Look ahead with speed: on"},
         [](const Settings& s) { return std::string(s.lookAhead ? "on" : "off"); }},
        {"ClutchPedalBtn", {"Clutch pedal: stays where let go", "Clutch pedal: springs back"},
         [](const Settings& s) { return std::string(s.clutchPedalLatch ? "latch" : "spring"); }},
    };
    ASSERT_TRUE(world->invoke(*menu, "Open"));
    size_t saves = 0;
    for (const Option& o : options) {
        const std::string path = std::string("Menus/Settings/Screen/") + o.button;
        std::vector<std::string> values;
        for (const std::string& label : o.labels) {
            click(path);
            EXPECT_EQ(world->findPath(path)->getComponent<TextLabel>()->text, label) << o.button;
            ASSERT_EQ(saved.size(), ++saves) << o.button;
            EXPECT_EQ(saved.back(), world->global<Settings>());
            values.push_back(o.value(world->global<Settings>()));
        }
        EXPECT_EQ(values.back(), o.value(Settings{})) << o.button << ": round to the default";
        EXPECT_NE(values.front(), values.back()) << o.button;
    }
    // The UI scale reaches the UI at once.
    click("Menus/Settings/Screen/UiScaleBtn");
    EXPECT_FLOAT_EQ(world->ui().userScale, 0.5f);
}

}  // namespace
