// The settings screen in the game's own scene: opened from the pause menu in place of it, a row
// clicked and the next key pressed rebind that action (and take the key from any other), the
// clutch mode and the volumes change at once, every change goes to the settings sink, and Back
// returns to the pause menu with the cab as it was.
#include <gtest/gtest.h>

#include <vector>

#include "app/Registration.h"
#include "menus/SettingsMenu.h"
#include "platform/Audio.h"
#include "platform/ComponentType.h"
#include "platform/SceneLoader.h"
#include "platform/Ui.h"
#include "platform/World.h"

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
    EXPECT_EQ(row(14), "Ignition: I");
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
    EXPECT_EQ(row(0), "Throttle: press a key");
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
    EXPECT_EQ(row(1), "Brake: press a key");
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

}  // namespace
