#pragma once
// Telemetry: watched component fields written as CSV rows in game time.
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/world/ComponentTarget.h"

namespace sl {

class Component;
class GameObject;
struct FieldDesc;
class World;

/// The watched fields of one run and their CSV form.
class Telemetry {
public:
    /// Resolves each "TARGET.field" (or "OBJECT.active") against an activated world; throws
    /// std::runtime_error naming the bad one (unknown object, type or field, no single
    /// instance, a field that is not a number, boolean, vector, colour or text).
    Telemetry(World& world, const std::vector<std::string>& watch);
    /// The header line: "t" and the watched names (vectors as NAME.x,NAME.y[,NAME.z], colours
    /// as NAME.r,NAME.g,NAME.b,NAME.a).
    std::string header() const;
    /// One row at game time t (seconds), without line end.
    std::string row(double t) const;
    /// Game time in seconds to the microsecond, without trailing zeros ("0.1", "2").
    static std::string formatTime(double t);
    /// A float in its shortest form that reads back to the same value.
    static std::string formatFloat(float v);
    /// A text as one CSV cell: quoted when it holds a comma, a quote or a line break, with
    /// quotes doubled.
    static std::string csvCell(const std::string& text);

private:
    struct Column {
        std::string name;
        const Component* component;
        const FieldDesc* field;      ///< nullptr: the object's activity or position
        const GameObject* object = nullptr;
        bool position = false;       ///< the object's world position rather than its activity
    };
    std::vector<Column> columns;
};

/// The telemetry file of a run (--telemetry, --watch, --every): the header when it opens, a row
/// after every K-th fixed step.
class TelemetryFile {
public:
    /// Resolves the watched fields and creates the file; throws std::runtime_error for a bad
    /// field ("--watch NAME: reason") or a file that cannot be created.
    TelemetryFile(World& world, const std::string& path, const std::vector<std::string>& watch, int every);
    /// After a tick: a row when a fixed step was taken since stepsBefore and the step count is a
    /// multiple of K.
    void afterTick(const World& world, long long stepsBefore);
    /// Flushes the file; "" or why it could not be written in full.
    std::string finish();

private:
    Telemetry telemetry;
    std::string path;
    std::ofstream csv;
    int every;
};

}  // namespace sl
