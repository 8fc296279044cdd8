/*
 * Helpers that work on the index, price table, mask or objects handed to them and keep no state of
 * their own. Out-of-range indices are clamped and missing objects are mostly skipped, so a garage
 * with fewer parts can use the same calls. The shown truck's hitch is published through the shared
 * game state.
 */
#include "menus/Garage.h"

#include <algorithm>

#include "platform/physics/Physics.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/Ui.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "shared/PrefKeys.h"

namespace sl {

// The count is tested first because std::clamp needs a lower bound no greater than the upper one.
int clampIndex(int index, int count) { return count <= 0 ? 0 : std::clamp(index, 0, count - 1); }

void setObjectActive(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

// The marker moves only with a real step, which keeps it level with the index. With max 3, going
// up from 2 returns 3 and lowers the marker by step; going up again returns 3 and leaves it.
int32_t stepClass(int32_t index, int direction, int32_t max, GameObject* marker, float step) {
    const int32_t next = index + direction;
    if (next > max) return max;
    if (next < 0) return 0;
    if (marker) marker->setLocalPosition(marker->localPosition() + Vec3{0.0f, -static_cast<float>(direction) * step, 0.0f});
    return next;
}

// Rows may differ in length, so the model is clamped to the row already chosen.
int32_t priceOf(const std::vector<std::vector<int32_t>>& table, int32_t cls, int32_t model) {
    if (table.empty()) return 0;
    const std::vector<int32_t>& row = table[static_cast<size_t>(clampIndex(cls, static_cast<int>(table.size())))];
    return row.empty() ? 0 : row[static_cast<size_t>(clampIndex(model, static_cast<int>(row.size())))];
}

bool maskHas(int32_t mask, int32_t model) {
    // The range test comes before the shift, which is undefined for negative counts or 32 and
    // above. Mask 5 holds models 0 and 2.
    return model >= 0 && model < 32 && (static_cast<uint32_t>(mask) >> model & 1u) != 0;
}

void showGarageButtons(Button* next, Button* buy, GameObject* locked, GarageDisplay display, bool affordable) {
    if (next) next->gameObject().setActive(display == GarageDisplay::Bought);
    if (buy) {
        buy->gameObject().setActive(display == GarageDisplay::Buyable);
        if (display == GarageDisplay::Buyable)
            buy->color = affordable ? Color{1.0f, 1.0f, 1.0f, 1.0f} : Color{kBuyGrey, kBuyGrey, kBuyGrey, 1.0f};
    }
    setObjectActive(locked, display == GarageDisplay::Locked);
}

void setLabelText(GameObject* o, const std::string& text) {
    if (TextLabel* label = o ? o->getComponent<TextLabel>() : nullptr) label->text = text;
}

std::string ownDescription(const GameObject* model) {
    const TextLabel* label = model ? model->getComponent<TextLabel>() : nullptr;
    return label ? label->text : std::string();
}

void findTrailerHitch(World& world, GameCtlState& g) {
    GameObject* hitch = g.TRKActiveRb ? g.TRKActiveRb->gameObject().findChild("TrailerHitch") : nullptr;
    // An inactive hitch on the truck's own body is passed over for one found by name in the world.
    if (!hitch || !hitch->activeInHierarchy()) hitch = world.find("TrailerHitch");
    g.TRKTrailerHitch = hitch;
    g.TRKTrailerHitchCoord = hitch ? hitch->localPosition().xy() : Vec2{};
}

void storePurchase(PrefStore& prefs, const std::string& maskKey, int32_t mask, float credits) {
    // Both values change in memory together, so they reach the file in the same write: a
    // quit before the next settlement must not keep the vehicle and the credits.
    prefs.setInt(maskKey, mask);
    prefs.setFloat(kCreditsKey, credits);
}

std::string truckCurvesImage(int32_t cls, int32_t model) {
    return "truck_curves_" + std::to_string(cls) + "_" + std::to_string(model);
}

}  // namespace sl
