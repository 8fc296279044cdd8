#pragma once
// Recording a drive: what the player does in the window written down as an input script
// (docs/runner.md, "Recording a drive"), at the level the simulation reads it, so that the
// script replays the drive exactly, in the window or headless, however the frames fell.
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "platform/ui/Input.h"
#include "platform/ui/Ui.h"

namespace sl {

class World;

/// Writes a world's input as script lines, each stamped with the time of the tick of the run
/// clock (FrameLoop.h) it comes before: keys and gamepad buttons and axes (as they stand before
/// each step), every touch on a control with the
/// value it set (slider value, joystick knob), every touch in the world or on the advert with
/// its world point as the game reads it (again before each step, as the view moves under a
/// finger held still), every lift, and the player's pause.
class Recorder : public PointerObserver {
public:
    /// Starts writing to path, the first lines the comment given (one "# " line each); throws
    /// std::runtime_error when the file cannot be created. Observes the world's UI until it goes.
    Recorder(World& world, const std::string& path, const std::string& comment);
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    /// Before every tick of the run clock: the keys and the world touches that changed since
    /// the last one.
    void beforeTick(long long tick);
    /// The next tick of the run clock: lines written from now on are stamped with its time.
    void atTick(long long tick) { nextTick = tick; }
    /// The player paused or resumed the game.
    void pauseToggled();
    /// Ends the script with a quit at the next step's time and closes the file; returns "" or
    /// why the file could not be written in full.
    std::string finish();

    void controlDown(int64_t id, Control& control) override;
    void controlDrag(int64_t id, Control& control) override;
    void freeDown(int64_t id, Vec2 screen, bool onAdvert) override;
    void pointerUp(int64_t id, Vec2 screen) override;
    void focusClick(Button& button) override;

private:
    /// Where a touch off the controls was last written.
    struct FreeTouch {
        Vec2 world;
        Vec2 ui;
    };
    void line(const std::string& text);
    std::string freePlace(const FreeTouch& t) const;
    FreeTouch freeTouchAt(const Pointer& p) const;

    World& w;
    std::string path;
    std::ofstream out;
    std::set<Key> keys;                    // as last written
    Gamepad pad;                           // buttons and axes as last written
    bool rightButton = false;              // the mouse's right button as last written
    std::map<int64_t, FreeTouch> free;     // touches off the controls
    std::map<int64_t, Vec2> knobs;         // joystick knobs held, as last written
    long long nextTick = 0;
    bool done = false;
};

}  // namespace sl
