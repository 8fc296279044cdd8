#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "app/Registration.h"
#include "platform/core/ComponentType.h"
#include "platform/draw/Window.h"
#include "platform/ui/Ui.h"
#include "platform/world/World.h"

namespace sl {
namespace {

// Synthetic SDL events pushed into the real queue of a real (dummy-driver) window, read back by
// the window's own event pump.
class WindowInput : public ::testing::Test {
protected:
    // The driver must be chosen before the window opens. The last argument 0 keeps a driver
    // already set in the environment. If the window cannot be opened, the fatal assertion also
    // keeps the test body from running.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        registerAllComponents(reg);
        world = std::make_unique<World>(reg);
        std::string err;
        window = Window::open("input test", 640, 360, err);
        ASSERT_TRUE(window) << err;
        world->activate();
    }

    WindowEvents pump() { return window->pollEvents(*world); }

    static void key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        SDL_PushEvent(&e);
    }
    static void mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }

    // Members are destroyed in reverse order: the window first, then the world, then the registry
    // the world was built with.
    ComponentRegistry reg;
    std::unique_ptr<World> world;
    std::unique_ptr<Window> window;
};

TEST_F(WindowInput, KeysAreHeldFromDownToUp) {
    // A drive runs: the arrow keys are the cab's, not the menus' focus.
    world->input().padDrives = true;
    pump();
    key(SDL_KEYDOWN, SDLK_a);
    key(SDL_KEYDOWN, SDLK_LEFT);
    key(SDL_KEYDOWN, SDLK_KP_5);
    key(SDL_KEYDOWN, SDLK_F1);  // not a game key
    WindowEvents ev = pump();
    const Input& in = world->input();
    EXPECT_TRUE(in.key(Key::A));
    EXPECT_TRUE(in.key(Key::Left));
    EXPECT_TRUE(in.key(Key::KP5));
    EXPECT_EQ(in.held.size(), 3u);
    EXPECT_FALSE(ev.pauseToggled);

    key(SDL_KEYUP, SDLK_a);
    key(SDL_KEYDOWN, SDLK_LEFT, true);  // auto-repeat changes nothing
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    ev = pump();
    EXPECT_FALSE(in.key(Key::A));
    EXPECT_TRUE(in.key(Key::Left));
    EXPECT_TRUE(in.key(Key::Escape));
    EXPECT_TRUE(ev.pauseToggled) << "Escape toggles pause";

    key(SDL_KEYDOWN, SDLK_ESCAPE, true);
    EXPECT_FALSE(pump().pauseToggled) << "a held Escape toggles once";
}

TEST_F(WindowInput, MouseIsPointerZeroInDrawablePixels) {
    pump();
    const Vec2 d = window->drawableSize();
    ASSERT_GT(d.x, 0.0f);
    const float sx = d.x / 640.0f, sy = d.y / 360.0f;
    const Input& in = world->input();
    mouse(SDL_MOUSEMOTION, 10, 10);
    pump();
    EXPECT_TRUE(in.pointers.empty()) << "hovering is not a press";

    mouse(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_BUTTON_RIGHT);
    pump();
    EXPECT_TRUE(in.pointers.empty()) << "only the left button presses";
    EXPECT_TRUE(in.rightButton) << "the right button is held (it holds the clutch)";
    mouse(SDL_MOUSEBUTTONUP, 100, 50, SDL_BUTTON_RIGHT);
    pump();
    EXPECT_FALSE(in.rightButton);

    mouse(SDL_MOUSEBUTTONDOWN, 100, 50);
    pump();
    ASSERT_EQ(in.pointers.count(0), 1u);
    EXPECT_TRUE(in.pointers.at(0).down);
    EXPECT_FLOAT_EQ(in.pointers.at(0).screen.x, 100 * sx);
    EXPECT_FLOAT_EQ(in.pointers.at(0).screen.y, 50 * sy);

    mouse(SDL_MOUSEMOTION, 300, 200);
    pump();
    EXPECT_FLOAT_EQ(in.pointers.at(0).screen.x, 300 * sx);
    EXPECT_FLOAT_EQ(in.pointers.at(0).screen.y, 200 * sy);

    mouse(SDL_MOUSEBUTTONUP, 300, 200);
    pump();
    EXPECT_TRUE(in.pointers.empty());
}

TEST_F(WindowInput, EachFingerIsItsOwnPointerUntilItLifts) {
    pump();
    const Vec2 d = window->drawableSize();
    const Input& in = world->input();
    // Throttle held with one finger while another works the clutch, and the mouse as well.
    finger(SDL_FINGERDOWN, 0, 0.9f, 0.8f);
    // A finger's pointer id is its SDL id plus one: finger 0 becomes pointer 1 and finger 7
    // becomes pointer 8, which leaves 0 to the mouse.
    finger(SDL_FINGERDOWN, 7, 0.1f, 0.8f);
    mouse(SDL_MOUSEBUTTONDOWN, 320, 20);
    pump();
    ASSERT_EQ(in.pointers.size(), 3u);
    ASSERT_TRUE(in.pointers.count(1) && in.pointers.count(8) && in.pointers.count(0))
        << "fingers never share the mouse's id 0, even finger 0";
    // The order of arrival decides, not the lowest id: the mouse is pointer 0 but came last.
    EXPECT_EQ(in.primaryId, 1) << "the first pointer down is the primary one";
    EXPECT_FLOAT_EQ(in.pointers.at(1).screen.x, 0.9f * d.x);
    EXPECT_FLOAT_EQ(in.pointers.at(8).screen.y, 0.8f * d.y);

    finger(SDL_FINGERMOTION, 7, 0.1f, 0.3f);
    pump();
    EXPECT_FLOAT_EQ(in.pointers.at(8).screen.y, 0.3f * d.y) << "the moving finger moves";
    EXPECT_FLOAT_EQ(in.pointers.at(1).screen.y, 0.8f * d.y) << "the holding finger stays";

    finger(SDL_FINGERUP, 0, 0.9f, 0.8f);
    pump();
    EXPECT_EQ(in.pointers.count(1), 0u);
    EXPECT_EQ(in.pointers.size(), 2u);
    // Pointers 0 and 8 remain. Which of them takes over is left open; it only has to be one that
    // is still down.
    EXPECT_NE(in.primaryId, 1) << "the primary pointer passes to one still down";
    EXPECT_TRUE(in.pointers.count(in.primaryId));

    finger(SDL_FINGERMOTION, 0, 0.5f, 0.5f);  // a lifted finger's stray motion adds nothing
    pump();
    EXPECT_EQ(in.pointers.size(), 2u);
}

// A key is the place it has on the board: on a French board the key right of Caps Lock prints
// Q (its key code), but it is the game's A, the transfer's upper slot, as on a US board.
TEST_F(WindowInput, KeysAreTheirPlacesOnTheBoardWhateverTheLayoutPrintsOnThem) {
    world->input().padDrives = true;
    pump();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_A;
    e.key.keysym.sym = SDLK_q;
    SDL_PushEvent(&e);
    e.key.keysym.scancode = SDL_SCANCODE_1;
    e.key.keysym.sym = SDLK_AMPERSAND;
    SDL_PushEvent(&e);
    // The keypad with Num Lock off sends the key code of End; the key is still keypad 1.
    e.key.keysym.scancode = SDL_SCANCODE_KP_1;
    e.key.keysym.sym = SDLK_END;
    SDL_PushEvent(&e);
    pump();
    const Input& in = world->input();
    EXPECT_TRUE(in.key(Key::A));
    EXPECT_FALSE(in.key(Key::Q));
    EXPECT_TRUE(in.key(Key::Num1)) << "the top row's 1";
    EXPECT_TRUE(in.key(Key::KP1));
    EXPECT_FALSE(in.key(Key::End));
    // Named for the player by what the dummy driver's (US) layout prints there.
    EXPECT_EQ(Window::keyLabel(Key::A), "A");
    EXPECT_EQ(Window::keyLabel(Key::Num1), "1");
    EXPECT_EQ(Window::keyLabel(Key::KP5), "KP5");
}

// Out of a drive the menus' keys work the screen's buttons and are nobody else's.
TEST_F(WindowInput, MenuKeysWorkTheButtonsAndAreNotHeld) {
    GameObject& o = world->createObject("Next");
    o.setLayer(world->layer("UI"));
    Button& next = o.addComponent<Button>();
    next.shortcuts = "default";
    int clicks = 0;
    next.onClick.push_back(Listener{nullptr, {}, [&clicks] { ++clicks; }});
    pump();
    key(SDL_KEYDOWN, SDLK_RETURN);
    key(SDL_KEYDOWN, SDLK_TAB);
    const WindowEvents ev = pump();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(world->input().key(Key::Enter));
    EXPECT_FALSE(world->input().key(Key::Tab));
    EXPECT_EQ(world->ui().focus(), &next);
    EXPECT_FALSE(ev.pauseToggled);
}

TEST_F(WindowInput, QuitAndResizeAreReported) {
    pump();
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_TRUE(pump().quit);
    // 800 by 400 gives a ratio of 2 at any pixel density, while the opening size of 640 by 360
    // gives about 1.78, so a stale size would fail.
    SDL_SetWindowSize(static_cast<SDL_Window*>(window->nativeHandle()), 800, 400);
    pump();
    EXPECT_FLOAT_EQ(window->drawableSize().x / window->drawableSize().y, 2.0f) << "drawable size re-read";
}

}  // namespace
}  // namespace sl
