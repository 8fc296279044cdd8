#include "platform/draw/TextCache.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/draw/FontFile.h"
#include "platform/draw/RenderSdl.h"

namespace sl {

namespace {

constexpr size_t kTextCacheMax = 512;
constexpr size_t kSpareEntries = 64;
constexpr size_t kTextsKept = 128;     // past this many, a new text takes the place of the oldest
constexpr size_t kSpareTextRoom = 32;  // characters a spare entry's key has room for

}  // namespace

TextCache::TextCache(SDL_Renderer* r, MakingBudget& budget)
    : r(r), budget(budget), ttfOpen(TTF_Init() == 0), fontPath(findFont({}).path) {
    spareEntries.reserve(kSpareEntries + 1);
    for (size_t i = 0; i < kSpareEntries; ++i) {
        Key k{std::string(), static_cast<int>(i), 0, false};
        k.text.reserve(kSpareTextRoom);
        auto nh = texts.extract(texts.emplace(std::move(k), Texture{}).first);
        spareEntries.push_back(std::move(nh));
    }
}

TextCache::Texture& TextCache::keep(const KeyView& key, const Texture& tt) {
    if (spareEntries.empty()) return texts.emplace(Key{std::string(key.text), key.px, key.rgba, key.bold}, tt).first->second;
    TextMap::node_type nh = std::move(spareEntries.back());
    spareEntries.pop_back();
    nh.key().text.assign(key.text.data(), key.text.size());
    nh.key().px = key.px;
    nh.key().rgba = key.rgba;
    nh.key().bold = key.bold;
    nh.mapped() = tt;
    return texts.insert(std::move(nh)).position->second;
}

TextCache::~TextCache() {
    for (auto& [k, t] : texts) SDL_DestroyTexture(t.tex);
    for (auto& [k, f] : fonts) TTF_CloseFont(f);
    if (ttfOpen) TTF_Quit();
}

std::string TextCache::setFont(const std::string& path) {
    if (!ttfOpen) return std::string("the font library did not start: ") + TTF_GetError();
    TTF_Font* probe = TTF_OpenFont(path.c_str(), 12);
    if (!probe) return path + ": not a usable font (" + TTF_GetError() + ")";
    TTF_CloseFont(probe);
    for (auto& [k, t] : texts) SDL_DestroyTexture(t.tex);
    texts.clear();
    layouts.clear();
    for (auto& [k, f] : fonts) TTF_CloseFont(f);
    fonts.clear();
    fontPath = path;
    return "";
}

TTF_Font* TextCache::font(int px, bool bold) {
    auto it = fonts.find({px, bold});
    if (it != fonts.end()) return it->second;
    TTF_Font* f = ttfOpen ? TTF_OpenFont(fontPath.c_str(), px) : nullptr;
    if (f && bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    fonts[{px, bold}] = f;
    return f;
}

TextCache::Box TextCache::draw(const std::string& text, Vec2 pos, float pixelHeight, Color c, int align, float wrapWidth) {
    if (text.empty()) return {};
    const int px = std::max(6, static_cast<int>(std::lround(pixelHeight)));
    // The lines' box: the widest line, each line one font height, the first centred on pos.y.
    auto box = [align, pos](float width, float lineHeight, float lines, float skip) {
        const float left = align < 0 ? pos.x : (align > 0 ? pos.x - width : pos.x - width * 0.5f);
        return Box{{left, pos.y - lineHeight * 0.5f}, {width, lineHeight + (lines - 1) * skip}};
    };
    if (!needsLayout(text, wrapWidth)) {
        // One plain line, placed by its texture's width.
        const float width = drawRun(text, pos.x, pos.y, px, c, false, align);
        TTF_Font* regular = width > 0.0f ? font(px) : nullptr;
        return regular ? box(width, static_cast<float>(TTF_FontHeight(regular)), 1, 0) : Box{};
    }
    TTF_Font* regular = font(px);
    if (!regular) return {};
    const float skip = static_cast<float>(TTF_FontLineSkip(regular));
    const auto key = std::make_tuple(std::string_view(text), px, static_cast<int>(std::lround(wrapWidth)));
    auto laid = layouts.find(key);
    if (laid == layouts.end()) {
        const MeasureText measure = [&](const std::string& t, bool bold) {
            TTF_Font* f = font(px, bold);
            int w = 0, h = 0;
            return f && TTF_SizeUTF8(f, t.c_str(), &w, &h) == 0 ? static_cast<float>(w) : 0.0f;
        };
        if (layouts.size() >= kTextCacheMax) layouts.clear();  // labels that change all the time
        laid = layouts.emplace(std::make_tuple(text, px, std::get<2>(key)), layoutText(text, std::get<2>(key), measure)).first;
    }
    float y = pos.y, widest = 0.0f;
    for (const TextLine& line : laid->second) {
        float x = align < 0 ? pos.x : (align > 0 ? pos.x - line.width : pos.x - line.width * 0.5f);
        for (const TextRun& run : line.runs) x += drawRun(run.text, x, y, px, c, run.bold);
        widest = std::max(widest, line.width);
        y += skip;
    }
    const auto lines = static_cast<float>(laid->second.size());
    return lines > 0 ? box(widest, static_cast<float>(TTF_FontHeight(regular)), lines, skip) : Box{};
}

// The texts map orders by text first: the sizes of one text lie together.
std::pair<const TextCache::Key, TextCache::Texture>* TextCache::otherSize(const KeyView& key) {
    std::pair<const Key, Texture>* best = nullptr;
    for (auto it = texts.lower_bound(KeyView{key.text, INT_MIN, 0, false}); it != texts.end() && it->first.text == key.text;
         ++it) {
        if (it->first.rgba != key.rgba || it->first.bold != key.bold) continue;
        if (!best || std::abs(it->first.px - key.px) < std::abs(best->first.px - key.px)) best = &*it;
    }
    return best;
}

float TextCache::drawRun(const std::string& text, float x, float y, int px, Color c, bool bold, int align) {
    if (text.empty()) return 0.0f;
    const SDL_Color s = toSdl(c);
    const KeyView key{text, px, (uint32_t(s.r) << 24) | (uint32_t(s.g) << 16) | (uint32_t(s.b) << 8) | s.a, bold};
    auto it = texts.find(key);
    float scale = 1.0f;
    Texture* shown = it == texts.end() ? nullptr : &it->second;
    if (!shown && !budget.workLeft()) {
        // Until a later frame makes it at this size, the text as kept at another size (before a
        // resize or a change of UI scale) stands in, scaled to this one.
        if (auto* near = otherSize(key)) {
            shown = &near->second;
            scale = static_cast<float>(px) / static_cast<float>(near->first.px);
        }
    }
    if (!shown) {
        const MakingBudget::Making timed(budget);
        TTF_Font* f = font(px, bold);
        if (!f) return 0.0f;
        SDL_Surface* surf = TTF_RenderUTF8_Blended(f, text.c_str(), s);
        if (!surf) return 0.0f;
        Texture tt;
        tt.tex = SDL_CreateTextureFromSurface(r, surf);
        tt.w = surf->w;
        tt.h = surf->h;
        SDL_FreeSurface(surf);
        if (!tt.tex) return 0.0f;
        const bool full = texts.size() >= kTextCacheMax;
        if (full || (spareEntries.empty() && texts.size() >= kTextsKept)) {
            // Changing labels (the step-time readouts, a countdown) would otherwise grow the cache
            // forever; and once it holds a good many texts, a new one takes the entry of the text
            // drawn longest ago, so that it costs no allocation, unless that text is still being
            // drawn (as many texts were drawn since as the cache holds).
            auto oldest = std::min_element(texts.begin(), texts.end(),
                                           [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
            if (full || oldest->second.lastUse + texts.size() < useClock) {
                SDL_DestroyTexture(oldest->second.tex);
                if (spareEntries.size() < kSpareEntries) spareEntries.push_back(texts.extract(oldest));
                else texts.erase(oldest);
            }
        }
        shown = &keep(key, tt);
    }
    shown->lastUse = ++useClock;
    const float w = static_cast<float>(shown->w) * scale, h = static_cast<float>(shown->h) * scale;
    const float left = align < 0 ? x : (align > 0 ? x - w : x - w * 0.5f);
    const SDL_FRect dst{std::round(left), std::round(y - h * 0.5f), scale == 1.0f ? w : std::round(w),
                        scale == 1.0f ? h : std::round(h)};
    SDL_RenderCopyF(r, shown->tex, nullptr, &dst);
    return w;
}

}  // namespace sl
