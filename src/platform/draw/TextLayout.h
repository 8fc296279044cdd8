#pragma once
// Laying out a label's text: line breaks, the bold markup "<b>" … "</b>" and wrapping at spaces
// to a width. Pure layout, measured by the caller's function, so the rules are testable without
// a font.
#include <functional>
#include <string>
#include <vector>

namespace sl {

/// A piece of one line in one style.
struct TextRun {
    std::string text;
    bool bold = false;
};

/// One laid-out line: its runs and its width.
struct TextLine {
    std::vector<TextRun> runs;
    float width = 0.0f;
};

/// Width of a piece of text in a style.
using MeasureText = std::function<float(const std::string& text, bool bold)>;

/// Splits text into lines at "\n", bold where "<b>" … "</b>" says (a bold span may cross line
/// breaks; the tags themselves are not shown), and, when width > 0, wraps lines at spaces so that
/// none is wider than width (a single word wider than that stands alone on its line).
std::vector<TextLine> layoutText(const std::string& text, float width, const MeasureText& measure);

/// Whether text needs more than one plain run (line breaks, markup or a wrap width).
bool needsLayout(const std::string& text, float width);

}  // namespace sl
