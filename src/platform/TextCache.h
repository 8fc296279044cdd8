#pragma once
// Inside the renderer: text drawn with DejaVu Sans (FontFile.h finds it), each text kept as a
// texture while it is drawn again. Only the renderer's own files include this.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

#include "platform/Math.h"

namespace sl {

class TextCache {
public:
    /// Opens the font library; text is left out when it cannot be opened.
    explicit TextCache(SDL_Renderer* r);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// Draws with the font file at path from now on; "" on success, else the reason (the font
    /// in use is kept).
    std::string setFont(const std::string& path);
    /// Draws text at a pixel height; align -1 left, 0 centre, 1 right of pos.
    void draw(const std::string& text, Vec2 pos, float pixelHeight, Color c, int align);

private:
    struct Key {
        std::string text;
        int px;
        uint32_t rgba;
        bool operator<(const Key& o) const { return std::tie(text, px, rgba) < std::tie(o.text, o.px, o.rgba); }
    };
    struct Texture {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        unsigned long long lastUse = 0;
    };

    TTF_Font* font(int px);

    SDL_Renderer* r;
    bool ttfOpen = false;
    std::string fontPath;  // the first DejaVu Sans of the system's font folders until setFont()
    std::map<int, TTF_Font*> fonts;
    std::map<Key, Texture> texts;
    unsigned long long useClock = 0;
};

}  // namespace sl
