// Laying out label texts: line breaks, bold spans and wrapping, measured at 10 per character
// (bold 12).
#include <gtest/gtest.h>

#include "platform/draw/TextLayout.h"

using namespace sl;

namespace {

float measure(const std::string& t, bool bold) { return static_cast<float>(t.size()) * (bold ? 12.0f : 10.0f); }

// Lines as text with bold shown as *...*.
std::vector<std::string> shown(const std::vector<TextLine>& lines) {
    std::vector<std::string> out;
    for (const TextLine& l : lines) {
        std::string s;
        for (const TextRun& r : l.runs) s += r.bold ? "*" + r.text + "*" : r.text;
        out.push_back(s);
    }
    return out;
}

TEST(TextLayout, BreaksBoldSpansAndEmptyLines) {
    const auto lines = layoutText("<b>Route 1</b>\nFrom:\n\n\nThe end", 0.0f, measure);
    EXPECT_EQ(shown(lines), (std::vector<std::string>{"*Route 1*", "From:", "", "", "The end"}));
    EXPECT_FLOAT_EQ(lines[0].width, 7 * 12.0f);
    EXPECT_FLOAT_EQ(lines[2].width, 0.0f);
    // A bold span crossing a break stays bold on the next line; text around it stays plain.
    EXPECT_EQ(shown(layoutText("a <b>b\nc</b> d", 0.0f, measure)), (std::vector<std::string>{"a *b*", "*c* d"}));
    EXPECT_EQ(shown(layoutText("\nReading, UK", 0.0f, measure)), (std::vector<std::string>{"", "Reading, UK"}));
}

TEST(TextLayout, WrapsAtSpacesWithinTheWidth) {
    const auto lines = layoutText("Bring supplies from Utah beach, inland to Saint-Lo.", 200.0f, measure);
    EXPECT_EQ(shown(lines), (std::vector<std::string>{"Bring supplies from", "Utah beach, inland", "to Saint-Lo."}));
    for (const TextLine& l : lines) EXPECT_LE(l.width, 200.0f);
    // A word longer than the width stands alone rather than being cut.
    EXPECT_EQ(shown(layoutText("a extraordinarily b", 50.0f, measure)),
              (std::vector<std::string>{"a", "extraordinarily", "b"}));
    // Without a width nothing wraps.
    EXPECT_EQ(layoutText("Bring supplies from Utah beach", 0.0f, measure).size(), 1u);
}

TEST(TextLayout, PlainOneLineTextsNeedNoLayout) {
    EXPECT_FALSE(needsLayout("1250", 0.0f));
    EXPECT_TRUE(needsLayout("a\nb", 0.0f));
    EXPECT_TRUE(needsLayout("<b>Paused</b>", 0.0f));
    EXPECT_TRUE(needsLayout("1250", 100.0f));
}

}  // namespace
