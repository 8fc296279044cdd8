#pragma once
// The orthographic camera through which the world is drawn, and the mapping between screen
// pixels and world points that drawing and pointer input share.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sl {

/// The orthographic view through which the world is seen.
struct View {
    Vec2 center;              ///< world point at the middle of the screen
    float halfHeight = 10.0f; ///< half the visible world height, metres
    float screenWidth = 1280.0f;   ///< drawable size, pixels
    float screenHeight = 720.0f;
    /// Drawable pixels per point, the size that stays the same to the eye: a CSS pixel in a
    /// browser (its devicePixelRatio), the desktop's own scale there (1 on a 96 dpi screen).
    float pixelsPerPoint = 1.0f;
    /// The screen is worked by fingers (a phone's or tablet's): held upright, it asks to be
    /// turned (UiSystem::asksToTurn).
    bool touchScreen = false;
    /// Maps a screen pixel (y down) to a world point.
    Vec2 screenToWorld(Vec2 screen) const;
    /// Maps a world point to a screen pixel (y down).
    Vec2 worldToScreen(Vec2 world) const;
    /// Pixels per world metre.
    float pixelsPerMetre() const { return screenHeight / (2.0f * halfHeight); }
};

/// An orthographic camera: its object's position is the middle of the view.
class Camera : public Component {
public:
    float orthographicSize = 5.5f;            ///< half the visible height, metres
    Color backgroundColor{0.55f, 0.70f, 0.82f, 1.0f};  ///< cleared to before drawing
    /// The narrowest screen shape (width / height) that shows the whole height of the framing;
    /// on a narrower screen (a phone held upright) the view shows the width this shape would
    /// and more height instead, so that what a framing puts beside the middle stays in sight.
    /// 0: always the orthographic size's height.
    float fitAspect = 0.0f;
    /// The view shows this many times the orthographic size (a camera that zooms out as the
    /// truck speeds up, leaving the framing's own size as it is); 1: the size itself.
    float viewScale = 1.0f;

    /// Points a view through this camera: its middle at the camera object's position, its half
    /// height the camera's times viewScale (kept above zero; taller on screens narrower than fitAspect). The
    /// view's drawable size stays as it is.
    void aim(View& view) const;
};

class ComponentRegistry;
/// Registers the drawing components (Camera) with their fields.
void registerRenderComponents(ComponentRegistry& registry);

}  // namespace sl
