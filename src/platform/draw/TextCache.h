#pragma once
// Inside the renderer: text drawn with DejaVu Sans (FontFile.h finds it), each text kept as a
// texture while it is drawn again. Only the renderer's own files include this.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/draw/MakingBudget.h"
#include "platform/draw/TextLayout.h"

namespace sl {

class TextCache {
public:
    /// Opens the font library; text is left out when it cannot be opened. Texts are made within
    /// the frame's budget (shared with the pictures).
    TextCache(SDL_Renderer* r, MakingBudget& budget);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// Draws with the font file at path from now on; "" on success, else the reason (the font
    /// in use is kept).
    std::string setFont(const std::string& path);
    /// Draws text at a pixel height; align -1 left, 0 centre, 1 right of pos. Line breaks, bold
    /// markup and wrapping (wrapWidth > 0, pixels) as layoutText() lays them out; the first line
    /// is centred on pos.y.
    /// Returns the box the text takes (pixels; empty when nothing was drawn).
    struct Box {
        Vec2 topLeft, size;
    };
    Box draw(const std::string& text, Vec2 pos, float pixelHeight, Color c, int align, float wrapWidth = 0.0f);

private:
    // A text's key, looked up without copying the text (a frame allocates nothing).
    struct KeyView {
        std::string_view text;
        int px;
        uint32_t rgba;
        bool bold;
    };
    struct Key {
        std::string text;
        int px;
        uint32_t rgba;
        bool bold;
        KeyView view() const { return {text, px, rgba, bold}; }
    };
    struct KeyLess {
        using is_transparent = void;
        static auto tie(const KeyView& k) { return std::tie(k.text, k.px, k.rgba, k.bold); }
        bool operator()(const KeyView& a, const KeyView& b) const { return tie(a) < tie(b); }
        bool operator()(const Key& a, const KeyView& b) const { return tie(a.view()) < tie(b); }
        bool operator()(const KeyView& a, const Key& b) const { return tie(a) < tie(b.view()); }
        bool operator()(const Key& a, const Key& b) const { return tie(a.view()) < tie(b.view()); }
    };
    struct Texture {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        unsigned long long lastUse = 0;
    };

    TTF_Font* font(int px, bool bold = false);
    /// One run on one line, centred on y, x its left edge (align -1), middle (0) or right edge
    /// (1); returns its width.
    float drawRun(const std::string& text, float x, float y, int px, Color c, bool bold, int align = -1);

    /// The same text, colour and weight kept at another pixel size (the nearest), or nullptr.
    std::pair<const Key, Texture>* otherSize(const KeyView& key);

    SDL_Renderer* r;
    MakingBudget& budget;
    bool ttfOpen = false;
    std::string fontPath;  // the first DejaVu Sans of the system's font folders until setFont()
    std::map<std::pair<int, bool>, TTF_Font*> fonts;  // by pixel size and boldness
    using TextMap = std::map<Key, Texture, KeyLess>;
    TextMap texts;
    // Entries of the text map kept empty for texts not drawn before (a label that changes), so
    // that a new text costs the map no allocation: made with the cache, refilled by texts gone.
    std::vector<TextMap::node_type> spareEntries;
    /// Keeps a texture under a key, in a spare entry when there is one.
    Texture& keep(const KeyView& key, const Texture& tt);
    // Laid-out texts by text, pixel size and wrap width: measuring every word anew each frame
    // would cost more than drawing the lines.
    using LayoutKey = std::tuple<std::string, int, int>;            // text, pixel size, wrap width
    using LayoutKeyView = std::tuple<std::string_view, int, int>;
    struct LayoutLess {  // looks a text up without copying it; spelled out for every compiler's tuple
        using is_transparent = void;
        static LayoutKeyView view(const LayoutKey& k) { return {std::get<0>(k), std::get<1>(k), std::get<2>(k)}; }
        static const LayoutKeyView& view(const LayoutKeyView& k) { return k; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const { return view(a) < view(b); }
    };
    std::map<LayoutKey, std::vector<TextLine>, LayoutLess> layouts;
    unsigned long long useClock = 0;
};

}  // namespace sl
