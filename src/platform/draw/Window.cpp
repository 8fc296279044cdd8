#include "platform/draw/Window.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include "platform/core/Image.h"
#include "platform/ui/MenuKeys.h"
#include "platform/ui/Settings.h"
#include "platform/world/World.h"

namespace sl {

namespace {

// Keys by their place on the keyboard (scancodes), so that a French or German layout drives
// with the same hand positions as a US one; keyLabel says what the player's layout prints there.
std::optional<Key> mapKey(SDL_Scancode k) {
    switch (k) {
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_RETURN: return Key::Enter;
        case SDL_SCANCODE_KP_ENTER: return Key::Enter;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_F11: return Key::F11;
        case SDL_SCANCODE_KP_0: return Key::KP0;
        case SDL_SCANCODE_PAGEUP: return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_END: return Key::End;
        case SDL_SCANCODE_0: return Key::Num0;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        default: break;
    }
    if (k >= SDL_SCANCODE_A && k <= SDL_SCANCODE_Z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDL_SCANCODE_A));
    // SDL numbers the top row 1 ... 9, then 0, and the keypad 1 ... 9, then 0.
    if (k >= SDL_SCANCODE_1 && k <= SDL_SCANCODE_9) return static_cast<Key>(static_cast<int>(Key::Num1) + (k - SDL_SCANCODE_1));
    if (k >= SDL_SCANCODE_KP_1 && k <= SDL_SCANCODE_KP_9) return static_cast<Key>(static_cast<int>(Key::KP1) + (k - SDL_SCANCODE_KP_1));
    return std::nullopt;
}

SDL_Scancode scancodeOf(Key key) {
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s)
        if (mapKey(static_cast<SDL_Scancode>(s)) == key) return static_cast<SDL_Scancode>(s);
    return SDL_SCANCODE_UNKNOWN;
}

std::optional<PadButton> mapPadButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return PadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
        default: return std::nullopt;
    }
}

// Sticks read -1..1 with y up and a dead zone round the centre, triggers 0..1 with a small one
// at rest, so that a worn pad's drift neither steers the crane nor opens the throttle.
std::optional<std::pair<PadAxis, float>> mapPadAxis(Uint8 axis, Sint16 raw) {
    const float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    auto dead = [](float x, float zone) {
        const float m = std::fabs(x);
        return m <= zone ? 0.0f : std::copysign((m - zone) / (1.0f - zone), x);
    };
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return std::pair{PadAxis::LeftX, dead(v, 0.15f)};
        case SDL_CONTROLLER_AXIS_LEFTY: return std::pair{PadAxis::LeftY, -dead(v, 0.15f)};
        case SDL_CONTROLLER_AXIS_RIGHTX: return std::pair{PadAxis::RightX, dead(v, 0.15f)};
        case SDL_CONTROLLER_AXIS_RIGHTY: return std::pair{PadAxis::RightY, -dead(v, 0.15f)};
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return std::pair{PadAxis::TriggerLeft, dead(std::max(0.0f, v), 0.05f)};
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return std::pair{PadAxis::TriggerRight, dead(std::max(0.0f, v), 0.05f)};
        default: return std::nullopt;
    }
}

// A drive runs with the pad as the cab's: time going and the powertrain driving.
bool drivingNow(const World& world) { return driveRunning(world) && !world.input().scriptedCab; }

// Whether a key works one of the cab's actions (a film's script holds those, not the player).
bool cabKey(World& world, Key k) {
    const Settings& s = world.global<Settings>();
    for (size_t a = 0; a < kActionCount; ++a) {
        const auto& keys = s.keysOf(static_cast<Action>(a));
        if (std::find(keys.begin(), keys.end(), k) != keys.end()) return true;
    }
    return false;
}

}  // namespace

#ifdef __EMSCRIPTEN__
namespace {
std::function<bool()>* pageFrame = nullptr;  // kept while the page lives
void pageFrameCallback() {
    const double start = emscripten_get_now();
    const bool more = (*pageFrame)();
    // The page keeps the frames' timings (web/pre.js).
    EM_ASM({ if (Module.slFrameDone) Module.slFrameDone($0); }, emscripten_get_now() - start);
    if (more) return;
    emscripten_cancel_main_loop();
    // The page shell shows that the game has ended.
    EM_ASM({ if (Module.slStopped) Module.slStopped(); });
}
}  // namespace

bool runFrames(std::function<bool()> frame) {
    pageFrame = new std::function<bool()>(std::move(frame));
    // Every animation frame (0: the browser's own rate), called once this has returned. (An
    // endless loop simulated by unwinding the caller's stack would run the destructors of what
    // is on it, with WebAssembly's own exceptions, and leave the frames pointing at nothing.)
    emscripten_set_main_loop(pageFrameCallback, 0, 0);
    // The page shell learns that the game has started (web/shell.html).
    EM_ASM({ Module.slFramesBegan = true; });
    return false;
}
#else
bool runFrames(std::function<bool()> frame) {
    while (frame()) {
    }
    return true;
}
#endif

double hostSeconds() { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()); }

struct Window::Impl {
    SDL_Window* w = nullptr;
    bool full = false;
    bool pads = false;  ///< the game-controller layer started
    std::map<SDL_JoystickID, SDL_GameController*> open;
    ~Impl() {
        for (auto& [id, pad] : open) SDL_GameControllerClose(pad);
        if (pads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (w) SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

std::unique_ptr<Window> Window::open(const std::string& title, int w, int h, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video driver: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> win(new Window());
    win->p = std::make_unique<Impl>();
    // Touch should not also arrive as a mouse, nor the mouse as a finger: each is routed once.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    win->p->w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!win->p->w) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    win->refreshDrawableSize();
    // Gamepads through SDL's own mapping database; pads plugged in now arrive as added events.
    // Without the layer the game plays on keyboard, mouse and touch.
    win->p->pads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return win;
}

bool Window::displayAvailable(std::string& why) {
#ifdef __EMSCRIPTEN__
    (void)why;
    return true;  // the page's canvas
#else
    // A driver named by the player (or a test) is what they asked for, display or not.
    if (const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER); asked && *asked) return true;
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    const std::string driver = started && SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (started && driver != "offscreen" && driver != "dummy") return true;
    const char* x = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    why = std::string("no display to open the window on (") +
          (x || wayland ? std::string("none answered at ") + (wayland ? "WAYLAND_DISPLAY=" + std::string(wayland) : "DISPLAY=" + std::string(x))
                        : std::string("neither DISPLAY nor WAYLAND_DISPLAY is set")) +
          "); start the game on a desktop, or run it without a window: --headless --scene FILE, or "
          "SDL_VIDEODRIVER=offscreen to draw screenshots in memory";
    return false;
#endif
}

Window::~Window() = default;

int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(p->w);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

void Window::setAway(bool focus, bool minimise, WindowEvents& out) {
    const bool was = away();
    focused = focus;
    minimised = minimise;
    if (away() != was) out.awayChanged = true;
}

void* Window::nativeHandle() const { return p->w; }

std::string Window::keyLabel(Key key) {
    // Only the letters move between layouts; the digits, the keypad and the named keys keep the
    // game's own names.
    if (key < Key::A || key > Key::Z) return keyName(key);
    const SDL_Keycode sym = SDL_GetKeyFromScancode(scancodeOf(key));
    const char* name = sym == SDLK_UNKNOWN ? nullptr : SDL_GetKeyName(sym);
    return name && *name ? std::string(name) : std::string(keyName(key));
}

void Window::toggleFullscreen() {
    p->full = !p->full;
    SDL_SetWindowFullscreen(p->w, p->full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    refreshDrawableSize();
}

bool Window::fullscreen() const { return p->full; }

void Window::resize(int w, int h) { SDL_SetWindowSize(p->w, w, h); }

void Window::setIcon(const Image& icon) {
    if (icon.width <= 0 || icon.height <= 0 || icon.pixels.size() < icon.at(0, icon.height)) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.pixels.data()), icon.width,
                                                        icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return;
    SDL_SetWindowIcon(p->w, s);
    SDL_FreeSurface(s);
}

void Window::refreshDrawableSize() {
    int w = 0, h = 0;
    if (SDL_Renderer* r = SDL_GetRenderer(p->w)) SDL_GetRendererOutputSize(r, &w, &h);
    else SDL_GL_GetDrawableSize(p->w, &w, &h);
    if (w <= 0 || h <= 0) SDL_GetWindowSize(p->w, &w, &h);
    drawable = {static_cast<float>(w), static_cast<float>(h)};
    // The screen's size to the eye changes with the window's size, its display or the page's zoom.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(p->w, &ww, &wh);
    float ppp = ww > 0 ? drawable.x / static_cast<float>(ww) : 1.0f;
#ifndef __EMSCRIPTEN__
    // X11 reports no scaling of its own but the screen's density: only a clearly dense one
    // (a HiDPI laptop) counts, the usual 96 (or a guessed 100) dpi screen stays at one.
    float ddpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(p->w);
    if (ppp <= 1.0f && display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi >= 144.0f)
        ppp = std::min(3.0f, std::round(ddpi / 96.0f * 4.0f) / 4.0f);
    touch = false;
#else
    // The page's primary pointer is a finger.
    touch = EM_ASM_INT({ return window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 1 : 0; }) != 0;
#endif
    pointScale = std::isfinite(ppp) && ppp > 0.0f ? ppp : 1.0f;
}

WindowEvents Window::pollEvents(World& world) {
    WindowEvents out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleNativeEvent(&e, world, out);
    return out;
}

void Window::handleNativeEvent(const void* sdlEvent, World& world, WindowEvents& out) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    Input& in = world.input();
    // Mouse positions come in window units; drawing and hit-testing use drawable pixels.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(p->w, &ww, &wh);
    const float sx = drawable.x / static_cast<float>(ww), sy = drawable.y / static_cast<float>(wh);
    auto down = [&](int64_t id, Vec2 px) {
        in.pointerDown(id, px);
        world.ui().pointerDown(id, px);
    };
    auto move = [&](int64_t id, Vec2 px) {
        in.pointerMoved(id, px);
        world.ui().pointerMove(id, px);
    };
    auto up = [&](int64_t id, Vec2 px) {
        world.ui().pointerUp(id, px);
        in.pointerUp(id);
    };
    switch (e.type) {
        case SDL_QUIT: out.quit = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED ||
                e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
                refreshDrawableSize();
                out.resized = true;
            }
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST: setAway(false, minimised, out); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: setAway(true, minimised, out); break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: setAway(focused, true, out); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED: setAway(focused, false, out); break;
                default: break;
            }
            break;
        case SDL_KEYDOWN: {
            if (e.key.repeat) break;
            const SDL_Scancode code = e.key.keysym.scancode;
            if (code == SDL_SCANCODE_F11) {
                toggleFullscreen();
                out.resized = true;
                out.fullscreenToggled = true;
            }
            const std::optional<Key> k = mapKey(code);
            if (!k) break;
            // A film's cab is its script's: the player's keys for it are held nowhere.
            if (in.scriptedCab && cabKey(world, *k)) break;
            // The menus' keys and the screen buttons' shortcuts go to the buttons; the cab never
            // sees a key the buttons took.
            const KeyUse use = menuKeyDown(world, *k);
            if (use == KeyUse::Taken) break;
            if (use == KeyUse::Pause) out.pauseToggled = true;
            in.setKey(*k, true);
            const auto& bound = world.global<Settings>().keysOf(Action::ScreenButtons);
            if (drivingNow(world) && std::find(bound.begin(), bound.end(), *k) != bound.end())
                in.padOnScreen = !in.padOnScreen;
            break;
        }
        case SDL_KEYUP:
            if (auto k = mapKey(e.key.keysym.scancode); k && !(in.scriptedCab && cabKey(world, *k))) in.setKey(*k, false);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                if (!p->open.emplace(id, pad).second) SDL_GameControllerClose(pad);
                in.pad.connected = static_cast<int>(p->open.size());
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = p->open.find(e.cdevice.which);
            if (it != p->open.end()) {
                SDL_GameControllerClose(it->second);
                p->open.erase(it);
            }
            // A pad pulled out mid-press lets go of everything it held.
            in.pad = Gamepad{};
            in.pad.connected = static_cast<int>(p->open.size());
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (in.scriptedCab) break;
            if (auto a = mapPadAxis(e.caxis.axis, e.caxis.value)) in.pad.axes[static_cast<size_t>(a->first)] = a->second;
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto b = mapPadButton(e.cbutton.button)) {
                if (!in.scriptedCab) in.pad.buttons[static_cast<size_t>(*b)] = e.type == SDL_CONTROLLERBUTTONDOWN;
                const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
                // The screen-buttons action hands the d-pad and A to the drive's own buttons
                // (the crane panel, unloading, the pause button) and back to the cab.
                const auto& bound = world.global<Settings>().padsOf(Action::ScreenButtons);
                if (down && !in.padCaptured && drivingNow(world) &&
                    std::find(bound.begin(), bound.end(), *b) != bound.end())
                    in.padOnScreen = !in.padOnScreen;
                // Out of a running drive (or handed to the screen) the d-pad moves the menus'
                // focus and A clicks.
                if (down && !in.padCaptured && (!drivingNow(world) || in.padOnScreen)) {
                    switch (*b) {
                        case PadButton::DpadUp: world.ui().moveFocus({0, 1}); break;
                        case PadButton::DpadDown: world.ui().moveFocus({0, -1}); break;
                        case PadButton::DpadLeft: world.ui().moveFocus({-1, 0}); break;
                        case PadButton::DpadRight: world.ui().moveFocus({1, 0}); break;
                        case PadButton::A: world.ui().clickFocus(); break;
                        default: break;
                    }
                }
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) down(0, {e.button.x * sx, e.button.y * sy});
            // The right button is no pointer: held, it holds the clutch down (one-handed driving).
            if (e.button.button == SDL_BUTTON_RIGHT) in.rightButton = true;
            break;
        case SDL_MOUSEMOTION:
            if (in.pointers.count(0)) move(0, {e.motion.x * sx, e.motion.y * sy});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && in.pointers.count(0)) up(0, {e.button.x * sx, e.button.y * sy});
            if (e.button.button == SDL_BUTTON_RIGHT) in.rightButton = false;
            break;
        // Fingers get ids of their own (never 0, the mouse), so each keeps the control it pressed.
        case SDL_FINGERDOWN:
            down(static_cast<int64_t>(e.tfinger.fingerId) + 1, {e.tfinger.x * drawable.x, e.tfinger.y * drawable.y});
            break;
        case SDL_FINGERMOTION:
            move(static_cast<int64_t>(e.tfinger.fingerId) + 1, {e.tfinger.x * drawable.x, e.tfinger.y * drawable.y});
            break;
        case SDL_FINGERUP:
            up(static_cast<int64_t>(e.tfinger.fingerId) + 1, {e.tfinger.x * drawable.x, e.tfinger.y * drawable.y});
            break;
        default: break;
    }
}

}  // namespace sl
