/*
 * Turns marked-up text into lines of styled runs in two passes. The first reads the characters
 * into words grouped by source line, each word carrying the spaces in front of it; the second
 * fills lines with these words greedily and breaks where the next one no longer fits. Widths come
 * solely from the caller's measure function.
 */
#include "platform/draw/TextLayout.h"

namespace sl {

namespace {

// Appends text in a style to a line, joining it to a last run of the same style.
void append(TextLine& line, const std::string& text, bool bold) {
    if (text.empty()) return;
    // Neighbouring runs of a line thus differ in style, and a stretch of one style is measured in
    // one piece.
    if (!line.runs.empty() && line.runs.back().bold == bold) line.runs.back().text += text;
    else line.runs.push_back({text, bold});
}

float lineWidth(const TextLine& line, const MeasureText& measure) {
    float w = 0.0f;
    for (const TextRun& r : line.runs) w += measure(r.text, r.bold);
    return w;
}

// A word with its leading spaces, split where the style changes.
struct Word {
    std::string space;
    bool spaceBold = false;
    std::vector<TextRun> parts;
};

}  // namespace

bool needsLayout(const std::string& text, float width) {
    return width > 0.0f || text.find('\n') != std::string::npos || text.find("<b>") != std::string::npos ||
           text.find("</b>") != std::string::npos;
}

std::vector<TextLine> layoutText(const std::string& text, float width, const MeasureText& measure) {
    // Words per source line, each in its styles.
    std::vector<std::vector<Word>> source(1);
    bool bold = false;
    // Tells a space that ends a word from one that follows another space: "a  b" gives two words,
    // the second with two leading spaces.
    bool inWord = false;
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 3, "<b>") == 0) {
            bold = true;
            i += 3;
            continue;
        }
        if (text.compare(i, 4, "</b>") == 0) {
            bold = false;
            i += 4;
            continue;
        }
        const char ch = text[i++];
        if (ch == '\n') {
            source.emplace_back();
            inWord = false;
            continue;
        }
        std::vector<Word>& words = source.back();
        if (ch == ' ') {
            if (inWord || words.empty()) {
                words.emplace_back();
                words.back().spaceBold = bold;
            }
            words.back().space += ch;
            inWord = false;
            continue;
        }
        if (words.empty()) words.emplace_back();
        inWord = true;
        std::vector<TextRun>& parts = words.back().parts;
        // A style change adds a run, not a word: "ab<b>c</b>" stays one word and is not broken in
        // the middle.
        if (parts.empty() || parts.back().bold != bold) parts.push_back({"", bold});
        parts.back().text += ch;
    }

    std::vector<TextLine> lines;
    for (const std::vector<Word>& words : source) {
        TextLine line;
        for (const Word& w : words) {
            TextLine candidate = line;
            append(candidate, w.space, w.spaceBold);
            for (const TextRun& p : w.parts) append(candidate, p.text, p.bold);
            // At one unit per character and width 10, "hello world" measures 11 and breaks before
            // "world". An empty line takes its first word however wide, and trailing spaces (a
            // word without parts) cause no break.
            if (width > 0.0f && !line.runs.empty() && !w.parts.empty() && lineWidth(candidate, measure) > width) {
                line.width = lineWidth(line, measure);
                lines.push_back(std::move(line));
                line = TextLine{};
                for (const TextRun& p : w.parts) append(line, p.text, p.bold);  // the break eats the spaces
            } else {
                line = std::move(candidate);
            }
        }
        // Reached for an empty source line too: "a\n\nb" gives three lines, the middle one without
        // runs and of width 0.
        line.width = lineWidth(line, measure);
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace sl
