// Route 1's whole trip, from the route map to the payment, through the real executable with the
// keyboard alone (tests/fixtures/menus/keyboard_trip.txt: Enter through the menus, the screen
// buttons' keys, the crane on the arrows, the gears by number) and with one mouse alone (every
// press one pointer's, the clutch held by its right button while the left works the gear).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/Registration.h"
#include "platform/core/ComponentType.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"
#include "support/ExeRun.h"

namespace sl {
namespace {

const std::string kYard = "Routes/Route01/Yard/";
const std::string kCab = "Trucks/TRK0025/M0/Cab/";
const std::string kWatch =
    "Menus/M01.active,Menus/M02.active,Menus/M03.active,Menus/M04.active,Menus/Drive.active,"
    "Menus/Drive/LoadMenu.active,Menus/M08.active,LoadUnload.CargoGrabbed," +
    kYard + "Gen00.RigidBody.positionX," + kYard + "Gen00.RigidBody.positionY," + kYard + "Gen00.RigidBody.simulated," +
    kYard + "Art00.HingeJoint.connected," + kYard + "Art00.RigidBody.simulated,TRK_Powertrain.TRKSpdMph," +
    "TRK_Powertrain.TrnGear,TRK_Powertrain.RbWheel1PosX,Menus/Drive/UnloadMenu.active,GameCtl.PLRCredits";

class KeyboardMouseTrip : public test::ExeRun {
protected:
    KeyboardMouseTrip() : ExeRun("sl_kbmouse") {}

    // What both trips must have done: every screen in turn, the crate loaded by the crane and
    // the gun coupled, driven past the end line in first, unloaded, paid, back on the map.
    void expectTheWholeTrip(double drive, double loaded, double coupled, double paid, double map) {
        EXPECT_EQ(num(0.1, "Menus/M01.active"), 1);
        EXPECT_EQ(num(drive, "Menus/Drive.active"), 1);
        EXPECT_EQ(num(drive, "Menus/M04.active"), 0);
        bool grabbed = false, rolled = false;
        float fastest = 0.0f;
        for (const Row& r : rows) {
            grabbed |= r.at("LoadUnload.CargoGrabbed") == "1";
            rolled |= r.at("TRK_Powertrain.TrnGear") == "1" && std::stof(r.at("TRK_Powertrain.TRKSpdMph")) > 5.0f;
            fastest = std::max(fastest, std::stof(r.at("TRK_Powertrain.TRKSpdMph")));
        }
        EXPECT_TRUE(grabbed) << "the crane never held the crate";
        EXPECT_TRUE(rolled) << "never drove in first";
        EXPECT_GT(fastest, 25.0f);
        // The crate on the bed (its chassis about 1 m behind the front wheel, 1.66 up).
        EXPECT_NEAR(num(loaded, kYard + "Gen00.RigidBody.positionY"), 1.66f, 0.05f);
        EXPECT_NEAR(num(loaded, kYard + "Gen00.RigidBody.positionX"), -1.0f, 0.1f);
        EXPECT_EQ(num(coupled, kYard + "Art00.HingeJoint.connected"), 1);
        // Unloaded beyond the end line (3600): both delivered, and paid: 1500 lbs at one credit
        // per ten, less 5 for each of the six stops not made.
        EXPECT_EQ(num(paid, "Menus/M08.active"), 1);
        EXPECT_EQ(num(paid, kYard + "Gen00.RigidBody.simulated"), 0);
        EXPECT_EQ(num(paid, kYard + "Art00.RigidBody.simulated"), 0);
        EXPECT_EQ(num(paid, "GameCtl.PLRCredits"), 120.0f);
        EXPECT_EQ(num(map, "Menus/M01.active"), 1);
        EXPECT_EQ(saved().getFloat("PLRCredits"), 120.0f);
    }
};

TEST_F(KeyboardMouseTrip, TheKeyboardAloneTakesATripFromTheMapToThePayment) {
    ASSERT_EQ(run(std::string(SL_CONTENT_DIR) + "/game.json", std::string(SL_FIXTURES_DIR) + "/menus/keyboard_trip.txt",
                  kWatch, 5),
              0)
        << stderrText();
    EXPECT_EQ(num(0.3, "Menus/M02.active"), 1);
    EXPECT_EQ(num(0.5, "Menus/M03.active"), 1);
    EXPECT_EQ(num(0.7, "Menus/M04.active"), 1);
    EXPECT_EQ(num(2.2, "Menus/Drive/LoadMenu.active"), 1);
    EXPECT_EQ(num(6.8, "Menus/Drive/LoadMenu.active"), 0) << "L again leaves the loading";
    EXPECT_EQ(num(10.0, "TRK_Powertrain.TrnGear"), 1) << "the top row's 1 is first on this truck's gate";
    EXPECT_EQ(num(251.9, "Menus/Drive/UnloadMenu.active"), 1);
    EXPECT_LT(num(251.9, "TRK_Powertrain.TRKSpdMph"), 1.0f);
    expectTheWholeTrip(1.0, 6.4, 6.6, 252.6, 253.5);
}

// The UI point at the middle of an object's control, where the mouse presses and lets go.
struct Centres {
    ComponentRegistry reg;
    PrefStore store;
    std::unique_ptr<World> w;
    Centres() {
        registerAllComponents(reg);
        w = std::make_unique<World>(reg, WorldServices{nullptr, &store});
        w->log().setEchoToStderr(false);
        loadScene(*w, std::string(SL_CONTENT_DIR) + "/game.json");
        w->activate();
    }
    std::string at(const std::string& path) {
        const GameObject* o = w->findPathAny(path);
        if (!o) {
            ADD_FAILURE() << "no " << path;
            return "0 0";
        }
        const Vec2 p = w->ui().uiPosition(*o);
        std::ostringstream s;
        s << p.x << " " << p.y;
        return s.str();
    }
};

TEST_F(KeyboardMouseTrip, OneMouseAloneTakesATripFromTheMapToThePayment) {
    Centres c;
    std::ostringstream s;
    // A click: the mouse pressed on a button and let go over it.
    auto click = [&](double t, const std::string& path) {
        s << t << " touch 0 down " << path << "\n" << t + 0.05 << " touch 0 up " << c.at(path) << "\n";
    };
    click(0.1, "Menus/M01/Panel/RouteMenuBtn");
    click(0.3, "Menus/M02/TrucksBtn");
    click(0.5, "Menus/M03/Panel/NextMenuBtn");
    click(0.7, "Menus/M04/Panel/NextMenuBtn");
    click(2.0, "Menus/Drive/LoadMenuBtn");
    // The crate (at x -7) picked in the yard, grabbed, steered up and right with the crane's
    // stick, released over the bed; the gun coupled; the loading left.
    s << "3.0 touch 0 down world -7 0.3 -420 -80\n3.1 touch 0 up -420 -80\n";
    click(3.2, "Menus/Drive/LoadMenu/Controls/GrabBtn");
    const std::string stick = "Menus/Drive/LoadMenu/Stick/Joystick";
    s << "3.3 touch 0 down " << stick << " 0 1\n3.9 touch 0 drag 1 0\n5.4 touch 0 up " << c.at(stick) << "\n";
    click(5.7, "Menus/Drive/LoadMenu/Controls/ReleaseBtn");
    click(6.5, "Menus/Drive/AttachBtn");
    click(6.7, "Menus/Drive/LoadMenu/Controls/ExitBtn");
    // Ignition, the starter held, then the right button holds the clutch down while the left
    // presses first (this truck's gate slot 4); full throttle held, the right button let go.
    click(7.0, kCab + "EngIgnSwitch");
    s << "7.1 touch 0 down " << kCab << "EngCrnkBtn\n8.5 touch 0 up " << c.at(kCab + "EngCrnkBtn") << "\n";
    s << "9.0 mouse right down\n";
    s << "9.2 touch 0 down " << kCab << "TRN4\n9.4 touch 0 up " << c.at(kCab + "TRN4") << "\n";
    s << "9.5 touch 0 down " << kCab << "PedalThrottleSlider 1\n10.5 mouse right up\n";
    // Off the throttle past the line, clutch down, full brake; then unload, collect, leave.
    s << "241 touch 0 up " << c.at(kCab + "PedalThrottleSlider") << "\n246 mouse right down\n";
    s << "246 touch 0 down " << kCab << "PedalBrakeSlider 0\n251.5 touch 0 up " << c.at(kCab + "PedalBrakeSlider") << "\n";
    click(252.0, "Menus/Drive/UnloadMenu/UnloadBtn");
    click(252.5, "Menus/M08/PayBtn");
    click(253.0, "Menus/M08/ContinueBtn");
    s << "254 quit\n";
    const std::string script = (dir / "mouse_trip.txt").string();
    std::ofstream(script) << s.str();
    ASSERT_EQ(run(std::string(SL_CONTENT_DIR) + "/game.json", script, kWatch, 5), 0) << stderrText() << "\n" << s.str();
    EXPECT_EQ(num(0.2, "Menus/M02.active"), 1);
    EXPECT_EQ(num(0.4, "Menus/M03.active"), 1);
    EXPECT_EQ(num(2.2, "Menus/Drive/LoadMenu.active"), 1);
    EXPECT_EQ(num(9.4, "TRK_Powertrain.TrnGear"), 1) << "the right button held the clutch while the left shifted";
    expectTheWholeTrip(1.0, 6.4, 6.6, 252.6, 253.5);
}

}  // namespace
}  // namespace sl
