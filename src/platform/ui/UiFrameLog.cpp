/*
 * Builds one JSON string by appending to it front to back, with no JSON library. The two helpers
 * each append a piece, an escaped string or a keyed number, and the caller writes the braces,
 * commas and remaining keys itself, so a new field needs its own separator. Lengths are multiplied
 * by one pixel-to-point factor worked out at the start.
 */
#include "platform/ui/UiFrameLog.h"

#include <cmath>
#include <cstdio>

namespace sl {

namespace {

void quoted(std::string& out, const std::string& s) {
    out += '"';
    for (const char ch : s) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and fall into the
        // control-character branch below.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += ch;  // UTF-8 passes as it is
        }
    }
    out += '"';
}

// Appends a key and value without a comma. The key is not escaped, so it must be plain text. NaN
// and infinity have no JSON form and are written as 0.
void number(std::string& out, const char* key, float v, int decimals = 2) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "\"%s\":%.*f", key, decimals, std::isfinite(v) ? static_cast<double>(v) : 0.0);
    out += buf;
}

}  // namespace

std::string frameLogJson(const UiFrameLog& log) {
    // Points per pixel: at 2 pixels per point, a 48-pixel font is written as 24.00. A zero,
    // negative or NaN ratio leaves sizes in pixels.
    const float pt = log.pixelsPerPoint > 0.0f ? 1.0f / log.pixelsPerPoint : 1.0f;
    std::string out = "{\"screen\":{";
    number(out, "w", log.screen.x * pt);
    out += ',';
    number(out, "h", log.screen.y * pt);
    out += "},";
    number(out, "pixelsPerPoint", log.pixelsPerPoint, 4);
    out += log.compact ? ",\"compact\":true" : ",\"compact\":false";
    out += ",\"texts\":[";
    for (size_t i = 0; i < log.texts.size(); ++i) {
        const UiFrameLog::Text& t = log.texts[i];
        out += i ? ",{\"text\":" : "{\"text\":";
        quoted(out, t.text);
        out += ",\"path\":";
        quoted(out, t.path);
        out += ',';
        number(out, "size", t.pixelHeight * pt);
        out += ',';
        number(out, "x", t.topLeft.x * pt);
        out += ',';
        number(out, "y", t.topLeft.y * pt);
        out += ',';
        number(out, "w", t.size.x * pt);
        out += ',';
        number(out, "h", t.size.y * pt);
        out += t.caption ? ",\"caption\":true}" : ",\"caption\":false}";
    }
    out += "],\"controls\":[";
    for (size_t i = 0; i < log.controls.size(); ++i) {
        const UiFrameLog::Control& c = log.controls[i];
        out += i ? ",{\"path\":" : "{\"path\":";
        quoted(out, c.path);
        out += ',';
        // Centre to left edge, then to points: centre 100, width 40 and pt 0.5 give 40.00.
        number(out, "x", (c.centre.x - c.size.x * 0.5f) * pt);
        out += ',';
        number(out, "y", (c.centre.y - c.size.y * 0.5f) * pt);
        out += ',';
        number(out, "w", c.size.x * pt);
        out += ',';
        number(out, "h", c.size.y * pt);
        out += ',';
        number(out, "fingerW", c.finger.x * pt);
        out += ',';
        number(out, "fingerH", c.finger.y * pt);
        out += c.interactable ? ",\"interactable\":true" : ",\"interactable\":false";
        out += c.usable ? ",\"usable\":true}" : ",\"usable\":false}";
    }
    out += "]}";
    return out;
}

}  // namespace sl
