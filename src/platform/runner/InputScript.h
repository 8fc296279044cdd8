#pragma once
// Input scripts for headless runs: lines "<seconds> <verb> <args>" that call operations, click
// and press controls, move sliders, hold keys, move the pointer and the joystick, or quit.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Input.h"
#include "platform/world/ComponentTarget.h"

namespace sl {

class GameObject;
class World;

/// A script that cannot run: what() is "SCRIPT:LINE: reason".
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The longest script file read.
constexpr size_t kMaxScriptBytes = 16u << 20;

/// One parsed script; errors are ScriptError.
class InputScript {
public:
    /// Parses script text (name stands for the file in messages); throws on a bad line.
    InputScript(const std::string& text, const std::string& name);
    /// Reads and parses a script file.
    static InputScript load(const std::string& path);

    /// Checks every named object, component, operation and key against an activated world,
    /// and turns times into steps of dt seconds: an action at time t runs before the first step
    /// that starts at or after t (step k starts at k * dt, both in whole nanoseconds); throws on
    /// the first that does not fit.
    void resolve(World& world, double dt);
    /// Runs, in order, every action due at or before tick; returns false once `quit` ran.
    bool runDue(World& world, long long tick);
    /// Whether every action has run.
    bool finished() const { return next >= actions.size(); }
    /// The tick of the last action (-1 without actions); valid after resolve().
    long long lastTick() const { return actions.empty() ? -1 : actions.back().tick; }

private:
    struct Action {
        long long time = 0;  ///< nanoseconds
        long long tick = 0;
        int line = 0;
        std::string verb;
        std::vector<std::string> args;
        std::optional<ComponentTarget> target;
        GameObject* object = nullptr;
        Key key = Key::Space;
        bool down = false;
        Vec2 xy;
        int64_t pointer = 0;        ///< touch: the pointer's id
        std::string phase;          ///< touch: down, move, drag or up
        std::string place;          ///< touch down: "world", "advert" or "" (on OBJECT)
        std::vector<float> values;  ///< touch: its numbers, as written
    };
    void parseTouch(Action& a) const;
    void runTouch(World& world, Action& a);
    [[noreturn]] void fail(const Action& a, const std::string& why) const;
    void run(World& world, Action& a);

    std::string file;
    std::vector<Action> actions;
    size_t next = 0;
};

}  // namespace sl
