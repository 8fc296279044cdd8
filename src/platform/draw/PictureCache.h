#pragma once
// Inside the renderer: the game's pictures as textures, resampled to the sizes they are drawn
// at in tiles (a few a frame, so a zoom or resize costs no long frame), and turned pictures
// kept while they are drawn alike. Only the renderer's own files include this.
#include <SDL.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Image.h"
#include "platform/core/Math.h"
#include "platform/draw/ImageScale.h"
#include "platform/draw/MakingBudget.h"

namespace sl {

class PictureCache {
public:
    /// Makes what it draws within the frame's budget (shared with the texts).
    PictureCache(SDL_Renderer* r, MakingBudget& budget);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    /// Loads (or replaces) a picture under a name; an empty image is left out.
    void add(const std::string& name, const Image& image);
    /// Names a picture that is made (read or generated) the first time it is drawn, replacing
    /// one of that name; one that comes out empty is left out.
    void addSource(const std::string& name, std::function<Image()> make);

    /// Starts a frame: sizes not drawn for a while may go, and the resampling budget is full.
    void beginFrame();
    /// Fills the resampling budget again (the frame was cleared).
    void renewBudget();
    /// Spends what is left of the frame's budget on the off-screen tiles of the sizes drawn.
    void buildAhead();

    /// Draws a picture centred at a point (screen pixels), rotated counter-clockwise, mirrored
    /// where a size is negative, tinted; false when no picture has that name.
    bool draw(const std::string& name, Vec2 centre, Vec2 size, float rotationDeg, Color tint);
    /// Whether a picture (made or not yet) has that name.
    bool has(const std::string& name) const { return pictures.count(name) != 0; }
    /// Whether drawing this picture there (as draw would) leaves none of the frame showing; false
    /// for a picture not made yet.
    bool coversFrame(const std::string& name, Vec2 centre, Vec2 size, float rotationDeg, Color tint);

private:
    // A rectangle of a picture copied as it stands (opaque) or blended.
    struct Piece {
        SDL_Rect r;
        bool blend;
    };

    // One tile of a picture at one pixel size: its texture, cut into pieces so only what needs
    // blending is blended. Made the first time it is on screen.
    struct Tile {
        SDL_Texture* tex = nullptr;
        std::vector<Piece> pieces;  // in the tile's own pixels
        bool built = false;
        // The blend mode the texture was last copied with. SDL's software renderer works out
        // a texture's blitter again (and allocates for it) whenever the mode changes, so the
        // pieces of that mode are copied first: the pieces are apart, any order draws the same.
        mutable bool lastBlended = false;
    };

    // A picture at one pixel size as a grid of tiles, so a zoom or resize resamples only what
    // shows, a few tiles a frame.
    struct Sized {
        int w = 0, h = 0;
        int tileW = 0, tileH = 0, cols = 0, rows = 0;
        std::vector<Tile> tiles;
        unsigned long long firstUse = 0, lastUse = 0;

        void destroy();
    };

    // A picture turned (and mirrored) at one pixel size and angle step, kept while it is drawn
    // alike; its texture is reused for the next angle.
    struct Turned {
        int w = 0, h = 0, step = 0, flip = 0;
        SDL_Texture* tex = nullptr;
        int texW = 0, texH = 0;  // texture size; the turned picture fills its top-left outW x outH
        int outW = 0, outH = 0;
        unsigned long long lastUse = 0;
    };

    struct Picture {
        std::function<Image()> source;  // until first drawn: how the picture is made
        Image image;
        bool opaque = false;
        Sized native;  // one tile: the picture as loaded
        std::vector<Sized> scaled;  // the sizes drawn lately; a slot with w == 0 is free
        size_t tileRoom = 0;        // tiles each slot has room for (at least the most a size has had)
        Image upright;  // the picture resampled to the size it was last turned at
        std::vector<Turned> turned;

        SDL_Texture* texture() const { return native.tiles.empty() ? nullptr : native.tiles[0].tex; }
        void destroy();
    };

    struct DrawnSize {
        Picture* pic;
        int w, h;
    };

    // Where a picture drawn upright lands: its top-left and size, the output's size and the
    // tiles (columns c0..c1, rows r0..r1) on screen.
    struct TilesShown {
        int x0, y0, w, h;
        int ow, oh;
        int c0, c1, r0, r1;
    };

    static constexpr float kTurnStepDeg = 0.25f;  // angles drawn alike (a 200 px needle's tip moves < 0.5 px)
    static constexpr size_t kMaxTurnedPerPicture = 4;  // both gauges share a needle picture; so do the wheels
    // On a device, a size drawn for fewer frames than this is drawn scaled by the device: a zoom
    // draws a picture at a new size every frame, and resampling tiles drawn once would spend
    // every frame's budget (the sky, the width of several screens, on a drive that speeds up).
    static constexpr unsigned long long kSettleFrames = 4;
    /// Whether tiles of this size are resampled yet (always when not paced: a screenshot).
    bool settled(const Sized& sz) const { return !gpu || !budget.isPaced() || frame >= sz.firstUse + kSettleFrames; }

    enum class Find { Ready, Later };  // Later: the frame's making budget is spent, made next frame
    void cutPieces(const Image& img, std::vector<Piece>& out);
    using PictureMap = std::map<std::string, Picture>;
    Picture* find(const std::string& name, Find* later = nullptr);
    bool make(PictureMap::iterator it);
    bool load(Picture& pic, const Image& image);
    SDL_Texture* makeTexture(const Image& img, bool scaledWhileDrawn);
    Sized makeWhole(const Image& img);
    Sized* sized(Picture& pic, int w, int h);
    bool build(const Picture& pic, Sized& sz, Tile& t, int col, int row);
    void drawUpright(Picture& pic, int x0, int y0, int w, int h, SDL_Color tint);
    Turned* turned(Picture& pic, int w, int h, int step, int flip);

    // The software renderer's path (PictureCacheSoftware.cpp).
    void drawUprightInSoftware(Picture& pic, Sized& sz, const TilesShown& on, SDL_Color tint);
    bool blendScaled(const Picture& pic, int x0, int y0, int w, int h, SDL_Rect from, SDL_Rect dst, SDL_Color tint);
    void drawStandIn(const Picture& pic, int x0, int y0, int w, int h, SDL_Rect clip, SDL_Color tint);
    Turned* turnInSoftware(Picture& pic, int w, int h, int step, int flip);
    void turnInto(const Image& src, float cs, float sn, int flip, uint32_t* dst, int stride, int outW, int outH, int texW,
                  int texH);
    void drawTurnedInSoftware(const Turned& t, Vec2 centre);
    /// Calls copy(piece, blended) for every piece, those of the mode the tile's texture was
    /// last copied with first, and notes the mode it is left with.
    template <class Copy>
    static void inModeOrder(const Tile& t, bool seeThrough, Copy&& copy);

    // A graphics device's path (PictureCacheDevice.cpp).
    void drawUprightOnDevice(Picture& pic, Sized& sz, const TilesShown& on, SDL_Color tint);
    Turned* turnOnDevice(Picture& pic, int w, int h, int step, int flip);
    void drawTurnedOnDevice(const Turned& t, Vec2 centre, int pw, int ph, float rotationDeg, int flip);

    SDL_Renderer* r;
    // A renderer that draws on a graphics device (OpenGL): it scales, blends and turns textures
    // at no cost per pixel to the CPU, while every texture written again under drawing waits
    // for what is queued. There, stand-ins are the picture's own texture scaled and turned
    // pictures its upright one turned while drawing; the software renderer gets the CPU paths.
    bool gpu = false;
    PictureMap pictures;
    std::vector<PictureMap::iterator> wanted;  // not made yet, in the order frames drew them
    unsigned long long frame = 0;
    long buildLeft;                      // tile pixels that may still be resampled this frame
    // A frame in a window spends only a few milliseconds on making pictures, tiles and turned
    // sizes (at least one thing, so every frame gets on); the rest waits.
    MakingBudget& budget;
    std::vector<DrawnSize> drawnSizes;   // resampled sizes drawn this frame
    // The software renderer's path only:
    SDL_Texture* scratch = nullptr;      // where blended edges of stand-ins are scaled into
    int shelfX = 0, shelfY = 0, shelfH = 0;
    std::vector<int> cols;
    std::vector<uint32_t> turnSrc;

    // Rooms kept from one making to the next, so that making tiles and turned sizes allocates
    // nothing once they have grown (a zoom makes many).
    struct CutRooms {
        struct Run {
            enum : uint8_t { kEmpty, kMixed, kOpaque };
            int x0, x1;
            uint8_t kind;
            bool operator==(const Run&) const = default;
        };
        struct Band {
            int y0, y1;
            size_t first, count;  // its runs in bandRuns
        };
        std::vector<uint8_t> any, all;
        std::vector<Run> runs, merged, bandRuns;
        std::vector<Band> bands;
    } cutRooms;
    ImageScaleScratch scaleRooms;
    Image made;                          // a tile (or a turned size's upright picture) being made
    std::vector<uint8_t> argb;           // pixels on their way into a texture
    std::vector<std::vector<Piece>> spareCuts;  // pieces lists of tiles gone, to be filled again
    // Textures of tiles gone, by size, for the next tiles of that size (the software renderer).
    std::vector<SDL_Texture*> spareTextures;
    long spareTexturePixels = 0;
    SDL_Texture* tileTexture(int w, int h);
    SDL_Texture* fillTexture(SDL_Texture* t, const Image& img, bool scaledWhileDrawn);
    void release(Sized& sz);
};

}  // namespace sl
