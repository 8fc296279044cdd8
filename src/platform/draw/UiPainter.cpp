/*
 * Paints UI objects as rectangles, images and text, and finds the last one that covers the frame.
 * Both functions take an object's place and scale from the UI system and multiply sizes by the
 * canvas scale k to get screen pixels. Painting keeps no state between objects, so the order of
 * the list alone decides what lies on top. When the renderer has a frame log, texts and controls
 * are also entered there.
 */
#include "platform/draw/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/Renderer.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiFrameLog.h"
#include "platform/world/World.h"

namespace sl {

namespace {

Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
// Leaves the alpha alone, so a pressed handle is as opaque as a resting one.
Color darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

}  // namespace

// Searches from the back, since the last covering object makes the most of the list unseen. The
// result is an index into objects, or nullopt when none covers the frame, as with an empty list.
std::optional<size_t> lastUiHidingFrame(Renderer& out, World& world, const std::vector<const GameObject*>& objects) {
    const UiSystem& ui = world.ui();
    const float k = ui.scale();
    for (size_t i = objects.size(); i-- > 0;) {
        const GameObject* o = objects[i];
        // A sprite is the first thing its object paints; a button's is tinted by its state.
        const Sprite* sprite = o->getComponent<Sprite>();
        if (!sprite || !sprite->enabled() || o->getComponent<Button>()) continue;
        const Vec2 scl = ui.uiScale(*o);
        // Image, place, size, rotation and colour must stay the same as paintUi() hands to
        // drawImage() for a sprite without a button, or the answer would be about something other
        // than what is painted.
        const Vec2 size{sprite->size.x * scl.x * k, sprite->size.y * scl.y * k};
        if (out.hidesFrame(sprite->image, ui.uiToScreen(ui.uiPosition(*o)), size, o->rotation(), sprite->color)) return i;
    }
    return std::nullopt;
}

// Within one object the layers go from back to front: focus frame, sprite or button face, slider,
// joystick, label. A label therefore stays readable on its own object's face.
void paintUi(Renderer& out, World& world, std::span<const GameObject* const> objects) {
    const RenderStyle& style = out.style();
    // Through the same canvas the UI routes pointers with, so what is drawn is what is touched.
    const UiSystem& ui = world.ui();
    const float k = ui.scale();
    const Button* focused = world.ui().focus();
    UiFrameLog* log = out.frameLog();
    for (const GameObject* o : objects) {
        const Vec2 pos = ui.uiToScreen(ui.uiPosition(*o));
        const Vec2 scl = ui.uiScale(*o);
        const Sprite* sprite = o->getComponent<Sprite>();
        const Button* button = o->getComponent<Button>();
        const Slider* slider = o->getComponent<Slider>();
        // White changes nothing when multiplied in. A disabled button's red of 0.8 becomes 0.8 *
        // 0.55 = 0.44, and its alpha drops to 0.8 of what it was. The pressed tint is assigned
        // last and wins over the disabled one.
        Color dim{1, 1, 1, 1};
        if (button && (!button->interactable || !button->enabled())) dim = {0.55f, 0.55f, 0.55f, 0.8f};
        if (button && button->pressed()) dim = {0.75f, 0.75f, 0.7f, 1.0f};
        if (button && button == focused) {
            // The gamepad's focus: a brass frame round the button.
            const Vec2 size{std::fabs(button->size.x * scl.x * k), std::fabs(button->size.y * scl.y * k)};
            // The frame is a filled rectangle m pixels larger on each side, so it has to come
            // before the face that covers its middle. At k = 1 it is 5 pixels wide; at k = 0.3 the
            // lower limit keeps it at 2.
            const float m = std::max(2.0f, 5.0f * k);
            out.fillRect(pos - size * 0.5f - Vec2{m, m}, size + Vec2{2 * m, 2 * m}, style.sliderFill);
        }
        if (sprite && sprite->enabled()) {
            const Vec2 size{sprite->size.x * scl.x * k, sprite->size.y * scl.y * k};
            const Color tint = button ? mul(mul(sprite->color, button->color), dim) : sprite->color;
            // An image that cannot be drawn leaves a plain rectangle in its tint, unrotated. A
            // mirrored sprite has a negative size, hence the absolute values.
            if (!out.drawImage(sprite->image, pos, size, o->rotation(), tint))
                out.fillRect(pos - Vec2{std::fabs(size.x), std::fabs(size.y)} * 0.5f, {std::fabs(size.x), std::fabs(size.y)}, tint);
        } else if (button && button->enabled() && button->color.a > 0.0f) {
            // A button without an enabled sprite gets a plain face: the edge colour over the whole
            // area, then the face inset by e. With a button colour of alpha 0 neither is painted.
            const Vec2 size{button->size.x * scl.x * k, button->size.y * scl.y * k};
            const Vec2 tl = pos - size * 0.5f;
            out.fillRect(tl, size, style.controlEdge);
            const float e = std::max(1.0f, 3.0f * k);
            out.fillRect(tl + Vec2{e, e}, size - Vec2{2 * e, 2 * e}, mul(mul(style.control, button->color), dim));
        }
        if (slider && slider->enabled()) {
            const Vec2 size{slider->size.x * scl.x * k, slider->size.y * scl.y * k};
            const Vec2 tl = pos - size * 0.5f;
            const float range = slider->maxValue - slider->minValue;
            // The handle's place as a fraction of the range: value 4 between 0 and 10 gives 0.4.
            // An empty range counts as 0 instead of dividing by zero.
            const float f = range != 0.0f ? clampf((slider->value() - slider->minValue) / range, 0.0f, 1.0f) : 0.0f;
            out.fillRect(tl, size, style.sliderTrack);
            if (slider->vertical) {
                const float inset = size.x * 0.3f;
                // The fill runs from the minimum (bottom) up to the handle, or from the handle
                // up to the maximum.
                if (slider->fillFromMax)
                    out.fillRect({tl.x + inset, tl.y}, {size.x - 2 * inset, size.y * (1 - f)}, style.sliderFill);
                else
                    out.fillRect({tl.x + inset, tl.y + size.y * (1 - f)}, {size.x - 2 * inset, size.y * f}, style.sliderFill);
                // The handle travels the track's height less its own, so it stays within the track
                // at both ends. On a 40 x 200 track it is min(50, 24) = 24 high, and f = 0.25 puts
                // its top at 176 * 0.75 = 132. Screen y grows downwards, hence 1 - f. The end of
                // the fill stays under the handle for every f.
                const float hh = std::min(size.y * 0.25f, size.x * 0.6f);
                const float hy = tl.y + (size.y - hh) * (1 - f);
                // The edge reaches 2k past the track's sides while the handle is 2k shorter at top
                // and bottom, which leaves an even border all round.
                out.fillRect({tl.x - 2 * k, hy}, {size.x + 4 * k, hh}, style.controlEdge);
                out.fillRect({tl.x, hy + 2 * k}, {size.x, hh - 4 * k},
                             slider->pressed() ? darker(style.sliderHandle, 0.8f) : style.sliderHandle);
            } else {
                const float inset = size.y * 0.3f;
                if (slider->fillFromMax)
                    out.fillRect({tl.x + size.x * f, tl.y + inset}, {size.x * (1 - f), size.y - 2 * inset}, style.sliderFill);
                else
                    out.fillRect({tl.x, tl.y + inset}, {size.x * f, size.y - 2 * inset}, style.sliderFill);
                // The same geometry turned on its side, with f growing to the right: on a 200 x 40
                // track the handle is 24 wide, and f = 0.25 puts it 176 * 0.25 = 44 from the left.
                const float hw = std::min(size.x * 0.25f, size.y * 0.6f);
                const float hx = tl.x + (size.x - hw) * f;
                out.fillRect({hx, tl.y - 2 * k}, {hw, size.y + 4 * k}, style.controlEdge);
                out.fillRect({hx + 2 * k, tl.y}, {hw - 4 * k, size.y},
                             slider->pressed() ? darker(style.sliderHandle, 0.8f) : style.sliderHandle);
            }
        }
        if (const Joystick* stick = o->getComponent<Joystick>(); stick && stick->enabled()) {
            // The ring, then the knob at its offset (a third of the ring's size).
            const float ringR =
                0.5f * std::min(std::fabs(stick->size.x * scl.x), std::fabs(stick->size.y * scl.y)) * k;
            // A filled disc as one rectangle per pixel row.
            auto disc = [&out](Vec2 c, float r, Color col) {
                // Samples each row at its middle: r = 2 gives dy of -1.5, -0.5, 0.5 and 1.5. As dy
                // stays strictly between -r and r, the square root never gets a negative number; a
                // radius of 0.25 or less paints nothing.
                for (float dy = -r + 0.5f; dy < r; dy += 1.0f) {
                    const float half = std::sqrt(r * r - dy * dy);
                    out.fillRect({c.x - half, c.y + dy - 0.5f}, {2.0f * half, 1.0f}, col);
                }
            };
            disc(pos, ringR, style.controlEdge);
            // A smaller disc over the first leaves its rim showing as the ring, at least one pixel
            // wide.
            disc(pos, ringR - std::max(1.0f, 3.0f * k), style.sliderTrack);
            // The offset is in ring radii with y up, so y is subtracted on the screen: (0, 0.5) on
            // a ring of radius 60 puts the knob 30 pixels above the centre.
            const Vec2 knob{pos.x + stick->knob().x * ringR, pos.y - stick->knob().y * ringR};
            disc(knob, ringR / 3.0f, stick->pressed() ? darker(style.sliderHandle, 0.8f) : style.sliderHandle);
        }
        if (const TextLabel* label = o->getComponent<TextLabel>(); label && label->enabled()) {
            const int align = label->align == "left" ? -1 : (label->align == "right" ? 1 : 0);
            // Text drawn larger than its scale wraps within the same width.
            out.drawText(label->text, pos, label->fontSize * scl.y * k * ui.textScale(*o), label->color, align,
                         label->width * std::fabs(scl.x) * k);
            // The renderer noted the text; it is this label's.
            if (log && !label->text.empty() && !log->texts.empty()) {
                // Has to follow the drawText() call directly, as back() is taken to be its entry.
                // Empty labels are passed over so that they don't rename an earlier text's entry.
                log->texts.back().path = o->path();
                log->texts.back().caption = label->caption;
            }
        }
        // Controls that are inactive or disabled are left out, while those merely not interactable
        // are entered and marked so. The factor k brings both sizes to the same pixels as pos.
        if (log)
            if (const Control* c = o->getComponent<Control>(); c && c->isActiveAndEnabled())
                log->controls.push_back({o->path(), pos, ui.uiSize(*c) * k, ui.fingerSize(*c) * k, c->interactable,
                                         c->interactable && c->isActiveAndEnabled()});
    }
}

}  // namespace sl
