/*
 * Places four bars as a blinking frame round a target, working in UI units. The target's centre
 * and size are found first, by one route for UI objects and another for world objects, then
 * widened by a margin and shared out to the bars.
 */
#include "school/Ring.h"

#include <cmath>

#include "platform/ui/Ui.h"
#include "platform/world/World.h"

namespace sl {

namespace {
constexpr float kMargin = 10.0f;  // UI units round the control
constexpr float kWidth = 4.0f;    // the bars' thickness
}  // namespace

void ringAround(World& world, GameObject* ring, const GameObject* target, float time) {
    if (!ring) return;
    const bool show = target && target->activeInHierarchy();
    if (ring->activeSelf() != show) ring->setActive(show);
    if (!show) return;
    UiSystem& ui = world.ui();
    // This size stays when the target has neither a Control nor a Sprite to measure.
    Vec2 centre, size{90.0f, 150.0f};
    if (target->layer() == world.layer("UI")) {
        centre = ui.uiPosition(*target);
        const Vec2 scale = ui.uiScale(*target);
        if (const auto* c = target->getComponent<Control>()) size = ui.uiSize(*c);
        else if (const auto* sp = target->getComponent<Sprite>()) size = {std::fabs(sp->size.x * scale.x), std::fabs(sp->size.y * scale.y)};
    } else {
        // A world object (a sign, a crate): where the view shows it now, at its size there.
        const View& view = world.input().view;
        const Vec2 here = target->position().xy();
        centre = ui.screenToUi(view.worldToScreen(here));
        if (const auto* sp = target->getComponent<Sprite>()) {
            // Projects a point one metre to the right to get the scale: centre 200 and point 240
            // give 40 units per metre, so a sprite 2 m wide measures 80, or 100 with margins.
            const float perMetre = std::fabs(ui.screenToUi(view.worldToScreen(here + Vec2{1.0f, 0.0f})).x - centre.x);
            size = {sp->size.x * perMetre, sp->size.y * perMetre};
        }
    }
    size.x += 2.0f * kMargin;
    size.y += 2.0f * kMargin;
    ring->setPosition({centre.x, centre.y, 0.0f});
    // Swings between 0.1 and 1, so the ring never vanishes fully.
    const float alpha = 0.55f + 0.45f * std::sin(time * 6.0f);
    const Vec2 places[4] = {{0.0f, size.y * 0.5f}, {0.0f, -size.y * 0.5f}, {-size.x * 0.5f, 0.0f}, {size.x * 0.5f, 0.0f}};
    // The extra kWidth makes the bars overlap at the corners, leaving no notch.
    const Vec2 sizes[4] = {{size.x + kWidth, kWidth}, {size.x + kWidth, kWidth}, {kWidth, size.y + kWidth}, {kWidth, size.y + kWidth}};
    for (size_t i = 0; i < 4; ++i) {
        GameObject* bar = ring->child(i);
        if (!bar) continue;
        bar->setLocalPosition({places[i].x, places[i].y, 0.0f});
        if (auto* sp = bar->getComponent<Sprite>()) {
            sp->size = sizes[i];
            sp->color.a = alpha;
        }
    }
}

}  // namespace sl
