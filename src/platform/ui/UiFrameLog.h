#pragma once
// What the last drawn frame showed of the UI: every text with its size and box, every control
// with its rectangles. The renderer fills it while it is on (the web page's layout hook and the
// layout tests turn it on), so a check of the sizes a player sees reads what was drawn.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace sl {

/// One world's record of its last drawn UI frame (world().global<UiFrameLog>()).
struct UiFrameLog {
    /// A text as drawn.
    struct Text {
        std::string text;
        std::string path;        ///< its label's object ("" for one the renderer drew itself)
        float pixelHeight = 0;   ///< font size, drawable pixels
        Vec2 topLeft, size;      ///< its box, drawable pixels (y down)
        bool caption = false;    ///< a caption: the short name beside a control or gauge
    };
    /// A control as drawn.
    struct Control {
        std::string path;        ///< its object (or the name of one the renderer drew itself)
        Vec2 centre, size;       ///< its own rectangle, drawable pixels (y down)
        Vec2 finger;             ///< the rectangle a finger takes it in, about the same centre
        bool interactable = true;  ///< meant to be pressed (a progress bar is not)
        bool usable = true;        ///< interactable and enabled now
    };

    bool on = false;             ///< whether frames are recorded
    Vec2 screen;                 ///< the drawable size, pixels
    float pixelsPerPoint = 1.0f;
    bool compact = false;        ///< the compact layout was drawn
    std::vector<Text> texts;
    std::vector<Control> controls;
};

/// The log as JSON, sizes in points (pixels over pixelsPerPoint), each box by its top-left
/// corner and size, y down: {"screen":{"w":..,"h":..},"pixelsPerPoint":..,"compact":..,
/// "texts":[{"text":..,"path":..,"size":..,"x":..,"y":..,"w":..,"h":..,"caption":..}],
/// "controls":[{"path":..,"x":..,"y":..,"w":..,"h":..,"fingerW":..,"fingerH":..,
/// "interactable":..,"usable":..}]} (a control's x, y its rectangle's top-left corner too).
std::string frameLogJson(const UiFrameLog& log);

}  // namespace sl
