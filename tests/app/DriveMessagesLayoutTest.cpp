// Where the drive's messages stand in the game's own scene: the cab's message, the road's
// warning and the missed stop's notice lie on the screen, clear of each other and of every
// control a drive shows (the cab's, the drive screen's buttons, the crane and unloading panels,
// the camera's buttons), on a desktop window and on phones held either way; and their words are
// large enough to read on a phone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "platform/core/ComponentType.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"

namespace sl {
namespace {

struct Rect {
    Vec2 lo, hi;
    bool overlaps(const Rect& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
};

struct Shape {
    float w, h;
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.w << "x" << s.h; }

class DriveMessagesLayout : public ::testing::TestWithParam<Shape> {};

TEST_P(DriveMessagesLayout, TheMessagesStandClearOfEveryControlAndOfEachOther) {
    const Shape sh = GetParam();
    ComponentRegistry reg;
    registerAllComponents(reg);
    PrefStore store;
    World w(reg, WorldServices{nullptr, &store});
    w.log().setEchoToStderr(false);
    loadScene(w, std::string(SL_CONTENT_DIR) + "/game.json");
    w.activate();
    w.input().view.screenWidth = sh.w;
    w.input().view.screenHeight = sh.h;
    ASSERT_TRUE(w.invoke(*w.findOnly("GameCtl"), "MenuStartDrive"));
    // Everything a drive can show at once, shown.
    for (const char* path : {"Menus/Drive/LoadMenu", "Menus/Drive/UnloadMenu", "Menus/Drive/AttachBtn",
                             "Menus/Drive/LoadMenuBtn", "Menus/Hud/RoadWarning", "Menus/Hud/RoadNotice",
                             "Trucks/TRK0025/M0/Cab/MessagePlate", "Trucks/TRK0025/M0/Cab/Readout/HandbrakeLamp"})
        w.findPathAny(path)->setActive(true);
    UiSystem& ui = w.ui();
    const float k = ui.scale();
    auto plate = [&](const std::string& path) {
        const GameObject* o = w.findPathAny(path);
        const Sprite* s = o->getComponent<Sprite>();
        const Vec2 c = ui.uiPosition(*o), scl = ui.uiScale(*o);
        const Vec2 half{std::fabs(s->size.x * scl.x) * 0.5f, std::fabs(s->size.y * scl.y) * 0.5f};
        return Rect{c - half, c + half};
    };
    const std::vector<std::string> plates = {"Trucks/TRK0025/M0/Cab/MessagePlate", "Menus/Hud/RoadWarning",
                                             "Menus/Hud/RoadNotice"};
    const Vec2 screen = ui.halfExtent();
    std::vector<Rect> rects;
    for (const std::string& p : plates) {
        const Rect r = plate(p);
        EXPECT_GE(r.lo.x, -screen.x) << p;
        EXPECT_LE(r.hi.x, screen.x) << p;
        EXPECT_LE(r.hi.y, screen.y) << p;
        EXPECT_GE(r.lo.y, -screen.y) << p;
        for (Control* c : w.findAll<Control>()) {
            if (!c->isActiveAndEnabled() || c->gameObject().layer() != w.layer("UI")) continue;
            const Vec2 at = ui.uiPosition(c->gameObject()), half = ui.uiSize(*c) * 0.5f;
            EXPECT_FALSE(r.overlaps(Rect{at - half, at + half})) << p << " covers " << c->gameObject().path();
        }
        for (const Rect& other : rects) EXPECT_FALSE(r.overlaps(other)) << p << " overlaps another message";
        rects.push_back(r);
        // The words: at least 12 pixels high on the screen (a phone's landscape view shows the
        // 720-unit canvas in 390 pixels), as the layout that applies draws them.
        const GameObject* text = w.findPathAny(p + "/Text");
        const TextLabel* label = text->getComponent<TextLabel>();
        EXPECT_GE(label->fontSize * ui.uiScale(*text).y * ui.textScale(*text) * k, 12.0f) << p;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, DriveMessagesLayout,
                         ::testing::Values(Shape{1280, 720}, Shape{844, 390}, Shape{1920, 1080}, Shape{2340, 1080},
                                           Shape{720, 1280}),
                         [](const ::testing::TestParamInfo<Shape>& i) {
                             return std::to_string(static_cast<int>(i.param.w)) + "x" +
                                    std::to_string(static_cast<int>(i.param.h));
                         });

}  // namespace
}  // namespace sl
