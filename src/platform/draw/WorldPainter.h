#pragma once
// Inside the renderer: the world's sprites and terrain gathered in drawing order and drawn
// through the camera's view, and the objects of the UI layer gathered for the UI painter.
// Only the renderer's own files include this.
#include <SDL.h>

#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace sl {

class GameObject;
class PictureCache;
class Renderer;
class Sprite;
class TerrainCollider;
class UiSystem;
class World;
struct RenderStyle;
struct View;

class WorldPainter {
public:
    explicit WorldPainter(SDL_Renderer* r);

    /// Gathers what the world shows: its sprites and terrain lines, larger z (farther) first,
    /// then by sprite order, then in scene order; and the objects of the UI layer in scene order.
    void gather(World& world);
    /// The objects of the UI layer gathered, in scene order.
    const std::vector<const GameObject*>& uiObjects() const { return ui; }
    /// Whether the farthest sprites (the sky) hide the whole frame, so clearing it is wasted work.
    bool backdropCoversFrame(const View& view, PictureCache& pictures) const;
    /// Draws the gathered sprites (those on screen) and terrain through the view.
    void paint(Renderer& out, const View& view, const RenderStyle& style);

private:
    struct Item {
        float z;
        int order;
        size_t seq;
        const Sprite* sprite;
        const TerrainCollider* terrain;
    };

    void collect(const GameObject& o, int uiLayer, const UiSystem& layout, bool compact, bool inTop, size_t& seq);
    void drawTerrain(const std::vector<std::pair<Vec2, Vec2>>& segs, float depth, const RenderStyle& style);
    void drawTerrainOnDevice(const std::vector<std::pair<Vec2, Vec2>>& segs, float depth, const RenderStyle& style);

    SDL_Renderer* r;
    bool gpu;
    std::vector<Item> items;
    std::vector<const GameObject*> ui;
    std::vector<const GameObject*> uiTop;  // drawn over the rest of the UI (UiCompact::onTop)
    std::vector<float> colTop;
    std::vector<SDL_Rect> grassRects, dirtRects;
    std::vector<SDL_Vertex> terrainVerts;
    std::vector<std::pair<Vec2, Vec2>> segs;  // one terrain line's segments on screen
};

}  // namespace sl
