#pragma once
// The game window: SDL2 window, fullscreen toggle, HiDPI drawable size, and SDL events turned
// into world input (keys, mouse, multi-touch). No SDL type appears here.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace sl {

class World;
struct Image;
enum class Key;

/// Seconds on the host's monotonic clock, for pacing frames only (never for the simulation).
double hostSeconds();

/// Calls frame() until it returns false. On the desktop a plain loop, and true once it has
/// ended. In a browser page this returns false at once and the browser calls frame() once per
/// animation frame from then on: frame is kept (with whatever it holds) while the page lives, so
/// it must own what it uses rather than point at its caller's locals; once frame() says the
/// game is over the loop stops and the page is told.
bool runFrames(std::function<bool()> frame);

/// What a window was asked to do by its events, besides feeding input.
struct WindowEvents {
    bool quit = false;         ///< the window was closed
    bool pauseToggled = false; ///< Escape went down
    bool resized = false;      ///< the drawable size changed
    bool fullscreenToggled = false;  ///< F11 switched fullscreen on or off
    bool awayChanged = false;  ///< the window lost or got back the player (see Window::away)
};

/// A resizable, HiDPI-aware window.
class Window {
public:
    /// Opens a window of w x h screen units; nullptr and a reason when the video driver fails.
    static std::unique_ptr<Window> open(const std::string& title, int w, int h, std::string& error);
    /// Whether there is a display to open a window on; false and the reason when there is none
    /// and SDL would fall back on drawing unseen in memory. A driver without a display (dummy,
    /// offscreen) asked for by SDL_VIDEODRIVER counts as one.
    static bool displayAvailable(std::string& why);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Switches between windowed and desktop fullscreen.
    void toggleFullscreen();
    /// Whether the window is in fullscreen.
    bool fullscreen() const;
    /// Asks for a window of w x h screen units (the size change arrives as an event).
    void resize(int w, int h);
    /// The drawable size in pixels (re-read after every size or display change).
    Vec2 drawableSize() const { return drawable; }
    /// Drawable pixels per point: in a browser its devicePixelRatio (SDL sizes the window in
    /// CSS pixels); on the desktop the system's own scaling (drawable over window units), or the
    /// screen's density where it reports one well above a 96 dpi screen's, in quarter steps.
    /// Re-read with the drawable size.
    float pixelsPerPoint() const { return pointScale; }
    /// Whether the screen is worked by fingers (a phone's or tablet's browser).
    bool touchScreen() const { return touch; }
    /// Handles every pending event: keys into world.input().held, mouse and fingers into the
    /// world's UI and pointers (each finger keeps the control it pressed until it lifts).
    WindowEvents pollEvents(World& world);
    /// Feeds one event given as the platform's own event record (for tests and the loop).
    void handleNativeEvent(const void* sdlEvent, World& world, WindowEvents& out);
    /// Gives the window its icon (an RGBA picture).
    void setIcon(const Image& icon);
    /// Whether the window is away from the player: without the keyboard focus, or minimised.
    bool away() const { return !focused || minimised; }
    /// Whether the window is minimised (or hidden): nothing of it is seen.
    bool hidden() const { return minimised; }
    /// The display's refresh rate in frames a second (60 when it does not say).
    int refreshRate() const;
    /// The native window, for the renderer.
    void* nativeHandle() const;
    /// What the keyboard's layout prints on a key ("Q" for the key named A on a French board;
    /// keys without a letter keep the game's own name). For Input::keyLabel.
    static std::string keyLabel(Key key);

private:
    Window() = default;
    void refreshDrawableSize();
    void setAway(bool focus, bool minimise, WindowEvents& out);
    struct Impl;
    std::unique_ptr<Impl> p;
    Vec2 drawable;
    float pointScale = 1.0f;
    bool touch = false;
    bool focused = true;
    bool minimised = false;
};

}  // namespace sl
