#pragma once
// Draws a world with SDL2's renderer: sprites, terrain from colliders, UI controls and text
// (DejaVu Sans, found by FontFile.h), and reads the frame back for PNG screenshots. No SDL type
// appears here.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Image.h"
#include "platform/core/Math.h"

namespace sl {

class Window;
class World;
struct AdScreen;
struct UiFrameLog;

/// Colours the renderer uses for things drawn from shapes rather than pictures.
struct RenderStyle {
    Color terrainTop{0.35f, 0.48f, 0.21f, 1.0f};   ///< grass band along a terrain line
    Color terrainFill{0.40f, 0.31f, 0.21f, 1.0f};  ///< ground below it
    float terrainTopDepth = 0.3f;                    ///< grass band depth, metres
    Color control{0.29f, 0.29f, 0.25f, 1.0f};      ///< button face without a picture
    Color controlEdge{0.08f, 0.08f, 0.07f, 1.0f};
    Color sliderTrack{0.11f, 0.11f, 0.10f, 1.0f};  ///< opaque: see-through fills cost a blend per pixel
    Color sliderFill{0.62f, 0.55f, 0.30f, 1.0f};
    Color sliderHandle{0.86f, 0.83f, 0.72f, 1.0f};
};

/// Which of SDL's renderers a window draws with.
enum class RendererChoice {
    /// SDL_RENDER_DRIVER where it is set; else SDL's software renderer where OpenGL would be
    /// drawn by the processor (openGlWouldBeSoftware), else SDL's first choice (OpenGL).
    Automatic,
    OpenGl,    ///< OpenGL, whatever SDL_RENDER_DRIVER says (SDL's software renderer where it cannot start)
    Software,  ///< SDL's software renderer, whatever SDL_RENDER_DRIVER says
};

/// An SDL2 renderer with the game's pictures loaded as textures.
class Renderer {
public:
    /// A software renderer drawing into memory (no window, no video driver needed).
    static std::unique_ptr<Renderer> offscreen(int width, int height, std::string& error);
    /// A renderer for a window, the one choice names; vsync paces presenting to the display.
    static std::unique_ptr<Renderer> forWindow(Window& window, bool vsync, std::string& error,
                                               RendererChoice choice = RendererChoice::Automatic);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Loads (or replaces) a picture under a name.
    void addImage(const std::string& name, const Image& image);
    /// Names a picture (replacing one of that name) that is made by calling make the first
    /// time it is drawn; nothing is made for pictures never drawn.
    void addImageSource(const std::string& name, std::function<Image()> make);
    /// Whether a frame spends only a few milliseconds on making pictures, tiles, turned sizes
    /// and texts it has not drawn before, the rest waiting for later frames (on by default in a
    /// window, off offscreen; a screenshot turns it off to draw everything).
    void setPacedMaking(bool on);
    /// Draws text with the font file at path from now on (until then, the first DejaVu Sans of
    /// the system's usual font folders); "" on success, else the reason (the font is kept).
    std::string setFont(const std::string& path);
    /// Paints a showing advert over the whole frame, UI included (the game hands its poster in;
    /// without one nothing is painted over the frame).
    void setAdvertPainter(std::function<void(Renderer&, const AdScreen&)> paint);
    /// The colours of shape-drawn things.
    RenderStyle& style();

    /// Which renderer draws and what chose it, for the log: SDL's name of it first ("software",
    /// "opengl"), then the reason in brackets ("software (--renderer software)").
    const std::string& describe() const;

    /// The drawable size in pixels.
    Vec2 outputSize() const;
    /// Draws a whole frame: camera view (also written to the world's input view), world layers
    /// back to front by z, then the UI layer in scene order.
    void drawWorld(World& world);
    /// Reads the drawn frame (before present()).
    Image readPixels() const;
    /// Writes the drawn frame as PNG; "" on success, else the reason.
    std::string savePng(const std::string& path) const;
    /// Shows the frame (windowed; waits for vsync when asked).
    void present();

    // Drawing primitives in screen pixels (y down).
    /// Clears the frame.
    void clear(Color c);
    /// Fills a rectangle.
    void fillRect(Vec2 topLeft, Vec2 size, Color c);
    /// Fills a polygon given as a triangle fan around its first point (the advert's shapes).
    void fillFan(const std::vector<Vec2>& pts, Color c);
    /// Whether drawing this picture there (or, with no picture of that name, the fill of its
    /// tint the painters draw instead) leaves none of the frame showing.
    bool hidesFrame(const std::string& name, Vec2 centre, Vec2 size, float rotationDeg, Color tint);
    /// Draws a picture centred at a point, rotated counter-clockwise, tinted.
    bool drawImage(const std::string& name, Vec2 centre, Vec2 size, float rotationDeg, Color tint);
    /// Draws text (DejaVu Sans) at a pixel height; align -1 left, 0 centre, 1 right of pos. Lines
    /// break at "\n" (the first centred on pos.y, the others below), "<b>" … "</b>" is bold, and
    /// with wrapWidth > 0 (pixels) lines wrap at spaces.
    /// Returns the text's box (topLeft, size; pixels).
    std::pair<Vec2, Vec2> drawText(const std::string& text, Vec2 pos, float pixelHeight, Color c, int align,
                                   float wrapWidth = 0.0f);
    /// Notes a control the renderer's caller drew itself (the advert's skip), centre and size
    /// in pixels, in the world's UiFrameLog while it records; nothing otherwise.
    void noteControl(const std::string& name, Vec2 centre, Vec2 size, Vec2 fingerSize);
    /// The world's UiFrameLog while the frame being drawn is recorded, else nullptr.
    UiFrameLog* frameLog();
    /// Points per pixel of the world last drawn, and whether its compact layout was drawn
    /// (for what is painted in code over the UI: the advert, the pause banner).
    float pixelsPerPoint() const;
    bool compactUi() const;

    struct Impl;

private:
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> p;
};

/// Whether OpenGL on this machine would be drawn by the processor (no graphics device, or Mesa
/// told to use its software rasteriser), found without loading OpenGL.
bool openGlWouldBeSoftware();

/// Writes an image as PNG; "" on success, else the reason.
std::string writePng(const Image& image, const std::string& path);

}  // namespace sl
